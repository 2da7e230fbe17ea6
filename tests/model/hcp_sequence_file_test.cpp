/*
 * Checks how a layer sequence is stored as text: a date line, a size line and one line of letters.
 * The reader is first tried on strings, then through files, where failures are also reported to
 * the host. In each refusal tried with a sequence already loaded, that sequence must survive.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "model/hcp_sequence.h"
#include "model/hcp_sequence_file.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"

using namespace grainex;
using grainex::testing::fileText;
using grainex::testing::RecordingHost;

namespace {
namespace fs = std::filesystem;
// The build has to define GRAINEX_FIXTURES_DIR as a string literal.
const fs::path kFixtures = fs::path(GRAINEX_FIXTURES_DIR) / "hcp";

// GoogleTest does not allow TEST and TEST_F in one suite, so the tests that need folder_ have this
// suite and the others use HcpSequenceText.
class HcpSequenceFile : public grainex::testing::TempFolderTest {};
}  // namespace

TEST(HcpSequenceText, Reading)
{
    // Only the one line after the size is read, so "ABC" twice does not make 6 layers. In
    // "AB\r\r\n" the spare CR must not pass for a third layer. The 20-digit size exceeds 64 bits
    // and therefore counts as no number, while 1000001 is readable but over the limit.
    const struct {
        std::string text;
        const char* sequence;  // nullptr: refused
        const char* error;
    } cases[] = {
        {"#date: 1.2.2024, 10:00:00\r\n#size: 4\r\nABAC", "ABAC", ""},
        {"#date: 1.2.2024, 10:00:00\n#size: 4\nABAC\n", "ABAC", ""},
        {"\xEF\xBB\xBF#date: x\n#size: 2\nAB", "AB", ""},
        {"#date: x\r\n#size: 3\r\nABCABC", "ABC", ""},  // the size says how much of the line is the sequence
        {"#date: x\r\n#size: 0\r\n", "", ""},
        {"#date: x\r\n#size: 0", "", ""},
        {"#date: x\r\n#size: 6\r\nABC\r\nABC", nullptr, "the sequence holds fewer layers than its size 6"},
        {"#date: x\r\n#size: 1\r\n", nullptr, "the sequence holds fewer layers than its size 1"},
        {"#date: x\r\n#size: 3\r\nAB\r\r\n", nullptr, "the sequence holds fewer layers than its size 3"},
        {"#date: x\r\n", nullptr, "the size line is missing"},
        {"", nullptr, "the size line is missing"},
        {"#date: x\r\n#size:\r\nAB", nullptr, "the size line holds no count of layers"},
        {"#date: x\r\n4\r\nABAC", nullptr, "the size line holds no count of layers"},
        {"#date: x\r\n#size: -2\r\nAB", nullptr, "the size line holds no count of layers"},
        {"#date: x\r\n#size: 2.5\r\nAB", nullptr, "the size line holds no count of layers"},
        {"#date: x\r\n#size: 2 AB\r\nAB", nullptr, "the size line holds no count of layers"},
        {"#date: x\r\n#size: 1000001\r\nAB", nullptr, kSequenceTooLong},
        {"#date: x\r\n#size: 99999999999999999999\r\nAB", nullptr, "the size line holds no count of layers"},
    };
    for (const auto& c : cases) {
        // The marker text shows whether a refusal touched the output; a valid size of 0 does
        // replace it, with an empty sequence.
        std::string sequence = "before", error;
        EXPECT_EQ(readSequenceText(c.text, sequence, error), c.sequence != nullptr) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(sequence, c.sequence ? c.sequence : "before") << c.text;
    }
}

// A file of CR LF lines: the sequence begins after the line end, not at its LF.
TEST(HcpSequenceText, FixturesOfTheLineEnds)
{
    std::string sequence;
    RecordingHost host;
    EXPECT_TRUE(loadSequenceFile((kFixtures / "abacab_crlf.sqq").string(), sequence, host));
    EXPECT_EQ(sequence, "ABACAB");
    // The same variable is passed again, so the letters of the first file must still be there
    // after the second one is refused.
    EXPECT_FALSE(loadSequenceFile((kFixtures / "count_lacking.sqq").string(), sequence, host));
    EXPECT_EQ(sequence, "ABACAB");
    // Comparing the whole list also proves that the successful load reported nothing.
    EXPECT_EQ(host.errors(),
              std::vector<std::string>{"Error in the sequence file " + (kFixtures / "count_lacking.sqq").string() +
                                       ": the sequence holds fewer layers than its size 9"});
}

TEST_F(HcpSequenceFile, SavedFileReadsBack)
{
    const std::string name = (folder_ / "s.sqq").string();
    RecordingHost host;
    ASSERT_TRUE(saveSequenceFile(name, "ABCACB", "1.2.2024", "10:00:00", host));
    // The saved form is exact: CR LF after the two header lines, the size taken from the sequence,
    // and no line end after the letters.
    EXPECT_EQ(fileText(name), "#date: 1.2.2024, 10:00:00\r\n#size: 6\r\nABCACB");
    std::string sequence;
    ASSERT_TRUE(loadSequenceFile(name, sequence, host));
    EXPECT_EQ(sequence, "ABCACB");
    EXPECT_TRUE(host.errors().empty());
}

TEST_F(HcpSequenceFile, FilesThatCannotBeOpened)
{
    RecordingHost host;
    std::string sequence = "AB";
    const std::string missing = (folder_ / "missing.sqq").string();
    EXPECT_FALSE(loadSequenceFile(missing, sequence, host));
    EXPECT_EQ(sequence, "AB");
    // A folder given as the file name cannot be opened for writing, which makes the failure
    // independent of access rights.
    EXPECT_FALSE(saveSequenceFile(folder_.string(), "AB", "d", "t", host));
    EXPECT_EQ(host.errors(),
              (std::vector<std::string>{"Error, couldn't open file: " + missing,
                                        "Error, couldn't open file: " + folder_.string() + " for writing"}));
}
