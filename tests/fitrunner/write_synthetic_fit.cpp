// Writes the noisy synthetic fit of the engine's tests, conffit.txt and
// exp.dat, into the folder given: the data scipy_compare.py fits with
// fitrunner and with scipy's curve_fit.
#include <filesystem>
#include <iostream>

#include "engine_cases.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: write_synthetic_fit FOLDER\n";
        return 2;
    }
    namespace testing = grainex::testing;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    testing::writeFile(folder / "conffit.txt", testing::syntheticConfig(testing::noisyFitOptions()));
    testing::writeFile(folder / "exp.dat", testing::syntheticData(testing::noisyFit()));
    return 0;
}
