#pragma once
// The peak table of the fit subcommand: from a histogram file as the fitting
// window's "Open PDH/RDH file" makes it, or a table of distances and heights.
#include <string>

#include "cli/command_files.h"
#include "common/calc_host.h"
#include "fitting/peak_table.h"

namespace grainex::cli {

// Throws CommandError when the file cannot be loaded.
PeakTable peaksOfHistogramFile(const std::string& name, CalcHost& host);
// The histogram file, with what it names, and the element table it is read
// with, among the command's files.
void readsHistogramPeaks(const std::string& name, CommandFiles& files);
// Two columns, distance and height, distances ascending; the heights are
// taken as they are. Throws CommandError for anything else.
PeakTable peaksOfTable(const std::string& name);

}  // namespace grainex::cli
