#pragma once
// What the fitting window stores about a fit: the parameter text of the fit
// diagrams and the session log, the results file (".fre"), the error-curve
// file (".erc") and the session log (".ses") with the text of its viewer.
// Every file is written whole through a temporary and a rename, with CR LF
// line ends; texts that arrive with LF or CR LF (the engine's result text,
// the model's text forms) are written with CR LF too, never CR CR LF.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fitting/fit_diagram.h"
#include "fitting/fit_params.h"
#include "fitting/fit_results.h"
#include "fitting/fit_table_source.h"

namespace grainex {

struct FitResultsFile {
    std::string date, time;  // of writing, in the user's formats
    std::string experimentPath;
    std::string epsAbs, epsRel;       // the fit's field texts
    std::string startTime, stopTime;  // of the fit
    FitTableSource source;
    std::string peakShape;
    std::string received;  // the engine's result text, through "STOP"
};

// The ".fre" text: the "#" lines of the fit, the table's source, an empty
// line, "peek: " with the peak shape, then the engine's result text as
// received, ending with "STOP" (its zero byte left out).
void writeFitResultsFile(std::ostream& out, const FitResultsFile& file);
inline constexpr const char* kResultsFileOpenMessage = "Couldn't open file for writing";
bool saveFitResultsFile(const std::filesystem::path& path, const FitResultsFile& file, std::string& error);

// The ".erc" text: the number of points, then "x\terror" per point.
void writeErrorCurve(std::ostream& out, const XyCurve& curve);
inline constexpr const char* kNoErrorCurveMessage =
    "No error curve was computed: draw a fit diagram with its error curve first";
// False, with the message, when the curve is empty or the file cannot be written.
bool saveErrorCurve(const std::filesystem::path& path, const XyCurve& curve, std::string& error);
std::string errorCurveSavedLine(const std::filesystem::path& path);

// The session log: a file chosen by "Save session", started anew or added to.
enum class SessionMode { create, append };
struct SessionLog {
    std::filesystem::path path;  // empty: none chosen
    SessionMode mode = SessionMode::create;
};

// The block a START writes: 44 "=", the date, the fit's parameter text,
// the data file and where the peak table came from.
struct SessionStart {
    std::string date, time;
    StFitParams fit;  // written as the session shows it, whatever its flags say
    std::string experimentPath;
    bool tableFromFile = false;
    std::string pdhFileName;     // when the table came from a file
    std::string referenceModel;  // the "Reference model" text otherwise
};
std::string sessionStartBlock(const SessionStart& start);
// What a fit with error code 0 adds: an empty line, " results" and the results text.
std::string sessionResultsBlock(std::string_view resultsText);
// The same for the results of a fit; nothing for a fit that failed (a code
// other than 0), which adds nothing after its START block.
std::optional<std::string> sessionResultsBlock(const FitResults& results);

inline constexpr const char* kSessionOpenMessage = "Couldn't open session file";
inline constexpr const char* kNoSessionFileMessage = "No session file was chosen: use \"Save session\" first";
// Writes a block to the session file: the first block of a new session
// replaces the file, any other one is added to its end (the old text and the
// block go to a temporary that replaces the file, so a failed write loses
// nothing). The mode becomes append. False, with the message, when no file
// is chosen or it cannot be read or written.
bool writeSessionBlock(SessionLog& log, std::string_view block, std::string& error);
// The text of the session viewer: the file as it is now, with LF line ends.
// False, with the message naming the file, when it cannot be read.
bool sessionViewerText(const SessionLog& log, std::string& text, std::string& error);

}  // namespace grainex
