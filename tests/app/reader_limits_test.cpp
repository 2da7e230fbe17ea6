// Every reader that takes a file whole into memory, given a device that never
// ends (/dev/zero under the reader's own file name, or named by a pair or
// summary file), a folder, and a file one byte larger than a small memory
// budget: each refuses it at once, says why and of which file, and loads
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/diff_open.h"
#include "app/import_data.h"
#include "app/measured_data.h"
#include "common/ini_file.h"
#include "common/memory_budget.h"
#include "diffraction/diff_files.h"
#include "histogram/hist_files.h"
#include "model/hcp_sequence_file.h"
#include "model/nodes_file.h"
#include "model/oscillation_file.h"
#include "model/shells_file.h"
#include "support/grains.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"

using namespace grainex;
using grainex::testing::RecordingHost;
namespace fs = std::filesystem;

namespace {

// In bytes. The budget test writes kBudget + 1 bytes, and the reason it expects spells out 4097
// and 4096, so a new value here needs a new text there.
constexpr std::uint64_t kBudget = 4096;

// A file that names the file under test in place of its own data.
fs::path namingFile(const fs::path& target, const std::string& name, const std::string& text)
{
    const fs::path path = target.parent_path() / name;
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // reader gets the path. Binary mode keeps each \r\n as written.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Lists the same target under both headings, so the pair reader meets it whichever half it opens
// first.
fs::path pairNaming(const fs::path& target)
{
    const std::string line = target.string() + "\r\n";
    return namingFile(target, "pair.bap", "01.01.2024\r\n[before]\r\n" + line + "[after]\r\n" + line);
}

fs::path summaryNaming(const fs::path& target)
{
    const std::string line = target.string() + "\r\n";
    return namingFile(target, "split.hsm", line + line + line);
}

// One row of the table: a reader reduced to a yes or no, whether it returns a bool or an optional
// or fills an argument.
struct Reader {
    const char* name;
    const char* fileName;  // the name chooses the reader's form
    std::function<bool(const fs::path&, RecordingHost&)> loads;
    // False for the rows whose call takes no host: for them just the failed load is checked, not
    // the message.
    bool tellsHost = true;
};

const std::vector<Reader>& readers()
{
    // Built on the first call and then shared, so the returned reference stays valid for every
    // test.
    static const std::vector<Reader> all = {
        {"nodes file", "grain.ndl",
         [](const fs::path& file, RecordingHost& host) {
             NodesLoad load;
             return openNodesFile(file.string(), {}, grainex::testing::shippedElementNames(), host, load);
         }},
        {"pair file naming it", "before.ndl",
         [](const fs::path& file, RecordingHost& host) {
             NodesPairLoad pair;
             // The pair file is written here, after the file under test exists. The expected
             // message still names the target and not pair.bap.
             return openNodesPair(pairNaming(file).string(), {}, grainex::testing::shippedElementNames(), host, pair);
         }},
        {"histogram text", "h.his",
         [](const fs::path& file, RecordingHost& host) {
             return openHistFile(file.string(), {}, grainex::testing::shippedElementNames(), host).has_value();
         }},
        {"binary histogram", "h.bhs",
         [](const fs::path& file, RecordingHost& host) {
             // The same call as in the row above: the extension .bhs instead of .his is what leads
             // to the binary form.
             return openHistFile(file.string(), {}, grainex::testing::shippedElementNames(), host).has_value();
         }},
        {"summary naming it", "part.his",
         [](const fs::path& file, RecordingHost& host) {
             return openHistFile(summaryNaming(file).string(), {}, grainex::testing::shippedElementNames(), host)
                 .has_value();
         }},
        {"pattern", "p.diff",
         [](const fs::path& file, RecordingHost& host) {
             return openDiffFile(file.string(), {}, grainex::testing::shippedElements(), host).has_value();
         }},
        {"measured pattern", "p.dat",
         [](const fs::path& file, RecordingHost& host) {
             return openDiffFile(file.string(), {}, grainex::testing::shippedElements(), host).has_value();
         }},
        {"G(r)", "g.gr",
         [](const fs::path& file, RecordingHost& host) { return openGrFile(file.string(), host).has_value(); }},
        {"experimental data", "exp.dat",
         [](const fs::path& file, RecordingHost& host) { return openExperimentalFile(file, host).has_value(); }},
        {"import", "exp.txt",
         [](const fs::path& file, RecordingHost& host) {
             return importData(file, kImportExperiment, {}, host).has_value();
         }},
        {"shells", "s.shl",
         [](const fs::path& file, RecordingHost& host) { return loadShellsTable(file, {}, host).has_value(); }},
        {"oscillation", "o.osm",
         [](const fs::path& file, RecordingHost& host) {
             OscTable table;
             return loadOscFile(file, table, host);
         }},
        {"stacking sequence", "s.sqq",
         [](const fs::path& file, RecordingHost& host) {
             std::string sequence;
             return loadSequenceFile(file.string(), sequence, host);
         }},
        {"configuration", "grainex64.ini", [](const fs::path& file, RecordingHost&) { return IniFile().load(file); },
         false},
        {"import preview", "exp.txt",
         [](const fs::path& file, RecordingHost&) { return previewFileLines(file, 15).has_value(); }, false},
    };
    return all;
}

bool said(const RecordingHost& host, const std::string& text)
{
    // Copied into a local so that the search and end() use one container. The match is with a
    // whole line, not with a part of one.
    const auto lines = host.lines();
    return std::ranges::find(lines, text) != lines.end();
}

class ReaderLimits : public grainex::testing::TempFolderTest {
protected:
    // The shipped element table is read once, before a test makes the
    // budget too small for it.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        grainex::testing::shippedElementNames();
    }

    // Each reader in a folder of its own, the file under its name made by make.
    void expectEachRefuses(const std::function<void(const fs::path&)>& make, const std::string& reason)
    {
        for (const Reader& reader : readers()) {
            SCOPED_TRACE(reader.name);
            // Row names double as folder names, so they must differ: the two rows that use exp.txt
            // would otherwise share a path, and create_symlink throws when the path exists.
            const fs::path folder = folder_ / reader.name;
            fs::create_directories(folder);
            const fs::path file = folder / reader.fileName;
            make(file);
            // A new host for each reader, so a message from an earlier row cannot satisfy a later
            // one.
            RecordingHost host;
            EXPECT_FALSE(reader.loads(file, host));
            if (reader.tellsHost) {
                EXPECT_FALSE(host.errors().empty());
                // The expected line is the path as handed to make, a colon and the reason, for
                // example a path ending in "h.his: it is a folder".
                EXPECT_TRUE(said(host, file.string() + ": " + reason)) << ::testing::PrintToString(host.lines());
            }
        }
    }
};

TEST_F(ReaderLimits, ADeviceThatNeverEndsIsRefused)
{
    // The link keeps the file name that picks the reader's form, while opening it reaches the
    // device. A reader that waited for the end of the data would never return.
    expectEachRefuses([](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
                      "it is a character device, not a regular file");
}

TEST_F(ReaderLimits, AFolderIsRefused)
{
    expectEachRefuses([](const fs::path& file) { fs::create_directory(file); }, "it is a folder");
}

TEST_F(ReaderLimits, AFileLargerThanTheMemoryBudgetIsRefused)
{
    // Set before the files are made and the readers run. SetUp has read the element table by then.
    const ScopedMemoryBudget budget(kBudget);
    // Writes 4096 + 1 = 4097 characters, the smallest size over the budget, and closes the stream
    // before the reader runs.
    expectEachRefuses(
        [](const fs::path& file) { std::ofstream(file, std::ios::binary) << std::string(kBudget + 1, '1'); },
        "it holds 4097 bytes, more than the 4096 bytes of memory available");
}

}  // namespace
