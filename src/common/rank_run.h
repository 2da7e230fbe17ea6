#pragma once
// A rank's part of a calculation that several processes share. Each rank
// runs its loops on a frame of its own while the calling thread meets the
// other ranks a few times a second: their progress adds up on the host's
// gauge, a STOP or a failure on any rank stops them all, and every rank leaves
// with the same ending, so that all take the same road afterwards.
#include <functional>

#include "common/calc_host.h"
#include "common/calc_run.h"

namespace grainex {

// Runs loops(frame) for this rank and returns the ending the ranks agreed on:
// Failed when any failed (the lowest failing rank's reason goes to the log),
// else Cancelled when any was stopped, else Finished. A single process runs
// loops(host) as it is.
LoopEnd runOnRanks(CalcHost& host, const std::function<LoopEnd(CalcHost&)>& loops);

}  // namespace grainex
