#pragma once
// Grains built as the structure-building group builds them, their elements
// looked up by name in the shipped element table.
#include <cstdint>
#include <string>
#include <vector>

#include "app/workbench.h"
#include "diffraction/scat_factors.h"
#include "model/build.h"
#include "model/grain_model.h"

namespace grainex::testing {

// The element table of data/, read once.
const ElementTable& shippedElements();
// The row of the shipped table that holds the element of that name.
std::int32_t elementIndex(const std::string& name);
// The names of the shipped table's elements, in its order.
const std::vector<std::string>& shippedElementNames();

struct GrainSpec {
    std::string a = "3.615";  // lattice parameter, Å
    std::string radius = "15";
    LatticeChoice lattice = LatticeChoice::Fcc;
    bool biatomic = false;
    std::int32_t shape = kShapeSphere;
    std::string elementA = "Cu";
    std::string elementB = "S";
};

// A close-packed grain of Cu (Cu and S when biatomic) stacked from a
// periodic pattern, with a = cubic/√2 and c = ca·a: a sphere of the
// sequence's full count of layers, or a cylinder of `layers` layers.
struct HcpSpec {
    double radius = 10;
    std::string pattern = "AB";
    double ca = 0.816496580927726;  // the ideal stacking
    std::int32_t shape = kShapeSphere;
    std::size_t layers = 6;
    bool sublattice = false;
    double u = 0.75;
    bool biatomic = false;
};

BuildInputs grainInputs(const GrainSpec& spec);
// The build must succeed.
GrainModel builtModel(const GrainSpec& spec);
GrainModel builtHcpModel(const HcpSpec& spec);
// The shipped elements and the built model.
Workbench builtWorkbench(const GrainSpec& spec);

}  // namespace grainex::testing
