#pragma once
// What the main window's nodes and histogram file commands decide without the
// window: the filters and default names of their file dialogs, and the
// structure-building choices a file header selects.
#include <string>
#include <string_view>
#include <vector>

#include "model/build_rules.h"
#include "model/file_header.h"

namespace grainex {

// The filters as the program has always written them: pairs of a description
// and its patterns, each followed by "|". Opening a model also offers the hcp
// nodes files that saving writes.
inline constexpr std::string_view kNodesOpenFilter =
    "Node positions (*.ndl)|*.ndl|XYZ files (*.xyz)|*.xyz|Hcp files (*.hcp)|*.hcp|"
    "Poly files (*.poly)|*.poly|Poly files (*.*)|*.*| Before/after node positions (*.bap)|*.bap|";
inline constexpr std::string_view kNodesDeltaFilter =
    "Node positions (*.ndl)|*.ndl|XYZ files (*.xyz)|*.xyz|Poly files (*.poly)|*.poly|Poly files (*.*)|*.*|";
inline constexpr std::string_view kNodesSaveFilter =
    "Node positions (*.ndl)|*.ndl|XYZ files (*.xyz)|*.xyz|Hcp files (*.hcp)|*.hcp|"
    "Poly files (*.poly)|*.poly|Before/after node positions (*.bap)|*.bap|";
inline constexpr std::string_view kHistOpenFilter =
    "Histogram files (*.his)|*.his|Histogram files (*.lhs)|*.lhs|"
    "Histogram files (*.hsm)|*.hsm| Binary histogram files (*.bhs)|*.bhs|";
inline constexpr std::string_view kHistSaveFilter = "Histogram files (*.his)|*.his|Histogram files (*.lhs)|*.lhs|"
                                                    "Binary histogram files (*.bhs)|*.bhs|";

// The pattern, G(r) and δ(r) commands.
inline constexpr std::string_view kDiffOpenFilter =
    "Difraction files (*.diff)|*.diff|Difraction S(Q) files (*.dat)|*.dat|";
inline constexpr std::string_view kGrOpenFilter = "G(r) files (*.gr)|*.gr|";
inline constexpr std::string_view kDiffSaveFilter =
    "Difraction pattern files (*.diff)|*.diff|Difraction pattern files (*.dat)|*.dat|";
inline constexpr std::string_view kGrSaveFilter = "G(r) files (*.gr)|*.gr| Syntetic (*.dat)| *.dat";
inline constexpr std::string_view kDrSaveFilter = "Delta(r)/r files (*.dr)|*.dr";

inline constexpr const char* kNodesSaveName = "nodesList";
inline constexpr const char* kNodesExtension = "ndl";
inline constexpr const char* kHistSaveName = "histogram";
inline constexpr const char* kHistExtension = "his";
inline constexpr const char* kDiffOpenExtension = "diff";
inline constexpr const char* kGrOpenExtension = "grp";
inline constexpr const char* kDiffSaveName = "pattern";
inline constexpr const char* kDiffSaveExtension = "pat";
inline constexpr const char* kGrSaveName = "g(r)";
inline constexpr const char* kGrSaveExtension = "gr";
inline constexpr const char* kDrSaveName = "delta(r)";
inline constexpr const char* kDrSaveExtension = "dr";
// "Open G(r) file" cancelled.
inline constexpr const char* kLoadCancelled = "● data loading canceled";

// One name filter per pair, "Description (patterns)", as a file dialog of
// the desktop takes them: the description's own parenthesis gives way to the
// pair's patterns, blank-separated, and "*.*" becomes "*" so that names
// without a dot (CONFIG, REVCON) are offered too. A description without its
// patterns is left out.
std::vector<std::string> nameFilters(std::string_view pairs);

// A ".bap" name is a pair file of an ideal and a modified model.
bool isNodesPairName(const std::string& name);

// The choices the main window's header reader selects, in its order: the
// shape (a value that names none leaves it), monoatomic or biatomic by the
// atoms line, then the lattice of the structure name; a cylinder keeps
// "hcp P", the only lattice built as one.
void selectHeaderChoices(const HeaderRead& header, StructureGroup& group);

}  // namespace grainex
