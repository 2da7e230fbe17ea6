// Damaged and unusual measured-data files through every reader: each gives
// its points or a message that says what is wrong, and a reader that fails
// leaves its curve as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/import_data.h"
#include "app/measured_data.h"
#include "common/text_lines.h"
#include "support/recording_host.h"

using namespace grainex;
using grainex::testing::RecordingHost;
using S = std::vector<std::string>;

namespace {

// The build must define GRAINEX_FIXTURES_DIR; the file names in the table below are taken relative
// to its "measured" subfolder.
const std::filesystem::path kFixtures = std::filesystem::path(GRAINEX_FIXTURES_DIR) / "measured";

constexpr const char* kNoData = "No data: the file does not begin with a line of x and y";
// These texts are compared with exact equality, so the spelling and the blank at the end are part
// of what the readers must produce.
constexpr const char* kWrongFormat = "An error occurred during reading, propably the wrong format ";
constexpr const char* kFailure = "std::ifstream::failure";
constexpr const char* kReadingError = "reading error ";

// points ≥ 0: read that many; otherwise the reason (the message box of a
// command) and, for the import, the log line that names the line.
struct Outcome {
    // Zero would still count as a successful read, because the helpers test for points >= 0.
    int points;
    const char* message = "";
    // Left empty, the log is not checked at all.
    const char* log = "";
};
Outcome ok(int points)
{
    return {points};
}
// The -1 makes the points >= 0 test false, which is how both helpers recognise an expected
// failure.
Outcome fails(const char* message, const char* log = "")
{
    return {-1, message, log};
}

using Reader = bool (*)(std::string_view, MeasuredCurve&, std::string&);

// The curve starts with one marker point, (-1, -2). A failing reader must leave the -1 in place,
// and a succeeding one must replace it: if it appended instead, a file of 4 points would give 5
// and miss the expected count.
void expectRead(Reader read, std::string_view text, const Outcome& want, const char* reader)
{
    SCOPED_TRACE(reader);
    MeasuredCurve curve{{-1.0}, {-2.0}};
    std::string error;
    const bool read_ = read(text, curve, error);
    EXPECT_EQ(read_, want.points >= 0) << error;
    if (read_) {
        EXPECT_EQ(static_cast<int>(curve.size()), want.points);
        EXPECT_EQ(curve.y.size(), curve.x.size());
    } else {
        EXPECT_EQ(error, want.message);
        EXPECT_EQ(curve.x, std::vector<double>{-1.0});
    }
}

// Counterpart of expectRead for the commands, which return an optional curve and report through
// the host instead of an error string. The host must be the one the command was given, since its
// recorded messages are what is checked here.
void expectCommand(const std::optional<MeasuredCurve>& curve, const RecordingHost& host, const Outcome& want,
                   const char* command)
{
    SCOPED_TRACE(command);
    // An assertion, because the checks below rely on the curve being present exactly when points
    // were expected. It leaves this helper alone, so the calling test goes on with its next
    // reader.
    ASSERT_EQ(curve.has_value(), want.points >= 0) << (host.errors().empty() ? "" : host.errors().front());
    if (curve) {
        EXPECT_EQ(static_cast<int>(curve->size()), want.points);
        EXPECT_TRUE(host.errors().empty());
        return;
    }
    // Compares the whole list, so a second message box for the same failure is an error too.
    EXPECT_EQ(host.errors(), S{want.message});
    // Tests the first character, so an empty log text skips the check. Lines logged before the
    // last one are free to say anything.
    if (*want.log) {
        ASSERT_FALSE(host.lines().empty());
        EXPECT_EQ(host.lines().back(), want.log);
    }
}

// One row of the table: a single file and what four ways of reading make of it. The outcomes may
// differ, as a file that is sound for one format can be refused by another.
struct FixtureCase {
    const char* file;
    Outcome dat;
    Outcome xyz;
    Outcome experimental;  // "Open experimental file"
    Outcome import;        // the experiment import, no header, every row
};

}  // namespace

TEST(MeasuredFixtures, EveryReaderReadsOrSaysWhy)
{
    const FixtureCase cases[] = {
        {"empty.dat", fails("the file holds no data"), fails("the file is empty"), fails(kNoData),
         fails("number of lines is equal 0", "empty data set")},
        {"mixed_line_ends.dat", ok(4), ok(1), ok(2), ok(4)},
        {"byte_order_mark.dat", ok(2), fails("the file holds 0 of the 1 points its first line announces"), ok(2),
         ok(2)},
        {"mixed_line_ends.xyz", fails("line 1: x and y expected"), ok(4), fails(kWrongFormat),
         fails(kReadingError, "reading error  (probably number of columns) line 0")},
        {"truncated.dat", fails("line 3: x and y expected"), fails("line 3: x and y expected"), fails(kWrongFormat),
         fails(kFailure, "std::ifstream::failure line 2")},
        {"huge_count.xyz", fails("line 1: x and y expected"),
         fails("the file holds 2 of the 1e+18 points its first line announces"), fails(kWrongFormat),
         fails(kReadingError, "reading error  (probably number of columns) line 0")},
        {"negative_count.xyz", fails("line 1: x and y expected"), fails("line 1: the number of points is negative"),
         fails(kNoData), fails(kReadingError, "reading error  (probably number of columns) line 0")},
        {"out_of_range.dat", fails("line 2: '1e400' is not a number"),
         fails("the file holds 0 of the 1 points its first line announces"), fails(kWrongFormat),
         fails(kReadingError, "reading error  (probably number of columns) line 1")},
        {"nan.dat", fails("line 2: 'nan' is not a number"),
         fails("the file holds 0 of the 1 points its first line announces"), ok(1),
         fails(kFailure, "std::ifstream::failure line 1")},
        {"one_column.dat", fails("line 1: x and y expected"), fails("line 3: x and y expected"), fails(kWrongFormat),
         fails(kFailure, "std::ifstream::failure line 2")},
        {"three_columns.dat", ok(3), ok(1), fails(kWrongFormat), ok(3)},
        {"text_for_number.dat", fails("line 2: 'abc' is not a number"),
         fails("the file holds 0 of the 1 points its first line announces"), fails(kWrongFormat),
         fails(kReadingError, "reading error  (probably number of columns) line 1")},
        {"header.dat", fails("line 1: 'x' is not a number"), fails("line 1: 'x' is not a number of points"),
         fails(kNoData), fails(kFailure, "std::ifstream::failure line 0")},
        {"garbage.png", fails("line 1: '?PNG' is not a number"), fails("line 1: '?PNG' is not a number of points"),
         fails(kNoData), fails(kFailure, "std::ifstream::failure line 0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path = kFixtures / c.file;
        std::string text;
        std::string error;
        // Stops the whole test when a fixture cannot be loaded, so that a missing file is not
        // mistaken for a reader that refuses its content.
        ASSERT_TRUE(readWholeFile(path, text, error)) << error;
        expectRead(readDATfile, text, c.dat, "readDATfile");
        expectRead(readXYZfile, text, c.xyz, "readXYZfile");
        // Both commands get a host of their own. With a shared one, the message of the first would
        // still be in the list when the second is checked for exactly one message or none.
        RecordingHost openHost;
        expectCommand(openExperimentalFile(path, openHost), openHost, c.experimental, "openExperimentalFile");
        RecordingHost importHost;
        // The pair is the number of header lines to skip and the row step: 0 and 1 take the file
        // from its first line and use all rows.
        expectCommand(importExperiment(path, {0, 1}, importHost), importHost, c.import, "importExperiment");
        // The preview has to cope with the refused files as well, and its line limit holds
        // whatever the content.
        EXPECT_LE(previewLines(text, 15).size(), 15u);
    }
}

TEST(MeasuredFixtures, NoLineFailsForItsLength)
{
    const std::string megabyte(1 << 20, ' ');
    // A count of 2, a comment line of 1048576 characters with a two-character line end, then two
    // points. The comment must be passed over whole, or its remainder would be taken for a point.
    const std::string longComment = "2\n" + std::string(1 << 20, 'c') + "\r\n1 10\n2 20\n";
    expectRead(readXYZfile, longComment, ok(2), "readXYZfile");
    // Here the length lies inside a data line: the blanks separate x = 1 from y = 10, so a reader
    // with a limited line buffer would lose the y.
    const std::string longBlanks = "1" + megabyte + "10\r\n2 20\n";
    expectRead(readDATfile, longBlanks, ok(2), "readDATfile");
    expectRead(readExperimentalFile, longBlanks, ok(2), "readExperimentalFile");
    RecordingHost host;
    // This host also serves the next call, which works because both imports are expected to
    // succeed and leave its error list empty.
    expectCommand(importExperimentFromText(longBlanks, {0, 1}, host), host, ok(2), "import");
    // Skipping 2 lines removes the count and the long comment, so the import sees the same two
    // points as the xyz reader.
    expectCommand(importExperimentFromText(longComment, {2, 1}, host), host, ok(2), "import after a long header");
    // The preview cuts the first line, about a million characters long, to 255.
    EXPECT_EQ(previewLines(longBlanks, 15).front().size(), 255u);
}

// A file cut short anywhere, even inside a number or a line end: the reader
// gives the points before the cut (the last one perhaps cut itself) or says
// what is missing.
TEST(MeasuredFixtures, AFileCutAnywhereGivesItsFirstPointsOrAMessage)
{
    // Mixes both kinds of line end, an empty line between points, a negative value and an
    // exponent, so that the cuts fall inside all of these.
    const std::string counted = "4\r\ncounted\r\n1.25 10\r\n\r\n2 -20\n3 3e1\r\n4 40\r\n";
    // The same text from its first point on, for the readers that expect no count or comment. It
    // is a view into counted, which therefore has to live as long as the readers table.
    const std::string_view points = std::string_view(counted).substr(counted.find("1.25"));
    const struct {
        const char* name;
        Reader read;
        std::string_view whole;
    } readers[] = {{"readDATfile", readDATfile, points},
                   {"readXYZfile", readXYZfile, counted},
                   {"readExperimentalFile", readExperimentalFile, points}};
    for (const auto& reader : readers) {
        MeasuredCurve full;
        std::string error;
        // The uncut text gives the reference curve that the shortened ones are compared with.
        ASSERT_TRUE(reader.read(reader.whole, full, error)) << reader.name;
        // Runs from the empty text at 0 up to and including the whole text.
        for (std::size_t cut = 0; cut <= reader.whole.size(); ++cut) {
            SCOPED_TRACE(reader.name + (" cut at " + std::to_string(cut)));
            MeasuredCurve curve;
            if (!reader.read(reader.whole.substr(0, cut), curve, error)) {
                EXPECT_FALSE(error.empty());
                continue;
            }
            // Must hold before the loop below, which indexes full with positions of the shorter
            // curve.
            ASSERT_LE(curve.size(), full.size());
            // Leaves out the last point. Writing i + 1 < size also keeps an empty curve out of the
            // loop, where size - 1 would wrap around to a huge unsigned value.
            for (std::size_t i = 0; i + 1 < curve.size(); ++i)
                EXPECT_EQ(curve.x[i], full.x[i]);
        }
    }
    for (std::size_t cut = 0; cut <= counted.size(); ++cut) {
        RecordingHost host;
        // Skips the count and comment lines of the cut text. A cut inside those two lines leaves
        // no data, so a returned curve has to start at 1.25, the x of the first point.
        const auto curve = importExperimentFromText(std::string_view(counted).substr(0, cut), {2, 1}, host);
        EXPECT_LE(host.errors().size(), 1u) << cut;
        if (curve) {
            EXPECT_EQ(curve->x.front(), 1.25) << cut;
        }
    }
}
