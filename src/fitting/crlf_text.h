#pragma once
// Texts of the fitting window's files and memos, whose lines end in CR LF
// however the pieces they are made of end theirs (the engine's result text
// with LF, the model's text forms with either).
#include <string>
#include <string_view>

namespace grainex {

inline constexpr const char* kCrLf = "\r\n";

// The text with every line end as CR LF: LF, CR LF and CRs before an LF all
// become one CR LF, never CR CR LF.
std::string crLfText(std::string_view text);

// Appends one line and CR LF.
void addLine(std::string& text, std::string_view line);
// Appends a text of one or more lines, each then ending in CR LF.
void addText(std::string& text, std::string_view lines);

}  // namespace grainex
