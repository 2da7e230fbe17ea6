#pragma once
// The "Axis parameters" dialog: the limits, tick step and title of one axis.
// The step is typed, or follows from a number of intervals N. The caller
// fills the fields, runs exec() and, when it returns Accepted, reads the
// fields back: they then hold valid numbers (in N mode the step field holds
// the step that N gives). The window closes only through OK with valid values
// or Cancel (Esc); its close box does nothing before that.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace grainex::ui {

class TFaxisprm : public QDialog {
    Q_OBJECT
public:
    explicit TFaxisprm(QWidget* owner);

    QLineEdit* Emin;
    QLineEdit* Estep;
    QLineEdit* En;
    QLineEdit* Emax;
    QLineEdit* Etitle;
    QRadioButton* RBstep;
    QRadioButton* RBn;
    QPushButton* Bok;
    QPushButton* Bcancel;

    void reject() override;  // Cancel

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Check { step, intervals };

    void RBstepClick();
    void RBnClick();
    void BokClick();
    // Runs the chosen check; the N check also fills the step field.
    bool valuesValid();

    Check check_ = Check::step;
    bool closeAllowed_ = false;
};

}  // namespace grainex::ui
