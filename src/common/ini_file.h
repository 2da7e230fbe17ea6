#pragma once
// INI files: "[section]" lines and "key=value" lines; section and key names
// compare without regard to case, values are text. A missing file, section or
// key reads as the caller's default, and so does a number that does not parse.
#include <filesystem>
#include <istream>
#include <string>
#include <utility>
#include <vector>

namespace grainex {

class IniFile {
public:
    // Reads the file; a file that does not exist leaves the object empty.
    bool load(const std::filesystem::path& path);
    void parse(std::istream& in);

    std::string readString(const std::string& section, const std::string& key,
                           const std::string& fallback) const;
    long long readInteger(const std::string& section, const std::string& key, long long fallback) const;
    double readFloat(const std::string& section, const std::string& key, double fallback) const;
    bool readBool(const std::string& section, const std::string& key, bool fallback) const;

    // The number of "[section]" lines, a repeated name counted each time.
    std::size_t sectionCount() const { return sections_.size(); }
    bool hasSection(const std::string& section) const;
    bool hasKey(const std::string& section, const std::string& key) const;
    // The key names of a section in file order, with those of a repeated section after them.
    std::vector<std::string> keys(const std::string& section) const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    const std::string* find(const std::string& section, const std::string& key) const;
    std::vector<Section> sections_;
};

}  // namespace grainex
