#pragma once
// The series list of a diagram window: one check box per series, in series
// order, captioned with the series title and showing its colour. Clicking an
// item selects it (its caption turns bold) and reports its check state; the
// popup menu removes the selected series.
#include <QMenu>
#include <QScrollArea>

#include <vector>

#include "plot/ui/color_items.h"

namespace grainex::ui {

class TFrListBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TFrListBox(QWidget* parent = nullptr);

    // A checked item at the end of the list.
    void addItem(const QString& caption, TColor color);
    // The items below move up and take their new indices.
    void removeItem(int index);
    void setItemCaption(int index, const QString& caption);
    void setItemColor(int index, TColor color);

    const std::vector<TCheckBoxColor*>& items() const { return items_; }
    int selectedIndex() const { return selected_; }
    void clearSelection();

    QMenu* PMchecklist;

signals:
    // After a click on the item: show or hide its series.
    void itemChanged(int index, bool checked);
    void removeSelectedRequested();

private:
    void itemOnChange(int index);
    void layoutItems();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* box_;
    std::vector<TCheckBoxColor*> items_;
    int selected_ = -1;
    TCheckBoxColor* emphasised_ = nullptr;
};

}  // namespace grainex::ui
