#include "diffraction/scat_factors.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "common/number_text.h"

namespace grainex {
namespace {

constexpr const char* kWarning = "WARNING: scFact.sft: ";
constexpr const char* kNameSection = "gen";

struct Coefficient {
    const char* key;
    double StScatEquPrm::*field;
};

// The nine Cromer–Mann coefficients in the order the file lists them.
constexpr std::array<Coefficient, 9> kCoefficients = {{{"a1", &StScatEquPrm::a1},
                                                       {"b1", &StScatEquPrm::b1},
                                                       {"a2", &StScatEquPrm::a2},
                                                       {"b2", &StScatEquPrm::b2},
                                                       {"a3", &StScatEquPrm::a3},
                                                       {"b3", &StScatEquPrm::b3},
                                                       {"a4", &StScatEquPrm::a4},
                                                       {"b4", &StScatEquPrm::b4},
                                                       {"c", &StScatEquPrm::c}}};

std::string nameKey(long long i)
{
    return "nam" + std::to_string(i);
}

// The i of a key "nam" + i (any letter case, i in decimal without leading zeros), or 0.
long long nameKeyIndex(std::string key)
{
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (!key.starts_with("nam") || key.size() == 3 || key[3] == '0')
        return 0;
    long long i = 0;
    const char* end = key.data() + key.size();
    const auto res = std::from_chars(key.data() + 3, end, i);
    return res.ec == std::errc() && res.ptr == end ? i : 0;
}

// The largest i whose name key "nam" + i the file holds: no element past it has a name.
long long lastNameIndex(const IniFile& ini)
{
    long long last = 0;
    for (const std::string& key : ini.keys(kNameSection))
        last = std::max(last, nameKeyIndex(key));
    return last;
}

// The number of elements to read: "num", but no more than the file can hold, so
// that a damaged count can neither stall the reading nor exhaust memory. No
// element past the last name key has a name, and every element has a section
// of its own.
long long elementCount(const IniFile& ini, CalcHost& host)
{
    const long long num = ini.readInteger(kNameSection, "num", 0);
    if (num <= 0)
        return 0;
    const long long last = lastNameIndex(ini);
    const auto sections = static_cast<long long>(ini.sectionCount());
    const long long held = std::min(last, sections);
    if (num <= held)
        return num;
    const std::string head = kWarning + std::string("num=") + std::to_string(num) + " but the file holds ";
    if (last == 0)
        host.log(head + "no element name (nam1, nam2, ...)");
    else
        host.log(head + "names up to " + nameKey(last) + " in " + std::to_string(sections) + " sections; " +
                 std::to_string(held) + " elements read");
    return held;
}

std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

// Reads the coefficients of one element; those that are missing or not a finite
// number keep their defaults and are named in one warning line.
void readCoefficients(const IniFile& ini, StScatEquPrm& e, const std::string& label, CalcHost& host)
{
    const std::string element = kWarning + std::string("element ") + label;
    if (!ini.hasSection(e.name)) {
        host.log(element + " has no section [" + e.name + "]: no coefficients, a1=b1=1 and the others 0 used");
        return;
    }
    std::vector<std::string> missing, unreadable;
    for (const auto& [key, field] : kCoefficients) {
        if (!ini.hasKey(e.name, key)) {
            missing.emplace_back(key);
            continue;
        }
        const std::string text = ini.readString(e.name, key, "");
        if (const auto value = parseNumber(text))
            e.*field = *value;
        else
            unreadable.push_back(std::string(key) + "=" + text);
    }
    if (missing.empty() && unreadable.empty())
        return;
    std::string line = element + ":";
    if (!missing.empty())
        line += " coefficients missing: " + joined(missing) + ";";
    if (!unreadable.empty())
        line += " not a finite number: " + joined(unreadable) + ";";
    host.log(line + " their defaults used");
}

StScatEquPrm readElement(const IniFile& ini, long long i, CalcHost& host)
{
    StScatEquPrm e;
    const std::string key = nameKey(i);
    e.name = ini.readString(kNameSection, key, "0");
    const std::string label = ini.hasKey(kNameSection, key) ? e.name : e.name + " (" + key + " is missing)";
    readCoefficients(ini, e, label, host);
    e.td = ini.readFloat(e.name, "td", e.td);
    e.mass = ini.readFloat(e.name, "mass", e.mass);
    e.lc = ini.readFloat(e.name, "lc", e.lc);
    e.latt = ini.readString(e.name, "latt", "?");
    return e;
}

}  // namespace

bool fileSctRead(const std::filesystem::path& directory, ElementTable& table, CalcHost& host)
{
    IniFile ini;
    if (!ini.load(directory / kElementTableFile)) {
        host.msgDlgErr("File scFact.sft is MISSING. Application will be closed");
        return false;
    }
    return sctTableFromIni(ini, table, host);
}

bool sctTableFromIni(const IniFile& ini, ElementTable& table, CalcHost& host)
{
    const long long n = elementCount(ini, host);
    if (n == 0) {
        host.msgDlgErr("File scFact.sft is EMPTY. Application will be closed");
        return false;
    }
    table.clear();
    table.reserve(static_cast<std::size_t>(n));
    for (long long i = 1; i <= n; ++i)
        table.push_back(readElement(ini, i, host));
    return true;
}

std::int32_t atomIndex(const std::string& name, const ElementTable& table)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name)
            return static_cast<std::int32_t>(i);
    return -1;
}

double electronScatEqu(const StScatEquPrm& e, double s)
{
    const double s2 = s * s;
    return e.a1 * std::exp(-e.b1 * s2) + e.a2 * std::exp(-e.b2 * s2) + e.a3 * std::exp(-e.b3 * s2) +
           e.a4 * std::exp(-e.b4 * s2) + e.c;
}

void scatEquSimpleA(const StScatEquPrm& element, const double* s, double* f, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        f[i] = electronScatEqu(element, s[i]);
}

std::optional<ScatteringFactorSamples> sampleScatteringFactor(const StScatEquPrm& element, double maxS)
{
    constexpr double kSamplesPerUnit = 128;
    constexpr double kMostSamples = 1 << 20;
    const double n = std::floor(maxS * kSamplesPerUnit);
    if (!(n >= 1 && n <= kMostSamples))
        return std::nullopt;
    ScatteringFactorSamples samples;
    samples.s.resize(static_cast<std::size_t>(n));
    samples.f.resize(samples.s.size());
    for (std::size_t i = 0; i < samples.s.size(); ++i)
        samples.s[i] = static_cast<double>(i) / kSamplesPerUnit;
    scatEquSimpleA(element, samples.s.data(), samples.f.data(), samples.s.size());
    return samples;
}

}  // namespace grainex
