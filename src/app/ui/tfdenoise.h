#pragma once
// The "Data denoising" dialog: reads a two-column data file, smooths its
// second column with a moving average or a Savitzky–Golay kernel of chosen
// half-width, plots the data and the smoothed curve together and saves the
// smoothed curve. Shown the first time, it asks at once for a file.
#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <optional>

#include "app/denoise_data.h"
#include "plot/ui/tgraph2d.h"

namespace grainex::ui {

class TFdenoise : public QDialog {
    Q_OBJECT
public:
    // File dialogs start in dataDir.
    TFdenoise(QWidget* parent, const QString& dataDir);

    // Reads the file into the plot as "data from file", replacing what the
    // plot showed; false after an error box (a file that cannot be opened
    // changes nothing; a read error keeps the points before it).
    bool openFile(const QString& path);
    // Writes the smoothed curve; false after an error box (also when nothing
    // has been calculated yet).
    bool saveFile(const QString& path);

    QAction* MIopen;
    QAction* MIsave;
    QLineEdit* EhalfWidth;
    std::array<QRadioButton*, 3> filterChoices{};  // RBmovAvg, RBsg23, RBsg45
    QPushButton* Bcalculate;
    TGraph2D* graph;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* createControls();
    void MIopenClick();
    void MIsaveClick();
    void BcalculateClick();
    void showData();
    // The error box of a Save before any calculation; false when so.
    bool haveSmoothedCurve();
    // A file chosen in a dialog of the tool's kind; empty when cancelled.
    QString chooseFile(QFileDialog::AcceptMode mode);

    QString folder_;
    XYSeries data_;
    // The curve of the last calculation; none before one.
    std::optional<XYSeries> smoothed_;
    std::size_t filter_ = 1;  // Savitzky-Golay 23
    bool asked_ = false;
};

}  // namespace grainex::ui
