#include "fitting/fit_diagram_options.h"

#include "common/number_text.h"

namespace grainex {

bool withBaseline(const FitRunRecord& run)
{
    return run.shape.baseline != BaselinePage::off;
}

bool afterFitDiagramOptions(const AfterFitSettings& afterFit, const FitRunRecord& run, bool measured,
                            FitDiagramOptions& options, std::string& error)
{
    const std::optional<long long> ppu = parseInteger(afterFit.pointsPerUnit);
    if (!ppu || *ppu < 1 || *ppu > static_cast<long long>(kMaxDiagramPoints)) {
        error = "points per unit: '" + afterFit.pointsPerUnit + "' is not a whole number from 1 to 10000000";
        return false;
    }
    options.pointsPerUnit = static_cast<int>(*ppu);
    options.from = run.settings.from;
    options.to = run.settings.to;
    options.withBaseline = withBaseline(run);
    options.addBaseline = afterFit.addBaseline;
    options.addPeakPositions = afterFit.addPeakPositions;
    options.addOriginalData = afterFit.originalData && measured;
    options.plotErrorCurve = afterFit.errorCurve && options.addOriginalData;
    options.subplot = afterFit.errorSubplot;
    options.separateWindow = afterFit.errorSeparate;
    return true;
}

bool deltaRCorrection(const AfterFitSettings& afterFit, double& correction, std::string& error)
{
    const std::optional<double> value = parseNumber(afterFit.deltaRCorrection);
    if (!value) {
        error = "δ(r) correction: " + conversionError(afterFit.deltaRCorrection);
        return false;
    }
    correction = *value;
    return true;
}

}  // namespace grainex
