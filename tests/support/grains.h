#pragma once
// Grains built as the structure-building group builds them, their elements
// looked up by name in the shipped element table.
#include <cstdint>
#include <string>

#include "app/workbench.h"
#include "diffraction/scat_factors.h"
#include "model/build.h"
#include "model/grain_model.h"

namespace grainex::testing {

// The element table of data/, read once.
const ElementTable& shippedElements();
// The row of the shipped table that holds the element of that name.
std::int32_t elementIndex(const std::string& name);

struct GrainSpec {
    std::string a = "3.615";  // lattice parameter, Å
    std::string radius = "15";
    LatticeChoice lattice = LatticeChoice::Fcc;
    bool biatomic = false;
    std::int32_t shape = kShapeSphere;
    std::string elementA = "Cu";
    std::string elementB = "S";
};

BuildInputs grainInputs(const GrainSpec& spec);
// The build must succeed.
GrainModel builtModel(const GrainSpec& spec);
// The shipped elements and the built model.
Workbench builtWorkbench(const GrainSpec& spec);

}  // namespace grainex::testing
