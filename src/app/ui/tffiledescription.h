#pragma once
// The "File description" window: a few lines the user writes to go into the
// header of a saved nodes file. The window is kept between saves, so its text
// is offered again the next time.
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string>
#include <vector>

namespace grainex::ui {

class TFfiledescription : public QDialog {
    Q_OBJECT
public:
    explicit TFfiledescription(QWidget* owner);

    // The memo's lines; a line end after the last line starts no further line.
    std::vector<std::string> lines() const;

    QPlainTextEdit* Memo;
    QPushButton *Bok, *Bcancel;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace grainex::ui
