#include "fitting/ui/tfpeaklist.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>

#include <algorithm>

#include "common/ui/field_text.h"
#include "fitting/peak_list.h"

namespace grainex::ui {
namespace {

// The list's cell editors take their keys through the window's filter too.
class FilteredEditors : public QStyledItemDelegate {
public:
    FilteredEditors(QObject* keyFilter, QObject* parent) : QStyledItemDelegate(parent), keyFilter_(keyFilter) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->installEventFilter(keyFilter_);
        return editor;
    }

private:
    QObject* keyFilter_;
};

}  // namespace

TFpeaklist::TFpeaklist(const PeakTable& table, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("FPeakList");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kPeakListTitle);

    const std::vector<PeakListRow> rows = peakListRows(table);
    SGpeaks = new QTableWidget(static_cast<int>(rows.size()), 2, this);
    SGpeaks->setObjectName("SGpeaks");
    SGpeaks->setHorizontalHeaderLabels({"X", "Y"});
    SGpeaks->verticalHeader()->hide();
    // One line per peak, each number whole however many digits it takes.
    SGpeaks->setWordWrap(false);
    SGpeaks->verticalHeader()->setDefaultSectionSize(SGpeaks->fontMetrics().height() + 6);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SGpeaks->setItem(static_cast<int>(r), 0, new QTableWidgetItem(qtext(rows[r].x)));
        SGpeaks->setItem(static_cast<int>(r), 1, new QTableWidgetItem(qtext(rows[r].y)));
    }
    SGpeaks->resizeColumnsToContents();
    for (int c = 0; c < 2; ++c)
        SGpeaks->setColumnWidth(c, std::max(SGpeaks->columnWidth(c) + 12, 110));
    SGpeaks->horizontalHeader()->setStretchLastSection(true);
    const int listWidth = SGpeaks->columnWidth(0) + SGpeaks->columnWidth(1) + 2 * SGpeaks->frameWidth() +
                          SGpeaks->verticalScrollBar()->sizeHint().width();
    SGpeaks->installEventFilter(this);
    SGpeaks->setItemDelegate(new FilteredEditors(this, SGpeaks));

    Frgraph = new TFrgraph2d(this);
    Frgraph->setObjectName("Frgraph");
    fillGraph(peakCombDiagram(table), *Frgraph->graph);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(SGpeaks);
    splitter->addWidget(Frgraph);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({listWidth, 900 - listWidth});
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);
    resize(900, 520);
}

// Typing in the list takes only the characters of a number; keys that type
// nothing (arrows, Tab, Enter) move through it as usual.
bool TFpeaklist::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        const bool typesCharacter = !typed.isEmpty() && typed.front().isPrint();
        const bool numberCharacter = typed.size() == 1 && typed.front().unicode() < 0x80 &&
                                     peakListKeyAccepted(static_cast<char>(typed.front().unicode()));
        if (typesCharacter && !numberCharacter)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace grainex::ui
