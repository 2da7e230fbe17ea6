#pragma once
// A calculation frame that records what a calculation reports.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "common/calc_host.h"

namespace grainex::testing {

class RecordingHost : public CalcHost {
public:
    void log(const std::string& line) override;
    void msgDlgErr(const std::string& text) override;
    void warningTone(int frequencyHz, int durationMs) override;
    // Presses STOP as soon as a run reports a progress of at least n (n ≥ 1):
    // a cancellation at a known point of the run, without a timer.
    void stopAtProgress(std::int64_t n) { stopAt_ = n; }
    void setProgress(std::int64_t n) override;

    std::vector<std::string> lines() const;
    std::vector<std::string> errors() const;
    int tones() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<std::string> errors_;
    int tones_ = 0;
    std::atomic<std::int64_t> stopAt_{INT64_MAX};
};

}  // namespace grainex::testing
