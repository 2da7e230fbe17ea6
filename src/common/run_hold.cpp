#include "common/run_hold.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace grainex {
namespace {

std::mutex mutex;
std::condition_variable changed;
std::atomic<std::int64_t> armedAt{0};  // 0: no hold
int waiting = 0;                       // the run's threads held now

}  // namespace

RunHold::RunHold(std::int64_t progress)
{
    const std::lock_guard lock(mutex);
    armedAt = progress;
}

RunHold::~RunHold()
{
    release();
}

bool RunHold::holding() const
{
    const std::lock_guard lock(mutex);
    return waiting > 0;
}

void RunHold::release()
{
    {
        const std::lock_guard lock(mutex);
        armedAt = 0;
    }
    changed.notify_all();
}

void RunHold::reach(std::int64_t progress, const CalcHost& host)
{
    const std::int64_t at = armedAt.load();
    if (at == 0 || progress < at)
        return;
    std::unique_lock lock(mutex);
    ++waiting;
    changed.wait(lock, [&] { return host.terminated() || armedAt == 0; });
    --waiting;
    // The held run has gone on: the hold is spent, later runs pass.
    armedAt = 0;
}

void RunHold::wake()
{
    // Under the lock: the STOP flag is set before a waiting run's next look.
    const std::lock_guard lock(mutex);
    changed.notify_all();
}

}  // namespace grainex
