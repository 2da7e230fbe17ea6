#include "fitting/crlf_text.h"

namespace grainex {

std::string crLfText(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    std::size_t crs = 0;  // CRs held back until it is known whether an LF follows
    for (const char c : text) {
        if (c == '\r') {
            ++crs;
            continue;
        }
        if (c == '\n') {
            out += kCrLf;
        } else {
            out.append(crs, '\r');
            out += c;
        }
        crs = 0;
    }
    out.append(crs, '\r');
    return out;
}

void addLine(std::string& text, std::string_view line)
{
    text += line;
    text += kCrLf;
}

void addText(std::string& text, std::string_view lines)
{
    text += crLfText(lines);
    if (!text.ends_with(kCrLf))
        text += kCrLf;
}

}  // namespace grainex
