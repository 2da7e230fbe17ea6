#pragma once
// The oscillating-shells tool: builds a strain profile of many thin sections
// whose ε oscillates with the distance from the grain centre, from a damped
// sine (the formula page) or from a table of quarter-wave pieces (the manual
// page), and plots it as horizontal bars. Closed with OK, each bar becomes a
// section of the position modification. The rules are in model/oscillation.h.
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "model/oscillation.h"
#include "plot/ui/tgraph2d.h"

namespace grainex::ui {

class TFoscshell : public QDialog {
    Q_OBJECT
public:
    // The tool over a grain of radius R; its fields, folder and last profile
    // file come from the configuration file, which OK updates.
    TFoscshell(QWidget* parent, double radius, std::filesystem::path configFile, const std::string& homeFolder);

    // The bars of the last plot, which OK hands over.
    const std::vector<OscBar>& bars() const { return bars_; }
    // Profile files of the manual page; false after an error box.
    bool openFile(const QString& path);
    bool saveFile(const QString& path);

    QTabWidget* PCpages;
    QLineEdit *Eamp, *Eatten, *EN, *EM, *Ephase;
    QRadioButton *RBosc, *RBlinear;
    QTableWidget* StrGrid;
    QLineEdit* Eshift;
    QLabel* Lfile;
    QPushButton *BaddOne, *BaddThree, *BdelOne, *Bclear, *Bopen, *Bsave;
    QPushButton *Bplot, *BOK, *BCancel;
    TGraph2D* graph;
    QPlainTextEdit* Memo;

private:
    QWidget* createFormulaPage();
    QWidget* createManualPage();
    QWidget* createButtons();
    void connectTableButtons();
    void showFormula(const OscFormula& formula);
    OscFormula formula() const;
    OscTable table() const;
    void showTable(const OscTable& table);
    void StrGridEdited(int row, int column);
    void BplotClick();
    void showBars();
    void recolour(BarColours scheme);
    void showGraphMenu(const QPoint& pos);
    void BOKClick();
    void rememberFile(const QString& path);
    QString chooseFile(QFileDialog::AcceptMode mode);

    double radius_;
    std::filesystem::path configFile_;
    OscFiles files_;
    std::vector<OscBar> bars_;
    BarColours colours_ = BarColours::Shells;
    bool filling_ = false;  // the table is being written by the tool, not typed
};

}  // namespace grainex::ui
