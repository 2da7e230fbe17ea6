#pragma once
// The modal boxes of the dialogs: an error with its icon, a notice, each with
// one OK button.
#include <QString>
#include <QWidget>

namespace grainex::ui {

void msgDlgErr(QWidget* parent, const QString& text);
void msgDlgInfo(QWidget* parent, const QString& title, const QString& text);

}  // namespace grainex::ui
