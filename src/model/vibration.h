#pragma once
// Random thermal vibrations ("Add thermal vibrations"): every atom of the
// ideal grain is displaced by a length d drawn from a Gaussian of mean 0 and
// standard deviation σ, in a direction drawn uniformly on the sphere, so that
// ⟨|Δ|²⟩ = σ² and each axis gets σ²/3. The random numbers come from
// std::mt19937_64, whose output the C++ standard fixes, turned into
// Gaussians by our own transform (the library's distributions differ from
// one implementation to the next): the same seed gives a bit-identical model.
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "common/calc_host.h"
#include "model/modify.h"

namespace grainex {

struct VibrationInputs {
    std::string sigmaA = "0.125";       // σ of lattice A, Å (the field as typed)
    std::string sigmaB = "0.125";       // σ of lattice B, Å; read for biatomic grains only
    bool sameVibration = false;         // an atom and its partner move together
    std::optional<std::uint64_t> seed;  // from --seed or the "seed" field; else std::random_device
};

// One displacement, computed in single precision.
struct Displacement {
    float x = 0, y = 0, z = 0;
};

class VibrationDraws {
public:
    explicit VibrationDraws(std::uint64_t seed) : engine_(seed) {}

    // A standard normal deviate by the Box–Muller transform (Box and Muller,
    // Ann. Math. Statist. 29 (1958) 610) of two draws, the cosine branch.
    double gaussian();
    // The displacement of one atom; its three draws in this order: g (two
    // outputs of the engine), m₁, m₂. d = σ·g; cos of the polar angle
    // 2·(m₁ mod 32767)/32766 − 1, azimuth (m₂ mod 32767)/32766·2π.
    Displacement displacement(double sigma);

private:
    std::mt19937_64 engine_;
};

// A seed from std::random_device, for runs that are not given one.
std::uint64_t randomSeed();

// The ideal grain with every atom displaced, in list order. A monoatomic
// grain is lattice A as a whole; a biatomic one has lattice A in its first
// half and lattice B in the second, displaced with their own σ, or together
// (an atom and its partner half a list further by one draw with σ_A) when
// sameVibration is set. The atom at the centre of the ideal grain (the first
// with r = 0) is then moved back to the origin with all the others. Memo:
// "random seed: N" and "grainPrm maxDist D". Refused, with an error box,
// without a model, for a cube, or for a σ that is not a number (the
// conversion error) or not a length from 0 to 10⁶ Å.
std::optional<ModifyResult> addThermalVibrations(const GrainModel& model, const VibrationInputs& inputs,
                                                 CalcHost& host);

}  // namespace grainex
