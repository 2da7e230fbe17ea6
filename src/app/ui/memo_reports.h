#pragma once
// Reports of a dialog's core calls: log lines into the dialog's memo, errors
// as error boxes over the dialog.
#include <QPlainTextEdit>

#include "common/ui/field_text.h"
#include "common/ui/message_boxes.h"
#include "common/ui/window_host.h"

namespace grainex::ui {

inline WindowReports memoReports(QWidget* owner, QPlainTextEdit* memo)
{
    return {[memo](const std::string& line) { memo->appendPlainText(qtext(line)); },
            [owner](const std::string& error) { msgDlgErr(owner, qtext(error)); }};
}

}  // namespace grainex::ui
