// The "Import data" dialog on its own: its look, the preview of the file,
// the rows it paints as skipped while the header length and the row step are
// typed, OK refusing what the import cannot use, and its fields kept in the
// configuration file whatever the answer.
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

#include "app/ui/tfimportdata.h"
#include "common/ini_file.h"
#include "support/modal_answers.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

using namespace grainex;
using grainex::testing::fileText;
using grainex::testing::ModalAnswers;
using grainex::ui::TFimportdata;
namespace fs = std::filesystem;

namespace {

const QColor kSilver(192, 192, 192);

// Types the text over the field's whole content, as a user does.
void retype(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// The preview's rows as painted: "r" for a row the import reads, "-" for one
// painted silver as skipped.
QString paintedRows(const TFimportdata& dialog)
{
    QString rows;
    for (int r = 0; r < dialog.StrGrid->rowCount(); ++r)
        rows += dialog.StrGrid->item(r, 1)->background() == QBrush(kSilver) ? '-' : 'r';
    return rows;
}

QStringList column(const TFimportdata& dialog, int c)
{
    QStringList cells;
    for (int r = 0; r < dialog.StrGrid->rowCount(); ++r)
        cells << dialog.StrGrid->item(r, c)->text();
    return cells;
}

class TFimportdataTest : public grainex::testing::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        config_ = folder_ / "grainex64.ini";
        data_ = folder_ / "measured.txt";
        std::ofstream out(data_, std::ios::binary);
        out << "2theta\tI\r\n";
        for (int i = 1; i <= 19; ++i)
            out << i << ' ' << 100 + i << "\r\n";
    }
    void writeConfig(const std::string& text) const { std::ofstream(config_, std::ios::binary) << text; }
    ImportSettings storedSettings() const
    {
        IniFile ini;
        ini.load(config_);
        return readImportSettings(ini);
    }

    fs::path config_;
    fs::path data_;  // a header line and 19 points
};

}  // namespace

TEST_F(TFimportdataTest, OpensWithItsControlsAndTheFieldsOfAFirstUse)
{
    TFimportdata dialog(data_, config_);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Import data");
    EXPECT_EQ(dialog.size(), QSize(728, 414));
    EXPECT_EQ(dialog.font().family(), "Arial");
    EXPECT_EQ(dialog.font().pointSize(), 10);
    EXPECT_EQ(dialog.StrGrid->columnCount(), 2);
    EXPECT_TRUE(dialog.StrGrid->font().bold());
    EXPECT_EQ(dialog.StrGrid->geometry(), QRect(0, 0, 728, 252));
    EXPECT_EQ(dialog.StrGrid->columnWidth(0), 50);
    EXPECT_EQ(dialog.StrGrid->columnWidth(1), 728 - 50 - 25);
    dialog.resize(1000, 600);  // the lines' column follows the grid
    QTRY_COMPARE(dialog.StrGrid->columnWidth(1), dialog.StrGrid->width() - 50 - 25);
    EXPECT_GT(dialog.StrGrid->height(), 252);

    const ImportSettings defaults;
    EXPECT_EQ(dialog.Eskiplines->text().toStdString(), defaults.skip);
    EXPECT_EQ(dialog.Enthrow->text().toStdString(), defaults.row);
    EXPECT_EQ(dialog.Ereadnlines->text().toStdString(), defaults.hlines);
    EXPECT_EQ(dialog.ElattA->text().toStdString(), defaults.atomA);
    EXPECT_EQ(dialog.ElattB->text().toStdString(), defaults.atomB);
    EXPECT_EQ(dialog.dataType(), 0);
    EXPECT_EQ(dialog.Bok->text(), "Ok");
    EXPECT_EQ(dialog.Bcancel->text(), "Cancel");
    QStringList types;
    for (const QRadioButton* item : dialog.RGroup->findChildren<QRadioButton*>())
        types << item->text();
    EXPECT_EQ(types.size(), 8);
    EXPECT_EQ(types.value(7), "Experiment");
}

// Row r shows its number and the file's line r, tabs as four blanks; rows
// past the end of the file stay empty; an empty length field keeps the grid.
TEST_F(TFimportdataTest, PreviewShowsTheFirstLinesOfTheFile)
{
    TFimportdata dialog(data_, config_);
    ASSERT_EQ(dialog.StrGrid->rowCount(), 15);
    EXPECT_EQ(column(dialog, 0).value(14), "15");
    EXPECT_EQ(column(dialog, 1).value(0), "2theta    I");
    EXPECT_EQ(column(dialog, 1).value(14), "14 114");

    retype(dialog.Ereadnlines, "22");
    ASSERT_EQ(dialog.StrGrid->rowCount(), 22);
    EXPECT_EQ(column(dialog, 0).mid(19), (QStringList{"20", "", ""}));
    EXPECT_EQ(column(dialog, 1).mid(19), (QStringList{"19 119", "", ""}));

    retype(dialog.Ereadnlines, "");
    EXPECT_EQ(dialog.StrGrid->rowCount(), 22);
    QTest::keyClicks(dialog.Ereadnlines, "many");  // not a number: the usual 15
    EXPECT_EQ(dialog.StrGrid->rowCount(), 15);
}

TEST_F(TFimportdataTest, AFileThatCannotBeOpenedShowsAnEmptyPreview)
{
    ModalAnswers answers;
    const TFimportdata dialog(folder_ / "missing.txt", config_);
    EXPECT_EQ(answers.texts, QStringList{"Couldn't open the specified file"});
    EXPECT_EQ(dialog.StrGrid->rowCount(), 15);
    EXPECT_EQ(column(dialog, 1).join(""), "");
}

// Typing paints at once; a field not yet a whole number paints as before,
// an empty one as no header and a step of 1, a step below 1 as 1.
TEST_F(TFimportdataTest, PaintsTheRowsTheImportSkipsAsTheFieldsAreTyped)
{
    TFimportdata dialog(data_, config_);
    retype(dialog.Ereadnlines, "12");
    const struct {
        const char* skip;
        const char* nth;
        const char* painted;
    } cases[] = {
        {"10", "1", "----------rr"},  {"3", "4", "---r---r---r"},  {"3x", "4", "---r---r---r"},
        {"", "5", "r----r----r-"},    {"2", "", "--rrrrrrrrrr"},   {"2", "0", "--rrrrrrrrrr"},
        {"-3", "-2", "rrrrrrrrrrrr"}, {"12", "1", "------------"},
    };
    for (const auto& c : cases) {
        retype(dialog.Eskiplines, c.skip);
        retype(dialog.Enthrow, c.nth);
        EXPECT_EQ(paintedRows(dialog), c.painted) << c.skip << " / " << c.nth;
    }
    for (int r = 0; r < dialog.StrGrid->rowCount(); ++r)
        EXPECT_EQ(dialog.StrGrid->item(r, 0)->background(), QBrush(QColor(255, 251, 240))) << r;
}

TEST_F(TFimportdataTest, OkRefusesWhatTheImportCannotUse)
{
    const struct {
        const char* skip;
        const char* nth;
    } refused[] = {{"abc", "1"}, {"1", "2.5"}, {"-1", "1"}, {"0", "0"}, {"0", "-3"}};
    for (const auto& c : refused) {
        TFimportdata dialog(data_, config_);
        retype(dialog.Eskiplines, c.skip);
        retype(dialog.Enthrow, c.nth);
        ModalAnswers answers;
        dialog.Bok->click();
        std::string error;
        EXPECT_FALSE(importStepsFromFields(c.skip, c.nth, error));
        EXPECT_EQ(answers.texts, QStringList{QString::fromStdString(error)}) << c.skip << " / " << c.nth;
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }

    TFimportdata dialog(data_, config_);
    retype(dialog.Eskiplines, "2");
    retype(dialog.Enthrow, "");
    dialog.Bok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.steps().skip, 2u);
    EXPECT_EQ(dialog.steps().nth, 1u);
}

TEST_F(TFimportdataTest, TheDataTypeEnablesItsElementFields)
{
    TFimportdata dialog(data_, config_);
    for (int type = 0; type < 8; ++type) {
        dialog.RGroup->findChild<QRadioButton*>(QString("RBtype%1").arg(type))->click();
        EXPECT_EQ(dialog.dataType(), type);
        const ImportElementFields fields = importElementFields(type);
        EXPECT_EQ(dialog.ElattA->isEnabled(), fields.atomA) << type;
        EXPECT_EQ(dialog.ElattB->isEnabled(), fields.atomB) << type;
    }
}

// The fields are read from section "imp" and written back there on OK and on
// Cancel alike; the other sections of the file stay.
TEST_F(TFimportdataTest, KeepsItsFieldsInTheConfigurationWhateverTheAnswer)
{
    writeConfig("[aux]\r\ndataDir=/data\r\n[imp]\r\nskip=2\r\nrow=3\r\nhlines=6\r\ntype=1\r\natomA=Zn\r\natomB=S\r\n");
    {
        TFimportdata dialog(data_, config_);
        EXPECT_EQ(dialog.Eskiplines->text(), "2");
        EXPECT_EQ(dialog.Enthrow->text(), "3");
        EXPECT_EQ(dialog.StrGrid->rowCount(), 6);
        EXPECT_EQ(paintedRows(dialog), "--r--r");
        EXPECT_EQ(dialog.dataType(), 1);
        EXPECT_TRUE(dialog.ElattB->isEnabled());
        EXPECT_EQ(dialog.ElattA->text(), "Zn");
    }
    for (const bool ok : {true, false}) {
        TFimportdata dialog(data_, config_);
        const QString skip = ok ? "4" : "5";
        retype(dialog.Eskiplines, skip);
        retype(dialog.ElattB, "O");
        dialog.RGroup->findChild<QRadioButton*>("RBtype7")->click();
        (ok ? dialog.Bok : dialog.Bcancel)->click();
        EXPECT_EQ(storedSettings(), (ImportSettings{skip.toStdString(), "3", "6", kImportExperiment, "Zn", "O"}));
    }
    EXPECT_NE(fileText(config_).find("[aux]\r\ndataDir=/data\r\n"), std::string::npos) << fileText(config_);
}
