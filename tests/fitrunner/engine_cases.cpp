#include "engine_cases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "common/number_text.h"

namespace grainex::testing {
namespace {

// clGauss6 with f = 0 and clBackground20, as the engine evaluates them.
double trueModel(const SyntheticFit& fit, double x)
{
    double y = 5.0 / 32.0 * fit.slope * x * std::pow(2.0 * fit.radius - x, 2) * (4.0 * fit.radius + x) /
               std::pow(fit.radius, 5);
    for (std::size_t p = 0; p < kPeakHeights.size(); ++p) {
        const double u = (x - fit.positionFactor * kPeakDistances[p]) / fit.width;
        y += fit.scale * kPeakHeights[p] * std::exp(-u * u);
    }
    return y;
}

std::string peakBlock(std::size_t p, const ConfigOptions& options)
{
    return "function:\tgaussian\r\nname:\t\tgaussian_" + std::to_string(p) + "\r\nnumOfPrm:\t6\r\nfitPrmMask:\t" +
           options.peakFitMask + "\r\ncmnPrmMask:\t7\r\na: 0\r\nb: 1\r\nc: 2\r\nd:\t" + fmtG(kPeakHeights[p], 12) +
           "\r\ne:\t" + fmtG(kPeakDistances[p], 12) + "\r\nf:\t0\r\n\r\n";
}

}  // namespace

std::string syntheticData(const SyntheticFit& fit)
{
    std::mt19937 generator(fit.seed);
    std::normal_distribution<double> noise(0.0, fit.noise > 0.0 ? fit.noise : 1.0);
    std::string text;
    for (int i = 0; i <= 500; ++i) {
        const double x = 1.0 + 0.01 * i;
        const double y = trueModel(fit, x) + (fit.noise > 0.0 ? noise(generator) : 0.0);
        text += fmtG(x, 17) + " " + fmtG(y, 17) + "\r\n";
    }
    return text;
}

std::string syntheticConfig(const ConfigOptions& options)
{
    std::string text = "maxIter:\t" + options.maxIter + "\r\nepsAbs_:\t" + options.epsAbs + "\r\nepsRel_:\t" +
                       options.epsRel + "\r\n_covar_:\t0\r\n_numFunc:\t4\r\n\r\n" + options.weights +
                       "\r\ncmnSize:\t3\r\ncmn_a:\t0.95\r\ncmn_b:\t1.01\r\ncmn_c:\t0.14\r\ndataMin:\t" +
                       options.dataMin + "\r\ndataMax:\t" + options.dataMax + "\r\n\r\n";
    for (std::size_t p = 0; p < kPeakHeights.size(); ++p)
        text += peakBlock(p, options);
    return text + "function:\tbackground\r\nname:\tbackground_3\r\nnumOfPrm:\t2\r\nfitPrmMask:\t" +
           options.baselineFitMask + "\r\ncmnPrmMask:\t0\r\na:\t0.7\r\nb:\t" + options.baselineRadius + "\r\n";
}

SyntheticFit noisyFit()
{
    SyntheticFit fit;
    fit.noise = 0.05;
    return fit;
}

// The noise flattens χ² along the baseline's slope: its minimum is fixed to
// about 4e-7 relative (the Gauss–Newton step there), and a tighter step
// tolerance is met by the chance of the last roundings only.
ConfigOptions noisyFitOptions()
{
    ConfigOptions options;
    options.epsRel = "1e-6";
    return options;
}

std::filesystem::path freshFolder(const std::string& name)
{
    const auto folder = std::filesystem::path(::testing::TempDir()) / ("fitrunner_" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

}  // namespace grainex::testing
