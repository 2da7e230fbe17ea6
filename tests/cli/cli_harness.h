#pragma once
// Runs the batch tool as its users do: the built executable in a folder of its
// own, with its output and messages kept in files beside that folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace clitest {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Lines of a text whose every line ends with CR LF; a bare LF fails the test.
inline std::vector<std::string> crlfLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
        EXPECT_TRUE(end > begin && text[end - 1] == '\r') << "line " << lines.size() + 1 << " ends with LF only";
        lines.push_back(text.substr(begin, end - begin - 1));
    }
    EXPECT_EQ(begin, text.size()) << "the last line has no line end";
    return lines;
}

// The line that starts with the tag.
inline std::string lineOf(const std::string& text, const std::string& tag)
{
    for (const std::string& line : crlfLines(text))
        if (line.starts_with(tag))
            return line;
    ADD_FAILURE() << "no line " << tag;
    return {};
}

// The text from the first line that starts with the tag on.
inline std::string from(const std::string& text, const std::string& tag)
{
    const std::size_t at = text.find("\r\n" + tag);
    EXPECT_NE(at, std::string::npos) << "no line " << tag;
    return at == std::string::npos ? std::string() : text.substr(at + 2);
}

// A command line whose "@" stands for the fixtures' folder.
inline std::string withFixtures(std::string line)
{
    const std::string fixtures = fs::path(GRAINEX_FIXTURES_DIR).string() + "/";
    for (std::size_t at; (at = line.find('@')) != std::string::npos;)
        line.replace(at, 1, fixtures);
    return line;
}

inline std::vector<double> numbers(const std::string& line)
{
    std::istringstream in(line);
    std::vector<double> values;
    for (double v; in >> v;)
        values.push_back(v);
    return values;
}

// A text table: "#" header lines, then rows of numbers.
struct TextTable {
    std::vector<std::string> header;
    std::vector<std::vector<double>> rows;

    double total(std::size_t column) const
    {
        double sum = 0;
        for (const auto& row : rows)
            sum += row.at(column);
        return sum;
    }
    bool hasHeader(const std::string& line) const
    {
        return std::find(header.begin(), header.end(), line) != header.end();
    }
    // The numbers of the header line that starts with label.
    std::vector<double> headerNumbers(const std::string& label) const
    {
        for (const std::string& line : header)
            if (line.starts_with(label))
                return numbers(line.substr(label.size()));
        ADD_FAILURE() << "no header line " << label;
        return {};
    }
    // The row with the largest value in the column.
    const std::vector<double>& rowOfMax(std::size_t column) const
    {
        return *std::max_element(rows.begin(), rows.end(),
                                 [&](const auto& a, const auto& b) { return a.at(column) < b.at(column); });
    }
};

inline TextTable readTable(const std::string& text, std::size_t columns)
{
    TextTable table;
    for (const std::string& line : crlfLines(text)) {
        if (line.starts_with("#")) {
            EXPECT_TRUE(table.rows.empty()) << "header line after the data: " << line;
            table.header.push_back(line);
        } else {
            table.rows.push_back(numbers(line));
            EXPECT_EQ(table.rows.back().size(), columns) << line;
            EXPECT_EQ(static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')), columns - 1) << line;
        }
    }
    return table;
}

// The words of a command line split at blanks; the word "" stands for an
// empty argument, as a shell reads it.
inline std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> result;
    for (std::string word; in >> word;)
        result.push_back(word == "\"\"" ? std::string() : word);
    return result;
}

// Standard streams (0, 1, 2) a program is started without.
using ClosedStreams = std::vector<int>;

// Starts the program with an argument list, no shell between, in the folder,
// its output and messages going to files unless they are to be closed. The
// stop signals start with their default handling, whatever the test runner
// was given.
inline pid_t startProgram(const fs::path& program, const std::vector<std::string>& args, const fs::path& folder,
                          const fs::path& out, const fs::path& err, const ClosedStreams& closed = {})
{
    std::vector<std::string> texts = {program.string()};
    texts.insert(texts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (int stream : closed)
        posix_spawn_file_actions_addclose(&actions, stream);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int failure = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(failure, 0) << std::strerror(failure);
    return failure == 0 ? pid : -1;
}

// The exit code of the process; -1 when a signal ended it.
inline int exitCodeOf(pid_t pid)
{
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether the process has not ended yet; it stays to be waited for.
inline bool stillRunning(pid_t pid)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// The processes the process started, as the kernel lists them.
inline std::vector<pid_t> childrenOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    for (pid_t child; in >> child;)
        children.push_back(child);
    return children;
}

// Kills a started process that the test leaves without waiting for it (after
// a failed assertion), and its children first: a run held for a test never
// outlives the test.
class KilledIfLeft {
public:
    explicit KilledIfLeft(pid_t pid) : pid_(pid) {}
    ~KilledIfLeft()
    {
        if (!stillRunning(pid_))
            return;
        for (pid_t child : childrenOf(pid_))
            kill(child, SIGKILL);
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    KilledIfLeft(const KilledIfLeft&) = delete;
    KilledIfLeft& operator=(const KilledIfLeft&) = delete;

private:
    pid_t pid_;
};

// Waits until the file holds the text, woken by the changes in its folder
// rather than by the clock; false when the process ended first (its ending
// closes the files it wrote, which wakes the wait too).
inline bool waitForText(const fs::path& file, const std::string& text, pid_t pid)
{
    const int changes = inotify_init1(IN_CLOEXEC);
    if (changes < 0 || inotify_add_watch(changes, file.parent_path().c_str(),
                                         IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        ADD_FAILURE() << "cannot watch " << file.parent_path() << ": " << std::strerror(errno);
        if (changes >= 0)
            close(changes);
        return false;
    }
    bool found = false;
    while (!(found = contains(fileText(file), text)) && stillRunning(pid)) {
        char events[4096];
        if (read(changes, events, sizeof events) < 0 && errno != EINTR)
            break;
    }
    close(changes);
    return found;
}

// Each test runs the program in an empty folder "work"; its messages are kept
// beside that folder, so that "work" holds only what the program wrote.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("grainex-cli-" + std::to_string(getpid()) + "-" + test->name());
        fs::remove_all(root_);
        fs::create_directories(work());
        // The program looks for the user's copy of the element table in the
        // configuration folder: each test has its own, empty unless it fills it.
        setenv("XDG_CONFIG_HOME", userConfig().parent_path().c_str(), 1);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path work() const { return root_ / "work"; }
    fs::path userConfig() const { return root_ / "config" / "grainex64"; }
    std::string workFile(const std::string& name) const { return fileText(work() / name); }
    std::vector<std::string> workListing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(work()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path outPath() const { return root_ / "out.txt"; }
    fs::path errPath() const { return root_ / "err.txt"; }
    pid_t start(const std::vector<std::string>& args, const fs::path& program = GRAINEX_CLI,
                const ClosedStreams& closed = {}) const
    {
        return startProgram(program, args, work(), outPath(), errPath(), closed);
    }
    RunResult run(const std::vector<std::string>& args, const fs::path& program = GRAINEX_CLI) const
    {
        const int exitCode = exitCodeOf(start(args, program));
        return {exitCode, fileText(outPath()), fileText(errPath())};
    }
    RunResult run(const std::string& line, const fs::path& program = GRAINEX_CLI) const
    {
        return run(words(line), program);
    }
    // The exit code of the batch tool started without the streams.
    int runWithout(const ClosedStreams& closed, const std::string& line) const
    {
        return exitCodeOf(start(words(line), GRAINEX_CLI, closed));
    }

    fs::path root_;
};

}  // namespace clitest
