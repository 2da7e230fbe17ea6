#include "common/rank_run.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace grainex {
namespace {

using namespace std::chrono_literals;

// How often the ranks meet: STOP reaches every rank within two periods.
constexpr auto kMeetingPeriod = 100ms;

// The group the loops of one rank see: this process alone, on the cores of
// the rank.
class RankAlone : public RankGroup {
public:
    explicit RankAlone(const RankGroup& ranks) : cores_(ranks.cores()) {}
    unsigned cores() const override { return cores_; }

private:
    unsigned cores_;
};

// The frame of one rank's loops: messages go to the host, the progress and
// the warning tone stay here until the ranks meet, and STOP comes from the
// meeting.
class RankFrame : public CalcHost {
public:
    explicit RankFrame(CalcHost& host) : host_(host), alone_(host.ranks()) {}

    void log(const std::string& line) override
    {
        {
            const std::lock_guard lock(mutex_);
            lastLine_ = line;
        }
        host_.log(line);
    }
    void msgDlgErr(const std::string& text) override { host_.msgDlgErr(text); }
    void warningTone(int frequencyHz, int durationMs) override
    {
        frequencyHz_ = frequencyHz;
        durationMs_ = durationMs;
        warned_.store(true);
    }

    RankGroup& ranks() override { return alone_; }

    bool warned() const { return warned_.load(); }
    void sound() const { host_.warningTone(frequencyHz_, durationMs_); }
    // A failure logs its reason, and nothing logs after it in the loops.
    std::string failureReason()
    {
        const std::lock_guard lock(mutex_);
        return lastLine_;
    }

private:
    CalcHost& host_;
    RankAlone alone_;
    std::mutex mutex_;
    std::string lastLine_;
    std::atomic<bool> warned_{false};
    int frequencyHz_ = 0, durationMs_ = 0;
};

// The loops on a thread of their own; the calling thread waits for them a
// meeting period at a time.
class LoopsThread {
public:
    LoopsThread(RankFrame& frame, const std::function<LoopEnd(CalcHost&)>& loops)
        : thread_([this, &frame, &loops] {
              const LoopEnd end = guardedRun(frame, [&] { return loops(frame); });
              {
                  const std::lock_guard lock(mutex_);
                  failed_ = end == LoopEnd::Failed;
                  done_ = true;
              }
              wake_.notify_all();
          })
    {
    }

    // True when the loops are done; waits at most one period for them.
    bool waitAPeriod()
    {
        std::unique_lock lock(mutex_);
        return wake_.wait_for(lock, kMeetingPeriod, [this] { return done_; });
    }
    // Whether the loops ended in a failure; read after waitAPeriod().
    bool failed()
    {
        const std::lock_guard lock(mutex_);
        return failed_;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    bool failed_ = false;
    std::jthread thread_;  // last: joined before the members it uses go
};

LoopEnd agreedEnd(const RankRunState& agreed)
{
    if (agreed.failed)
        return LoopEnd::Failed;
    return agreed.stopped ? LoopEnd::Cancelled : LoopEnd::Finished;
}

}  // namespace

LoopEnd runOnRanks(CalcHost& host, const std::function<LoopEnd(CalcHost&)>& loops)
{
    RankGroup& ranks = host.ranks();
    if (ranks.size() == 1)
        return loops(host);
    RankFrame frame(host);
    RankRunState agreed;
    {
        LoopsThread thread(frame, loops);
        do {
            RankRunState mine;
            mine.done = thread.waitAPeriod();  // read first: what the loops left before is in view
            mine.progress = frame.progress();
            mine.stopped = host.terminated();
            mine.failed = frame.failed() || thread.failed();
            mine.warned = frame.warned();
            mine.firstFailed = mine.failed ? ranks.rank() : -1;
            agreed = ranks.agree(mine);
            host.setProgress(agreed.progress);
            if (agreed.stopped || agreed.failed)
                frame.terminate();
        } while (!agreed.done && !agreed.stopped && !agreed.failed);
    }
    if (agreed.warned && !agreed.failed && !agreed.stopped)
        frame.sound();
    if (agreed.failed) {
        const std::string reason = ranks.textOf(agreed.firstFailed, frame.failureReason());
        if (agreed.firstFailed != ranks.rank())
            host.log("rank " + std::to_string(agreed.firstFailed) + ": " + reason);
    }
    const LoopEnd end = agreedEnd(agreed);
    if (end == LoopEnd::Finished)
        host.setProgress(host.progressMax());
    return end;
}

}  // namespace grainex
