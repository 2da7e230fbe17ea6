#pragma once
// "Modify atom positions": turns the ideal grain into a modified one by a
// radial strain profile, edited in the section table, on the slider strip,
// from five preset files and with the oscillating-shells tool, or by random
// thermal vibrations. The dialog only previews: the main window commits the
// modification applied last when the dialog closes with OK, and Cancel
// leaves the model as it was. The rules are in model/modpos_rules.h,
// model/shells_table.h and model/modify.h.
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/ui/tshellspanel.h"
#include "app/workbench.h"

namespace grainex::ui {

class TFdiagram;

class TFmodpos : public QDialog {
    Q_OBJECT
public:
    // The dialog over the model; presets and the folder of profile files are
    // kept in the configuration file, homeFolder is the folder offered first.
    TFmodpos(QWidget* parent, const GrainModel& model, std::filesystem::path configFile, std::string homeFolder);

    // The modification applied last (the seed of thermal vibrations fixed),
    // which OK commits; none before one.
    const std::optional<ModifySettings>& applied() const { return applied_; }
    // The ε(x) diagram windows it opens are handed to this, when set, to be listed.
    std::function<void(TFdiagram*)> onDiagram;

    // Profile files: a preset slot's file, the table's ε as a list; false after an error box.
    bool loadPresetSlot(std::size_t slot);
    bool saveList(const QString& path);

    TShellsPanel* ShellsPanel;
    QTableWidget* StrGrid;
    std::array<QToolButton*, 5> TBpreset{};  // captions "1" … "5"
    QToolButton *TBsave, *TBosc;
    QPushButton *BaddOne, *BaddThree, *BdelOne, *Bclear, *Bmodify, *Beps;
    QLabel *atomName1, *atomName2;
    QLineEdit *EmsdNet, *EmsdSubnet, *Eseed;
    QCheckBox* ChBsamevibr;
    QPushButton* Bthermal;
    QPlainTextEdit* Memo;
    QPushButton *BOK, *BCancel;

private:
    QWidget* createProfileTools();
    QWidget* createTableButtons();
    QWidget* createThermal();
    QWidget* createClosing();
    void showOpening();
    ShellTable table() const;
    void showTable(const ShellTable& rows);
    // A table of n sections whose sliders are laid out anew.
    void showNewTable(const ShellTable& rows);
    // The table → profile conversion after every change; false on failure.
    bool convert();
    void placeSlidersAtSections();
    void tableEdit(TableEdit edit);
    void StrGridEdited(int row, int column);
    void OnShellShift(std::size_t k);
    void OnDblClickSlider(std::size_t section, QPoint point);
    void presetMenu(std::size_t slot);
    void TBsaveClick();
    void TBoscClick();
    void BepsClick();
    void BmodifyClick();
    void BthermalClick();
    void updateSubnetField();
    // The save dialog of profile files; only a name that is written asks
    // before replacing a file.
    QString chooseSaveName(bool writes);
    void applyPreview(const std::optional<ModifyResult>& result, ModifySettings settings);

    const GrainModel& model_;
    std::filesystem::path configFile_;
    std::string homeFolder_;
    ShellList shells_;  // the profile as converted last
    std::optional<ModifySettings> applied_;
    bool filling_ = false;  // the table is being written by the dialog, not typed
};

}  // namespace grainex::ui
