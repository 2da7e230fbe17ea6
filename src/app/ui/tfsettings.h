#pragma once
// The "Settings" dialog: the folders and outside programs of the
// configuration file's section "aux", and three switches. Its check boxes
// store their key as soon as they are clicked; OK stores the six paths,
// Cancel leaves them as they were.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

#include <array>
#include <filesystem>
#include <functional>

#include "common/settings_keys.h"

class QGridLayout;
class QVBoxLayout;

namespace grainex::ui {

class TFsettings : public QDialog {
    Q_OBJECT
public:
    // Fills the fields from the configuration file; paths give the values of
    // the keys it does not hold.
    TFsettings(std::filesystem::path configFile, const FirstStartPaths& paths, QWidget* parent = nullptr);

    // The fitting window opens the dialog so when its engine is not set: the
    // dialog says so as it is shown.
    void setEnginePathMode(bool on) { enginePathMode_ = on; }

    // The paths and switches as the dialog shows them.
    SettingsKeys keys() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addPathFields(QGridLayout& grid);
    void addSwitches(QVBoxLayout& column);
    void pick(int field);
    void BokClick();
    void switchClick();
    // Applies the change to the file as it is now; an error box when it cannot be written.
    bool store(const std::function<void(IniFile&)>& change);

    std::filesystem::path configFile_;
    SettingsKeys read_;
    std::array<QLineEdit*, 6> paths_{};
    std::array<QCheckBox*, 3> switches_{};
    bool enginePathMode_ = false;
};

}  // namespace grainex::ui
