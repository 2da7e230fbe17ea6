#include "cli/signal_hold.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace grainex::cli {
namespace {

// The whole text as a number of that type, or nothing.
template <typename Number> std::optional<Number> wholeNumber(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Straight to the descriptor: a rank whose messages are kept back says it too.
void announce(const std::string& line)
{
    const std::string text = line + "\n";
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

SignalHold::SignalHold() : setting_(fromEnvironment()) {}

std::optional<SignalHold::Setting> SignalHold::fromEnvironment()
{
    const char* value = std::getenv(kHoldVariable);
    if (!value)
        return std::nullopt;
    const std::string_view text(value);
    const std::size_t colon = text.find(':');
    const auto progress = wholeNumber<std::int64_t>(text.substr(0, colon));
    const auto signals =
        colon == std::string_view::npos ? std::optional<int>(1) : wholeNumber<int>(text.substr(colon + 1));
    if (!progress || !signals)
        return std::nullopt;
    return Setting{*progress, *signals};
}

void SignalHold::reach(std::int64_t progress, const std::function<int()>& stopSignals)
{
    if (!setting_ || progress < setting_->progress)
        return;
    std::unique_lock lock(mutex_);
    if (spent_)
        return;
    if (!announced_) {
        announced_ = true;
        announce(kHeldMarker + std::to_string(progress));
    }
    // Each count that still holds the run is told once, by the first thread
    // that sees it; the last one lets the run go on, which then speaks itself.
    for (int seen = stopSignals(); seen < setting_->signals; seen = stopSignals()) {
        if (seen > told_) {
            told_ = seen;
            announce(kStopSignalsSeenMarker + std::to_string(seen));
        }
        woken_.wait(lock);
    }
    spent_ = true;
}

void SignalHold::wake()
{
    const std::lock_guard lock(mutex_);
    woken_.notify_all();
}

}  // namespace grainex::cli
