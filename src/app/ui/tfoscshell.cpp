#include "app/ui/tfoscshell.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/ui/memo_reports.h"
#include "common/config_file.h"
#include "common/ini_file.h"
#include "common/ui/field_text.h"
#include "model/oscillation_file.h"

namespace grainex::ui {
namespace {

constexpr int kClientWidth = 760;
constexpr int kClientHeight = 520;
const char* const kColumns[] = {"Name", "Amp", "Xmin", "Xmax", "Steps", "Phase"};
constexpr int kXmaxColumn = 3;
const char* const kQtOscFilter = "file osm (*.osm)";

QLineEdit* namedField(const char* name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

template <typename T> T* namedButton(const char* caption, const char* name)
{
    auto* b = new T(caption);
    b->setObjectName(name);
    return b;
}

}  // namespace

TFoscshell::TFoscshell(QWidget* parent, double radius, std::filesystem::path configFile, const std::string& homeFolder)
    : QDialog(parent), radius_(static_cast<float>(radius)), configFile_(std::move(configFile))
{
    setObjectName("TFoscshell");
    setWindowTitle("Oscillating shells");

    PCpages = new QTabWidget;
    PCpages->setObjectName("PCpages");
    PCpages->addTab(createFormulaPage(), "A\u2022exp(-\u03b1r)\u2022sin(\u03c9r+\u03c6)");
    PCpages->addTab(createManualPage(), "Manual");

    graph = new TGraph2D;
    graph->setObjectName("graph");
    graph->setMinimumSize(300, 200);
    graph->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(graph, &QWidget::customContextMenuRequested, this, &TFoscshell::showGraphMenu);
    Memo = new QPlainTextEdit;
    Memo->setObjectName("Memo");
    Memo->setReadOnly(true);

    auto* left = new QVBoxLayout;
    // An enlarged tool shows more rows of the manual table and of the memo.
    left->addWidget(PCpages, 3);
    left->addWidget(Memo, 1);
    left->addWidget(createButtons());
    auto* form = new QHBoxLayout(this);
    form->addLayout(left, 0);
    form->addWidget(graph, 1);
    connectTableButtons();

    IniFile ini;
    ini.load(configFile_);  // a file not there yet gives every field its default
    showFormula(readOscFormula(ini));
    files_ = readOscFiles(ini, homeFolder);
    showTable(initialOscTable());
    Memo->appendPlainText(qtext(oscRadiusLine(radius_)));
    if (std::filesystem::is_regular_file(files_.lastFile))
        openFile(qtext(files_.lastFile));
    resize(kClientWidth, kClientHeight);
}

QWidget* TFoscshell::createFormulaPage()
{
    auto* page = new QWidget;
    page->setObjectName("TSformula");
    auto* fields = new QFormLayout(page);
    const std::pair<QLineEdit**, const char*> rows[] = {
        {&Eamp, "Amp. "}, {&Eatten, "Atten. "}, {&EN, "N "}, {&EM, "M "}, {&Ephase, "phase "}};
    const char* const names[] = {"Eamp", "Eatten", "EN", "EM", "Ephase"};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        *rows[i].first = namedField(names[i], page);
        fields->addRow(rows[i].second, *rows[i].first);
    }
    RBosc = namedButton<QRadioButton>("Oscilating", "RBosc");
    RBlinear = namedButton<QRadioButton>("Linear", "RBlinear");
    RBosc->setChecked(true);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(RBosc);
    kinds->addWidget(RBlinear);
    fields->addRow(kinds);
    return page;
}

QWidget* TFoscshell::createManualPage()
{
    auto* page = new QWidget;
    page->setObjectName("TSmanual");
    auto* column = new QVBoxLayout(page);
    StrGrid = new QTableWidget(0, static_cast<int>(std::size(kColumns)));
    StrGrid->setObjectName("StrGrid");
    for (int c = 0; c < StrGrid->columnCount(); ++c)
        StrGrid->setHorizontalHeaderItem(c, new QTableWidgetItem(kColumns[c]));
    StrGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    StrGrid->verticalHeader()->hide();
    connect(StrGrid, &QTableWidget::cellChanged, this, &TFoscshell::StrGridEdited);
    column->addWidget(StrGrid, 1);

    auto* edits = new QHBoxLayout;
    BaddOne = namedButton<QPushButton>("Add+1", "BaddOne");
    BaddThree = namedButton<QPushButton>("Add+3", "BaddThree");
    BdelOne = namedButton<QPushButton>("Del-1", "BdelOne");
    Bclear = namedButton<QPushButton>("Clear", "Bclear");
    for (QPushButton* b : {BaddOne, BaddThree, BdelOne, Bclear})
        edits->addWidget(b);
    column->addLayout(edits);

    auto* shift = new QFormLayout;
    Eshift = namedField("Eshift", page);
    Eshift->setText("0");
    shift->addRow("shift up/down ", Eshift);
    column->addLayout(shift);

    auto* files = new QHBoxLayout;
    Bopen = namedButton<QPushButton>("Open", "Bopen");
    Bsave = namedButton<QPushButton>("Save", "Bsave");
    files->addWidget(Bopen);
    files->addWidget(Bsave);
    column->addLayout(files);
    Lfile = new QLabel;
    Lfile->setObjectName("Lfile");
    column->addWidget(Lfile);
    connect(Bopen, &QPushButton::clicked, this, [this] {
        if (const QString path = chooseFile(QFileDialog::AcceptOpen); !path.isEmpty())
            openFile(path);
    });
    connect(Bsave, &QPushButton::clicked, this, [this] {
        if (const QString path = chooseFile(QFileDialog::AcceptSave); !path.isEmpty())
            saveFile(path);
    });
    return page;
}

QWidget* TFoscshell::createButtons()
{
    auto* panel = new QWidget;
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    Bplot = namedButton<QPushButton>("Plot", "Bplot");
    BOK = namedButton<QPushButton>("OK", "BOK");
    BCancel = namedButton<QPushButton>("Cancel", "BCancel");
    BOK->setEnabled(false);
    row->addWidget(Bplot);
    row->addStretch(1);
    row->addWidget(BOK);
    row->addWidget(BCancel);
    connect(Bplot, &QPushButton::clicked, this, &TFoscshell::BplotClick);
    connect(BOK, &QPushButton::clicked, this, &TFoscshell::BOKClick);
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
    return panel;
}

// "Add+1" and "Del-1" on a right click also rewrite every row with the
// default pattern of quarter waves.
void TFoscshell::connectTableButtons()
{
    const auto edit = [this](QPushButton* button, const std::function<void(OscTable&)>& change) {
        connect(button, &QPushButton::clicked, this, [this, change] {
            OscTable rows = table();
            change(rows);
            showTable(rows);
        });
    };
    edit(BaddOne, [this](OscTable& t) { addOscRow(t, radius_); });
    edit(BaddThree, [this](OscTable& t) {
        for (int i = 0; i < 3; ++i)
            addOscRow(t, radius_);
    });
    edit(BdelOne, deleteOscRow);
    edit(Bclear, clearOscTable);
    for (QPushButton* button : {BaddOne, BdelOne}) {
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this, [this, button] {
            OscTable rows = table();
            if (button == BaddOne)
                addOscRow(rows, radius_);
            else
                deleteOscRow(rows);
            defaultOscPattern(rows, radius_);
            showTable(rows);
        });
    }
}

void TFoscshell::showFormula(const OscFormula& f)
{
    Eamp->setText(qtext(f.amp));
    Eatten->setText(qtext(f.atten));
    EN->setText(qtext(f.n));
    EM->setText(qtext(f.m));
    Ephase->setText(qtext(f.phase));
    (f.linear ? RBlinear : RBosc)->setChecked(true);
}

OscFormula TFoscshell::formula() const
{
    return {text(Eamp), text(Eatten), text(EN), text(EM), text(Ephase), RBlinear->isChecked()};
}

OscTable TFoscshell::table() const
{
    const auto cell = [this](int row, int column) {
        const QTableWidgetItem* item = StrGrid->item(row, column);
        return item ? item->text().toStdString() : std::string();
    };
    OscTable rows;
    for (int r = 0; r < StrGrid->rowCount(); ++r)
        rows.push_back({cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3), cell(r, 4), cell(r, 5)});
    return rows;
}

void TFoscshell::showTable(const OscTable& rows)
{
    filling_ = true;
    StrGrid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < StrGrid->rowCount(); ++r) {
        const OscRow& row = rows[static_cast<std::size_t>(r)];
        const std::string* cells[] = {&row.name, &row.amp, &row.xMin, &row.xMax, &row.steps, &row.phase};
        for (int c = 0; c < StrGrid->columnCount(); ++c)
            StrGrid->setItem(r, c, new QTableWidgetItem(qtext(*cells[c])));
    }
    filling_ = false;
}

void TFoscshell::StrGridEdited(int row, int column)
{
    if (filling_ || column != kXmaxColumn)
        return;
    OscTable rows = table();
    oscXmaxEdited(rows, static_cast<std::size_t>(row));
    showTable(rows);
}

void TFoscshell::BplotClick()
{
    WindowHost host(*this, memoReports(this, Memo));
    std::optional<std::vector<OscBar>> bars;
    if (PCpages->currentIndex() == 0) {
        std::optional<OscPlot> plot = formulaBars(formula(), radius_, host);
        if (plot) {
            for (const std::string& line : plot->memo)
                Memo->appendPlainText(qtext(line));
            bars = std::move(plot->bars);
        }
    } else {
        bars = manualBars(table(), text(Eshift), host);
    }
    if (!bars)
        return;
    bars_ = std::move(*bars);
    recolour(colours_);
    BOK->setEnabled(true);
}

void TFoscshell::recolour(BarColours scheme)
{
    colours_ = scheme;
    for (std::size_t i = 0; i < bars_.size(); ++i)
        bars_[i].colour = barColour(scheme, i, bars_[i].value);
    showBars();
}

void TFoscshell::showBars()
{
    graph->divideGraph(1, 1);
    for (const OscBar& bar : bars_) {
        graph->insertData(std::vector<double>{bar.start, bar.end}, std::vector<double>{bar.value, bar.value});
        graph->setColor(bar.colour);
        graph->setPenWidth(kOscBarPenWidth);
    }
    graph->setAxisXTitle(kOscAxisX);
    graph->setAxisYTitle(kOscAxisY);
    graph->setMargin({60, 20, 20, 60});
    graph->update();
}

void TFoscshell::showGraphMenu(const QPoint& pos)
{
    QMenu menu(this);
    QMenu* colours = menu.addMenu("Colors");
    colours->setObjectName("MColors");
    const std::pair<const char*, BarColours> schemes[] = {
        {"Black", BarColours::Black}, {"Shells", BarColours::Shells}, {"Up/Down", BarColours::UpDown}};
    for (const auto& [caption, scheme] : schemes)
        colours->addAction(caption, this, [this, scheme = scheme] { recolour(scheme); });
    menu.exec(graph->mapToGlobal(pos));
}

void TFoscshell::BOKClick()
{
    std::string error;
    updateConfigFile(
        configFile_,
        [this](IniFile& ini) {
            writeOscFormula(ini, formula());
            writeOscFiles(ini, files_);
        },
        error);
    accept();
}

bool TFoscshell::openFile(const QString& path)
{
    WindowHost host(*this, memoReports(this, Memo));
    OscTable rows = table();
    if (!loadOscFile(path.toStdString(), rows, host)) {
        Lfile->setText(kOscReadFailedLabel);
        return false;
    }
    showTable(rows);
    rememberFile(path);
    return true;
}

bool TFoscshell::saveFile(const QString& path)
{
    WindowHost host(*this, memoReports(this, Memo));
    if (!saveOscFile(path.toStdString(), table(), host)) {
        Lfile->setText(kOscWriteFailedLabel);
        return false;
    }
    rememberFile(path);
    return true;
}

void TFoscshell::rememberFile(const QString& path)
{
    files_.lastFile = path.toStdString();
    files_.dataDir = QFileInfo(path).absolutePath().toStdString();
    Lfile->setText(path);
}

QString TFoscshell::chooseFile(QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(this, mode == QFileDialog::AcceptOpen ? "Open" : "Save", qtext(files_.dataDir), kQtOscFilter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix("osm");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace grainex::ui
