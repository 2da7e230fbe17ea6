#pragma once
// One row of the "Diagram properties" dialog: the title, drawing style, pen
// style, pen width and colour of one series of a plot.
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

#include "plot/graph2d.h"

namespace grainex::ui {

// A filled rectangle without outline showing a colour; a left press asks for
// another one.
class ColorSwatch : public QWidget {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent = nullptr);

    TColor color() const { return color_; }
    void setColor(TColor color);

signals:
    void leftPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TColor color_ = clBlack;
};

class TFrlineprop : public QFrame {
    Q_OBJECT
public:
    // The size of every row.
    static constexpr int commHeight = 35;
    static constexpr int rowWidth = 538;

    explicit TFrlineprop(QWidget* parent = nullptr);

    // Shows the properties of one series.
    void showDiagram(const TSingleDiagram& diagram);
    // Gives the series `index` of the plot's active panel the row's colour,
    // pen width, style, pen style and title, in that order (the title last,
    // so that the title event sees the series complete).
    void applyTo(Graph2D& graph, int index) const;

    QLineEdit* Epretitle;
    QLineEdit* Etitle;
    QComboBox* CmBstyle;
    QComboBox* CmBpenstyle;
    QComboBox* CmBwidth;
    ColorSwatch* Scolor;

private:
    // Dashed and dotted pens exist only one pixel wide.
    void CmBwidthChange();
    void enablePenStyle();
    // The colour dialog "CDial", preset to the row's colour.
    void ScolorMouseDown();
};

}  // namespace grainex::ui
