#pragma once
// The common header of the result files as the histogram files use it: the
// nine lines that describe the model, written before the data, and the
// main-window reader that returns what the model controls then show.
//
// Stand-in: everything the histogram files need of the common header goes
// through these declarations, which follow the model's own header
// (model/file_header.h) so that it takes their place here alone.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "common/text_lines.h"
#include "model/grain_node.h"

namespace grainex {

struct StFileHeader {
    std::int32_t rows = 0;
    std::int32_t cols = 0;
    std::string structure = "unk";
    std::int64_t sizePosition = -1;  // where the size tag's value starts in the stream
    std::int32_t sizeWidth = 0;      // characters the value occupies on its line
    bool sizesKnown = true;          // false: the size tag is a blank placeholder
    std::int32_t rowsWidth = 0;
    std::int32_t colsWidth = 0;

    // The sizes are written later: reserve that many characters for each.
    void setSizeRC(std::int32_t rowsWidthIn, std::int32_t colsWidthIn);
    // Fills the placeholder of a header written to out, then moves to its end.
    bool updateSizeTag(std::ostream& out, std::int32_t rowsIn, std::int32_t colsIn);
};

// The nine header lines for the grain, with the caller's date and time texts.
void writeFileHeader(std::ostream& out, StFileHeader& header, const StGrainPrm& prm, const std::string& date,
                     const std::string& time);

// What the main window's reader took from a header.
struct HeaderRead {
    std::vector<std::string> logLines;  // for the message log, in reading order
    std::int32_t rows = 0;
    std::int32_t cols = 0;  // only from a "sizeRC" tag
    std::string latticeText;
    std::string radiusText;
    std::string structureName;
    std::int32_t shape = -1;
    bool modified = false;
    std::string atomName1;
    std::string atomName2;  // empty for one name
    bool biatomic = false;
    std::uint64_t numOfAtoms = 0;
};

// Skips the extended lines, then reads the nine header lines. False at a line
// that is missing or malformed, or when the lattice parameter is not a
// positive number; read then holds what came before.
bool readMainHeader(TextLines& lines, HeaderRead& read);

}  // namespace grainex
