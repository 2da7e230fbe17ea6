#include "app/ui/tfmodpos.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <cstdint>

#include "app/ui/memo_reports.h"
#include "app/ui/tfoscshell.h"
#include "common/config_file.h"
#include "common/ini_file.h"
#include "model/modpos_rules.h"
#include "model/shells_file.h"
#include "plot/ui/tfdiagram.h"

namespace grainex::ui {
namespace {

constexpr int kClientWidth = 660;
constexpr int kClientHeight = 600;
const char* const kColumns[] = {"section", "x", "%V", "\u03c1/\u03c1'", "\u03b5(x)", "latt.prm.mod."};
constexpr int kXColumn = 1;
constexpr int kEpsColumn = 4;
const char* const kQtShellsFilter = "shells files (*.shl)";
const char* const kBadSeed = "The seed is a whole number from 0 to 18446744073709551615, or empty for a random one";

template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

QColor platformColour(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

QLabel* swatch(std::uint32_t colour)
{
    auto* label = named(new QLabel, "Lcolour");
    label->setFixedSize(24, 24);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, platformColour(colour));
    label->setPalette(palette);
    return label;
}

}  // namespace

TFmodpos::TFmodpos(QWidget* parent, const GrainModel& model, std::filesystem::path configFile, std::string homeFolder)
    : QDialog(parent), model_(model), configFile_(std::move(configFile)), homeFolder_(std::move(homeFolder))
{
    setObjectName("TFmodpos");
    setWindowTitle("Modify atom positions");

    ShellsPanel = named(new TShellsPanel, "ShellsPanel");
    ShellsPanel->onShift = [this](std::size_t k) { OnShellShift(k); };
    ShellsPanel->onDblClick = [this](std::size_t section, QPoint point) { OnDblClickSlider(section, point); };

    StrGrid = named(new QTableWidget(0, static_cast<int>(std::size(kColumns))), "StrGrid");
    for (int c = 0; c < StrGrid->columnCount(); ++c)
        StrGrid->setHorizontalHeaderItem(c, new QTableWidgetItem(kColumns[c]));
    // The columns share the width: the numbers stay beside their headings.
    StrGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    StrGrid->verticalHeader()->hide();
    connect(StrGrid, &QTableWidget::cellChanged, this, &TFmodpos::StrGridEdited);

    Memo = named(new QPlainTextEdit, "Memo");
    Memo->setReadOnly(true);

    auto* form = new QVBoxLayout(this);
    form->addWidget(createProfileTools());
    form->addWidget(ShellsPanel);
    form->addWidget(StrGrid, 2);
    form->addWidget(createTableButtons());
    form->addWidget(createThermal());
    form->addWidget(Memo, 1);
    form->addWidget(createClosing());
    resize(kClientWidth, kClientHeight);
    showOpening();
}

QWidget* TFmodpos::createProfileTools()
{
    auto* panel = new QWidget;
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel("presets:"));
    const char* const names[] = {"TBpreset1", "TBpreset2", "TBpreset3", "TBpreset4", "TBpreset5"};
    for (std::size_t slot = 0; slot < TBpreset.size(); ++slot) {
        QToolButton* button = named(new QToolButton, names[slot]);
        button->setText(QString::number(slot + 1));
        button->setToolTip("Left click: load the slot's file; right click: assign a file");
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QToolButton::clicked, this, [this, slot] { loadPresetSlot(slot); });
        connect(button, &QWidget::customContextMenuRequested, this, [this, slot] { presetMenu(slot); });
        row->addWidget(button);
        TBpreset[slot] = button;
    }
    TBsave = named(new QToolButton, "TBsave");
    TBsave->setText("Save");
    TBsave->setToolTip("Save list to file");
    TBosc = named(new QToolButton, "TBosc");
    TBosc->setText("Oscillations");
    TBosc->setToolTip("Oscillating shells");
    Beps = named(new QPushButton("\u03b5(x)"), "Beps");
    connect(TBsave, &QToolButton::clicked, this, &TFmodpos::TBsaveClick);
    connect(TBosc, &QToolButton::clicked, this, &TFmodpos::TBoscClick);
    connect(Beps, &QPushButton::clicked, this, &TFmodpos::BepsClick);
    row->addWidget(TBsave);
    row->addWidget(TBosc);
    row->addStretch(1);
    row->addWidget(Beps);
    return panel;
}

QWidget* TFmodpos::createTableButtons()
{
    auto* panel = new QWidget;
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    const std::tuple<QPushButton**, const char*, const char*, TableEdit> edits[] = {
        {&BaddOne, "Add+1", "BaddOne", TableEdit::AddOne},
        {&BaddThree, "Add+3", "BaddThree", TableEdit::AddThree},
        {&BdelOne, "Del-1", "BdelOne", TableEdit::DeleteOne},
        {&Bclear, "Clear", "Bclear", TableEdit::Clear},
    };
    for (const auto& [button, caption, name, edit] : edits) {
        *button = named(new QPushButton(caption), name);
        connect(*button, &QPushButton::clicked, this, [this, edit = edit] { tableEdit(edit); });
        row->addWidget(*button);
    }
    row->addStretch(1);
    Bmodify = named(new QPushButton("Modify"), "Bmodify");
    connect(Bmodify, &QPushButton::clicked, this, &TFmodpos::BmodifyClick);
    row->addWidget(Bmodify);
    return panel;
}

QWidget* TFmodpos::createThermal()
{
    auto* box = named(new QGroupBox("thermal vibrations: \u03c3 of the displacements (\u00c5)"), "GBthermal");
    const StGrainPrm& grain = model_.grainPrm;
    atomName1 = named(new QLabel(qtext(grain.atomName1)), "atomName1");
    atomName2 = named(new QLabel(qtext(grain.atomName2)), "atomName2");
    EmsdNet = named(new QLineEdit(qtext(model_.vibPrm.stdA)), "EmsdNet");
    EmsdSubnet = named(new QLineEdit(qtext(model_.vibPrm.stdB)), "EmsdSubnet");
    ChBsamevibr = named(new QCheckBox("lattice and sublattice with equal th. v."), "ChBsamevibr");
    Eseed = named(new QLineEdit, "Eseed");
    Eseed->setPlaceholderText("random");
    Bthermal = named(new QPushButton("Add thermal vibrations"), "Bthermal");
    // A σ such as 0.125 whole in its field, however narrow the dialog.
    for (QLineEdit* field : {EmsdNet, EmsdSubnet})
        field->setFixedWidth(field->fontMetrics().horizontalAdvance("000000000"));
    Eseed->setMinimumWidth(Eseed->fontMetrics().horizontalAdvance("00000000000000"));
    // The σ of each lattice on one row, the seed and the button on the next.
    auto* sigmas = new QHBoxLayout;
    sigmas->addWidget(atomName1);
    sigmas->addWidget(EmsdNet);
    sigmas->addSpacing(12);
    sigmas->addWidget(atomName2);
    sigmas->addWidget(EmsdSubnet);
    sigmas->addSpacing(12);
    sigmas->addWidget(ChBsamevibr);
    sigmas->addStretch(1);
    auto* run = new QHBoxLayout;
    run->addWidget(new QLabel("seed"));
    run->addWidget(Eseed);
    run->addStretch(1);
    run->addWidget(Bthermal);
    auto* rows = new QVBoxLayout(box);
    rows->addLayout(sigmas);
    rows->addLayout(run);
    connect(ChBsamevibr, &QCheckBox::toggled, this, &TFmodpos::updateSubnetField);
    connect(Bthermal, &QPushButton::clicked, this, &TFmodpos::BthermalClick);
    updateSubnetField();
    return box;
}

QWidget* TFmodpos::createClosing()
{
    auto* panel = new QWidget;
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    BOK = named(new QPushButton("OK"), "BOK");
    BCancel = named(new QPushButton("Cancel"), "BCancel");
    BOK->setEnabled(false);
    row->addStretch(1);
    row->addWidget(BOK);
    row->addWidget(BCancel);
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
    return panel;
}

void TFmodpos::updateSubnetField()
{
    EmsdSubnet->setEnabled(sublatticeSigmaEnabled(model_.grainPrm.biatomic, ChBsamevibr->isChecked()));
}

void TFmodpos::showOpening()
{
    const ModposOpening opening = modposOpening(model_.shells, model_.grainPrm);
    showTable(opening.table);
    ShellsPanel->addSliders(opening.table.size());
    ShellsPanel->placeSliders(opening.sliderFractions);
    for (std::size_t k = 0; k < opening.table.size(); ++k) {
        ShellsPanel->setTitle(k, qtext(opening.table[k].name));
        ShellsPanel->setLabel(k, qtext(opening.sliderLabels.at(k)));
    }
    convert();
}

ShellTable TFmodpos::table() const
{
    const auto cell = [this](int row, int column) {
        const QTableWidgetItem* item = StrGrid->item(row, column);
        return item ? item->text().toStdString() : std::string();
    };
    ShellTable rows;
    for (int r = 0; r < StrGrid->rowCount(); ++r)
        rows.push_back({cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3), cell(r, 4), cell(r, 5)});
    return rows;
}

void TFmodpos::showTable(const ShellTable& rows)
{
    filling_ = true;
    StrGrid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < StrGrid->rowCount(); ++r) {
        const ShellRow& row = rows[static_cast<std::size_t>(r)];
        const std::string* cells[] = {&row.name, &row.x, &row.relVol, &row.relDen, &row.eps, &row.lattMod};
        for (int c = 0; c < StrGrid->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(qtext(*cells[c]));
            if (c != kXColumn && c != kEpsColumn)
                item->setFlags(Qt::ItemIsEnabled);  // written by the conversion only
            StrGrid->setItem(r, c, item);
        }
    }
    filling_ = false;
}

void TFmodpos::showNewTable(const ShellTable& rows)
{
    showTable(rows);
    ShellsPanel->addSliders(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        ShellsPanel->setTitle(k, qtext(rows[k].name));
        ShellsPanel->setLabel(k, qtext(sliderLabel(rows[k].x)));
    }
}

bool TFmodpos::convert()
{
    SectionsUpdate update = updateSections(table(), model_.grainPrm);
    showTable(update.table);
    shells_ = std::move(update.shells);
    for (const std::string& line : memoLines(update.memo))
        Memo->appendPlainText(qtext(line));
    if (update.error)
        msgDlgErr(this, qtext(*update.error));
    if (update.ok)
        placeSlidersAtSections();
    return update.ok;
}

void TFmodpos::placeSlidersAtSections()
{
    if (shells_.size() != ShellsPanel->count() || model_.grainPrm.radius <= 0)
        return;
    std::vector<double> fractions;
    for (const StShellsPrm& shell : shells_)
        fractions.push_back(shell.r / model_.grainPrm.radius);
    ShellsPanel->placeSliders(fractions);
    for (std::size_t k = 0; k < fractions.size(); ++k)
        ShellsPanel->setLabel(
            k, qtext(sliderLabel(StrGrid->item(static_cast<int>(k), kXColumn)->text().toStdString(), fractions[k])));
}

void TFmodpos::tableEdit(TableEdit edit)
{
    const std::size_t sections = sectionCountAfter(edit, static_cast<std::size_t>(StrGrid->rowCount()));
    showNewTable(defaultShellTable(sections, model_.grainPrm));
    convert();
}

void TFmodpos::StrGridEdited(int, int)
{
    if (!filling_)
        convert();
}

void TFmodpos::OnShellShift(std::size_t k)
{
    const SliderShift shift = shellShift(ShellsPanel->centres().at(k), ShellsPanel->width(), model_.grainPrm.radius);
    filling_ = true;
    StrGrid->item(static_cast<int>(k), kXColumn)->setText(qtext(shift.x));
    filling_ = false;
    ShellsPanel->setLabel(k, qtext(shift.label));
    convert();
}

// The small "Feps" editor at the pointer; Enter takes its value.
void TFmodpos::OnDblClickSlider(std::size_t section, QPoint point)
{
    if (section >= static_cast<std::size_t>(StrGrid->rowCount()))
        return;
    const FepsEditor editor = fepsEditor(table(), section);
    QDialog feps(this);
    feps.setObjectName("Feps");
    feps.setWindowTitle(qtext(editor.caption));
    auto* value = named(new QLineEdit(qtext(editor.value)), "Eeps");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &feps, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &feps, &QDialog::reject);
    auto* fields = new QFormLayout(&feps);
    auto* row = new QHBoxLayout;
    row->addWidget(value);
    row->addWidget(swatch(editor.colour));
    fields->addRow(qtext(editor.label), row);
    fields->addRow(buttons);
    feps.move(ShellsPanel->mapToGlobal(point));
    if (feps.exec() != QDialog::Accepted)
        return;
    filling_ = true;
    StrGrid->item(static_cast<int>(section), kEpsColumn)->setText(value->text());
    filling_ = false;
    convert();
}

bool TFmodpos::loadPresetSlot(std::size_t slot)
{
    const std::string caption = TBpreset.at(slot)->text().toStdString();
    IniFile ini;
    ini.load(configFile_);
    WindowHost host(*this, memoReports(this, Memo));
    const std::optional<ShellTable> rows =
        loadPreset(caption, ini.readString(kModposSection, presetKey(caption), ""), model_.grainPrm, host);
    if (!rows)
        return false;
    showNewTable(*rows);
    return convert();
}

// A right click assigns a file to the slot; no file is written.
void TFmodpos::presetMenu(std::size_t slot)
{
    const QString name = chooseSaveName(false);
    if (name.isEmpty())
        return;
    const std::string caption = TBpreset.at(slot)->text().toStdString();
    std::string error;
    if (!updateConfigFile(
            configFile_, [&](IniFile& ini) { ini.writeString(kModposSection, presetKey(caption), name.toStdString()); },
            error))
        msgDlgErr(this, qtext(error));
}

void TFmodpos::TBsaveClick()
{
    if (const QString name = chooseSaveName(true); !name.isEmpty())
        saveList(name);
}

bool TFmodpos::saveList(const QString& path)
{
    WindowHost host(*this, memoReports(this, Memo));
    if (!saveShellsFile(path.toStdString(), table(), host))
        return false;
    std::string error;
    const std::string folder = QFileInfo(path).absolutePath().toStdString();
    updateConfigFile(
        configFile_, [&](IniFile& ini) { ini.writeString(kModposSection, kModposDataDirKey, folder); }, error);
    return true;
}

QString TFmodpos::chooseSaveName(bool writes)
{
    IniFile ini;
    ini.load(configFile_);
    const QString folder = qtext(ini.readString(kModposSection, kModposDataDirKey, homeFolder_));
    QFileDialog dialog(this, "Save", folder + "/" + kShellsFileName, kQtShellsFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(kShellsFileExtension);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !writes);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void TFmodpos::TBoscClick()
{
    TFoscshell tool(this, model_.grainPrm.radius, configFile_, homeFolder_);
    if (tool.exec() != QDialog::Accepted)
        return;
    showNewTable(oscillationSections(tool.bars()));
    convert();
}

// The plot is a window of the dialog's own: a modal dialog lets its child
// windows take input and keeps them in front of it; they close with it.
void TFmodpos::BepsClick()
{
    auto* diagram = new TFdiagram(this);
    TGraph2D& graph = *diagram->graph;
    for (const EpsCurveBar& bar : epsCurve(shells_)) {
        graph.insertData(std::vector<double>{bar.start, bar.end}, std::vector<double>{bar.height, bar.height});
        graph.setColor(bar.colour);
        graph.setPenWidth(kEpsPenWidth);
        graph.setDiagramTitle(bar.title);
    }
    graph.setAxisXTitle(kEpsAxisX);
    graph.setAxisYTitle(kEpsAxisY);
    graph.setGraphTitle(kEpsGraphTitle);
    diagram->resize(kEpsPlotWidth, kEpsPlotHeight);
    if (onDiagram)
        onDiagram(diagram);
    diagram->show();
}

void TFmodpos::BmodifyClick()
{
    WindowHost host(*this, memoReports(this, Memo));
    const ShellTable rows = table();
    applyPreview(modifyBySections(model_, rows, host), {rows, std::nullopt});
}

void TFmodpos::BthermalClick()
{
    const SeedField seed = readSeedField(text(Eseed));
    if (!seed.valid) {
        msgDlgErr(this, kBadSeed);
        return;
    }
    VibrationInputs inputs{text(EmsdNet), text(EmsdSubnet), ChBsamevibr->isChecked(), seed.seed.value_or(randomSeed())};
    WindowHost host(*this, memoReports(this, Memo));
    applyPreview(addThermalVibrations(model_, inputs, host), {table(), inputs});
}

void TFmodpos::applyPreview(const std::optional<ModifyResult>& result, ModifySettings settings)
{
    if (!result)
        return;
    for (const std::string& line : result->memo)
        Memo->appendPlainText(qtext(line));
    applied_ = std::move(settings);
    BOK->setEnabled(true);
}

}  // namespace grainex::ui
