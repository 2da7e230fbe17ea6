#pragma once
// Drives the main window through its controls, as a user does: finds them by
// name, types into fields, chooses list items, builds a grain.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "app/ui/tfmain.h"
#include "common/run_hold.h"

namespace grainex::testing {

using grainex::ui::TFMain;

template <typename T> T* child(const TFMain& window, const char* name)
{
    auto* widget = window.findChild<T*>(name);
    if (!widget)
        qFatal("no control named %s", name);
    return widget;
}

inline QLineEdit* field(const TFMain& w, const char* name)
{
    return child<QLineEdit>(w, name);
}
inline QAbstractButton* button(const TFMain& w, const char* name)
{
    return child<QAbstractButton>(w, name);
}

inline QStringList logLines(const TFMain& w)
{
    return child<QPlainTextEdit>(w, "Memo")->toPlainText().split('\n');
}

// Types the text over the field's whole content, as a user does.
inline void retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// A choice in a drop-down list, as the user makes it.
inline void choose(QComboBox* list, const QString& item)
{
    const int index = list->findText(item);
    QVERIFY(index >= 0);
    list->setCurrentIndex(index);
    emit list->activated(index);
}

inline void buildCopperSphere(TFMain& w, const QString& radius)
{
    choose(child<QComboBox>(w, "CBoxElemL"), "Cu");
    retype(field(w, "Eradius"), radius);
    button(w, "Bbuild")->click();
    QVERIFY(w.workbench().model.grainPrm.numOfAtoms > 1);
}

// Presses a calculation's start button and waits until its worker is done.
inline void runToTheEnd(TFMain& w, const char* start)
{
    button(w, start)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w.getActiveThreadStatus(), 120000);
}

// Presses a calculation's start button and waits until its run reaches the
// hold: the run is under way, and goes on only at STOP or when the hold ends.
inline void startHeld(TFMain& w, const char* start, const RunHold& hold)
{
    button(w, start)->click();
    QTRY_VERIFY_WITH_TIMEOUT(hold.holding(), 60000);
}

// Waits until a file the window reads on its worker has been taken in.
inline void waitForFileRead(const TFMain& w)
{
    if (!QTest::qWaitFor([&] { return !w.isReadingFile(); }, 30000))
        qWarning("the file is still being read");
}

}  // namespace grainex::testing
