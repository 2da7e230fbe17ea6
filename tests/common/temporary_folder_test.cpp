// The folder for short-lived files: TMPDIR only when it can hold them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "common/temporary_folder.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "support/unprivileged_files.h"

namespace {

namespace fs = std::filesystem;
using TemporaryFolderTest = grainex::testing::TempFolderTest;

TEST_F(TemporaryFolderTest, TmpdirCountsOnlyWhenItIsAFolderTheUserMayWrite)
{
    const fs::path open = folder_ / "open";
    const fs::path closed = folder_ / "closed";
    fs::create_directories(open / "inner");
    fs::create_directory(closed);
    fs::permissions(folder_, fs::perms::all);
    fs::permissions(open, fs::perms::all);
    fs::permissions(closed, static_cast<fs::perms>(0555));
    std::ofstream(folder_ / "file") << "text";
    struct Case {
        const char* name;
        std::optional<std::string> tmpdir;  // none: unset
        fs::path expected;
    };
    const Case cases[] = {
        {"unset", std::nullopt, "/tmp"},
        {"empty", "", "/tmp"},
        {"missing", (folder_ / "missing").string(), "/tmp"},
        {"a file", (folder_ / "file").string(), "/tmp"},
        {"not writable", closed.string(), "/tmp"},
        {"usable", open.string(), open},
        {"usable through . and ..", (open / "inner" / ".." / ".").string(), open},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const grainex::testing::ScopedEnv tmpdir("TMPDIR", c.tmpdir ? c.tmpdir->c_str() : nullptr);
        const grainex::testing::UnprivilegedFiles asNobody;
        EXPECT_EQ(grainex::temporaryFolder(), c.expected);
    }
}

}  // namespace
