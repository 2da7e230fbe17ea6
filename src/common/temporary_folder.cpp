#include "common/temporary_folder.h"

#include <cstdlib>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace grainex {
namespace fs = std::filesystem;

fs::path temporaryFolder()
{
    const fs::path fallback = "/tmp";
    const char* named = std::getenv("TMPDIR");
    if (!named || *named == '\0')
        return fallback;
    std::error_code error;
    const fs::path folder = fs::canonical(named, error);
    // The effective ids decide, as they do when the folder is written.
    if (error || !fs::is_directory(folder, error) ||
        ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return fallback;
    return folder;
}

}  // namespace grainex
