#include <gtest/gtest.h>

#include <sstream>

#include "fitting/fit_settings.h"

using namespace grainex;

namespace {

IniFile iniOf(const std::string& text)
{
    IniFile ini;
    std::istringstream in(text);
    ini.parse(in);
    return ini;
}

const ParamField& field(const PageFields& page, int letter)
{
    return page[static_cast<std::size_t>(letter)];
}

TEST(FitSettings, AbsentKeysGiveTheDefaults)
{
    const FitWindowSettings s = readFitSettings(IniFile(), "/home/user");
    EXPECT_EQ(s.pathDataExp, "/home/user");
    EXPECT_EQ(s.pathDataPDH, "/home/user");
    EXPECT_EQ(s.fitrunnerDir, "");
    EXPECT_EQ(s.maxIter, "1e1");
    EXPECT_EQ(s.epsAbs, "1e-3");
    EXPECT_EQ(s.epsRel, "1e-3");
    EXPECT_EQ(s.maxConv, "0");
    EXPECT_EQ(s.sphere, (SphereBaselineFields{"-10", true, "9", true}));
    EXPECT_EQ(s.poly7, (Poly7BaselineFields{"1e-5", true}));
    const struct {
        const PageFields* page;
        int letter;
        ParamField expected;
    } fields[] = {
        {&s.fields.polyGauss, prm::a, {"10", true, true}},  {&s.fields.polyGauss, prm::c, {"0.125", true, true}},
        {&s.fields.polyGauss, prm::f, {"0", false, false}}, {&s.fields.polyGauss, prm::k, {"0", false, false}},
        {&s.fields.gauss, prm::a, {"10", true, true}},      {&s.fields.gauss, prm::j, {"0", true, true}},
        {&s.fields.gauss, prm::g, {"0", false, false}},
    };
    for (const auto& f : fields)
        EXPECT_EQ(field(*f.page, f.letter), f.expected) << f.letter;
    EXPECT_TRUE(s.engine.showWindow);
    EXPECT_FALSE(s.engine.covariance);
    EXPECT_EQ(s.engine.resultFile, "resfile.txt");
    EXPECT_FALSE(s.afterFit.updateStartValues);
    EXPECT_EQ(s.afterFit.pointsPerUnit, "51");
    EXPECT_EQ(s.afterFit.deltaRCorrection, "0");
    EXPECT_EQ(s.lastExperimentFile, "no file was selected");
}

TEST(FitSettings, WrittenSettingsReadBack)
{
    FitWindowSettings s = readFitSettings(IniFile(), "/home/user");
    s.pathDataExp = "/data/exp";
    s.fitrunnerDir = "/opt/fitrunner";
    s.epsAbs = "1.0E-05";
    s.method = 1;
    s.sphere = {"-3", false, "12", true};
    s.fields.polyGauss[prm::i] = {"0.5", true, true};
    s.fields.polyGauss[prm::h] = s.fields.polyGauss[prm::i];
    s.fields.polyGauss[prm::n] = {"11", true, false};
    s.fields.gauss[prm::j] = {"7", true, false};
    s.peakShape = 1;
    s.engine.saveResults = true;
    s.engine.resultFile = "out.txt";
    s.afterFit.beep = true;
    s.afterFit.pointsPerUnit = "101";
    s.lastExperimentFile = "/data/exp/a.dat";
    IniFile ini;
    writeFitSettings(ini, s);
    EXPECT_FALSE(ini.hasKey("aux", "fitrunnerDir"));
    EXPECT_EQ(ini.readString("expfit", "bsl_poly_rmode", ""), "2");
    s.fitrunnerDir.clear();
    EXPECT_EQ(readFitSettings(ini, "/elsewhere"), s);
}

TEST(FitSettings, StoredCodesAndSharedKeys)
{
    const FitWindowSettings s = readFitSettings(iniOf("[expfit]\n"
                                                      "polygauss_gA=5\npolygauss_gAmode=1\n"
                                                      "polygauss_pp1=0.25\npolygauss_pp1mode=3\n"
                                                      "eg=4\ncf_g=3\n"
                                                      "cf_b=2\n"),
                                                "/home/user");
    EXPECT_EQ(field(s.fields.polyGauss, prm::a), (ParamField{"5", false, false}));
    EXPECT_EQ(field(s.fields.polyGauss, prm::h), (ParamField{"0.25", true, true}));
    EXPECT_EQ(field(s.fields.polyGauss, prm::i), (ParamField{"0.25", true, true}));
    EXPECT_EQ(field(s.fields.gauss, prm::g), (ParamField{"0", false, false}));
    EXPECT_EQ(field(s.fields.gauss, prm::b), (ParamField{"1", true, false}));
}

}  // namespace
