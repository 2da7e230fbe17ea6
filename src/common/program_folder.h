#pragma once
// The folder of the running program, where its data files (the element table)
// are installed beside it.
#include <filesystem>

namespace grainex {

// Empty when the system does not say where the program is.
std::filesystem::path programFolder();

}  // namespace grainex
