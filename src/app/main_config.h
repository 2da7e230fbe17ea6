#pragma once
// The main window's inputs kept in the configuration file between runs: read
// once at start, written once at close. Text boxes are kept as the user typed
// them; item indices and choices as integers.
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "common/config_file.h"
#include "common/ini_file.h"
#include "model/grain_node.h"

namespace grainex {

// Tags of the structure choices as the file keeps them under [latt] "type".
enum StructureTag : int { kTagSc = 0, kTagBcc = 1, kTagFcc = 2, kTagZincBlende = 3, kTagHcp = 6 };

// The caption of a node file slot that names no file.
inline constexpr char kEmptyNodeFileSlot[] = "empty (click on me)";

// One field per key, named after it; the initial values are those a missing
// key reads as.
struct MainConfig {
    struct Latt {
        std::string rgrain = "15";                 // grain size box, Å
        std::string latconst = "3.54";             // lattice parameter box, Å
        int n = 2;                                 // item of the "N" box: 0 "1 l.p." … 9 "10 l.p."
        bool rbmono = true;                        // monoatomic lattice chosen; biatomic otherwise
        int emono = 0;                             // item of the first element box; -1 nothing selected
        int ebi = 0;                               // item of the second element box; -1 nothing selected
        bool shapeIsSphere = true;                 // "sphere" checked; kept equal to shape == kShapeSphere
        int shape = kShapeSphere;                  // a ShapeCode: sphere, cylinder or cube
        std::optional<int> type = kTagZincBlende;  // a StructureTag; none when no structure is checked
        bool sori = true;                          // normalised intensity S shown
        bool operator==(const Latt&) const = default;
    } latt;
    struct Diff {
        std::string start = "5";  // 2θ range of the pattern, degrees
        std::string stop = "150";
        std::string step = "0.0078125";
        int xray = 0;              // item of the anode box
        std::string lam = "0.56";  // wavelength box, Å
        bool deg = false;          // abscissa 2θ; Q otherwise
        bool extr = true;          // extrapolate to 0
        bool form = false;         // a flag of the pattern calculation, carried through
        std::string ampA = "1";    // TDS amplitudes of kind A and B
        std::string ampB = "1";
        std::string stdA = "0.125";  // σ of the thermal displacements of lattice A and B, Å
        std::string stdB = "0.125";
        bool showGraph = false;  // open the pattern diagram after the run
        bool operator==(const Diff&) const = default;
    } diff;
    struct Pdf {
        std::string binWidth = "0.0625";  // Å
        bool showPDHgraph = false;
        bool showDrgraph = false;
        bool bsinglemode = true;  // one-bin mode
        int pcpdh = 0;            // page of the PDH, RDH and δ(r) tabs
        bool operator==(const Pdf&) const = default;
    } pdf;
    struct Gr {
        std::string start = "0";  // r range, Å
        std::string stop = "30";
        std::string step = "0.0625";
        bool showGraph = false;
        bool operator==(const Gr&) const = default;
    } gr;
    struct Hcp {
        std::string stackTemplate = "a2(ab3(abc))";  // key "template"
        std::string template123 = "1,2,3";
        int numOfLayers = 3;
        std::string sequence = "abc";
        bool operator==(const Hcp&) const = default;
    } hcp;
    struct Aux {
        std::string dataDir;               // default data folder; loadMainConfig starts it at the home folder
        std::string winStyle = "Windows";  // carried through unchanged
        bool showafterload = false;        // open a diagram after a result file is loaded; read only here
        bool operator==(const Aux&) const = default;
    } aux;
    // Captions of the five node file slots, [menundlfiles] "file0" … "file4".
    std::array<std::string, 5> nodeFiles{kEmptyNodeFileSlot, kEmptyNodeFileSlot, kEmptyNodeFileSlot, kEmptyNodeFileSlot,
                                         kEmptyNodeFileSlot};
    bool operator==(const MainConfig&) const = default;
};

// The values of a file made at first start, key by key in the order the
// program has always written them. Keys no reader uses are left out.
void writeFirstStartFile(IniFile& ini, const FirstStartPaths& paths);

// A key that is missing or malformed keeps the field's value, and so does a
// "type" that names no structure. "shape" is read first as a boolean (sphere
// or cylinder), then as the tag of the shape chosen: a value that names no
// shape leaves sphere.
void readMainConfig(const IniFile& ini, MainConfig& config);

// The inputs as the window writes them at close. "type" is written only when a
// structure is chosen; "shape" is written as a boolean first and then
// replaced by the tag.
void writeMainConfig(IniFile& ini, const MainConfig& config);

// Makes the file with the first-start values when it does not exist, then
// reads it. False, with "Unable to write to <path>" in error and config left
// as it was, when the file cannot be made. A file that exists but cannot be
// read reads as empty.
bool loadMainConfig(const std::filesystem::path& path, const FirstStartPaths& paths, MainConfig& config,
                    std::string& error);

// Writes the inputs into the file as it is now, keeping the other keys.
bool saveMainConfig(const std::filesystem::path& path, const MainConfig& config, std::string& error);

}  // namespace grainex
