#pragma once
// The options of an hcp grain: the lattice (two of Eclp, a, c, c/a, or Eclp
// alone for the ideal stacking), the stacking sequence in one of its
// notations, the cross-section of a cylinder and the sublattice. They give
// the parameters the hcp dialog would accept.
#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "cli/console_host.h"
#include "model/grain_node.h"
#include "model/hcp_params.h"

namespace grainex::cli {

struct HcpOptions {
    std::string a, c, ca;
    std::string sequence, periodic, layers, shortNotation, zhdanov, sequenceFile;
    bool hexSection = false;
    bool sublattice = false;
    std::string u = "0.75";
    std::string saveSequence;
    const CLI::Option *aOption = nullptr, *cOption = nullptr, *caOption = nullptr;
    const CLI::Option *sequenceOption = nullptr, *periodicOption = nullptr, *layersOption = nullptr,
                      *shortOption = nullptr, *zhdanovOption = nullptr, *sequenceFileOption = nullptr,
                      *uOption = nullptr, *saveSequenceOption = nullptr;
    const CLI::Option* hexSectionOption = nullptr;
    const CLI::Option* sublatticeOption = nullptr;

    // True when any option of an hcp grain was given.
    bool anyGiven() const;
};

void addHcpOptions(CLI::App& command, HcpOptions& options);

// Eclp as --lattice gives it, and the element's lattice parameter, which
// stands in for it where the hcp options give fewer than two values.
struct HcpEclp {
    std::optional<double> given, element;
};

// The hcp parameters of the options for a grain of the given shape and radius
// (a grain of two elements needs the sublattice). A sequence file is read
// here. Throws CommandError.
StHcpPrm hcpParameters(const HcpOptions& options, const HcpEclp& eclp, std::int32_t shape, double radius, bool biatomic,
                       CalcHost& host);

// The grain's lattice parameter of an hcp grain: a·√2, which is Eclp for
// the ideal stacking.
double hcpGrainLattice(const StHcpPrm& prm);

// Logs the parameters' text form, line by line.
void logHcpParameters(const StHcpPrm& prm, CalcHost& host);

}  // namespace grainex::cli
