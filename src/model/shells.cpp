#include "model/shells.h"

#include <algorithm>

#include "common/number_text.h"

namespace grainex {

std::string sectionName(std::size_t index, std::size_t count)
{
    if (index == 0)
        return "Core";
    if (count >= 2 && index + 1 == count)
        return "Surface";
    return "Shell " + std::to_string(index);
}

std::uint32_t shellColour(std::size_t index)
{
    return kShellColours[index % kShellColours.size()];
}

std::uint32_t strainColour(double eps)
{
    constexpr std::uint32_t kGreen = 0x008000, kRed = 0x0000FF, kGrey = 0x646464;
    return eps > 0 ? kGreen : eps < 0 ? kRed : kGrey;
}

std::string shellsText(const ShellList& shells)
{
    if (shells.empty())
        return "** List of shells is empty";
    std::string text = "** List of shells: ";
    for (const StShellsPrm& shell : shells)
        text += "\r\n " + shell.name + " \tr=" + fmtFixed(shell.r, 3) + ", eps=" + fmtFixed(shell.eps, 3) + "%";
    return text;
}

std::string shellRowText(const StShellsPrm& shell)
{
    std::string text = "\t" + shell.name;
    for (const double value : {shell.r, shell.relVol, shell.relDen, shell.eps, shell.lattMod, shell.rIn})
        text += " \t" + fmtFixed(value, 3);
    return text;
}

funcGeneric0::funcGeneric0(const ShellList& shells)
{
    double stretch = 0;
    for (const StShellsPrm& shell : shells) {
        outer_.push_back(shell.r);
        inner_.push_back(shell.rIn);
        strain_.push_back(shell.eps / 100);
        stretch_.push_back(stretch);
        stretch += shell.eps / 100 * (shell.r - shell.rIn);
    }
}

double funcGeneric0::operator()(double r) const
{
    if (outer_.empty() || r > outer_.back())
        return r;
    const auto first = std::upper_bound(outer_.begin(), outer_.end(), r);
    const auto i = static_cast<std::size_t>(std::min(first, outer_.end() - 1) - outer_.begin());
    return r + (stretch_[i] + strain_[i] * (r - inner_[i]));
}

}  // namespace grainex
