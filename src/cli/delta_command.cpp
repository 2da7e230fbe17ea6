#include "cli/delta_command.h"

#include <memory>

#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/loaded_source.h"
#include "diffraction/diff_files.h"

namespace grainex::cli {
namespace {

struct DeltaOptions {
    std::string pair, ideal, modified, target, bin = "0.0625";
    bool normalised = false;
    const CLI::Option *pairOption = nullptr, *idealOption = nullptr, *modifiedOption = nullptr;
};

// The ideal and the modified model: both from a pair file, or the modified
// list taken from a second nodes file.
bool loadedPair(const DeltaOptions& options, Workbench& bench, FileTexts& texts, CalcHost& host)
{
    if (given(options.pairOption)) {
        if (!loadNodes(options.pair, bench, texts, host))
            return false;
        if (bench.model.nodesMod.empty())
            throw CommandError("option --pair: " + options.pair + " holds no modified model");
        return true;
    }
    if (!given(options.idealOption) || !given(options.modifiedOption))
        throw CommandError("option --pair, or both --ideal and --modified, are needed");
    // The modified model's atoms are named by the same table as the ideal one's.
    Workbench modified;
    modified.elements = bench.elements;
    FileTexts modifiedTexts;
    if (!loadNodes(options.ideal, bench, texts, host) || !loadNodes(options.modified, modified, modifiedTexts, host))
        return false;
    bench.model.nodesMod = std::move(modified.model.nodesIni);
    bench.model.currIsModified = true;
    return true;
}

void checkFiles(const DeltaOptions& options)
{
    CommandFiles files;
    readsElementTable(files);
    struct Input {
        const CLI::Option* option;
        const std::string& name;
    };
    for (const Input& input : {Input{options.pairOption, options.pair}, Input{options.idealOption, options.ideal},
                               Input{options.modifiedOption, options.modified}})
        if (given(input.option))
            files.read(input.option->get_name(), input.name, CommandFiles::Holds::Nodes);
    files.written("--save-delta", options.target);
    files.check();
}

int runDelta(const DeltaOptions& options, ConsoleHost& host)
{
    checkFiles(options);
    Workbench bench;
    FileTexts texts;
    stampLocalDateTime(texts);
    if (!readElementTable(bench.elements, host))
        return kExitRefused;
    if (!loadedPair(options, bench, texts, host) ||
        !bench.runDelta({numberValue(options.bin), options.normalised}, host))
        return host.terminated() ? kExitCancelled : kExitRefused;
    return saveDr(options.target, bench.delta, resultFileModel(texts, bench.model), host) ? kExitSuccess : kExitRefused;
}

constexpr const char* kDeltaFooter =
    "delta(r) is the relative change of the mean pair distance in each bin; the file is\n"
    "written whole or not at all.\n"
    "Exit status: 0 done, 2 bad input, a refused calculation or an unwritable output,\n"
    "130, 143, 129 stopped by SIGINT (Ctrl-C), SIGTERM, SIGHUP.";

}  // namespace

CommandRunner addDeltaCommand(CLI::App& app)
{
    CLI::App* command = app.add_subcommand("delta", "delta(r) of a modified model against its ideal one");
    command->footer(kDeltaFooter);
    auto options = std::make_shared<DeltaOptions>();
    DeltaOptions& o = *options;
    CLI::Option* pair =
        command->add_option("--pair", o.pair, "pair file (.bap): the ideal and the modified model")->type_name("FILE");
    CLI::Option* ideal = command->add_option("--ideal", o.ideal, "the ideal model's nodes file")->type_name("FILE");
    CLI::Option* modified =
        command->add_option("--modified", o.modified, "the modified model's nodes file, atoms in the same order")
            ->type_name("FILE");
    pair->excludes(ideal)->excludes(modified);
    o.pairOption = pair;
    o.idealOption = ideal;
    o.modifiedOption = modified;
    command->add_option("--save-delta", o.target, "the delta(r) file (.dr)")->type_name("FILE")->required();
    addNumberOption(*command, "--bin", o.bin, "bin width, angstrom")->capture_default_str();
    command->add_flag("--normalised", o.normalised, "r in units of the last bin that holds a pair");
    return {command, [options](ConsoleHost& host) { return runDelta(*options, host); }};
}

}  // namespace grainex::cli
