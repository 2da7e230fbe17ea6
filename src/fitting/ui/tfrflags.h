#pragma once
// The parameter field frame: a start value with "f." (fittable) and "c."
// (coupled to all peaks), kept consistent by the core's flag rules.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "fitting/fit_config_write.h"

namespace grainex::ui {

class TFrflags : public QFrame {
    Q_OBJECT
public:
    TFrflags(const QString& caption, const QString& name, QWidget* parent = nullptr);

    ParamField field() const;
    void setField(const ParamField& field);

    QLabel* Lcaption;
    QLineEdit* Evalue;
    QCheckBox* ChBfit;
    QCheckBox* ChBcoupled;

private:
    void ChBfitClick(bool checked);
    void showFlags(const ParamField& field);
};

}  // namespace grainex::ui
