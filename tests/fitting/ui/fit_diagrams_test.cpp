// The fitting window's diagram windows from the core's descriptions: the fit
// diagram and its error curve below it or in a window of its own, the δ(r)
// diagram, the "Windows" menu, and the session log viewer.
#include <QAction>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

#include "fitting/diagram_disperse.h"
#include "fitting/function_factory.h"
#include "fitting/ui/fit_diagrams.h"
#include "fitting/ui/tfsessionlog.h"
#include "plot/ui/tfdiagram.h"
#include "support/modal_answers.h"
#include "support/temp_folder.h"

using namespace grainex;
using namespace grainex::ui;
using grainex::testing::ModalAnswers;
using V = std::vector<double>;

namespace {

// The fifth value is the peak's distance and the only one that differs between the peaks built
// here. The second, 1.01, is the position relative to that distance, so both peaks have a shift to
// plot.
std::unique_ptr<clFunction> rdhPeak(double e)
{
    auto peak = funcPolyGauss14v();
    peak->config(0, V{1.0, 1.01, 0.0537, 2.0, e, 0.003, 0, 0, 0.01, -2e-4, 0, 0, 0, 10.0});
    return peak;
}

// Two peaks and the Poly 7 baseline last.
FitFunctionList twoPeaksAndBaseline()
{
    FitFunctionList functions;
    functions.push_back(rdhPeak(2.0));
    functions.push_back(rdhPeak(3.0));
    auto baseline = funcBaseLine14v();
    baseline->config(0, V{1e-3, 0, 0, 0, 0, 0, 0, 0, 1e-2, 0, 0, 0, 0, 10.0});
    // The list owns its functions, so the baseline has to be moved in.
    functions.push_back(std::move(baseline));
    return functions;
}

// Measured points on 0, 0.1, … 5.9, the fitted range 1 … 4.
const V kX = [] {
    V x;
    for (int i = 0; i < 60; ++i)
        x.push_back(0.1 * i);
    return x;
}();
// Takes its length from kX and must stay below it, since constants of one source file are
// initialised in the order of their definition.
const V kY(kX.size(), 0.5);

// Leaves open where the error curve goes: a test adds subplot or separateWindow to choose. The
// fitted range 1 to 4 is narrower than the data on purpose, so that a curve cut to it can be told
// from one over all points.
FitDiagramOptions everythingDrawn()
{
    FitDiagramOptions options;
    options.pointsPerUnit = 20;
    options.from = 1.0;
    options.to = 4.0;
    options.withBaseline = options.addBaseline = options.addPeakPositions = true;
    options.addOriginalData = options.plotErrorCurve = true;
    return options;
}

std::vector<std::string> titles(const TSubGraph& subGraph)
{
    std::vector<std::string> found;
    for (const TSingleDiagram& d : subGraph.diagrams)
        found.push_back(d.title);
    return found;
}

QStringList itemTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* item : menu.actions())
        texts << item->text();
    return texts;
}

void runDeletions()
{
    // Deleting with deleteLater() only posts an event, and without a running event loop nothing
    // handles it. Sending these events by hand makes the deletions happen before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FitDiagramWindowsTest : public grainex::testing::TempFolderTest {
protected:
    // Reads the diagram and colour counters at the moment of the call, so a plan has to be shown
    // before the next one is made, or both would carry the same number.
    FitDiagramPlan plan(const FitDiagramOptions& options)
    {
        FitDiagramPlan made;
        std::string error;
        EXPECT_TRUE(fitDiagram(functions_, kX, kY, options, presenter_.diagramCounter(), presenter_.colourCounter(),
                               "starting parameters:\r\n* preview\r\n", made, error))
            << error;
        return made;
    }

    const std::filesystem::path dataFolder_ = "/data/fits";
    QWidget fittingWindow_;
    // Declared after the window and the folder because it takes a reference to one and the address
    // of the other. Members are destroyed in reverse order, so both outlive it.
    FitDiagramWindows presenter_{fittingWindow_, &dataFolder_};
    FitFunctionList functions_ = twoPeaksAndBaseline();
};

TEST_F(FitDiagramWindowsTest, SubplotErrorCurveIsTheSecondGraphOfTheFitDiagram)
{
    FitDiagramOptions options = everythingDrawn();
    options.subplot = true;
    TFdiagram* window = presenter_.showFitDiagram(plan(options));

    ASSERT_EQ(presenter_.windows(), std::vector<TFdiagram*>{window});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "fit diagram: 0");
    EXPECT_EQ(window->defaultFolder, &dataFolder_);
    // The series titles take the first line, the parameter text stays whole.
    EXPECT_EQ(window->Memo->toPlainText(), "** Title:error curve, original-fit \nstarting parameters:\n* preview\n");
    // As a subplot the error curve needs no window of its own, so the fit diagram has no child
    // diagram.
    EXPECT_TRUE(window->findChildren<TFdiagram*>().isEmpty());
    const Graph2D& graph = *window->graph;
    ASSERT_EQ(graph.rows(), 2);
    ASSERT_EQ(graph.subGraphs().size(), 2u);
    const TSubGraph& fit = graph.subGraphs()[0];
    EXPECT_EQ(titles(fit),
              (std::vector<std::string>{"fit diagram: 0", "baseline", "peak positions", "orig. data points: 0"}));
    EXPECT_EQ(fit.title, "fitting results");
    EXPECT_EQ(fit.axisY.title, "y");
    EXPECT_EQ(fit.axisX.title, kFitAxisXTitle);
    EXPECT_EQ(fit.diagrams[2].style, dsRodOnAxisX);
    const TSubGraph& errors = graph.subGraphs()[1];
    EXPECT_EQ(titles(errors), std::vector<std::string>{"error curve, original-fit "});
    EXPECT_EQ(errors.title, "error curve, original-fit ");
    EXPECT_EQ(errors.axisY.title, " error:");
    // The error curve covers all 60 measured points, not just those within the fitted range 1 to
    // 4.
    EXPECT_EQ(errors.diagrams[0].x.size(), kX.size());
    // The baseline took the first colour of the cycle, the error curve the second.
    EXPECT_EQ(errors.diagrams[0].color, fitCurveColour(1));
    EXPECT_EQ(presenter_.diagramCounter(), 1u);
    // Two of the curves drew from the colour cycle, so the next diagram goes on with the third
    // colour.
    EXPECT_EQ(presenter_.colourCounter(), 2u);
    // The entry follows the last graph title with the diagram's number.
    EXPECT_EQ(itemTexts(*presenter_.showDiagramMenu()), QStringList{"error curve, original-fit  : 0"});
}

TEST_F(FitDiagramWindowsTest, SeparateErrorCurveWindowBelongsToTheFitDiagram)
{
    FitDiagramOptions options = everythingDrawn();
    options.separateWindow = true;
    TFdiagram* window = presenter_.showFitDiagram(plan(options));

    // The window of the error curve is not in this list. It is a child of the fit diagram, found
    // through findChildren() below, and Qt deletes it together with its parent.
    ASSERT_EQ(presenter_.windows(), std::vector<TFdiagram*>{window});
    EXPECT_EQ(window->graph->rows(), 1);
    EXPECT_EQ(titles(window->graph->subGraphs()[0]).size(), 4u);
    const QList<TFdiagram*> owned = window->findChildren<TFdiagram*>();
    ASSERT_EQ(owned.size(), 1);
    TFdiagram* errors = owned.front();
    EXPECT_TRUE(errors->isVisible());
    EXPECT_EQ(errors->defaultFolder, &dataFolder_);
    EXPECT_EQ(titles(errors->graph->subGraphs()[0]), std::vector<std::string>{"error curve, original-fit "});
    EXPECT_EQ(errors->graph->subGraphs()[0].title, "error curve, original-fit ");
    // The menu does list both windows, the error curve after its fit diagram, so the number of
    // entries can exceed that of windows().
    EXPECT_EQ(presenter_.showDiagramMenu()->actions().size(), 2);
    EXPECT_EQ(errors->showItem, presenter_.showDiagramMenu()->actions()[1]);
}

TEST_F(FitDiagramWindowsTest, EmptyListOpensNothing)
{
    functions_.clear();
    // The plan is still made without an error; it is showing it that yields no window. The diagram
    // number must not be used up, or the next diagram would skip one.
    EXPECT_EQ(presenter_.showFitDiagram(plan(everythingDrawn())), nullptr);
    EXPECT_TRUE(presenter_.windows().empty());
    EXPECT_EQ(presenter_.diagramCounter(), 0u);
}

TEST_F(FitDiagramWindowsTest, DeltaRDiagramShowsThePeaksShiftsWithItsOwnIcon)
{
    // A fit diagram is opened first, so it takes number 0 and the first menu entry, and the δ(r)
    // diagram gets number 1 and the second entry.
    presenter_.showFitDiagram(plan(everythingDrawn()));
    const ResultDiagram description =
        deltaRDiagram(functions_, true, 0.0, "starting parameters:\r\n", "/data/fits/cu.gr", 1);
    TFdiagram* window = presenter_.showDeltaRDiagram(description);

    const TSingleDiagram& points = window->graph->subGraphs()[0].diagrams.at(0);
    const XyCurve expected = deltaRPoints(functions_, true, 0.0);
    EXPECT_EQ(points.x, expected.x);
    EXPECT_EQ(points.y, expected.y);
    // Three functions give two points: the baseline at the end of the list has no shift.
    EXPECT_EQ(points.x.size(), 2u);
    EXPECT_EQ(points.title, "Δr/r 1");
    EXPECT_EQ(window->Memo->toPlainText().toStdString(),
              "** Title:Δr/r 1\nstarting parameters:\n* experiment file: \n/data/fits/cu.gr\n.....");
    EXPECT_EQ(window->defaultFolder, &dataFolder_);
    EXPECT_EQ(presenter_.diagramCounter(), 2u);
    const QList<QAction*> items = presenter_.showDiagramMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(window->showItem, items[1]);
    // A cache key identifies the contents of an icon, so different keys mean that the two kinds of
    // diagram do not share one.
    EXPECT_NE(items[1]->icon().cacheKey(), items[0]->icon().cacheKey());
}

TEST_F(FitDiagramWindowsTest, BaselineDiagramIsNotListedAndUsesUpItsColour)
{
    ResultDiagram description;
    std::string error;
    ASSERT_TRUE(baselineDiagram(functions_, true, kX, kY, 1.0, 4.0, presenter_.colourCounter(), description, error));
    TFdiagram* window = presenter_.showBaselineDiagram(description);

    // The baseline diagram has no menu entry and no default folder, so code that goes through the
    // diagrams has to allow for null in both.
    EXPECT_EQ(window->showItem, nullptr);
    EXPECT_EQ(window->defaultFolder, nullptr);
    EXPECT_TRUE(presenter_.showDiagramMenu()->actions().isEmpty());
    // The colour counter moves on although the window is not listed, so the next curve gets
    // another colour.
    EXPECT_EQ(presenter_.colourCounter(), 1u);
}

TEST_F(FitDiagramWindowsTest, DisperseTilesTheWindowsInThirdsOfTheScreen)
{
    for (int i = 0; i < 4; ++i)
        presenter_.showFitDiagram(plan(everythingDrawn()));
    // A hidden window keeps its place in the list. Tiling has to show it again, since it would
    // otherwise leave a gap.
    presenter_.windows()[1]->hide();
    presenter_.disperse();

    const QSize screen = fittingWindow_.screen()->geometry().size();
    // The expected places come from the same core function, for the screen the fitting window is
    // on; place i belongs to window i.
    const std::vector<WindowRect> places = disperseFitDiagrams(screen.width(), screen.height(), 4);
    const std::vector<TFdiagram*> windows = presenter_.windows();
    ASSERT_EQ(windows.size(), 4u);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        EXPECT_TRUE(windows[i]->isVisible());
        EXPECT_EQ(windows[i]->pos(), QPoint(places[i].left, places[i].top));
        EXPECT_EQ(windows[i]->size(), QSize(places[i].width, places[i].height));
    }
}

TEST_F(FitDiagramWindowsTest, WindowsMenuCommandsActOnTheDiagrams)
{
    QMenu windowsMenu;
    presenter_.fillWindowsMenu(windowsMenu);
    const struct {
        const char* name;
        const char* shortcut;
    } kItems[] = {
        {"MIdisperse", "Shift+F9"}, {"MIshowAll", "Shift+F10"}, {"MIsendToBack", "F11"}, {"MIcloseAll", "F12"}};
    for (const auto& item : kItems) {
        // The actions are looked up by object name among the menu's children, so renaming one or
        // giving it another parent breaks this.
        auto* action = windowsMenu.findChild<QAction*>(item.name);
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->shortcut(), QKeySequence(item.shortcut)) << item.name;
    }
    // The list of diagrams hangs in the menu as its second entry and is the very menu the
    // presenter keeps up to date, not a copy.
    EXPECT_EQ(windowsMenu.actions()[1]->menu(), presenter_.showDiagramMenu());

    // This diagram brings an error curve window as its child, so closing has to deal with three
    // windows although windows() lists two.
    FitDiagramOptions options = everythingDrawn();
    options.separateWindow = true;
    presenter_.showFitDiagram(plan(options));
    presenter_.showFitDiagram(plan(everythingDrawn()));
    presenter_.windows()[0]->hide();
    windowsMenu.findChild<QAction*>("MIshowAll")->trigger();
    EXPECT_TRUE(presenter_.windows()[0]->isVisible());

    windowsMenu.findChild<QAction*>("MIcloseAll")->trigger();
    // Closed windows are still alive until the posted deletions run, so the checks below would
    // find them without this.
    runDeletions();
    EXPECT_TRUE(presenter_.windows().empty());
    // The search goes through all levels, so it would also find an error curve window left over
    // from its fit diagram.
    EXPECT_TRUE(fittingWindow_.findChildren<TFdiagram*>().isEmpty());
    EXPECT_TRUE(presenter_.showDiagramMenu()->actions().isEmpty());
}

TEST_F(FitDiagramWindowsTest, SessionViewerShowsTheFileAndReloadsIt)
{
    const std::filesystem::path path = folder_ / "session.ses";
    // Written in binary so that CR LF reaches the file as it stands; the viewer shows it as plain
    // line breaks. The temporary stream closes with the statement, before the viewer reads the
    // file.
    std::ofstream(path, std::ios::binary) << "====\r\ndate: 4.1.2027\r\n";
    presenter_.showSessionLog({path, SessionMode::append});

    TFsessionLog* viewer = presenter_.sessionLog();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), "Log file");
    EXPECT_TRUE(viewer->Memo->isReadOnly());
    EXPECT_EQ(viewer->Memo->toPlainText(), "====\ndate: 4.1.2027\n");

    std::ofstream(path, std::ios::binary | std::ios::app) << " results\r\n";
    // The viewer holds the text as it was when opened, so the appended line shows up only after
    // this.
    viewer->MIreload->trigger();
    EXPECT_EQ(viewer->Memo->toPlainText(), "====\ndate: 4.1.2027\n results\n");

    // Shown again, it is the same viewer; closed, it is gone.
    presenter_.showSessionLog({path, SessionMode::append});
    EXPECT_EQ(presenter_.sessionLog(), viewer);
    viewer->close();
    // Closing only schedules the deletion; the presenter's pointer is checked once it has been
    // carried out.
    runDeletions();
    EXPECT_EQ(presenter_.sessionLog(), nullptr);
}

TEST_F(FitDiagramWindowsTest, SessionViewerRefusesAMissingFileWithTheMessage)
{
    const struct {
        const char* what;
        SessionLog log;
        const char* message;  // empty: the reader's own, naming the file
    } kCases[] = {{"none chosen", {}, kNoSessionFileMessage},
                  {"missing file", {folder_ / "gone.ses", SessionMode::append}, ""}};
    for (const auto& c : kCases) {
        // Has to exist before the call, as it collects the text of the message box opened during
        // it. A new one for each case keeps the count of texts at one.
        ModalAnswers answers;
        presenter_.showSessionLog(c.log);
        ASSERT_EQ(answers.texts.size(), 1) << c.what;
        if (*c.message)
            EXPECT_EQ(answers.texts.front(), c.message) << c.what;
        else
            EXPECT_TRUE(answers.texts.front().startsWith(kSessionOpenMessage) &&
                        answers.texts.front().contains("gone.ses"))
                << answers.texts.front().toStdString();
        // A refused file leaves no empty viewer behind, so the next request starts afresh.
        EXPECT_EQ(presenter_.sessionLog(), nullptr) << c.what;
    }
}

}  // namespace
