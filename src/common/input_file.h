#pragma once
// A file that a reader takes into memory, named by a user or by another file.
// Only a regular file is read: a folder has no text, a FIFO would wait for a
// writer, and a device such as /dev/zero never ends. A file larger than the
// memory available (common/memory_budget.h) is refused before a byte of it is
// read, and one that grows past it while it is read is refused then.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace grainex {

class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False, with the reason in error, when the file cannot be opened, is not
    // a regular file, or holds more bytes than the memory available.
    bool open(const std::filesystem::path& path, std::string& error);

    // Up to `count` more bytes into buffer: how many were read, 0 at the end
    // of the file. False, with the reason in error, when reading fails or
    // the bytes read so far pass the memory available at the opening.
    bool read(char* buffer, std::size_t count, std::size_t& got, std::string& error);
    // The rest of the file appended to text.
    bool readRest(std::string& text, std::string& error);

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::uint64_t budget_ = 0;
    std::uint64_t bytesRead_ = 0;
};

}  // namespace grainex
