// Files that appear whole or not at all, judged by what the folder holds
// afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "common/atomic_file.h"
#include "support/temp_folder.h"

using namespace grainex;
using grainex::testing::fileText;
namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class AtomicFileTest : public grainex::testing::TempFolderTest {
protected:
    std::vector<std::string> listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The new text, longer than the file's own buffer, replaces the old one only
// at commit, in a file with the permissions of any new file.
TEST_F(AtomicFileTest, CommitReplacesTheTarget)
{
    const fs::path target = folder_ / "out.txt";
    writeText(target, "old");
    const std::string text = std::string(200'000, 'x') + "end\r\n";

    AtomicFile file;
    std::string error;
    ASSERT_TRUE(file.open(target, error)) << error;
    file.stream() << text;
    EXPECT_EQ(fileText(target), "old");
    EXPECT_EQ(listing().size(), 2u);
    ASSERT_TRUE(file.commit(error)) << error;

    EXPECT_EQ(fileText(target), text);
    EXPECT_EQ(listing(), std::vector<std::string>{"out.txt"});
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(0666 & ~mask));
}

TEST_F(AtomicFileTest, AFileNotCommittedLeavesTheTargetAsItWas)
{
    const fs::path existing = folder_ / "old.txt";
    writeText(existing, "old");
    for (const fs::path& target : {existing, folder_ / "new.txt"}) {
        SCOPED_TRACE(target.string());
        AtomicFile file;
        std::string error;
        ASSERT_TRUE(file.open(target, error)) << error;
        file.stream() << "half";
    }
    EXPECT_EQ(fileText(existing), "old");
    EXPECT_EQ(listing(), std::vector<std::string>{"old.txt"});
}

// Two files open on one target at once do not share a temporary; the one
// committed last wins.
TEST_F(AtomicFileTest, EachTemporaryHasANameOfItsOwn)
{
    const fs::path target = folder_ / "out.txt";
    AtomicFile first;
    AtomicFile second;
    std::string error;
    ASSERT_TRUE(first.open(target, error)) << error;
    ASSERT_TRUE(second.open(target, error)) << error;
    EXPECT_NE(first.temporaryPath(), second.temporaryPath());
    EXPECT_EQ(first.temporaryPath().parent_path(), folder_);
    first.stream() << "first";
    second.stream() << "second";
    ASSERT_TRUE(first.commit(error)) << error;
    ASSERT_TRUE(second.commit(error)) << error;
    EXPECT_EQ(fileText(target), "second");
    EXPECT_EQ(listing(), std::vector<std::string>{"out.txt"});
}

TEST_F(AtomicFileTest, ALinkToAFileKeepsPointingAtTheNewText)
{
    writeText(folder_ / "real.txt", "old");
    fs::create_symlink("real.txt", folder_ / "link.txt");
    AtomicFile file;
    std::string error;
    ASSERT_TRUE(file.open(folder_ / "link.txt", error)) << error;
    file.stream() << "new";
    ASSERT_TRUE(file.commit(error)) << error;
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.txt"));
    EXPECT_EQ(fileText(folder_ / "real.txt"), "new");
    EXPECT_EQ(listing(), (std::vector<std::string>{"link.txt", "real.txt"}));
}

TEST_F(AtomicFileTest, RefusalsAndFailedCommitsLeaveNoTemporary)
{
    AtomicFile file;
    std::string error;
    EXPECT_FALSE(file.open(folder_, error));
    EXPECT_EQ(error, "Is a directory");
    EXPECT_FALSE(file.open(folder_ / "missing" / "out.txt", error));
    EXPECT_EQ(error, "No such file or directory");

    // The target turns into a folder while the text is written.
    const fs::path target = folder_ / "out";
    ASSERT_TRUE(file.open(target, error)) << error;
    file.stream() << "text";
    fs::create_directory(target);
    writeText(target / "inside.txt", "inside");
    error.clear();
    EXPECT_FALSE(file.commit(error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(listing(), std::vector<std::string>{"out"});
    EXPECT_EQ(fileText(target / "inside.txt"), "inside");
}

}  // namespace
