#include "plot/diagram_config.h"

#include "common/config_file.h"

namespace grainex {

DiagramWindowSize readDiagramWindowSize(const IniFile& ini)
{
    DiagramWindowSize size;
    readKey(ini, "aux", "gw", size.width);
    readKey(ini, "aux", "gh", size.height);
    return size;
}

void writeDiagramWindowSize(IniFile& ini, DiagramWindowSize size)
{
    ini.writeInteger("aux", "gw", size.width);
    ini.writeInteger("aux", "gh", size.height);
}

}  // namespace grainex
