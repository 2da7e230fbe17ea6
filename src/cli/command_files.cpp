#include "cli/command_files.h"

#include <filesystem>
#include <optional>

#include "cli/checked_output.h"
#include "cli/exit_status.h"
#include "cli/loaded_source.h"
#include "common/output_file.h"
#include "common/text_lines.h"
#include "histogram/hist_files.h"
#include "model/nodes_file.h"

namespace grainex::cli {
namespace {

namespace fs = std::filesystem;

// A pair file or a summary is a few lines; a larger file is left to its load.
constexpr std::uintmax_t kListFileLimit = std::uintmax_t{1} << 20;

// The text of a file that lists others. A pipe or a device is not read: its
// text would be lost to the load.
std::string listText(const std::string& name)
{
    std::error_code error;
    if (!fs::is_regular_file(name, error) || fs::file_size(name, error) > kListFileLimit || error)
        return {};
    std::string text, reason;
    return readWholeFile(name, text, reason) ? text : std::string();
}

// The files that a file read names, as its load takes them.
std::vector<std::string> namedFiles(const std::string& name, CommandFiles::Holds holds)
{
    if (holds == CommandFiles::Holds::Nodes && isPairFile(name)) {
        const auto entries = pairFileEntries(listText(name), name);
        return entries ? std::vector<std::string>(entries->begin(), entries->end()) : std::vector<std::string>();
    }
    if (holds == CommandFiles::Holds::Histogram && isSummaryName(name))
        return summaryEntries(listText(name), name);
    return {};
}

// "options --xyz and --pdh", "IN and OUT".
std::string bothNamers(const std::string& a, const std::string& b)
{
    return (a.starts_with("--") && b.starts_with("--") ? "options " : "") + a + " and " + b;
}

}  // namespace

std::string CommandFiles::NamedFile::shown() const
{
    return note.empty() ? name : name + " (" + note + ")";
}

void CommandFiles::read(const std::string& option, const std::string& name, Holds holds)
{
    read_.push_back({option, name, ""});
    for (const std::string& file : namedFiles(name, holds))
        read_.push_back({option, file, "named in " + name});
}

void CommandFiles::written(const std::string& option, const std::string& name)
{
    written(option, name, {name});
}

void CommandFiles::written(const std::string& option, const std::string& given, const std::vector<std::string>& files)
{
    if (given.empty())
        throw CommandError("option " + option + " needs a file name");
    for (const std::string& file : files)
        written_.push_back({option, file, file == given ? "" : "saved with " + given});
}

void CommandFiles::check() const
{
    for (auto output = written_.begin(); output != written_.end(); ++output) {
        for (auto earlier = written_.begin(); earlier != output; ++earlier) {
            if (!sameFile(earlier->name, output->name))
                continue;
            const std::string files = earlier->shown() + " and " + output->shown();
            if (earlier->option == output->option)
                throw CommandError("option " + output->option + " writes one file twice: " + files);
            throw CommandError(bothNamers(earlier->option, output->option) + " name the same file: " + files);
        }
        // A pipe or a device passes what is written on; it holds no input.
        if (CheckedOutput::writtenInPlace(output->name))
            continue;
        for (const NamedFile& input : read_)
            if (sameFile(input.name, output->name))
                throw CommandError(bothNamers(input.option, output->option) + " name the same file: " +
                                   output->shown() + " would replace the input " + input.shown());
    }
    for (const NamedFile& output : written_)
        CheckedOutput::checkWritable(output.name);
}

}  // namespace grainex::cli
