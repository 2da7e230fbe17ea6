// Any bytes through the reader of nodes files (".ndl").
#include "support/nodes_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return grainex::fuzz::readNodesChecked(data, size, grainex::NodesFormat::Nodes);
}
