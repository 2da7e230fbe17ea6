#include "cli/fit_peaks.h"

#include <algorithm>

#include "app/measured_data.h"
#include "app/workbench.h"
#include "cli/exit_status.h"
#include "cli/loaded_source.h"
#include "common/text_lines.h"

namespace grainex::cli {

PeakTable peaksOfHistogramFile(const std::string& name, CalcHost& host)
{
    Workbench bench;
    FileTexts texts;
    if (!readElementTable(bench.elements, host) || !loadHistogram(name, bench, texts, host))
        throw CommandError("option --his: " + name + " cannot be loaded");
    return peakTable(bench.pdh, PeakSource::file);
}

void readsHistogramPeaks(const std::string& name, CommandFiles& files)
{
    readsElementTable(files);
    files.read("--his", name, CommandFiles::Holds::Histogram);
}

PeakTable peaksOfTable(const std::string& name)
{
    std::string text, error;
    MeasuredCurve rows;
    if (!readWholeFile(name, text, error) || !readDATfile(text, rows, error))
        throw CommandError("option --peaks: " + name + ": " + error);
    if (!std::is_sorted(rows.x.begin(), rows.x.end()))
        throw CommandError("option --peaks: the distances of " + name + " are not ascending");
    return {rows.x, rows.y};
}

}  // namespace grainex::cli
