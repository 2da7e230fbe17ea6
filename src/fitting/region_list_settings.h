#pragma once
// The region fitting list's stored settings: section "fitlist" of the main
// configuration file, read when the list window opens and written when it
// goes. What is absent keeps the default below.
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>

#include "common/ini_file.h"

namespace grainex {

inline constexpr std::size_t kRecentListFiles = 5;
using RecentListFiles = std::array<std::string, kRecentListFiles>;

// The captions of the recent-file items before any file is remembered:
// "1)." … "5).".
RecentListFiles emptyRecentListFiles();

struct FitListSettings {
    std::string dir;  // the folder of the list's file dialogs
    RecentListFiles recent = emptyRecentListFiles();
    std::string step = "5";
    std::string width = "10";

    bool operator==(const FitListSettings&) const = default;
};

// homeFolder takes the place of the folder when the file names none.
FitListSettings readFitListSettings(const IniFile& ini, const std::filesystem::path& homeFolder);
void writeFitListSettings(IniFile& ini, const FitListSettings& settings);

}  // namespace grainex
