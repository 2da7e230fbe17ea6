#include "model/shells_panel.h"

namespace grainex {

std::vector<double> evenSliderCentres(std::size_t count, double width)
{
    std::vector<double> centres;
    for (std::size_t k = 0; k < count; ++k)
        centres.push_back(static_cast<double>(k + 1) * width / static_cast<double>(count));
    return centres;
}

std::vector<double> sliderCentresFor(const ShellList& shells, double radius, double width)
{
    std::vector<double> centres;
    for (const StShellsPrm& shell : shells)
        centres.push_back(radius > 0 ? shell.r / radius * width : 0);
    return centres;
}

std::vector<double> rescaledCentres(const std::vector<double>& centres, double oldWidth, double newWidth)
{
    std::vector<double> scaled;
    for (const double centre : centres)
        scaled.push_back(oldWidth > 0 ? centre * (newWidth / oldWidth) : centre);
    return scaled;
}

bool sliderMoveAllowed(const std::vector<double>& centres, std::size_t k, double centre, double width)
{
    if (k >= centres.size())
        return false;
    const double left = k == 0 ? 0 : centres[k - 1];
    if (k + 1 == centres.size())
        return centre > left && centre <= width;
    return centre > left && centre < centres[k + 1];
}

std::vector<SectionBand> sectionBands(const std::vector<double>& centres)
{
    std::vector<SectionBand> bands;
    double left = 0;
    for (std::size_t k = 0; k < centres.size(); ++k) {
        bands.push_back({left, centres[k], shellColour(k)});
        left = centres[k];
    }
    return bands;
}

std::optional<std::size_t> sectionAtPoint(const std::vector<double>& centres, double x)
{
    for (std::size_t k = 0; k < centres.size(); ++k)
        if (centres[k] > x)
            return k;
    return std::nullopt;
}

}  // namespace grainex
