#include "common/text_lines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "common/memory_budget.h"
#include "common/number_text.h"

namespace grainex {
namespace {
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}
}  // namespace

bool readWholeFile(const std::filesystem::path& path, std::string& text, std::string& error)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "it is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return false;
    }
    std::string bytes;
    // The size known beforehand spares the copies of a growing text; a file
    // that grows meanwhile is still read to its end.
    const auto size = std::filesystem::file_size(path, ec);
    char chunk[1 << 16];
    try {
        if (!ec)
            bytes.reserve(size);
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
            bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    } catch (const std::bad_alloc&) {
        const double needed = static_cast<double>(std::max<std::uintmax_t>(ec ? 0 : size, bytes.size() + sizeof chunk));
        throw MemoryShortage(memoryNeedText("the text of " + path.string(), needed));
    }
    if (in.bad()) {
        error = "read error";
        return false;
    }
    text = std::move(bytes);
    return true;
}

std::string_view withoutByteOrderMark(std::string_view text)
{
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (text.substr(0, kMark.size()) == kMark)
        text.remove_prefix(kMark.size());
    return text;
}

bool TextLines::next(std::string_view& line)
{
    if (rest_.empty())
        return false;
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) {
        line = rest_;
        rest_ = {};
    } else {
        line = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
    }
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    ++lineNumber_;
    return true;
}

std::optional<std::string_view> FieldScanner::word()
{
    std::size_t start = 0;
    while (start < rest_.size() && isBlank(rest_[start]))
        ++start;
    if (start == rest_.size()) {
        rest_ = {};
        return std::nullopt;
    }
    std::size_t end = start;
    while (end < rest_.size() && !isBlank(rest_[end]))
        ++end;
    const std::string_view field = rest_.substr(start, end - start);
    rest_.remove_prefix(end);
    return field;
}

std::optional<double> FieldScanner::number()
{
    const auto field = word();
    return field ? parseNumber(*field) : std::nullopt;
}

std::optional<long long> FieldScanner::integer()
{
    const auto field = word();
    return field ? parseInteger(*field) : std::nullopt;
}

bool FieldScanner::atEnd()
{
    for (const char c : rest_)
        if (!isBlank(c))
            return false;
    return true;
}

}  // namespace grainex
