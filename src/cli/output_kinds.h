#pragma once
// The files the build command writes, in the order they are made: the model,
// then the results of the calculation road, each building on the one before.
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

#include "app/workbench.h"
#include "cli/calc_settings.h"

namespace grainex::cli {

struct OutputKind {
    std::string_view outputOption;  // names the file
    std::string_view description;
    std::optional<Calculation> calculation;  // whose result is written; nothing for the model itself
    void (*write)(std::ostream& out, const Workbench& bench, const CalcSettings& settings);
};

std::span<const OutputKind> outputKinds();

// The furthest calculation along the road whose file is asked for.
std::optional<Calculation> lastCalculation(const std::function<bool(const OutputKind&)>& asked);

}  // namespace grainex::cli
