#pragma once
// What the program's own files take besides the model and its results: the
// texts of the main window's lattice-parameter, size, wavelength and Q
// fields, the columns the pattern diagram shows, the save dialog's file
// description, the "pdhsepfiles" setting and the clock.
#include <cstdint>
#include <string>
#include <vector>

#include "diffraction/diff_files.h"
#include "diffraction/pattern.h"
#include "histogram/hist_files.h"
#include "model/grain_model.h"
#include "model/nodes_file.h"

namespace grainex::cli {

struct FileTexts {
    std::vector<std::string> description;  // one line for each --description
    bool pdhSplit = false;                 // a biatomic histogram as three files and a summary
    std::string latticeText;               // as the lattice-parameter field would show it
    std::string radiusText;                // as the size field would show it
    std::string lambdaText;                // as the wavelength field would show it
    std::string qMaxText;                  // the largest Q of the pattern, for a G(r) file
    // The pattern file's columns: 2θ or Q against S or I, as the diagram's choices.
    std::uint32_t patternColumns = StDiffPattern::Theta | StDiffPattern::S;
    std::string date, time;  // of the "#date:" lines
};

// The description's lines: each option's text, one line for each part of a
// text that holds line breaks (CR LF, LF or CR), as a header holds one line
// of the description on each of its lines.
std::vector<std::string> descriptionLines(const std::vector<std::string>& texts);

// Now, in the user's short date and long time forms (LC_TIME); the "C"
// forms where the user's locale is unknown to the system.
void stampLocalDateTime(FileTexts& texts);

NodesSaveTexts nodesSaveTexts(const FileTexts& texts, const StGrainPrm& prm);
HistSaveModel histSaveModel(const FileTexts& texts, const GrainModel& model);
ResultFileModel resultFileModel(const FileTexts& texts, const GrainModel& model);

}  // namespace grainex::cli
