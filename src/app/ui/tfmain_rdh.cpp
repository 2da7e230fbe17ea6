// The "RDH" and "δ(r)" tabs of the histograms: the radial distribution
// histogram around the centre atom, which replaces the main histogram as a
// PDH does, and δ(r) of the modified model against the ideal one, a result
// of its own with its diagram. Both run on workers of the calculation frame.
#include "app/calc_fields.h"
#include "app/result_diagrams.h"
#include "app/ui/tfmain.h"
#include "common/ui/field_text.h"

namespace grainex::ui {

void TFMain::connectRdhDelta()
{
    connect(ui_.Brdh, &QPushButton::clicked, this, &TFMain::BrdhClick);
    connect(ui_.Bdeltar, &QPushButton::clicked, this, &TFMain::BdeltarClick);
    connect(ui_.Bdrgraph, &QToolButton::clicked, this, &TFMain::BdrgraphClick);
}

bool TFMain::BrdhClick()
{
    const auto settings = pdhSettingsFromFields(text(ui_.EbinWidth), ui_.ChBoneBin->isChecked(), uiHost_);
    const bool started = settings && ThreadPdhSF->startJob(startRdh(wb_.model, settings->binWidth, settings->oneBinMode,
                                                                    ui_.ChBsearchCenter->isChecked(), uiHost_));
    updateCalcButtons();
    return started;
}

bool TFMain::BdeltarClick()
{
    const auto binWidth = numberFromField(text(ui_.EbinWidth), uiHost_);
    const bool started =
        binWidth && ThreadDelta->startJob(startDelta(wb_.model, *binWidth, ui_.ChBnormalised->isChecked(), uiHost_));
    updateCalcButtons();
    return started;
}

// A run that was stopped or failed leaves δ(r) empty.
void TFMain::drCleanUP()
{
    wb_.delta = ThreadDelta->takeResult();
    if (wb_.delta.present() && ui_.ChBshowDr->isChecked())
        BdrgraphClick();
    updateCalcButtons();
}

void TFMain::BdrgraphClick()
{
    openResultDiagrams(deltaDiagram(wb_.delta, describeModel(wb_.model), diagramCounter));
}

// The RDH needs what the PDH needs; δ(r) a modified model beside the ideal
// one, made by a modification or read by "Open nodes file for δ(r)".
void TFMain::updateRdhDeltaButtons(bool busy)
{
    ui_.Brdh->setEnabled(allowed_.pdh && !busy);
    ui_.Bdeltar->setEnabled(!wb_.model.nodesMod.empty() && !busy);
    ui_.Bdrgraph->setEnabled(wb_.delta.present());
}

}  // namespace grainex::ui
