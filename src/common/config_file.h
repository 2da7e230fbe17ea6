#pragma once
// The program's configuration file: the folders its first-start values are
// made of, the typed reading of a key into a field, and the saving of a change.
// Where the file lives is the caller's choice.
#include <filesystem>
#include <functional>
#include <string>

#include "common/ini_file.h"

namespace grainex {

// The folders that take the place of the drive root and of the program's own
// folder in the defaults.
struct FirstStartPaths {
    std::filesystem::path home;           // the user's home folder
    std::filesystem::path programFolder;  // where the program and its scripts are installed
    std::filesystem::path tempFolder;     // the program's own folder for temporary files
};

// Each keeps the field's value when the key is missing or its text is not a
// number (for an int, also a number out of its range); a text is taken as it is.
void readKey(const IniFile& ini, const std::string& section, const std::string& key, std::string& value);
void readKey(const IniFile& ini, const std::string& section, const std::string& key, bool& value);
void readKey(const IniFile& ini, const std::string& section, const std::string& key, int& value);

// Saves the file, making its folder first when it does not exist yet; false,
// with "Unable to write to " and the path in error, when it cannot.
bool saveConfigFile(const IniFile& ini, const std::filesystem::path& path, std::string& error);

// Reads the file as it is now, so that the keys of other windows stay, applies
// the change and saves it. A file that exists but cannot be read is left alone.
bool updateConfigFile(const std::filesystem::path& path, const std::function<void(IniFile&)>& change,
                      std::string& error);

}  // namespace grainex
