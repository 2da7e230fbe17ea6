#include "cli/fit_command.h"

#include <QCoreApplication>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/measured_data.h"
#include "cli/checked_output.h"
#include "cli/command_files.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/fit_options.h"
#include "cli/fit_peaks.h"
#include "common/number_text.h"
#include "common/program_folder.h"
#include "common/text_lines.h"
#include "fitlink/fit_link.h"
#include "fitlink/fit_result_handler.h"

namespace grainex::cli {
namespace {

namespace fs = std::filesystem;

// A fit that ended with an error code of the engine; one whose text never
// arrived whole (the engine closed, the transfer failed, a malformed text).
constexpr int kExitFitError = 1;
constexpr int kExitTransferFailed = 3;

struct FitOptions {
    std::string data, his, peaks, from = "0", to, page = "rdh", shape = "gauss", baseline = "off";
    std::vector<std::string> fields, releases;
    std::string bslA, bslR, weights;
    std::string maxIter = "1e1", epsAbs = "1e-3", epsRel = "1e-3", maxConv = "0", method = "LM";
    std::string plot = "never";
    bool ignoreErrors = false, covariance = false, showResults = false, writeOnly = false, hideEngine = false;
    std::string resultLog, fitrunner, conf, curve;
    const CLI::Option *hisOption = nullptr, *peaksOption = nullptr, *toOption = nullptr;
};

// --bsl-a and --bsl-r on the chosen baseline page; the D/2 of Poly 7 is the
// Poly*Gauss page's field n.
void applyBaselineOptions(const FitOptions& options, FitConfigInput& input)
{
    const bool poly7 = input.baseline == BaselinePage::poly7;
    if (!options.bslA.empty()) {
        ParamField slope = poly7 ? ParamField{input.poly7.slope, input.poly7.slopeFittable, false}
                                 : ParamField{input.sphere.slope, input.sphere.slopeFittable, false};
        applyFieldValue(options.bslA, "--bsl-a", slope);
        (poly7 ? input.poly7.slope : input.sphere.slope) = slope.text;
        (poly7 ? input.poly7.slopeFittable : input.sphere.slopeFittable) = slope.fittable;
    }
    if (options.bslR.empty())
        return;
    if (poly7) {
        applyFieldValue(options.bslR, "--bsl-r", input.polyGaussFields[prm::n]);
        return;
    }
    ParamField radius{input.sphere.halfDiameter, input.sphere.halfDiameterFittable, false};
    applyFieldValue(options.bslR, "--bsl-r", radius);
    input.sphere.halfDiameter = radius.text;
    input.sphere.halfDiameterFittable = radius.fittable;
}

FitConfigInput fitInput(const FitOptions& options, const PeakTable& peaks, CalcHost& host)
{
    FitConfigInput input = defaultFitInput();
    input.maxIter = options.maxIter;
    input.epsAbs = options.epsAbs;
    input.epsRel = options.epsRel;
    input.maxConv = options.maxConv;
    input.from = options.from;
    input.to = options.to;
    input.page = options.page == "pdh" ? PeakPage::gauss : PeakPage::polyGauss;
    input.shape = options.shape == "area" ? PeakShape::constantArea : PeakShape::gaussian;
    input.baseline = options.baseline == "sphere"  ? BaselinePage::sphere
                     : options.baseline == "poly7" ? BaselinePage::poly7
                                                   : BaselinePage::off;
    // The grain's D/2: where its histogram ends, unless given.
    if (!peaks.r.empty())
        input.polyGaussFields[prm::n].text = roundTripText(peaks.r.back() / 2.0);
    auto& fields = input.page == PeakPage::polyGauss ? input.polyGaussFields : input.gaussFields;
    for (const std::string& setting : options.fields)
        applyFieldSetting(setting, fields);
    applyBaselineOptions(options, input);
    for (const std::string& setting : options.releases)
        applyRelease(setting, peaks.r.size(), input.releases);
    const double from = numberValue(options.from), to = numberValue(options.to);
    if (!options.weights.empty())
        applyWeights(options.weights, from, to, input);
    if (input.page == PeakPage::gauss && coupleGaussScaleWithoutSource(input.gaussFields[prm::a], 0))
        host.log(kGaussScaleWarning);
    input.r = peaks.r;
    input.n = peaks.n;
    input.window = peakWindow(input.r, from, to);
    return input;
}

// The configuration goes beside the data unless --conf names it.
fs::path configPath(const FitOptions& options)
{
    return options.conf.empty() ? fs::path(options.data).parent_path() / "conffit.txt" : fs::path(options.conf);
}

std::string engineProgram(const FitOptions& options)
{
    return options.fitrunner.empty() ? (programFolder() / "fitrunner").string() : options.fitrunner;
}

// The data, the peaks and the engine are read; the configuration, the
// curve and the engine's result log are written.
void checkFiles(const FitOptions& options)
{
    CommandFiles files;
    files.read("--data", options.data);
    if (given(options.hisOption)) {
        readsHistogramPeaks(options.his, files);
    } else {
        files.read("--peaks", options.peaks);
    }
    files.read(options.fitrunner.empty() ? "the engine" : "--fitrunner", engineProgram(options));
    files.written(options.conf.empty() ? "the configuration" : "--conf", configPath(options).string());
    if (!options.curve.empty())
        files.written("--curve", options.curve);
    if (!options.resultLog.empty())
        files.written("--result-log", options.resultLog);
    files.check();
}

// Written whole or not at all, as every file of the fit.
void writeConfig(const fs::path& path, const FitConfigInput& input)
{
    CheckedOutput conf(path);
    writeFitConfig(conf.stream(), input);
    conf.commit();
}

EngineCommand engineCommand(const FitOptions& options, const fs::path& conf)
{
    EngineCommand command;
    command.program = engineProgram(options);
    command.switches.showResults = options.showResults;
    command.switches.plot = options.plot == "always"    ? EnginePlot::always
                            : options.plot == "failure" ? EnginePlot::onFailure
                                                        : EnginePlot::never;
    command.switches.ignoreErrors = options.ignoreErrors;
    command.switches.showCovariance = options.covariance;
    command.switches.ulmMethod = options.method == "uLM";
    command.config = conf.string();
    command.data = options.data;
    command.resultLog = options.resultLog;
    return command;
}

// Each x of the data and the sum of the result functions there, both in the
// shortest text that reads back as the same number.
void writeCurve(const std::string& name, const MeasuredCurve& data, const FitResults& results, const FitShape& shape)
{
    auto functions = resultFunctions(results, shape);
    for (auto& function : functions)
        function->preCalc();
    CheckedOutput curve(name);
    for (const double x : data.x) {
        double y = 0.0;
        for (const auto& function : functions)
            y += (*function)(x);
        curve.stream() << roundTripText(x) << '\t' << roundTripText(y) << "\r\n";
    }
    curve.commit();
}

int exitStatusOf(FitLinkEnd end)
{
    switch (end) {
    case FitLinkEnd::cancelled:
        return kExitCancelled;
    case FitLinkEnd::pipeFailed:
    case FitLinkEnd::startFailed:
        return kExitRefused;
    default:
        return kExitTransferFailed;
    }
}

// The fit in the engine: its end, its log lines and the full results.
int fitInEngine(const FitOptions& options, const FitConfigInput& input, const fs::path& conf, const MeasuredCurve& data,
                ConsoleHost& host)
{
    int argc = 1;
    char name[] = "grainex-cli";
    char* argv[] = {name, nullptr};
    std::optional<QCoreApplication> application;
    if (!QCoreApplication::instance())
        application.emplace(argc, argv);
    LogConsole console(host);
    FitLinkRequest request;
    request.command = engineCommand(options, conf);
    request.console = options.hideEngine ? nullptr : &console;
    const FitLinkOutcome outcome = runFitLink(request, host);
    if (!outcome.handlerRuns())
        return exitStatusOf(outcome.end);
    const FitShape shape{input.page, input.shape, input.baseline};
    const auto results = handleFitResults(outcome, shape, options.data, options.ignoreErrors, host);
    if (!results)
        return kExitTransferFailed;
    for (const std::string& line : fullResultLines(*results, options.ignoreErrors))
        std::cout << line << "\n";
    if (results->code != 0)
        return kExitFitError;
    if (!options.curve.empty())
        writeCurve(options.curve, data, *results, shape);
    return kExitSuccess;
}

int runFit(FitOptions options, ConsoleHost& host)
{
    if (!given(options.hisOption) && !given(options.peaksOption))
        throw CommandError("option --his or --peaks is needed");
    checkFiles(options);
    const auto data = loadFitExperiment(options.data, host);
    if (!data)
        return kExitRefused;
    if (!given(options.toOption))
        options.to = roundTripText(data->x.back());
    const PeakTable peaks =
        given(options.hisOption) ? peaksOfHistogramFile(options.his, host) : peaksOfTable(options.peaks);
    const FitConfigInput input = fitInput(options, peaks, host);
    const fs::path conf = configPath(options);
    writeConfig(conf, input);
    if (options.writeOnly)
        return kExitSuccess;

    return fitInEngine(options, input, conf, *data, host);
}

constexpr const char* kFitFooter =
    "FLAGS: f fittable, c coupled (one value shared by all peaks). Without --fitrunner the engine is\n"
    "the fitrunner beside grainex-cli. The configuration goes beside the data unless --conf names it.\n"
    "Exit status: 0 done, 1 the engine reported an error code, 2 bad input or the engine not started,\n"
    "3 the results did not arrive (transmission failed, the engine closed), 130 stopped by Ctrl-C.";

}  // namespace

CommandRunner addFitCommand(CLI::App& app)
{
    CLI::App* command = app.add_subcommand("fit", "fit measured data with the peaks of a histogram in fitrunner");
    command->footer(kFitFooter);
    auto options = std::make_shared<FitOptions>();
    FitOptions& o = *options;
    command->add_option("--data", o.data, "the experiment data (.dat two columns, .xyz counted)")
        ->type_name("FILE")
        ->required();
    CLI::Option* his = command->add_option("--his", o.his, "the model's histogram file")->type_name("FILE");
    CLI::Option* peaks =
        command->add_option("--peaks", o.peaks, "the peak table: distance and height a line")->type_name("FILE");
    his->excludes(peaks);
    o.hisOption = his;
    o.peaksOption = peaks;
    addNumberOption(*command, "--from", o.from, "start of the fitted range")->capture_default_str();
    o.toOption = addNumberOption(*command, "--to", o.to, "end of the fitted range (default: the last x of the data)");
    addChoiceOption(*command, "--page", o.page, {"rdh", "pdh"}, "peaks of Poly*Gauss (RDH) or Gauss (PDH)")
        ->capture_default_str();
    addChoiceOption(*command, "--shape", o.shape, {"gauss", "area"}, "Gaussian or Gaussian of constant area")
        ->capture_default_str();
    command
        ->add_option("--field", o.fields,
                     "a peak field: LETTER=VALUE[:FLAGS], a to n (a=10:fc b=1:fc c=0.125:fc, others 0; n: the largest "
                     "distance / 2)")
        ->type_name("L=V:FC");
    command->add_option("--release", o.releases, "a peak's own scale, position, width: PEAK:s=V,p=V,w=V")
        ->type_name("I:s=V");
    addChoiceOption(*command, "--baseline", o.baseline, {"off", "sphere", "poly7"}, "the baseline")
        ->capture_default_str();
    command->add_option("--bsl-a", o.bslA, "baseline slope factor VALUE[:f] (default -10:f, poly7 1e-5:f)")
        ->type_name("V:F");
    command->add_option("--bsl-r", o.bslR, "baseline D/2 VALUE[:FLAGS] (default 9:f; poly7: field n)")
        ->type_name("V:F");
    command->add_option("--weights", o.weights, "residual weights a*x+b from FROM to TO over the range")
        ->type_name("FROM,TO");
    command->add_option("--maxiter", o.maxIter, "max iter")->capture_default_str();
    command->add_option("--eps-abs", o.epsAbs, "eps. abs")->capture_default_str();
    command->add_option("--eps-rel", o.epsRel, "eps. rel")->capture_default_str();
    command->add_option("--max-conv", o.maxConv, "max conv. (covariance tolerance)")->capture_default_str();
    addChoiceOption(*command, "--method", o.method, {"LM", "uLM"}, "the solver")->capture_default_str();
    command->add_flag("--ignore-errors", o.ignoreErrors, "the engine reports error code 0 always");
    command->add_flag("--covar", o.covariance, "the engine shows the covariance diagonal");
    command->add_flag("--show-results", o.showResults, "the engine lists its results in its console");
    addChoiceOption(*command, "--plot", o.plot, {"never", "always", "failure"},
                    "the engine's gnuplot diagram of the fit (needs a display)")
        ->capture_default_str();
    command->add_flag("--hide-engine", o.hideEngine, "no engine console: its input closed, its output dropped");
    command->add_option("--result-log", o.resultLog, "the engine's result log")->type_name("FILE");
    command->add_option("--fitrunner", o.fitrunner, "the fitting engine")->type_name("PATH");
    command->add_option("--conf", o.conf, "the fitting configuration written")->type_name("FILE");
    command->add_flag("--write-only", o.writeOnly, "write the configuration, start no fit");
    command->add_option("--curve", o.curve, "x of the data and the fitted model there")->type_name("FILE");
    // A fit is one engine process, however many ranks mpirun started: the
    // first rank runs it, the others wait for its end and share its status.
    return {command, [options](ConsoleHost& host) { return host.ranks().isRoot() ? runFit(*options, host) : 0; }};
}

}  // namespace grainex::cli
