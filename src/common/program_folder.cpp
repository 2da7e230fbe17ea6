#include "common/program_folder.h"

#include <system_error>

namespace grainex {

std::filesystem::path programFolder()
{
    // Linux names the executable of every process by this link.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace grainex
