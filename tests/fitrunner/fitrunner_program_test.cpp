// The engine program as the fitting window starts it: what it sends for bad
// inputs, and its socket client.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "common/number_text.h"
#include "engine_cases.h"
#include "support/scoped_env.h"
#include "support/thread_sanitizer.h"

extern char** environ;

namespace grainex {
namespace {

using testing::ConfigOptions;

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// How the engine's process is started: standard streams (0, 1, 2) left
// closed, an address-space limit.
struct ChildSetup {
    std::vector<int> closed;
    std::optional<rlim_t> addressSpace;
};

// Runs fitrunner with args, its standard output and error through files of
// folder that are removed once read.
ProgramRun runFitrunner(const std::filesystem::path& folder, std::vector<std::string> args,
                        const ChildSetup& setup = {})
{
    const auto outFile = folder / "stdout.txt";
    const auto errFile = folder / "stderr.txt";
    args.insert(args.begin(), GRAINEX_FITRUNNER);
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // All the child needs is made before the fork: it only sets its
    // descriptors and its limit and runs the engine.
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const rlimit limit{setup.addressSpace.value_or(RLIM_INFINITY), setup.addressSpace.value_or(RLIM_INFINITY)};
    ProgramRun run;
    const pid_t child = fork();
    if (child == 0) {
        if (dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0 || dup2(null, STDIN_FILENO) < 0 ||
            (setup.addressSpace && setrlimit(RLIMIT_AS, &limit) != 0))
            _exit(127);
        for (int stream : setup.closed)
            close(stream);
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    close(out);
    close(err);
    close(null);
    if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    run.out = testing::readFile(outFile);
    run.err = testing::readFile(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return run;
}

// A folder holding the synthetic fit's configuration and data.
std::filesystem::path syntheticFitFolder(const std::string& name)
{
    const auto folder = testing::freshFolder(name);
    testing::writeFile(folder / "conffit.txt", testing::syntheticConfig());
    testing::writeFile(folder / "exp.dat", testing::syntheticData({}));
    return folder;
}

std::vector<std::string> listing(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

ConfigOptions with(void (*change)(ConfigOptions&))
{
    ConfigOptions options;
    change(options);
    return options;
}

struct BadInput {
    const char* name;
    std::string config;  // empty: no configuration file
    std::string data;    // empty: no data file
    std::vector<std::string> switches;
    int code;
    std::string message;  // the start of the message
};

TEST(FitrunnerProgram, BadInputsGiveTheirCodeAndAlwaysTheTerminator)
{
    const std::string config = testing::syntheticConfig();
    const std::string data = testing::syntheticData({});
    std::string unknownFunction = config;
    unknownFunction.replace(unknownFunction.find("gaussian"), 8, "lorentzian");
    std::string wrongNumOfPrm = config;
    wrongNumOfPrm.replace(wrongNumOfPrm.find("numOfPrm:\t6"), 11, "numOfPrm:\t5");
    std::string missingBlock = config;
    missingBlock.replace(missingBlock.find("_numFunc:\t4"), 11, "_numFunc:\t5");
    const std::vector<BadInput> cases = {
        {"no configuration", "", data, {}, 1, "cannot read configuration file"},
        {"no data", config, "", {}, 1, "cannot read data file"},
        {"unknown function", unknownFunction, data, {}, 2, "configuration error in line 16, unknown function"},
        {"wrong numOfPrm", wrongNumOfPrm, data, {}, 2, "configuration error in line 18, wrong numOfPrm"},
        {"_numFunc above the blocks", missingBlock, data, {}, 2, "configuration error in line 5, _numFunc"},
        {"maxIter NaN",
         testing::syntheticConfig(with([](ConfigOptions& o) { o.maxIter = "nan"; })),
         data,
         {},
         2,
         "configuration error in line 1, NaN"},
        {"text in the data", config, "1 2\r\n1.5 3\r\n2 x\r\n", {}, 3, "data error in line 3"},
        {"empty data file", config, "\r\n", {}, 3, "data error in line 1"},
        {"no fitted parameter",
         testing::syntheticConfig(with([](ConfigOptions& o) {
             o.peakFitMask = "0";
             o.baselineFitMask = "0";
         })),
         data,
         {},
         4,
         "nothing to fit"},
        {"fewer points than parameters",
         testing::syntheticConfig(with([](ConfigOptions& o) { o.dataMax = "1.03"; })),
         data,
         {},
         4,
         "nothing to fit"},
        {"baseline radius 0",
         testing::syntheticConfig(with([](ConfigOptions& o) { o.baselineRadius = "0"; })),
         data,
         {},
         5,
         "model is not finite"},
        {"iteration limit",
         testing::syntheticConfig(with([](ConfigOptions& o) { o.maxIter = "1e0"; })),
         data,
         {},
         6,
         "maximum number of iterations reached"},
        {"iteration limit ignored",
         testing::syntheticConfig(with([](ConfigOptions& o) { o.maxIter = "1"; })),
         data,
         {"-i"},
         0,
         "maxiter"},
        {"input error not ignored", "", data, {"-i"}, 1, "cannot read configuration file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = testing::freshFolder("bad_input");
        if (!c.config.empty())
            testing::writeFile(folder / "conffit.txt", c.config);
        if (!c.data.empty())
            testing::writeFile(folder / "exp.dat", c.data);
        auto args = c.switches;
        args.insert(args.end(), {(folder / "conffit.txt").string(), (folder / "exp.dat").string()});
        const auto run = runFitrunner(folder, args);
        EXPECT_EQ(run.exitCode, c.code == 0 ? 0 : 1);
        EXPECT_TRUE(run.out.starts_with(std::to_string(c.code) + " " + c.message)) << run.out;
        EXPECT_TRUE(run.out.ends_with("STOP\n")) << run.out;
    }
}

// Under an address-space limit (ulimit -v) a fit larger than the limit ends
// with its code and the terminator. The engine's BLAS runs one thread, as
// the fit does, so that its start takes the same memory on any machine.
TEST(FitrunnerProgram, AFitLargerThanTheAddressSpaceLimitEndsWithItsCode)
{
    if (testing::kThreadSanitizer)
        GTEST_SKIP() << "ThreadSanitizer's runtime reserves more address space than the limit";
    const auto folder = testing::freshFolder("address_space");
    testing::ReleasedPeaks peaks;
    peaks.count = 1996;  // 2000 parameters
    testing::writeFile(folder / "conffit.txt", testing::releasedPeaksConfig(peaks));
    std::string data;
    for (int i = 0; i < 20000; ++i)
        data += fmtG(1.0 + 5.0 * i / 19999.0, 17) + " 0\r\n";
    testing::writeFile(folder / "exp.dat", data);
    const testing::ScopedEnv oneThread("OPENBLAS_NUM_THREADS", "1");
    // Less than the Jacobian alone, 320 MB; the whole fit takes more than 1 GB.
    constexpr rlim_t kLimit = rlim_t{256} << 20;
    const auto run = runFitrunner(folder, {(folder / "conffit.txt").string(), (folder / "exp.dat").string()},
                                  {.closed = {}, .addressSpace = kLimit});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.starts_with("8 not enough memory: a fit of 2000 parameters on 20000 points")) << run.out;
    EXPECT_TRUE(run.out.ends_with("STOP\n")) << run.out;
}

TEST(FitrunnerProgram, WrongCommandLinesExitWithTwo)
{
    const auto folder = testing::freshFolder("usage");
    const std::vector<std::vector<std::string>> commandLines = {{},
                                                                {"conffit.txt"},
                                                                {"-x", "conffit.txt", "exp.dat"},
                                                                {"-g", "-e", "conffit.txt", "exp.dat"},
                                                                {"conffit.txt", "exp.dat", "log.txt", "more.txt"},
                                                                {"conffit.txt", "exp.dat", "-p"}};
    for (const auto& args : commandLines) {
        const auto run = runFitrunner(folder, args);
        EXPECT_EQ(run.exitCode, 2) << (args.empty() ? "" : args.front());
        EXPECT_EQ(run.out, "");
    }
}

// A listening AF_UNIX socket that takes one connection and reads it to its end.
class TestServer {
public:
    explicit TestServer(const std::filesystem::path& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        listening_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd_, 1) == 0;
    }
    ~TestServer() { close(fd_); }
    bool listening() const { return listening_; }

    std::future<std::string> receive()
    {
        return std::async(std::launch::async, [this] {
            const int peer = accept(fd_, nullptr, nullptr);
            std::string bytes;
            char chunk[256];
            for (ssize_t n; (n = read(peer, chunk, sizeof chunk)) > 0;)
                bytes.append(chunk, static_cast<std::size_t>(n));
            close(peer);
            return bytes;
        });
    }

private:
    int fd_;
    bool listening_ = false;
};

TEST(FitrunnerProgram, SocketClientSendsTheResultsEndingInStopAndZero)
{
    const auto folder = testing::freshFolder("socket");
    testing::writeFile(folder / "conffit.txt", testing::syntheticConfig());
    testing::writeFile(folder / "exp.dat", testing::syntheticData({}));
    TestServer server(folder / "pipe0");
    ASSERT_TRUE(server.listening());
    auto received = server.receive();
    const auto run = runFitrunner(folder, {"-p", (folder / "pipe0").string(), "-m", (folder / "conffit.txt").string(),
                                           (folder / "exp.dat").string(), (folder / "resfile.txt").string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    const std::string text = received.get();
    EXPECT_TRUE(text.starts_with("0 converged")) << text;
    EXPECT_TRUE(text.ends_with(std::string("STOP\0", 5))) << text;
    // The result log: every parameter of the three peaks and the baseline.
    const std::string log = testing::readFile(folder / "resfile.txt");
    EXPECT_TRUE(log.starts_with("gaussian_0\ta\t")) << log;
    EXPECT_NE(log.find("background_3\tb\t"), std::string::npos);
    EXPECT_NE(log.find("\tcommon\r\n"), std::string::npos);
    EXPECT_NE(log.find("\tconst\r\n"), std::string::npos);
}

TEST(FitrunnerProgram, UnreachableSocketExitsWithTwo)
{
    const auto folder = testing::freshFolder("no_socket");
    testing::writeFile(folder / "conffit.txt", testing::syntheticConfig());
    testing::writeFile(folder / "exp.dat", testing::syntheticData({}));
    const auto run = runFitrunner(
        folder, {"-p", (folder / "nobody").string(), (folder / "conffit.txt").string(), (folder / "exp.dat").string()});
    EXPECT_EQ(run.exitCode, 2);
}

// The fit is sent all the same; only the exit status and the message tell that
// its log is missing.
TEST(FitrunnerProgram, AResultLogThatCannotBeWrittenExitsWithOne)
{
    const auto folder = syntheticFitFolder("unwritable_log");
    std::filesystem::create_directory(folder / "taken");
    const std::vector<std::string> logs = {(folder / "exp.dat" / "log.txt").string(),
                                           (folder / "missing" / "log.txt").string(), (folder / "taken").string()};
    for (const std::string& log : logs) {
        SCOPED_TRACE(log);
        const auto run = runFitrunner(folder, {(folder / "conffit.txt").string(), (folder / "exp.dat").string(), log});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.starts_with("0 converged")) << run.out;
        EXPECT_NE(run.err.find("cannot write the result log " + log + ": "), std::string::npos) << run.err;
        EXPECT_EQ(listing(folder), (std::vector<std::string>{"conffit.txt", "exp.dat", "taken"}));
    }
}

// Started without standard streams, the engine still sends its results and
// writes a result log of nothing but its parameters.
TEST(FitrunnerProgram, ClosedStandardStreamsLeaveTheResultLogAlone)
{
    const auto folder = syntheticFitFolder("closed_streams");
    const std::vector<std::string> args = {"-s", (folder / "conffit.txt").string(), (folder / "exp.dat").string(),
                                           (folder / "log.txt").string()};
    ASSERT_EQ(runFitrunner(folder, args).exitCode, 0);
    const std::string log = testing::readFile(folder / "log.txt");
    ASSERT_TRUE(log.starts_with("gaussian_0\ta\t")) << log;
    const std::vector<std::vector<int>> cases = {{0}, {1}, {2}, {1, 2}, {0, 1, 2}};
    for (const auto& closed : cases) {
        SCOPED_TRACE(::testing::PrintToString(closed));
        std::filesystem::remove(folder / "log.txt");
        EXPECT_EQ(runFitrunner(folder, args, {.closed = closed, .addressSpace = std::nullopt}).exitCode, 0);
        EXPECT_EQ(testing::readFile(folder / "log.txt"), log);
        EXPECT_EQ(listing(folder), (std::vector<std::string>{"conffit.txt", "exp.dat", "log.txt"}));
    }
}

}  // namespace
}  // namespace grainex
