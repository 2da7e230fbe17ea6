#pragma once
// Check boxes and radio buttons that name a data series and show its colour
// in a small swatch at their right end, as the series list of a diagram
// window and the reference chooser of a cross-correlation list them.
#include <QCheckBox>
#include <QRadioButton>

#include "plot/graph2d.h"

namespace grainex::ui {

// Items of a series list sit 20 pixels apart, 10 pixels from the left.
inline constexpr int kItemStep = 20;
inline constexpr int kItemLeft = 10;

class TCheckBoxColor : public QCheckBox {
    Q_OBJECT
public:
    TCheckBoxColor(const QString& caption, TColor color, QWidget* parent);
    TColor color() const { return color_; }
    void setColor(TColor color);
    int tag = 0;  // the series index

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor color_;
};

class TRadioButtonColor : public QRadioButton {
    Q_OBJECT
public:
    TRadioButtonColor(const QString& caption, TColor color, QWidget* parent);
    int tag = 0;  // the series index

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor color_;
};

}  // namespace grainex::ui
