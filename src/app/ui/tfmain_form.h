#pragma once
// The controls of the main window, laid out and captioned; each carries its
// name as object name and its caption as accessible name. The window's
// handlers give them their behaviour.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace grainex::ui {

struct TFMainForm {
    // "Structure building"
    QRadioButton *RBmonoatom, *RBbiatom;
    QComboBox *CBoxElemL, *CBoxElemR;
    QRadioButton *RBsc, *RBbcc, *RBfcc, *RBdiam;
    QRadioButton* RBrandom;  // never shown: checked, it leaves no valid structure selected
    QLabel* Llatt;
    QLineEdit* Elp;
    QRadioButton *RBsphere, *RBcube;
    QLineEdit* Eradius;
    QComboBox* CBoxN;
    QPushButton* Bbuild;

    // "Calculations": the histogram
    QLineEdit* EbinWidth;
    QCheckBox* ChBoneBin;
    QPushButton* Bpdh;
    // the pattern
    QLineEdit *EdiffStart, *EdiffStop, *EdiffStep;
    QLineEdit *EqStart, *EqStop, *EqStep;  // read-only Q of the angles
    QCheckBox *ChBextrapolate, *ChBsqWithSf;
    QComboBox* CBoxAnode;
    QLineEdit* Elambda;
    QCheckBox* ChBtds;
    QLineEdit *EampA, *EampB;
    QPushButton* Bdiff;
    // G(r)
    QLineEdit *EgrStart, *EgrStop, *EgrStep;
    QRadioButton *RBlorch, *RBboxcar;
    QPushButton* Bgr;
    // the frame of a running calculation
    QProgressBar* Progress;
    QPushButton* Bstop;
    QProgressBar* CG;
    QTimer* Timer;

    QPlainTextEdit* Memo;
    QAction *MIexit, *MIelemProp, *MIsettings, *MIauthor, *MIshowParameters;

    void setupUi(QMainWindow& window);
};

}  // namespace grainex::ui
