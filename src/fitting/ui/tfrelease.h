#pragma once
// The release dialog "Release scale factors, peak positions, peak width": a
// grid of the peaks from…to in which the scale, position and width of single
// peaks are freed from the common start values, each with its own start
// value. The grid's rules are the core's ReleaseGrid; the dialog shows the
// rows, forwards the clicks and edits, and hands the releases to the fitting
// window's peak table on OK.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fitting/fit_config_write.h"
#include "fitting/fit_results.h"
#include "fitting/peak_table.h"
#include "fitting/release_grid.h"

namespace grainex::ui {

// What the fitting window received from its last fit, and what that fit ran
// with: its functions and the peaks it covered.
struct ReleaseLastFit {
    std::string received;
    FitShape shape;
    PeakWindow window;
};

// The fitting window's side of the dialog: its peak table with the release
// flags and values, the start fields of the "Poly*Gauss (RDH)" page, the last
// fit and the folder of the experiment data.
struct ReleaseSources {
    const PeakTable& table;
    std::vector<PeakRelease>& releases;
    ReleaseStartFields fields;
    std::function<ReleaseLastFit()> lastFit;
    std::function<std::filesystem::path()> dataFolder;
};

class TFrelease : public QDialog {
    Q_OBJECT
public:
    explicit TFrelease(ReleaseSources sources, QWidget* parent = nullptr);

    // Before a fit starts: "Update" waits for its results.
    void fitStarted();
    // When the fit's transfer has ended; complete: the whole result text came.
    void fitEnded(bool complete);

    const ReleaseGrid& grid() const { return grid_; }

    QLineEdit* Efrom;
    QLineEdit* Eto;
    QPushButton* Badd;
    QLabel* LmaxRows;
    QTableWidget* SGrelease;
    QPushButton* Bok;
    QPushButton* Bcancel;
    QPushButton* Bupdate;
    QCheckBox* ChBautoupdate;
    QPushButton* BfromCurrFit;
    QLabel* Lstatus;
    QToolButton* TBsave;
    QToolButton* TBopen;

signals:
    // The dialog was hidden; any: a peak of its rows has a release flag set
    // in the fitting window's table (the release indicator turns green).
    void closed(bool any);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BaddClick();
    void BokClick();
    void BupdateClick();
    void BfromCurrFitClick();
    void TBsaveClick();
    void TBopenClick();
    void SGreleaseCellClicked(int row, int column);
    void SGreleaseCellChanged(int row, int column);
    void headerPressed(int column, Qt::MouseButton button);

    void buildGrid();
    void commitEdit();
    void showRows();
    void showButtons();
    void showStatus(const std::string& text);
    QString chooseFile(bool open);

    ReleaseSources sources_;
    ReleaseGrid grid_;
};

}  // namespace grainex::ui
