#pragma once
// The session log viewer "Log file": the session file as it is now, read-only
// and scrolled to its last line, with "Reload" to read it again and "Font"
// for the text. It frees itself when closed.
#include <QAction>
#include <QPlainTextEdit>
#include <QWidget>

#include "fitting/fit_result_files.h"

namespace grainex::ui {

class TFsessionLog : public QWidget {
    Q_OBJECT
public:
    explicit TFsessionLog(QWidget* owner);

    // Shows the file of the log; false, after the message, when it cannot be
    // read (the text shown stays).
    bool load(const SessionLog& log);

    QPlainTextEdit* Memo;
    QAction* MIreload;
    QAction* MIfont;

private:
    void MIreloadClick();
    void MIfontClick();

    SessionLog log_;
};

}  // namespace grainex::ui
