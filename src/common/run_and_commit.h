#pragma once
// The two steps after a calculation's start step: the run fills a fresh
// result from the job's own copy of its inputs, then the fresh result
// replaces the current one (empty after STOP or a failure, as the end of a
// run leaves it). A start step that refused gives no job: nothing runs and
// the current result stays as it was.
#include <optional>
#include <utility>

#include "common/calc_host.h"

namespace grainex {

template <typename Job, typename Result, typename Run>
bool runAndCommit(const std::optional<Job>& job, Result& current, CalcHost& host, Run run)
{
    if (!job)
        return false;
    Result fresh;
    const bool done = run(*job, fresh, host);
    current = std::move(fresh);
    return done;
}

}  // namespace grainex
