// The release dialog through its controls: the grid it fills, the clicks
// that free values, OK into the fitting window's peak table, "Update" from
// the last fit and the release window file.
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/number_text.h"
#include "common/ui/field_text.h"
#include "fitting/release_file.h"
#include "fitting/ui/tfrelease.h"
#include "support/modal_answers.h"
#include "support/temp_folder.h"

using namespace grainex;
using namespace grainex::ui;
using grainex::testing::fileText;
using grainex::testing::ModalAnswers;
using grainex::testing::typeFileName;

namespace {

// Peak 2 without pairs: its scale cannot be released.
const PeakTable kTable{{1, 2, 3, 4, 5}, {3, 2, 0, 8, 5}};
const ReleaseStartFields kFields{"0.1", "1", "0.125"};
const FitShape kGaussSphere{PeakPage::gauss, PeakShape::gaussian, BaselinePage::sphere};

std::string resultsText(const std::vector<std::vector<double>>& records)
{
    std::ostringstream out;
    writeFitResultsText(out, "success", 7, 1e-4, 0.05, records);
    out << kPipeResultsEnd;
    return out.str();
}

class TFreleaseTest : public grainex::testing::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        dialog_ = std::make_unique<TFrelease>(
            ReleaseSources{kTable, releases_, kFields, [this] { return lastFit_; }, [this] { return folder_; }});
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    }

    void add(const char* from, const char* to)
    {
        dialog_->Efrom->setText(from);
        dialog_->Eto->setText(to);
        QTest::mouseClick(dialog_->Badd, Qt::LeftButton);
    }
    QString cell(int row, int column) const
    {
        const QTableWidgetItem* item = dialog_->SGrelease->item(row, column);
        return item ? item->text() : QString();
    }
    void clickCell(int row, int column)
    {
        QTableWidget& grid = *dialog_->SGrelease;
        const QRect rect = grid.visualItemRect(grid.item(row, column));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rect.center());
    }
    void pressHeader(int column, Qt::MouseButton button)
    {
        QHeaderView& header = *dialog_->SGrelease->horizontalHeader();
        const int x = header.sectionViewportPosition(column) + header.sectionSize(column) / 2;
        QTest::mousePress(header.viewport(), button, {}, QPoint(x, header.height() / 2));
    }

    std::vector<PeakRelease> releases_ = std::vector<PeakRelease>(kTable.r.size());
    ReleaseLastFit lastFit_;
    std::unique_ptr<TFrelease> dialog_;
};

}  // namespace

TEST_F(TFreleaseTest, OpensWithTheTitleAndTheDefaultRange)
{
    EXPECT_EQ(dialog_->windowTitle(), "Release scale factors, peak positions, peak width");
    EXPECT_EQ(dialog_->Efrom->text(), "0");
    EXPECT_EQ(dialog_->Eto->text(), "9");
    EXPECT_EQ(dialog_->LmaxRows->text(), "max. number of rows: 5");
    EXPECT_FALSE(dialog_->Bok->isEnabled());
    EXPECT_FALSE(dialog_->Bupdate->isEnabled());
    EXPECT_FALSE(dialog_->BfromCurrFit->isEnabled());
    QTableWidget& grid = *dialog_->SGrelease;
    // Lp. and on/off keep their width; the value columns take at least theirs
    // and share what a wider window gives.
    const int fixedWidths[] = {60, 0, 0, 40, 0, 0, 40, 0, 0, 40};
    for (const int enlarge : {0, 600}) {
        dialog_->resize(dialog_->width() + enlarge, dialog_->height());
        QCoreApplication::processEvents();
        for (int c = 0; c < grid.columnCount(); ++c) {
            SCOPED_TRACE("column " + std::to_string(c) + ", " + std::to_string(enlarge) + " wider");
            EXPECT_EQ(grid.horizontalHeaderItem(c)->text(), kReleaseColumnTitles[static_cast<std::size_t>(c)]);
            if (fixedWidths[c])
                EXPECT_EQ(grid.columnWidth(c), fixedWidths[c]);
            else
                EXPECT_GE(grid.columnWidth(c), 150 + enlarge / 6 - 4);
        }
    }
}

TEST_F(TFreleaseTest, AddOfOnePeakAndTheIndicatorOnClosing)
{
    enum class Ending { ok, cancel, closed };
    const struct {
        const char* name;
        bool toggleScale;
        Ending ending;
        bool indicator;
    } cases[] = {
        {"scale released, OK", true, Ending::ok, true},
        {"scale released, Cancel", true, Ending::cancel, false},
        {"scale released, closed", true, Ending::closed, false},
        {"nothing released, OK", false, Ending::ok, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        releases_.assign(kTable.r.size(), PeakRelease{});
        dialog_->show();
        add("3", "3");
        ASSERT_EQ(dialog_->SGrelease->rowCount(), 1);
        EXPECT_EQ(cell(0, 0), "3");
        EXPECT_EQ(cell(0, 1), qtext(float2str(8 * 0.1)));
        EXPECT_EQ(cell(0, 4), "4");
        EXPECT_EQ(cell(0, 7), "0.125");
        EXPECT_TRUE(dialog_->Bok->isEnabled());
        if (c.toggleScale) {
            clickCell(0, 3);
            EXPECT_EQ(cell(0, 3), "1");
        }
        QSignalSpy closed(dialog_.get(), &TFrelease::closed);
        if (c.ending == Ending::closed)
            dialog_->close();
        else
            QTest::mouseClick(c.ending == Ending::ok ? dialog_->Bok : dialog_->Bcancel, Qt::LeftButton);
        EXPECT_FALSE(dialog_->isVisible());
        ASSERT_EQ(closed.size(), 1);
        EXPECT_EQ(closed.front().front().toBool(), c.indicator);
        EXPECT_EQ(releases_[3].scale, c.indicator);
    }
}

TEST_F(TFreleaseTest, ClicksOutsideTheOnOffCellsToggleNothing)
{
    add("0", "1");
    clickCell(0, 2);
    clickCell(0, 0);
    for (int c : {3, 6, 9})
        EXPECT_EQ(cell(0, c), "0");
    // Only the I cells take an edit.
    for (int c = 0; c < dialog_->SGrelease->columnCount(); ++c)
        EXPECT_EQ(bool(dialog_->SGrelease->item(0, c)->flags() & Qt::ItemIsEditable), c % 3 == 1 && c > 0)
            << "column " << c;
}

TEST_F(TFreleaseTest, HeaderPressSetsOrClearsAWholeColumn)
{
    add("0", "3");
    pressHeader(6, Qt::LeftButton);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(cell(r, 6), "1") << "row " << r;
        EXPECT_EQ(cell(r, 3), "0") << "row " << r;
    }
    pressHeader(5, Qt::LeftButton);  // not an on/off column
    pressHeader(6, Qt::RightButton);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(cell(r, 6), "0") << "row " << r;
}

TEST_F(TFreleaseTest, OkStoresTheEditedStartValuesRelativeToTheFirstRowsPeak)
{
    add("3", "4");
    dialog_->SGrelease->item(0, 1)->setText("1.6");
    dialog_->SGrelease->item(0, 4)->setText("4.4");
    clickCell(0, 3);
    clickCell(0, 6);
    QTest::mouseClick(dialog_->Bok, Qt::LeftButton);
    EXPECT_TRUE(releases_[3].scale);
    EXPECT_TRUE(releases_[3].position);
    EXPECT_FALSE(releases_[3].width);
    EXPECT_DOUBLE_EQ(releases_[3].scaleValue, 1.6 / kTable.n[3]);
    EXPECT_DOUBLE_EQ(releases_[3].positionValue, 4.4 / kTable.r[3]);
    EXPECT_DOUBLE_EQ(releases_[3].widthValue, 0.125);
    EXPECT_FALSE(releases_[4].scale);
}

TEST_F(TFreleaseTest, AStartValueBeingEditedWhenAFitEndsIsKept)
{
    add("3", "3");
    lastFit_ = {resultsText({{0.5, 1, 0.2, 4, 2, 0}, {-10, 9}}), kGaussSphere, PeakWindow{3, 1}};
    dialog_->ChBautoupdate->setChecked(true);
    QTableWidget& grid = *dialog_->SGrelease;
    grid.setCurrentCell(0, 1);
    grid.editItem(grid.item(0, 1));
    auto* editor = grid.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("2.4");
    dialog_->fitEnded(true);  // autoupdate refills the grid under the editor
    EXPECT_EQ(cell(0, 2), "2");
    EXPECT_EQ(cell(0, 1), "2.4");
    clickCell(0, 3);
    QTest::mouseClick(dialog_->Bok, Qt::LeftButton);
    EXPECT_TRUE(releases_[3].scale);
    EXPECT_DOUBLE_EQ(releases_[3].scaleValue, 2.4 / kTable.n[3]);
}

TEST_F(TFreleaseTest, RefusalsShowTheirMessageAndKeepTheGrid)
{
    add("0", "1");
    const struct {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"-1", "2", " value of 'from' is out of range: no peak below 0"},
        {"0", "5", kToOutOfRange},
        {"3", "2", " value of 'to' is below 'from'"},
        {"x", "2", nullptr},  // the number parser's own message
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from + std::string("…") + c.to);
        ModalAnswers answers;
        add(c.from, c.to);
        ASSERT_EQ(answers.texts.size(), 1);
        if (c.message)
            EXPECT_EQ(answers.texts.front(), c.message);
        else
            EXPECT_TRUE(answers.texts.front().contains("x")) << answers.texts.front().toStdString();
        EXPECT_FALSE(dialog_->Bok->isEnabled());
        EXPECT_EQ(dialog_->SGrelease->rowCount(), 2);
    }

    // A released scale of the peak without pairs would divide by 0.
    add("2", "2");
    clickCell(0, 3);
    ModalAnswers answers;
    QTest::mouseClick(dialog_->Bok, Qt::LeftButton);
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_EQ(answers.texts.front(), "ERROR: the released scale of peak 2 divides by its height 0");
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_FALSE(releases_[2].scale);
}

TEST_F(TFreleaseTest, UpdateMapsTheFitsRecordsByPeakIndex)
{
    add("1", "4");
    // The fit covered peaks 2 and 3.
    lastFit_ = {resultsText({{0.5, 1.01, 0.2, 4, 2, 0}, {0.25, 0.99, 0.3, 8, 3, 0}, {-10, 9}}), kGaussSphere,
                PeakWindow{2, 2}};
    dialog_->fitStarted();
    EXPECT_FALSE(dialog_->Bupdate->isEnabled());
    dialog_->fitEnded(false);
    EXPECT_FALSE(dialog_->Bupdate->isEnabled());
    dialog_->fitEnded(true);
    ASSERT_TRUE(dialog_->Bupdate->isEnabled());
    QTest::mouseClick(dialog_->Bupdate, Qt::LeftButton);
    EXPECT_EQ(cell(0, 2), "");
    EXPECT_EQ(cell(1, 2), qtext(float2str(0.5 * 4)));
    EXPECT_EQ(cell(1, 5), qtext(float2str(1.01 * 2)));
    EXPECT_EQ(cell(2, 8), "0.3");
    EXPECT_EQ(cell(3, 8), "");
    ASSERT_TRUE(dialog_->BfromCurrFit->isEnabled());

    QTest::mouseClick(dialog_->BfromCurrFit, Qt::LeftButton);
    EXPECT_EQ(cell(2, 7), "0.3");
    EXPECT_EQ(cell(0, 7), "0.125");
    EXPECT_DOUBLE_EQ(releases_[3].widthValue, 0.3);
    EXPECT_FALSE(releases_[3].width);
}

TEST_F(TFreleaseTest, AutoupdateAfterAFitAndTheStatusOfAFailedOne)
{
    add("0", "0");
    std::ostringstream failed;
    writeFitErrorText(failed, 6, "maximum iterations reached", "5");
    lastFit_ = {failed.str(), kGaussSphere, PeakWindow{0, 1}};
    dialog_->ChBautoupdate->setChecked(true);
    dialog_->fitStarted();
    dialog_->fitEnded(true);
    EXPECT_TRUE(dialog_->Lstatus->isVisible());
    EXPECT_EQ(dialog_->Lstatus->text(), kFitStatusError);
    EXPECT_EQ(cell(0, 8), "");
    EXPECT_FALSE(dialog_->BfromCurrFit->isEnabled());

    lastFit_ = {resultsText({{0.5, 1, 0.2, 4, 2, 0}, {-10, 9}}), kGaussSphere, PeakWindow{0, 1}};
    dialog_->fitStarted();
    EXPECT_FALSE(dialog_->Lstatus->isVisible());
    dialog_->fitEnded(true);
    EXPECT_EQ(cell(0, 8), "0.2");
}

TEST_F(TFreleaseTest, ReleaseWindowFileRoundTrip)
{
    add("1", "3");
    clickCell(1, 9);
    dialog_->SGrelease->item(2, 4)->setText("4.25");
    QString savedIn;
    {
        ModalAnswers answers([&](QFileDialog& picker) {
            savedIn = picker.directory().absolutePath();
            EXPECT_EQ(picker.selectedFiles().value(0), QString::fromStdString((folder_ / "results.rwf").string()));
            ASSERT_TRUE(typeFileName(picker, "grid"));
            static_cast<QDialog&>(picker).accept();
        });
        QTest::mouseClick(dialog_->TBsave, Qt::LeftButton);
        EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.value(0).toStdString();
    }
    EXPECT_EQ(savedIn, QString::fromStdString(folder_.string()));
    const std::filesystem::path file = folder_ / "grid.rwf";
    std::ostringstream expected;
    writeReleaseFile(expected, dialog_->grid().rows());
    EXPECT_EQ(fileText(file), expected.str());

    std::vector<PeakRelease> otherReleases(kTable.r.size());
    TFrelease other(
        ReleaseSources{kTable, otherReleases, kFields, [] { return ReleaseLastFit{}; }, [this] { return folder_; }});
    other.show();
    {
        ModalAnswers answers([&](QFileDialog& picker) {
            ASSERT_TRUE(typeFileName(picker, "grid.rwf"));
            static_cast<QDialog&>(picker).accept();
        });
        QTest::mouseClick(other.TBopen, Qt::LeftButton);
        EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.value(0).toStdString();
    }
    EXPECT_EQ(other.Efrom->text(), "1");
    EXPECT_EQ(other.Eto->text(), "3");
    ASSERT_EQ(other.SGrelease->rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(other.SGrelease->item(r, c)->text(), cell(r, c)) << r << ", " << c;
    ASSERT_TRUE(other.Bok->isEnabled());
    QTest::mouseClick(other.Bok, Qt::LeftButton);
    EXPECT_TRUE(otherReleases[2].width);
    EXPECT_DOUBLE_EQ(otherReleases[3].positionValue, 4.25 / kTable.r[3]);
}

TEST_F(TFreleaseTest, ABadReleaseWindowFileIsRefusedAndTheGridKept)
{
    add("0", "1");
    const std::filesystem::path file = folder_ / "bad.rwf";
    std::ofstream(file) << "ver: 0\r\nsizeRC: 2\t7\r\n\r\n";
    ModalAnswers answers([&](QFileDialog& picker) {
        ASSERT_TRUE(typeFileName(picker, "bad.rwf"));
        static_cast<QDialog&>(picker).accept();
    });
    QTest::mouseClick(dialog_->TBopen, Qt::LeftButton);
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts.front().contains(kInvalidNumberOfCols)) << answers.texts.front().toStdString();
    EXPECT_EQ(dialog_->SGrelease->rowCount(), 2);
    EXPECT_EQ(dialog_->Eto->text(), "1");
}

TEST_F(TFreleaseTest, ASaveThatCannotWriteSaysSo)
{
    add("0", "1");
    const std::filesystem::path target = folder_ / "no such folder" / "grid.rwf";
    ModalAnswers answers([&](QFileDialog& picker) {
        ASSERT_TRUE(typeFileName(picker, QString::fromStdString(target.string())));
        static_cast<QDialog&>(picker).accept();
    });
    QTest::mouseClick(dialog_->TBsave, Qt::LeftButton);
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts.front().startsWith(
        QString::fromStdString("Couldn't open file: " + target.string() + " for writing.")))
        << answers.texts.front().toStdString();
    EXPECT_FALSE(std::filesystem::exists(target));
}
