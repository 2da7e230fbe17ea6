#include "fitting/ui/tfrflags.h"

#include <QHBoxLayout>

#include "common/ui/field_text.h"
#include "fitting/param_flags.h"

namespace grainex::ui {

TFrflags::TFrflags(const QString& caption, const QString& name, QWidget* parent)
    : QFrame(parent), Lcaption(new QLabel(caption, this)), Evalue(new QLineEdit(this)),
      ChBfit(new QCheckBox("f.", this)), ChBcoupled(new QCheckBox("c.", this))
{
    setObjectName(name);
    Evalue->setObjectName("Evalue");
    ChBfit->setObjectName("ChBfit");
    ChBcoupled->setObjectName("ChBcoupled");
    Lcaption->setMinimumWidth(130);
    Evalue->setMinimumWidth(80);
    Evalue->setMaximumWidth(180);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Lcaption);
    row->addWidget(Evalue, 1);
    row->addWidget(ChBfit);
    row->addWidget(ChBcoupled);
    row->addStretch();
    connect(ChBfit, &QCheckBox::clicked, this, &TFrflags::ChBfitClick);
    setField(ParamField{"0", false, false});
}

ParamField TFrflags::field() const
{
    return ParamField{text(Evalue), ChBfit->isChecked(), ChBcoupled->isChecked()};
}

void TFrflags::setField(const ParamField& field)
{
    Evalue->setText(qtext(field.text));
    ParamField shown = field;
    setFlagsCode(shown, getFlagsCode(field));
    showFlags(shown);
}

void TFrflags::ChBfitClick(bool checked)
{
    ParamField changed = field();
    clickFittable(changed, checked);
    showFlags(changed);
}

void TFrflags::showFlags(const ParamField& field)
{
    ChBfit->setChecked(field.fittable);
    ChBcoupled->setChecked(field.coupled);
    ChBcoupled->setEnabled(coupledEnabled(field));
}

}  // namespace grainex::ui
