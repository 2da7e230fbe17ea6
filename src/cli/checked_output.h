#pragma once
// An output of the batch tool: the program's output file (written whole or
// not at all), whose failures end the command. Opening at once shows an
// unwritable target before any long calculation runs.
#include <filesystem>
#include <ostream>

#include "common/output_file.h"

namespace grainex::cli {

class CheckedOutput {
public:
    // Throws CommandError "cannot write <target>: <reason>".
    explicit CheckedOutput(std::filesystem::path target);

    std::ostream& stream() { return file_.stream(); }
    // Replaces the target by the text written; throws CommandError.
    void commit();

    // Refuses, as opening would, a target that cannot be written, and leaves
    // nothing behind: for a file that another part of the program saves. A
    // pipe or a device is not tried: opening it would end its reader's input.
    static void checkWritable(const std::filesystem::path& target);
    // A pipe, a device or a socket: written in place, if at all.
    static bool writtenInPlace(const std::filesystem::path& target);

private:
    [[noreturn]] void fail(const std::string& reason) const;

    std::filesystem::path target_;
    OutputFile file_;
};

}  // namespace grainex::cli
