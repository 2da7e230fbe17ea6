#pragma once
// The fitting window's stored settings: section "expfit" of the main
// configuration file, and its folders and engine in section "aux". Read when
// the window opens, written when it closes; what is absent keeps the default
// below.
#include <filesystem>
#include <string>

#include "common/ini_file.h"
#include "fitting/start_values.h"

namespace grainex {

// The engine options of the "Additional settings" page.
struct EngineOptionSettings {
    bool showWindow = true;                  // "conswin": show fitrunner window
    bool showResults = false;                // "showres"
    bool embeddedDiagram = false;            // "gnup"
    bool holdConsole = false;                // "consvis"
    bool saveResults = false;                // "consfile"
    bool ignoreErrors = false;               // "ignoreErr"
    bool covariance = false;                 // "covmat"
    std::string resultFile = "resfile.txt";  // "consfilename"
    bool operator==(const EngineOptionSettings&) const = default;
};

// What happens after a fit.
struct AfterFitSettings {
    bool showDiagram = false;            // "dashowdata"
    bool originalData = false;           // "daorygdata"
    bool errorCurve = false;             // "dadiffplot"
    bool fullInfo = false;               // "dafullinfo"
    bool addBaseline = false;            // "addBack"
    bool addPeakPositions = false;       // "addPeakPos"
    bool errorSubplot = false;           // "dasubplot"
    bool errorSeparate = false;          // "daseparate"
    bool updateStartValues = false;      // "updatePrm"
    bool beep = false;                   // "beep"
    std::string pointsPerUnit = "51";    // "dappu"
    std::string deltaRCorrection = "0";  // "drcr"
    bool operator==(const AfterFitSettings&) const = default;
};

struct FitWindowSettings {
    std::string pathDataExp;   // experiment-data folder
    std::string pathDataPDH;   // histogram folder
    std::string fitrunnerDir;  // the engine program (read only)

    std::string maxIter = "1e1";
    std::string epsAbs = "1e-3";
    std::string epsRel = "1e-3";
    std::string maxConv = "0";
    int method = 0;  // "LM", "uLM"

    SphereBaselineFields sphere{"-10", true, "9", true};
    Poly7BaselineFields poly7{"1e-5", true};
    // Both peak pages by letter; the Poly*Gauss page's n is Poly 7's D/2.
    PeakPageFields fields = defaultPeakPageFields();
    int peakShape = 0;  // "Gaussian", "Gaussian const area"

    EngineOptionSettings engine;
    AfterFitSettings afterFit;
    std::string lastExperimentFile = "no file was selected";
    int activePage = 0;      // written only
    int activePeakPage = 0;  // written only

    static PeakPageFields defaultPeakPageFields();
    bool operator==(const FitWindowSettings&) const = default;
};

// homeFolder takes the place of the folders when the file names none.
FitWindowSettings readFitSettings(const IniFile& ini, const std::filesystem::path& homeFolder);
void writeFitSettings(IniFile& ini, const FitWindowSettings& settings);

}  // namespace grainex
