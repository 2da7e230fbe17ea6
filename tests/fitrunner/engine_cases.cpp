#include "engine_cases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "common/number_text.h"
#include "fitting/fit_config_read.h"
#include "fitting/fit_model.h"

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

std::string releasedPeaksConfig(const ReleasedPeaks& peaks)
{
    std::string text = "maxIter:\t200\r\nepsAbs_:\t0\r\nepsRel_:\t1e-8\r\n_covar_:\t0\r\n_numFunc:\t" +
                       std::to_string(peaks.count + 1) + "\r\n\r\ndataWeights:\tnone\r\n\r\ncmnSize:\t2\r\ncmn_b:\t" +
                       fmtG(peaks.positionFactor, 17) + "\r\ncmn_c:\t" + fmtG(peaks.width, 17) +
                       "\r\ndataMin:\t1\r\ndataMax:\t6\r\n\r\n";
    for (std::size_t p = 0; p < peaks.count; ++p)
        text += "function:\tgaussianCA\r\nname:\t\tgaussianCA_" + std::to_string(p) +
                "\r\nnumOfPrm:\t6\r\nfitPrmMask:\t7\r\ncmnPrmMask:\t6\r\na:\t" + fmtG(peaks.scale, 17) +
                "\r\nb: 0\r\nc: 1\r\nd:\t" + std::to_string(1 + p % 5) + "\r\ne:\t" +
                fmtG(1.2 + 0.068 * static_cast<double>(p), 17) + "\r\nf:\t0\r\n\r\n";
    return text + "function:\tbackground\r\nname:\tbackground_" + std::to_string(peaks.count) +
           "\r\nnumOfPrm:\t2\r\nfitPrmMask:\t3\r\ncmnPrmMask:\t0\r\na:\t" + fmtG(peaks.slope, 17) + "\r\nb:\t" +
           fmtG(peaks.radius, 17) + "\r\n";
}

std::string modelData(const std::string& config, std::size_t points)
{
    FitConfig read;
    ConfigError error;
    EXPECT_TRUE(readFitConfig(config, read, error)) << error.message() << ": " << error.detail;
    const FitModel model(read);
    std::string text;
    for (std::size_t i = 0; i < points; ++i) {
        const double x =
            read.dataMin + (read.dataMax - read.dataMin) * static_cast<double>(i) / static_cast<double>(points - 1);
        text += fmtG(x, 17) + " " + fmtG(model(x), 17) + "\r\n";
    }
    return text;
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

namespace {
// The folders this process made, removed as it ends.
struct MadeFolders {
    std::vector<std::filesystem::path> paths;
    ~MadeFolders()
    {
        std::error_code ignored;
        for (const auto& path : paths)
            std::filesystem::remove_all(path, ignored);
    }
};
}  // namespace

std::filesystem::path freshFolder(const std::string& name)
{
    // The process id in the name: other runs of the suite on this machine
    // use folders of their own.
    static MadeFolders made;
    const auto folder =
        std::filesystem::path(::testing::TempDir()) / ("fitrunner_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    made.paths.push_back(folder);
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
