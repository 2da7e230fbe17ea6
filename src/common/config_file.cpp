#include "common/config_file.h"

#include <system_error>
#include <utility>

namespace grainex {
namespace fs = std::filesystem;
namespace {

std::string unableToWrite(const fs::path& path)
{
    return "Unable to write to " + path.string();
}

}  // namespace

void readKey(const IniFile& ini, const std::string& section, const std::string& key, std::string& value)
{
    value = ini.readString(section, key, value);
}

void readKey(const IniFile& ini, const std::string& section, const std::string& key, bool& value)
{
    value = ini.readBool(section, key, value);
}

void readKey(const IniFile& ini, const std::string& section, const std::string& key, int& value)
{
    const long long read = ini.readInteger(section, key, value);
    if (std::in_range<int>(read))
        value = static_cast<int>(read);
}

bool saveConfigFile(const IniFile& ini, const fs::path& path, std::string& error)
{
    std::error_code ignored;  // a folder that cannot be made shows as a failed save
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ignored);
    if (ini.save(path, error))
        return true;
    error = unableToWrite(path);
    return false;
}

bool updateConfigFile(const fs::path& path, const std::function<void(IniFile&)>& change, std::string& error)
{
    IniFile ini;
    std::error_code ignored;
    if (!ini.load(path) && fs::exists(path, ignored)) {
        error = unableToWrite(path);
        return false;
    }
    change(ini);
    return saveConfigFile(ini, path, error);
}

}  // namespace grainex
