// The fitting window's stored settings: read into the controls when it
// opens, written from them when it closes.
#include <filesystem>

#include "common/config_file.h"
#include "common/ui/field_text.h"
#include "common/ui/message_boxes.h"
#include "fitting/ui/tfcmpexp.h"

namespace grainex::ui {

void TFcmpExp::readSettings()
{
    IniFile ini;
    if (!ini.load(model_.configFile) && std::filesystem::exists(model_.configFile))
        errorBox("ini file couldn't open. stop");
    settings_ = readFitSettings(ini, model_.homeFolder);
    dataFolder_ = settings_.pathDataExp;
    showSettings(settings_);
}

void TFcmpExp::writeSettings()
{
    const FitWindowSettings settings = shownSettings();
    std::string error;
    if (!updateConfigFile(
            model_.configFile, [&](IniFile& ini) { writeFitSettings(ini, settings); }, error))
        errorBox(error);
}

PeakPageFields TFcmpExp::pageFields() const
{
    PeakPageFields fields = hiddenFields_;
    for (std::size_t t = 0; t < kMaxFitParams; ++t) {
        if (polyGaussFrames[t])
            fields.polyGauss[t] = polyGaussFrames[t]->field();
        if (gaussFrames[t])
            fields.gauss[t] = gaussFrames[t]->field();
    }
    return fields;
}

void TFcmpExp::showPageFields(const PeakPageFields& fields)
{
    hiddenFields_ = fields;
    for (std::size_t t = 0; t < kMaxFitParams; ++t) {
        if (polyGaussFrames[t])
            polyGaussFrames[t]->setField(fields.polyGauss[t]);
        if (gaussFrames[t])
            gaussFrames[t]->setField(fields.gauss[t]);
    }
}

FitWindowSettings TFcmpExp::shownSettings() const
{
    FitWindowSettings s = settings_;
    s.maxIter = text(EmaxIter);
    s.epsAbs = text(EepsAbs);
    s.epsRel = text(EepsRel);
    s.maxConv = text(EmaxConv);
    s.method = CBoxMethod->currentIndex();
    s.sphere = {text(EsphereSlope), ChBsphereSlope->isChecked(), text(EsphereRadius), ChBsphereRadius->isChecked()};
    s.poly7 = {text(EpolySlope), ChBpolySlope->isChecked()};
    s.fields = pageFields();
    s.peakShape = CBoxPeakShape->currentIndex();
    s.engine = {ChBconsWin->isChecked(),  ChBshowRes->isChecked(),   ChBgnup->isChecked(),   ChBconsVis->isChecked(),
                ChBconsFile->isChecked(), ChBignoreErr->isChecked(), ChBcovMat->isChecked(), text(EconsFileName)};
    s.afterFit = {ChBshowData->isChecked(),
                  ChBorigData->isChecked(),
                  ChBerrorCurve->isChecked(),
                  ChBfullInfo->isChecked(),
                  ChBaddBaseline->isChecked(),
                  ChBaddPeakPos->isChecked(),
                  RBsubplot->isChecked(),
                  RBseparate->isChecked(),
                  ChBupdatePrm->isChecked(),
                  ChBbeep->isChecked(),
                  text(Eppu),
                  text(EdeltaRCorrection)};
    s.lastExperimentFile = LexpFile->text().toStdString();
    s.activePage = PCmain->currentIndex();
    s.activePeakPage = PCpeaks->currentIndex();
    return s;
}

void TFcmpExp::showSettings(const FitWindowSettings& s)
{
    EmaxIter->setText(qtext(s.maxIter));
    EepsAbs->setText(qtext(s.epsAbs));
    EepsRel->setText(qtext(s.epsRel));
    EmaxConv->setText(qtext(s.maxConv));
    CBoxMethod->setCurrentIndex(s.method == 1 ? 1 : 0);
    EsphereSlope->setText(qtext(s.sphere.slope));
    ChBsphereSlope->setChecked(s.sphere.slopeFittable);
    EsphereRadius->setText(qtext(s.sphere.halfDiameter));
    ChBsphereRadius->setChecked(s.sphere.halfDiameterFittable);
    EpolySlope->setText(qtext(s.poly7.slope));
    ChBpolySlope->setChecked(s.poly7.slopeFittable);
    showPageFields(s.fields);
    CBoxPeakShape->setCurrentIndex(s.peakShape == 1 ? 1 : 0);
    const EngineOptionSettings& e = s.engine;
    ChBconsWin->setChecked(e.showWindow);
    ChBshowRes->setChecked(e.showResults);
    ChBgnup->setChecked(e.embeddedDiagram);
    ChBconsVis->setChecked(e.holdConsole);
    ChBconsFile->setChecked(e.saveResults);
    ChBignoreErr->setChecked(e.ignoreErrors);
    ChBcovMat->setChecked(e.covariance);
    EconsFileName->setText(qtext(e.resultFile));
    const AfterFitSettings& a = s.afterFit;
    ChBshowData->setChecked(a.showDiagram);
    ChBorigData->setChecked(a.originalData);
    ChBerrorCurve->setChecked(a.errorCurve);
    ChBfullInfo->setChecked(a.fullInfo);
    ChBaddBaseline->setChecked(a.addBaseline);
    ChBaddPeakPos->setChecked(a.addPeakPositions);
    RBsubplot->setChecked(a.errorSubplot);
    RBseparate->setChecked(a.errorSeparate);
    ChBupdatePrm->setChecked(a.updateStartValues);
    ChBbeep->setChecked(a.beep);
    Eppu->setText(qtext(a.pointsPerUnit));
    EdeltaRCorrection->setText(qtext(a.deltaRCorrection));
}

}  // namespace grainex::ui
