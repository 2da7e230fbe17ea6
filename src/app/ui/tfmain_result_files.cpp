// The main window's pattern, G(r) and δ(r) files: "Open diffraction file",
// "Open G(r) file", "Save diffraction", "Save G(r)" and "Save delta(r)/r". A
// file is read on the reading thread while the window waits, as the nodes
// and histogram files are; a file that cannot be read leaves the current
// results as they were.
#include <QFileInfo>

#include <memory>
#include <optional>

#include "app/diff_open.h"
#include "app/file_commands.h"
#include "app/ui/tfmain.h"
#include "common/ui/field_text.h"

namespace grainex::ui {

void TFMain::connectResultFiles()
{
    connect(ui_.MIopendiff, &QAction::triggered, this, &TFMain::MIopendiffClick);
    connect(ui_.MIopengr, &QAction::triggered, this, &TFMain::MIopengrClick);
    connect(ui_.MIsavediff, &QAction::triggered, this, &TFMain::MIsavediffClick);
    connect(ui_.MIsavegr, &QAction::triggered, this, &TFMain::MIsavegrClick);
    connect(ui_.MIsaveDelta, &QAction::triggered, this, &TFMain::MIsaveDeltaClick);
}

// A result can be saved while there is one.
void TFMain::updateResultFileCommands()
{
    ui_.MIsavediff->setEnabled(wb_.pattern.present());
    ui_.MIsavegr->setEnabled(wb_.gr.present());
    ui_.MIsaveDelta->setEnabled(wb_.delta.present());
}

void TFMain::MIopendiffClick()
{
    if (refuseWhileCalculating())
        return;
    const QString name = chooseDataFile(false, kDiffOpenFilter, kDiffOpenExtension);
    if (name.isEmpty())
        return;
    const std::string file = name.toStdString();
    const StDiffPrm current = diffPrm_;
    const ElementTable elements = wb_.elements;
    auto load = std::make_shared<std::optional<DiffLoad>>();
    readFile(
        [=](CalcHost& host) {
            *load = openDiffFile(file, current, elements, host);
            return load->has_value();
        },
        [this, load, name](bool read) {
            if (read)
                takeDiffLoad(std::move(**load), name);
        });
}

// The loaded pattern is shown with the columns it holds; G(r) can be
// transformed from it once a stop value is typed.
void TFMain::takeDiffLoad(DiffLoad&& load, const QString& name)
{
    config_.aux.dataDir = QFileInfo(name).absolutePath().toStdString();
    if (load.header)
        takeHeader(*load.header);
    if (load.unknownModel)
        wb_.model.generator = std::make_unique<unkNodes>();
    if (load.lambdaText)
        ui_.Elambda->setText(qtext(*load.lambdaText));
    if (load.showsSOverQ) {
        ui_.RBs->setChecked(true);
        ui_.RBq->setChecked(true);
    }
    diffPrm_ = load.pattern.prm;
    wb_.pattern = std::move(load.pattern);
    ui_.EgrStop->setText(kGrStopAfterPatternLoad);
    allowed_.gr = true;
    updateCalcButtons();
    if (config_.aux.showafterload)
        BdiffgraphClick();
}

void TFMain::MIopengrClick()
{
    if (refuseWhileCalculating())
        return;
    const QString name = chooseDataFile(false, kGrOpenFilter, kGrOpenExtension);
    if (name.isEmpty()) {
        appendLog(kLoadCancelled);
        return;
    }
    const std::string file = name.toStdString();
    auto load = std::make_shared<std::optional<GrLoad>>();
    readFile(
        [=](CalcHost& host) {
            *load = openGrFile(file, host);
            return load->has_value();
        },
        [this, load, name](bool read) {
            if (read)
                takeGrLoad(std::move(**load), name);
        });
}

void TFMain::takeGrLoad(GrLoad&& load, const QString& name)
{
    config_.aux.dataDir = QFileInfo(name).absolutePath().toStdString();
    takeHeader(load.header);
    wb_.gr = std::move(load.result);
    updateCalcButtons();
    if (config_.aux.showafterload)
        BgrgraphClick();
}

// The save dialog, then the save between the command's frame lines; a saved
// file's folder becomes the data folder.
void TFMain::saveResult(std::string_view filter, const char* name, const char* extension,
                        const std::function<bool(const std::string&, const ResultFileModel&)>& save)
{
    const QString chosen = chooseDataFile(true, filter, extension, name);
    if (chosen.isEmpty())
        return;
    const auto [date, time] = fileDateAndTime();
    const ResultFileModel model{wb_.model.grainPrm, wb_.model.generator ? wb_.model.generator->name() : "unk", date,
                                time};
    const std::string file = chosen.toStdString();
    if (saveCommand(uiHost_, [&] { return save(file, model); }))
        config_.aux.dataDir = QFileInfo(chosen).absolutePath().toStdString();
}

// The columns are those the pattern diagram shows: 2θ or Q against S or I.
void TFMain::MIsavediffClick()
{
    wb_.pattern.setStreamOptions((ui_.RBq->isChecked() ? StDiffPattern::Q : StDiffPattern::Theta) |
                                 (ui_.RBs->isChecked() ? StDiffPattern::S : StDiffPattern::I));
    saveResult(kDiffSaveFilter, kDiffSaveName, kDiffSaveExtension, [this](const std::string& file, const auto& model) {
        return savePattern(file, wb_.pattern, model, text(ui_.Elambda), uiHost_);
    });
}

void TFMain::MIsavegrClick()
{
    saveResult(kGrSaveFilter, kGrSaveName, kGrSaveExtension, [this](const std::string& file, const auto& model) {
        return saveGr(file, wb_.gr, model, ui_.RBlorch->isChecked(), text(ui_.EqStop), uiHost_);
    });
}

void TFMain::MIsaveDeltaClick()
{
    saveResult(kDrSaveFilter, kDrSaveName, kDrSaveExtension,
               [this](const std::string& file, const auto& model) { return saveDr(file, wb_.delta, model, uiHost_); });
}

}  // namespace grainex::ui
