#pragma once
// The element table "scFact.sft": X-ray scattering-factor coefficients and the
// per-element data used when a model is built.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/calc_host.h"
#include "common/ini_file.h"

namespace grainex {

struct StScatEquPrm {
    std::string name;
    std::string latt;  // "sc", "bcc", "fcc", "dm", "hcp" or "rand"
    double a1 = 1, b1 = 1, a2 = 0, b2 = 0, a3 = 0, b3 = 0, a4 = 0, b4 = 0;
    double c = 0;
    double lc = 0;  // lattice parameter, Å
    double mass = 12;
    double td = 0;  // Debye temperature, 0 = not given
};

using ElementTable = std::vector<StScatEquPrm>;

inline constexpr const char* kElementTableFile = "scFact.sft";

// Reads directory/scFact.sft. A missing file or an empty name list is an error
// box and returns false. Missing sections and keys, and values that are not
// finite numbers, take the defaults; an element whose scattering-factor
// coefficients were not all read gets one warning line in the log, and so does
// a "num" larger than the file can hold, which is cut to what it holds.
bool fileSctRead(const std::filesystem::path& directory, ElementTable& table, CalcHost& host);
// The same from an INI file already read.
bool sctTableFromIni(const IniFile& ini, ElementTable& table, CalcHost& host);

// Index of the first element named exactly so, or -1.
std::int32_t atomIndex(const std::string& name, const ElementTable& table);

// The four-Gaussian (Cromer–Mann) form of the X-ray scattering factor:
// f(s) = Σ a_i·exp(−b_i·s²) + c, s = sin θ / λ in Å⁻¹, with the coefficients
// of International Tables for Crystallography vol. C (1992), table 6.1.1.4,
// fitted for s ≤ 2 Å⁻¹.
double electronScatEqu(const StScatEquPrm& element, double s);
void scatEquSimpleA(const StScatEquPrm& element, const double* s, double* f, std::size_t n);

// f sampled at s_i = i/128, i = 0 … n − 1, with n = ⌊maxS·128⌋.
struct ScatteringFactorSamples {
    std::vector<double> s, f;
};
inline constexpr const char* kMaxSinThLamMessage = "Max sin(θ)/λ must lie between 0.0078125 and 8192";
// Nothing when maxS gives no sample, or more than 2^20 of them: s then runs
// far past the range of the fits.
std::optional<ScatteringFactorSamples> sampleScatteringFactor(const StScatEquPrm& element, double maxS);

}  // namespace grainex
