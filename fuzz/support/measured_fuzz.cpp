#include "support/measured_fuzz.h"

#include <cmath>
#include <string>
#include <string_view>

#include "app/import_data.h"
#include "app/measured_data.h"
#include "common/calc_host.h"
#include "support/fuzz_checks.h"

namespace grainex::fuzz {
namespace {

// Counts the message boxes and keeps the last log line.
class CountingHost : public CalcHost {
public:
    void log(const std::string& line) override { lastLine = line; }
    void msgDlgErr(const std::string&) override { ++boxes; }
    void warningTone(int, int) override {}

    int boxes = 0;
    std::string lastLine;
};

void checkPoints(const MeasuredCurve& curve)
{
    require(curve.x.size() == curve.y.size(), "x and y of different lengths");
    for (std::size_t i = 0; i < curve.size(); ++i)
        require(std::isfinite(curve.x[i]) && std::isfinite(curve.y[i]), "a value not finite");
}

// The points an accepted file must give, where the format says.
void checkCount(std::string_view text, const MeasuredCurve& curve, MeasuredReader reader)
{
    const std::size_t lines = numOfLines(text);
    switch (reader) {
    case MeasuredReader::Dat:
        require(curve.size() == lines, "not one point a line");
        break;
    case MeasuredReader::Xyz:
        require(curve.size() >= 1 && curve.size() < lines, "more points than lines after the count");
        break;
    case MeasuredReader::Experimental:
        require(curve.size() <= lines, "more points than lines");
        break;
    }
}

bool read(std::string_view text, MeasuredCurve& curve, std::string& error, MeasuredReader reader)
{
    switch (reader) {
    case MeasuredReader::Dat:
        return readDATfile(text, curve, error);
    case MeasuredReader::Xyz:
        return readXYZfile(text, curve, error);
    case MeasuredReader::Experimental:
        return readExperimentalFile(text, curve, error);
    }
    return false;
}

}  // namespace

int readMeasuredChecked(const std::uint8_t* data, std::size_t size, MeasuredReader reader)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const MeasuredCurve before{{-1.0}, {-2.0}};
    MeasuredCurve curve = before;
    std::string error;
    if (read(text, curve, error, reader)) {
        checkPoints(curve);
        checkCount(text, curve, reader);
    } else {
        require(curve.x == before.x && curve.y == before.y, "a refused file changed the curve");
        require(!error.empty(), "a refused file without a reason");
    }
    return 0;
}

int importMeasuredChecked(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t lines = numOfLines(text);
    for (const ImportSteps steps : {ImportSteps{0, 1}, ImportSteps{1, 1}, ImportSteps{2, 3}, ImportSteps{0, 0}}) {
        CountingHost host;
        const auto curve = importExperimentFromText(text, steps, host);
        if (!curve) {
            require(host.boxes <= 1, "more than one message");
            continue;
        }
        checkPoints(*curve);
        require(steps.nth >= 1 && steps.skip < lines, "points read with a refused step or past the last line");
        require(curve->size() >= 1 && curve->size() <= (lines - steps.skip - 1) / steps.nth + 1,
                "more points than rows to read");
        require(host.boxes == 0, "a message with the points");
        require(host.lastLine == "number of read lines: " + std::to_string(curve->size()), "no count of the points");
    }
    return 0;
}

}  // namespace grainex::fuzz
