#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fitting/fit_result_files.h"
#include "fitting/fit_results.h"
#include "support/temp_folder.h"

using namespace grainex;
using grainex::testing::fileText;
using grainex::testing::TempFolderTest;

namespace {

// A fit of two peaks with the sphere baseline; start values a, b, c only.
StFitParams twoPeakFit()
{
    StFitParams fit;
    fit.maxIter = "1e1";
    fit.epsAbs = "1e-3";
    fit.epsRel = "1e-4";
    fit.maxConv = "0";
    fit.baselineName = "Sphere";
    fit.baselineA = "-10";
    fit.baselineB = "9";
    fit.baselineFittable = 3;
    fit.peakShape = "Gaussian";
    fit.functionCount = 3;
    fit.paramCount = 3;
    fit.startValues[0] = {"0.1", true, true};
    fit.startValues[1] = {"1", true, false};
    fit.startValues[2] = {"0.125", false, false};
    fit.from = 1.5;
    fit.to = 12.25;
    fit.resultsText = "num. of iterations: 7, convergence: 0.001, R-wp factor: 0.05";
    return fit;
}

const std::string kSettingsLines = "starting parameters:\r\n"
                                   "* fitting:\r\n"
                                   " iter: 1e1\r\n"
                                   "  eps: 1e-3\r\n"
                                   "  rel: 1e-4\r\n"
                                   "  cov: 0\r\n"
                                   "  jacobian: numerical\r\n"
                                   "* baseline: Sphere\r\n"
                                   "  a: -10 fittable: 1\r\n"
                                   "  b: 9 fittable: 2\r\n"
                                   "  c: \r\n"
                                   "* peak: Gaussian\r\n"
                                   "  number: 3\r\n"
                                   "* start values:\r\n"
                                   " a: 0.1  flags: 1, 1\r\n"
                                   " b: 1  flags: 1, 0\r\n"
                                   " c: 0.125  flags: 0, 0\r\n"
                                   "* limits:\r\n"
                                   "  min: 1.5\r\n"
                                   "  max: 12.25\r\n";

bool hasCrCrLf(const std::string& text)
{
    return text.find("\r\r\n") != std::string::npos;
}

// Every LF is part of a CR LF.
bool allLinesEndCrLf(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    return true;
}

}  // namespace

TEST(FitResultsFile, DescribesAHistogramFileSourceAndEndsWithStopWithoutAZeroByte)
{
    FitResultsFile file;
    file.date = "2027-01-04";
    file.time = "05:40:00";
    file.experimentPath = "/data/exp.dat";
    file.epsAbs = "1e-3";
    file.epsRel = "1e-4";
    file.startTime = "05:39:00";
    file.stopTime = "05:39:30";
    file.source = fileTableSource(" data loaded from file:\n/data/grain.his\r\n#date: 2027-01-01, 10:00\n");
    file.peakShape = "Gaussian";
    file.received = "0 converged\n1 7 0.001 0.05\n0 2 -10 9\n" + std::string(kPipeResultsEnd);

    std::ostringstream out;
    writeFitResultsFile(out, file);
    EXPECT_EQ(out.str(), "#fitting results\r\n"
                         "#date: 2027-01-04, 05:40:00\r\n"
                         "#datafile: /data/exp.dat\r\n"
                         "#abs: 1e-3\r\n"
                         "#rel: 1e-4\r\n"
                         "#calculation start time: 05:39:00\r\n"
                         "#calculation stop time: 05:39:30\r\n"
                         " data loaded from file:\r\n"
                         "/data/grain.his\r\n"
                         "#date: 2027-01-01, 10:00\r\n"
                         "#sections: 0\r\n"
                         "\r\n"
                         "peek: Gaussian\r\n"
                         "0 converged\r\n1 7 0.001 0.05\r\n0 2 -10 9\r\nSTOP\r\n");
}

TEST(FitResultsFile, ListsTheShellSectionsOfTheModel)
{
    FitResultsFile file;
    file.source = {"** Ideal grain parameters **\nradius: 20\n", {"\tCore \t5.000", "\tSurface \t10.000"}};
    file.received = "3 failed: no data\nSTOP";
    std::ostringstream out;
    writeFitResultsFile(out, file);
    const std::string text = out.str();
    EXPECT_NE(text.find("#calculation stop time: \r\n** Ideal grain parameters **\r\nradius: 20\r\n"
                        "#sections: 2\r\n\tCore \t5.000\r\n\tSurface \t10.000\r\n\r\npeek: \r\n"
                        "3 failed: no data\r\nSTOP\r\n"),
              std::string::npos)
        << text;
    EXPECT_FALSE(hasCrCrLf(text));
    EXPECT_TRUE(allLinesEndCrLf(text));
}

using FitFilesTest = TempFolderTest;

TEST_F(FitFilesTest, ErrorCurveFileHoldsTheStoredCurveOrAMessage)
{
    const auto path = folder_ / "errCurve.erc";
    std::string error;
    EXPECT_FALSE(saveErrorCurve(path, {}, error));
    EXPECT_EQ(error, kNoErrorCurveMessage);
    EXPECT_FALSE(std::filesystem::exists(path));

    ASSERT_TRUE(saveErrorCurve(path, {{0.5, 1.25}, {-3.65115, 1e-7}}, error)) << error;
    EXPECT_EQ(fileText(path), "2\r\n0.5\t-3.65115\r\n1.25\t1e-07\r\n");
    EXPECT_EQ(errorCurveSavedLine(path), "error curve data were saved to file: " + path.string());

    EXPECT_FALSE(saveErrorCurve(folder_, {{1}, {2}}, error));
    EXPECT_TRUE(error.starts_with("Error, couldn't open file: " + folder_.string() + " for writing")) << error;
}

TEST_F(FitFilesTest, ResultsFileThatCannotBeWrittenIsTheMessage)
{
    std::string error;
    EXPECT_FALSE(saveFitResultsFile(folder_, FitResultsFile{}, error));
    EXPECT_TRUE(error.starts_with(kResultsFileOpenMessage)) << error;
    ASSERT_TRUE(saveFitResultsFile(folder_ / "fitres.fre", FitResultsFile{}, error)) << error;
    EXPECT_TRUE(fileText(folder_ / "fitres.fre").starts_with("#fitting results\r\n"));
}

// A new session replaces the file with its first block only; an appended one
// keeps what the file held. Blocks arrive with any line ends.
TEST_F(FitFilesTest, SessionLogReplacesOnceThenAppends)
{
    const auto path = folder_ / "session.ses";
    for (const SessionMode mode : {SessionMode::create, SessionMode::append}) {
        {
            std::ofstream(path, std::ios::binary) << "old session\r\n";
        }
        SessionLog log{path, mode};
        std::string error;
        ASSERT_TRUE(writeSessionBlock(log, "block 1\n", error)) << error;
        EXPECT_EQ(log.mode, SessionMode::append);
        ASSERT_TRUE(writeSessionBlock(log, sessionResultsBlock("num. of iterations: 3"), error)) << error;
        const std::string expected = std::string(mode == SessionMode::append ? "old session\r\n" : "") +
                                     "block 1\r\n\r\n results\r\nnum. of iterations: 3\r\n";
        EXPECT_EQ(fileText(path), expected);

        std::string shown;
        ASSERT_TRUE(sessionViewerText(log, shown, error)) << error;
        std::string withLf = expected;
        std::erase(withLf, '\r');
        EXPECT_EQ(shown, withLf);
    }
}

TEST_F(FitFilesTest, SessionWithoutAFileOrUnwritableIsAMessageAndKeepsTheFile)
{
    SessionLog none;
    std::string error, text;
    EXPECT_FALSE(writeSessionBlock(none, "x", error));
    EXPECT_EQ(error, kNoSessionFileMessage);
    EXPECT_FALSE(sessionViewerText(none, text, error));
    EXPECT_EQ(error, kNoSessionFileMessage);
    const SessionLog gone{folder_ / "gone.ses", SessionMode::append};
    EXPECT_FALSE(sessionViewerText(gone, text, error));
    EXPECT_TRUE(error.starts_with(std::string(kSessionOpenMessage) + " " + gone.path.string() + ": ")) << error;

    SessionLog folderLog{folder_, SessionMode::create};
    EXPECT_FALSE(writeSessionBlock(folderLog, "x", error));
    EXPECT_TRUE(error.starts_with(kSessionOpenMessage)) << error;
    EXPECT_EQ(folderLog.mode, SessionMode::create);
}

TEST(SessionStartBlock, NamesTheDataAndWhereThePeakTableCameFrom)
{
    SessionStart start;
    start.date = "2027-01-04";
    start.time = "05:40:00";
    start.fit = twoPeakFit();
    start.experimentPath = "/data/exp.dat";
    start.referenceModel = "** Ideal grain parameters **\nradius: 20\n";
    const std::string head = std::string(44, '=') + "\r\ndate: 2027-01-04, 05:40:00\r\n" + kSettingsLines +
                             "data to be fitted: /data/exp.dat\r\n";
    EXPECT_EQ(sessionStartBlock(start),
              head + "pdh based on grain model\r\n** Ideal grain parameters **\r\nradius: 20\r\n");
    start.tableFromFile = true;
    start.pdhFileName = "/data/grain.his";
    EXPECT_EQ(sessionStartBlock(start), head + "pdh from file: /data/grain.his\r\n");
}

TEST(SessionResultsBlock, OnlyAFitWithCodeZeroAddsItsResults)
{
    FitResults results;
    results.message = "converged";
    results.iterations = 7;
    results.convergence = 0.001f;
    results.rwp = 0.05f;
    EXPECT_EQ(sessionResultsBlock(results),
              "\r\n results\r\nnum. of iterations: 7, convergence: 0.001, R-wp factor: 0.05\r\n");
    results.code = 6;
    results.message = " singular matrix";
    EXPECT_EQ(sessionResultsBlock(results), std::nullopt);
}
