/*
 * Turns the element and atom count options into table rows and a number, then puts them in place
 * of what a loaded file said. Once the command line is parsed, sourceOverrides checks the options
 * and keeps those given; applyOverrides then changes the workbench, by one path for a histogram
 * and another for a nodes file. An override left empty keeps the file's value. The rows index the
 * workbench's own element table, so the options must be resolved against that same table.
 */
#include "cli/source_overrides.h"

#include <limits>

#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/loaded_source.h"
#include "common/number_text.h"

namespace grainex::cli {
namespace {

// The text is parsed into a wider integer and checked before it is narrowed: 4294967295 passes,
// while 4294967296 is refused instead of wrapping to 0.
std::uint32_t atomCount(const std::string& text)
{
    const auto count = parseInteger(text);
    if (!count || *count < 1 || *count > std::numeric_limits<std::uint32_t>::max())
        throw CommandError("option --atoms: '" + text + "' is not a whole number of atoms from 1");
    return static_cast<std::uint32_t>(*count);
}

void overrideNodeElements(const SourceOverrides& overrides, GrainModel& model)
{
    const AtomName nameA = model.grainPrm.atomName1;
    for (NodeList* list : {&model.nodesIni, &model.nodesMod})
        for (StGrainNode& node : *list) {
            // An atom whose name equals the model's first name is kind A; any other name counts as
            // B.
            const bool kindA = node.atomName == nameA;
            if (kindA && overrides.elementA)
                node.elemIndex = *overrides.elementA;
            else if (!kindA && overrides.elementB)
                node.elemIndex = *overrides.elementB;
        }
}

void overrideHistogram(const SourceOverrides& overrides, Workbench& bench)
{
    StGrainPrm& prm = bench.model.grainPrm;
    if (overrides.elementA) {
        // The histogram takes the row and the model the name found in that row, so both describe
        // the same element.
        bench.pdh.elemA = *overrides.elementA;
        prm.atomName1 = bench.elements[static_cast<std::size_t>(*overrides.elementA)].name;
    }
    if (overrides.elementB) {
        bench.pdh.elemB = *overrides.elementB;
        prm.atomName2 = bench.elements[static_cast<std::size_t>(*overrides.elementB)].name;
    }
    if (overrides.atoms) {
        bench.pdh.atoms = *overrides.atoms;
        prm.numOfAtoms = *overrides.atoms;
    }
}

}  // namespace

void SourceElementOptions::add(CLI::App& command, const std::string& group)
{
    // CLI11 holds references to these strings and fills them while parsing, so the struct must
    // stay at its address until then.
    elementOption =
        command.add_option("--element", element, "element of scFact.sft of the atoms A (default: the file's)")
            ->type_name("ELEMENT")
            ->group(group);
    element2Option = command
                         .add_option("--element2", element2,
                                     "element of the atoms B of a model of two elements (default: the file's)")
                         ->type_name("ELEMENT")
                         ->group(group);
    atomsOption = command.add_option("--atoms", atoms, "atoms of the histogram's model (default: the file's)")
                      ->type_name("N")
                      ->group(group);
}

const CLI::Option* SourceElementOptions::firstGiven() const
{
    for (const CLI::Option* option : {elementOption, element2Option, atomsOption})
        if (given(option))
            return option;
    return nullptr;
}

SourceOverrides sourceOverrides(const SourceElementOptions& options, const ElementTable& table)
{
    if (given(options.element2Option) && !given(options.elementOption))
        throw CommandError("option --element2 needs --element");
    SourceOverrides overrides;
    if (given(options.elementOption))
        overrides.elementA = knownElement(options.element, table);
    if (given(options.element2Option))
        overrides.elementB = knownElement(options.element2, table);
    if (given(options.atomsOption))
        overrides.atoms = atomCount(options.atoms);
    return overrides;
}

bool twoKinds(const Workbench& bench, bool fromHistogram)
{
    return fromHistogram ? !bench.pdh.monoatomic : bench.model.grainPrm.biatomic;
}

void applyOverrides(const SourceOverrides& overrides, bool fromHistogram, Workbench& bench)
{
    // Checked ahead of the first change, so a refusal leaves the workbench as it was loaded.
    if (overrides.elementB && !twoKinds(bench, fromHistogram))
        throw CommandError("option --element2 needs a model of two elements; the file's has one");
    if (fromHistogram)
        overrideHistogram(overrides, bench);
    else
        overrideNodeElements(overrides, bench.model);
}

std::string firstElement(const SourceOverrides& overrides, const Workbench& bench)
{
    // For a nodes file applyOverrides changes the atoms' rows but not atomName1, so the override
    // has to be asked before the model's name.
    return overrides.elementA ? bench.elements[static_cast<std::size_t>(*overrides.elementA)].name
                              : bench.model.grainPrm.atomName1;
}

}  // namespace grainex::cli
