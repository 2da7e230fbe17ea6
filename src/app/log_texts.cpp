#include "app/log_texts.h"

#include <sstream>

#include "histogram/pdh_text.h"

namespace grainex {

std::string versionLine(std::string_view compilerDate)
{
    std::istringstream parts{std::string(compilerDate)};
    std::string month, day, year;
    parts >> month >> day >> year;
    return "Grainex-64-ver.: " + month + " " + day + " " + year;
}

namespace {
// The text's lines, split at CR LF or LF.
void appendLines(const std::string& text, std::vector<std::string>& lines)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
}
}  // namespace

std::vector<std::string> currentParametersLines(const GrainModel& model, const StResPdh& pdh, const StResPdh& delta,
                                                const StDiffPrm& diff)
{
    std::string bullets;
    for (int i = 0; i < 26; ++i)
        bullets += "●";
    std::ostringstream text;
    text << modelRecordsText(model.grainPrm, model.hcpPrm, model.shells, model.vibPrm) << pdh << "\r\n"
         << delta << "\r\n"
         << diff;
    std::vector<std::string> lines = {bullets, "● Current calculation parameters ●"};
    appendLines(text.str(), lines);
    lines.push_back(bullets);
    return lines;
}

}  // namespace grainex
