#pragma once
// The rules that keep the choices of the structure-building group consistent,
// as plain functions and a small state record the window mirrors.
#include <array>
#include <optional>
#include <string>

#include "model/build.h"

namespace grainex {

// The "N" box text for grain size R and lattice parameter a: R/a with 5
// significant digits (the lattice field's handler appends " l.p.").
std::string sizeInLatticeUnits(double radius, double lattPrm);

// The grain size for an "N" box text such as "4.5 l.p." (everything from the
// first "l." on is ignored) and a lattice parameter text: N·a with 7
// significant digits, or nothing when either text is not a number.
std::optional<std::string> sizeFromLatticeUnits(const std::string& nText, const std::string& lattText);

// The structure an element's lattice word selects: its position in
// "sc bcc fcc dm hcp rand"; any other word selects the hidden random choice.
LatticeChoice latticeFromWord(const std::string& latt);

// Label of the lattice-parameter field.
std::string latticeFieldLabel(LatticeChoice lattice);

// Enabled and selected states of the group's choices; every select… call has
// the effects of the user selecting that choice, including the follow-ups it
// triggers.
struct StructureGroup {
    bool biatomic = false;
    LatticeChoice lattice = LatticeChoice::Fcc;
    int shape = kShapeSphere;
    bool secondElementEnabled = false;
    std::array<bool, 5> latticeEnabled{true, true, true, true, true};  // sc, bcc, fcc, zinc blende, hcp
    std::array<bool, 3> shapeEnabled{true, true, true};                // sphere, cylinder, cube

    bool isLatticeEnabled(LatticeChoice choice) const;
    void selectMonoatomic();
    void selectBiatomic();
    void selectLattice(LatticeChoice choice);
    void selectShape(int newShape);

private:
    void setLatticeEnabled(LatticeChoice choice, bool enabled);
    void enableAllLattices(bool enabled);
};

}  // namespace grainex
