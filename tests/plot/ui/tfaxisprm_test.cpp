// The "Axis parameters" dialog: its fields, the step and N checks, and when
// it lets itself be closed.
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "plot/ui/tfaxisprm.h"
#include "support/modal_answers.h"
#include "support/qt_printers.h"

using grainex::testing::ModalAnswers;
using grainex::ui::TFaxisprm;

namespace {

const QString kImproper = "Improper numerical values in edit windows. Should be: max>min & step<max-min & n>0";

// Runs the dialog modally as its caller does, with `user` acting on it once
// it is up; gives what exec() returns.
int execWith(TFaxisprm& dialog, const std::function<void()>& user)
{
    QTimer::singleShot(0, &dialog, user);
    return dialog.exec();
}

void retype(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void fillIn(TFaxisprm& dialog, const QString& min, const QString& max)
{
    retype(dialog.Emin, min);
    retype(dialog.Emax, max);
}

}  // namespace

TEST(TFaxisprm, StartsInStepModeWithItsFields)
{
    QWidget owner;
    const TFaxisprm dialog(&owner);
    EXPECT_EQ(dialog.windowTitle(), "Axis parameters");
    EXPECT_EQ(dialog.size(), QSize(286, 192));
    for (const QLineEdit* edit : {dialog.Emin, dialog.Estep, dialog.En, dialog.Emax})
        EXPECT_EQ(edit->text(), "2") << edit->objectName().toStdString();
    EXPECT_EQ(dialog.Etitle->text(), "");
    EXPECT_TRUE(dialog.Emin->font().bold());
    EXPECT_EQ(dialog.Emin->font().pointSize(), 10);
    EXPECT_TRUE(dialog.Etitle->font().bold());
    EXPECT_TRUE(dialog.RBstep->isChecked());
    EXPECT_FALSE(dialog.RBn->isChecked());
    EXPECT_TRUE(dialog.Estep->isEnabled());
    EXPECT_FALSE(dialog.En->isEnabled());
    for (const char* name : {"Emin", "Estep", "En", "Emax", "Etitle", "RBstep", "RBn", "Bok", "Bcancel"})
        EXPECT_NE(dialog.findChild<QWidget*>(name), nullptr) << name;
}

TEST(TFaxisprm, IntervalsModeFillsTheStepAndCloses)
{
    QWidget owner;
    TFaxisprm dialog(&owner);
    ModalAnswers answers;
    const int result = execWith(dialog, [&] {
        fillIn(dialog, "0", "10");
        QTest::mouseClick(dialog.RBn, Qt::LeftButton);
        EXPECT_FALSE(dialog.Estep->isEnabled());
        EXPECT_TRUE(dialog.En->isEnabled());
        retype(dialog.En, "4");
        QTest::mouseClick(dialog.Bok, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.Estep->text(), "2.5");
    EXPECT_TRUE(answers.texts.isEmpty());
}

// The step equal to the range fails the step check: the message, the window
// stays with the values entered, and neither OK nor its close box ends it
// until Cancel.
TEST(TFaxisprm, ImproperValuesKeepTheWindowOpenUntilCancel)
{
    QWidget owner;
    TFaxisprm dialog(&owner);
    ModalAnswers answers;
    const int result = execWith(dialog, [&] {
        fillIn(dialog, "0", "10");
        retype(dialog.Estep, "10");
        QTest::mouseClick(dialog.Bok, Qt::LeftButton);
        EXPECT_EQ(answers.texts, QStringList{kImproper});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.Estep->text(), "10");
        EXPECT_FALSE(dialog.close());
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(dialog.Bcancel, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(answers.texts.size(), 1);
}

// Switching back to "step" checks the typed step again, not N.
TEST(TFaxisprm, StepModeChecksTheStepField)
{
    QWidget owner;
    TFaxisprm dialog(&owner);
    ModalAnswers answers;
    const int result = execWith(dialog, [&] {
        fillIn(dialog, "-1", "1");
        QTest::mouseClick(dialog.RBn, Qt::LeftButton);
        retype(dialog.En, "0");
        QTest::mouseClick(dialog.RBstep, Qt::LeftButton);
        EXPECT_TRUE(dialog.Estep->isEnabled());
        EXPECT_FALSE(dialog.En->isEnabled());
        retype(dialog.Estep, "0.5");
        QTest::mouseClick(dialog.Bok, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(answers.texts.isEmpty());
    EXPECT_EQ(dialog.Estep->text(), "0.5");
}

TEST(TFaxisprm, EscapeCancels)
{
    QWidget owner;
    TFaxisprm dialog(&owner);
    const int result = execWith(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(result, QDialog::Rejected);
}
