#include "cli/fit_outputs.h"

#include <QDateTime>
#include <QLocale>

#include "cli/checked_output.h"
#include "cli/exit_status.h"
#include "common/number_text.h"
#include "fitting/crlf_text.h"
#include "fitting/fit_diagram_options.h"

namespace grainex::cli {
namespace {

struct LocalNow {
    std::string date, time;
};

// The user's short date and long time, as the fit's log lines show them.
LocalNow localNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    return {locale.toString(now.date(), QLocale::ShortFormat).toStdString(),
            locale.toString(now.time(), QLocale::LongFormat).toStdString()};
}

void writeColumns(const std::string& name, const std::vector<const std::vector<double>*>& columns)
{
    CheckedOutput out(name);
    const std::size_t rows = columns.front()->size();
    for (std::size_t k = 0; k < rows; ++k) {
        for (std::size_t c = 0; c < columns.size(); ++c)
            out.stream() << (c ? "\t" : "") << roundTripText((*columns[c])[k]);
        out.stream() << kCrLf;
    }
    out.commit();
}

void refuseUnless(bool done, const std::string& name, const std::string& error)
{
    if (!done)
        throw CommandError(name + ": " + error);
}

}  // namespace

void writePeakTableFile(const std::string& name, const PeakTable& table)
{
    writeColumns(name, {&table.r, &table.n});
}

void writeDiagramFile(const std::string& name, const FitFunctionList& functions, const FitRunRecord& record,
                      int pointsPerUnit)
{
    FitDiagramOptions options;
    options.pointsPerUnit = pointsPerUnit;
    options.from = record.settings.from;
    options.to = record.settings.to;
    options.withBaseline = withBaseline(record);
    options.addBaseline = options.withBaseline;
    FitDiagramPlan plan;
    std::string error;
    refuseUnless(fitDiagram(functions, {}, {}, options, 0, 0, "", plan, error), name, error);
    if (plan.curves.empty())
        throw CommandError(name + ": the fit has no functions to draw");
    const DiagramSeries& model = plan.curves[0].series;
    if (!options.withBaseline)
        return writeColumns(name, {&model.x, &model.y});
    writeColumns(name, {&model.x, &model.y, &plan.curves[1].series.y});
}

void writeDeltaRFile(const std::string& name, const FitFunctionList& functions, const FitRunRecord& record,
                     double correction, std::string_view experimentPath)
{
    const ResultDiagram diagram =
        deltaRDiagram(functions, withBaseline(record), correction, fitParamsText(record.settings), experimentPath, 0);
    writeColumns(name, {&diagram.series.x, &diagram.series.y});
}

void writeErrorCurveFile(const std::string& name, const FitFunctionList& functions, const MeasuredCurve& data)
{
    XyCurve curve;
    std::string error;
    refuseUnless(errorCurve(functions, data.x, data.y, curve, error) && saveErrorCurve(name, curve, error), name,
                 error);
}

void writeResultsFile(const std::string& name, const FitRunRecord& record, const FitPeaks& peaks,
                      const FitOfResults& fit)
{
    const LocalNow now = localNow();
    FitResultsFile file;
    file.date = now.date;
    file.time = now.time;
    file.experimentPath = fit.experimentPath;
    file.epsAbs = record.settings.epsAbs;
    file.epsRel = record.settings.epsRel;
    file.startTime = fit.startTime;
    file.stopTime = fit.stopTime;
    file.source = peaks.source;
    file.peakShape = record.settings.peakShape;
    file.received = fit.received;
    std::string error;
    refuseUnless(saveFitResultsFile(name, file, error), name, error);
}

std::string sessionStartBlockOf(const FitRunRecord& record, const FitPeaks& peaks, const std::string& experimentPath)
{
    const LocalNow now = localNow();
    SessionStart start;
    start.date = now.date;
    start.time = now.time;
    start.fit = record.settings;
    start.fit.sessionWriting = true;
    start.experimentPath = experimentPath;
    start.tableFromFile = !peaks.fileName.empty();
    start.pdhFileName = peaks.fileName;
    start.referenceModel = peaks.modelDescription;
    return sessionStartBlock(start);
}

void writeSessionFileBlock(SessionLog& log, std::string_view block)
{
    std::string error;
    refuseUnless(writeSessionBlock(log, block, error), log.path.string(), error);
}

}  // namespace grainex::cli
