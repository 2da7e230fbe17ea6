// Files a reader takes whole into memory: only regular files, and only as
// many bytes as the memory budget holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "common/input_file.h"
#include "common/memory_budget.h"
#include "common/text_lines.h"
#include "support/temp_folder.h"

using namespace grainex;
namespace fs = std::filesystem;

namespace {

class InputFileTest : public grainex::testing::TempFolderTest {
protected:
    fs::path write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        return folder_ / name;
    }
};

// A FIFO would wait for a writer and a device never end: each is refused at
// once, with what it is.
TEST_F(InputFileTest, RefusesWhatIsNotARegularFile)
{
    ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder_ / "zero.ndl");
    fs::create_directory(folder_ / "folder.dat");
    const struct {
        fs::path path;
        std::string reason;
    } cases[] = {
        {"/dev/zero", "it is a character device, not a regular file"},
        {folder_ / "zero.ndl", "it is a character device, not a regular file"},
        {folder_ / "fifo", "it is a FIFO, not a regular file"},
        {folder_ / "folder.dat", "it is a folder"},
        {folder_ / "missing", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        InputFile file;
        std::string error;
        EXPECT_FALSE(file.open(c.path, error));
        EXPECT_EQ(error, c.reason);
        std::string text = "kept";
        EXPECT_FALSE(readWholeFile(c.path, text, error));
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(text, "kept");
    }
}

TEST_F(InputFileTest, ReadsAFileTheBudgetHoldsAndRefusesOneByteMore)
{
    const ScopedMemoryBudget budget(4096);
    std::string text, error;
    ASSERT_TRUE(readWholeFile(write("fits.dat", std::string(4096, 'x')), text, error)) << error;
    EXPECT_EQ(text, std::string(4096, 'x'));

    text = "kept";
    EXPECT_FALSE(readWholeFile(write("over.dat", std::string(4097, 'x')), text, error));
    EXPECT_EQ(error, "it holds 4097 bytes, more than the 4096 bytes of memory available");
    EXPECT_EQ(text, "kept");
}

TEST_F(InputFileTest, AFileThatGrowsPastTheBudgetWhileReadIsRefused)
{
    const ScopedMemoryBudget budget(100);
    const fs::path path = write("growing.dat", "1 2\n");
    InputFile file;
    std::string error;
    ASSERT_TRUE(file.open(path, error)) << error;
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(200, 'x');
    std::string text;
    EXPECT_FALSE(file.readRest(text, error));
    EXPECT_EQ(error, "it grew past the 100 bytes of memory available while it was read");
}

}  // namespace
