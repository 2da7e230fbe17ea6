#include "plot/ui/tfdiagramprop.h"

namespace grainex::ui {
namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonInset = 10;  // from the window's right and bottom edges
constexpr int kSpaceBelowRows = 20;
constexpr int kFontPoints = 8;

}  // namespace

TFdiagramprop::TFdiagramprop(QWidget* owner, TGraph2D* graph) : QDialog(owner), graph_(graph)
{
    setObjectName("TFdiagramprop");
    setWindowTitle("Diagram properties");
    // A small font, so that the style names fit the narrow drop-down lists.
    QFont small = font();
    small.setPointSize(kFontPoints);
    setFont(small);

    const int count = graph_->diagramCount();
    for (int i = 0; i < count; ++i) {
        auto* panel = new QWidget(this);
        panel->setObjectName(QString("Panel%1").arg(i));
        panel->setGeometry(0, TFrlineprop::commHeight * i, TFrlineprop::rowWidth, TFrlineprop::commHeight);
        auto* row = new TFrlineprop(panel);
        row->setObjectName(QString("Frlineprop%1").arg(i));
        row->move(0, 1);
        row->showDiagram(graph_->active().diagrams[static_cast<std::size_t>(i)]);
        rows.push_back(row);
    }

    // One empty row's height and a margin below the rows, then the button.
    const int height = kButtonHeight + (count + 1) * TFrlineprop::commHeight + kSpaceBelowRows;
    setFixedSize(TFrlineprop::rowWidth, height);
    Bok = new QPushButton("OK", this);
    Bok->setObjectName("Bok");
    Bok->setDefault(true);
    Bok->setGeometry(TFrlineprop::rowWidth - kButtonInset - kButtonWidth, height - kButtonInset - kButtonHeight,
                     kButtonWidth, kButtonHeight);
    connect(Bok, &QPushButton::clicked, this, &TFdiagramprop::BokClick);
}

void TFdiagramprop::BokClick()
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i]->applyTo(*graph_, static_cast<int>(i));
    graph_->update();
    accept();
}

}  // namespace grainex::ui
