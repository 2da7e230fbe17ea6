// Files that appear whole or not at all, judged by what the folder holds
// afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/atomic_file.h"
#include "support/temp_folder.h"
#include "support/unprivileged_files.h"

using namespace grainex;
using grainex::testing::fileText;
namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Sets the umask while it lives.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(umask(mask)) {}
    ~ScopedUmask() { umask(old_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t old_;
};

struct stat statOf(const fs::path& path)
{
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status;
}

bool replaceText(const fs::path& target, const std::string& text)
{
    AtomicFile file;
    std::string error;
    if (!file.open(target, error))
        return false;
    file.stream() << text;
    return file.commit(error);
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
// at commit.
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

// A file that is replaced keeps its permission bits, whatever the umask says;
// a new one has those of any new file.
TEST_F(AtomicFileTest, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask)
{
    const ScopedUmask mask(027);
    struct Case {
        const char* name;
        std::optional<mode_t> existing;
        mode_t expected;
    };
    const Case cases[] = {
        {"private.his", 0600, 0600},
        {"group.his", 0640, 0640},
        {"script.sh", 0755, 0755},
        {"new.his", std::nullopt, 0666 & ~027},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = folder_ / c.name;
        if (c.existing) {
            writeText(target, "old");
            ASSERT_EQ(chmod(target.c_str(), *c.existing), 0);
        }
        ASSERT_TRUE(replaceText(target, "new"));
        EXPECT_EQ(fileText(target), "new");
        EXPECT_EQ(statOf(target).st_mode & 07777, c.expected);
    }
}

// A replaced file keeps its group where the writer may give it; where it may
// not (a group the writer is not in), the writer's own group gets no more
// than others have.
TEST_F(AtomicFileTest, AReplacedFileKeepsItsGroupWhereTheWriterMayGiveIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file a group one is not in needs root";
    constexpr gid_t kOtherGroup = 4242;
    constexpr gid_t kNobodysGroup = 65534;
    const fs::path target = folder_ / "shared.his";
    writeText(target, "old");
    ASSERT_EQ(chown(target.c_str(), static_cast<uid_t>(-1), kOtherGroup), 0);
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(replaceText(target, "by the owner"));
    EXPECT_EQ(statOf(target).st_gid, kOtherGroup);
    EXPECT_EQ(statOf(target).st_mode & 07777, 0640u);

    ASSERT_EQ(chmod(target.c_str(), 0664), 0);
    fs::permissions(folder_, fs::perms::all);
    {
        const grainex::testing::UnprivilegedFiles asNobody;
        ASSERT_TRUE(replaceText(target, "by nobody"));
    }
    EXPECT_EQ(fileText(target), "by nobody");
    EXPECT_EQ(statOf(target).st_gid, kNobodysGroup);
    EXPECT_EQ(statOf(target).st_mode & 07777, 0644u);
}

}  // namespace
