/*
 * Carries the list window's settings between FitListSettings and the configuration file. Reading
 * starts from a default-constructed object and passes its values as the fallbacks; writing stores
 * the same keys, so both functions must change together when a setting is added.
 */
#include "fitting/region_list_settings.h"

namespace grainex {
namespace {

constexpr const char* kSection = "fitlist";

// Keys count from 1: index 0 is "file1", index 4 is "file5".
std::string recentKey(std::size_t k)
{
    return "file" + std::to_string(k + 1);
}

}  // namespace

RecentListFiles emptyRecentListFiles()
{
    RecentListFiles captions;
    for (std::size_t k = 0; k < captions.size(); ++k)
        captions[k] = std::to_string(k + 1) + ").";
    return captions;
}

FitListSettings readFitListSettings(const IniFile& ini, const std::filesystem::path& homeFolder)
{
    FitListSettings settings;
    settings.dir = ini.readString(kSection, "dir", homeFolder.string());
    // Each entry already holds its caption, such as "3).", which serves as its fallback.
    for (std::size_t k = 0; k < settings.recent.size(); ++k)
        settings.recent[k] = ini.readString(kSection, recentKey(k), settings.recent[k]);
    settings.step = ini.readString(kSection, "step", settings.step);
    settings.width = ini.readString(kSection, "width", settings.width);
    return settings;
}

void writeFitListSettings(IniFile& ini, const FitListSettings& settings)
{
    ini.writeString(kSection, "dir", settings.dir);
    for (std::size_t k = 0; k < settings.recent.size(); ++k)
        ini.writeString(kSection, recentKey(k), settings.recent[k]);
    ini.writeString(kSection, "step", settings.step);
    ini.writeString(kSection, "width", settings.width);
}

}  // namespace grainex
