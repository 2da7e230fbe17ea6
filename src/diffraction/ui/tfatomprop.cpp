#include "diffraction/ui/tfatomprop.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "common/number_text.h"
#include "common/ui/message_boxes.h"
#include "diffraction/scattering_factor_diagram.h"
#include "plot/ui/tfdiagram.h"

namespace grainex::ui {
namespace {

constexpr int kShownRows = 20;

// The reading's own messages give way to the window's one error box.
class QuietHost : public CalcHost {
public:
    void log(const std::string&) override {}
    void msgDlgErr(const std::string&) override {}
    void warningTone(int, int) override {}
};

// Selected cells on a light yellow background, whatever the style's own
// selection colour, so the numbers stay black and easy to read; the current
// cell keeps a plain frame instead of the style's tinted one.
class LightYellowSelection : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!(option.state & QStyle::State_Selected)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->fillRect(option.rect, QColor("lightyellow"));
        QStyleOptionViewItem plain(option);
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(painter, plain, index);
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(option.palette.color(QPalette::Text));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }
};

}  // namespace

TFatomprop::TFatomprop(DataFolders folders, QWidget* parent)
    : QDialog(parent), folders_(std::move(folders)), tableFolder_(dataFileFolder(folders_, kElementTableFile))
{
    setObjectName("FAtomProp");
    setWindowTitle("Atom properties");
    setModal(true);

    SGatoms = new QTableWidget(0, kElementCellCount, this);
    SGatoms->setObjectName("SGatoms");
    QStringList titles;
    for (const char* title : kElementColumnTitles)
        titles << title;
    SGatoms->setHorizontalHeaderLabels(titles);
    SGatoms->verticalHeader()->hide();
    SGatoms->setColumnHidden(kCellMass, true);
    SGatoms->setColumnHidden(kCellTd, true);
    SGatoms->setItemDelegate(new LightYellowSelection(SGatoms));

    MIsave = new QAction("Save", this);
    MIsave->setObjectName("MIsave");
    connect(MIsave, &QAction::triggered, this, &TFatomprop::MIsaveClick);
    SGatoms->addAction(MIsave);
    SGatoms->setContextMenuPolicy(Qt::ActionsContextMenu);

    EmaxS = new QLineEdit("1", this);
    EmaxS->setObjectName("EmaxS");
    EmaxS->setMaximumWidth(80);
    Bplot = new QPushButton("Plot", this);
    Bplot->setObjectName("Bplot");
    connect(Bplot, &QPushButton::clicked, this, &TFatomprop::BplotClick);
    auto* plotRow = new QHBoxLayout;
    plotRow->addWidget(new QLabel("Max sin(θ)/λ", this));
    plotRow->addWidget(EmaxS);
    plotRow->addWidget(Bplot);
    plotRow->addStretch(1);

    auto* form = new QVBoxLayout(this);
    form->addWidget(SGatoms);
    form->addLayout(plotRow);

    QuietHost quiet;
    if (tableFolder_ && fileSctRead(*tableFolder_, loaded_, quiet))
        fillGrid(loaded_);
    else
        msgDlgErr(parent, "BAD NEWS: Error during the reading of scFact.sft  file");
    MIsave->setEnabled(SGatoms->rowCount() > 0);  // an empty grid would empty the table
    fitWindowToGrid();
}

void TFatomprop::fillGrid(const ElementTable& table)
{
    SGatoms->setRowCount(static_cast<int>(table.size()));
    for (std::size_t r = 0; r < table.size(); ++r) {
        const ElementRow row = elementRow(table[r]);
        for (int c = 0; c < kElementCellCount; ++c)
            SGatoms->setItem(static_cast<int>(r), c, new QTableWidgetItem(QString::fromStdString(row[c])));
    }
    SGatoms->resizeColumnsToContents();
}

// Every shown column, and a screenful of rows.
void TFatomprop::fitWindowToGrid()
{
    int width = 2 * SGatoms->frameWidth() + SGatoms->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < kShownElementCells; ++c)
        width += SGatoms->columnWidth(c);
    const int height = 2 * SGatoms->frameWidth() + SGatoms->horizontalHeader()->sizeHint().height() +
                       kShownRows * SGatoms->verticalHeader()->defaultSectionSize();
    SGatoms->setMinimumSize(width, height / 2);
    const QMargins margins = layout()->contentsMargins();
    resize(width + margins.left() + margins.right(),
           height + layout()->spacing() + Bplot->sizeHint().height() + margins.top() + margins.bottom());
}

std::vector<ElementRow> TFatomprop::gridRows() const
{
    std::vector<ElementRow> rows(static_cast<std::size_t>(SGatoms->rowCount()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < kElementCellCount; ++c) {
            const QTableWidgetItem* item = SGatoms->item(static_cast<int>(r), c);
            rows[r][c] = item ? item->text().toStdString() : std::string();
        }
    return rows;
}

void TFatomprop::MIsaveClick()
{
    // A cell still being edited is saved as typed so far.
    const QModelIndex current = SGatoms->currentIndex();
    if (QWidget* editor = SGatoms->indexWidget(current))
        SGatoms->itemDelegate()->setModelData(editor, SGatoms->model(), current);

    const ElementTableSave result = saveElementTable(gridRows(), *tableFolder_, folders_.userCopies);
    const QString message = QString::fromStdString(result.message);
    if (!result.saved) {
        msgDlgErr(this, message);
        return;
    }
    tableFolder_ = result.file.parent_path();  // the user's copy, once made, is the table from now on
    msgDlgInfo(this, windowTitle(), message);
}

// The element of the chosen row as the table file gave it; edits in the grid
// count only once saved and read again.
void TFatomprop::BplotClick()
{
    const int row = SGatoms->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= loaded_.size()) {
        msgDlgErr(this, "Choose an element in the table first");
        return;
    }
    const auto maxS = parseNumber(EmaxS->text().toStdString());
    if (!maxS) {
        msgDlgErr(this, QString::fromStdString(conversionError(EmaxS->text().toStdString())));
        return;
    }
    const StScatEquPrm& element = loaded_[static_cast<std::size_t>(row)];
    const auto samples = sampleScatteringFactor(element, *maxS);
    if (!samples) {
        msgDlgErr(this, kMaxSinThLamMessage);
        return;
    }
    const ResultDiagram diagram = scatteringFactorDiagram(element, *samples);
    auto* window = new TFdiagram(this);
    window->setWindowTitle(QString::fromStdString(*diagram.caption));
    fillGraph(diagram, *window->graph);
    window->show();
}

}  // namespace grainex::ui
