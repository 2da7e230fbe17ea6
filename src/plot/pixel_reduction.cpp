#include "plot/pixel_reduction.h"

#include <algorithm>

namespace grainex {

void ColumnReducer::moveTo(int x, int y)
{
    closeRun();
    steps_.push_back({x, y, true});
    startRun(steps_.back());
}

void ColumnReducer::lineTo(int x, int y)
{
    if (!runOpen_ || x != runColumn_) {
        closeRun();
        steps_.push_back({x, y, false});
        startRun(steps_.back());
        return;
    }
    ++runLength_;
    if (y < low_.y)
        low_ = {y, runLength_};
    if (y > high_.y)
        high_ = {y, runLength_};
    lastY_ = y;
}

const std::vector<PathStep>& ColumnReducer::finish()
{
    closeRun();
    return steps_;
}

void ColumnReducer::startRun(const PathStep& first)
{
    runOpen_ = true;
    runColumn_ = first.x;
    runLength_ = 0;
    low_ = high_ = {first.y, 0};
    lastY_ = first.y;
}

void ColumnReducer::closeRun()
{
    if (!runOpen_)
        return;
    runOpen_ = false;
    if (runLength_ == 0)
        return;
    const auto [earlier, later] =
        std::minmax(low_, high_, [](const Extreme& a, const Extreme& b) { return a.order < b.order; });
    const std::size_t before = steps_.size();
    emit(runColumn_, earlier.y);
    emit(runColumn_, later.y);
    emit(runColumn_, lastY_);
    // A run that never left its first pixel still drew a dot there.
    if (steps_.size() == before)
        steps_.push_back({runColumn_, lastY_, false});
}

void ColumnReducer::emit(int x, int y)
{
    const PathStep& previous = steps_.back();
    if (previous.x != x || previous.y != y)
        steps_.push_back({x, y, false});
}

DrawnPixels::DrawnPixels(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      marked_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_))
{
}

bool DrawnPixels::markNew(int x, int y)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return true;
    unsigned char& cell = marked_[static_cast<std::size_t>(y) * width_ + x];
    const bool fresh = cell == 0;
    cell = 1;
    return fresh;
}

}  // namespace grainex
