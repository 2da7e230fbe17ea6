#pragma once
// The thermal-vibration settings of the model: the σ of the random
// displacements of the two lattices, the amplitudes the diffraction pattern
// damps with, and whether the model carries vibrations.
#include <string>

namespace grainex {

struct StVibPrm {
    std::string temperature;  // set to "-" whenever the sublattice σ is edited
    std::string ampA = "1";   // amplitudes of the pattern's TDS option, Å
    std::string ampB = "1";
    std::string stdA = "0.125";  // σ of the displacements of lattice A and lattice B, Å
    std::string stdB = "0.125";
    bool on = false;   // the modified model carries thermal vibrations
    bool tds = false;  // model "Io exp(-M)+TDS" rather than "static"

    friend bool operator==(const StVibPrm&, const StVibPrm&) = default;
};

// "** Thermal vibration model is off", or "** Thermal vibration parameters:"
// with the temperature, the model and the amplitudes, lines joined by CR LF.
std::string vibPrmText(const StVibPrm& prm);

}  // namespace grainex
