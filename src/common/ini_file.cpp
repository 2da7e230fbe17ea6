#include "common/ini_file.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <utility>

#include "common/atomic_file.h"
#include "common/number_text.h"
#include "common/text_lines.h"

namespace grainex {
namespace {
bool sameName(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}
}  // namespace

bool IniFile::load(const std::filesystem::path& path)
{
    preamble_.clear();
    sections_.clear();
    std::string text, error;
    if (!readWholeFile(path, text, error))
        return false;
    std::istringstream in(std::move(text));
    parse(in);
    return true;
}

void IniFile::parse(std::istream& in)
{
    std::string line;
    Section* current = nullptr;
    while (std::getline(in, line)) {
        line = trim(line);
        if (!line.empty() && line.front() == '[' && line.back() == ']') {
            sections_.push_back({trim(line.substr(1, line.size() - 2)), {}});
            current = &sections_.back();
            continue;
        }
        if (current == nullptr) {
            preamble_.push_back(line);
            continue;
        }
        const auto eq = line.find('=');
        if (line.empty() || line[0] == ';' || eq == std::string::npos)
            current->lines.push_back({{}, line, false});
        else
            current->lines.push_back({trim(line.substr(0, eq)), line.substr(eq + 1)});
    }
}

void IniFile::write(std::ostream& out) const
{
    for (const auto& text : preamble_)
        out << text << "\r\n";
    for (const auto& s : sections_) {
        out << '[' << s.name << "]\r\n";
        for (const auto& line : s.lines)
            out << (line.isEntry ? line.key + '=' + line.value : line.value) << "\r\n";
    }
}

bool IniFile::save(const std::filesystem::path& path, std::string& error) const
{
    AtomicFile file;
    if (!file.open(path, error))
        return false;
    write(file.stream());
    return file.commit(error);
}

const IniFile::Line* IniFile::find(const std::string& section, const std::string& key) const
{
    for (const auto& s : sections_) {
        if (!sameName(s.name, section))
            continue;
        for (const auto& line : s.lines)
            if (line.isEntry && sameName(line.key, key))
                return &line;
    }
    return nullptr;
}

IniFile::Line* IniFile::find(const std::string& section, const std::string& key)
{
    return const_cast<Line*>(std::as_const(*this).find(section, key));
}

std::string IniFile::readString(const std::string& section, const std::string& key, const std::string& fallback) const
{
    const auto* entry = find(section, key);
    return entry ? entry->value : fallback;
}

long long IniFile::readInteger(const std::string& section, const std::string& key, long long fallback) const
{
    const auto* entry = find(section, key);
    if (!entry)
        return fallback;
    return parseInteger(entry->value).value_or(fallback);
}

double IniFile::readFloat(const std::string& section, const std::string& key, double fallback) const
{
    const auto* entry = find(section, key);
    if (!entry)
        return fallback;
    return parseNumber(entry->value).value_or(fallback);
}

bool IniFile::readBool(const std::string& section, const std::string& key, bool fallback) const
{
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::writeString(const std::string& section, const std::string& key, const std::string& value)
{
    if (Line* entry = find(section, key)) {
        entry->value = value;
        return;
    }
    auto s = std::find_if(sections_.begin(), sections_.end(),
                          [&](const Section& candidate) { return sameName(candidate.name, section); });
    if (s == sections_.end())
        s = sections_.insert(s, {section, {}});
    // After the section's last line that is not blank, so that a blank line
    // before the next section stays there.
    auto& lines = s->lines;
    const auto last = std::find_if(lines.rbegin(), lines.rend(),
                                   [](const Line& line) { return line.isEntry || !line.value.empty(); });
    lines.insert(last.base(), {key, value});
}

void IniFile::writeInteger(const std::string& section, const std::string& key, long long value)
{
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(const std::string& section, const std::string& key, bool value)
{
    writeString(section, key, value ? "1" : "0");
}

bool IniFile::hasSection(const std::string& section) const
{
    return std::any_of(sections_.begin(), sections_.end(), [&](const Section& s) { return sameName(s.name, section); });
}

bool IniFile::hasKey(const std::string& section, const std::string& key) const
{
    return find(section, key) != nullptr;
}

std::vector<std::string> IniFile::keys(const std::string& section) const
{
    std::vector<std::string> names;
    for (const auto& s : sections_)
        if (sameName(s.name, section))
            for (const auto& line : s.lines)
                if (line.isEntry)
                    names.push_back(line.key);
    return names;
}

}  // namespace grainex
