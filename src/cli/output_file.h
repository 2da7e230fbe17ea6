#pragma once
// An output of the batch tool. A regular file (or a new one) appears whole or
// not at all: its text goes to a temporary beside it, which replaces it on
// commit(). A character device or a pipe (/dev/null, /dev/stdout on a
// terminal or a pipe, a shell's process substitution) is written in place, as
// any program writes to it. Opening at once shows an unwritable target before
// any long calculation runs.
#include <filesystem>
#include <fstream>
#include <ostream>

#include "common/atomic_file.h"

namespace grainex::cli {

class OutputFile {
public:
    // Throws CommandError "cannot write <target>: <reason>"; a folder or any
    // other kind of file is refused.
    explicit OutputFile(std::filesystem::path target);
    // Removes the temporary of an output that was never committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::ostream& stream();
    // Replaces the target by the text written, or ends writing to a stream;
    // throws CommandError.
    void commit();

    // For a program that must end at once: removes the temporaries of all
    // outputs not committed, keeps new ones from being made and ends the
    // process with the status, without unwinding.
    [[noreturn]] static void abandonAllAndExit(int status);

private:
    [[noreturn]] void fail(const std::string& reason) const;

    std::filesystem::path target_;
    bool inPlace_;
    AtomicFile file_;       // the target is a regular file or a new one
    std::ofstream stream_;  // the target is a device or a pipe
};

// Whether the two names lead to one file: the same file for names that both
// exist (hard links too), else the same path once links and "." and ".." are
// resolved.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace grainex::cli
