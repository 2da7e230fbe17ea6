#pragma once
// The "Diagram properties" dialog: one row per series of a plot's active
// panel; OK gives the series what the rows show and repaints the plot.
// There is no Cancel: closing the window otherwise changes nothing.
#include <QDialog>
#include <QPushButton>

#include <vector>

#include "plot/ui/tfrlineprop.h"
#include "plot/ui/tgraph2d.h"

namespace grainex::ui {

class TFdiagramprop : public QDialog {
    Q_OBJECT
public:
    TFdiagramprop(QWidget* owner, TGraph2D* graph);

    // In series order.
    std::vector<TFrlineprop*> rows;
    QPushButton* Bok;

private:
    void BokClick();

    TGraph2D* graph_;
};

}  // namespace grainex::ui
