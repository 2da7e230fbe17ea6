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
    in.elemNameL = biatomic ? "Zn" : "Cu";
    in.elemIndexL = atomIndex(in.elemNameL, wb.elements);
    in.elemNameR = "S";
    in.elemIndexR = atomIndex("S", wb.elements);
    wb.build(in, host);
    return wb;
}

}  // namespace grainex::bench
