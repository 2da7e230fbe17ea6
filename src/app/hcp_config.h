#pragma once
// The hcp parameters the configuration file keeps between sessions (section
// "hcp"): the short-notation and Zhdanov templates, the layers of a periodic
// cylinder sequence and the sequence itself. The lattice parameters are not
// kept: the dialog opened in a new session starts from the ideal stacking.
#include "app/main_config.h"
#include "model/hcp_params.h"

namespace grainex {

// Read at start into the main window's hcp parameters.
void takeHcpConfig(const MainConfig::Hcp& section, StHcpPrm& prm);
// Written at close from them.
MainConfig::Hcp hcpConfig(const StHcpPrm& prm);

}  // namespace grainex
