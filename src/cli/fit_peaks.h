#pragma once
// The peak table of the fit subcommand, by the fitting window's roads: a
// histogram file as "Open PDH/RDH file" reads it, the histogram of a grain
// (built or loaded from a nodes file) as the PDH/RDH buffer holds it, or a
// table of distances and heights.
#include <optional>
#include <string>

#include "cli/calc_settings.h"
#include "cli/command_files.h"
#include "cli/console_host.h"
#include "cli/grain_options.h"
#include "fitting/fit_table_source.h"
#include "fitting/peak_table.h"

namespace grainex::cli {

struct FitPeaks {
    PeakTable table;
    FitTableSource source;         // what the results file says of the table's origin
    std::string modelDescription;  // the "Reference model" box
    std::string fileName;          // the file the table was read from; empty for a grain
    double grainRadius = 0;        // of the grain; 0 without a model
    double largestDistance = 0;    // of the grain's model; 0 without a model
    double latticeParameter = 0;   // of the grain's model; 0 without a model
};

// Each throws CommandError when the file cannot be loaded.
FitPeaks peaksOfHistogramFile(const std::string& name, CalcHost& host);
// Two columns, distance and height, distances ascending; the heights are
// taken as they are.
FitPeaks peaksOfTable(const std::string& name);

// The grain, its pair distance histogram with the options' bins, and the
// peaks of that histogram. Nothing, with the message shown, when the grain
// is not made or its histogram refused.
std::optional<FitPeaks> peaksOfGrain(const GrainOptions& grain, const std::optional<std::string>& nodes,
                                     const CalcOptions& calc, ConsoleHost& host);
// The files the grain is made of among the command's files.
void readsGrainFiles(const GrainOptions& grain, const std::optional<std::string>& nodes, CommandFiles& files);

}  // namespace grainex::cli
