#pragma once
// "Choose the reference diagram": a small modal list of the series of a plot,
// one radio button each, from which a cross-correlation takes its reference.
// The last series starts chosen.
#include <QDialog>

#include <utility>
#include <vector>

#include "plot/ui/color_items.h"

namespace grainex::ui {

class TFscbox : public QDialog {
    Q_OBJECT
public:
    // One button per (title, colour), in series order. The dialog frees
    // itself when it closes.
    TFscbox(QWidget* owner, const std::vector<std::pair<QString, TColor>>& series);

    // The series of the checked button; one choice shared by all such dialogs.
    static int choice;

    const std::vector<TRadioButtonColor*>& buttons() const { return buttons_; }

private:
    std::vector<TRadioButtonColor*> buttons_;
};

}  // namespace grainex::ui
