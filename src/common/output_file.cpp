#include "common/output_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <vector>

#include "common/calc_host.h"

namespace grainex {
namespace fs = std::filesystem;
namespace {

// The temporaries of the outputs not committed yet. One lock covers their
// making, commit and removal, so that a forced exit finds every one there is.
struct Unfinished {
    std::mutex mutex;
    std::vector<fs::path> temporaries;

    void forget(const fs::path& temporary) { std::erase(temporaries, temporary); }
};

Unfinished& unfinished()
{
    static Unfinished outputs;
    return outputs;
}

std::string lastSystemError()
{
    return errno != 0 ? std::strerror(errno) : "write error";
}

bool writtenInPlace(const fs::path& target)
{
    std::error_code ignored;
    const fs::file_status status = fs::status(target, ignored);
    return fs::is_character_file(status) || fs::is_fifo(status);
}

// A file that exists must be writable by the user: the rename of a temporary
// would replace it even when it is write-protected. Opening it for appending
// asks the system without changing the file.
bool existingFileWritable(const fs::path& target, std::string& error)
{
    std::error_code ignored;
    if (!fs::is_regular_file(target, ignored))
        return true;
    errno = 0;
    std::FILE* file = std::fopen(target.c_str(), "ab");
    if (!file) {
        error = lastSystemError();
        return false;
    }
    std::fclose(file);
    return true;
}

// The path with its links, "." and ".." resolved as far as it exists.
fs::path resolvedPath(const fs::path& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error)
        return path.lexically_normal();
    const fs::path resolved = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

std::atomic<bool> writingNowhere{false};
// Set from a signal handler: a lock-free atomic is all it may touch.
std::atomic<bool> commitsRefused{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

// Accepts every character and every seek, and keeps nothing.
class OutputFile::NowhereBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    pos_type seekoff(off_type, std::ios::seekdir, std::ios::openmode) override { return 0; }
    pos_type seekpos(pos_type, std::ios::openmode) override { return 0; }
};

OutputFile::OutputFile() = default;

void OutputFile::writeNowhere(bool nowhere)
{
    writingNowhere.store(nowhere);
}

OutputFile::~OutputFile()
{
    if (inPlace_ || nowhere_)
        return;
    const std::lock_guard lock(unfinished().mutex);
    unfinished().forget(file_.temporaryPath());
    file_.discard();
}

bool OutputFile::open(const fs::path& target, std::string& error)
{
    nowhere_ = writingNowhere.load();
    if (nowhere_) {
        nowhereBuffer_ = std::make_unique<NowhereBuffer>();
        nowhereStream_ = std::make_unique<std::ostream>(nowhereBuffer_.get());
        return true;
    }
    inPlace_ = writtenInPlace(target);
    if (inPlace_) {
        errno = 0;
        stream_.open(target, std::ios::binary);
        if (!stream_)
            error = lastSystemError();
        return static_cast<bool>(stream_);
    }
    if (!existingFileWritable(target, error))
        return false;
    const std::lock_guard lock(unfinished().mutex);
    unfinished().forget(file_.temporaryPath());
    if (!file_.open(target, error))
        return false;
    unfinished().temporaries.push_back(file_.temporaryPath());
    return true;
}

std::ostream& OutputFile::stream()
{
    if (nowhere_)
        return *nowhereStream_;
    return inPlace_ ? static_cast<std::ostream&>(stream_) : file_.stream();
}

void OutputFile::refuseCommits() noexcept
{
    commitsRefused.store(true);
}

bool OutputFile::commit(std::string& error)
{
    if (nowhere_)
        return true;
    if (commitsRefused.load()) {
        error = kTerminatedMessage;
        if (inPlace_)
            stream_.close();
        return false;
    }
    if (inPlace_) {
        errno = 0;
        stream_.close();
        if (!stream_)
            error = lastSystemError();
        return static_cast<bool>(stream_);
    }
    const std::lock_guard lock(unfinished().mutex);
    unfinished().forget(file_.temporaryPath());
    return file_.commit(error);
}

void OutputFile::abandonAllAndExit(int status)
{
    // The lock is never given back: no output is made or committed any more.
    unfinished().mutex.lock();
    for (const fs::path& temporary : unfinished().temporaries) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    std::_Exit(status);
}

bool sameFile(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    if (fs::exists(a, error) && fs::exists(b, error))
        return fs::equivalent(a, b, error);
    return resolvedPath(a) == resolvedPath(b);
}

}  // namespace grainex
