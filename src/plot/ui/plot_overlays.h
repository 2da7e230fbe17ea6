#pragma once
// What the mouse tools of a diagram window draw over its plot: the selection
// rectangle of an inset and the distance measurement. Both are children of
// the plot that let the mouse through to it.
#include <QImage>
#include <QWidget>

#include <array>
#include <string>

namespace grainex::ui {

// A rectangle with a light green diagonal-cross brush and a dotted outline,
// spanned from an anchor by a size that may be negative.
class SelectionShape : public QWidget {
    Q_OBJECT
public:
    explicit SelectionShape(QWidget* plot);
    void span(QPoint anchor, QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The plot as it was when the measurement started (shown from the first move
// of the cursor on), with a line from the press point to the cursor, a lime dot at the press point, a red dot at the
// cursor and the distances Δx and Δy beside the middle of the line.
class DistanceOverlay : public QWidget {
    Q_OBJECT
public:
    explicit DistanceOverlay(QWidget* plot);
    void start(const QImage& snapshot, QPoint press);
    void moveTo(QPoint cursor, const std::array<std::string, 2>& texts);
    void stop();
    bool measuring() const { return !snapshot_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage snapshot_;
    QPoint press_;
    QPoint cursor_;
    std::array<QString, 2> texts_;
};

}  // namespace grainex::ui
