#pragma once
// What every nodes-file fuzz program checks: the reader survives any bytes;
// a refused file leaves the model exactly as it was; an accepted one gives a
// model that the calculations can take.
#include <cstddef>
#include <cstdint>

#include "model/nodes_file.h"

namespace grainex::fuzz {

int readNodesChecked(const std::uint8_t* data, std::size_t size, NodesFormat format);

}  // namespace grainex::fuzz
