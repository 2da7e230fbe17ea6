// The link to the fitting engine, run against a scripted stand-in engine: how
// a transfer ends, STOP at each stage, a failed start, and the engine's
// console.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "fitlink/engine_command.h"
#include "fitlink/fit_link.h"
#include "support/recording_host.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "support/thread_sanitizer.h"

extern char** environ;

namespace grainex {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kResultText = "0 converged 1 4 0.5 0.01\n0 2 1.5 2.5\n";

// Presses STOP when the engine's console shows the line "ready".
class StopWhenReady : public testing::RecordingHost {
public:
    void log(const std::string& line) override
    {
        RecordingHost::log(line);
        if (line == "ready")
            terminate();
    }
};

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Whether a process of this id exists (a reaped child does not).
bool processExists(pid_t pid)
{
    return ::kill(pid, 0) == 0;
}

class FitLinkTest : public testing::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        if (testing::kThreadSanitizer)
            GTEST_SKIP() << testing::kNoQProcessUnderThreadSanitizer;
    }
    // The script in a folder whose name has a blank: the arguments reach the
    // engine whole.
    FitLinkRequest request(const std::string& script)
    {
        const fs::path folder = folder_ / "with blank";
        fs::create_directories(folder);
        std::ofstream(folder / "conffit.txt", std::ios::binary) << script;
        FitLinkRequest request;
        request.command.program = STAND_IN_ENGINE;
        request.command.config = (folder / "conffit.txt").string();
        request.command.data = (folder / "exp.dat").string();
        request.stopGrace = 300ms;
        return request;
    }

    FitLinkOutcome run(const FitLinkRequest& request, CalcHost& host) { return runFitLink(request, host); }
};

struct TransferCase {
    const char* name;
    std::string script;
    FitLinkEnd end;
    std::vector<std::string> errors;
};

TEST_F(FitLinkTest, TransferEndsWhenAllBytesEndInTheTerminator)
{
    const std::string text = std::string("send ") + "0 converged 1 4 0.5 0.01\\n0 2 1.5 2.5\\n";
    const std::vector<TransferCase> cases = {
        {"whole text, then exit", "connect\n" + text + "STOP\\0\nclose\nexit 0\n", FitLinkEnd::results, {}},
        {"terminator split between reads",
         "connect\n" + text + "ST\npause 150\nsend OP\\0\npause 150\nexit 0\n",
         FitLinkEnd::results,
         {}},
        {"zero byte in a read of its own",
         "connect\n" + text + "STOP\npause 150\nsend \\0\nexit 0\n",
         FitLinkEnd::results,
         {}},
        {"sends and exits at once", "connect\n" + text + "STOP\\0\nexit 0\n", FitLinkEnd::results, {}},
        {"engine goes on after its text",
         "connect\n" + text + "STOP\\0\nclose\npause 300\nexit 0\n",
         FitLinkEnd::results,
         {}},
        {"terminator without its zero byte",
         "connect\n" + text + "STOP\nclose\npause 100\nexit 0\n",
         FitLinkEnd::transmissionFailed,
         {kTransmissionFailed}},
        {"hangs up without a byte",
         "connect\nclose\npause 100\nexit 1\n",
         FitLinkEnd::transmissionFailed,
         {kTransmissionFailed}},
        {"exits without connecting", "exit 2\n", FitLinkEnd::engineClosed, {}},
    };
    for (const TransferCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::RecordingHost host;
        const FitLinkOutcome outcome = run(request(c.script), host);
        EXPECT_EQ(outcome.end, c.end);
        EXPECT_EQ(host.errors(), c.errors);
        if (c.end == FitLinkEnd::results) {
            EXPECT_EQ(outcome.received, std::string(kResultText) + std::string("STOP\0", 5));
        }
        const auto lines = host.lines();
        EXPECT_EQ(contains(lines, kEngineClosed), c.end == FitLinkEnd::engineClosed);
        EXPECT_EQ(contains(lines, " fitting cancellation"), c.end == FitLinkEnd::engineClosed);
        EXPECT_EQ(outcome.handlerRuns(), c.end != FitLinkEnd::engineClosed);
    }
}

TEST_F(FitLinkTest, LogShowsTheCommandLineAndTheStartOfTheFit)
{
    testing::RecordingHost host;
    FitLinkRequest fit = request("connect\nsend 4 nothing to fit: no parameter\\nSTOP\\0\nexit 1\n");
    fit.command.switches.ignoreErrors = true;
    fit.command.resultLog = "resfile.txt";
    const FitLinkOutcome outcome = run(fit, host);
    const auto lines = host.lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], ".... start fitrunner ....");
    EXPECT_TRUE(lines[1].starts_with(fit.command.program + " -i -p /")) << lines[1];
    EXPECT_TRUE(lines[1].ends_with("/pipe0 " + fit.command.config + " " + fit.command.data + " resfile.txt"))
        << lines[1];
    EXPECT_EQ(lines[2], "==============");
    EXPECT_EQ(lines[3], " start fitting");
    EXPECT_EQ(lines[4], outcome.startTime);
    EXPECT_FALSE(outcome.startTime.empty());
}

TEST_F(FitLinkTest, SocketFolderIsTheUsersOnlyAndGoesAfterTheFit)
{
    testing::RecordingHost host;
    LogConsole console(host);
    FitLinkRequest fit = request("folder-mode\nconnect\nsend STOP\\0\nexit 0\n");
    fit.console = &console;
    const FitLinkOutcome outcome = run(fit, host);
    EXPECT_EQ(outcome.end, FitLinkEnd::results);
    EXPECT_TRUE(contains(host.lines(), "folder mode 700"));
    const std::string commandLine = host.lines().at(1);
    const std::size_t socketStart = commandLine.find(" -p ") + 4;
    const fs::path socket = commandLine.substr(socketStart, commandLine.find(' ', socketStart) - socketStart);
    EXPECT_EQ(socket.filename(), "pipe0");
    EXPECT_FALSE(fs::exists(socket.parent_path()));
}

// A TMPDIR that names no folder leaves the socket folder in the system's one.
TEST_F(FitLinkTest, SocketFolderIsInTmpWhenTmpdirIsUnusable)
{
    const testing::ScopedEnv tmpdir("TMPDIR", (folder_ / "missing").c_str());
    testing::RecordingHost host;
    const FitLinkOutcome outcome = run(request("connect\nsend STOP\\0\nexit 0\n"), host);
    EXPECT_EQ(outcome.end, FitLinkEnd::results);
    const std::string commandLine = host.lines().at(1);
    EXPECT_NE(commandLine.find(" -p /tmp/grainex-fit-"), std::string::npos) << commandLine;
}

struct StopCase {
    const char* name;
    std::string script;
};

TEST_F(FitLinkTest, StopEndsTheEngineItStartedAtEveryStage)
{
    const std::vector<StopCase> cases = {
        {"waiting for the connection", "print ready\npause 60000\n"},
        {"fitting, text half sent", "connect\nsend 0 converged\nprint ready\npause 60000\n"},
        {"engine deaf to SIGTERM", "ignore-term\nconnect\nprint ready\npause 60000\n"},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        StopWhenReady host;
        LogConsole console(host);
        FitLinkRequest fit = request("pid\n" + c.script);
        fit.console = &console;
        const FitLinkOutcome outcome = run(fit, host);
        EXPECT_EQ(outcome.end, FitLinkEnd::cancelled);
        EXPECT_TRUE(host.errors().empty());
        const auto lines = host.lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], " fitting cancellation");
        EXPECT_EQ(lines.back(), outcome.stopTime);
        EXPECT_FALSE(outcome.handlerRuns());
        ASSERT_TRUE(lines.at(5).starts_with("pid "));
        EXPECT_FALSE(processExists(std::stoi(lines[5].substr(4))));
    }
}

// A text that grows past the bound without its end is no result: the engine
// is stopped and the bytes dropped. A whole text as long as the bound is one.
TEST_F(FitLinkTest, EngineSendingPastTheBoundIsStopped)
{
    const std::string whole = std::string(kResultText) + std::string("STOP\0", 5);
    testing::RecordingHost host;
    LogConsole console(host);
    FitLinkRequest fit = request("pid\nconnect\nflood 100000\npause 60000\n");
    fit.console = &console;
    fit.maxResultBytes = whole.size();
    const FitLinkOutcome outcome = run(fit, host);
    EXPECT_EQ(outcome.end, FitLinkEnd::textTooLong);
    EXPECT_EQ(host.errors(), std::vector{resultTextTooLong(whole.size())});
    EXPECT_TRUE(outcome.received.empty());
    EXPECT_FALSE(outcome.handlerRuns());
    const auto lines = host.lines();
    ASSERT_TRUE(lines.at(5).starts_with("pid "));
    EXPECT_FALSE(processExists(std::stoi(lines[5].substr(4))));

    testing::RecordingHost atTheBound;
    fit = request("connect\nsend 0 converged 1 4 0.5 0.01\\n0 2 1.5 2.5\\nSTOP\\0\nexit 0\n");
    fit.maxResultBytes = whole.size();
    const FitLinkOutcome complete = run(fit, atTheBound);
    EXPECT_EQ(complete.end, FitLinkEnd::results);
    EXPECT_EQ(complete.received, whole);
    EXPECT_TRUE(atTheBound.errors().empty());
}

// Starts the stand-in under the name fitrunner, outside the link, running
// the script; its process id.
pid_t startBystander(const fs::path& folder, const std::string& script)
{
    fs::create_directories(folder);
    fs::copy_file(STAND_IN_ENGINE, folder / "fitrunner");
    std::ofstream(folder / "script.txt") << script;
    std::string program = (folder / "fitrunner").string();
    std::string config = (folder / "script.txt").string();
    char* argv[] = {program.data(), config.data(), nullptr};
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ), 0);
    return pid;
}

TEST_F(FitLinkTest, AnotherProgramsEngineOfTheSameNameSurvivesStop)
{
    const pid_t bystander = startBystander(folder_ / "other", "pause 60000\n");
    fs::create_directories(folder_ / "ours");
    fs::copy_file(STAND_IN_ENGINE, folder_ / "ours" / "fitrunner");
    StopWhenReady host;
    LogConsole console(host);
    FitLinkRequest fit = request("print ready\npause 60000\n");
    fit.command.program = (folder_ / "ours" / "fitrunner").string();
    fit.console = &console;
    EXPECT_EQ(run(fit, host).end, FitLinkEnd::cancelled);
    EXPECT_TRUE(processExists(bystander));
    ::kill(bystander, SIGKILL);
    ::waitpid(bystander, nullptr, 0);
}

// A peer of another user that reaches the socket (here one allowed past the
// folder's permissions) is hung up on; the engine's own text is the one read.
TEST_F(FitLinkTest, PeerOfAnotherUserIsClosed)
{
    if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "needs root to connect as another user";
    const fs::path foreignScript = folder_ / "foreign.txt";
    std::ofstream(foreignScript) << "connect\nsend 4 foreign: text\\nSTOP\\0\npause 200\nexit 0\n";
    const fs::path wrapper = folder_ / "two_engines.sh";
    std::ofstream(wrapper) << "#!/bin/sh\n/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups "
                              "--inh-caps=+dac_override --ambient-caps=+dac_override "
                           << STAND_IN_ENGINE << " -p \"$2\" " << foreignScript << "\nexec " << STAND_IN_ENGINE
                           << " \"$@\"\n";
    fs::permissions(wrapper, fs::perms::owner_all);
    testing::RecordingHost host;
    FitLinkRequest fit = request("connect\nsend 0 converged 1 4 0.5 0.01\\n0 2 1.5 2.5\\nSTOP\\0\nexit 0\n");
    fit.command.program = wrapper.string();
    const FitLinkOutcome outcome = run(fit, host);
    EXPECT_EQ(outcome.end, FitLinkEnd::results);
    EXPECT_EQ(outcome.received, std::string(kResultText) + std::string("STOP\0", 5));
}

TEST_F(FitLinkTest, FailedStartShowsTheCommandAndTheSystemsErrorNumber)
{
    std::ofstream(folder_ / "not_a_program") << "text\n";
    const struct {
        fs::path program;
        int errorNumber;
    } cases[] = {{folder_ / "missing" / "fitrunner", ENOENT}, {folder_ / "not_a_program", EACCES}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        testing::RecordingHost host;
        FitLinkRequest fit = request("exit 0\n");
        fit.command.program = c.program.string();
        const FitLinkOutcome outcome = run(fit, host);
        EXPECT_EQ(outcome.end, FitLinkEnd::startFailed);
        const auto lines = host.lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(host.errors(), std::vector<std::string>{engineStartFailure(lines[1], c.errorNumber)});
        EXPECT_EQ(lines[lines.size() - 2], " fitting cancellation");
        EXPECT_EQ(engineStartFailure("fitrunner -p x", c.errorNumber),
                  "command: fitrunner -p x failed, code error: " + std::to_string(c.errorNumber) + ". \n STOP");
    }
}

// A socket path beyond what a local socket address holds: no socket, no engine.
TEST_F(FitLinkTest, SocketThatCannotBeCreatedStartsNoEngine)
{
    testing::RecordingHost host;
    LogConsole console(host);
    FitLinkRequest fit = request("print started\nexit 0\n");
    fit.pipeName = std::string(120, 'p');
    fit.console = &console;
    const FitLinkOutcome outcome = run(fit, host);
    EXPECT_EQ(outcome.end, FitLinkEnd::pipeFailed);
    EXPECT_EQ(host.errors(), std::vector<std::string>{kPipeCreationFailed});
    EXPECT_FALSE(contains(host.lines(), "started"));
    EXPECT_FALSE(outcome.handlerRuns());
}

TEST_F(FitLinkTest, HiddenEngineReadsAClosedInputAndConsoleShowsItsOutput)
{
    const std::string script = "readline\nprint done\nconnect\nsend STOP\\0\nexit 0\n";
    testing::RecordingHost hiddenHost;
    EXPECT_EQ(run(request(script), hiddenHost).end, FitLinkEnd::results);
    EXPECT_FALSE(contains(hiddenHost.lines(), "done"));

    testing::RecordingHost host;
    LogConsole console(host);
    FitLinkRequest fit = request(script);
    fit.console = &console;
    EXPECT_EQ(run(fit, host).end, FitLinkEnd::results);
    EXPECT_TRUE(contains(host.lines(), "read: "));
    EXPECT_TRUE(contains(host.lines(), "done"));
}

TEST(EngineCommand, SwitchesKeepTheirOrderBeforeTheSocketAndFiles)
{
    EngineCommand command{"/opt/fit runner", {}, "/d/conffit.txt", "/d/exp 1.dat", ""};
    EXPECT_EQ(engineArguments(command, "/t/pipe0"),
              (std::vector<std::string>{"-p", "/t/pipe0", "/d/conffit.txt", "/d/exp 1.dat"}));
    command.switches = {true, EnginePlot::onFailure, true, true, true, true};
    command.resultLog = "res.txt";
    EXPECT_EQ(engineArguments(command, "/t/pipe0"),
              (std::vector<std::string>{"-s", "-e", "-w", "-i", "-c", "-m", "-p", "/t/pipe0", "/d/conffit.txt",
                                        "/d/exp 1.dat", "res.txt"}));
    command.switches.plot = EnginePlot::always;
    EXPECT_EQ(engineArguments(command, "s")[1], "-g");
    EXPECT_EQ(commandLineText("/opt/fit runner", {"-p", "s"}), "/opt/fit runner -p s");
}

}  // namespace
}  // namespace grainex
