#include "fitting/ui/tfrelease.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "common/ui/desktop_folders.h"
#include "common/ui/field_text.h"
#include "common/ui/message_boxes.h"
#include "fitting/release_file.h"

namespace grainex::ui {
namespace {

constexpr int kHeaderHeight = 24;
constexpr int kIconSize = 16;
constexpr int kShownRows = 10;
const QColor kFittedBackground(0xF4, 0xF4, 0xF4);

int columnWidth(std::size_t column)
{
    if (column == 0)
        return 60;
    return onOffColumnFlag(column) ? 40 : 150;
}

// An F column stands just left of its flag's on/off column.
bool fittedColumn(std::size_t column)
{
    return onOffColumnFlag(column + 1).has_value();
}

// The 16×16 pictures of a released and a fixed value: a green box with a
// tick, an empty grey box.
QPixmap flagIcon(bool on)
{
    QPixmap icon(kIconSize, kIconSize);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1.5, 1.5, kIconSize - 3, kIconSize - 3);
    if (!on) {
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        painter.setBrush(Qt::white);
        painter.drawRect(box);
        return icon;
    }
    painter.setPen(QPen(QColor(0x00, 0x60, 0x00), 1));
    painter.setBrush(QColor(0x00, 0xA0, 0x00));
    painter.drawRect(box);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF tick[] = {{4.5, 8.5}, {7, 11}, {11.5, 5}};
    painter.drawPolyline(tick, 3);
    return icon;
}

// The F columns on light grey with centred text, the on/off cells as their
// icon in the middle of the cell.
class ReleaseCellPainter : public QStyledItemDelegate {
public:
    explicit ReleaseCellPainter(QObject* parent)
        : QStyledItemDelegate(parent), on_(flagIcon(true)), off_(flagIcon(false))
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto column = static_cast<std::size_t>(index.column());
        if (onOffColumnFlag(column)) {
            const QPixmap& icon = index.data().toString() == "1" ? on_ : off_;
            const QRect cell = option.rect;
            painter->drawPixmap(cell.center() - QPoint(kIconSize / 2 - 1, kIconSize / 2 - 1), icon);
            return;
        }
        QStyleOptionViewItem shown(option);
        if (column == 0)
            painter->fillRect(option.rect, option.palette.button());
        if (fittedColumn(column)) {
            painter->fillRect(option.rect, kFittedBackground);
            shown.displayAlignment = Qt::AlignCenter;
        }
        QStyledItemDelegate::paint(painter, shown, index);
    }

private:
    QPixmap on_, off_;
};

QTableWidgetItem* cellItem(const std::string& text, std::size_t column)
{
    auto* item = new QTableWidgetItem(qtext(text));
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (editableColumn(column))
        flags |= Qt::ItemIsSelectable | Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

// The texts of a row's ten cells, in column order.
std::vector<std::string> rowTexts(const ReleaseRow& row)
{
    std::vector<std::string> texts(kReleaseColumns);
    texts[0] = std::to_string(row.peak);
    for (std::size_t f = 0; f < kReleaseFlags; ++f) {
        const ReleaseCell& cell = row.cells[f];
        texts[1 + 3 * f] = cell.start;
        texts[2 + 3 * f] = cell.fitted;
        texts[3 + 3 * f] = cell.released ? "1" : "0";
    }
    return texts;
}

}  // namespace

TFrelease::TFrelease(ReleaseSources sources, QWidget* parent) : QDialog(parent), sources_(std::move(sources))
{
    setObjectName("FRelease");
    setWindowTitle("Release scale factors, peak positions, peak width");

    auto* toolBar = new QToolBar(this);
    TBsave = new QToolButton(this);
    TBsave->setObjectName("TBsave");
    TBsave->setText("Save");
    TBsave->setToolTip("Save the grid as a release window file");
    TBopen = new QToolButton(this);
    TBopen->setObjectName("TBopen");
    TBopen->setText("Open");
    TBopen->setToolTip("Open a release window file");
    toolBar->addWidget(TBsave);
    toolBar->addWidget(TBopen);
    connect(TBsave, &QToolButton::clicked, this, &TFrelease::TBsaveClick);
    connect(TBopen, &QToolButton::clicked, this, &TFrelease::TBopenClick);

    Efrom = new QLineEdit("0", this);
    Efrom->setObjectName("Efrom");
    Eto = new QLineEdit("9", this);
    Eto->setObjectName("Eto");
    for (QLineEdit* field : {Efrom, Eto})
        field->setMaximumWidth(70);
    Badd = new QPushButton("Add", this);
    Badd->setObjectName("Badd");
    Badd->setDefault(true);  // Enter in "from" or "to" fills the grid
    connect(Badd, &QPushButton::clicked, this, &TFrelease::BaddClick);
    LmaxRows = new QLabel(this);
    LmaxRows->setObjectName("LmaxRows");
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(new QLabel("from", this));
    rangeRow->addWidget(Efrom);
    rangeRow->addWidget(new QLabel("to", this));
    rangeRow->addWidget(Eto);
    rangeRow->addWidget(Badd);
    rangeRow->addSpacing(20);
    rangeRow->addWidget(LmaxRows);
    rangeRow->addStretch(1);

    buildGrid();

    Bupdate = new QPushButton("Update", this);
    Bupdate->setObjectName("Bupdate");
    connect(Bupdate, &QPushButton::clicked, this, &TFrelease::BupdateClick);
    ChBautoupdate = new QCheckBox("autoupdate", this);
    ChBautoupdate->setObjectName("ChBautoupdate");
    BfromCurrFit = new QPushButton("From curr. fit", this);
    BfromCurrFit->setObjectName("BfromCurrFit");
    connect(BfromCurrFit, &QPushButton::clicked, this, &TFrelease::BfromCurrFitClick);
    Lstatus = new QLabel(this);
    Lstatus->setObjectName("Lstatus");
    Lstatus->setStyleSheet("color: red");
    Lstatus->hide();
    Bok = new QPushButton("OK", this);
    Bok->setObjectName("Bok");
    connect(Bok, &QPushButton::clicked, this, &TFrelease::BokClick);
    Bcancel = new QPushButton("Cancel", this);
    Bcancel->setObjectName("Bcancel");
    connect(Bcancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(Bupdate);
    buttonRow->addWidget(ChBautoupdate);
    buttonRow->addWidget(BfromCurrFit);
    buttonRow->addSpacing(20);
    buttonRow->addWidget(Lstatus);
    buttonRow->addStretch(1);
    buttonRow->addWidget(Bok);
    buttonRow->addWidget(Bcancel);

    auto* form = new QVBoxLayout(this);
    form->setMenuBar(toolBar);
    form->addLayout(rangeRow);
    form->addWidget(SGrelease, 1);
    form->addLayout(buttonRow);

    showButtons();
    int gridWidth = 2 * SGrelease->frameWidth() + SGrelease->verticalScrollBar()->sizeHint().width();
    for (std::size_t c = 0; c < kReleaseColumns; ++c)
        gridWidth += columnWidth(c);
    SGrelease->setMinimumWidth(gridWidth);
    // Room for the rows of the default range 0…9.
    const int rowHeight = SGrelease->verticalHeader()->defaultSectionSize();
    SGrelease->setMinimumHeight(2 * SGrelease->frameWidth() + kHeaderHeight + kShownRows * rowHeight);
    resize(sizeHint());
    SGrelease->setMinimumHeight(2 * SGrelease->frameWidth() + kHeaderHeight + 3 * rowHeight);
}

void TFrelease::buildGrid()
{
    SGrelease = new QTableWidget(0, static_cast<int>(kReleaseColumns), this);
    SGrelease->setObjectName("SGrelease");
    QStringList titles;
    for (const char* title : kReleaseColumnTitles)
        titles << title;
    SGrelease->setHorizontalHeaderLabels(titles);
    SGrelease->verticalHeader()->hide();
    QHeaderView* header = SGrelease->horizontalHeader();
    header->setFixedHeight(kHeaderHeight);
    header->setSectionsClickable(false);
    // The value columns share the room of a window made wider than its grid.
    for (std::size_t c = 0; c < kReleaseColumns; ++c) {
        SGrelease->setColumnWidth(static_cast<int>(c), columnWidth(c));
        const bool fixed = c == 0 || onOffColumnFlag(c);
        header->setSectionResizeMode(static_cast<int>(c), fixed ? QHeaderView::Fixed : QHeaderView::Stretch);
    }
    SGrelease->setWordWrap(false);
    SGrelease->verticalHeader()->setDefaultSectionSize(std::max(SGrelease->fontMetrics().height() + 6, kIconSize + 4));
    header->viewport()->installEventFilter(this);
    SGrelease->setSelectionMode(QAbstractItemView::SingleSelection);
    SGrelease->setItemDelegate(new ReleaseCellPainter(SGrelease));
    connect(SGrelease, &QTableWidget::cellClicked, this, &TFrelease::SGreleaseCellClicked);
    connect(SGrelease, &QTableWidget::cellChanged, this, &TFrelease::SGreleaseCellChanged);
}

// A cell still being edited counts as typed so far: the handlers that read
// or refill the grid take it first.
void TFrelease::commitEdit()
{
    const QModelIndex current = SGrelease->currentIndex();
    if (QWidget* editor = SGrelease->indexWidget(current))
        SGrelease->itemDelegate()->setModelData(editor, SGrelease->model(), current);
}

void TFrelease::showRows()
{
    commitEdit();
    const QSignalBlocker quiet(SGrelease);
    const std::vector<ReleaseRow>& rows = grid_.rows();
    SGrelease->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<std::string> texts = rowTexts(rows[r]);
        for (std::size_t c = 0; c < kReleaseColumns; ++c)
            SGrelease->setItem(static_cast<int>(r), static_cast<int>(c), cellItem(texts[c], c));
    }
}

void TFrelease::showButtons()
{
    Bok->setEnabled(grid_.okEnabled());
    Bupdate->setEnabled(grid_.updateEnabled());
    BfromCurrFit->setEnabled(grid_.fromCurrentFitEnabled());
}

void TFrelease::showStatus(const std::string& text)
{
    Lstatus->setText(qtext(text));
    Lstatus->setVisible(!text.empty());
}

void TFrelease::showEvent(QShowEvent* event)
{
    LmaxRows->setText(qtext(maxRowsText(sources_.table.r.size())));
    QDialog::showEvent(event);
}

// OK, Cancel and the window's close button all end here.
void TFrelease::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        emit closed(releaseIndicatorOn(grid_, sources_.releases));
}

bool TFrelease::eventFilter(QObject* watched, QEvent* event)
{
    QHeaderView* header = SGrelease->horizontalHeader();
    if (watched == header->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        headerPressed(header->logicalIndexAt(press->position().toPoint()), press->button());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrelease::headerPressed(int column, Qt::MouseButton button)
{
    if (column < 0)
        return;
    const auto flag = onOffColumnFlag(static_cast<std::size_t>(column));
    if (!flag)
        return;
    grid_.setAll(*flag, button == Qt::LeftButton);
    showRows();
}

void TFrelease::SGreleaseCellClicked(int row, int column)
{
    const auto flag = onOffColumnFlag(static_cast<std::size_t>(column));
    if (!flag)
        return;
    grid_.toggle(static_cast<std::size_t>(row), *flag);
    showRows();
}

void TFrelease::SGreleaseCellChanged(int row, int column)
{
    // An I column is the first of its flag's three, two left of its on/off column.
    const auto c = static_cast<std::size_t>(column);
    const auto flag = editableColumn(c) ? onOffColumnFlag(c + 2) : std::nullopt;
    if (flag)
        grid_.setStart(static_cast<std::size_t>(row), *flag, SGrelease->item(row, column)->text().toStdString());
}

void TFrelease::BaddClick()
{
    std::string error;
    const bool added = grid_.add(text(Efrom), text(Eto), sources_.table, sources_.releases, sources_.fields, error);
    showButtons();
    if (!added) {
        msgDlgErr(this, qtext(error));
        return;
    }
    showRows();
}

void TFrelease::BokClick()
{
    commitEdit();
    std::string error;
    if (!grid_.apply(sources_.table, sources_.releases, error)) {
        msgDlgErr(this, qtext(error));
        return;
    }
    accept();
}

void TFrelease::fitStarted()
{
    grid_.fitStarted();
    showButtons();
    showStatus({});
}

void TFrelease::fitEnded(bool complete)
{
    grid_.fitEnded(complete);
    showButtons();
    if (complete && ChBautoupdate->isChecked())
        BupdateClick();
}

void TFrelease::BupdateClick()
{
    const ReleaseLastFit fit = sources_.lastFit();
    std::string error;
    const bool updated = grid_.update(fit.received, fit.shape, fit.window, error);
    showButtons();
    if (updated) {
        showStatus({});
        showRows();
    } else if (error == kFitStatusError)
        showStatus(error);
    else
        msgDlgErr(this, qtext(error));
}

void TFrelease::BfromCurrFitClick()
{
    commitEdit();
    std::string error;
    if (!grid_.fromCurrentFit(sources_.table, sources_.releases, error)) {
        msgDlgErr(this, qtext(error));
        return;
    }
    showRows();
}

// The file dialogs start in the experiment data's folder; the chosen file,
// empty when the user cancels.
QString TFrelease::chooseFile(bool open)
{
    QFileDialog dialog(this, open ? "Open" : "Save As");
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(kReleaseFileNameFilter);
    dialog.setDefaultSuffix(kReleaseFileExtension);
    dialog.setDirectory(toQString(sources_.dataFolder()));
    dialog.selectFile(kReleaseFileDefaultName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void TFrelease::TBsaveClick()
{
    commitEdit();
    const QString path = chooseFile(false);
    if (path.isEmpty())
        return;
    std::string error;
    if (!saveReleaseFile(toPath(path), grid_.rows(), error))
        msgDlgErr(this, qtext(error));
}

void TFrelease::TBopenClick()
{
    const QString path = chooseFile(true);
    if (path.isEmpty())
        return;
    std::string error;
    if (!openReleaseFile(toPath(path), sources_.table, grid_, error)) {
        msgDlgErr(this, qtext(error));
        return;
    }
    // The file's rows span their peaks: from and to follow them.
    Efrom->setText(QString::number(grid_.rows().front().peak));
    Eto->setText(QString::number(grid_.rows().back().peak));
    showRows();
    showButtons();
}

}  // namespace grainex::ui
