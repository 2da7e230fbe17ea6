#include "fitting/ui/tfsessionlog.h"

#include <QFontDialog>
#include <QMenuBar>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/ui/field_text.h"
#include "common/ui/message_boxes.h"

namespace grainex::ui {

TFsessionLog::TFsessionLog(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName("FsessionLog");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Log file");
    resize(640, 480);

    Memo = new QPlainTextEdit;
    Memo->setObjectName("Memo");
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* menuBar = new QMenuBar;
    MIreload = menuBar->addAction("Reload");
    MIreload->setObjectName("MIreload");
    MIfont = menuBar->addAction("Font");
    MIfont->setObjectName("MIfont");
    connect(MIreload, &QAction::triggered, this, &TFsessionLog::MIreloadClick);
    connect(MIfont, &QAction::triggered, this, &TFsessionLog::MIfontClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);
    layout->addWidget(Memo);
}

bool TFsessionLog::load(const SessionLog& log)
{
    std::string text, error;
    if (!sessionViewerText(log, text, error)) {
        msgDlgErr(this, qtext(error));
        return false;
    }
    log_ = log;
    Memo->setPlainText(qtext(text));
    Memo->verticalScrollBar()->setValue(Memo->verticalScrollBar()->maximum());
    return true;
}

void TFsessionLog::MIreloadClick()
{
    load(log_);
}

void TFsessionLog::MIfontClick()
{
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, Memo->font(), this);
    if (chosen)
        Memo->setFont(font);
}

}  // namespace grainex::ui
