#include "support/recording_host.h"

namespace grainex::testing {

void RecordingHost::log(const std::string& line)
{
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

void RecordingHost::msgDlgErr(const std::string& text)
{
    std::lock_guard lock(mutex_);
    errors_.push_back(text);
}

void RecordingHost::warningTone(int, int)
{
    std::lock_guard lock(mutex_);
    ++tones_;
}

void RecordingHost::setProgress(std::int64_t n)
{
    CalcHost::setProgress(n);
    if (n >= stopAt_.load())
        terminate();
}

std::vector<std::string> RecordingHost::lines() const
{
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> RecordingHost::errors() const
{
    std::lock_guard lock(mutex_);
    return errors_;
}

int RecordingHost::tones() const
{
    std::lock_guard lock(mutex_);
    return tones_;
}

}  // namespace grainex::testing
