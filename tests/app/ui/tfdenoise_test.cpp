// The "Data denoising" dialog: reading a file into the plot, smoothing it,
// replacing the smoothed curve, and saving it.
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/ui/tfdenoise.h"
#include "support/controls.h"
#include "support/modal_answers.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

using namespace grainex;
using grainex::testing::control;
using grainex::testing::fileText;
using grainex::testing::ModalAnswers;
using grainex::testing::qpath;
using grainex::testing::typeFileName;
using grainex::ui::TFdenoise;
using grainex::ui::TGraph2D;
namespace fs = std::filesystem;

namespace {

const fs::path kFixture = fs::path(GRAINEX_FIXTURES_DIR) / "noisy_peak.dat";
constexpr std::size_t kFixturePoints = 30;

XYSeries fixturePoints()
{
    std::ifstream in(kFixture);
    XYSeries points;
    EXPECT_TRUE(readDenoiseData(in, points));
    return points;
}

void retype(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

class TFdenoiseTest : public grainex::testing::TempFolderTest {
protected:
    void writeData(const char* name, const std::string& text) const
    {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    // The smoothed curve as the dialog shows it.
    XYSeries shownCurve(const TFdenoise& dialog) const
    {
        const TSingleDiagram& d = dialog.graph->active().diagrams.at(1);
        return {d.x, d.y};
    }
};

}  // namespace

TEST_F(TFdenoiseTest, OpensWithItsControls)
{
    const TFdenoise dialog(nullptr, qpath(folder_));
    EXPECT_EQ(dialog.windowTitle(), "Data denoising");
    const auto* menuBar = dialog.findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    EXPECT_EQ(dialog.size(), QSize(683, 384 + menuBar->sizeHint().height()));
    EXPECT_EQ(control<QMenu>(dialog, "MFile")->title(), "File");
    EXPECT_EQ(dialog.MIopen->text(), "Open");
    EXPECT_EQ(dialog.MIsave->text(), "Save");
    EXPECT_EQ(control<QLabel>(dialog, "LhalfWidth")->text(), "(Kernel size-1)/2 ");
    EXPECT_EQ(dialog.EhalfWidth->text(), "4");
    const char* names[] = {"RBmovAvg", "RBsg23", "RBsg45"};
    const char* captions[] = {"Moving average", "Savitzky-Golay 23", "Savitzky-Golay 45"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(dialog.filterChoices[i]->objectName(), names[i]);
        EXPECT_EQ(dialog.filterChoices[i]->text(), captions[i]);
        EXPECT_EQ(dialog.filterChoices[i]->isChecked(), i == 1);
    }
    EXPECT_EQ(dialog.Bcalculate->text(), "&Calculate");
    EXPECT_FALSE(dialog.Bcalculate->isEnabled());
    EXPECT_EQ(dialog.graph->objectName(), "graph");
}

TEST_F(TFdenoiseTest, OpenPlotsTheDataAndCalculatingTwiceReplacesTheCurve)
{
    TFdenoise dialog(nullptr, qpath(folder_));
    ASSERT_TRUE(dialog.openFile(qpath(kFixture)));
    TGraph2D& graph = *dialog.graph;
    ASSERT_EQ(graph.diagramCount(), 1);
    const TSingleDiagram& data = graph.active().diagrams[0];
    EXPECT_EQ(data.x, fixturePoints().x);
    EXPECT_EQ(data.y, fixturePoints().y);
    EXPECT_EQ(data.penWidth, 2u);
    EXPECT_EQ(data.color, 0x000080u);
    EXPECT_EQ(data.title, "data from file");
    EXPECT_EQ(graph.getAxisXTitle(), "x");
    EXPECT_EQ(graph.getAxisYTitle(), "y");
    EXPECT_TRUE(graph.active().gridOn);
    const stMargin& margin = graph.active().margin;
    EXPECT_EQ((std::array{margin.left, margin.right, margin.top, margin.bottom}), (std::array{80, 60, 60, 60}));
    EXPECT_EQ(Graph2D::floatFormat().precision, 5);
    EXPECT_EQ(Graph2D::floatFormat().digits, 5);
    EXPECT_TRUE(dialog.Bcalculate->isEnabled());

    QTest::mouseClick(dialog.Bcalculate, Qt::LeftButton);
    ASSERT_EQ(graph.diagramCount(), 2);
    const TSingleDiagram& smoothed = graph.active().diagrams[1];
    EXPECT_EQ(smoothed.title, "denoised data, Savitzky-Golay 23, kernel size=9");
    EXPECT_EQ(smoothed.penWidth, 2u);
    EXPECT_EQ(smoothed.color, 0x008000u);
    EXPECT_EQ(smoothed.x, denoisedSeries(fixturePoints(), 4, p0_23sm).x);

    dialog.filterChoices[0]->click();
    retype(dialog.EhalfWidth, "2");
    QTest::mouseClick(dialog.Bcalculate, Qt::LeftButton);
    ASSERT_EQ(graph.diagramCount(), 2);
    EXPECT_EQ(graph.getDiagramTitle(0), "data from file");
    EXPECT_EQ(graph.getDiagramTitle(1), "denoised data, Moving average, kernel size=5");
    const XYSeries expected = denoisedSeries(fixturePoints(), 2, movAvg);
    EXPECT_EQ(shownCurve(dialog).size(), kFixturePoints - 5);
    EXPECT_EQ(shownCurve(dialog).y, expected.y);
}

TEST_F(TFdenoiseTest, AHalfWidthThatIsNoWholeNumberLeavesThePlot)
{
    TFdenoise dialog(nullptr, qpath(folder_));
    ASSERT_TRUE(dialog.openFile(qpath(kFixture)));
    QTest::mouseClick(dialog.Bcalculate, Qt::LeftButton);
    ModalAnswers answers;
    retype(dialog.EhalfWidth, "4.5");
    QTest::mouseClick(dialog.Bcalculate, Qt::LeftButton);
    EXPECT_EQ(answers.texts, QStringList{"'4.5' is not a valid integer value"});
    ASSERT_EQ(dialog.graph->diagramCount(), 2);
    EXPECT_EQ(dialog.graph->getDiagramTitle(1), "denoised data, Savitzky-Golay 23, kernel size=9");
}

TEST_F(TFdenoiseTest, ReadingProblems)
{
    writeData("header.dat", "# x y\n1 2\n");
    writeData("broken.dat", "1 2\n3 4\n5 five\n7 8\n");
    TFdenoise dialog(nullptr, qpath(folder_));
    ModalAnswers answers;

    // A header line first: no points, and the smoothed curve is empty.
    EXPECT_TRUE(dialog.openFile(qpath(folder_ / "header.dat")));
    EXPECT_EQ(dialog.graph->diagramCount(), 1);
    EXPECT_TRUE(dialog.graph->active().diagrams[0].x.empty());
    QTest::mouseClick(dialog.Bcalculate, Qt::LeftButton);
    ASSERT_EQ(dialog.graph->diagramCount(), 2);
    EXPECT_EQ(shownCurve(dialog).size(), 0u);
    EXPECT_TRUE(answers.texts.isEmpty());

    // A number that cannot be read: the points before it stay and can be smoothed.
    EXPECT_FALSE(dialog.openFile(qpath(folder_ / "broken.dat")));
    EXPECT_EQ(answers.texts, QStringList{"An error occurred during reading, propably the wrong format "});
    ASSERT_EQ(dialog.graph->diagramCount(), 1);
    EXPECT_EQ(dialog.graph->active().diagrams[0].y, (std::vector<double>{2, 4}));
    EXPECT_TRUE(dialog.Bcalculate->isEnabled());

    // A file that is not there changes nothing.
    const QString missing = qpath(folder_ / "missing.dat");
    EXPECT_FALSE(dialog.openFile(missing));
    EXPECT_EQ(answers.texts.last(), "Problem, couldn't open a file: " + missing + "\nNo such file or directory");
    EXPECT_EQ(dialog.graph->active().diagrams[0].y, (std::vector<double>{2, 4}));
}

TEST_F(TFdenoiseTest, SaveWritesTheSmoothedCurveOnlyOnceThereIsOne)
{
    TFdenoise dialog(nullptr, qpath(folder_));
    ASSERT_TRUE(dialog.openFile(qpath(kFixture)));
    const fs::path target = folder_ / "smoothed.dat";
    {
        ModalAnswers answers;
        EXPECT_FALSE(dialog.saveFile(qpath(target)));
        dialog.MIsave->trigger();  // refused before any file dialog
        EXPECT_EQ(answers.texts.size(), 2);
        EXPECT_EQ(answers.texts.value(0), "There are no denoised data to save yet: press \"Calculate\" first.");
        EXPECT_EQ(answers.texts.value(1), answers.texts.value(0));
    }
    EXPECT_FALSE(fs::exists(target));

    QTest::mouseClick(dialog.Bcalculate, Qt::LeftButton);
    // The user types a name without extension: ".dat" is added.
    QString title;
    ModalAnswers answers([&](QFileDialog& picker) {
        title = picker.windowTitle();
        ASSERT_TRUE(typeFileName(picker, "smoothed"));
        static_cast<QDialog&>(picker).accept();
    });
    dialog.MIsave->trigger();
    EXPECT_EQ(title, "Save");
    std::ostringstream expected;
    writeDenoised(expected, denoisedSeries(fixturePoints(), 4, p0_23sm));
    EXPECT_EQ(fileText(target), expected.str());
    EXPECT_TRUE(answers.texts.isEmpty());

    const QString unreachable = qpath(folder_ / "no such folder" / "s.dat");
    EXPECT_FALSE(dialog.saveFile(unreachable));
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].startsWith("Problem, couldn't open a file: " + unreachable))
        << answers.texts[0].toStdString();
}

// Shown for the first time, the dialog asks for a file in the data folder.
TEST_F(TFdenoiseTest, ShowingItAsksForTheFileInTheDataFolder)
{
    fs::copy_file(kFixture, folder_ / "run1.dat");
    TFdenoise dialog(nullptr, qpath(folder_));
    QString directory;
    QStringList filters;
    ModalAnswers answers([&](QFileDialog& picker) {
        directory = picker.directory().absolutePath();
        filters = picker.nameFilters();
        ASSERT_TRUE(typeFileName(picker, "run1.dat"));
        static_cast<QDialog&>(picker).accept();
    });
    dialog.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.graph->diagramCount() == 1; }));
    EXPECT_EQ(directory, qpath(folder_));
    EXPECT_EQ(filters, QStringList{"Experimental files (*.dat)"});
    EXPECT_EQ(dialog.graph->active().diagrams[0].x.size(), kFixturePoints);
}
