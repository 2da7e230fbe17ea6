#include "plot/graph2d.h"

#include <algorithm>

namespace grainex {
namespace {
// The tick-label format of every axis of every control.
FloatFormat classFloatFormat;

template <typename Callback, typename... Args> void fire(const Callback& callback, Args... args)
{
    if (callback)
        callback(args...);
}

bool validIndex(const std::vector<TSingleDiagram>& diagrams, int index)
{
    return index >= 0 && index < static_cast<int>(diagrams.size());
}

bool validStyle(diagramStyle style)
{
    return style >= 0 && style < diagramStyleCount;
}
}  // namespace

const std::vector<std::string>& diagramStyleNames()
{
    static const std::vector<std::string> names = {
        "Line", "Point", "Circle", "Comb", "Line & Point", "Line & Circle", "Rod on axis X",
    };
    return names;
}

void TSubGraph::findMinMax()
{
    std::vector<stMinMax> xRanges;
    std::vector<stMinMax> yRanges;
    for (const TSingleDiagram& d : diagrams) {
        xRanges.push_back(d.xRange);
        yRanges.push_back(d.yRange);
    }
    dataX = grainex::findMinMax(xRanges);
    dataY = grainex::findMinMax(yRanges);
}

void Graph2D::insertData(const double* x, const double* y, int n)
{
    if (subGraphs_.empty()) {
        TSubGraph& first = subGraphs_.emplace_back();
        first.rect = {0, 0, controlWidth_ / cols_, controlHeight_ / rows_};
        active_ = 0;
    }
    appendDiagram(x, y, n);
}

void Graph2D::insertData(const std::vector<double>& x, const std::vector<double>& y)
{
    insertData(x.data(), y.data(), static_cast<int>(std::min(x.size(), y.size())));
}

void Graph2D::insertData(const std::vector<double>* x, const std::vector<double>* y)
{
    if (x && y)
        insertData(*x, *y);
}

bool Graph2D::insertData(const double* x, const double* y, int n, int row, int col)
{
    if (row < 1 || row > rows_ || col < 1 || col > cols_)
        return false;
    const int index = (row - 1) * cols_ + col - 1;
    if (static_cast<int>(subGraphs_.size()) <= index)
        subGraphs_.resize(index + 1);
    active_ = index;
    const int w = controlWidth_ / cols_;
    const int h = controlHeight_ / rows_;
    subGraphs_[index].rect = {(col - 1) * w, (row - 1) * h, w, h};
    appendDiagram(x, y, n);
    return true;
}

void Graph2D::appendDiagram(const double* x, const double* y, int n)
{
    TSingleDiagram& d = active().diagrams.emplace_back();
    if (x && y && n > 0) {
        d.x.assign(x, x + n);
        d.y.assign(y, y + n);
    }
    d.xRange = seriesRange(d.x);
    d.yRange = seriesRange(d.y);
    active().findMinMax();
    fire(events.onAfterInsertData);
}

bool Graph2D::divideGraph(int rows, int cols)
{
    if (rows < 1 || rows > 3 || cols < 1 || cols > 3)
        return false;
    rows_ = rows;
    cols_ = cols;
    subGraphs_.clear();
    active_ = 0;
    return true;
}

void Graph2D::removeDiagram(int index)
{
    TSingleDiagram* d = diagram(index);
    if (!d)
        return;
    auto& diagrams = active().diagrams;
    diagrams.erase(diagrams.begin() + index);
    active().findMinMax();
    fire(events.onRemoveDiagram);
}

void Graph2D::setDiagramTitle(const std::string& title)
{
    setDiagramTitle(title, diagramCount() - 1);
}

void Graph2D::setDiagramTitle(const std::string& title, int index)
{
    if (TSingleDiagram* d = diagram(index)) {
        d->title = title;
        fire(events.onDiagramTitleChange, index);
    }
}

void Graph2D::setColor(TColor color)
{
    setColor(color, diagramCount() - 1);
}

void Graph2D::setColor(TColor color, int index)
{
    if (TSingleDiagram* d = diagram(index)) {
        d->color = color;
        fire(events.onDiagramColorChange, index);
    }
}

void Graph2D::setDiagramStyle(diagramStyle style)
{
    const int last = diagramCount() - 1;
    if (!diagram(last) || !validStyle(style))
        return;
    setDiagramStyle(style, last);
    // The bars of a comb rise from y = 0: the axis must reach down to it.
    if (style == dsComb)
        active().dataY.min = std::min(active().dataY.min, 0.0);
}

void Graph2D::setDiagramStyle(diagramStyle style, int index)
{
    if (TSingleDiagram* d = diagram(index); d && validStyle(style))
        d->style = style;
}

void Graph2D::setPenWidth(unsigned width)
{
    setPenWidth(width, diagramCount() - 1);
}

void Graph2D::setPenWidth(unsigned width, int index)
{
    if (TSingleDiagram* d = diagram(index))
        d->penWidth = width;
}

void Graph2D::setPenStyle(TPenStyle style, int index)
{
    if (TSingleDiagram* d = diagram(index))
        d->penStyle = style;
}

void Graph2D::setDiagramVisible(bool visible, int index)
{
    if (TSingleDiagram* d = diagram(index))
        d->visible = visible;
}

void Graph2D::setGraphTitle(const std::string& title)
{
    if (!hasActive())
        return;
    active().title = title;
    fire(events.onGraphTitleChange);
}

void Graph2D::setAxisXTitle(const std::string& title)
{
    if (hasActive())
        active().axisX.title = title;
}

void Graph2D::setAxisYTitle(const std::string& title)
{
    if (hasActive())
        active().axisY.title = title;
}

void Graph2D::setMargin(const stMargin& margin)
{
    if (!hasActive())
        return;
    TSubGraph& panel = active();
    panel.margin = margin;
    panel.transformation = screenFactors(panel.rect, panel.margin, panel.axisX, panel.axisY);
}

void Graph2D::setFloatFormat(int precision, int digits)
{
    classFloatFormat = {precision, digits};
}

const FloatFormat& Graph2D::floatFormat()
{
    return classFloatFormat;
}

TColor Graph2D::getColor(int index) const
{
    const TSingleDiagram* d = diagram(index);
    return d ? d->color : TSingleDiagram{}.color;
}

diagramStyle Graph2D::getStyle(int index) const
{
    const TSingleDiagram* d = diagram(index);
    return d ? d->style : TSingleDiagram{}.style;
}

unsigned Graph2D::getPenWidth(int index) const
{
    const TSingleDiagram* d = diagram(index);
    return d ? d->penWidth : TSingleDiagram{}.penWidth;
}

TPenStyle Graph2D::getPenStyle(int index) const
{
    const TSingleDiagram* d = diagram(index);
    return d ? d->penStyle : TSingleDiagram{}.penStyle;
}

std::string Graph2D::getDiagramTitle(int index) const
{
    const TSingleDiagram* d = diagram(index);
    return d ? d->title : std::string();
}

bool Graph2D::getDiagramVisible(int index) const
{
    const TSingleDiagram* d = diagram(index);
    return d && d->visible;
}

stMinMax Graph2D::getDiagramMinMaxY(int index) const
{
    const TSingleDiagram* d = diagram(index);
    return d ? d->yRange : stMinMax{};
}

std::string Graph2D::getGraphTitle() const
{
    return hasActive() ? active().title : TSubGraph{}.title;
}

std::string Graph2D::getAxisXTitle() const
{
    return hasActive() ? active().axisX.title : TAxis{}.title;
}

std::string Graph2D::getAxisYTitle() const
{
    return hasActive() ? active().axisY.title : TAxis{}.title;
}

Transformation Graph2D::getTranformation() const
{
    return hasActive() ? active().transformation : Transformation{};
}

void Graph2D::resizeControl(int width, int height)
{
    controlWidth_ = width;
    controlHeight_ = height;
    const int w = width / cols_;
    const int h = height / rows_;
    for (int i = 0; i < static_cast<int>(subGraphs_.size()); ++i) {
        TSubGraph& panel = subGraphs_[i];
        if (!panel.diagrams.empty())
            panel.rect = {(i % cols_) * w, (i / cols_) * h, w, h};
    }
}

TSubGraph& Graph2D::active()
{
    return subGraphs_.at(active_);
}

const TSubGraph& Graph2D::active() const
{
    return subGraphs_.at(active_);
}

bool Graph2D::hasActive() const
{
    return active_ >= 0 && active_ < static_cast<int>(subGraphs_.size());
}

int Graph2D::diagramCount() const
{
    return hasActive() ? static_cast<int>(active().diagrams.size()) : 0;
}

TSingleDiagram* Graph2D::diagram(int index)
{
    if (!hasActive() || !validIndex(active().diagrams, index))
        return nullptr;
    return &active().diagrams[index];
}

const TSingleDiagram* Graph2D::diagram(int index) const
{
    if (!hasActive() || !validIndex(active().diagrams, index))
        return nullptr;
    return &active().diagrams[index];
}

}  // namespace grainex
