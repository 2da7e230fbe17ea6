#include "fitting/fit_settings.h"

#include <utility>
#include <vector>

#include "common/config_file.h"
#include "fitting/param_flags.h"

namespace grainex {
namespace {

constexpr const char* kSection = "expfit";
constexpr const char* kAux = "aux";

// A field stored as its text under key and its flags code under codeKey.
struct FieldKeys {
    int letter;
    const char* key;
    const char* codeKey;
};

// The Poly*Gauss page: "polygauss_g" + the letter for the first fields, the
// polynomial by its label ("p1" … "p4", "m", "g"; the hidden h is labelled
// "p1" too and shares p1's keys, written before p1 so that p1's value stays).
const std::vector<FieldKeys>& polyGaussKeys()
{
    static const std::vector<FieldKeys> keys = {
        {prm::a, "polygauss_gA", "polygauss_gAmode"},   {prm::b, "polygauss_gB", "polygauss_gBmode"},
        {prm::c, "polygauss_gC", "polygauss_gCmode"},   {prm::f, "polygauss_gF", "polygauss_gFmode"},
        {prm::g, "polygauss_pg", "polygauss_pgmode"},   {prm::h, "polygauss_pp1", "polygauss_pp1mode"},
        {prm::i, "polygauss_pp1", "polygauss_pp1mode"}, {prm::j, "polygauss_pp2", "polygauss_pp2mode"},
        {prm::k, "polygauss_pp3", "polygauss_pp3mode"}, {prm::l, "polygauss_pp4", "polygauss_pp4mode"},
        {prm::m, "polygauss_pm", "polygauss_pmmode"},   {prm::n, "bsl_poly_r", "bsl_poly_rmode"},
    };
    return keys;
}

// The Gauss page; its g is written but read back as "0" with code 0.
const std::vector<FieldKeys>& gaussKeys()
{
    static const std::vector<FieldKeys> keys = {
        {prm::a, "ea", "cf_a"}, {prm::b, "eb", "cf_b"}, {prm::c, "ec", "cf_c"}, {prm::f, "ef", "cf_f"},
        {prm::h, "eh", "cf_h"}, {prm::i, "ei", "cf_i"}, {prm::j, "ej", "cf_j"},
    };
    return keys;
}

constexpr FieldKeys kGaussG = {prm::g, "eg", "cf_g"};

template <typename Settings> using BoolKeys = std::vector<std::pair<const char*, bool Settings::*>>;

const BoolKeys<EngineOptionSettings>& engineKeys()
{
    static const BoolKeys<EngineOptionSettings> keys = {
        {"conswin", &EngineOptionSettings::showWindow},   {"showres", &EngineOptionSettings::showResults},
        {"gnup", &EngineOptionSettings::embeddedDiagram}, {"consvis", &EngineOptionSettings::holdConsole},
        {"consfile", &EngineOptionSettings::saveResults}, {"ignoreErr", &EngineOptionSettings::ignoreErrors},
        {"covmat", &EngineOptionSettings::covariance},
    };
    return keys;
}

const BoolKeys<AfterFitSettings>& afterFitKeys()
{
    static const BoolKeys<AfterFitSettings> keys = {
        {"dashowdata", &AfterFitSettings::showDiagram},      {"daorygdata", &AfterFitSettings::originalData},
        {"dadiffplot", &AfterFitSettings::errorCurve},       {"dafullinfo", &AfterFitSettings::fullInfo},
        {"addBack", &AfterFitSettings::addBaseline},         {"addPeakPos", &AfterFitSettings::addPeakPositions},
        {"dasubplot", &AfterFitSettings::errorSubplot},      {"daseparate", &AfterFitSettings::errorSeparate},
        {"updatePrm", &AfterFitSettings::updateStartValues}, {"beep", &AfterFitSettings::beep},
    };
    return keys;
}

ParamField& fieldOf(PageFields& page, int letter)
{
    return page[static_cast<std::size_t>(letter)];
}

void readFields(const IniFile& ini, const std::vector<FieldKeys>& keys, PageFields& page)
{
    for (const FieldKeys& k : keys) {
        ParamField& field = fieldOf(page, k.letter);
        readKey(ini, kSection, k.key, field.text);
        int code = static_cast<int>(getFlagsCode(field));
        readKey(ini, kSection, k.codeKey, code);
        // A negative code is no pair of flags either.
        setFlagsCode(field, code < 0 ? 0u : static_cast<unsigned>(code));
    }
}

void writeFields(IniFile& ini, const std::vector<FieldKeys>& keys, const PageFields& page)
{
    for (const FieldKeys& k : keys) {
        const ParamField& field = page[static_cast<std::size_t>(k.letter)];
        ini.writeString(kSection, k.key, field.text);
        ini.writeInteger(kSection, k.codeKey, getFlagsCode(field));
    }
}

template <typename Settings> void readBools(const IniFile& ini, const BoolKeys<Settings>& keys, Settings& settings)
{
    for (const auto& [key, member] : keys)
        readKey(ini, kSection, key, settings.*member);
}

template <typename Settings> void writeBools(IniFile& ini, const BoolKeys<Settings>& keys, const Settings& settings)
{
    for (const auto& [key, member] : keys)
        ini.writeBool(kSection, key, settings.*member);
}

}  // namespace

PeakPageFields FitWindowSettings::defaultPeakPageFields()
{
    PeakPageFields fields;
    for (PageFields* page : {&fields.polyGauss, &fields.gauss})
        for (ParamField& field : *page)
            field = {"0", false, false};
    for (PageFields* page : {&fields.polyGauss, &fields.gauss}) {
        fieldOf(*page, prm::a) = {"10", true, true};
        fieldOf(*page, prm::b) = {"1", true, true};
        fieldOf(*page, prm::c) = {"0.125", true, true};
    }
    fieldOf(fields.polyGauss, prm::n).text = "9";
    for (const int letter : {prm::f, prm::h, prm::i, prm::j})
        fieldOf(fields.gauss, letter) = {"0", true, true};
    return fields;
}

FitWindowSettings readFitSettings(const IniFile& ini, const std::filesystem::path& homeFolder)
{
    FitWindowSettings s;
    s.pathDataExp = s.pathDataPDH = homeFolder.string();
    readKey(ini, kAux, "pathDataExp", s.pathDataExp);
    readKey(ini, kAux, "pathDataPDH", s.pathDataPDH);
    readKey(ini, kAux, "fitrunnerDir", s.fitrunnerDir);

    readKey(ini, kSection, "maxiter", s.maxIter);
    readKey(ini, kSection, "epsabs", s.epsAbs);
    readKey(ini, kSection, "epsrel", s.epsRel);
    readKey(ini, kSection, "maxcov", s.maxConv);
    readKey(ini, kSection, "method", s.method);
    readKey(ini, kSection, "bsl_sph_a", s.sphere.slope);
    readKey(ini, kSection, "bsl_sph_r", s.sphere.halfDiameter);
    readKey(ini, kSection, "bsl_poly_a", s.poly7.slope);
    readKey(ini, kSection, "bsl_sph_cha", s.sphere.slopeFittable);
    readKey(ini, kSection, "bsl_sph_chr", s.sphere.halfDiameterFittable);
    readKey(ini, kSection, "bsl_poly_cha", s.poly7.slopeFittable);
    readFields(ini, polyGaussKeys(), s.fields.polyGauss);
    readFields(ini, gaussKeys(), s.fields.gauss);
    readKey(ini, kSection, "peak", s.peakShape);

    readBools(ini, engineKeys(), s.engine);
    readKey(ini, kSection, "consfilename", s.engine.resultFile);
    readBools(ini, afterFitKeys(), s.afterFit);
    readKey(ini, kSection, "dappu", s.afterFit.pointsPerUnit);
    readKey(ini, kSection, "drcr", s.afterFit.deltaRCorrection);
    readKey(ini, kSection, "lastexpfile", s.lastExperimentFile);
    return s;
}

void writeFitSettings(IniFile& ini, const FitWindowSettings& s)
{
    ini.writeString(kAux, "pathDataExp", s.pathDataExp);
    ini.writeString(kAux, "pathDataPDH", s.pathDataPDH);

    ini.writeString(kSection, "maxiter", s.maxIter);
    ini.writeString(kSection, "epsabs", s.epsAbs);
    ini.writeString(kSection, "epsrel", s.epsRel);
    ini.writeString(kSection, "maxcov", s.maxConv);
    ini.writeInteger(kSection, "method", s.method);
    ini.writeString(kSection, "bsl_sph_a", s.sphere.slope);
    ini.writeString(kSection, "bsl_sph_r", s.sphere.halfDiameter);
    ini.writeString(kSection, "bsl_poly_a", s.poly7.slope);
    ini.writeBool(kSection, "bsl_sph_cha", s.sphere.slopeFittable);
    ini.writeBool(kSection, "bsl_sph_chr", s.sphere.halfDiameterFittable);
    ini.writeBool(kSection, "bsl_poly_cha", s.poly7.slopeFittable);
    writeFields(ini, polyGaussKeys(), s.fields.polyGauss);
    writeFields(ini, gaussKeys(), s.fields.gauss);
    writeFields(ini, {kGaussG}, s.fields.gauss);
    ini.writeInteger(kSection, "peak", s.peakShape);

    writeBools(ini, engineKeys(), s.engine);
    ini.writeString(kSection, "consfilename", s.engine.resultFile);
    writeBools(ini, afterFitKeys(), s.afterFit);
    ini.writeString(kSection, "dappu", s.afterFit.pointsPerUnit);
    ini.writeString(kSection, "drcr", s.afterFit.deltaRCorrection);
    ini.writeString(kSection, "lastexpfile", s.lastExperimentFile);
    ini.writeInteger(kSection, "activePage", s.activePage);
    ini.writeInteger(kSection, "activePagePeaks", s.activePeakPage);
}

}  // namespace grainex
