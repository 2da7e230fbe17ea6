#include <gtest/gtest.h>

#include "diffraction/scattering_factor_diagram.h"
#include "support/grains.h"

using namespace grainex;

TEST(ScatteringFactorDiagram, PlotOfAnElement)
{
    const StScatEquPrm& cu = grainex::testing::shippedElements()[std::size_t(grainex::testing::elementIndex("Cu"))];
    const auto samples = sampleScatteringFactor(cu, 0.5);
    ASSERT_TRUE(samples);
    const ResultDiagram d = scatteringFactorDiagram(cu, *samples);
    EXPECT_EQ(d.series.x.size(), 64u);
    EXPECT_EQ(d.caption, "scattering factor of Cu");
    EXPECT_EQ(d.series.title, "scattering factor of Cu");
    EXPECT_EQ(d.graphTitle, "Cu scattering factor vs theta");
    EXPECT_EQ(d.axisXTitle, "sin(θ)/λ");
    EXPECT_EQ(d.axisYTitle, "fsin(θ)/λ");
}
