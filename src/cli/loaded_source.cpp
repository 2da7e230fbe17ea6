#include "cli/loaded_source.h"

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/diff_open.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "common/data_folders.h"
#include "common/number_text.h"
#include "common/program_folder.h"
#include "common/text_lines.h"
#include "histogram/hist_files.h"
#include "histogram/pdh_text.h"
#include "model/nodes_file.h"

namespace grainex::cli {
namespace {

std::vector<std::string> elementNames(const ElementTable& table)
{
    std::vector<std::string> names;
    names.reserve(table.size());
    for (const StScatEquPrm& element : table)
        names.push_back(element.name);
    return names;
}

// The size field: what a file of atoms sets, else its header's text.
std::string radiusTextOf(const NodesLoad& load)
{
    if (!load.radiusText.empty())
        return load.radiusText;
    return load.header ? load.header->radiusText : defaultNumText(load.grainPrm.radius);
}

LatticeSource fieldsOf(const NodesLoad& load, FileTexts& texts)
{
    texts.radiusText = radiusTextOf(load);
    if (!load.header)
        return LatticeSource::None;
    texts.latticeText = load.header->latticeText;
    return LatticeSource::File;
}

// The summary as "Show current parameters" prints it, one log line a line.
void logSummary(const StResPdh& pdh, CalcHost& host)
{
    std::ostringstream summary;
    summary << pdh;
    TextLines lines(summary.view());
    std::string_view line;
    while (lines.next(line))
        host.log(std::string(line));
}

// A text file's header sets the model's fields and structure, as the main
// window's header reader sets its controls.
LatticeSource applyHeader(const HeaderRead& header, GrainModel& model, FileTexts& texts)
{
    applyHeaderRead(header, model.grainPrm);
    model.generator = makeHeaderGenerator(header, model.grainPrm);
    texts.latticeText = header.latticeText;
    texts.radiusText = header.radiusText;
    return LatticeSource::File;
}

// A binary file keeps the lattice parameter of its model and the number of
// its histograms, one for a monoatomic model.
LatticeSource applyBinaryFacts(const HistLoad& load, GrainModel& model, FileTexts& texts)
{
    model.grainPrm.biatomic = !load.result.monoatomic;
    texts.radiusText = defaultNumText(model.grainPrm.radius);
    if (!load.storedLattPrm)
        return LatticeSource::None;
    model.grainPrm.lattPrm = *load.storedLattPrm;
    texts.latticeText = defaultNumText(*load.storedLattPrm);
    return LatticeSource::File;
}

// The folder of the table that is read.
std::filesystem::path elementTableFolder()
{
    const std::filesystem::path program = programFolder();
    return dataFileFolder(dataFoldersOf(userConfigFolder(), program), kElementTableFile).value_or(program);
}

}  // namespace

bool readElementTable(ElementTable& table, CalcHost& host)
{
    return fileSctRead(elementTableFolder(), table, host);
}

void readsElementTable(CommandFiles& files)
{
    files.read("the element table", (elementTableFolder() / kElementTableFile).string());
}

bool isPairFile(const std::string& name)
{
    return name.find(".bap") != std::string::npos;
}

std::int32_t knownElement(const std::string& name, const ElementTable& table)
{
    const std::int32_t index = atomIndex(name, table);
    if (index < 0)
        throw CommandError("unknown element '" + name + "': it is not in " + kElementTableFile);
    return index;
}

std::optional<LatticeSource> loadNodes(const std::string& name, Workbench& bench, FileTexts& texts, CalcHost& host)
{
    const std::vector<std::string> names = elementNames(bench.elements);
    GrainModel& model = bench.model;
    LatticeSource source = LatticeSource::None;
    if (isPairFile(name)) {
        NodesPairLoad pair;
        if (!openNodesPair(name, model.grainPrm, names, host, pair))
            return std::nullopt;
        source = fieldsOf(pair.after, texts);
        applyNodesPair(std::move(pair), model);
    } else {
        NodesLoad load;
        if (!openNodesFile(name, model.grainPrm, names, host, load))
            return std::nullopt;
        source = fieldsOf(load, texts);
        applyNodesLoad(std::move(load), model, false);
    }
    model.currIsModified = false;
    bench.clearResults();
    return source;
}

std::optional<LatticeSource> loadHistogram(const std::string& name, Workbench& bench, FileTexts& texts, CalcHost& host)
{
    std::optional<HistLoad> load = openHistFile(name, bench.pdh, elementNames(bench.elements), host);
    if (!load)
        return std::nullopt;
    const LatticeSource source =
        load->header ? applyHeader(*load->header, bench.model, texts) : applyBinaryFacts(*load, bench.model, texts);
    bench.clearResults();
    bench.pdh = std::move(load->result);
    logSummary(bench.pdh, host);
    return source;
}

std::optional<LatticeSource> loadPattern(const std::string& name, Workbench& bench, FileTexts& texts, CalcHost& host)
{
    std::optional<DiffLoad> load = openDiffFile(name, PatternSettings().prm, bench.elements, host);
    if (!load)
        return std::nullopt;
    LatticeSource source = LatticeSource::None;
    if (load->header)
        source = applyHeader(*load->header, bench.model, texts);
    if (load->unknownModel)
        bench.model.generator = std::make_unique<unkNodes>();
    bench.clearResults();
    bench.pattern = std::move(load->pattern);
    texts.qMaxText = float2str(bench.pattern.q[bench.pattern.count - 1]);
    return source;
}

CLI::Option* addSourceLatticeOption(CLI::App& command, std::string& value)
{
    return addNumberOption(command, "--lattice", value,
                           "lattice parameter, angstrom, for a file without one (default: the first element's, or "
                           "the one a .bhs keeps)");
}

void checkLatticeOption(const std::optional<std::string>& latticeOption)
{
    if (latticeOption && !(parseNumber(*latticeOption).value() > 0))
        throw CommandError("lattice parameter should be greater than 0");
}

void supplyLattice(LatticeSource source, const std::optional<std::string>& latticeOption,
                   const std::string& firstElement, bool needed, Workbench& bench, FileTexts& texts, CalcHost& host)
{
    StGrainPrm& prm = bench.model.grainPrm;
    if (source == LatticeSource::File) {
        if (latticeOption)
            host.log("the file's lattice parameter " + texts.latticeText +
                     " is kept: --lattice is for files without one");
        return;
    }
    if (latticeOption) {
        texts.latticeText = *latticeOption;
        prm.lattPrm = parseNumber(*latticeOption).value();
        return;
    }
    const std::int32_t index = atomIndex(firstElement, bench.elements);
    const double tableValue = index >= 0 ? bench.elements[static_cast<std::size_t>(index)].lc : 0;
    if (tableValue > 0) {
        texts.latticeText = defaultNumText(tableValue);
        prm.lattPrm = tableValue;
    } else if (needed) {
        throw CommandError("option --lattice is needed: the file gives no lattice parameter and none is known for " +
                           (firstElement.empty() ? std::string("its atoms") : firstElement));
    }
}

}  // namespace grainex::cli
