// The radial strain profile applied to ideal grains of every kind the
// program builds: cubic spheres, zinc blende with its sublattice, hcp spheres
// and cylinders with and without the sublattice.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/workbench.h"
#include "common/number_text.h"
#include "model/modify.h"
#include "support/grains.h"
#include "support/recording_host.h"

using namespace grainex;
using grainex::testing::builtHcpModel;
using grainex::testing::builtModel;
using grainex::testing::builtWorkbench;
using grainex::testing::HcpSpec;
using grainex::testing::RecordingHost;

namespace {

struct NamedGrain {
    const char* name;
    GrainModel model;
};

// Every way the modification treats a grain: its own radius or the axis
// distance, with or without partners. The hcp sphere of R = 8 Å has 10
// layers, a B layer in the middle, and was moved onto one of its atoms; its
// c/a is not the ideal one.
std::vector<NamedGrain> grainsOfEveryKind()
{
    std::vector<NamedGrain> grains;
    grains.push_back({"fcc sphere", builtModel({.radius = "9"})});
    grains.push_back({"ZnS zinc blende", builtModel({.a = "5.41",
                                                     .radius = "9",
                                                     .lattice = LatticeChoice::ZincBlende,
                                                     .biatomic = true,
                                                     .elementA = "Zn",
                                                     .elementB = "S"})});
    grains.push_back({"hcp sphere", builtHcpModel({.radius = 8, .ca = 0.9, .sublattice = true, .u = 0.375})});
    grains.push_back({"hcp sphere without sublattice", builtHcpModel({.radius = 9})});
    grains.push_back({"hcp cylinder", builtHcpModel({.radius = 7,
                                                     .pattern = "BC",
                                                     .shape = kShapeCylinder,
                                                     .layers = 5,
                                                     .sublattice = true,
                                                     .biatomic = true})});
    return grains;
}

ModifyResult strained(const GrainModel& model, const std::vector<SectionTexts>& sections)
{
    RecordingHost host;
    auto result = modifyBySections(model, tableFromSections(sections), host);
    EXPECT_TRUE(result.has_value()) << (host.errors().empty() ? "" : host.errors().front());
    return result ? std::move(*result) : ModifyResult{};
}

double distance(const StGrainNode& a, const StGrainNode& b)
{
    return nodesDist(a, b);
}

}  // namespace

// F(r) = r: no atom moves by a single bit, whichever way the grain is built,
// and the grain's size and lattice parameter stay.
TEST(Modify, NoStrainLeavesEveryPositionUnchanged)
{
    for (const NamedGrain& grain : grainsOfEveryKind()) {
        const GrainModel& model = grain.model;
        const std::vector<SectionTexts> sections = {{"2", "0"}, {"4.25", "0"}, {"6.1", "0"}, {"9", "0"}};
        const ModifyResult result = strained(model, sections);
        ASSERT_EQ(result.nodes.size(), model.nodesIni.size()) << grain.name;
        for (std::size_t i = 0; i < result.nodes.size(); ++i) {
            const StGrainNode &mod = result.nodes[i], &ideal = model.nodesIni[i];
            ASSERT_TRUE(mod.x == ideal.x && mod.y == ideal.y && mod.z == ideal.z) << grain.name << ", atom " << i;
            EXPECT_EQ(mod.atomName, ideal.atomName);
            EXPECT_EQ(mod.elemIndex, ideal.elemIndex);
        }
        EXPECT_EQ(result.radiusMod, model.grainPrm.radius) << grain.name;
        EXPECT_EQ(result.lattPrmMod, model.grainPrm.lattPrm) << grain.name;
        EXPECT_EQ(result.relChange, 0) << grain.name;
    }
}

// ε = 1 % over the whole grain: a lattice atom moves from r to 1.01·r (from
// the axis in a cylinder, whose layers keep their height), a partner keeps
// the offset the build gave it from its lattice atom: a/4 along each axis in
// zinc blende, u·c along z in hcp (not u·a/√3, which equals it only for the
// ideal c/a), and the centre atom stays at the origin.
TEST(Modify, UniformStrainScalesLatticeAtomsAndCarriesTheirPartners)
{
    for (const NamedGrain& grain : grainsOfEveryKind()) {
        const GrainModel& model = grain.model;
        const ModifyResult result = strained(model, {{"30", "1"}});
        const std::size_t half = sublatticeStart(model);
        const bool axial = model.grainPrm.shape == kShapeCylinder;
        for (std::size_t i = 0; i < half; ++i) {
            const StGrainNode &mod = result.nodes[i], &ideal = model.nodesIni[i];
            EXPECT_NEAR(mod.x, 1.01 * ideal.x, 1e-12) << grain.name << ", atom " << i;
            EXPECT_NEAR(mod.y, 1.01 * ideal.y, 1e-12) << grain.name << ", atom " << i;
            EXPECT_NEAR(mod.z, axial ? ideal.z : 1.01 * ideal.z, 1e-12) << grain.name << ", atom " << i;
        }
        for (std::size_t i = half; i < model.nodesIni.size(); ++i) {
            const StGrainNode &mod = result.nodes[i], &lattice = result.nodes[i - half];
            const double offset = model.grainPrm.structure == kStructHcp ? model.hcpPrm.u * model.hcpPrm.c : 0;
            const double quarter = model.grainPrm.structure == kStructHcp ? 0 : model.grainPrm.lattPrm / 4;
            EXPECT_NEAR(mod.x - lattice.x, quarter, 1e-12) << grain.name << ", atom " << i;
            EXPECT_NEAR(mod.y - lattice.y, quarter, 1e-12) << grain.name << ", atom " << i;
            EXPECT_NEAR(mod.z - lattice.z, quarter + offset, 1e-12) << grain.name << ", atom " << i;
            EXPECT_EQ(mod.r, lattice.r);
            EXPECT_EQ(mod.atomName, model.nodesIni[i].atomName);
        }
        const auto centre = static_cast<std::size_t>(model.centerGNindex);
        EXPECT_EQ(result.nodes.at(centre), model.nodesIni[centre]) << grain.name;
    }
}

// Grains without partners: every pair distance grows by 1 %.
TEST(Modify, UniformStrainScalesEveryDistance)
{
    std::vector<GrainModel> grains;
    grains.push_back(builtModel({.radius = "9"}));
    grains.push_back(builtHcpModel({.radius = 9}));
    for (const GrainModel& model : grains) {
        const ModifyResult result = strained(model, {{"30", "1"}});
        for (std::size_t i = 0; i < model.nodesIni.size(); ++i)
            for (std::size_t j = i + 1; j < model.nodesIni.size(); ++j)
                ASSERT_NEAR(distance(result.nodes[i], result.nodes[j]) / distance(model.nodesIni[i], model.nodesIni[j]),
                            1.01, 1e-13)
                    << i << ", " << j;
    }
}

// A cylinder without an A layer has no atom on its axis: it was moved onto
// one of a B layer, and its atoms carry the 3-D distance as r;
// the sections are coaxial all the same: an atom moves from ρ = √(x² + y²)
// to F(ρ) at its own height.
TEST(Modify, CylinderSectionsFollowTheDistanceFromTheAxis)
{
    const GrainModel model = builtHcpModel({.radius = 7, .pattern = "BC", .shape = kShapeCylinder, .layers = 5});
    const funcGeneric0 map(updateSections(tableFromSections({{"3", "4"}, {"30", "0"}}), model.grainPrm).shells);
    const ModifyResult result = strained(model, {{"3", "4"}, {"30", "0"}});
    std::size_t above = 0;
    for (std::size_t i = 0; i < model.nodesIni.size(); ++i) {
        const StGrainNode &mod = result.nodes[i], &ideal = model.nodesIni[i];
        const double rho = std::hypot(ideal.x, ideal.y);
        EXPECT_NEAR(std::hypot(mod.x, mod.y), map(rho), 1e-12) << i;
        EXPECT_NEAR(mod.x * rho, ideal.x * map(rho), 1e-12) << i;
        EXPECT_EQ(mod.z, ideal.z) << i;
        above += ideal.z > 0 && rho < 3;
    }
    EXPECT_GT(above, 0u);
}

// A profile ending at 5 Å inside a grain of 9 Å: the atoms beyond it stay,
// those inside move out by 2 %, and the grain's size follows F(R) = R.
TEST(Modify, AtomsBeyondTheProfileStayInPlace)
{
    const GrainModel model = builtModel({.radius = "9"});
    const ModifyResult result = strained(model, {{"5", "2"}});
    std::size_t moved = 0, kept = 0;
    for (std::size_t i = 0; i < model.nodesIni.size(); ++i) {
        const StGrainNode &mod = result.nodes[i], &ideal = model.nodesIni[i];
        const double factor = ideal.r > 5 ? 1 : 1.02;
        (ideal.r > 5 ? kept : moved) += 1;
        EXPECT_NEAR(mod.x, factor * ideal.x, 1e-12) << i;
        EXPECT_NEAR(mod.z, factor * ideal.z, 1e-12) << i;
        EXPECT_NEAR(mod.r, factor * ideal.r, 1e-12) << i;
    }
    EXPECT_GT(moved, 1u);
    EXPECT_GT(kept, 1u);
    EXPECT_EQ(result.radiusMod, 9);
    EXPECT_EQ(result.relChange, 0);
}

// The report: R′ = F(R), a′ = a·R′/R, and maxDist of the modified grain.
TEST(Modify, ReportsTheParametersAfterModification)
{
    const GrainModel model = builtModel({.radius = "9"});
    const ModifyResult result = strained(model, {{"4.5", "2"}, {"9", "-1"}});
    EXPECT_NEAR(result.radiusMod, 4.5 * 1.02 + 4.5 * 0.99, 1e-12);
    EXPECT_NEAR(result.lattPrmMod, 3.615 * 1.005, 1e-12);
    EXPECT_NEAR(result.relChange, 0.5, 1e-12);
    EXPECT_EQ(result.maxDist, modelDiameter(result.nodes));
    EXPECT_EQ(result.memo, (std::vector<std::string>{
                               "** List of shells: ", " Core \tr=4.500, eps=2.000%", " Surface \tr=9.000, eps=-1.000%",
                               " maxDist: " + defaultNumText(result.maxDist), " ** parameters after modification",
                               " radius: 9.045", " lattice param.: 3.633075", " rel. change (%): 0.5"}));
}

TEST(Modify, RefusalsChangeNothing)
{
    GrainModel cube = builtModel({.radius = "6", .shape = kShapeCube});
    // Two atoms far out: a strain this large has no finite positions.
    GrainModel far;
    far.grainPrm.radius = 1000;
    far.grainPrm.lattPrm = 3;
    far.nodesIni.resize(2);
    far.nodesIni[0].x = 1000;
    far.nodesIni[1].x = -1000;
    const GrainModel fcc = builtModel({.radius = "6"});
    const GrainModel none;
    const struct {
        const GrainModel* model;
        std::vector<SectionTexts> sections;
        std::string error;
    } cases[] = {
        {&fcc, {{"6", "x"}}, "Error. Check shells settings"},
        {&fcc, {{"six", "1"}}, conversionError("six")},
        {&fcc, {{"6", "1"}, {"3", "1"}}, "Error. Check shells settings"},
        {&fcc, {}, "Error. Check shells settings"},
        {&far, {{"2000", "1e308"}}, "Error. Check shells settings"},
        {&cube, {{"6", "1"}}, "Atom positions of a cube grain cannot be modified"},
        {&none, {{"6", "1"}}, "You must create a model to modify atom positions"},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        EXPECT_FALSE(modifyBySections(*c.model, tableFromSections(c.sections), host));
        EXPECT_EQ(host.errors(), std::vector<std::string>{c.error});
    }
}

// The workbench's modification commits the fresh grain with its
// parameters, logs the memo and discards every result computed from the
// ideal grain; a refused one leaves the model and its results alone.
TEST(Modify, WorkbenchCommitsTheModifiedGrain)
{
    Workbench wb = builtWorkbench({.radius = "8"});
    RecordingHost host;
    ASSERT_TRUE(wb.runPdh({}, host));
    const StResPdh pdh = wb.pdh;
    const NodeList ideal = wb.model.nodesIni;
    const double idealMaxDist = wb.model.grainPrm.maxDist;

    RecordingHost refused;
    EXPECT_FALSE(wb.modify({tableFromSections({{"8", "-"}}), std::nullopt}, refused));
    EXPECT_FALSE(wb.model.currIsModified);
    EXPECT_FALSE(wb.model.grainPrm.modified);
    EXPECT_EQ(wb.model.grainPrm.maxDist, idealMaxDist);
    EXPECT_EQ(wb.pdh.nbins(), pdh.nbins());

    RecordingHost done;
    ASSERT_TRUE(wb.modify({tableFromSections({{"8", "-3"}}), std::nullopt}, done));
    const GrainModel& m = wb.model;
    EXPECT_TRUE(m.currIsModified);
    EXPECT_TRUE(m.grainPrm.modified);
    EXPECT_FALSE(m.grainPrm.thermVib);
    EXPECT_EQ(m.nodesIni, ideal);
    EXPECT_EQ(&m.currNodes(), &m.nodesMod);
    EXPECT_NEAR(m.grainPrm.maxDist, 0.97 * idealMaxDist, 1e-12);
    EXPECT_NEAR(m.grainPrm.relChange, -3, 1e-12);
    ASSERT_EQ(m.shells.size(), 1u);
    EXPECT_EQ(m.shells[0].eps, -3);
    EXPECT_FALSE(wb.pdh.present());
    EXPECT_EQ(done.lines().at(0), "** List of shells: ");
    EXPECT_EQ(done.lines().back(), " rel. change (%): -3");

    // A new build forgets the profile.
    EXPECT_EQ(wb.build(grainex::testing::grainInputs({.radius = "8"}), done), BuildStatus::Built);
    EXPECT_TRUE(wb.model.shells.empty());
}
