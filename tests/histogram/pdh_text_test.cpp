/*
 * Checks the text form of a pair distance histogram in both directions. A sample histogram is
 * built in memory, written to a string and parsed back, first unchanged to compare the fields,
 * then with a piece of its header altered to see the reader refuse it with a definite message. The
 * helpers pass plain strings between these steps, so no test touches the disk.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "histogram/pdh_text.h"
#include "support/recording_host.h"

using namespace grainex;
using grainex::testing::RecordingHost;

namespace {

// One histogram for a monoatomic sample, three (AA, AB, BB) otherwise. Distances are multiples of
// 1/16 and survive decimal text exactly; the counts are thirds, so most of them have to be rounded
// when written.
StResPdh sampleHistogram(bool monoatomic)
{
    RecordingHost host;
    StResPdh pdh;
    const std::size_t histograms = monoatomic ? 1 : 3;
    EXPECT_TRUE(pdh.allocMem(4, histograms, host));
    for (std::size_t k = 0; k < 4; ++k) {
        pdh.distances[k] = 0.0625 * double(k);
        for (std::size_t h = 0; h < histograms; ++h)
            pdh.hist[h][k] = double(k * 7 + h) / 3;
    }
    pdh.binWidth = 0.0625;
    pdh.atoms = 1289;
    // 645 of kind A leaves 1289 − 645 = 644 of kind B, the figure the refusal cases search for in
    // the header.
    pdh.atomsA = monoatomic ? 0 : 645;
    pdh.monoatomic = monoatomic;
    // Tied to the opposite of monoatomic so that the two samples cover both modes.
    pdh.oneBinMode = !monoatomic;
    return pdh;
}

std::string written(const StResPdh& pdh)
{
    std::ostringstream out;
    // "S" is passed for the monoatomic sample too; the round trip expects the second name to come
    // back empty there.
    writePdhText(out, pdh, pdh.monoatomic ? "Cu" : "Zn", "S");
    return out.str();
}

bool read(const std::string& text, PdhTable& table, std::string& error)
{
    std::istringstream in(text);
    return readPdhText(in, table, error);
}

// Changes the first occurrence only. If the text is absent the expectation fails, and replace()
// then throws std::out_of_range, so a case cannot pass on an unaltered header.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

}  // namespace

TEST(PdhText, ReadsBackWhatWasWritten)
{
    for (const bool monoatomic : {true, false}) {
        SCOPED_TRACE(monoatomic);
        const StResPdh pdh = sampleHistogram(monoatomic);
        PdhTable table;
        std::string error;
        ASSERT_TRUE(read(written(pdh), table, error)) << error;
        const StResPdh& back = table.pdh;
        EXPECT_EQ(table.nameA, monoatomic ? "Cu" : "Zn");
        EXPECT_EQ(table.nameB, monoatomic ? "" : "S");
        EXPECT_EQ(back.monoatomic, monoatomic);
        EXPECT_EQ(back.oneBinMode, !monoatomic);
        EXPECT_EQ(back.atoms, 1289u);
        EXPECT_EQ(back.atomsA, pdh.atomsA);
        EXPECT_EQ(back.binWidth, 0.0625);
        EXPECT_EQ(back.kind, 0u);
        ASSERT_EQ(back.hist.size(), pdh.hist.size());
        ASSERT_EQ(back.nbins(), 4u);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(back.distances[k], pdh.distances[k]);
            // The tolerance is relative, so the zero count at k = 0, h = 0 must come back as
            // exactly zero.
            for (std::size_t h = 0; h < pdh.hist.size(); ++h)
                EXPECT_NEAR(back.hist[h][k], pdh.hist[h][k], 1e-11 * pdh.hist[h][k]);
        }
    }
}

TEST(PdhText, RefusesAHeaderThatDoesNotDescribeTheTable)
{
    const std::string mono = written(sampleHistogram(true));
    const std::string bi = written(sampleHistogram(false));
    const char* elementsMessage = "the header names neither one element with histogram AA nor two with AA AB BB";
    const char* kindsMessage = "no 'atoms A: n, atoms B: m' adding up to the atoms in the header";
    struct Case {
        const std::string& text;
        std::string from, to, message;
    };
    // The search texts must match the writer's output literally, "\r\n" line ends included. With
    // "atoms B: 645" the kinds add up to 1290, not 1289.
    const Case cases[] = {
        {mono, "# pair distance histogram", "# pair distances", "the first line is not '# pair distance histogram'"},
        {mono, "bin width: 0.0625", "bin width: wide", "no number after 'bin width:' in the header"},
        {mono, "bin width: 0.0625", "bin width: -0.0625", "the bin width is not positive"},
        {mono, "atoms: 1289", "atoms: 12.5", "the atom count is not a whole number of 32 bits"},
        {mono, "mode: two-bin", "mode: both", "the mode is neither one-bin nor two-bin"},
        {mono, "histograms: AA", "histograms: AA AB", elementsMessage},
        {bi, "elements: A=Zn B=S", "elements: A=Zn", elementsMessage},
        {bi, "elements: A=Zn B=S", "elements: A=Zn B=S C=Se", elementsMessage},
        {bi, "atoms A: 645", "atoms A: -1", kindsMessage},
        {bi, "atoms B: 644", "atoms B: 645", kindsMessage},
        {bi, "# atoms A: 645, atoms B: 644\r\n", "", kindsMessage},
        // A monoatomic header over three histograms.
        {bi, "atoms A: 645, atoms B: 644\r\n# elements: A=Zn B=S\r\n# histograms: AA AB BB",
         "elements: A=Zn\r\n# histograms: AA", "2 columns expected: r and 1 histogram(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        PdhTable table;
        std::string error;
        EXPECT_FALSE(read(replaced(c.text, c.from, c.to), table, error));
        EXPECT_EQ(error, c.message);
    }
}
