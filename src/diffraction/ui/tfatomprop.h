#pragma once
// The "Atom properties" window: its own copy of the element table in an
// editable grid, saved back to the table file from the grid's popup menu, and
// the scattering factor of the chosen element plotted against sin(θ)/λ.
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <filesystem>
#include <optional>
#include <vector>

#include "common/data_folders.h"
#include "diffraction/element_table_file.h"

namespace grainex::ui {

class TFatomprop : public QDialog {
    Q_OBJECT
public:
    // Reads the table from the first of the folders that holds it; when it
    // cannot, says so and shows an empty grid.
    explicit TFatomprop(DataFolders folders, QWidget* parent = nullptr);

private:
    void fillGrid(const ElementTable& table);
    void fitWindowToGrid();
    std::vector<ElementRow> gridRows() const;
    void MIsaveClick();
    void BplotClick();

    DataFolders folders_;
    std::optional<std::filesystem::path> tableFolder_;  // where the table was read from
    ElementTable loaded_;                               // the table as read, whatever the grid shows now
    QTableWidget* SGatoms;
    QAction* MIsave;
    QLineEdit* EmaxS;  // "Max sin(θ)/λ"
    QPushButton* Bplot;
};

}  // namespace grainex::ui
