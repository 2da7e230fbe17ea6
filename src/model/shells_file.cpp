#include "model/shells_file.h"

#include <system_error>

#include "common/number_text.h"
#include "common/output_file.h"
#include "common/text_lines.h"

namespace grainex {
namespace {

// The headings of the table's columns 0 and 4.
constexpr const char* kHeadings = "section\t\xCE\xB5(x)";

bool failed(std::string& error, std::string reason)
{
    error = std::move(reason);
    return false;
}

}  // namespace

void writeShellsText(std::ostream& out, const ShellTable& table)
{
    out << "size: " << table.size() << '\n' << kHeadings << '\n';
    for (std::size_t k = 0; k < table.size(); ++k)
        out << k + 1 << '\t' << table[k].eps << '\n';
}

bool saveShellsFile(const std::filesystem::path& name, const ShellTable& table, CalcHost& host)
{
    OutputFile file;
    std::string error;
    if (!file.open(name, error)) {
        host.msgDlgErr("Couldn't open file: " + name.string() + " for writing.");
        return false;
    }
    writeShellsText(file.stream(), table);
    if (!file.commit(error)) {
        host.msgDlgErr("Couldn't open file: " + name.string() + " for writing. (" + error + ")");
        return false;
    }
    return true;
}

bool readShellsText(std::string_view text, std::vector<std::string>& eps, std::string& error)
{
    TextLines lines(withoutByteOrderMark(text));
    std::string_view line;
    if (!lines.next(line))
        return failed(error, "the size line is missing");
    FieldScanner size(line);
    const bool tagged = size.word().has_value();
    const auto count = size.integer();
    if (!tagged || !count || *count < 1 || !size.atEnd())
        return failed(error, "the size line holds no count of sections");
    if (!lines.next(line))
        return failed(error, "the headings line is missing");
    std::vector<std::string> values;
    for (long long k = 1; k <= *count; ++k) {
        const std::string where = "line " + std::to_string(k + 2) + ": ";
        if (!lines.next(line))
            return failed(error, where + "the section " + std::to_string(k) + " is missing");
        FieldScanner fields(line);
        const auto number = fields.word();
        const auto value = fields.word();
        if (!number || !value || !parseNumber(*value))
            return failed(error, where + "no ε of the section " + std::to_string(k));
        values.emplace_back(*value);
    }
    eps = std::move(values);
    return true;
}

std::optional<ShellTable> loadShellsTable(const std::filesystem::path& name, const StGrainPrm& grain, CalcHost& host)
{
    std::string text, error;
    if (!readWholeFile(name, text, error)) {
        host.msgDlgErr("Couldn't open file: " + name.string());
        host.log(name.string() + ": " + error);
        return std::nullopt;
    }
    std::vector<std::string> eps;
    if (!readShellsText(text, eps, error)) {
        host.msgDlgErr("Wrong format of the shells file " + name.string() + ", " + error);
        return std::nullopt;
    }
    ShellTable table = defaultShellTable(eps.size(), grain);
    for (std::size_t k = 0; k < eps.size(); ++k)
        table[k].eps = std::move(eps[k]);
    return table;
}

std::optional<ShellTable> loadPreset(const std::string& caption, const std::string& storedPath, const StGrainPrm& grain,
                                     CalcHost& host)
{
    std::error_code ec;
    if (storedPath.empty() || !std::filesystem::exists(storedPath, ec)) {
        host.msgDlgErr("The " + caption + " slot is empty. Click on it the right mouse button and assign a file");
        return std::nullopt;
    }
    return loadShellsTable(storedPath, grain, host);
}

std::string presetKey(const std::string& caption)
{
    return "button" + caption;
}

}  // namespace grainex
