#include "app/ui/application.h"

#include <QMessageBox>

#include <exception>

namespace grainex::ui {

bool GrainexApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        QMessageBox::critical(activeWindow(), "ERROR", QString::fromLocal8Bit(error.what()));
        return false;
    }
}

}  // namespace grainex::ui
