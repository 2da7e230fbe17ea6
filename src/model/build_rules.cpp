#include "model/build_rules.h"

#include <string_view>

#include "common/number_text.h"

namespace grainex {

std::string sizeInLatticeUnits(double radius, double lattPrm)
{
    return fmtG(radius / lattPrm, 5);
}

std::optional<std::string> sizeFromLatticeUnits(const std::string& nText, const std::string& lattText)
{
    const auto n = parseNumber(std::string_view(nText).substr(0, nText.find("l.")));
    const auto a = parseNumber(lattText);
    if (!n || !a)
        return std::nullopt;
    return float2str(*n * *a);
}

LatticeChoice latticeFromWord(const std::string& latt)
{
    if (latt.empty())
        return LatticeChoice::None;
    switch (std::string_view("sc bcc fcc dm hcp rand").find(latt)) {
    case 0:
        return LatticeChoice::Sc;
    case 3:
        return LatticeChoice::Bcc;
    case 7:
        return LatticeChoice::Fcc;
    case 11:
        return LatticeChoice::ZincBlende;
    case 14:
        return LatticeChoice::Hcp;
    default:
        return LatticeChoice::None;
    }
}

std::string latticeFieldLabel(LatticeChoice lattice)
{
    return lattice == LatticeChoice::Hcp ? "Eclp. (Å)" : "cubic latt. prm.(Å) ";
}

namespace {
int latticeSlot(LatticeChoice choice)
{
    return static_cast<int>(choice) - static_cast<int>(LatticeChoice::Sc);
}
}  // namespace

bool StructureGroup::isLatticeEnabled(LatticeChoice choice) const
{
    return choice != LatticeChoice::None && latticeEnabled[static_cast<std::size_t>(latticeSlot(choice))];
}

void StructureGroup::setLatticeEnabled(LatticeChoice choice, bool enabled)
{
    latticeEnabled[static_cast<std::size_t>(latticeSlot(choice))] = enabled;
}

void StructureGroup::enableAllLattices(bool enabled)
{
    latticeEnabled.fill(enabled);
}

void StructureGroup::selectMonoatomic()
{
    biatomic = false;
    secondElementEnabled = false;
    enableAllLattices(true);
}

void StructureGroup::selectBiatomic()
{
    // Only zinc blende and hcp can hold two kinds of atoms.
    biatomic = true;
    secondElementEnabled = true;
    enableAllLattices(false);
    setLatticeEnabled(LatticeChoice::ZincBlende, true);
    selectLattice(LatticeChoice::ZincBlende);
    setLatticeEnabled(LatticeChoice::Hcp, true);
}

void StructureGroup::selectLattice(LatticeChoice choice)
{
    lattice = choice;
    // A cubic lattice makes spheres and cubes; the cylinder is hcp's alone,
    // and an hcp grain is never a cube.
    if (choice == LatticeChoice::Hcp) {
        shapeEnabled = {true, true, false};
    } else if (choice != LatticeChoice::None) {
        shapeEnabled = {true, false, true};
    }
}

void StructureGroup::selectShape(int newShape)
{
    shape = newShape;
    if (newShape == kShapeSphere) {
        if (!biatomic) {
            enableAllLattices(true);
        } else {
            setLatticeEnabled(LatticeChoice::ZincBlende, true);
            setLatticeEnabled(LatticeChoice::Hcp, true);
        }
    } else if (newShape == kShapeCylinder) {
        enableAllLattices(false);
        setLatticeEnabled(LatticeChoice::Hcp, true);
        selectLattice(LatticeChoice::Hcp);
    } else if (newShape == kShapeCube) {
        setLatticeEnabled(LatticeChoice::Hcp, false);
        if (lattice == LatticeChoice::Hcp)
            selectLattice(LatticeChoice::ZincBlende);
    }
}

}  // namespace grainex
