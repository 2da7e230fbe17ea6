#pragma once
// INI files: "[section]" lines and "key=value" lines; section and key names
// compare without regard to case, values are text. A missing file, section or
// key reads as the caller's default, and so does a number that does not parse.
// Writing a key replaces its value where it stands or adds it to its section;
// comments, blank lines and the other sections stay as they were read.
#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace grainex {

class IniFile {
public:
    // Reads the file; a file that does not exist leaves the object empty.
    bool load(const std::filesystem::path& path);
    void parse(std::istream& in);
    // The lines of the file, each ended by CR LF.
    void write(std::ostream& out) const;
    // Replaces the file at once through a temporary beside it; false, with the
    // system's reason in error, when it cannot be written.
    bool save(const std::filesystem::path& path, std::string& error) const;

    std::string readString(const std::string& section, const std::string& key, const std::string& fallback) const;
    long long readInteger(const std::string& section, const std::string& key, long long fallback) const;
    double readFloat(const std::string& section, const std::string& key, double fallback) const;
    bool readBool(const std::string& section, const std::string& key, bool fallback) const;

    // The value replaces the one that reading finds, under the key's own
    // spelling; a new key goes after the last line of the first section of that
    // name, and a new section at the end of the file. Values are single lines.
    void writeString(const std::string& section, const std::string& key, const std::string& value);
    void writeInteger(const std::string& section, const std::string& key, long long value);
    // "1" or "0".
    void writeBool(const std::string& section, const std::string& key, bool value);

    // The number of "[section]" lines, a repeated name counted each time.
    std::size_t sectionCount() const { return sections_.size(); }
    bool hasSection(const std::string& section) const;
    bool hasKey(const std::string& section, const std::string& key) const;
    // The key names of a section in file order, with those of a repeated section after them.
    std::vector<std::string> keys(const std::string& section) const;

private:
    // A "key=value" entry, or any other line (a comment, a blank line, text
    // without "=") kept as read so that saving leaves it in place.
    struct Line {
        std::string key;
        std::string value;  // of an entry; the whole text of another line
        bool isEntry = true;
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
    };
    // The entry reading uses: the first of that name in the sections of that name, in file order.
    const Line* find(const std::string& section, const std::string& key) const;
    Line* find(const std::string& section, const std::string& key);

    std::vector<std::string> preamble_;  // lines above the first section
    std::vector<Section> sections_;
};

}  // namespace grainex
