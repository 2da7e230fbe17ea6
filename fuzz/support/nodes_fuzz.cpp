#include "support/nodes_fuzz.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "model/build.h"
#include "support/fuzz_checks.h"

namespace grainex::fuzz {
namespace {

// The model in place when the file is opened: a small copper grain.
const GrainModel& referenceModel()
{
    static const GrainModel model = [] {
        GrainModel m;
        BuildInputs in;
        in.latticeText = "3.615";
        in.radiusText = "4";
        in.atomName1 = "Cu";
        in.elemIndex1 = 1;
        QuietHost host;
        require(buildGrain(in, m, host) == BuildStatus::Built, "the reference grain cannot be built");
        return m;
    }();
    return model;
}

bool sameModel(const GrainModel& model, const GrainModel& before, const GenNodes* generatorBefore)
{
    return model.grainPrm == before.grainPrm && model.nodesIni == before.nodesIni &&
           model.nodesMod == before.nodesMod && model.generator.get() == generatorBefore;
}

void checkLoaded(const GrainModel& model)
{
    const NodeList& nodes = model.nodesIni;
    const StGrainPrm& prm = model.grainPrm;
    require(!nodes.empty() && prm.numOfAtoms == nodes.size(), "a load without atoms or with a wrong count");
    require(prm.numOfAtomsA >= 1 && prm.numOfAtomsA <= prm.numOfAtoms, "a wrong count of the first kind");
    require(std::is_sorted(nodes.begin(), nodes.end(), sortByAtomName), "atoms not grouped by name");
    for (const StGrainNode& node : nodes)
        require(std::isfinite(node.x) && std::isfinite(node.y) && std::isfinite(node.z), "a coordinate not finite");
    require(std::isfinite(prm.maxDist) && prm.maxDist >= 0, "maxDist not a finite distance");
    require(model.generator != nullptr, "no generator describes the model");
}

}  // namespace

int readNodesChecked(const std::uint8_t* data, std::size_t size, NodesFormat format)
{
    static const std::vector<std::string> elements = {"H", "Cu", "Zn", "S", "Co", "Fe", "Au"};
    GrainModel model;
    model.grainPrm = referenceModel().grainPrm;
    model.nodesIni = referenceModel().nodesIni;
    model.generator = std::make_unique<fccNodes>(model.grainPrm, true);
    GrainModel before;
    before.grainPrm = model.grainPrm;
    before.nodesIni = model.nodesIni;
    const GenNodes* generatorBefore = model.generator.get();

    QuietHost host;
    NodesLoad load;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (readNodesText(text, format, "fuzz", model.grainPrm, elements, host, load)) {
        applyNodesLoad(std::move(load), model, false);
        checkLoaded(model);
    } else {
        require(sameModel(model, before, generatorBefore), "a refused file changed the model");
    }
    return 0;
}

}  // namespace grainex::fuzz
