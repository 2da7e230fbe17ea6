#pragma once
// The files the fit subcommand writes besides the configuration: the peak
// table, the fit diagram's curves, the δ(r) points, the error curve, the
// results file (".fre") and the session log (".ses"). Each is written whole
// or not at all; each throws CommandError when it cannot be written.
#include <string>
#include <string_view>

#include "app/measured_data.h"
#include "cli/fit_peaks.h"
#include "fitting/fit_diagram.h"
#include "fitting/fit_params.h"
#include "fitting/fit_result_files.h"

namespace grainex::cli {

// "r\tn" a peak.
void writePeakTableFile(const std::string& name, const PeakTable& table);

// The fit diagram's grid over the record's range: "x\tmodel" a point, and
// "\tbaseline" when a baseline is part of the fit.
void writeDiagramFile(const std::string& name, const FitFunctionList& functions, const FitRunRecord& record,
                      int pointsPerUnit);

// "r\tδ(r)" a peak, as the δ(r) diagram draws it.
void writeDeltaRFile(const std::string& name, const FitFunctionList& functions, const FitRunRecord& record,
                     double correction, std::string_view experimentPath);

// The measured points minus the model, as "Save error curve" writes them.
void writeErrorCurveFile(const std::string& name, const FitFunctionList& functions, const MeasuredCurve& data);

// What a results file says of a fit besides the engine's text.
struct FitOfResults {
    std::string experimentPath;
    std::string startTime, stopTime;
    std::string received;
};
void writeResultsFile(const std::string& name, const FitRunRecord& record, const FitPeaks& peaks,
                      const FitOfResults& fit);

// The block of a START: the fit's parameters, the data and the peaks' origin.
std::string sessionStartBlockOf(const FitRunRecord& record, const FitPeaks& peaks, const std::string& experimentPath);
void writeSessionFileBlock(SessionLog& log, std::string_view block);

}  // namespace grainex::cli
