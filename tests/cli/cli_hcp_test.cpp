// The batch tool's hcp grains: the lattice from two of Eclp, a, c and c/a,
// the stacking from each notation, cylinders and the sublattice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_harness.h"

using namespace clitest;

namespace {

// The number after "label" on its own line of the log; NaN when missing.
double loggedValue(const std::string& log, const std::string& label)
{
    // The first occurrence of the label wins, so a label has to be specific enough not to match
    // earlier text. std::stod skips leading blanks, stops after the number and throws when none
    // follows.
    const std::size_t at = log.find(label);
    // NaN lies within no tolerance, so EXPECT_NEAR on a missing label fails.
    if (at == std::string::npos)
        return std::nan("");
    return std::stod(log.substr(at + label.size()));
}

// The line after "** hcp stack sequence: " in the log.
std::string loggedSequence(const std::string& log)
{
    // The label takes in its line break, so the text right after it is the first letter of the
    // sequence.
    const std::string label = "** hcp stack sequence: \n";
    const std::size_t at = log.find(label);
    if (at == std::string::npos)
        return "";
    const std::size_t start = at + label.size();
    // Without a further line break find gives npos; npos - start still exceeds what is left, and
    // substr cuts it at the end of the log.
    return log.substr(start, log.find('\n', start) - start);
}

// Names keep their repeats, one for each atom line, while heights are kept once: names.size()
// counts atoms and layers.size() counts the layers stacked along z.
struct XyzAtoms {
    std::vector<std::string> names;
    std::set<long> layers;  // z in thousandths of an ångström
};

XyzAtoms readAtoms(const std::string& text)
{
    XyzAtoms atoms;
    const std::vector<std::string> lines = crlfLines(text);
    // An XYZ file starts with the atom count and a comment line, so the atoms begin at index 2.
    // The extraction is not checked: a blank line here would count as an atom with an empty name
    // at height 0.
    for (std::size_t i = 2; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        std::string name;
        double x = 0, y = 0, z = 0;
        in >> name >> x >> y >> z;
        atoms.names.push_back(name);
        // The integer key merges atoms of one layer whose z differs by rounding noise: 2.0842
        // becomes 2084.
        atoms.layers.insert(std::lround(z * 1000));
    }
    return atoms;
}

// Eclp in ångström for the expected values. It must match the 3.61 typed in the option strings and
// the program's lattice parameter for Cu.
constexpr double kA = 3.61;

// The logged values must satisfy Eclp³ = 2√3·a²·c, where c is the spacing of neighbouring layers.
// The ideal stacking for 3.61 has a ≈ 2.5527 and c ≈ 2.0842, and 2√3·2.5527²·2.0842 ≈ 47.05 =
// 3.61³.
TEST_F(CliTest, TwoHcpParametersFixTheOthers)
{
    struct Case {
        const char* options;
        double a, c;
    };
    // The expected values solve that relation for the missing one: Eclp 3.61 with a = 2.5 gives c
    // = 47.05/(2√3·6.25) ≈ 2.173, and Cu with c = 2.2 gives a ≈ 2.485.
    const Case cases[] = {
        // Eclp alone: the ideal stacking, unrounded (the dialog shows a with 5 digits).
        {"--lattice 3.61", kA / std::sqrt(2.0), kA / std::sqrt(3.0)},
        {"--hcp-a 2.5 --hcp-c 4.1", 2.5, 4.1},
        {"--hcp-a 2.5 --hcp-ca 1.7", 2.5, 4.25},
        {"--hcp-c 2 --hcp-ca 0.8", 2.5, 2},
        {"--lattice 3.61 --hcp-a 2.5", 2.5, kA * kA * kA / (2 * std::sqrt(3.0) * 2.5 * 2.5)},
        // The element's lattice parameter is Eclp when the options fix only one value.
        {"--element Cu --hcp-c 2.2", std::sqrt(kA * kA * kA / (2 * std::sqrt(3.0) * 2.2)), 2.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const RunResult result = run(std::string("build --structure hcp --radius 6 --sequence AB ") + c.options);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const double a = loggedValue(result.err, " hcp l.p. a: ");
        const double cValue = loggedValue(result.err, " hcp l.p. c: ");
        EXPECT_NEAR(a, c.a, 1e-5 * c.a);
        EXPECT_NEAR(cValue, c.c, 1e-5 * c.c);
        // This uses the logged a and c, not the expected ones, so the log has to agree with
        // itself. For a = 2.5 and c = 4.1 both sides are about 88.77.
        EXPECT_NEAR(std::pow(loggedValue(result.err, " hcp Eclp: "), 3), 2 * std::sqrt(3.0) * a * a * cValue, 1e-3);
    }
}

TEST_F(CliTest, EachNotationGivesItsSequence)
{
    struct Case {
        const char* options;
        const char* sequence;
    };
    // A number repeats the bracket after it, so A2(AB3(ABC)) is A and then twice ABABCABCABC, 23
    // layers. Zhdanov numbers count steps in alternating directions: 1,2,3 goes one forward to B,
    // two back to A and C, three forward to A, B and C, so 6 steps make 7 layers.
    const Case cases[] = {
        {"--sequence ABAC", "ABAC"},
        {"--periodic AB --layers 5", "ABABA"},
        {"--short A2(AB3(ABC))", "AABABCABCABCABABCABCABC"},
        {"--zhdanov 1,2,3", "ABACABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const RunResult result = run(
            std::string("build --structure hcp --lattice 3.61 --radius 5 --shape cylinder --xyz m.xyz ") + c.options);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(loggedSequence(result.err), c.sequence);
        // A cylinder keeps every layer.
        EXPECT_EQ(readAtoms(workFile("m.xyz")).layers.size(), std::string(c.sequence).size());
    }
}

TEST_F(CliTest, PeriodicSphereCoversItselfAndSavedSequenceReadsBack)
{
    const RunResult sphere =
        run("build --structure hcp --lattice 3.61 --radius 10 --periodic AB --save-sequence s.sqq");
    ASSERT_EQ(sphere.exitCode, 0) << sphere.err;
    const std::string sequence = loggedSequence(sphere.err);
    // The layer spacing is about 2.084, so a radius of 10 spans 4 whole spacings on either side of
    // the centre, and at least 2·4 + 2 = 10 layers are needed to cover the sphere.
    EXPECT_GE(sequence.size(), 2 * std::floor(10 / (kA / std::sqrt(3.0))) + 2);
    EXPECT_TRUE(contains(workFile("s.sqq"), "#size: " + std::to_string(sequence.size()) + "\r\n" + sequence));

    // Radius and Eclp stay the same, so only the source of the sequence differs from the first
    // run.
    const RunResult again = run("build --structure hcp --lattice 3.61 --radius 10 --sequence-file s.sqq");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(loggedSequence(again.err), sequence);
}

TEST_F(CliTest, SublatticeIsOffUnlessAskedAndCarriesTheSecondElement)
{
    // The runs share this part and differ only in what follows it, so their atom counts can be
    // compared directly.
    const std::string grain = "build --structure hcp --lattice 5.4 --radius 6 --sequence AB --element Si ";
    ASSERT_EQ(run(grain + "--xyz plain.xyz").exitCode, 0);
    ASSERT_EQ(run(grain + "--sublattice --u 0.375 --xyz pairs.xyz").exitCode, 0);
    ASSERT_EQ(run(grain + "--element2 C --sublattice --xyz two.xyz").exitCode, 0);
    const XyzAtoms plain = readAtoms(workFile("plain.xyz"));
    const XyzAtoms pairs = readAtoms(workFile("pairs.xyz"));
    const XyzAtoms two = readAtoms(workFile("two.xyz"));
    EXPECT_EQ(pairs.names.size(), 2 * plain.names.size());
    EXPECT_EQ(two.names.size(), pairs.names.size());
    // std::count returns a signed number, hence the cast. The second element must fill the
    // sublattice alone, one C for each atom of the plain grain.
    EXPECT_EQ(static_cast<std::size_t>(std::count(two.names.begin(), two.names.end(), "C")), plain.names.size());
}

TEST_F(CliTest, BadHcpInputIsRefusedAndLeavesNoFile)
{
    struct Case {
        const char* args;
        const char* message;
    };
    // Three lattice values are refused just like a single one. The --layers rows show that it goes
    // with a periodic stacking in a cylinder: missing there, zero, or given without either of the
    // two, it has its own message.
    const Case cases[] = {
        {"--lattice 3.61", "an hcp grain needs its stacking"},
        {"--lattice 3.61 --hcp-a 2.5 --hcp-c 4 --sequence AB", "two of the hcp parameters"},
        {"--hcp-a 2.5 --sequence AB", "two of the hcp parameters"},
        {"--hcp-a 2.5 --hcp-c -4 --sequence AB", "the hcp parameters should be greater than 0"},
        {"--lattice 3.61 --sequence ABD", "Invalid layer. STOP!"},
        {"--lattice 3.61 --shape cylinder --periodic AB", "option --layers is needed"},
        {"--lattice 3.61 --periodic AB --layers 4", "option --layers is for cylinders"},
        {"--lattice 3.61 --shape cylinder --periodic AB --layers 0", "option --layers: Number of layers should be"},
        {"--lattice 3.61 --shape cylinder --sequence AB --layers 4", "option --layers needs --periodic"},
        {"--lattice 3.61 --sequence AB --hex-section", "option --hex-section needs --shape cylinder"},
        {"--lattice 3.61 --sequence AB --shape cube", "option --shape cube is for cubic lattices"},
        {"--lattice 3.61 --short A2( --shape cylinder", "option --short: syntax error"},
        {"--lattice 3.61 --sequence AB --zhdanov 1,2", "excludes"},
        {"--lattice 3.61 --sequence AB --u 0.5", "--u"},
        {"--lattice 3.61 --sequence AB --element Cu --element2 S", "option --element2 needs --sublattice"},
        {"--lattice 3.61 --sequence-file missing.sqq", "option --sequence-file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Each run asks for an output file, so an empty work directory shows that the refusal came
        // without leaving even a partial one.
        const RunResult result = run(std::string("build --structure hcp --radius 6 --xyz m.xyz ") + c.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(contains(result.err, c.message)) << result.err;
        EXPECT_TRUE(workListing().empty());
    }
    // The reverse direction: options that belong to hcp grains are refused on an fcc one.
    const RunResult cubic = run("build --structure fcc --lattice 3.61 --shape cylinder --xyz m.xyz");
    EXPECT_EQ(cubic.exitCode, 2);
    EXPECT_TRUE(contains(cubic.err, "option --shape cylinder needs --structure hcp")) << cubic.err;
    const RunResult stray = run("build --structure fcc --lattice 3.61 --sequence AB --xyz m.xyz");
    EXPECT_TRUE(contains(stray.err, "the hcp options need --structure hcp")) << stray.err;
    EXPECT_TRUE(workListing().empty());
}

}  // namespace
