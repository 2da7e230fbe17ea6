#include "histogram/hist_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace grainex {
namespace {

// Opening for appending changes nothing in the file, and fails exactly when
// the user may not write it.
bool existingFileWritable(const std::filesystem::path& target, std::string& reason)
{
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(target, ignored))
        return true;
    errno = 0;
    std::FILE* file = std::fopen(target.c_str(), "ab");
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    std::fclose(file);
    return true;
}

}  // namespace

bool openOutput(AtomicFile& file, const std::filesystem::path& target, std::string& reason)
{
    return existingFileWritable(target, reason) && file.open(target, reason);
}

bool commitOutput(AtomicFile& file, std::string_view text, std::string& reason)
{
    file.stream().write(text.data(), static_cast<std::streamsize>(text.size()));
    return file.commit(reason);
}

}  // namespace grainex
