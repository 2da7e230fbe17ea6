#include "app/ui/tfimportdata.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "common/config_file.h"
#include "common/ui/field_text.h"
#include "common/ui/message_boxes.h"

namespace grainex::ui {
namespace {

constexpr int kClientWidth = 728, kClientHeight = 414;
constexpr int kGridHeight = 252;
constexpr int kNumberColumnWidth = 50;
constexpr int kRowHeight = 24;
constexpr int kScrollBarRoom = 25;  // the line column leaves room for the vertical scroll bar
// A length typed by mistake (a digit too many) must not make the grid huge.
constexpr long long kMostPreviewRows = 10'000;

const QColor kCream(255, 251, 240);
const QColor kSilver(192, 192, 192);

QLineEdit* namedField(const char* name, const QString& caption)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setAccessibleName(caption);
    return edit;
}

QPushButton* namedButton(const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

void addRow(QGridLayout& grid, const QString& caption, QLineEdit* field)
{
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    const int row = grid.rowCount();
    grid.addWidget(label, row, 0);
    grid.addWidget(field, row, 1);
}

}  // namespace

TFimportdata::TFimportdata(std::filesystem::path file, std::filesystem::path configFile, QWidget* parent)
    : QDialog(parent), file_(std::move(file)), configFile_(std::move(configFile))
{
    setObjectName("TFimportdata");
    setWindowTitle("Import data");
    setFont(QFont("Arial", 10));

    StrGrid = new QTableWidget(0, 2);
    StrGrid->setObjectName("StrGrid");
    StrGrid->horizontalHeader()->hide();
    StrGrid->verticalHeader()->hide();
    StrGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A selected cell would hide the painting of its row.
    StrGrid->setSelectionMode(QAbstractItemView::NoSelection);
    StrGrid->setWordWrap(false);
    StrGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StrGrid->setMinimumHeight(kGridHeight);
    QFont bold = StrGrid->font();
    bold.setBold(true);
    StrGrid->setFont(bold);
    StrGrid->installEventFilter(this);

    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    form->addWidget(StrGrid, 1);
    form->addWidget(createFields());
    resize(kClientWidth, kClientHeight);

    showSettings(readImportSettings([this] {
        IniFile ini;
        ini.load(configFile_);  // a file not there yet gives every field its default
        return ini;
    }()));
    Eskiplines->setFocus();  // the header length is what a user sets first
    connect(Eskiplines, &QLineEdit::textChanged, this, &TFimportdata::EskiplinesChange);
    connect(Enthrow, &QLineEdit::textChanged, this, &TFimportdata::EnthrowChange);
    connect(Ereadnlines, &QLineEdit::textChanged, this, &TFimportdata::EreadnlinesChange);
    connect(types_, &QButtonGroup::idClicked, this, &TFimportdata::RGroupClick);
    connect(Bok, &QPushButton::clicked, this, &TFimportdata::BokClick);
    connect(Bcancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Below the preview, in the dialog's width: the numbers with their captions
// above them, the data type, and the element fields over the buttons.
QWidget* TFimportdata::createFields()
{
    auto* panel = new QWidget;
    panel->setFixedHeight(kClientHeight - kGridHeight);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(8, 4, 8, 8);
    row->setSpacing(10);

    Eskiplines = namedField("Eskiplines", "Skip n lines");
    Enthrow = namedField("Enthrow", "Read every nth row");
    Ereadnlines = namedField("Ereadnlines", "Read first n lines from file");
    auto* numbers = new QVBoxLayout;
    numbers->setSpacing(1);
    for (QLineEdit* field : {Eskiplines, Enthrow, Ereadnlines}) {
        field->setFixedWidth(fontMetrics().horizontalAdvance("0000000000"));
        auto* label = new QLabel(field->accessibleName());
        label->setBuddy(field);
        numbers->addWidget(label);
        numbers->addWidget(field);
        numbers->addSpacing(3);
    }
    numbers->addStretch();
    row->addLayout(numbers);

    row->addWidget(createDataTypes(), 0, Qt::AlignTop);
    row->addStretch(1);

    ElattA = namedField("ElattA", "Atoms of A lattice");
    ElattB = namedField("ElattB", "Atoms of B lattice");
    auto* elements = new QGridLayout;
    for (QLineEdit* field : {ElattA, ElattB}) {
        field->setFixedWidth(fontMetrics().horizontalAdvance("MMMM"));
        addRow(*elements, field->accessibleName(), field);
    }
    elements->setRowStretch(elements->rowCount(), 1);
    Bok = namedButton("Bok", "Ok");
    Bok->setDefault(true);
    Bcancel = namedButton("Bcancel", "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Bok);
    buttons->addWidget(Bcancel);
    auto* right = new QVBoxLayout;
    right->addLayout(elements);
    right->addLayout(buttons);
    row->addLayout(right);
    return panel;
}

// The items fill the first column, then the second.
QGroupBox* TFimportdata::createDataTypes()
{
    RGroup = new QGroupBox("Data type");
    RGroup->setObjectName("RGroup");
    auto* grid = new QGridLayout(RGroup);
    types_ = new QButtonGroup(this);
    const auto& names = importDataTypeNames();
    const int perColumn = static_cast<int>(names.size() + 1) / 2;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        auto* item = new QRadioButton(qtext(names[static_cast<std::size_t>(i)]));
        item->setObjectName(QString("RBtype%1").arg(i));
        types_->addButton(item, i);
        grid->addWidget(item, i % perColumn, i / perColumn);
    }
    return RGroup;
}

void TFimportdata::showSettings(const ImportSettings& s)
{
    Eskiplines->setText(qtext(s.skip));
    Enthrow->setText(qtext(s.row));
    Ereadnlines->setText(qtext(s.hlines));
    ElattA->setText(qtext(s.atomA));
    ElattB->setText(qtext(s.atomB));
    types_->button(s.type)->setChecked(true);
    RGroupClick(s.type);
    EskiplinesChange();
    EnthrowChange();
    fillPreview();
}

ImportSettings TFimportdata::settings() const
{
    return {text(Eskiplines), text(Enthrow), text(Ereadnlines), dataType(), text(ElattA), text(ElattB)};
}

void TFimportdata::fillPreview()
{
    const long long rows = std::clamp(previewLength(text(Ereadnlines)), 0LL, kMostPreviewRows);
    const auto lines = previewFileLines(file_, rows);
    if (!lines)
        msgDlgErr(this, "Couldn't open the specified file");
    const std::vector<std::string> shown = lines.value_or(std::vector<std::string>{});
    StrGrid->clearContents();
    StrGrid->setRowCount(static_cast<int>(rows));
    for (int r = 0; r < StrGrid->rowCount(); ++r) {
        const bool hasLine = static_cast<std::size_t>(r) < shown.size();
        StrGrid->setItem(r, 0, new QTableWidgetItem(hasLine ? QString::number(r + 1) : QString()));
        StrGrid->setItem(r, 1, new QTableWidgetItem(hasLine ? qtext(shown[static_cast<std::size_t>(r)]) : QString()));
    }
    paintPreview();
}

void TFimportdata::paintPreview()
{
    for (int r = 0; r < StrGrid->rowCount(); ++r) {
        StrGrid->item(r, 0)->setBackground(kCream);
        StrGrid->item(r, 1)->setBackground(previewRowIsRead(r, skip_, nth_) ? QBrush() : QBrush(kSilver));
    }
}

void TFimportdata::fitColumns()
{
    StrGrid->setColumnWidth(0, kNumberColumnWidth);
    StrGrid->setColumnWidth(1, std::max(StrGrid->width() - kNumberColumnWidth - kScrollBarRoom, 0));
}

bool TFimportdata::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StrGrid && event->type() == QEvent::Resize)
        fitColumns();
    return QDialog::eventFilter(watched, event);
}

void TFimportdata::EskiplinesChange()
{
    std::string error;
    skip_ = importStepField(text(Eskiplines), 0, error).value_or(skip_);
    paintPreview();
}

void TFimportdata::EnthrowChange()
{
    std::string error;
    nth_ = importStepField(text(Enthrow), 1, error).value_or(nth_);
    paintPreview();
}

void TFimportdata::EreadnlinesChange()
{
    if (!Ereadnlines->text().isEmpty())
        fillPreview();
}

void TFimportdata::RGroupClick(int type)
{
    const ImportElementFields enabled = importElementFields(type);
    ElattA->setEnabled(enabled.atomA);
    ElattB->setEnabled(enabled.atomB);
}

void TFimportdata::BokClick()
{
    std::string error;
    const auto steps = importStepsFromFields(text(Eskiplines), text(Enthrow), error);
    if (!steps) {
        msgDlgErr(this, qtext(error));
        return;
    }
    steps_ = *steps;
    accept();
}

void TFimportdata::done(int result)
{
    std::string error;
    if (!updateConfigFile(
            configFile_, [this](IniFile& ini) { writeImportSettings(ini, settings()); }, error))
        msgDlgErr(this, qtext(error));
    QDialog::done(result);
}

}  // namespace grainex::ui
