#pragma once
// Histogram files: the main histogram result saved and loaded as a text table
// (".his" compact, other names every bin), a binary file (".bhs"), or, for a
// biatomic result, three one-histogram text files tied together by a summary
// file (".hsm"). The form follows the file name.
//
// Saves and loads report through the host: log lines and error boxes. A load
// never touches the current result: it returns a fresh one with what the
// main window then shows, or nothing when it fails.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/calc_host.h"
#include "histogram/res_pdh.h"
#include "model/file_header.h"
#include "model/grain_node.h"

namespace grainex {

// The current model, which the files describe in their header.
struct HistSaveModel {
    const StGrainPrm& grainPrm;
    std::string structureName = "unk";  // the lattice generator's name
    std::string hcpSequence;            // stacking sequence; written into radial distribution files
    bool sepFiles = false;              // "pdhsepfiles": a biatomic result as three files
    std::string date;                   // of the "#date:" line, in the user's forms
    std::string time;
};

// Chooses the form by the name: ".bhs" binary; else three files for a result
// of more than one histogram when sepFiles is set; else the text table.
bool saveHist(const std::string& name, const StResPdh& pdh, const HistSaveModel& model, CalcHost& host);
bool saveHistBinary(const std::string& name, const StResPdh& pdh, const StGrainPrm& grainPrm, CalcHost& host);
// base.ii.ext, base.ij.ext, base.jj.ext and the summary base.hsm. False, with
// the message shown, when any of the four cannot be written.
bool saveHistSep(const std::string& name, const StResPdh& pdh, const HistSaveModel& model, CalcHost& host);
// The names saveHistSep writes, the summary last.
std::vector<std::string> sepFileNames(const std::string& name);
// Every file saveHist may write under the name: the name itself and, with
// sepFiles, the files of a result of more than one histogram.
std::vector<std::string> histSaveFiles(const std::string& name, bool sepFiles);

// What a successful load gives the main window.
struct HistLoad {
    StResPdh result;  // the new main histogram result
    // Every histogram a summary file loaded, in order, each for a PDH diagram,
    // and the header of each part's file (none for a binary part).
    std::vector<StResPdh> summaryParts;
    std::vector<std::optional<HeaderRead>> summaryHeaders;
    // Text files: the header, for the model controls, and the "Bin width" box.
    std::optional<HeaderRead> header;
    std::optional<std::string> binWidthText;
    // Binary files: the lattice parameter of the model saved with the
    // histogram, when it is a positive number.
    std::optional<double> storedLattPrm;
};

// elementNames: the element table's names in order; a histogram's element
// indices are the positions of the header's atom names in it. What a file
// does not say (the element indices of a binary file, its kind and bin mode)
// is taken from current.
std::optional<HistLoad> openHistFile(const std::string& name, const StResPdh& current,
                                     const std::vector<std::string>& elementNames, CalcHost& host);
std::optional<HistLoad> openHistBinaryFile(const std::string& name, const StResPdh& current, CalcHost& host);

// Whether openHistFile reads the name as a summary of three files.
bool isSummaryName(const std::string& name);
// The files a summary's text names, in order; a relative name is taken from
// the summary's folder. Blank lines are passed over.
std::vector<std::string> summaryEntries(std::string_view text, const std::string& summaryName);

// The readers on what a file holds; name is what the messages and the result
// call the file.
std::optional<HistLoad> readHistText(std::string_view text, const std::string& name, const StResPdh& current,
                                     const std::vector<std::string>& elementNames, CalcHost& host);
std::optional<HistLoad> readHistBinary(std::istream& in, const std::string& name, const StResPdh& current,
                                       CalcHost& host);

}  // namespace grainex
