#include "diffraction/element_table_file.h"

#include <system_error>

#include "common/number_text.h"

namespace grainex {
namespace fs = std::filesystem;
namespace {

struct CellKey {
    ElementCell cell;
    const char* key;
};

// The cells of an element's own section in the order they are written, with
// their keys; the name cell is the section's name.
constexpr std::array<CellKey, kElementCellCount - 1> kCellKeys = {{{kCellA1, "a1"},
                                                                   {kCellB1, "b1"},
                                                                   {kCellA2, "a2"},
                                                                   {kCellB2, "b2"},
                                                                   {kCellA3, "a3"},
                                                                   {kCellB3, "b3"},
                                                                   {kCellA4, "a4"},
                                                                   {kCellB4, "b4"},
                                                                   {kCellC, "c"},
                                                                   {kCellLc, "lc"},
                                                                   {kCellLatt, "latt"},
                                                                   {kCellTd, "td"},
                                                                   {kCellMass, "mass"}}};

bool sameFolder(const fs::path& a, const fs::path& b)
{
    std::error_code errorA, errorB;
    return fs::weakly_canonical(a, errorA) == fs::weakly_canonical(b, errorB);
}

}  // namespace

const std::array<const char*, kShownElementCells> kElementColumnTitles = {
    "Element", "a1", "b1", "a2", "b2", "a3", "b3", "a4", "b4", "c", "l.p.", "l. type"};

ElementRow elementRow(const StScatEquPrm& e)
{
    return {e.name,
            float2str(e.a1),
            float2str(e.b1),
            float2str(e.a2),
            float2str(e.b2),
            float2str(e.a3),
            float2str(e.b3),
            float2str(e.a4),
            float2str(e.b4),
            float2str(e.c),
            float2str(e.lc),
            e.latt,
            float2str(e.mass),
            e.td == 0 ? "?" : float2str(e.td)};
}

void writeElementRows(IniFile& ini, const std::vector<ElementRow>& rows)
{
    ini.writeInteger("gen", "num", static_cast<long long>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ElementRow& row = rows[r];
        ini.writeString("gen", "nam" + std::to_string(r + 1), row[kCellName]);
        for (const auto& [cell, key] : kCellKeys)
            ini.writeString(row[kCellName], key, row[cell]);
    }
}

ElementTableSave saveElementTable(const std::vector<ElementRow>& rows, const fs::path& readFolder,
                                  const fs::path& userFolder)
{
    const fs::path readFile = readFolder / kElementTableFile;
    IniFile ini;
    ini.load(readFile);  // keeps the file's other lines; a file gone since it was read is made anew
    writeElementRows(ini, rows);

    std::string error;
    if (ini.save(readFile, error))
        return {true, readFile, "The element table is saved to " + readFile.string() + "."};
    if (userFolder.empty() || sameFolder(readFolder, userFolder))
        return {false, readFile, "Unable to write to " + readFile.string()};

    const fs::path userFile = userFolder / kElementTableFile;
    std::error_code ignored;  // a folder that cannot be made shows as a failed save
    fs::create_directories(userFolder, ignored);
    if (ini.save(userFile, error))
        return {true, userFile,
                readFile.string() + " is not writable: the element table is saved as your own copy " +
                    userFile.string() + ", which the programs read first from now on."};
    return {false, userFile, "Unable to write to " + userFile.string()};
}

}  // namespace grainex
