#include "support/grains.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/hcp_sequence.h"
#include "support/recording_host.h"

namespace grainex::testing {

const ElementTable& shippedElements()
{
    static const ElementTable table = [] {
        ElementTable t;
        RecordingHost host;
        EXPECT_TRUE(fileSctRead(GRAINEX_DATA_DIR, t, host));
        return t;
    }();
    return table;
}

const std::vector<std::string>& shippedElementNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& element : shippedElements())
            n.push_back(element.name);
        return n;
    }();
    return names;
}

std::int32_t elementIndex(const std::string& name)
{
    const std::int32_t index = atomIndex(name, shippedElements());
    EXPECT_GE(index, 0) << name << " is not in the shipped element table";
    return index;
}

BuildInputs grainInputs(const GrainSpec& spec)
{
    BuildInputs in;
    in.latticeText = spec.a;
    in.radiusText = spec.radius;
    in.lattice = spec.lattice;
    in.biatomic = spec.biatomic;
    in.shape = spec.shape;
    in.atomName1 = spec.elementA;
    in.elemIndex1 = elementIndex(spec.elementA);
    in.atomName2 = spec.elementB;
    in.elemIndex2 = elementIndex(spec.elementB);
    return in;
}

GrainModel builtModel(const GrainSpec& spec)
{
    GrainModel model;
    RecordingHost host;
    EXPECT_EQ(buildGrain(grainInputs(spec), model, host), BuildStatus::Built) << spec.a << " " << spec.radius;
    return model;
}

GrainModel builtHcpModel(const HcpSpec& spec)
{
    constexpr double kCubic = 3.61;
    BuildInputs in = grainInputs({.a = "3.61",
                                  .radius = std::to_string(spec.radius),
                                  .lattice = LatticeChoice::Hcp,
                                  .biatomic = spec.biatomic,
                                  .shape = spec.shape});
    StHcpPrm hcp;
    const double a = kCubic / std::sqrt(2.0);
    setHcpLattice(hcp, hcpLatticeFrom(kHcpA, a, kHcpCa, spec.ca));
    const std::size_t layers = spec.shape == kShapeSphere ? sphereLayerCount(spec.radius, hcp.a, hcp.c) : spec.layers;
    hcp.sequence = idealSeq(spec.pattern, layers);
    hcp.sublattice = spec.sublattice;
    hcp.u = spec.u;
    in.hcp = hcp;
    GrainModel model;
    RecordingHost host;
    EXPECT_EQ(buildGrain(in, model, host), BuildStatus::Built) << spec.pattern << " " << spec.radius;
    return model;
}

Workbench builtWorkbench(const GrainSpec& spec)
{
    Workbench wb;
    wb.elements = shippedElements();
    RecordingHost host;
    EXPECT_EQ(wb.build(grainInputs(spec), host), BuildStatus::Built) << spec.a << " " << spec.radius;
    return wb;
}

}  // namespace grainex::testing
