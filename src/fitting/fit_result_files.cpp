#include "fitting/fit_result_files.h"

#include <functional>

#include "common/number_text.h"
#include "common/output_file.h"
#include "common/text_lines.h"
#include "fitting/crlf_text.h"

namespace grainex {
namespace {

// Writes through a temporary that replaces path; error is "message: reason".
bool writeFile(const std::filesystem::path& path, const std::function<void(std::ostream&)>& write,
               std::string_view message, std::string& error)
{
    OutputFile file;
    std::string reason;
    bool written = file.open(path, reason);
    if (written) {
        write(file.stream());
        written = file.commit(reason);
    }
    if (!written)
        error = std::string(message) + ": " + reason;
    return written;
}

// The received text without the zero byte that ends it on the pipe.
std::string_view withoutZeroByte(std::string_view received)
{
    while (!received.empty() && received.back() == '\0')
        received.remove_suffix(1);
    return received;
}

}  // namespace

void writeFitResultsFile(std::ostream& out, const FitResultsFile& file)
{
    std::string text;
    addLine(text, "#fitting results");
    addLine(text, "#date: " + file.date + ", " + file.time);
    addLine(text, "#datafile: " + file.experimentPath);
    addLine(text, "#abs: " + file.epsAbs);
    addLine(text, "#rel: " + file.epsRel);
    addLine(text, "#calculation start time: " + file.startTime);
    addLine(text, "#calculation stop time: " + file.stopTime);
    addText(text, file.source.description);
    addLine(text, "#sections: " + std::to_string(file.source.sections.size()));
    for (const std::string& section : file.source.sections)
        addText(text, section);
    addLine(text, "");
    addLine(text, "peek: " + file.peakShape);
    addText(text, withoutZeroByte(file.received));
    out << text;
}

bool saveFitResultsFile(const std::filesystem::path& path, const FitResultsFile& file, std::string& error)
{
    return writeFile(
        path, [&file](std::ostream& out) { writeFitResultsFile(out, file); }, kResultsFileOpenMessage, error);
}

void writeErrorCurve(std::ostream& out, const XyCurve& curve)
{
    out << curve.x.size() << kCrLf;
    for (std::size_t i = 0; i < curve.x.size(); ++i)
        out << num6(curve.x[i]) << '\t' << num6(curve.y[i]) << kCrLf;
}

bool saveErrorCurve(const std::filesystem::path& path, const XyCurve& curve, std::string& error)
{
    if (curve.x.empty()) {
        error = kNoErrorCurveMessage;
        return false;
    }
    return writeFile(
        path, [&curve](std::ostream& out) { writeErrorCurve(out, curve); },
        "Error, couldn't open file: " + path.string() + " for writing", error);
}

std::string errorCurveSavedLine(const std::filesystem::path& path)
{
    return "error curve data were saved to file: " + path.string();
}

std::string sessionStartBlock(const SessionStart& start)
{
    std::string text;
    addLine(text, std::string(44, '='));
    addLine(text, "date: " + start.date + ", " + start.time);
    StFitParams settings = start.fit;
    settings.fitDrawn = false;
    settings.sessionWriting = true;
    text += fitParamsText(settings);
    addLine(text, "data to be fitted: " + start.experimentPath);
    if (start.tableFromFile) {
        addLine(text, "pdh from file: " + start.pdhFileName);
    } else {
        addLine(text, "pdh based on grain model");
        addText(text, start.referenceModel);
    }
    return text;
}

std::string sessionResultsBlock(std::string_view resultsText)
{
    std::string text;
    addLine(text, "");
    addLine(text, " results");
    addText(text, resultsText);
    return text;
}

std::optional<std::string> sessionResultsBlock(const FitResults& results)
{
    if (results.code != 0)
        return std::nullopt;
    return sessionResultsBlock(resultsText(results));
}

bool writeSessionBlock(SessionLog& log, std::string_view block, std::string& error)
{
    if (log.path.empty()) {
        error = kNoSessionFileMessage;
        return false;
    }
    std::string old;
    if (log.mode == SessionMode::append && std::filesystem::exists(log.path) && !readWholeFile(log.path, old, error)) {
        error = std::string(kSessionOpenMessage) + ": " + error;
        return false;
    }
    const bool written = writeFile(
        log.path, [&](std::ostream& out) { out << old << crLfText(block); }, kSessionOpenMessage, error);
    if (written)
        log.mode = SessionMode::append;
    return written;
}

bool sessionViewerText(const SessionLog& log, std::string& text, std::string& error)
{
    if (log.path.empty()) {
        error = kNoSessionFileMessage;
        return false;
    }
    std::string bytes;
    if (!readWholeFile(log.path, bytes, error)) {
        error = std::string(kSessionOpenMessage) + " " + log.path.string() + ": " + error;
        return false;
    }
    TextLines lines(bytes);
    std::string shown;
    for (std::string_view line; lines.next(line);) {
        shown += line;
        shown += '\n';
    }
    text = std::move(shown);
    return true;
}

}  // namespace grainex
