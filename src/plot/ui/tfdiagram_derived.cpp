// The panel's operations: each opens a new diagram window with the series of
// this one transformed (copied, normalised, log10, f(r)/r, smoothed,
// cross-correlated).
#include <limits>

#include "common/number_text.h"
#include "common/ui/message_boxes.h"
#include "common/ui/window_host.h"
#include "diffraction/radiation.h"
#include "plot/diagram_texts.h"
#include "plot/ui/tfdiagram.h"
#include "plot/ui/tfscbox.h"

namespace grainex::ui {

TFdiagram* TFdiagram::derivedWindow(bool listed)
{
    auto* window = new TFdiagram(parentWidget());
    window->defaultFolder = defaultFolder;
    if (listed)
        addMenuItemShowDiagram(window);
    return window;
}

void TFdiagram::finishDerived(TFdiagram& window, const DerivedLook& look)
{
    TGraph2D& plot = *window.graph;
    if (plot.hasActive()) {
        if (look.margins)
            plot.setMargin({80, 60, 60, 60});
        plot.active().gridOn = true;
    }
    if (look.axisTitles) {
        plot.setAxisXTitle(graph->getAxisXTitle());
        plot.setAxisYTitle(graph->getAxisYTitle());
    }
    if (!look.graphTitle.empty())
        plot.setGraphTitle(look.graphTitle);
    if (look.log)
        window.Memo->setPlainText(Memo->toPlainText());
    window.resize(size());
    window.show();
}

void TFdiagram::BcopyClick()
{
    TFdiagram* window = derivedWindow(true);
    for (const TSingleDiagram& d : series())
        if (d.visible)
            insertSeriesLike(*window->graph, d.x, d.y, d, d.title);
    finishDerived(*window, {"copy  of " + graph->getGraphTitle(), true, true, true});
}

void TFdiagram::BnormClick()
{
    TFdiagram* window = derivedWindow(true);
    for (const TSingleDiagram& d : series())
        insertSeriesLike(*window->graph, d.x, normed(d.y), d, d.title + " (normed to 1)");
    finishDerived(*window, {"norm of " + graph->getGraphTitle(), false, true});
}

void TFdiagram::Blog10Click()
{
    yTransform = IRLog;
    TFdiagram* window = derivedWindow(true);
    for (const TSingleDiagram& d : series())
        insertSeriesLike(*window->graph, d.x, transformed(d.y, yTransform), d, d.title);
    finishDerived(*window, {"log10 of " + graph->getGraphTitle()});
}

void TFdiagram::ByxClick()
{
    TFdiagram* window = derivedWindow(true);
    for (const TSingleDiagram& d : series())
        insertSeriesLike(*window->graph, d.x, dividedByAbscissa(d.x, d.y), d, d.title);
    finishDerived(*window, {"f(r)/r  of " + graph->getGraphTitle()});
}

namespace {

// Array failures show the program's error box.
WindowHost errorBoxHost(QWidget& window)
{
    return WindowHost(window,
                      {[](const std::string&) {},
                       [&window](const std::string& text) { msgDlgErr(&window, QString::fromStdString(text)); }});
}

}  // namespace

// Smooths every series with a kernel of half-width N from "N"; the last
// series' standard error shows in the new window. A negative N, or a series
// of no more than N points, is refused before anything changes.
void TFdiagram::filterClick(SmoothingKernel function)
{
    const std::string text = Ekersize->text().toStdString();
    const std::optional<long long> halfWidth = parseInteger(text);
    if (!halfWidth || *halfWidth > std::numeric_limits<int>::max() || *halfWidth < std::numeric_limits<int>::min()) {
        msgDlgErr(this, QString::fromStdString(integerConversionError(text)));
        return;
    }
    const int n = static_cast<int>(*halfWidth);
    std::vector<std::size_t> counts;
    for (const TSingleDiagram& d : series())
        counts.push_back(d.y.size());
    if (const auto refusal = filterRefusal(n, counts)) {
        msgDlgErr(this, QString::fromStdString(*refusal));
        return;
    }
    WindowHost host = errorBoxHost(*this);
    if (!kernel.allocMem(2 * static_cast<std::size_t>(n) + 1, 0.0, host))
        return;
    kernelFunction = function;
    kernelFunction({kernel.data(), kernel.size()}, n);

    TFdiagram* window = derivedWindow(false);
    for (const TSingleDiagram& d : series()) {
        const FilteredSeries filtered = filteredSeries(d.x, d.y, {kernel.data(), kernel.size()}, n);
        insertSeriesLike(*window->graph, filtered.points.x, filtered.points.y, d, "filtered: " + d.title);
        window->Estderr->setText(QString::fromStdString(stdErrorText(filtered.stdError)));
    }
    window->Estderr->setEnabled(true);
    finishDerived(*window, {"", true, false});
}

// Correlates every series with a reference series: the first of two, or the
// one chosen in a list when there are more.
void TFdiagram::BcorrelationClick()
{
    const std::vector<TSingleDiagram>& all = series();
    if (all.size() < 2) {
        msgDlgErr(this, "At least two diagrams must be present");
        return;
    }
    const int reference = all.size() == 2 ? 0 : chooseReference();
    if (reference < 0)
        return;
    const std::vector<double>& ref = all[static_cast<std::size_t>(reference)].y;
    WindowHost host = errorBoxHost(*this);
    if (!kernel.allocMem(ref.size(), 0.0, host))
        return;
    std::copy(ref.begin(), ref.end(), kernel.begin());

    TFdiagram* window = derivedWindow(false);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (static_cast<int>(i) == reference)
            continue;
        const SeriesPoints correlation = correlationSeries(all[i].y, {kernel.data(), kernel.size()});
        insertSeriesLike(*window->graph, correlation.x, correlation.y, all[i], "cross correlation: " + all[i].title);
    }
    finishDerived(*window, {"cross-correlation diagram", true, false});
}

int TFdiagram::chooseReference()
{
    std::vector<std::pair<QString, TColor>> items;
    for (const TSingleDiagram& d : series())
        items.emplace_back(QString::fromStdString(d.title), d.color);
    auto* box = new TFscbox(this, items);
    return box->exec() == QDialog::Accepted ? TFscbox::choice : -1;
}

}  // namespace grainex::ui
