#include "cli/fit_peaks.h"

#include <algorithm>
#include <filesystem>

#include "app/measured_data.h"
#include "app/workbench.h"
#include "cli/exit_status.h"
#include "cli/loaded_source.h"
#include "common/text_lines.h"
#include "fitting/peak_file.h"
#include "model/grain_model.h"

namespace grainex::cli {
namespace {

std::string joinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A binary histogram (".bhs") or a summary of partial files (".hsm"), read by
// the program's own histogram loader: every bin a peak, as from a text file.
FitPeaks peaksOfLoadedHistogram(const std::string& name, CalcHost& host)
{
    Workbench bench;
    FileTexts texts;
    if (!readElementTable(bench.elements, host) || !loadHistogram(name, bench, texts, host))
        throw CommandError("option --his: " + name + " cannot be loaded");
    const std::string box = " data loaded from file:\n" + name + "\n";
    return {peakTable(bench.pdh, PeakSource::file), fileTableSource(box), box, name};
}

bool namesLoadedForm(const std::string& name)
{
    const std::string extension = std::filesystem::path(name).extension().string();
    return extension == ".bhs" || extension == ".hsm";
}

}  // namespace

FitPeaks peaksOfHistogramFile(const std::string& name, CalcHost& host)
{
    if (namesLoadedForm(name))
        return peaksOfLoadedHistogram(name, host);
    PeakFileTable loaded;
    std::string message;
    if (!readPeakFile(name, loaded, message))
        throw CommandError("option --his: " + message);
    const std::string box = joinedLines(loaded.modelBox);
    return {std::move(loaded.table), fileTableSource(box), box, name};
}

FitPeaks peaksOfTable(const std::string& name)
{
    std::string text, error;
    MeasuredCurve rows;
    if (!readWholeFile(name, text, error) || !readDATfile(text, rows, error))
        throw CommandError("option --peaks: " + name + ": " + error);
    if (!std::is_sorted(rows.x.begin(), rows.x.end()))
        throw CommandError("option --peaks: the distances of " + name + " are not ascending");
    const std::string box = " data loaded from file:\n" + name + "\n";
    return {{rows.x, rows.y}, fileTableSource(box), box, name};
}

std::optional<FitPeaks> peaksOfGrain(const GrainOptions& grain, const std::optional<std::string>& nodes,
                                     const CalcOptions& calc, ConsoleHost& host)
{
    Workbench bench;
    FileTexts texts;
    if (!readElementTable(bench.elements, host) || !idealGrain(grain, nodes, bench, texts, host))
        return std::nullopt;
    const ConsoleHost::ProgressShown progress(host);
    if (!bench.runPdh(pdhSettings(calc), host))
        return std::nullopt;
    const GrainModel& model = bench.model;
    FitPeaks peaks;
    peaks.table = peakTable(bench.pdh, PeakSource::buffer);
    peaks.source = modelTableSource(model.grainPrm, model.shells);
    peaks.modelDescription = modelRecordsText(model.grainPrm, model.hcpPrm, model.shells, model.vibPrm);
    peaks.grainRadius = model.grainPrm.radius;
    peaks.largestDistance = model.grainPrm.maxDist;
    peaks.latticeParameter = model.grainPrm.lattPrm;
    return peaks;
}

void readsGrainFiles(const GrainOptions& grain, const std::optional<std::string>& nodes, CommandFiles& files)
{
    readsElementTable(files);
    addGrainFiles(grain, files);
    if (nodes)
        files.read("--nodes", *nodes, CommandFiles::Holds::Nodes);
}

}  // namespace grainex::cli
