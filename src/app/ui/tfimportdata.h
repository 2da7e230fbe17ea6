#pragma once
// The "Import data" dialog: a preview of the chosen file's first lines, in
// which the rows the import will skip are painted silver as the header length
// and the row step are typed, the data type and its elements, and OK, which
// takes the header length and the row step only when the import can use them.
// Its fields are kept in section "imp" of the configuration file: read when
// the dialog opens, written when it closes, whatever the answer.
#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <filesystem>

#include "app/import_data.h"

namespace grainex::ui {

class TFimportdata : public QDialog {
    Q_OBJECT
public:
    TFimportdata(std::filesystem::path file, std::filesystem::path configFile, QWidget* parent = nullptr);

    // What OK accepted.
    ImportSteps steps() const { return steps_; }
    int dataType() const { return types_->checkedId(); }

    QTableWidget* StrGrid;   // the preview: line numbers and the lines
    QLineEdit* Eskiplines;   // "Skip n lines"
    QLineEdit* Enthrow;      // "Read every nth row"
    QLineEdit* Ereadnlines;  // "Read first n lines from file"
    QGroupBox* RGroup;       // "Data type"
    QLineEdit* ElattA;       // "Atoms of A lattice"
    QLineEdit* ElattB;       // "Atoms of B lattice"
    QPushButton* Bok;
    QPushButton* Bcancel;

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createFields();
    QGroupBox* createDataTypes();
    void showSettings(const ImportSettings& settings);
    ImportSettings settings() const;

    void fillPreview();
    void paintPreview();
    void fitColumns();
    void EskiplinesChange();
    void EnthrowChange();
    void EreadnlinesChange();
    void RGroupClick(int type);
    void BokClick();

    std::filesystem::path file_;
    std::filesystem::path configFile_;
    QButtonGroup* types_;
    // The header length and the row step as the preview paints them; a
    // field being typed that is no whole number yet leaves them as they were.
    long long skip_ = 0;
    long long nth_ = 1;
    ImportSteps steps_;
};

}  // namespace grainex::ui
