#pragma once
// Running a calculation on all cores inside its frame: worker threads, the
// progress position while they work, STOP, failures, and the common ending of
// a run.
#include <cstddef>
#include <functional>

#include "common/calc_host.h"

namespace grainex {

enum class LoopEnd { Finished, Cancelled, Failed };

// Runs work() on `threads` threads (when 0, one on each of the cores that
// host.ranks() gives this process) and waits for them;
// the threads report their progress themselves. A failure inside work (such
// as exhausted memory) is handed to host.fail(), which stops the other
// threads, and gives Failed.
LoopEnd runOnAllCores(CalcHost& host, const std::function<void()>& work, unsigned threads = 0);

struct ForOptions {
    std::size_t chunk = 16;       // items a thread takes at a time
    unsigned threads = 0;         // the process's cores when 0
    bool reportsProgress = true;  // after each chunk, the position is the number of finished items
};

// Runs body(begin, end) over chunks of [0, n) on all cores. Every item is
// computed as a sequential loop computes it, so the result does not depend on
// the number of threads. STOP ends the loop after the chunks in hand.
LoopEnd parallelFor(std::size_t n, CalcHost& host, const std::function<void(std::size_t, std::size_t)>& body,
                    const ForOptions& options = {});

// Runs the setup and loops of a calculation; a failure on the calling thread
// is handed to host.fail() and gives Failed, like one inside the loops.
LoopEnd guardedRun(CalcHost& host, const std::function<LoopEnd()>& run);

// The end of a run: a failure is reported as "Unknown error"; a failed or
// stopped run clears its result and reports "calculations terminated".
// True when the run finished.
bool concludeRun(LoopEnd end, CalcHost& host, const std::function<void()>& clearResult);

}  // namespace grainex
