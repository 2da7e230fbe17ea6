#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "diffraction/scat_factors.h"
#include "support/recording_host.h"

using namespace grainex;
using grainex::testing::RecordingHost;

namespace {
using Lines = std::vector<std::string>;

IniFile iniOf(const std::string& text)
{
    std::istringstream in(text);
    IniFile ini;
    ini.parse(in);
    return ini;
}

double f0(const StScatEquPrm& e)
{
    return e.a1 + e.a2 + e.a3 + e.a4 + e.c;
}

// Ten whole elements E1 … E10 (E_i with a1 = i), "num" as given and any extra
// lines at the end of section "gen".
std::string tenElements(const std::string& num, const std::string& extraNames)
{
    std::string names = "[gen]\nnum=" + num + "\n";
    std::string sections;
    for (int i = 1; i <= 10; ++i) {
        const std::string name = "E" + std::to_string(i);
        names += "nam" + std::to_string(i) + "=" + name + "\n";
        sections += "[" + name + "]\na1=" + std::to_string(i) + "\nb1=1\na2=0\nb2=0\na3=0\nb3=0\na4=0\nb4=0\nc=0\n";
    }
    return names + extraNames + sections;
}
}  // namespace

TEST(ElementTable, ShippedTableHoldsIt92CoefficientsAndReadsWithoutWarning)
{
    ElementTable table;
    RecordingHost host;
    ASSERT_TRUE(fileSctRead(GRAINEX_DATA_DIR, table, host));
    EXPECT_TRUE(host.errors().empty());
    EXPECT_EQ(host.lines(), Lines{});
    ASSERT_EQ(table.size(), 98u);
    EXPECT_EQ(table.front().name, "H");
    EXPECT_EQ(table.back().name, "Cf");
    const std::int32_t cu = atomIndex("Cu", table);
    ASSERT_EQ(cu, 28);
    const StScatEquPrm& e = table[cu];
    EXPECT_EQ(e.a1, 13.338);
    EXPECT_EQ(e.b1, 3.5828);
    EXPECT_EQ(e.b4, 64.8126);
    EXPECT_EQ(e.c, 1.191);
    EXPECT_NEAR(electronScatEqu(e, 0), 28.986, 5e-4);
    EXPECT_EQ(e.latt, "fcc");
    EXPECT_EQ(e.lc, 3.61);
    EXPECT_EQ(table[atomIndex("Si", table)].latt, "dm");
    EXPECT_EQ(table[atomIndex("Fe", table)].latt, "bcc");
    EXPECT_EQ(atomIndex("cu", table), -1);
}

TEST(ElementTable, DamagedEntriesTakeDefaultsWithOneWarningEach)
{
    ElementTable table;
    RecordingHost host;
    ASSERT_TRUE(fileSctRead(GRAINEX_FIXTURES_DIR "/damaged_element_table", table, host));
    ASSERT_EQ(table.size(), 4u);
    EXPECT_TRUE(host.errors().empty());
    EXPECT_EQ(
        host.lines(),
        (Lines{"WARNING: scFact.sft: element Xx has no section [Xx]: no coefficients, a1=b1=1 and the others 0 used",
               "WARNING: scFact.sft: element Cut: coefficients missing: b2, a3, b3, a4, b4, c; their defaults used",
               "WARNING: scFact.sft: element Bad: not a finite number: a1=nan, b1=1e999, a3=-inf, b4=zero; their "
               "defaults used"}));

    const StScatEquPrm& cu = table[0];  // whole but for its mass, which is not a coefficient
    EXPECT_EQ(cu.mass, 12.0);
    EXPECT_EQ(cu.td, 343.0);
    EXPECT_EQ(f0(cu), 13.338 + 7.1676 + 5.6158 + 1.6735 + 1.191);
    EXPECT_DOUBLE_EQ(electronScatEqu(cu, 0), f0(cu));

    const StScatEquPrm& xx = table[1];
    EXPECT_DOUBLE_EQ(electronScatEqu(xx, 0.7), std::exp(-0.49));
    EXPECT_EQ(xx.latt, "?");
    EXPECT_EQ(xx.mass, 12.0);

    const StScatEquPrm& cut = table[2];
    std::vector<double> s = {0, 0.5}, f(2);
    scatEquSimpleA(cut, s.data(), f.data(), 2);
    EXPECT_DOUBLE_EQ(f[0], 3.0);
    EXPECT_DOUBLE_EQ(f[1], 2 * std::exp(-0.75) + 1);

    const StScatEquPrm& bad = table[3];
    EXPECT_EQ(bad.a1, 1.0);
    EXPECT_EQ(bad.b1, 1.0);
    EXPECT_EQ(bad.a3, 0.0);
    EXPECT_EQ(bad.b4, 0.0);
    EXPECT_DOUBLE_EQ(electronScatEqu(bad, 0), 2.25);
    for (const StScatEquPrm& e : table)
        for (double v : {e.a1, e.b1, e.a2, e.b2, e.a3, e.b3, e.a4, e.b4, e.c})
            EXPECT_TRUE(std::isfinite(v)) << e.name;
}

TEST(ElementTable, NumIsBoundByTheNamesAndSectionsTheFileHolds)
{
    struct Case {
        std::string num, extraNames;
        std::size_t size;
        Lines warnings;
    };
    const Case cases[] = {
        {"10", "", 10, {}},
        {"10000000",
         "",
         10,
         {"WARNING: scFact.sft: num=10000000 but the file holds names up to nam10 in 11 sections; 10 elements read"}},
        {"99999999999999",
         "",
         10,
         {"WARNING: scFact.sft: num=99999999999999 but the file holds names up to nam10 in 11 sections; 10 elements "
          "read"}},
        // A stray name key far out: the sections bound the table.
        {"10000000",
         "nam99999999999=Zz\n",
         11,
         {"WARNING: scFact.sft: num=10000000 but the file holds names up to nam99999999999 in 11 sections; 11 "
          "elements read",
          "WARNING: scFact.sft: element 0 (nam11 is missing) has no section [0]: no coefficients, a1=b1=1 and the "
          "others 0 used"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("num=" + c.num);
        ElementTable table;
        RecordingHost host;
        ASSERT_TRUE(sctTableFromIni(iniOf(tenElements(c.num, c.extraNames)), table, host));
        EXPECT_EQ(host.lines(), c.warnings);
        ASSERT_EQ(table.size(), c.size);
        EXPECT_EQ(table[9].name, "E10");  // the tenth name key is "nam10"
        EXPECT_EQ(f0(table[9]), 10.0);
        EXPECT_EQ(table[0].name, "E1");
    }
}

TEST(ElementTable, MissingOrEmptyFileIsReported)
{
    RecordingHost host;
    ElementTable table;
    EXPECT_FALSE(fileSctRead("/nonexistent-folder", table, host));
    EXPECT_FALSE(sctTableFromIni(iniOf("[gen]\nnum=0\n"), table, host));
    EXPECT_FALSE(sctTableFromIni(iniOf("[other]\nx=1\n"), table, host));
    EXPECT_FALSE(sctTableFromIni(iniOf("[gen]\nnum=99999999999999999999\nnam1=H\n[H]\n"), table, host));
    EXPECT_EQ(host.lines(), Lines{});
    EXPECT_FALSE(sctTableFromIni(iniOf("[gen]\nnum=3\n[H]\n"), table, host));
    EXPECT_EQ(host.lines(), Lines{"WARNING: scFact.sft: num=3 but the file holds no element name (nam1, nam2, ...)"});
    const std::string missing = "File scFact.sft is MISSING. Application will be closed";
    const std::string empty = "File scFact.sft is EMPTY. Application will be closed";
    EXPECT_EQ(host.errors(), (Lines{missing, empty, empty, empty, empty}));
}

TEST(ScatteringFactorSamples, EveryHundredTwentyEighthOfAnInverseAngstromUpToTheMaximum)
{
    StScatEquPrm e;
    e.a1 = 2, e.b1 = 4, e.c = 1;
    const auto samples = sampleScatteringFactor(e, 1.0);
    ASSERT_TRUE(samples);
    ASSERT_EQ(samples->s.size(), 128u);
    EXPECT_EQ(samples->s[127], 127.0 / 128);
    EXPECT_EQ(samples->f[0], f0(e));
    EXPECT_DOUBLE_EQ(samples->f[64], 2 * std::exp(-4 * 0.25) + 1);
    // ⌊0.02·128⌋ = 2 samples; none, not a number, and past 2^20 samples are refused.
    EXPECT_EQ(sampleScatteringFactor(e, 0.02)->s.size(), 2u);
    for (const double maxS : {0.005, 0.0, -1.0, std::nan(""), HUGE_VAL, 8192.01})
        EXPECT_FALSE(sampleScatteringFactor(e, maxS)) << maxS;
    EXPECT_TRUE(sampleScatteringFactor(e, 8192));
}
