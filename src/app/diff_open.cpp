#include "app/diff_open.h"

#include "app/measured_data.h"
#include "common/text_lines.h"
#include "histogram/hist_messages.h"

namespace grainex {
namespace {

// The text after a first line of column titles ("#Q\tS").
std::string_view afterTitles(std::string_view text)
{
    TextLines lines(text);
    std::string_view line;
    return lines.next(line) && line.starts_with('#') ? lines.rest() : text;
}

}  // namespace

std::optional<DiffLoad> readMeasuredPattern(std::string_view text, const std::string& name, const StDiffPrm& current,
                                            CalcHost& host)
{
    MeasuredCurve curve;
    std::string reason;
    if (!readDATfile(afterTitles(withoutByteOrderMark(text)), curve, reason))
        return readingFailed(host, name, reason);
    return patternFromPoints(curve.x, curve.y, name, current, host);
}

std::optional<DiffLoad> openDiffFile(const std::string& name, const StDiffPrm& current, const ElementTable& elements,
                                     CalcHost& host)
{
    std::string text, reason;
    if (!readWholeFile(name, text, reason)) {
        host.msgDlgErr(histmsg::openForReading(name));
        host.log(name + ": " + reason);
        return std::nullopt;
    }
    if (name.find(".diff") != std::string::npos)
        return readDiffText(text, name, current, elements, host);
    return readMeasuredPattern(text, name, current, host);
}

}  // namespace grainex
