#pragma once
// A file the program writes. A regular file (or a new one) appears whole or
// not at all: its text goes to a temporary beside it, which replaces it on
// commit(). A character device or a pipe (/dev/null, /dev/stdout on a
// terminal or a pipe, a shell's process substitution) is written in place, as
// any program writes to it. An existing file that the user may not write is
// refused, although the folder would let a temporary replace it.
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "common/atomic_file.h"

namespace grainex {

class OutputFile {
public:
    OutputFile();
    // Removes the temporary of an output that was never committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False, with the reason in error, when the target cannot be written: a
    // folder or another kind of file, an existing file without write
    // permission, or a folder where no temporary can be made.
    bool open(const std::filesystem::path& target, std::string& error);
    // The text of the file; a regular file's stream can seek.
    std::ostream& stream();
    // Replaces the target by the text written, or ends writing to a device or
    // pipe. False, with the reason in error, when a write failed; the target
    // is then as it was.
    bool commit(std::string& error);

    // For a program that must end at once: removes the temporaries of all
    // outputs not committed, keeps new ones from being made and ends the
    // process with the status, without unwinding.
    [[noreturn]] static void abandonAllAndExit(int status);

    // For a program that is being stopped: from now on no output is
    // committed; commit() leaves the target as it was and fails with
    // kTerminatedMessage. Safe in a signal handler.
    static void refuseCommits() noexcept;

    // For a process that computes what another one writes (a rank of an MPI
    // job other than the first): from now on open() accepts any target
    // without touching it, and the text is dropped.
    static void writeNowhere(bool nowhere);

private:
    class NowhereBuffer;

    bool nowhere_ = false;
    std::unique_ptr<NowhereBuffer> nowhereBuffer_;
    std::unique_ptr<std::ostream> nowhereStream_;
    bool inPlace_ = false;
    AtomicFile file_;       // the target is a regular file or a new one
    std::ofstream stream_;  // the target is a device or a pipe
};

// Whether the two names lead to one file: the same file for names that both
// exist (hard links too), else the same path once links and "." and ".." are
// resolved.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace grainex
