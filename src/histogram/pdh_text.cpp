#include "histogram/pdh_text.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/number_text.h"
#include "common/text_lines.h"
#include "common/text_table.h"

namespace grainex {
namespace {

void writeHeader(std::ostream& out, const StResPdh& pdh, const std::string& nameA, const std::string& nameB)
{
    writeHeaderLine(out, kPdhTextTitle);
    writeHeaderLine(out, "bin width: " + tableNumber(pdh.binWidth));
    writeHeaderLine(out, "atoms: " + std::to_string(pdh.atoms));
    writeHeaderLine(out, std::string("mode: ") + (pdh.oneBinMode ? "one-bin" : "two-bin"));
    if (pdh.monoatomic) {
        writeHeaderLine(out, "elements: A=" + nameA);
        writeHeaderLine(out, "histograms: AA");
    } else {
        writeHeaderLine(out, "atoms A: " + std::to_string(pdh.atomsA) +
                                 ", atoms B: " + std::to_string(pdh.atoms - pdh.atomsA));
        writeHeaderLine(out, "elements: A=" + nameA + " B=" + nameB);
        writeHeaderLine(out, "histograms: AA AB BB");
    }
}

// The bin mode: "one-bin" or "two-bin".
bool readMode(const TableText& table, StResPdh& pdh, std::string& error)
{
    const auto mode = table.headerValue("mode");
    if (mode == "one-bin" || mode == "two-bin") {
        pdh.oneBinMode = mode == "one-bin";
        return true;
    }
    error = "the mode is neither one-bin nor two-bin";
    return false;
}

std::optional<std::uint32_t> atomCount(double value)
{
    if (value >= 0 && value <= std::numeric_limits<std::uint32_t>::max() && value == std::floor(value))
        return static_cast<std::uint32_t>(value);
    return std::nullopt;
}

// "atoms A: n, atoms B: m", with n + m the atom count.
bool readKinds(const TableText& table, StResPdh& pdh, std::string& error)
{
    constexpr std::string_view kSecond = ", atoms B: ";
    const std::string kinds = table.headerValue("atoms A").value_or("");
    const std::size_t split = kinds.find(kSecond);
    const auto a = parseInteger(std::string_view(kinds).substr(0, split));
    const auto b = split == std::string::npos ? std::nullopt : parseInteger(kinds.substr(split + kSecond.size()));
    if (a && b && *a >= 0 && *b >= 0 && *a <= pdh.atoms && *b <= pdh.atoms && *a + *b == pdh.atoms) {
        pdh.atomsA = static_cast<std::uint32_t>(*a);
        return true;
    }
    error = "no 'atoms A: n, atoms B: m' adding up to the atoms in the header";
    return false;
}

// "A=Cu" for one histogram, "A=Zn B=S" for three.
bool readElements(const TableText& table, PdhTable& read, std::string& error)
{
    const std::string names = table.headerValue("elements").value_or("");
    const auto histograms = table.headerValue("histograms");
    FieldScanner fields(names);
    const auto a = fields.word();
    const auto b = fields.word();
    const bool mono = histograms == "AA" && a && a->starts_with("A=") && !b;
    const bool bi =
        histograms == "AA AB BB" && a && a->starts_with("A=") && b && b->starts_with("B=") && fields.atEnd();
    if (!mono && !bi) {
        error = "the header names neither one element with histogram AA nor two with AA AB BB";
        return false;
    }
    read.nameA = a->substr(2);
    read.nameB = bi ? b->substr(2) : "";
    read.pdh.monoatomic = mono;
    return true;
}

bool readHistograms(const TableText& table, StResPdh& pdh, std::string& error)
{
    const std::size_t count = pdh.monoatomic ? 1 : 3;
    if (table.columns != 1 + count) {
        error = std::to_string(1 + count) + " columns expected: r and " + std::to_string(count) + " histogram(s)";
        return false;
    }
    pdh.distances.assign(table.column(0));
    pdh.hist.resize(count);
    for (std::size_t h = 0; h < count; ++h)
        pdh.hist[h].assign(table.column(1 + h));
    return true;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const StResPdh& pdh)
{
    const auto precision = out.precision(9);
    out << "** PDH calculation parameters:\r\n";
    if (!pdh.fileName.empty())
        out << "data from file: " << pdh.fileName << "\r\n";
    out << "atoms: " << pdh.atoms << "\r\n";
    out << "bin width: " << pdh.binWidth << "\r\n";
    out << "monoatomic: " << (pdh.monoatomic ? 1 : 0) << "\r\n";
    out << "bin mode: " << (pdh.oneBinMode ? 1 : 0);
    out.precision(precision);
    return out;
}

void writePdhText(std::ostream& out, const StResPdh& pdh, const std::string& nameA, const std::string& nameB)
{
    writeHeader(out, pdh, nameA, nameB);
    std::vector<double> row(1 + pdh.hist.size());
    for (std::size_t k = 0; k < pdh.nbins(); ++k) {
        row[0] = pdh.distances[k];
        for (std::size_t h = 0; h < pdh.hist.size(); ++h)
            row[1 + h] = pdh.hist[h][k];
        writeNumberLine(out, row);
    }
}

bool readPdhText(std::istream& in, PdhTable& table, std::string& error)
{
    TableText text;
    if (!readTableText(in, text, error) || !text.hasTitle(kPdhTextTitle, error))
        return false;
    PdhTable read;
    StResPdh& pdh = read.pdh;
    const auto binWidth = text.headerNumber("bin width", error);
    if (!binWidth)
        return false;
    if (!(*binWidth > 0)) {
        error = "the bin width is not positive";
        return false;
    }
    pdh.binWidth = *binWidth;
    const auto atoms = text.headerNumber("atoms", error);
    if (!atoms)
        return false;
    if (!atomCount(*atoms)) {
        error = "the atom count is not a whole number of 32 bits";
        return false;
    }
    pdh.atoms = *atomCount(*atoms);
    if (!readMode(text, pdh, error) || !readElements(text, read, error))
        return false;
    if (!pdh.monoatomic && !readKinds(text, pdh, error))
        return false;
    if (!readHistograms(text, pdh, error))
        return false;
    table = std::move(read);
    return true;
}

}  // namespace grainex
