#pragma once
// The radial strain profile of a grain: concentric sections (a core, shells
// and a surface) from the centre outwards, each stretching or compressing the
// interatomic distances inside it by its own relative change ε. The main
// window keeps the list between openings of the modification dialog; every
// build empties it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace grainex {

struct StShellsPrm {
    std::string name;           // "Core", "Shell k" or "Surface"
    std::int32_t function = 0;  // kind of profile function; always 0
    double r = 0;               // outer radius x of the section, Å
    double relVol = 0;          // volume in percent of the grain ("%V")
    double relDen = 0;          // a ÷ a′ ("ρ/ρ'")
    double eps = 0;             // ε, relative change of the distances, percent
    double lattMod = 0;         // a′ = a·(1 + ε/100), Å
    double rIn = 0;             // inner radius: the previous section's r, 0 for the first

    friend bool operator==(const StShellsPrm&, const StShellsPrm&) = default;
};

using ShellList = std::vector<StShellsPrm>;

// Section k (from 0) of count: "Core" first, "Surface" last when there are
// at least two, "Shell k" between.
std::string sectionName(std::size_t index, std::size_t count);

// The colours of the sections, cycled by index (0x00BBGGRR, red in the low byte).
inline constexpr std::array<std::uint32_t, 6> kShellColours = {0x9090FF, 0x90FF90, 0xFF9090,
                                                               0x90FFFF, 0xFFA8FF, 0xB0E4EF};
std::uint32_t shellColour(std::size_t index);
// The colour of a strain: green for ε > 0, red for ε < 0, grey (100, 100, 100) for 0.
std::uint32_t strainColour(double eps);

// "** List of shells: " and, per section, CR LF, " name \tr=x, eps=ε%"
// (numbers fixed-point with 3 decimals); "** List of shells is empty".
std::string shellsText(const ShellList& shells);
// One section as the fitting window writes it: "\t" name, then " \t" and each
// of r, %V, ρ/ρ', ε, a′ and the inner radius with 3 decimals.
std::string shellRowText(const StShellsPrm& shell);

// The radial map F(r) of a strain profile (funcGeneric0): each section's
// radial thickness is stretched by 1 + ε/100, so
//   F(r) = Σ_{j<i} (1 + ε_j/100)·(r_j − rIn_j) + (1 + ε_i/100)·(r − rIn_i)
// for r in section i (the first whose outer radius exceeds r, or the last),
// and F(r) = r beyond the profile. The sections tile [0, r_last] without gaps,
// so the sum is evaluated as r plus the stretches, r + Σ ε_j/100·(thickness):
// a profile of ε = 0 everywhere maps every r exactly to itself.
class funcGeneric0 {
public:
    explicit funcGeneric0(const ShellList& shells);
    double operator()(double r) const;

private:
    std::vector<double> outer_;    // r_j
    std::vector<double> inner_;    // rIn_j
    std::vector<double> strain_;   // ε_j / 100
    std::vector<double> stretch_;  // Σ_{j'<j} ε_j'/100·(r_j' − rIn_j')
};

}  // namespace grainex
