#pragma once
// Reports of a dialog's core calls: log lines into the dialog's memo, errors
// as error boxes over the dialog.
#include <QPlainTextEdit>

#include "app/ui/field_text.h"
#include "app/ui/message_boxes.h"
#include "app/ui/window_host.h"

namespace grainex::ui {

inline WindowReports memoReports(QWidget* owner, QPlainTextEdit* memo)
{
    return {[memo](const std::string& line) { memo->appendPlainText(qtext(line)); },
            [owner](const std::string& error) { msgDlgErr(owner, qtext(error)); }};
}

}  // namespace grainex::ui
