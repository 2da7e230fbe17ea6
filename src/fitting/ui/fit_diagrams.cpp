#include "fitting/ui/fit_diagrams.h"

#include <QScreen>
#include <QStyle>

#include <ranges>

#include "common/ui/field_text.h"
#include "fitting/diagram_disperse.h"
#include "fitting/ui/tfsessionlog.h"
#include "plot/ui/tfdiagram.h"

namespace grainex::ui {
namespace {

// The log of a diagram window: a first line that the window gives to the
// title of its last series ("** Title:"), then the description's lines.
void showLog(TFdiagram& window, const std::string& text)
{
    window.Memo->setPlainText("\n" + qtext(text).replace("\r\n", "\n"));
}

// One curve of a fit diagram into its sub-graph, which keeps its axis and
// graph titles unless the curve brings its own.
void fillCurve(const FitDiagramCurve& curve, const FitDiagramPlan& plan, Graph2D& graph, int row)
{
    const DiagramSeries& series = curve.series;
    graph.insertData(series.x.data(), series.y.data(), static_cast<int>(series.x.size()), row, 1);
    graph.setDiagramStyle(series.style);
    graph.setPenWidth(series.penWidth);
    graph.setDiagramTitle(series.title);
    graph.setColor(series.color);
    graph.setMargin(plan.margin);
    graph.setAxisXTitle(plan.axisXTitle);
    if (!curve.axisYTitle.empty())
        graph.setAxisYTitle(curve.axisYTitle);
    if (!curve.graphTitle.empty())
        graph.setGraphTitle(curve.graphTitle);
    else if (row == 1)
        graph.setGraphTitle(plan.graphTitle);
}

QAction* menuAction(QMenu& menu, const QString& caption, const char* name, const char* shortcut)
{
    QAction* action = menu.addAction(caption);
    action->setObjectName(name);
    action->setShortcut(QKeySequence(shortcut));
    return action;
}

}  // namespace

FitDiagramWindows::FitDiagramWindows(QWidget& owner, const std::filesystem::path* dataFolder)
    : QObject(&owner), owner_(owner), dataFolder_(dataFolder), showDiagramMenu_(new QMenu("Show diagram", &owner))
{
    showDiagramMenu_->setObjectName("MshowDiagram");
}

TFdiagram* FitDiagramWindows::newDiagram(QWidget* owner, const std::string& caption, Listing listing, bool inDataFolder)
{
    auto* window = new TFdiagram(owner);
    if (inDataFolder)
        window->defaultFolder = dataFolder_;
    if (!caption.empty())
        window->setWindowTitle(qtext(caption));
    if (listing != Listing::none) {
        auto* item = new QAction(window->windowTitle(), showDiagramMenu_);
        // The δ(r) diagram stands out in the list by its icon.
        item->setIcon(owner_.style()->standardIcon(listing == Listing::deltaR ? QStyle::SP_FileDialogDetailedView
                                                                              : QStyle::SP_FileDialogContentsView));
        showDiagramMenu_->addAction(item);
        connect(item, &QAction::triggered, window, &TFdiagram::MIshowdiagramClick);
        window->showItem = item;
        window->diagramNumber = static_cast<long long>(diagramCounter_);
    }
    return window;
}

TFdiagram* FitDiagramWindows::showFitDiagram(const FitDiagramPlan& plan)
{
    if (plan.curves.empty())
        return nullptr;
    TFdiagram* window = newDiagram(&owner_, plan.caption, Listing::diagram, true);
    showLog(*window, plan.logText);
    Graph2D::setFloatFormat(plan.tickFormat.precision, plan.tickFormat.digits);
    window->graph->divideGraph(plan.rows, 1);
    for (const FitDiagramCurve& curve : plan.curves)
        if (!curve.separateWindow)
            fillCurve(curve, plan, *window->graph, curve.row);
    diagramCounter_ = plan.diagramCounterAfter;
    colourCounter_ = plan.colourCounterAfter;
    if (TFdiagram* errors = errorCurveWindow(*window, plan))
        errors->show();
    window->show();
    return window;
}

// The error curve in a window of its own, owned by the fit diagram and
// listed beside it.
TFdiagram* FitDiagramWindows::errorCurveWindow(TFdiagram& fitDiagram, const FitDiagramPlan& plan)
{
    const auto separate = std::ranges::find_if(plan.curves, &FitDiagramCurve::separateWindow);
    if (separate == plan.curves.end())
        return nullptr;
    auto* window = new TFdiagram(&fitDiagram);
    window->defaultFolder = dataFolder_;
    fitDiagram.addMenuItemShowDiagram(window);
    fillCurve(*separate, plan, *window->graph, 1);
    return window;
}

TFdiagram* FitDiagramWindows::showResultDiagram(const ResultDiagram& diagram, Listing listing, bool inDataFolder)
{
    TFdiagram* window = newDiagram(&owner_, diagram.caption.value_or(std::string()), listing, inDataFolder);
    showLog(*window, diagram.logText);
    fillGraph(diagram, *window->graph);
    window->show();
    return window;
}

TFdiagram* FitDiagramWindows::showDeltaRDiagram(const ResultDiagram& diagram)
{
    TFdiagram* window = showResultDiagram(diagram, Listing::deltaR, true);
    diagramCounter_ = diagram.counterAfter;
    return window;
}

TFdiagram* FitDiagramWindows::showBaselineDiagram(const ResultDiagram& diagram)
{
    ++colourCounter_;
    return showResultDiagram(diagram, Listing::none, false);
}

TFdiagram* FitDiagramWindows::showExperimentDiagram(const ResultDiagram& diagram)
{
    return showResultDiagram(diagram, Listing::diagram, false);
}

void FitDiagramWindows::fillWindowsMenu(QMenu& windows)
{
    connect(menuAction(windows, "Diagrams disperse 3x3", "MIdisperse", "Shift+F9"), &QAction::triggered, this,
            &FitDiagramWindows::disperse);
    windows.addMenu(showDiagramMenu_);
    connect(menuAction(windows, "Show all", "MIshowAll", "Shift+F10"), &QAction::triggered, this,
            &FitDiagramWindows::showAll);
    connect(menuAction(windows, "Send to back", "MIsendToBack", "F11"), &QAction::triggered, this,
            &FitDiagramWindows::sendToBack);
    connect(menuAction(windows, "Close all", "MIcloseAll", "F12"), &QAction::triggered, this,
            &FitDiagramWindows::closeAll);
}

std::vector<TFdiagram*> FitDiagramWindows::windows() const
{
    const QList<TFdiagram*> found = owner_.findChildren<TFdiagram*>(QString(), Qt::FindDirectChildrenOnly);
    return {found.begin(), found.end()};
}

void FitDiagramWindows::disperse()
{
    const QSize area = owner_.screen()->geometry().size();
    const std::vector<TFdiagram*> diagrams = windows();
    const std::vector<WindowRect> places = disperseFitDiagrams(area.width(), area.height(), diagrams.size());
    for (std::size_t i = 0; i < diagrams.size(); ++i) {
        diagrams[i]->resize(places[i].width, places[i].height);
        diagrams[i]->move(places[i].left, places[i].top);
        diagrams[i]->show();
        diagrams[i]->disperseChildForms();
    }
}

void FitDiagramWindows::showAll()
{
    for (TFdiagram* window : windows()) {
        window->show();
        window->raise();
    }
}

void FitDiagramWindows::sendToBack()
{
    owner_.raise();
    owner_.activateWindow();
}

// The last made closes first; each takes its entry out of "Show diagram".
void FitDiagramWindows::closeAll()
{
    for (TFdiagram* window : std::views::reverse(windows()))
        window->close();
}

void FitDiagramWindows::showSessionLog(const SessionLog& log)
{
    const bool made = !sessionLog_;
    if (made)
        sessionLog_ = new TFsessionLog(&owner_);
    if (!sessionLog_->load(log) && made) {
        delete sessionLog_;
        return;
    }
    sessionLog_->show();
    sessionLog_->raise();
}

}  // namespace grainex::ui
