#pragma once
// The current grain model: its parameters, the ideal and the modified node
// lists, the generator that made it, the atom taken as the grain centre and
// the hcp parameters, which are kept from one build to the next.
#include <cstdint>
#include <memory>

#include "model/generators.h"
#include "model/grain_node.h"
#include "model/hcp_params.h"

namespace grainex {

struct GrainModel {
    StGrainPrm grainPrm;
    NodeList nodesIni;
    NodeList nodesMod;
    bool currIsModified = false;  // which list every calculation uses
    std::unique_ptr<GenNodes> generator;
    std::int32_t centerGNindex = -1;  // index of the grain-centre atom; -1 = unknown
    StHcpPrm hcpPrm;                  // of the last hcp build; a cubic build empties its sequence

    NodeList& currNodes() { return currIsModified ? nodesMod : nodesIni; }
    const NodeList& currNodes() const { return currIsModified ? nodesMod : nodesIni; }
};

}  // namespace grainex
