#pragma once
// The diagram windows of the fitting window: the fit diagram with its error
// curve (a second graph below the fit or a window of its own), the δ(r),
// "Show baseline" and experiment diagrams, each built from the fitting
// core's description of it; the diagram and colour counters that number and
// colour them; the "Windows" menu that lists, places, shows and closes them;
// and the session log viewer.
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "fitting/fit_diagram.h"
#include "fitting/fit_result_files.h"
#include "plot/diagram_description.h"

namespace grainex::ui {

class TFdiagram;
class TFsessionLog;

class FitDiagramWindows : public QObject {
    Q_OBJECT
public:
    // The windows belong to `owner` (the fitting window) and go with it; the
    // fit, error-curve and δ(r) diagrams start their file dialogs in
    // `dataFolder`, the fitting window's experiment-data folder.
    FitDiagramWindows(QWidget& owner, const std::filesystem::path* dataFolder);

    // The counters to give the core for the next diagram.
    std::uint64_t diagramCounter() const { return diagramCounter_; }
    std::uint64_t colourCounter() const { return colourCounter_; }

    // The fit diagram of the plan and, when the plan says so, its separate
    // error-curve window (owned by the fit diagram); the counters become the
    // plan's. Nothing opens for a plan without curves (an empty list).
    TFdiagram* showFitDiagram(const FitDiagramPlan& plan);
    // The δ(r) diagram, listed in "Show diagram" with its own icon.
    TFdiagram* showDeltaRDiagram(const ResultDiagram& diagram);
    // The "Show baseline" diagram, not listed; its colour is used up.
    TFdiagram* showBaselineDiagram(const ResultDiagram& diagram);
    // The experiment data as read again from their file.
    TFdiagram* showExperimentDiagram(const ResultDiagram& diagram);

    // "Windows": "Diagrams disperse 3x3", "Show diagram" with an item per
    // listed diagram, "Show all", "Send to back" and "Close all".
    void fillWindowsMenu(QMenu& windows);
    QMenu* showDiagramMenu() const { return showDiagramMenu_; }

    // The diagram windows the fitting window owns, in the order they were made.
    std::vector<TFdiagram*> windows() const;
    void disperse();
    void showAll();
    void sendToBack();
    void closeAll();

    // "Show current session log": the one viewer of the session file, made
    // the first time; a refused file leaves it as it was, with the message.
    void showSessionLog(const SessionLog& log);
    TFsessionLog* sessionLog() const { return sessionLog_; }

private:
    enum class Listing { none, diagram, deltaR };
    TFdiagram* newDiagram(QWidget* owner, const std::string& caption, Listing listing, bool inDataFolder);
    TFdiagram* showResultDiagram(const ResultDiagram& diagram, Listing listing, bool inDataFolder);
    TFdiagram* errorCurveWindow(TFdiagram& fitDiagram, const FitDiagramPlan& plan);

    QWidget& owner_;
    const std::filesystem::path* dataFolder_;
    QMenu* showDiagramMenu_;
    QPointer<TFsessionLog> sessionLog_;
    std::uint64_t diagramCounter_ = 0;
    std::uint64_t colourCounter_ = 0;
};

}  // namespace grainex::ui
