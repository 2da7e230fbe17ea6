#pragma once
// The save dialog of the nodes files: the desktop's file dialog in its own
// (non-native) form, extended by the push button "Add description to file ",
// which opens the "File description" window. A description confirmed with OK
// stays in force for the saves that follow, until a later use of the button
// ends with Cancel.
#include <QFileDialog>
#include <QPushButton>

#include <string>
#include <vector>

#include "app/ui/tffiledescription.h"

namespace grainex::ui {

// The description of the saved files, kept for the whole run by the window
// that owns it: the "File description" window, made at its first use, and
// whether it was last closed with OK.
class FileDescription {
public:
    explicit FileDescription(QWidget* owner) : owner_(owner) {}

    // Shows the window modally; it is kept afterwards, with its text.
    void edit();
    // True when the window was last closed with OK.
    bool fd() const { return fd_; }
    // The lines a save writes: the window's when fd, else none.
    std::vector<std::string> lines() const;

private:
    QWidget* owner_;
    TFfiledescription* form_ = nullptr;  // a child of the owner
    bool fd_ = false;
};

class ExtSaveDialog : public QFileDialog {
    Q_OBJECT
public:
    ExtSaveDialog(QWidget* owner, FileDescription& description);

    // Shows the dialog with name as the initial file name; false when the
    // user cancels, else the chosen name is in name.
    bool Execute(QString& name);

    QPushButton* BaddDescription;
};

// A choice of the filter sets the extension a name typed without one gets,
// when the filter names a single extension.
void followFilterExtension(QFileDialog& dialog);

}  // namespace grainex::ui
