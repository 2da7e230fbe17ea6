#include "common/ui/message_boxes.h"

#include <QMessageBox>

namespace grainex::ui {

void msgDlgErr(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, "ERROR", text, QMessageBox::Ok, parent);
    box.exec();
}

void msgDlgInfo(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace grainex::ui
