#pragma once
// Synthetic fits for the engine's tests: three Gaussian peaks with a common
// scale, position factor and width on a sphere baseline, their configuration
// text and data, written to a fresh folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace grainex::testing {

struct SyntheticFit {
    // True values: the common scale a, position factor b and width c of the
    // peaks, the baseline's slope a and radius b.
    double scale = 1.0;
    double positionFactor = 1.0;
    double width = 0.15;
    double slope = 0.8;
    double radius = 8.0;
    double noise = 0.0;  // standard deviation of the added normal noise
    std::uint32_t seed = 42;
};

// The peaks' heights d and distances e.
inline const std::vector<double> kPeakHeights = {10.0, 6.0, 4.0};
inline const std::vector<double> kPeakDistances = {2.0, 3.0, 4.0};

// y at x = 1, 1.01, … 6 of the true model, with noise when asked.
std::string syntheticData(const SyntheticFit& fit);

struct ConfigOptions {
    std::string maxIter = "200";
    std::string epsAbs = "0";
    // A step tolerance the noiseless fits reach whatever BLAS rounds GSL's
    // sums: below it, χ² of exact data is rounding alone, and the accelerated
    // method stops at steps of about 1e-9.
    std::string epsRel = "1e-8";
    std::string weights = "dataWeights:\tnone\r\n";
    std::string dataMin = "1";
    std::string dataMax = "6";
    std::string peakFitMask = "7";
    std::string baselineFitMask = "3";
    std::string baselineRadius = "7.5";
};

// The configuration: start values off the truth by a few per cent.
std::string syntheticConfig(const ConfigOptions& options = {});

// The noisy fit that the engine's tests and the comparison with scipy's
// curve_fit both make: noise of 0.05 (seed 42) and the step tolerance its
// data determine.
SyntheticFit noisyFit();
ConfigOptions noisyFitOptions();

// A fit with a scale released on every peak: count constant-area peaks
// ("gaussianCA", cut off beyond u = 15) over x = 1 … 6, each with its own
// scale, sharing the position factor and the width, on the sphere baseline.
struct ReleasedPeaks {
    std::size_t count = 70;
    double scale = 1.0;  // of every peak
    double positionFactor = 1.0;
    double width = 0.05;
    double slope = 0.8;
    double radius = 8.0;
};
std::string releasedPeaksConfig(const ReleasedPeaks& peaks);

// The model of a configuration at points evenly spaced from its dataMin to
// its dataMax.
std::string modelData(const std::string& config, std::size_t points);

// A folder of this process's own under the test's temporary folder.
std::filesystem::path freshFolder(const std::string& name);
void writeFile(const std::filesystem::path& path, const std::string& text);
std::string readFile(const std::filesystem::path& path);

}  // namespace grainex::testing
