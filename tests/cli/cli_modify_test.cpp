// The batch tool's position modification: the strain profile in each of its
// forms, thermal vibrations under a seed, δ(r) of the modified model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_harness.h"

using namespace clitest;

namespace {

const std::string kCopper = "modify --structure fcc --element Cu --radius 8 ";

// The δ(r) column of a ".dr" file: the lines after "# r\tD(r)".
std::vector<double> deltaValues(const std::string& text)
{
    std::vector<double> values;
    bool inData = false;
    for (const std::string& line : crlfLines(text)) {
        if (inData)
            values.push_back(numbers(line).at(1));
        inData = inData || line.starts_with("# r");
    }
    return values;
}

// One section of ε = 1 % over the whole grain scales every distance by 1.01.
void expectUniformStrain(const std::string& deltaFile)
{
    const std::vector<double> delta = deltaValues(deltaFile);
    ASSERT_FALSE(delta.empty());
    for (const double d : delta)
        EXPECT_NEAR(d, 0.01, 1e-6);
}

TEST_F(CliTest, OneSectionOverTheGrainStrainsEveryDistanceAlike)
{
    const RunResult typed = run(kCopper + "--section 8:1 --save-shells p.shl --save-delta typed.dr");
    ASSERT_EQ(typed.exitCode, 0) << typed.err;
    EXPECT_TRUE(contains(typed.err, " Core \tr=8.000, eps=1.000%")) << typed.err;
    expectUniformStrain(workFile("typed.dr"));

    const RunResult fromFile = run(kCopper + "--shells p.shl --save-delta file.dr");
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
    expectUniformStrain(workFile("file.dr"));

    ASSERT_EQ(run("build --structure fcc --element Cu --radius 8 --save-nodes ideal.ndl").exitCode, 0);
    const RunResult loaded = run("modify --nodes ideal.ndl --section 8:1 --save-delta loaded.dr");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    expectUniformStrain(workFile("loaded.dr"));
}

TEST_F(CliTest, SectionsAndOscillationsShapeTheProfile)
{
    struct Case {
        const char* options;
        const char* log;
    };
    const Case cases[] = {
        {"--section 4:1 --section 8:-0.5", " Surface \tr=8.000, eps=-0.500%"},
        {"--wave 1,-0.125,2,6,1.570796", "\xE2\x97\x8F Shells: 12"},
        {"--wave 0,1,1,4,0 --linear", "\xE2\x97\x8F Shells: 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const RunResult result = run(kCopper + c.options + " --save-delta d.dr");
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(contains(result.err, c.log)) << result.err;
        EXPECT_TRUE(contains(result.err, "** parameters after modification"));
        const std::vector<double> delta = deltaValues(workFile("d.dr"));
        ASSERT_FALSE(delta.empty());
        EXPECT_NE(delta.front(), delta.back());
    }
}

TEST_F(CliTest, ThermalVibrationsRepeatUnderTheirSeed)
{
    const RunResult first = run(kCopper + "--thermal 0.125 --seed 7 --xyz a.xyz");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_TRUE(contains(first.err, "random seed: 7")) << first.err;
    ASSERT_EQ(run(kCopper + "--thermal 0.125 --seed 7 --xyz b.xyz").exitCode, 0);
    ASSERT_EQ(run(kCopper + "--thermal 0.125 --seed 8 --xyz c.xyz").exitCode, 0);
    EXPECT_EQ(workFile("a.xyz"), workFile("b.xyz"));
    EXPECT_NE(workFile("a.xyz"), workFile("c.xyz"));
    // Without a seed one is drawn, and the log says which.
    const RunResult drawn = run(kCopper + "--thermal 0.125");
    EXPECT_TRUE(contains(drawn.err, "random seed: ")) << drawn.err;
}

TEST_F(CliTest, BadModificationIsRefusedAndLeavesNoFile)
{
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"", "one modification is needed"},
        {"--section 8:1 --thermal 0.1", "one modification is needed"},
        {"--section 8", "option --section: '8' is not X:EPS"},
        {"--section 8:abc", "Error. Check shells settings"},
        {"--section 4:1 --section 2:1", "Error. Check shells settings"},
        {"--wave 1,2", "option --wave: '1,2' is not A,alpha,N,M,phi"},
        {"--thermal 0.1,0.2,0.3", "option --thermal: '0.1,0.2,0.3' is not SIGMA[,SIGMA2]"},
        {"--thermal 0.1 --seed -3", "option --seed: '-3' is not a whole number from 0"},
        {"--section 8:1 --seed 3", "option --seed needs --thermal"},
        {"--thermal 0.1 --save-shells p.shl", "option --save-shells needs a profile"},
        {"--thermal 0.1 --nodes g.ndl", "one of the options --structure and --nodes is needed"},
        {"--shells missing.shl", "missing.shl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult result = run(kCopper + "--xyz m.xyz --save-delta d.dr " + c.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(contains(result.err, c.message)) << result.err;
        EXPECT_TRUE(workListing().empty());
    }
    const RunResult noGrain = run("modify --thermal 0.1 --xyz m.xyz");
    EXPECT_EQ(noGrain.exitCode, 2);
    EXPECT_TRUE(contains(noGrain.err, "one of the options --structure and --nodes is needed")) << noGrain.err;
}

}  // namespace

namespace {

TEST_F(CliTest, DeltaReadsAPairOrTwoNodesFiles)
{
    const std::string copper = "--structure fcc --element Cu --radius 8 ";
    ASSERT_EQ(run("modify " + copper + "--section 8:1 --save-nodes pair.bap").exitCode, 0);
    ASSERT_EQ(run("build " + copper + "--save-nodes ideal.ndl").exitCode, 0);
    // The grain of the lattice parameter 1 % larger: the same atoms, each 1 % further out.
    ASSERT_EQ(run("build " + copper + "--lattice 3.6461 --save-nodes strained.ndl").exitCode, 0);
    ASSERT_EQ(run("build --structure fcc --element Cu --radius 9 --save-nodes larger.ndl").exitCode, 0);

    const RunResult fromPair = run("delta --pair pair.bap --save-delta pair.dr");
    ASSERT_EQ(fromPair.exitCode, 0) << fromPair.err;
    expectUniformStrain(workFile("pair.dr"));
    const RunResult fromTwo = run("delta --ideal ideal.ndl --modified strained.ndl --save-delta two.dr");
    ASSERT_EQ(fromTwo.exitCode, 0) << fromTwo.err;
    expectUniformStrain(workFile("two.dr"));
    // Both files' atoms are named by the element table.
    EXPECT_FALSE(contains(fromTwo.err, "ERROR")) << fromTwo.err;

    struct Case {
        const char* args;
        const char* message;
    };
    const Case refusals[] = {
        {"--ideal ideal.ndl --modified larger.ndl", "the ideal model has 177 atoms and the modified one"},
        {"--pair ideal.ndl", "holds no modified model"},
        {"--ideal ideal.ndl", "both --ideal and --modified"},
        {"--pair pair.bap --ideal ideal.ndl", "excludes"},
        {"--pair pair.bap --bin -1", ""},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.args);
        const RunResult result = run(std::string("delta --save-delta bad.dr ") + c.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(contains(result.err, c.message)) << result.err;
        EXPECT_FALSE(std::filesystem::exists(work() / "bad.dr"));
    }
}

}  // namespace
