#pragma once
// --element, --element2 and --atoms of the commands that load a file: the
// elements of the model's two kinds of atoms and, for a histogram, the atom
// count of its model, where the file names none or others. A binary
// histogram file keeps neither.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "app/workbench.h"

namespace grainex::cli {

// The options as they stand on the command line.
struct SourceElementOptions {
    std::string element, element2;
    std::string atoms;
    const CLI::Option *elementOption = nullptr, *element2Option = nullptr, *atomsOption = nullptr;

    // Declares the three options on the command, in the group.
    void add(CLI::App& command, const std::string& group);
    // The first of them given, nullptr when none is.
    const CLI::Option* firstGiven() const;
};

// What the options say.
struct SourceOverrides {
    std::optional<std::int32_t> elementA, elementB;  // table rows
    std::optional<std::uint32_t> atoms;
};

// Throws CommandError for --element2 without --element, an element the table
// does not hold or an atom count that is not a whole number from 1.
SourceOverrides sourceOverrides(const SourceElementOptions& options, const ElementTable& table);

// A model of two elements: the atoms named first are the kind A, the others B.
bool twoKinds(const Workbench& bench, bool fromHistogram);

// A histogram's elements and atom count become the model's as its header
// names them; each atom of a nodes file keeps its name, its scattering
// factors become those of the element given for its kind. Throws
// CommandError for --element2 on a model of one element.
void applyOverrides(const SourceOverrides& overrides, bool fromHistogram, Workbench& bench);

// The element whose table value stands for a lattice parameter the file does not give.
std::string firstElement(const SourceOverrides& overrides, const Workbench& bench);

}  // namespace grainex::cli
