#include "diffraction/sine_table.h"

#include <cmath>

namespace grainex {

LoopEnd SineTable::fill(double delta, CalcHost& host)
{
    table_.assign(static_cast<std::size_t>(entries(delta)), 0.0);
    scale_ = static_cast<double>(table_.size());
    // The arguments first, in order: each is the sum of all the steps before it.
    constexpr std::size_t kPollEvery = std::size_t(1) << 20;
    double x = 0;
    for (std::size_t k = 0; k < table_.size(); ++k, x += delta) {
        if (k % kPollEvery == 0 && host.stopRequested())
            return host.failed() ? LoopEnd::Failed : LoopEnd::Cancelled;
        table_[k] = x;
    }
    return parallelFor(table_.size(), host,
                       [this](std::size_t begin, std::size_t end) {
                           for (std::size_t k = begin; k < end; ++k)
                               table_[k] = std::sin(table_[k]);
                       },
                       {.chunk = 65536, .reportsProgress = false});
}

}  // namespace grainex
