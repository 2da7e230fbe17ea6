#include "plot/ui/tfaxisprm.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/ui/field_text.h"
#include "common/ui/message_boxes.h"
#include "plot/axis_checks.h"

namespace grainex::ui {
namespace {

QLineEdit* field(const char* name, const char* text)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(name);
    return edit;
}

QLabel* caption(const char* name, const char* text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

QFont bold(QFont font, int pointSize = -1)
{
    font.setBold(true);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

}  // namespace

TFaxisprm::TFaxisprm(QWidget* owner) : QDialog(owner, Qt::Tool)
{
    setObjectName("TFaxisprm");
    setWindowTitle("Axis parameters");

    Emin = field("Emin", "2");
    Emin->setFont(bold(font(), 10));
    Emax = field("Emax", "2");
    Estep = field("Estep", "2");
    En = field("En", "2");
    En->setEnabled(false);
    Etitle = field("Etitle", "");
    Etitle->setFont(bold(font()));
    RBstep = new QRadioButton("step");
    RBstep->setObjectName("RBstep");
    RBstep->setChecked(true);
    RBn = new QRadioButton("N");
    RBn->setObjectName("RBn");

    auto* grid = new QGridLayout;
    grid->addWidget(caption("Lmin", "min ", Emin), 0, 0, Qt::AlignRight);
    grid->addWidget(Emin, 0, 1);
    grid->addWidget(caption("Lmax", "max ", Emax), 0, 2, Qt::AlignRight);
    grid->addWidget(Emax, 0, 3);
    grid->addWidget(RBstep, 1, 0);
    grid->addWidget(Estep, 1, 1);
    grid->addWidget(RBn, 1, 2);
    grid->addWidget(En, 1, 3);
    grid->addWidget(caption("Ltitle", "Title ", Etitle), 2, 0, Qt::AlignRight);
    grid->addWidget(Etitle, 2, 1, 1, 3);

    Bok = new QPushButton("OK");
    Bok->setObjectName("Bok");
    Bok->setDefault(true);
    Bcancel = new QPushButton("Cancel");
    Bcancel->setObjectName("Bcancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Bok);
    buttons->addWidget(Bcancel);

    auto* form = new QVBoxLayout(this);
    form->addLayout(grid);
    form->addStretch();
    form->addLayout(buttons);
    resize(286, 192);

    connect(RBstep, &QRadioButton::clicked, this, &TFaxisprm::RBstepClick);
    connect(RBn, &QRadioButton::clicked, this, &TFaxisprm::RBnClick);
    connect(Bok, &QPushButton::clicked, this, &TFaxisprm::BokClick);
    connect(Bcancel, &QPushButton::clicked, this, &TFaxisprm::reject);
}

void TFaxisprm::RBstepClick()
{
    check_ = Check::step;
    Estep->setEnabled(true);
    En->setEnabled(false);
}

void TFaxisprm::RBnClick()
{
    check_ = Check::intervals;
    Estep->setEnabled(false);
    En->setEnabled(true);
}

bool TFaxisprm::valuesValid()
{
    if (check_ == Check::step)
        return checkAxisStep(text(Emin), text(Emax), text(Estep)).has_value();
    const auto values = checkAxisIntervals(text(Emin), text(Emax), text(En));
    if (values)
        Estep->setText(qtext(axisStepText(values->step)));
    return values.has_value();
}

void TFaxisprm::BokClick()
{
    if (!valuesValid()) {
        msgDlgErr(this, "Improper numerical values in edit windows. Should be: max>min & step<max-min & n>0");
        return;
    }
    closeAllowed_ = true;
    accept();
}

void TFaxisprm::reject()
{
    closeAllowed_ = true;
    QDialog::reject();
}

void TFaxisprm::closeEvent(QCloseEvent* event)
{
    if (!closeAllowed_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace grainex::ui
