#pragma once
// The parameters of a close-packed grain built layer by layer from a stacking
// sequence: the hexagonal lattice parameters a (neighbour distance within a
// layer) and c (layer spacing), the equivalent cubic parameter, the height of
// the sublattice atom and the sequence itself. The main window keeps them
// between builds; their text form describes hcp models in diagram logs.
#include <cstdint>
#include <optional>
#include <string>

namespace grainex {

struct StHcpPrm {
    double a = 0;       // Å
    double c = 0;       // layer spacing, Å
    double u = 0.75;    // height of the sublattice atom above its lattice atom, in units of c
    double eclp = 0;    // cubic face-centred parameter of equal volume per atom, Å
    std::string aText;  // the four parameter fields as they stood at "OK"
    std::string cText;
    std::string caText;
    std::string eclpText;
    std::string sequence;          // the stacking sequence, one letter A, B or C per layer
    std::string stackTemplate;     // the short-notation field
    std::string template123;       // the Zhdanov-notation field
    bool circular = true;          // cylinders have a circular cross-section, else the hexagonal patch
    bool sublattice = true;        // every atom gets a partner u·c above it
    bool valid = false;            // set by a build at least once
    std::int32_t numOfLayers = 1;  // layers of a periodic sequence for a cylinder
    std::int32_t fixedValue = 1;   // the parameter held fixed while another is edited, an HcpParam

    friend bool operator==(const StHcpPrm&, const StHcpPrm&) = default;
};

// Lines ending in CR LF, numbers in the default notation; "** hcp stack
// sequence is empty" (no line end) before a build or without a sequence.
std::string hcpPrmText(const StHcpPrm& prm);

// The four coupled parameters, numbered as the dialog's radio buttons.
enum HcpParam : std::int32_t { kHcpA = 0, kHcpC = 1, kHcpCa = 2, kHcpEclp = 3 };

struct HcpLattice {
    double a = 0, c = 0, ca = 0, eclp = 0;
};

// The lattice fixed by two different parameters, from c/a = c ÷ a and equal
// volume per atom: the area per atom of a layer, (√3/2)·a², times the layer
// spacing c equals a quarter of the cubic cell, so eclp³ = 2√3·a²·c.
HcpLattice hcpLatticeFrom(HcpParam first, double firstValue, HcpParam second, double secondValue);
// The ideal stacking of spheres for the cubic parameter A: a = A/√2,
// c = A/√3, c/a = √(2/3).
HcpLattice idealHcpLattice(double eclp);

// The lattice as the batch tool's options give it: two of the four values, or
// the cubic parameter alone. Nothing, with the reason in error, for another
// choice or for values that are not positive.
struct HcpLatticeValues {
    std::optional<double> a = {}, c = {}, ca = {}, eclp = {};
};
std::optional<HcpLattice> resolveHcpLattice(const HcpLatticeValues& given, std::string& error);

// Sets a, c and eclp and the four texts (as the dialog writes computed values).
void setHcpLattice(StHcpPrm& prm, const HcpLattice& lattice);

}  // namespace grainex
