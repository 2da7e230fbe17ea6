#pragma once
// The diagrams of the region fitting list's results: one point per
// successful range at its average distance, the relative lattice change or
// the peak width.
#include <cstdint>
#include <optional>
#include <vector>

#include "fitting/region_list.h"
#include "plot/diagram_description.h"

namespace grainex {

enum class ListDiagramKind { deltaR, peakWidth };  // "δ(r) ", "FWHM diagram"

// Fuchsia points, pen 2, the series titled with the list's diagram counter
// (counterAfter the next one). Nothing without a successful record.
std::optional<ResultDiagram> listDiagram(const std::vector<StFitListRes>& records, ListDiagramKind kind,
                                         std::uint64_t counter);

}  // namespace grainex
