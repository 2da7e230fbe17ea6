#include "app/file_commands.h"

namespace grainex {
namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "*.ndl;*.NDL" → "*.ndl *.NDL"; "*.*" → "*".
std::string qtPatterns(std::string_view patterns)
{
    std::string joined;
    while (!patterns.empty()) {
        const auto end = patterns.find(';');
        std::string_view pattern = trimmed(patterns.substr(0, end));
        patterns = end == std::string_view::npos ? std::string_view() : patterns.substr(end + 1);
        if (pattern.empty())
            continue;
        if (!joined.empty())
            joined += ' ';
        joined += pattern == "*.*" ? "*" : pattern;
    }
    return joined;
}

// The description without a parenthesis that closes it.
std::string_view withoutPatterns(std::string_view description)
{
    description = trimmed(description);
    const auto open = description.rfind('(');
    if (!description.empty() && description.back() == ')' && open != std::string_view::npos)
        description = trimmed(description.substr(0, open));
    return description;
}

// The lattice choice of the generator a header's structure name stands for.
LatticeChoice headerLattice(HeaderGenerator generator)
{
    switch (generator) {
    case HeaderGenerator::Sc:
        return LatticeChoice::Sc;
    case HeaderGenerator::Bcc:
        return LatticeChoice::Bcc;
    case HeaderGenerator::Fcc:
        return LatticeChoice::Fcc;
    case HeaderGenerator::ZincBlende:
        break;
    }
    return LatticeChoice::ZincBlende;
}

}  // namespace

std::vector<std::string> nameFilters(std::string_view pairs)
{
    std::vector<std::string> filters;
    while (true) {
        const auto descriptionEnd = pairs.find('|');
        if (descriptionEnd == std::string_view::npos)
            break;
        const auto patternsEnd = pairs.find('|', descriptionEnd + 1);
        const std::string_view description = withoutPatterns(pairs.substr(0, descriptionEnd));
        const std::string patterns = qtPatterns(pairs.substr(descriptionEnd + 1, patternsEnd - descriptionEnd - 1));
        if (!patterns.empty())
            filters.push_back(description.empty() ? patterns : std::string(description) + " (" + patterns + ")");
        if (patternsEnd == std::string_view::npos)
            break;
        pairs.remove_prefix(patternsEnd + 1);
    }
    return filters;
}

bool isNodesPairName(const std::string& name)
{
    return name.find(".bap") != std::string::npos;
}

void selectHeaderChoices(const HeaderRead& header, StructureGroup& group)
{
    if (header.shape == kShapeSphere || header.shape == kShapeCylinder || header.shape == kShapeCube)
        group.selectShape(header.shape);
    if (header.biatomic)
        group.selectBiatomic();
    else
        group.selectMonoatomic();
    group.selectLattice(headerLattice(header.generator));
    // Only hcp stacks are cut as cylinders. Their header names hcp, which
    // selects zinc blende, a lattice without cylinders: the cylinder would
    // stay chosen but disabled and the next build would cut zinc blende by
    // it. The cylinder selects "hcp P" again.
    if (header.shape == kShapeCylinder)
        group.selectShape(kShapeCylinder);
}

}  // namespace grainex
