// Damaged and unusual histogram files through every reader: the right message,
// no crash, and no result unless the whole file was read.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "common/text_lines.h"
#include "histogram/hist_files.h"
#include "support/recording_host.h"

using namespace grainex;
using grainex::testing::RecordingHost;
namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(GRAINEX_FIXTURES_DIR) / "hist";
// The tests expect elements as positions in this list, so its order matters: WhatTheReadFilesHold
// looks for 1 (Cu) in the copper file and for 2 and 3 (Zn, S) in the biatomic one.
const std::vector<std::string> kElements = {"H", "Cu", "Zn", "S"};

std::string fixture(const std::string& name)
{
    return (kFixtures / name).string();
}

// Loads a fixture into memory, so that tests can cut or edit its bytes and pass them straight to
// readHistText or readHistBinary.
std::string bytesOf(const std::string& name)
{
    std::string text, reason;
    readWholeFile(fixture(name), text, reason);
    return text;
}

// The last lines of a log.
std::vector<std::string> tail(const std::vector<std::string>& log, std::size_t n)
{
    // The count is clamped to the log's size, so the start never lies before begin(): a log of 1
    // line asked for 2 comes back as that 1 line, and the comparison fails on the length.
    return {log.end() - static_cast<long>(std::min(n, log.size())), log.end()};
}

// With columns left at 0 the log has to end at the "probably incorrect" line, because the result
// is compared with a tail of its own length. A nonzero value adds a third line, so lineFault(2, 2)
// ends with "correct value is: 2".
std::vector<std::string> lineFault(int line, int columns = 0)
{
    std::vector<std::string> log = {"error during data reading, line: " + std::to_string(line),
                                    "probably incorrect number of columns"};
    if (columns != 0)
        log.push_back("correct value is: " + std::to_string(columns));
    return log;
}

struct FixtureCase {
    std::string file;
    bool loads;
    // Empty for a file that loads: then no error box at all may be shown.
    std::string box;                   // "{}" stands for the file's name
    // Its length sets how many lines are compared; whatever was logged before them is ignored.
    std::vector<std::string> logTail;  // the last lines logged ("{}" as above)
};

// Works on its own copy of the text, so the shared table stays unchanged. The first "{}" is
// replaced, and a text without one comes back as it was.
std::string named(std::string text, const std::string& name)
{
    if (const auto at = text.find("{}"); at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

const char* const kHeaderBox = "An error occurred during reading the header";
const char* const kDataBox = "An error occurred during data reading. See Memo for information";
const char* const kBinaryBox = "Error, couldn't read data from: {}";

// Building the table calls fixture(), which reads kFixtures, so it has to stay below that
// constant: globals of one source file are initialised in the order they are written. The size in
// the huge_bins.bhs message, 68719476760, is above 2^32, so that case also demands a size computed
// in more than 32 bits.
const std::vector<FixtureCase> kFixtureCases = {
    {"mono.his", true, "", {"data loaded from file: {}"}},
    {"mono_no_last_line_end.his", true, "", {"data loaded from file: {}"}},
    {"zns_mixed_ends.lhs", true, "", {"data loaded from file: {}"}},
    {"empty.his", false, kHeaderBox, {kHeaderBox}},
    {"garbage.his", false, kHeaderBox, {kHeaderBox}},
    {"zero_lattice.his", false, kHeaderBox, {kHeaderBox}},
    {"negative_rows.his", false, kHeaderBox, {kHeaderBox, "the size tag promises no data lines"}},
    {"no_bin_width.his", false, kDataBox, {"error during data reading: no bin width after the header"}},
    {"no_titles.his", false, kDataBox, lineFault(0)},
    {"two_names_two_numbers.his", false, kDataBox, lineFault(0, 4)},
    {"extra_number.his", false, kDataBox, lineFault(2, 2)},
    {"nan.his", false, kDataBox, lineFault(0)},
    {"overflow.his", false, kDataBox, lineFault(1)},
    {"text_number.his", false, kDataBox, lineFault(3)},
    {"hex_number.his", false, kDataBox, lineFault(3)},
    {"short.his", false, kDataBox, lineFault(3)},
    {"huge_rows.his", false, kDataBox, lineFault(5)},
    {"self.hsm", false, kBinaryBox, {"a summary file cannot name another summary file: " + fixture("self.hsm")}},
    {"two_names.hsm", false, kBinaryBox, {"a summary file names three histogram files, {} names 2"}},
    {"mono.bhs", true, "", {"data loaded from file: {}"}},
    {"zns.bhs", true, "", {"data loaded from file: {}"}},
    {"garbage.bhs", false, kBinaryBox, {"the tag \"dataX\" is missing: not a binary histogram file"}},
    {"bad_data_tag.bhs", false, kBinaryBox, {"the tag \"dataX\" is missing: not a binary histogram file"}},
    {"bad_histogram_tag.bhs", false, kBinaryBox, {"the tag \"dataY0\" is missing"}},
    {"two_histograms.bhs", false, kBinaryBox, {"the file holds 2 histograms"}},
    {"five_histograms.bhs", false, kBinaryBox, {"the file holds 5 histograms"}},
    {"no_bins.bhs", false, kBinaryBox, {"the file holds no bins"}},
    {"huge_bins.bhs", false, kBinaryBox, {"the file holds 88 bytes, its sizes need 68719476760"}},
    {"one_byte_more.bhs", false, kBinaryBox, {"the file holds 89 bytes, its sizes need 88"}},
    {"truncated.bhs", false, kBinaryBox, {"the file holds 87 bytes, its sizes need 88"}},
    {"nan_value.bhs", false, kBinaryBox, {"a value of histogram 0 is not a number"}},
    {"infinite_width.bhs", false, kBinaryBox, {"the bin width is not a number"}},
};

TEST(HistFixtures, OpenEachFile)
{
    for (const auto& c : kFixtureCases) {
        const std::string name = fixture(c.file);
        // A fresh host for each file keeps the boxes and log lines of one case out of the next.
        RecordingHost host;
        const auto load = openHistFile(name, {}, kElements, host);
        EXPECT_EQ(load.has_value(), c.loads) << c.file;
        // The whole list is compared, so a refused file must show exactly one box, not a second
        // one for the same fault.
        EXPECT_EQ(host.errors(), c.box.empty() ? std::vector<std::string>{} : std::vector{named(c.box, name)})
            << c.file;
        std::vector<std::string> expectedLog;
        for (const auto& line : c.logTail)
            expectedLog.push_back(named(line, name));
        EXPECT_EQ(tail(host.lines(), expectedLog.size()), expectedLog) << c.file;
        if (load) {
            EXPECT_EQ(load->result.fileName, name);
        }
    }
}

// A file of one form is refused by the reader of the other, with a message.
TEST(HistFixtures, EveryReaderOnEveryFile)
{
    for (const auto& c : kFixtureCases) {
        const std::string bytes = bytesOf(c.file);
        // A .hsm file counts as neither form, so both readers must refuse it.
        const bool binary = c.file.ends_with(".bhs"), text = !binary && !c.file.ends_with(".hsm");
        RecordingHost textHost, binaryHost;
        const auto fromText = readHistText(bytes, c.file, {}, kElements, textHost);
        std::istringstream in(bytes);
        const auto fromBinary = readHistBinary(in, c.file, {}, binaryHost);
        EXPECT_EQ(fromText.has_value(), text && c.loads) << c.file;
        EXPECT_EQ(fromBinary.has_value(), binary && c.loads) << c.file;
        // Messages are counted here, not compared, since the wording depends on which reader meets
        // the file.
        EXPECT_EQ(textHost.errors().size(), fromText ? 0u : 1u) << c.file;
        EXPECT_EQ(binaryHost.errors().size(), fromBinary ? 0u : 1u) << c.file;
    }
}

TEST(HistFixtures, WhatTheReadFilesHold)
{
    RecordingHost host;
    const auto mono = openHistFile(fixture("mono_no_last_line_end.his"), {}, kElements, host);
    ASSERT_TRUE(mono);
    EXPECT_EQ(std::vector(mono->result.hist[0].begin(), mono->result.hist[0].end()),
              (std::vector<double>{0, 1, 4, 9, 16}));
    // The fifth grid point is 4 · 0.0625 = 0.25. Binary holds these values exactly, so plain
    // equality is enough.
    EXPECT_EQ(mono->result.distances[4], 0.25);
    EXPECT_EQ(mono->result.elemA, 1);
    EXPECT_TRUE(mono->result.oneBinMode);

    const auto zns = openHistFile(fixture("zns_mixed_ends.lhs"), {}, kElements, host);
    ASSERT_TRUE(zns);
    // Two elements give three histograms, one for each kind of pair.
    ASSERT_EQ(zns->result.hist.size(), 3u);
    EXPECT_EQ(zns->result.hist[2][3], 9);
    EXPECT_EQ(std::pair(zns->result.elemA, zns->result.elemB), std::pair(2, 3));

    const auto binary = openHistFile(fixture("zns.bhs"), {}, kElements, host);
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->result.hist[1][2], 5);
    EXPECT_EQ(binary->storedLattPrm, 5.4);
}

// Cut after each line, a text file fails at the header while the header is
// incomplete, and then at the first data line that is missing.
TEST(HistFixtures, TextTruncatedAtEachLine)
{
    const std::string whole = bytesOf("mono.his");
    std::size_t cut = 0;
    // The first pass reads an empty text, and the loop ends before the uncut file, which would
    // load.
    for (int kept = 0; cut < whole.size(); ++kept) {
        RecordingHost host;
        const auto load = readHistText(whole.substr(0, cut), "cut", {}, kElements, host);
        ASSERT_FALSE(load) << kept;
        const auto errors = host.errors();
        if (kept < 11)
            EXPECT_EQ(errors, std::vector<std::string>{kHeaderBox}) << kept;
        else if (kept == 11)
            EXPECT_EQ(host.lines().back(), "error during data reading: no bin width after the header");
        else
            EXPECT_EQ(tail(host.lines(), 2), lineFault(std::max(kept - 14, 0))) << kept;
        // Moves the cut just past the next line end. This relies on mono.his ending with '\n',
        // which brings the last cut to whole.size(); without it, npos + 1 would wrap to 0 and
        // start over.
        cut = whole.find('\n', cut) + 1;
    }
}

TEST(HistFixtures, BinaryTruncatedAtEachByte)
{
    const std::string whole = bytesOf("zns.bhs");
    // Sizes run from 0 to one byte less than the whole. The message is left open, since it depends
    // on where the cut falls, but there must be exactly one.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        RecordingHost host;
        std::istringstream in(whole.substr(0, size));
        ASSERT_FALSE(readHistBinary(in, "cut", {}, host)) << size;
        ASSERT_EQ(host.errors().size(), 1u);
    }
}

// No line fails for its length alone: a comment of a megabyte, a data line
// with a megabyte of blanks; numbers may carry a "+".
TEST(HistFixtures, LongLinesAndSignedNumbers)
{
    std::string text = bytesOf("mono.his");
    const std::string megabyte(1 << 20, ' ');
    // The offset 10 is the length of "#comment: ", so the letters go in right behind the tag. Each
    // position is searched for anew, because the earlier insertions shift the text.
    text.replace(text.find("#comment: ") + 10, 0, std::string(1 << 20, 'c'));
    // The offset 7 is the length of "0.125\t4", which puts the blanks behind the count and leaves
    // both numbers intact.
    text.replace(text.find("0.125\t4") + 7, 0, megabyte);
    text.replace(text.find("0.25\t16"), 7, "+0.25\t+16");
    RecordingHost host;
    const auto load = readHistText(text, "long", {}, kElements, host);
    ASSERT_TRUE(load) << ::testing::PrintToString(host.lines());
    // 0.125 is grid point 2 and 0.25 is grid point 4, so these are the counts of the two edited
    // lines.
    EXPECT_EQ(load->result.hist[0][2], 4);
    EXPECT_EQ(load->result.hist[0][4], 16);
}

}  // namespace
