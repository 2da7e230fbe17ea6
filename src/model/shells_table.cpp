#include "model/shells_table.h"

#include "common/number_text.h"

namespace grainex {
namespace {

SectionsUpdate failedUpdate(ShellTable table, std::optional<std::string> error = std::nullopt)
{
    SectionsUpdate update;
    update.table = std::move(table);
    update.memo = "update failure";
    update.error = std::move(error);
    return update;
}

}  // namespace

double volumeUnit(const StGrainPrm& grain)
{
    const double r = grain.radius;
    return grain.shape == kShapeSphere ? r * r * r / 100 : r * r / 100;
}

double relativeVolume(double inner, double outer, const StGrainPrm& grain)
{
    const double content =
        grain.shape == kShapeSphere ? outer * outer * outer - inner * inner * inner : outer * outer - inner * inner;
    return content / volumeUnit(grain);
}

ShellTable defaultShellTable(std::size_t sections, const StGrainPrm& grain)
{
    const double radius = grain.radius;
    const auto n = static_cast<double>(sections);
    ShellTable table;
    double inner = 0;
    for (std::size_t k = 1; k <= sections; ++k) {
        const double outer = k == sections ? radius : static_cast<double>(k) * (radius / n);
        table.push_back({sectionName(k - 1, sections), float2str(outer), float2str(relativeVolume(inner, outer, grain)),
                         "1", "0", float2str(grain.lattPrm)});
        inner = outer;
    }
    return table;
}

ShellTable shellsToStrGrid(const ShellList& shells)
{
    ShellTable table;
    for (const StShellsPrm& shell : shells)
        table.push_back({shell.name, float2str(shell.r), float2str(shell.relVol), float2str(shell.relDen),
                         float2str(shell.eps), float2str(shell.lattMod)});
    return table;
}

ShellTable tableFromSections(const std::vector<SectionTexts>& sections)
{
    ShellTable table;
    for (std::size_t k = 0; k < sections.size(); ++k)
        table.push_back({sectionName(k, sections.size()), sections[k].x, "", "", sections[k].eps, ""});
    return table;
}

std::size_t sectionCountAfter(TableEdit edit, std::size_t sections)
{
    switch (edit) {
    case TableEdit::AddOne:
        return sections + 1;
    case TableEdit::AddThree:
        return sections + 3;
    case TableEdit::DeleteOne:
        return sections >= 2 ? sections - 1 : sections;
    case TableEdit::Clear:
        break;
    }
    return 1;
}

SectionsUpdate updateSections(ShellTable table, const StGrainPrm& grain)
{
    if (table.empty())
        return failedUpdate(std::move(table));
    std::vector<double> outer, eps, relVol;
    double previous = 0;
    for (ShellRow& row : table) {
        if (row.x == "-")
            row.x.clear();
        if (row.x.empty())
            return failedUpdate(std::move(table));
        const auto x = parseNumber(row.x);
        if (!x)
            return failedUpdate(std::move(table), conversionError(row.x));
        relVol.push_back(relativeVolume(previous, *x, grain));
        row.relVol = float2str(relVol.back());
        outer.push_back(*x);
        previous = *x;
    }
    const double a = grain.lattPrm;
    for (ShellRow& row : table) {
        const auto value = parseNumber(row.eps);
        if (!value)  // "-" as well
            return failedUpdate(std::move(table));
        const double aMod = a * (1 + *value / 100);
        row.relDen = float2str(a / aMod);
        row.lattMod = float2str(aMod);
        eps.push_back(*value);
    }
    SectionsUpdate update;
    previous = 0;
    for (std::size_t k = 0; k < table.size(); ++k) {
        if (!(outer[k] > previous))
            return failedUpdate(std::move(table));
        const double aMod = a * (1 + eps[k] / 100);
        update.shells.push_back({table[k].name, 0, outer[k], relVol[k], a / aMod, eps[k], aMod, previous});
        previous = outer[k];
    }
    update.table = std::move(table);
    update.ok = true;
    update.memo = shellsText(update.shells) + "\r\n";
    return update;
}

}  // namespace grainex
