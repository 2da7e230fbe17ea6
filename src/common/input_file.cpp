#include "common/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/memory_budget.h"

namespace grainex {
namespace {

// Why a file of this kind is not read; empty for a regular file.
std::string kindRefusal(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISFIFO(mode))
        return "it is a FIFO, not a regular file";
    if (S_ISCHR(mode))
        return "it is a character device, not a regular file";
    if (S_ISBLK(mode))
        return "it is a block device, not a regular file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a regular file";
    return "it is not a regular file";
}

std::string tooLarge(std::uint64_t bytes, std::uint64_t budget)
{
    return "it holds " + std::to_string(bytes) + " bytes, more than the " + std::to_string(budget) +
           " bytes of memory available";
}

}  // namespace

InputFile::~InputFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool InputFile::open(const std::filesystem::path& path, std::string& error)
{
    // The kind is known before the opening, which a device may answer in its
    // own way; what is opened is checked again, as the name may have been
    // changed meanwhile. O_NONBLOCK keeps the opening of a FIFO from waiting.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (error = kindRefusal(status.st_mode); !error.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const std::uint64_t budget = availableMemoryBytes();
    if (::fstat(fd, &status) != 0)
        error = std::strerror(errno);
    else if (error = kindRefusal(status.st_mode); error.empty() && static_cast<std::uint64_t>(status.st_size) > budget)
        error = tooLarge(static_cast<std::uint64_t>(status.st_size), budget);
    if (!error.empty()) {
        ::close(fd);
        return false;
    }
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(status.st_size);
    budget_ = budget;
    bytesRead_ = 0;
    return true;
}

bool InputFile::read(char* buffer, std::size_t count, std::size_t& got, std::string& error)
{
    ssize_t n;
    do
        n = ::read(fd_, buffer, count);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        error = std::strerror(errno);
        return false;
    }
    got = static_cast<std::size_t>(n);
    bytesRead_ += got;
    if (bytesRead_ > budget_) {
        error = "it grew past the " + std::to_string(budget_) + " bytes of memory available while it was read";
        return false;
    }
    return true;
}

bool InputFile::readRest(std::string& text, std::string& error)
{
    // The size known beforehand spares the copies of a growing text; a file
    // that grows meanwhile is still read to its end.
    text.reserve(text.size() + static_cast<std::size_t>(size_ - std::min(bytesRead_, size_)));
    char chunk[1 << 16];
    std::size_t got = 0;
    do {
        if (!read(chunk, sizeof chunk, got, error))
            return false;
        text.append(chunk, got);
    } while (got > 0);
    return true;
}

}  // namespace grainex
