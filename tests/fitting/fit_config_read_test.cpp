/*
 * Checks readFitConfig on two fixture files: the values it reads, the variations in form it
 * accepts, and the faults it refuses with their line. Faulty texts are made from a good fixture by
 * replacing or cutting lines by number, so the numbers in the tables depend on the fixtures'
 * layout and must follow any change to it. Each refusal goes through expectRefused, which starts
 * from a filled configuration and so also sees whether a failed read altered it. The last test
 * checks the wording of the error message alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fitting/fit_config_read.h"
#include "fitting/fit_function.h"
#include "support/temp_folder.h"

using namespace grainex;
using grainex::testing::fileText;

namespace {

// The helpers below count lines by \r\n, so the fixtures must keep these line ends when they are
// checked out and read.
std::string fixture(const std::string& name)
{
    return fileText(std::string(GRAINEX_FIXTURES_DIR) + "/conffit/" + name);
}

// The text with its line number `line` (from 1) replaced.
std::string withLine(const std::string& text, std::size_t line, const std::string& replacement)
{
    std::size_t start = 0;
    for (std::size_t n = 1; n < line; ++n)
        start = text.find("\r\n", start) + 2;
    const std::size_t end = text.find("\r\n", start);
    // The old line end stays, so a replacement needs none of its own; one that contains \r\n
    // inserts further lines and moves the later ones down.
    return text.substr(0, start) + replacement + text.substr(end);
}

// The first `lines` lines of the text.
std::string firstLines(const std::string& text, std::size_t lines)
{
    std::size_t end = 0;
    for (std::size_t n = 0; n < lines; ++n)
        end = text.find("\r\n", end) + 2;
    // The last line kept retains its line end, so the reader next looks for a field on line lines
    // + 1.
    return text.substr(0, end);
}

// A maxIter of 77 and a single entry z stand for an earlier configuration; a refused read that had
// stored anything in these two fields would show.
FitConfig previousConfig()
{
    FitConfig config;
    config.maxIter = 77;
    config.common = {{'z', 1.0}};
    return config;
}

void expectRefused(const std::string& text, std::size_t line, ConfigFault fault, const std::string& what)
{
    // A failed ASSERT_FALSE returns from this helper only, so the loops that call it go on to
    // their next case.
    FitConfig config = previousConfig();
    ConfigError error;
    ASSERT_FALSE(readFitConfig(text, config, error)) << what;
    EXPECT_EQ(error.line, line) << what << ": " << error.detail;
    EXPECT_EQ(error.fault, fault) << what << ": " << error.message() << ": " << error.detail;
    EXPECT_EQ(config.maxIter, 77u) << what;
    EXPECT_EQ(config.common.size(), 1u) << what;
}

}  // namespace

TEST(FitConfigRead, ReadsTheWritersFile)
{
    FitConfig config;
    ConfigError error;
    ASSERT_TRUE(readFitConfig(fixture("rdh_p1_coupled_released_poly7.txt"), config, error))
        << error.message() << ": " << error.detail;
    EXPECT_EQ(config.maxIter, 10u);  // "1e1"
    EXPECT_EQ(config.epsAbs, 1e-3);
    EXPECT_EQ(config.covar, 0.0);
    EXPECT_TRUE(config.linearWeights);
    EXPECT_EQ(config.weightA, -0.05);
    EXPECT_EQ(config.weightB, 1.1);
    // The six entries are a, b, c, i, k and n, numbered from 0. The coupled but hidden g, h and m
    // are left out, which is why i is entry 3 and n entry 5.
    ASSERT_EQ(config.common.size(), 6u);
    EXPECT_EQ(config.common[3].letter, 'i');
    EXPECT_EQ(config.common[3].value, 0.01);
    EXPECT_EQ(config.dataMin, 2.0);
    EXPECT_EQ(config.dataMax, 3.1);

    ASSERT_EQ(config.blocks.size(), 4u);
    const ConfBlock& released = config.blocks[1];
    EXPECT_EQ(released.line, 41u);
    EXPECT_EQ(released.function, "polygaussv");
    EXPECT_EQ(released.name, "polygaussv_2");
    // Bit 0 is a, bit 1 b and so on: 8455 = 1 + 2 + 4 + 256 + 8192 fits a, b, c, i and n.
    EXPECT_EQ(released.fitMask, 8455u);
    // 9478 = 2 + 4 + 256 + 1024 + 8192 marks b, c, i, k and n as common. The released scale a is
    // still fitted, but its bit 0 is clear here, so its line holds the value 0.3 and no reference.
    EXPECT_EQ(released.commonMask, 9478u);
    ASSERT_EQ(released.params.size(), 14u);
    EXPECT_FALSE(released.params[prm::a].reference);
    EXPECT_EQ(released.params[prm::a].value, 0.3);
    EXPECT_EQ(released.params[prm::b].reference, 1u);
    EXPECT_EQ(released.params[prm::d].value, 1.25);
    EXPECT_EQ(released.params[prm::n].reference, 5u);

    const ConfBlock& baseline = config.blocks[3];
    EXPECT_EQ(baseline.function, "baselinev");
    EXPECT_EQ(baseline.params[prm::h].value, 1.0);
    EXPECT_EQ(baseline.params[prm::i].reference, 3u);
    EXPECT_EQ(baseline.params[prm::m].value, 0.0);
}

TEST(FitConfigRead, LineEndsByteOrderMarkBlankLinesAndExtraFieldsDoNotMatter)
{
    const std::string crlf = fixture("pdh_released_scale_width_sphere.txt");
    std::string lf = crlf;
    std::erase(lf, '\r');
    const std::string mixed = withLine(crlf, 6, std::string(1 << 20, ' '));  // a 1 MB line of blanks
    std::string mixedEnds = mixed;
    // Changes the first line end alone, so that one text holds both kinds.
    mixedEnds.replace(mixedEnds.find("\r\n"), 2, "\n");
    const std::string extraField = withLine(crlf, 34, "b:\t9 extra");
    for (const std::string& text : {crlf, lf, "\xEF\xBB\xBF" + crlf, mixedEnds, extraField}) {
        FitConfig config;
        ConfigError error;
        ASSERT_TRUE(readFitConfig(text, config, error)) << error.message() << ": " << error.detail;
        ASSERT_EQ(config.blocks.size(), 2u);
        EXPECT_EQ(config.blocks[0].params[prm::c].value, 0.07);
        EXPECT_EQ(config.blocks[1].params[prm::b].value, 9.0);
    }
}

TEST(FitConfigRead, RefusesAFaultyFileWithItsLineAndKeepsTheConfiguration)
{
    const std::string pdh = fixture("pdh_released_scale_width_sphere.txt");
    const struct {
        std::size_t line;
        const char* replacement;
        std::size_t faultLine;
        ConfigFault fault;
    } cases[] = {
        {1, "maxIter:\tabc", 1, ConfigFault::notANumber},
        {1, "maxIter:\t-1", 1, ConfigFault::notACount},
        {1, "maxIter:\t2.5", 1, ConfigFault::notACount},
        {1, "maxIter:\t1e300", 1, ConfigFault::notACount},
        {1, "maxIter:", 1, ConfigFault::missingField},
        {1, "maxiter:\t10", 1, ConfigFault::missingField},
        {2, "epsAbs_:\tnan", 2, ConfigFault::nan},
        {2, "epsAbs_:\t-NaN(1)", 2, ConfigFault::nan},
        {3, "epsRel_:\t1e400", 3, ConfigFault::notANumber},
        {3, "epsRel_:\tinf", 3, ConfigFault::notANumber},
        {4, "_covar_:\t0x10", 4, ConfigFault::notANumber},
        {5, "_numFunc:\t3", 5, ConfigFault::numFuncMismatch},
        {5, "_numFunc:\t1", 5, ConfigFault::numFuncMismatch},
        {7, "dataWeights:\tquadratic", 7, ConfigFault::unknownWeights},
        {7, "dataWeights:\tlinear", 9, ConfigFault::missingField},  // a: and b: are missing
        {9, "cmnSize:\t4", 13, ConfigFault::missingField},          // dataMin: where cmn_ was due
        {9, "cmnSize:\t1e9", 13, ConfigFault::missingField},
        {10, "cmn_B:\t1", 10, ConfigFault::missingField},
        {10, "cmn_b:\tone", 10, ConfigFault::notANumber},
        {16, "function:\tgauss", 16, ConfigFault::unknownFunction},
        {18, "numOfPrm:\t14", 18, ConfigFault::wrongNumOfPrm},
        {18, "numOfPrm:\t6.5", 18, ConfigFault::wrongNumOfPrm},
        {19, "fitPrmMask:\t64", 19, ConfigFault::wrongMask},  // the function has 6 parameters
        {19, "fitPrmMask:\t-1", 19, ConfigFault::wrongMask},
        {20, "cmnPrmMask:\t38", 23, ConfigFault::wrongMask},  // the released width is a value
        {20, "cmnPrmMask:\t32", 22, ConfigFault::wrongMask},  // b refers to the list
        {20, "cmnPrmMask:\t35", 21, ConfigFault::wrongMask},  // the old writer inverted the released scale's bit
        {22, "b: 3", 22, ConfigFault::badReference},          // the list has 3 entries
        {22, "b: 1", 22, ConfigFault::badReference},          // entry 1 is cmn_c
        {22, "b: -1", 22, ConfigFault::badReference},
        {22, "b: x", 22, ConfigFault::badReference},
        {22, "b:", 22, ConfigFault::missingField},
        {22, "c: 0", 22, ConfigFault::missingField},
        {24, "d:\tnan", 24, ConfigFault::nan},
        {28, "function:", 28, ConfigFault::missingField},
    };
    for (const auto& c : cases) {
        // Each case spoils the untouched fixture, so there is one fault at a time.
        const std::string text = withLine(pdh, c.line, c.replacement);
        expectRefused(text, c.faultLine, c.fault, std::to_string(c.line) + ": " + c.replacement);
    }
}

TEST(FitConfigRead, ATruncatedFileMissesTheNextField)
{
    const std::string pdh = fixture("pdh_released_scale_width_sphere.txt");
    expectRefused("", 1, ConfigFault::missingField, "empty");
    expectRefused("\r\n\r\n", 3, ConfigFault::missingField, "empty lines");
    // Each cut falls just before a line that holds a field, not before a blank one, so the missing
    // field is due on line lines + 1.
    for (const std::size_t lines : {1u, 4u, 9u, 11u, 16u, 20u, 25u, 29u, 33u})
        expectRefused(firstLines(pdh, lines), lines + 1, ConfigFault::missingField,
                      "first " + std::to_string(lines) + " lines");
    // After a whole block the file is complete but for the announced count.
    expectRefused(firstLines(pdh, 27), 5, ConfigFault::numFuncMismatch, "one block of two");
}

TEST(FitConfigRead, RefusesTheFormsTheOldWriterLeft)
{
    const std::string rdh = fixture("rdh_p1_coupled_released_poly7.txt");
    const struct {
        std::size_t line;
        const char* replacement;
        std::size_t faultLine;
        const char* what;
    } cases[] = {
        {93, "h: 1", 93, "the Poly 7 baseline's h as a reference"},
        {45, "cmnPrmMask:\t9479", 46, "a released scale whose common bit was inverted back on"},
        {64, "fitPrmMask:\t8199", 74, "p1 held in one peak and fitted in the others"},
        {25, "cmnPrmMask:\t9543", 32, "the hidden g marked common"},  // 9479 + 64
    };
    for (const auto& c : cases)
        expectRefused(withLine(rdh, c.line, c.replacement), c.faultLine, ConfigFault::wrongMask, c.what);
    // The hidden letters in the common list shift the references after them.
    std::string shifted = withLine(rdh, 15, "cmn_h:\t-1500\r\ncmn_i:\t0.01");
    // The announced size grows from 6 to 7 with the added entry, so that the list itself reads
    // well and only the references are wrong.
    shifted = withLine(shifted, 11, "cmnSize:\t7");
    expectRefused(shifted, 35, ConfigFault::badReference, "p1 referring to cmn_h");
}

TEST(FitConfigRead, MessageNamesTheLineAndTheReason)
{
    const struct {
        ConfigFault fault;
        const char* message;
    } cases[] = {
        {ConfigFault::missingField, "configuration error in line 7, missing field"},
        {ConfigFault::nan, "configuration error in line 7, NaN"},
        {ConfigFault::wrongNumOfPrm, "configuration error in line 7, wrong numOfPrm"},
        {ConfigFault::badReference, "configuration error in line 7, bad reference"},
        {ConfigFault::numFuncMismatch, "configuration error in line 7, _numFunc differs from the number of blocks"},
    };
    // The extra parentheses keep the commas within the braces from splitting the macro's
    // arguments. The word "detail" is in none of the expected messages: callers print it
    // separately.
    for (const auto& c : cases)
        EXPECT_EQ((ConfigError{7, c.fault, "detail"}.message()), c.message);
}
