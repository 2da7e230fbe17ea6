#include "app/denoise_data.h"

#include <array>

#include "common/atomic_file.h"
#include "common/number_text.h"
#include "common/text_lines.h"

namespace grainex {
namespace {

// Room reserved before a file is read; typical measured patterns fit.
constexpr std::size_t kReservedPoints = 6950;

bool startsWithDigit(std::string_view line)
{
    return !line.empty() && line.front() >= '0' && line.front() <= '9';
}

constexpr std::array<SmoothingFilter, 3> kFilters = {{
    {"Moving average", movAvg},
    {"Savitzky-Golay 23", p0_23sm},
    {"Savitzky-Golay 45", p0_45sm},
}};

}  // namespace

bool readDenoiseData(std::istream& in, XYSeries& points)
{
    points.x.reserve(kReservedPoints);
    points.y.reserve(kReservedPoints);
    std::string line;
    while (std::getline(in, line) && startsWithDigit(line)) {
        FieldScanner fields(line);
        const auto x = fields.number();
        const auto y = fields.number();
        if (!x || !y)
            return false;
        points.x.push_back(*x);
        points.y.push_back(*y);
    }
    return true;
}

std::span<const SmoothingFilter> smoothingFilters()
{
    return kFilters;
}

std::optional<int> halfWidthFromText(std::string_view text, std::string& error)
{
    const auto value = parseInteger(text);
    if (!value) {
        error = integerConversionError(text);
        return std::nullopt;
    }
    if (*value < 0 || *value > kMaxHalfWidth) {
        error = "(Kernel size-1)/2 should be a whole number from 0 to " + std::to_string(kMaxHalfWidth);
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

XYSeries denoisedSeries(const XYSeries& data, int halfWidth, SmoothingKernel kernel)
{
    XYSeries smoothed;
    const std::size_t n = data.size();
    const std::size_t N = static_cast<std::size_t>(halfWidth);
    if (halfWidth < 0 || n < 2 * N + 2)
        return smoothed;
    std::vector<double> weights(2 * N + 1);
    kernel(weights, halfWidth);
    std::vector<double> conv;
    filtconv(data.y, weights, conv);
    // conv[t] is the smoothed value of the point t − N.
    for (std::size_t t = 2 * N + 1; t < n; ++t) {
        smoothed.x.push_back(data.x[t - N]);
        smoothed.y.push_back(conv[t]);
    }
    return smoothed;
}

std::string denoisedTitle(std::string_view filterName, int halfWidth)
{
    return "denoised data, " + std::string(filterName) + ", kernel size=" + std::to_string(2 * halfWidth + 1);
}

void writeDenoised(std::ostream& out, const XYSeries& series)
{
    for (std::size_t i = 0; i < series.size(); ++i)
        out << num6(series.x[i]) << '\t' << num6(series.y[i]) << "\r\n";
}

bool saveDenoised(const std::filesystem::path& path, const XYSeries& series, std::string& error)
{
    AtomicFile file;
    if (!file.open(path, error))
        return false;
    writeDenoised(file.stream(), series);
    return file.commit(error);
}

}  // namespace grainex
