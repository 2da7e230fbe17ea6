#pragma once
// A seam for the tests of STOP and of what the window does while a run goes
// on. While a hold is armed, the next run of a window's worker that reports
// the hold's progress or more waits at that report until it is stopped or the
// hold lets it go; later runs pass. A test so presses STOP, or tries the
// window, at a known point of a run, however fast the machine. Without a hold
// a progress report costs one atomic load more.
#include <cstdint>

#include "common/calc_host.h"

namespace grainex {

class RunHold {
public:
    // Arms the hold at that progress (≥ 1); one hold at a time.
    explicit RunHold(std::int64_t progress = 1);
    // Lets a run still held go on.
    ~RunHold();
    RunHold(const RunHold&) = delete;
    RunHold& operator=(const RunHold&) = delete;

    // True while a run waits at the hold.
    bool holding() const;
    // Lets the held run go on to its end, as if it had never waited.
    void release();

    // The frame's side: a progress report of the run on that frame, which
    // waits there while the hold applies to it.
    static void reach(std::int64_t progress, const CalcHost& host);
    // STOP was pressed: a held run looks at its STOP flag again.
    static void wake();
};

}  // namespace grainex
