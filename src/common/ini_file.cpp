#include "common/ini_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "common/number_text.h"

namespace grainex {
namespace {
bool sameName(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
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
    sections_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    parse(in);
    return true;
}

void IniFile::parse(std::istream& in)
{
    std::string line;
    Section* current = nullptr;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            sections_.push_back({trim(line.substr(1, line.size() - 2)), {}});
            current = &sections_.back();
            continue;
        }
        const auto eq = line.find('=');
        if (current == nullptr || eq == std::string::npos)
            continue;
        current->entries.emplace_back(trim(line.substr(0, eq)), line.substr(eq + 1));
    }
}

const std::string* IniFile::find(const std::string& section, const std::string& key) const
{
    for (const auto& s : sections_) {
        if (!sameName(s.name, section))
            continue;
        for (const auto& [k, v] : s.entries)
            if (sameName(k, key))
                return &v;
    }
    return nullptr;
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& fallback) const
{
    const auto* value = find(section, key);
    return value ? *value : fallback;
}

long long IniFile::readInteger(const std::string& section, const std::string& key, long long fallback) const
{
    const auto* value = find(section, key);
    if (!value)
        return fallback;
    return parseInteger(*value).value_or(fallback);
}

double IniFile::readFloat(const std::string& section, const std::string& key, double fallback) const
{
    const auto* value = find(section, key);
    if (!value)
        return fallback;
    return parseNumber(*value).value_or(fallback);
}

bool IniFile::readBool(const std::string& section, const std::string& key, bool fallback) const
{
    return readInteger(section, key, fallback ? 1 : 0) != 0;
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
            for (const auto& entry : s.entries)
                names.push_back(entry.first);
    return names;
}

}  // namespace grainex
