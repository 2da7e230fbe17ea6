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

private:
    [[noreturn]] void fail(const std::string& reason) const;

    std::filesystem::path target_;
    OutputFile file_;
};

}  // namespace grainex::cli
