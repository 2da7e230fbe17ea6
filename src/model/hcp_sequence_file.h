#pragma once
// Stacking sequences in files (".sqq"):
//
//   #date: <date>, <time>
//   #size: <n>
//   <the n letters of the sequence, no line end after them>
//
// Lines end with CR LF; the reader takes LF and a lone CR as well and does
// not check the tag words. A file whose third line holds fewer letters than
// its size says is refused, and so is a size beyond the longest sequence.
#include <ostream>
#include <string>
#include <string_view>

#include "common/calc_host.h"

namespace grainex {

void writeSequenceText(std::ostream& out, std::string_view sequence, const std::string& date, const std::string& time);
// Saves through a temporary beside the target; a failure is reported with an
// error box and leaves the old file. date and time are the user's short forms.
bool saveSequenceFile(const std::string& name, std::string_view sequence, const std::string& date,
                      const std::string& time, CalcHost& host);

// The sequence of a file's text; false, with the reason in error, for a text
// that is not a sequence file.
bool readSequenceText(std::string_view text, std::string& sequence, std::string& error);
// Reads a file; a failure is reported with an error box and leaves sequence
// as it was.
bool loadSequenceFile(const std::string& name, std::string& sequence, CalcHost& host);

}  // namespace grainex
