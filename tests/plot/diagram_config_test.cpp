#include <gtest/gtest.h>

#include <sstream>

#include "plot/diagram_config.h"

namespace grainex {
namespace {

IniFile iniOf(const char* text)
{
    std::istringstream in(text);
    IniFile ini;
    ini.parse(in);
    return ini;
}

TEST(DiagramConfig, WindowSizeDefaultsPerKeyAndWritesBack)
{
    EXPECT_EQ(readDiagramWindowSize(iniOf("")), (DiagramWindowSize{800, 600}));
    EXPECT_EQ(readDiagramWindowSize(iniOf("[AUX]\r\nGW=640\r\ngh=x\r\n")), (DiagramWindowSize{640, 600}));
    IniFile ini = iniOf("[aux]\r\ngw=1\r\n");
    writeDiagramWindowSize(ini, {1024, 700});
    EXPECT_EQ(readDiagramWindowSize(ini), (DiagramWindowSize{1024, 700}));
}

}  // namespace
}  // namespace grainex
