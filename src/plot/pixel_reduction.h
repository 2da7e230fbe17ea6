#pragma once
// Fewer drawing calls for long series with the same picture. A polyline
// whose consecutive points share a pixel column covers on that column just
// the span from its lowest to its highest point, whatever the order of the
// points between; so each run on one column is replaced by its first, lowest,
// highest and last point. Marks (discs, bars, rods) drawn a second time on
// the same pixel in the same colour change nothing and are skipped.
#include <vector>

namespace grainex {

struct PathStep {
    int x = 0;
    int y = 0;
    bool move = false;  // start a new piece here instead of drawing to it

    bool operator==(const PathStep&) const = default;
};

// Receives a polyline step by step in pixels and keeps the steps that
// change the drawn picture.
class ColumnReducer {
public:
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    // Closes the last run; the reduced path.
    const std::vector<PathStep>& finish();

private:
    struct Extreme {
        int y = 0;
        long long order = 0;  // position in the run, to keep the path's order
    };
    void startRun(const PathStep& first);
    void closeRun();
    void emit(int x, int y);

    std::vector<PathStep> steps_;
    bool runOpen_ = false;
    int runColumn_ = 0;
    long long runLength_ = 0;
    Extreme low_;
    Extreme high_;
    int lastY_ = 0;
};

// The pixels of a width × height area that already carry a mark. Pixels
// outside the area are never remembered.
class DrawnPixels {
public:
    DrawnPixels(int width, int height);
    // True when (x, y) had no mark yet, and remembers it.
    bool markNew(int x, int y);

private:
    int width_;
    int height_;
    std::vector<unsigned char> marked_;
};

}  // namespace grainex
