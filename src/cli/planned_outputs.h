#pragma once
// The files a command writes: their options, opened (or checked) before the
// long work begins, and written in order, each as soon as its result is there.
#include <CLI/CLI.hpp>

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/checked_output.h"
#include "cli/command_files.h"
#include "cli/console_host.h"
#include "cli/output_kinds.h"

namespace grainex::cli {

// The output options of a subcommand as they stand on the command line.
class OutputOptions {
public:
    // Declares an option for each kind named; with --save-nodes its
    // --description, with --pdh its --pdh-split, with --save-diffraction its
    // columns --x and --y, with --rdh its --search-center.
    void add(CLI::App& command, std::initializer_list<std::string_view> kinds);

    bool asked(const OutputKind& kind) const;
    const std::string& target(const OutputKind& kind) const;
    // The furthest calculation whose file is asked for.
    std::optional<Calculation> lastCalculation() const;
    // The texts of the files, dated now. Throws CommandError for an option
    // of a file that is not asked for: --description without --save-nodes,
    // --pdh-split without --pdh, --x or --y without --save-diffraction.
    FileTexts fileTexts() const;
    // "Always search center" for the radial distribution histogram. Throws
    // CommandError when it is given without --rdh.
    bool searchCenter() const;

private:
    static std::size_t indexOf(const OutputKind& kind);
    void addColumnOptions(CLI::App& command);
    bool asked(std::string_view kind) const { return asked(outputKind(kind)); }

    std::array<std::string, kOutputKindCount> targets_;
    std::array<const CLI::Option*, kOutputKindCount> options_{};
    std::vector<std::string> description_;
    bool pdhSplit_ = false;
    std::string xColumn_ = "2theta", yColumn_ = "s";
    bool searchCenter_ = false;
    const CLI::Option *descriptionOption_ = nullptr, *pdhSplitOption_ = nullptr, *xOption_ = nullptr,
                      *yOption_ = nullptr, *searchCenterOption_ = nullptr;
};

class PlannedOutputs {
public:
    // Adds every file asked for, with the files saved beside it as the texts
    // shape them, to the command's files, checks them all and opens every
    // table, so that an output that would destroy another file or cannot be
    // written ends the command before the long work and before any file is
    // written. Throws CommandError.
    PlannedOutputs(const OutputOptions& options, const FileTexts& texts, CommandFiles& files);

    // Writes every file in order, computing the results they need first.
    // Returns the exit status; the host has shown what went wrong.
    int write(Workbench& bench, const CalcSettings& settings, const FileTexts& texts, ConsoleHost& host);

private:
    struct Planned {
        const OutputKind* kind;
        std::string target;
        std::unique_ptr<CheckedOutput> table;  // nothing for a program's file
    };
    std::vector<Planned> planned_;
    bool searchCenter_;
};

// The save dialog's file description, one line for each time the option is given.
CLI::Option* addDescriptionOption(CLI::App& command, std::vector<std::string>& lines);
// "pdhsepfiles": a biatomic histogram as three files and their summary.
CLI::Option* addPdhSplitOption(CLI::App& command, bool& split);

}  // namespace grainex::cli
