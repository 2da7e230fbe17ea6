#include <gtest/gtest.h>

#include "app/log_texts.h"

using namespace grainex;

TEST(LogTexts, VersionLineDropsTheDayPadding)
{
    EXPECT_EQ(versionLine("Nov 29 2016"), "Grainex-64-ver.: Nov 29 2016");
    EXPECT_EQ(versionLine("Feb  3 2025"), "Grainex-64-ver.: Feb 3 2025");
}

TEST(LogTexts, CurrentParameters)
{
    StGrainPrm grain;
    grain.radius = 15;
    grain.lattPrm = 3.61;
    grain.atomName1 = "Cu";
    StResPdh pdh;
    pdh.atoms = 1289;
    pdh.binWidth = 0.0625;
    pdh.monoatomic = true;
    pdh.oneBinMode = false;
    pdh.fileName = "cu.his";
    StDiffPrm diff{0.561, "Ag", 5, 150, 0.05, false, false, ""};

    const std::string bullets = "●●●●●●●●●●●●●●●●●●●●●●●●●●";
    const std::vector<std::string> expected = {
        bullets,
        "● Current calculation parameters ●",
        "** Ideal grain parameters",
        "shape: 0",
        "radius: 15",
        "latt. parameter: 3.61",
        "atom: Cu",
        "** PDH calculation parameters:",
        "data from file: cu.his",
        "atoms: 1289",
        "bin width: 0.0625",
        "monoatomic: 1",
        "bin mode: 0",
        "** Diffraction calculations parameters:",
        "XRay anode: Ag",
        "lambda: 0.561",
        bullets,
    };
    EXPECT_EQ(currentParametersLines(grain, pdh, diff), expected);
}
