#pragma once
// The desktop application: an error that escapes an event handler is shown
// in an error box and the program goes on.
#include <QApplication>

namespace grainex::ui {

class GrainexApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace grainex::ui
