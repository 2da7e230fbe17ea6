#include "bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/number_text.h"

namespace grainex::bench {

void SilentHost::msgDlgErr(const std::string& text)
{
    std::fprintf(stderr, "ERROR: %s\n", text.c_str());
    std::abort();
}

Workbench sphere(LatticeChoice lattice, const char* lattice_a, double radius, bool biatomic)
{
    Workbench wb;
    SilentHost host;
    fileSctRead(std::filesystem::canonical("/proc/self/exe").parent_path(), wb.elements, host);
    BuildInputs in;
    in.latticeText = lattice_a;
    in.radiusText = num6(radius);
    in.lattice = lattice;
    in.biatomic = biatomic;
    in.atomName1 = biatomic ? "Zn" : "Cu";
    in.elemIndex1 = atomIndex(in.atomName1, wb.elements);
    in.atomName2 = "S";
    in.elemIndex2 = atomIndex("S", wb.elements);
    wb.build(in, host);
    return wb;
}

}  // namespace grainex::bench
