#include <gtest/gtest.h>

#include "fitting/fit_table_source.h"
#include "model/grain_node.h"
#include "model/shells.h"

using namespace grainex;

TEST(FitTableSource, AModelGivesItsGrainTextAndOneRowPerShellAHistogramFileItsHeader)
{
    StGrainPrm grain;
    grain.radius = 20;
    grain.lattPrm = 4.08;
    grain.atomName1 = "Au";
    ShellList shells(2);
    shells[0].name = "Core";
    shells[1].name = "Surface";
    const FitTableSource model = modelTableSource(grain, shells);
    EXPECT_EQ(model.description, grainPrmShortText(grain));
    ASSERT_EQ(model.sections.size(), 2u);
    EXPECT_EQ(model.sections[1], shellRowText(shells[1]));

    const FitTableSource file = fileTableSource(" data loaded from file:\n/data/grain.his\n");
    EXPECT_EQ(file.description, " data loaded from file:\n/data/grain.his\n");
    EXPECT_TRUE(file.sections.empty());
}
