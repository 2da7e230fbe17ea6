// The main window's inputs and the configuration file: applied at start in the
// file's reading order, collected at close. Keys of controls the window does
// not show yet are carried through as they were read.
#include <QSignalBlocker>

#include "app/ui/tfdenoise.h"
#include "app/ui/tfmain.h"
#include "app/ui/tfsettings.h"
#include "common/ui/desktop_folders.h"
#include "common/ui/field_text.h"
#include "diffraction/ui/tfatomprop.h"

namespace grainex::ui {
namespace {

void setIndex(QComboBox* box, int index)
{
    if (index >= -1 && index < box->count())
        box->setCurrentIndex(index);
}

}  // namespace

std::vector<std::pair<QRadioButton*, int>> TFMain::structureTags() const
{
    return {{ui_.RBsc, kTagSc},
            {ui_.RBbcc, kTagBcc},
            {ui_.RBfcc, kTagFcc},
            {ui_.RBdiam, kTagZincBlende},
            {ui_.RBhcp, kTagHcp}};
}

std::vector<std::pair<QRadioButton*, int>> TFMain::shapeTags() const
{
    return {{ui_.RBsphere, kShapeSphere}, {ui_.RBcylind, kShapeCylinder}, {ui_.RBcube, kShapeCube}};
}

bool TFMain::readConfig(const std::filesystem::path& path, const FirstStartPaths& paths)
{
    iniPath_ = path;
    firstStartPaths_ = paths;
    config_.latt.type.reset();  // a tag that names no structure leaves the designed choice
    std::string error;
    if (!loadMainConfig(path, paths, config_, error)) {
        // The reading pass stops: the controls keep their designed values.
        showError(error);
        return false;
    }
    applyConfig();
    return true;
}

bool TFMain::writeConfig()
{
    if (!iniPath_)
        return true;
    collectConfig();
    std::string error;
    if (saveMainConfig(*iniPath_, config_, error))
        return true;
    showError(error);
    return false;
}

void TFMain::MIsettingsClick()
{
    TFsettings settings(iniPath_.value_or(configFilePath()), iniPath_ ? firstStartPaths_ : firstStartPaths(), this);
    if (settings.exec() != QDialog::Accepted)
        return;
    config_.aux.dataDir = settings.keys().dataDir;
    config_.aux.showafterload = settings.keys().showAfterLoad;
}

void TFMain::MIelemPropClick()
{
    TFatomprop(desktopDataFolders(), this).exec();
}

void TFMain::MIdenoiseClick()
{
    TFdenoise(this, qtext(config_.aux.dataDir)).exec();
}

void TFMain::applyConfig()
{
    const MainConfig& c = config_;
    {
        // The boxes take the file's texts as they stand; the size in lattice
        // parameters is the stored item, not recomputed from them.
        const QSignalBlocker blockR(ui_.Eradius), blockA(ui_.Elp), blockN(ui_.CBoxN);
        ui_.Eradius->setText(qtext(c.latt.rgrain));
        setIndex(ui_.CBoxN, c.latt.n);
        ui_.Elp->setText(qtext(c.latt.latconst));
    }
    (c.latt.rbmono ? ui_.RBmonoatom : ui_.RBbiatom)->setChecked(true);
    setIndex(ui_.CBoxElemL, c.latt.emono);
    setIndex(ui_.CBoxElemR, c.latt.ebi);
    (c.latt.sori ? ui_.RBs : ui_.RBi)->setChecked(true);

    ui_.EdiffStart->setText(qtext(c.diff.start));
    ui_.EdiffStop->setText(qtext(c.diff.stop));
    ui_.EdiffStep->setText(qtext(c.diff.step));
    {
        const QSignalBlocker block(ui_.CBoxAnode);
        setIndex(ui_.CBoxAnode, c.diff.xray);
    }
    ui_.Elambda->setText(qtext(c.diff.lam));
    (c.diff.deg ? ui_.RBangle : ui_.RBq)->setChecked(true);
    ui_.ChBextrapolate->setChecked(c.diff.extr);
    ui_.EampA->setText(qtext(c.diff.ampA));
    ui_.EampB->setText(qtext(c.diff.ampB));
    ui_.ChBshowPattern->setChecked(c.diff.showGraph);

    ui_.EbinWidth->setText(qtext(c.pdf.binWidth));
    ui_.ChBshowPdh->setChecked(c.pdf.showPDHgraph);
    ui_.ChBoneBin->setChecked(c.pdf.bsinglemode);
    ui_.EgrStart->setText(qtext(c.gr.start));
    ui_.EgrStop->setText(qtext(c.gr.stop));
    ui_.EgrStep->setText(qtext(c.gr.step));
    ui_.ChBshowGr->setChecked(c.gr.showGraph);
    applyHcpConfig();

    // A tag the window has no choice for leaves the current one.
    for (const auto& [choice, tag] : structureTags())
        if (c.latt.type == tag)
            choice->setChecked(true);
    for (const auto& [choice, tag] : shapeTags())
        if (c.latt.shape == tag)
            choice->setChecked(true);
    updateCalcButtons();
}

void TFMain::collectConfig()
{
    MainConfig& c = config_;
    c.latt.rgrain = text(ui_.Eradius);
    c.latt.latconst = text(ui_.Elp);
    c.latt.n = ui_.CBoxN->currentIndex();
    c.latt.rbmono = ui_.RBmonoatom->isChecked();
    c.latt.emono = ui_.CBoxElemL->currentIndex();
    c.latt.ebi = ui_.CBoxElemR->currentIndex();
    c.latt.type.reset();
    for (const auto& [choice, tag] : structureTags())
        if (choice->isChecked())
            c.latt.type = tag;
    for (const auto& [choice, tag] : shapeTags())
        if (choice->isChecked())
            c.latt.shape = tag;
    c.latt.shapeIsSphere = c.latt.shape == kShapeSphere;
    c.latt.sori = ui_.RBs->isChecked();

    c.diff.start = text(ui_.EdiffStart);
    c.diff.stop = text(ui_.EdiffStop);
    c.diff.step = text(ui_.EdiffStep);
    c.diff.xray = ui_.CBoxAnode->currentIndex();
    c.diff.lam = text(ui_.Elambda);
    c.diff.deg = ui_.RBangle->isChecked();
    c.diff.extr = ui_.ChBextrapolate->isChecked();
    c.diff.ampA = text(ui_.EampA);
    c.diff.ampB = text(ui_.EampB);
    c.diff.showGraph = ui_.ChBshowPattern->isChecked();

    c.pdf.binWidth = text(ui_.EbinWidth);
    c.pdf.showPDHgraph = ui_.ChBshowPdh->isChecked();
    c.pdf.bsinglemode = ui_.ChBoneBin->isChecked();
    c.gr.start = text(ui_.EgrStart);
    c.gr.stop = text(ui_.EgrStop);
    c.gr.step = text(ui_.EgrStep);
    c.gr.showGraph = ui_.ChBshowGr->isChecked();
    collectHcpConfig();
}

}  // namespace grainex::ui
