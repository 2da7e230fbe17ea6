#pragma once
// The geometry of the slider strip above the section table: the strip's
// width W stands for the grain radius R, each section is a coloured band that
// ends at the centre of its slider, and dragging a slider moves the section's
// outer radius. Positions are slider centres in pixels from the left edge.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/shells.h"

namespace grainex {

// A slider: a filled shape 25 × 12 pixels with a white outline.
inline constexpr int kSliderWidth = 25;
inline constexpr int kSliderHeight = 12;
inline constexpr int kSliderHalfWidth = 12;
inline constexpr std::uint32_t kSliderOutline = 0xFFFFFF;

// n sliders spread evenly: slider k (from 0) at (k + 1)·W/n.
std::vector<double> evenSliderCentres(std::size_t count, double width);
// One slider per section at r ÷ R of the width.
std::vector<double> sliderCentresFor(const ShellList& shells, double radius, double width);
// A resized strip scales every centre by new ÷ old width.
std::vector<double> rescaledCentres(const std::vector<double>& centres, double oldWidth, double newWidth);

// Whether slider k may move to the centre: right of the previous slider (of
// the left edge, for the first) and left of the next one (up to the right
// edge, for the last), so that the radii stay increasing.
bool sliderMoveAllowed(const std::vector<double>& centres, std::size_t k, double centre, double width);

// The band of each section, from the previous slider's centre (0 for the
// first) to its own, in the section's colour.
struct SectionBand {
    double left = 0, right = 0;
    std::uint32_t colour = 0;
};
std::vector<SectionBand> sectionBands(const std::vector<double>& centres);

// A double click on the band: the section whose slider is the first to the
// right of the point. Right of the last slider there is no section and the
// click does nothing.
std::optional<std::size_t> sectionAtPoint(const std::vector<double>& centres, double x);

}  // namespace grainex
