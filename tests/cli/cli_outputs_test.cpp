// The files of a command, checked before anything is computed or written: no
// output may replace an input or another output, whatever names lead to the
// file, and a refused command leaves every file as it was.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/cli_harness.h"

using namespace clitest;

namespace {

// Every file of the folder with its bytes, every folder by its name alone.
std::map<std::string, std::string> folderState(const fs::path& folder)
{
    std::map<std::string, std::string> state;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        state[name] = entry.is_regular_file() ? fileText(entry.path()) : "(folder)";
    }
    return state;
}

class CliFilesCheckTest : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        write("exp.dat", "1 2\r\n2 3\r\n3 4\r\n4 5\r\n");
        write("conffit.txt", workFile("exp.dat"));  // measured data under the configuration's name
        write("p.dat", "2 10\r\n3 6\r\n");
        write("keep.xyz", "the user's model");
        fs::create_hard_link(work() / "keep.xyz", work() / "hard.txt");
        fs::create_symlink("exp.dat", work() / "link.dat");
        write("pair.bap", "#date: now\r\n#before \r\nold_before.ndl\r\n#after \r\nold_after.ndl\r\n");
        write("old_after.ndl", "the modified model");
        write("sum.hsm", "part.ii.his\r\npart.ij.his\r\npart.jj.his");
        write("part.ii.his", "a partial histogram");
        fs::create_directory(work() / "q_after.ndl");
        fs::create_directory(work() / "y.hsm");
        // The user's copy of the element table, read before the program's own.
        fs::create_directories(userConfig());
        fs::copy_file(fs::path(GRAINEX_DATA_DIR) / "scFact.sft", userConfig() / "scFact.sft");
    }

    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream(work() / name, std::ios::binary) << text;
    }
};

// Each of these would lose a file today or write one before it is refused:
// every run ends with status 2 and a message naming both files, before any
// calculation, and leaves every file as it was and no new one.
TEST_F(CliFilesCheckTest, OutputsThatWouldDestroyAFileAreRefusedBeforeAnyIsWritten)
{
    const std::string cu = "--structure fcc --element Cu --radius 4 ";
    const std::string zns = "--structure zb --element Zn --element2 S --radius 4 ";
    const std::string hcp = "--structure hcp --lattice 3.61 --radius 4 --periodic AB --element Cu ";
    const std::string strained = "modify " + cu + "--section 4:1 ";
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        // The fit's configuration, curve and result log over its data.
        {"fit --data conffit.txt --peaks p.dat --write-only",
         "--data and the configuration name the same file: conffit.txt would replace the input conffit.txt"},
        {"fit --data exp.dat --peaks p.dat --write-only --conf exp.dat",
         "options --data and --conf name the same file: exp.dat would replace the input exp.dat"},
        {"fit --data exp.dat --peaks p.dat --write-only --curve exp.dat", "options --data and --curve name the same"},
        {"fit --data exp.dat --peaks p.dat --write-only --result-log exp.dat",
         "options --data and --result-log name the same file"},
        {"fit --data exp.dat --peaks p.dat --write-only --conf link.dat",
         "options --data and --conf name the same file: link.dat would replace the input exp.dat"},
        // Files saved beside the name given, against another output.
        {"build " + cu + "--save-nodes x.poly --pdh x",
         "options --save-nodes and --pdh name the same file: x (saved with x.poly) and x"},
        {"build " + zns + "--pdh z.his --pdh-split --xyz z.hsm",
         "options --xyz and --pdh name the same file: z.hsm and z.hsm (saved with z.his)"},
        {"build " + cu + "--save-nodes c.xyz --description a --description b --pdh c.cmt",
         "options --save-nodes and --pdh name the same file: c.cmt (saved with c.xyz) and c.cmt"},
        {"build " + hcp + "--save-sequence s.ndl --save-nodes s.ndl",
         "options --save-sequence and --save-nodes name the same file: s.ndl and s.ndl"},
        {strained + "--save-delta d.dr --pdh d.dr", "options --save-delta and --pdh name the same file"},
        {strained + "--save-nodes m.bap --save-delta m_after.ndl",
         "options --save-delta and --save-nodes name the same file: m_after.ndl and m_after.ndl (saved with m.bap)"},
        // An output over an input, through a hard or a symbolic link, or over
        // a file that an input names.
        {"calc --nodes keep.xyz --pdh hard.txt",
         "options --nodes and --pdh name the same file: hard.txt would replace the input keep.xyz"},
        {"calc --nodes pair.bap --save-nodes old_after.ndl",
         "options --nodes and --save-nodes name the same file: old_after.ndl would replace the input old_after.ndl "
         "(named in pair.bap)"},
        {"calc --hist sum.hsm --pdh part.ii.his",
         "options --hist and --pdh name the same file: part.ii.his would replace the input part.ii.his (named in "
         "sum.hsm)"},
        {"delta --ideal keep.xyz --modified hard.txt --save-delta keep.xyz",
         "options --ideal and --save-delta name the same file"},
        {"convert pair.bap old.bap",
         "IN and OUT name the same file: old_before.ndl (saved with old.bap) would replace the input old_before.ndl "
         "(named in pair.bap)"},
        {"import exp.dat --out link.dat",
         "FILE and --out name the same file: link.dat would replace the input exp.dat"},
        {"build " + cu + "--pdh " + (userConfig() / "scFact.sft").string(),
         "the element table and --pdh name the same file"},
        // Every name is checked before the first file is written.
        {"build " + cu + "--xyz keep.xyz --save-nodes bad.txt",
         "Error, the name bad.txt has none of the extensions .ndl, .hcp, .xyz, .poly, .bap"},
        {"build " + cu + "--xyz keep.xyz --save-nodes n.bap", "option --save-nodes: a .bap pair file keeps a model"},
        {"build " + hcp + "--xyz keep.xyz --save-sequence missing/s.sqq",
         "cannot write missing/s.sqq: No such file or directory"},
        {strained + "--xyz keep.xyz --save-shells missing/p.shl", "cannot write missing/p.shl"},
        {strained + "--xyz keep.xyz --save-delta missing/d.dr", "cannot write missing/d.dr"},
        {strained + "--xyz keep.xyz --save-nodes q.bap", "cannot write q_after.ndl: Is a directory"},
        {"build " + zns + "--xyz keep.xyz --pdh y.his --pdh-split", "cannot write y.hsm: Is a directory"},
    };
    const auto before = folderState(work());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult result = run(c.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(contains(result.err, "ERROR: " + c.message)) << result.err;
        EXPECT_FALSE(contains(result.err, "NEW STRUCTURE")) << result.err;
        EXPECT_EQ(folderState(work()), before);
    }
}

// A stop signal while the last file is being written: the file is not
// committed and the run ends with the signal's status. The file is a pipe
// that the test reads only after the signal, and the text is longer than the
// pipe holds: the program is still writing when the signal comes. The signal
// wakes the writing thread, which takes it before its write goes on.
TEST_F(CliTest, StopSignalDuringTheLastWriteEndsTheRunStopped)
{
    const fs::path pipe = work() / "m.xyz";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    fcntl(reader, F_SETPIPE_SZ, 4096);  // the system's least, a page
    const long capacity = fcntl(reader, F_GETPIPE_SZ);
    const pid_t pid = start(words("build --structure fcc --element Cu --radius 20 --xyz m.xyz"));
    ASSERT_GT(pid, 0);

    pollfd written{reader, POLLIN, 0};
    constexpr int kNoTextWithin = 60'000;  // ms: the program failed before writing
    ASSERT_EQ(poll(&written, 1, kNoTextWithin), 1);
    ASSERT_TRUE(written.revents & POLLIN) << fileText(errPath());
    kill(pid, SIGTERM);
    fcntl(reader, F_SETFL, 0);
    std::size_t total = 0;
    char chunk[4096];
    for (ssize_t n; (n = read(reader, chunk, sizeof chunk)) > 0;)
        total += static_cast<std::size_t>(n);
    close(reader);

    EXPECT_GT(total, static_cast<std::size_t>(capacity));
    EXPECT_EQ(exitCodeOf(pid), 143);
    EXPECT_TRUE(contains(fileText(errPath()), "ERROR: cannot write m.xyz: calculations terminated"))
        << fileText(errPath());
}

}  // namespace
