#include "app/hcp_config.h"

namespace grainex {

void takeHcpConfig(const MainConfig::Hcp& section, StHcpPrm& prm)
{
    prm.stackTemplate = section.stackTemplate;
    prm.template123 = section.template123;
    prm.numOfLayers = section.numOfLayers;
    prm.sequence = section.sequence;
}

MainConfig::Hcp hcpConfig(const StHcpPrm& prm)
{
    return {prm.stackTemplate, prm.template123, prm.numOfLayers, prm.sequence};
}

}  // namespace grainex
