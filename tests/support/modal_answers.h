#pragma once
// Answers the modal windows a dialog opens while the object lives, as the user
// would: a message box is closed with OK and its title and text are kept; a
// file dialog is handed to the test, which chooses or cancels.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace grainex::testing {

class ModalAnswers {
public:
    explicit ModalAnswers(std::function<void(QFileDialog&)> answerFileDialog = {})
        : answerFileDialog_(std::move(answerFileDialog))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(QApplication::activeModalWidget()); });
        timer_.start(10);
    }

    QStringList titles;
    QStringList texts;

private:
    void answer(QWidget* modal)
    {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            titles << box->windowTitle();
            texts << box->text();
            box->button(QMessageBox::Ok)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (answerFileDialog_)
                answerFileDialog_(*dialog);
            else
                dialog->reject();
        }
    }

    std::function<void(QFileDialog&)> answerFileDialog_;
    QTimer timer_;
};

}  // namespace grainex::testing
