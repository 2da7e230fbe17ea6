#pragma once
// The dialog "Create hcp structure": the hexagonal lattice parameters a, c,
// c/a and Eclp (one of them held fixed while another is typed), the height u
// of the sublattice, the stacking sequence with its ± line and the letters
// near the grain's centre, the generators of periodic, short-notation and
// Zhdanov sequences, and ".sqq" sequence files. "OK" takes the fields into
// the parameters it was opened on once the build would accept them.
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <optional>
#include <string>

#include "common/ui/window_host.h"
#include "model/hcp_dialog_rules.h"

namespace grainex::ui {

class TFhcp : public QDialog {
    Q_OBJECT
public:
    // prm is edited in place from "OK" on; a typed a sets grain.lattPrm.
    TFhcp(QWidget* parent, StHcpPrm& prm, StGrainPrm& grain);

    bool loadFile(const QString& path);
    bool saveFile(const QString& path);

    std::array<QLineEdit*, 4> params{};           // Elhcpa, Elhcpc, Eca, Eclp, indexed by HcpParam
    std::array<QRadioButton*, 4> fixedChoices{};  // RBhlpa, RBhlpc, RBhlpca, RBeclp
    QLineEdit* Eprc;
    QCheckBox *ChBsubnet, *ChBcut;
    QLineEdit *Ess, *Epm;
    QLabel *Lstacksize, *Lminsizetit, *Lminsizeval, *LnearCenterTit, *Labcnearcenter;
    QLineEdit* Elayers;
    std::array<QPushButton*, 4> periodicButtons{};  // AB, ABC, ABAC, ABCACB
    QPushButton *Bshort, *Bzhdanov;
    QLineEdit *Estacks, *Estacks123;
    QAction *MIload, *MIsave;
    QPushButton *BOK, *BCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createParameters();
    QWidget* createSequence();
    QWidget* createGenerators();
    void showOpening(const HcpOpening& opening);
    void selectFixed(HcpParam fixed);
    void paramEdited(HcpParam edited);
    void showSequence();
    void showNearCentre();
    bool sequenceKeyPressed(char key);
    void periodicClick(const std::string& pattern);
    void BshortClick();
    void BzhdanovClick();
    void takeSequence(const SequenceResult& result);
    void EssContextMenu(const QPoint& pos);
    void MIloadClick();
    void MIsaveClick();
    void BOKClick();
    void showError(const std::string& message);

    StHcpPrm& prm_;
    StGrainPrm& grain_;
    WindowHost host_;
    std::optional<std::uint64_t> sphereLayers_;  // n_min of a sphere
};

}  // namespace grainex::ui
