// The program's output files: whole or not at all, write-protected files kept,
// a value filled in after the text that follows it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/calc_host.h"
#include "common/output_file.h"
#include "support/temp_folder.h"
#include "support/unprivileged_files.h"

using namespace grainex;
using grainex::testing::fileText;
namespace fs = std::filesystem;

namespace {

class OutputFileTest : public grainex::testing::TempFolderTest {
protected:
    std::size_t entries() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }
};

// A position taken early is written again after more text than the file's
// own buffer holds; the end of the text stays where it was.
TEST_F(OutputFileTest, SeeksBackToFillInAValue)
{
    const fs::path target = folder_ / "sized.txt";
    OutputFile file;
    std::string error;
    ASSERT_TRUE(file.open(target, error)) << error;
    std::ostream& out = file.stream();
    out << "#size: ";
    const std::streampos size = out.tellp();
    out << "     \r\n" << std::string(100'000, 'x') << "\r\n";
    ASSERT_TRUE(out.seekp(size));
    out << "12345";
    ASSERT_TRUE(out.seekp(0, std::ios::end));
    out << "end";
    ASSERT_TRUE(file.commit(error)) << error;
    EXPECT_EQ(fileText(target), "#size: 12345\r\n" + std::string(100'000, 'x') + "\r\nend");
}

// Its folder would let a temporary replace a write-protected file; the user
// asked for protection, so the file is refused and stays as it was.
TEST_F(OutputFileTest, RefusesAnExistingFileTheUserMayNotWrite)
{
    fs::permissions(folder_, fs::perms::all);
    const fs::path target = folder_ / "kept.txt";
    std::ofstream(target) << "kept";
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const grainex::testing::UnprivilegedFiles asNobody;

    OutputFile file;
    std::string error;
    EXPECT_FALSE(file.open(target, error));
    EXPECT_EQ(error, "Permission denied");
    EXPECT_EQ(fileText(target), "kept");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(OutputFileTest, WritesADeviceInPlace)
{
    OutputFile file;
    std::string error;
    ASSERT_TRUE(file.open("/dev/null", error)) << error;
    file.stream() << "gone";
    EXPECT_TRUE(file.commit(error)) << error;
}

// A process that writes nowhere (a rank of an MPI job other than the first)
// accepts its targets, seeks and commits as a writer does, and leaves the
// folder and an existing file as they were.
TEST_F(OutputFileTest, AProcessThatWritesNowhereLeavesEveryTargetAsItWas)
{
    const fs::path existing = folder_ / "kept.txt";
    std::ofstream(existing) << "kept";
    OutputFile::writeNowhere(true);
    for (const fs::path& target : {existing, folder_ / "new.txt", folder_ / "missing" / "x.txt"}) {
        SCOPED_TRACE(target.string());
        OutputFile file;
        std::string error;
        EXPECT_TRUE(file.open(target, error)) << error;
        std::ostream& out = file.stream();
        out << "#size: ";
        const std::streampos size = out.tellp();
        out << "text";
        EXPECT_TRUE(out.seekp(size));
        out << "12345";
        EXPECT_TRUE(file.commit(error)) << error;
    }
    OutputFile::writeNowhere(false);
    EXPECT_EQ(entries(), 1u);
    EXPECT_EQ(fileText(existing), "kept");
}

// A program being stopped commits no output written when the stop came: the
// file keeps its old text and no temporary is left. The refusal lasts as long
// as the process, so the output is written in a child process.
TEST_F(OutputFileTest, NothingIsCommittedOnceCommitsAreRefused)
{
    const fs::path target = folder_ / "kept.txt";
    std::ofstream(target) << "kept";
    EXPECT_EXIT(
        {
            bool refused = false;
            {
                OutputFile file;
                std::string error;
                const bool opened = file.open(target, error);
                file.stream() << "new text";
                OutputFile::refuseCommits();
                refused = opened && !file.commit(error) && error == kTerminatedMessage;
            }
            std::exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(fileText(target), "kept");
    EXPECT_EQ(entries(), 1u);
}
}  // namespace
