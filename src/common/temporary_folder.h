#pragma once
// Where the program makes its short-lived files and folders (the fit link's
// socket folder): TMPDIR when it names a folder the user may write in, else
// the system's /tmp. An unset, empty or stale TMPDIR must not send them to
// the working folder or, for root, to "/".
#include <filesystem>

namespace grainex {

// TMPDIR as an absolute path without links when it is a folder that the
// process may enter and create files in; else "/tmp".
std::filesystem::path temporaryFolder();

}  // namespace grainex
