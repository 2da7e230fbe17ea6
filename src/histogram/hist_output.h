#pragma once
// Histogram files are written whole or not at all: the text goes to a
// temporary beside the target, which replaces the target when it is complete.
#include <filesystem>
#include <string>
#include <string_view>

#include "common/atomic_file.h"

namespace grainex {

// Opens the temporary of target. False, with the reason, when the target is a
// folder or not a regular file, when its folder takes no new file, or when
// the target exists and may not be written: a file the user protected is not
// replaced behind their back.
bool openOutput(AtomicFile& file, const std::filesystem::path& target, std::string& reason);
// Writes the text and puts the file in place of the target.
bool commitOutput(AtomicFile& file, std::string_view text, std::string& reason);

}  // namespace grainex
