#include "common/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
#include <streambuf>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace grainex {
namespace fs = std::filesystem;
namespace {

constexpr int kNameAttempts = 100;
// Keeps ".<name>.XXXXXX" within the 255 bytes a file name may have.
constexpr std::size_t kNameStemLimit = 200;
constexpr std::size_t kBufferSize = std::size_t{1} << 16;

std::string systemError(int number)
{
    return number != 0 ? std::strerror(number) : "write error";
}

std::string randomSuffix()
{
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string suffix(6, ' ');
    for (char& letter : suffix)
        letter = kLetters[pick(generator)];
    return suffix;
}

// A hidden name beside the destination: ".<name>.XXXXXX".
fs::path temporaryCandidate(const fs::path& destination)
{
    const std::string name = destination.filename().string().substr(0, kNameStemLimit);
    return destination.parent_path() / ("." + name + "." + randomSuffix());
}

// The file that the target names: a link to a regular file is followed, so the
// link keeps pointing at the new text.
fs::path destinationOf(const fs::path& target, const fs::file_status& status)
{
    if (!fs::is_regular_file(status))
        return target;
    std::error_code error;
    fs::path resolved = fs::canonical(target, error);
    return error ? target : resolved;
}

// A temporary that replaces an existing file starts readable by its owner
// alone and is given the file's permissions before any text is in it; one
// for a new file has those of any new file (0666 less the umask).
constexpr mode_t kReplacementStartMode = S_IRUSR | S_IWUSR;
constexpr mode_t kNewFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;

// Gives the temporary the group and the permission bits of the file it will
// replace; false, with errno set, when it cannot. The group stays the
// writer's where the system does not let it change (a group the user is not
// in): its bits are then no wider than the bits of others, so that the
// writer's group does not gain what the file's group had.
bool takeOverAccess(int temporary, const struct stat& replaced)
{
    mode_t mode = replaced.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
    if (::fchown(temporary, static_cast<uid_t>(-1), replaced.st_gid) != 0) {
        if (errno != EPERM)
            return false;
        mode &= S_IRWXU | S_IRWXO | ((mode & S_IRWXO) << 3);
    }
    return ::fchmod(temporary, mode) == 0;
}

// Creates the temporary only if its name is free and opens it for writing:
// exclusive creation fails with EEXIST when anything, a dangling link too,
// has the name. Null, with errno set, when it cannot be made.
std::FILE* createTemporary(const fs::path& candidate, const struct stat* replaced)
{
    const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                  replaced ? kReplacementStartMode : kNewFileMode);
    if (descriptor < 0)
        return nullptr;
    if (!replaced || takeOverAccess(descriptor, *replaced))
        if (std::FILE* file = ::fdopen(descriptor, "wb"))
            return file;
    const int failure = errno;
    ::close(descriptor);
    ::unlink(candidate.c_str());
    errno = failure;
    return nullptr;
}

}  // namespace

// Collects the text in a block of its own and hands it to the C file in whole
// blocks, remembering the first failure for commit().
class AtomicFile::Buffer : public std::streambuf {
public:
    Buffer() : space_(kBufferSize) { setp(space_.data(), space_.data() + space_.size()); }
    ~Buffer() override
    {
        if (file_)
            std::fclose(file_);
    }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    void attach(std::FILE* file)
    {
        file_ = file;
        failure_.reset();
        std::setvbuf(file_, nullptr, _IONBF, 0);
        setp(space_.data(), space_.data() + space_.size());
    }

    // Writes out the text held and closes the file; false, with the reason,
    // when this or an earlier write failed.
    bool close(std::string& error)
    {
        if (!file_)
            return true;
        drain();
        errno = 0;
        if (std::fclose(file_) != 0)
            fail();
        file_ = nullptr;
        if (failure_)
            error = systemError(*failure_);
        return !failure_;
    }

protected:
    int_type overflow(int_type c) override
    {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }
    // Seeking writes out the text held first: a header's size tag is filled
    // in after the data that follow it.
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override
    {
        const pos_type failed(off_type(-1));
        if (!(which & std::ios_base::out) || !drain())
            return failed;
        const int whence = direction == std::ios_base::beg   ? SEEK_SET
                           : direction == std::ios_base::cur ? SEEK_CUR
                                                             : SEEK_END;
        if (std::fseek(file_, static_cast<long>(offset), whence) != 0)
            return failed;
        return pos_type(off_type(std::ftell(file_)));
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override
    {
        return seekoff(off_type(position), std::ios_base::beg, which);
    }

private:
    bool drain()
    {
        const auto held = static_cast<std::size_t>(pptr() - pbase());
        if (!file_ || failure_)
            return false;
        errno = 0;
        if (held > 0 && std::fwrite(pbase(), 1, held, file_) != held)
            fail();
        setp(space_.data(), space_.data() + space_.size());
        return !failure_;
    }
    void fail()
    {
        if (!failure_)
            failure_ = errno;
    }

    std::FILE* file_ = nullptr;
    std::vector<char> space_;
    std::optional<int> failure_;  // errno of the first failed write or close
};

AtomicFile::AtomicFile() : buffer_(std::make_unique<Buffer>()), stream_(buffer_.get()) {}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::open(const fs::path& target, std::string& error)
{
    discard();
    std::error_code ignored;
    const fs::file_status status = fs::status(target, ignored);
    if (fs::is_directory(status)) {
        error = std::strerror(EISDIR);
        return false;
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = "not a regular file";
        return false;
    }
    destination_ = destinationOf(target, status);
    struct stat replaced {};
    const bool replacing = ::stat(destination_.c_str(), &replaced) == 0;
    // A name that is taken is left alone: another one is drawn.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path candidate = temporaryCandidate(destination_);
        errno = 0;
        if (std::FILE* file = createTemporary(candidate, replacing ? &replaced : nullptr)) {
            buffer_->attach(file);
            stream_.clear();
            temporary_ = candidate;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    error = systemError(errno);
    return false;
}

bool AtomicFile::commit(std::string& error)
{
    if (temporary_.empty()) {
        error = "the file is not open";
        return false;
    }
    stream_.flush();
    if (!buffer_->close(error)) {
        discard();
        return false;
    }
    std::error_code renameError;
    fs::rename(temporary_, destination_, renameError);
    if (renameError) {
        error = renameError.message();
        discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void AtomicFile::discard()
{
    std::string ignoredReason;
    buffer_->close(ignoredReason);
    if (temporary_.empty())
        return;
    std::error_code ignored;
    fs::remove(temporary_, ignored);
    temporary_.clear();
}

}  // namespace grainex
