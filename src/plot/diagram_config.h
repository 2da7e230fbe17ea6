#pragma once
// The keys of section "aux" that diagram windows read and write: their
// default size.
#include <string>

#include "common/ini_file.h"

namespace grainex {

struct DiagramWindowSize {
    int width = 800;
    int height = 600;
    bool operator==(const DiagramWindowSize&) const = default;
};

// "gw" and "gh"; 800 × 600 where a key is missing or not a number.
DiagramWindowSize readDiagramWindowSize(const IniFile& ini);
void writeDiagramWindowSize(IniFile& ini, DiagramWindowSize size);

}  // namespace grainex
