#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "model/grain_node.h"

using namespace grainex;

namespace {
StGrainNode node(const char* name, double x, double y, double z)
{
    StGrainNode n;
    n.atomName = name;
    n.x = x;
    n.y = y;
    n.z = z;
    return n;
}
}  // namespace

TEST(GrainNode, DistanceIsSymmetricAndZeroToItself)
{
    const auto a = node("Cu", 1.1, -2.3, 0.7), b = node("Cu", -0.4, 5.0, 3.3);
    EXPECT_EQ(nodesDist(a, a), 0.0);
    EXPECT_EQ(nodesDist(a, b), nodesDist(b, a));
    EXPECT_DOUBLE_EQ(nodesDist(node("", 0, 0, 0), node("", 3, 4, 12)), 13.0);
    EXPECT_EQ(calcRadius2(1, 2, 3), 14.0);
    const StGrainNode fresh;
    EXPECT_EQ(fresh.elemIndex, -1);
    EXPECT_TRUE(fresh.atomName.empty());
}

TEST(GrainNode, SortsNamesByCodeUnits)
{
    NodeList list = {node("Zn", 0, 0, 0), node("Cu", 0, 0, 0), node("cu", 0, 0, 0), node("Cu", 0, 0, 0)};
    std::sort(list.begin(), list.end(), sortByAtomName);
    std::vector<std::string> names;
    for (const auto& n : list)
        names.push_back(n.atomName);
    EXPECT_EQ(names, (std::vector<std::string>{"Cu", "Cu", "Zn", "cu"}));
}

TEST(GrainNode, TextFormAlignsCoordinates)
{
    EXPECT_EQ(nodeText(node("Cu", 1.5, 2, 0)), "Cu\t      1.5\t        2\t        0");
    EXPECT_EQ(nodeText(node("Zn", 123456.7, 1e-7, -3.25)), "Zn\t   123457\t    1e-07\t    -3.25");
}

TEST(GrainNode, ParameterTextForms)
{
    StGrainPrm prm;
    prm.radius = 15;
    prm.lattPrm = 3.615;
    prm.atomName1 = "Zn";
    prm.atomName2 = "S";
    prm.biatomic = true;
    EXPECT_EQ(grainPrmText(prm),
              "** Ideal grain parameters\r\nshape: 0\r\nradius: 15\r\nlatt. parameter: 3.615\r\natoms: Zn, S");
    prm.biatomic = false;
    prm.modified = true;
    prm.radiusMod = 15.5;
    prm.lattPrmMod = 3.7;
    prm.relChange = 2.35;
    prm.fileName = "m.ndl";
    EXPECT_EQ(grainPrmText(prm), "** Ideal grain parameters\r\nshape: 0\r\nradius: 15\r\nlatt. parameter: 3.615\r\n"
                                 "atom: Zn\r\n--parameters after modification\r\nradius: 15.5\r\n"
                                 "latt. parameter: 3.7\r\nrel. change(%): 2.35\r\nfile:\r\nm.ndl");
    EXPECT_EQ(grainPrmShortText(prm),
              "** Ideal grain parameters **\nshape: 0\nradius: 15\nlattCons: 3.615\natom: Zn\n");
}

// A name keeps its text whatever its length; equal texts share one entry, also
// when threads meet a new name at the same time.
TEST(GrainNode, AtomNamesKeepTheirTextAndShareEntries)
{
    for (const std::string text : {"", "Cu", "cu", "Cu1_site_label_of_a_molecular_dynamics_run", "\u03a9"}) {
        const AtomName name(text);
        EXPECT_EQ(name.str(), text);
        EXPECT_EQ(name, AtomName(std::string(text)));
        EXPECT_EQ(name.empty(), text.empty());
    }
    EXPECT_NE(AtomName("Cu"), AtomName("cu"));

    AtomName first, second;
    std::thread a([&] { first = AtomName("Xq-new-in-two-threads"); });
    std::thread b([&] { second = AtomName("Xq-new-in-two-threads"); });
    a.join();
    b.join();
    EXPECT_EQ(first, second);
}
