// The "Atom properties" window through its grid and its popup menu, on a
// copy of the shipped element table.
#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

#include "diffraction/ui/tfatomprop.h"
#include "plot/ui/tfdiagram.h"
#include "support/modal_answers.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"
#include "support/unprivileged_files.h"

using namespace grainex;
using grainex::testing::fileText;
using grainex::testing::ModalAnswers;
using grainex::ui::TFatomprop;
namespace fs = std::filesystem;

namespace {

constexpr int kCu = 28;  // the row of copper in the shipped table
constexpr int kH = 0;    // hydrogen: no Debye temperature given

QTableWidget* grid(const TFatomprop& window)
{
    return window.findChild<QTableWidget*>("SGatoms");
}

QAction* saveCommand(const TFatomprop& window)
{
    return window.findChild<QAction*>("MIsave");
}

QString cell(const TFatomprop& window, int row, int column)
{
    return grid(window)->item(row, column)->text();
}

// Types the text into the cell as a user does: the editor stays open.
void typeInto(TFatomprop& window, int row, int column, const QString& text)
{
    QTableWidget* g = grid(window);
    g->setCurrentCell(row, column);
    g->editItem(g->item(row, column));
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
}

// The shipped table beside the program, copper's a1 given more digits than
// the grid shows; the user's configuration folder and the installed data
// folder start empty.
class TFatompropTest : public grainex::testing::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        folders_ = {folder_ / "config" / "grainex64", folder_ / "bin", folder_ / "share" / "grainex64"};
        fs::create_directories(folders_.program);
        std::string table = fileText(fs::path(GRAINEX_DATA_DIR) / kElementTableFile);
        const std::size_t a1 = table.find("a1=13.338\r\n", table.find("[Cu]"));
        ASSERT_NE(a1, std::string::npos);
        table.replace(a1, 9, "a1=13.33812345");
        std::ofstream(programTable(), std::ios::binary) << table;
    }
    void TearDown() override
    {
        fs::permissions(folders_.program, fs::perms::owner_write, fs::perm_options::add);
        TempFolderTest::TearDown();
    }
    fs::path programTable() const { return folders_.program / kElementTableFile; }

    DataFolders folders_;
};

TEST_F(TFatompropTest, GridShowsTheTableWithSevenDigits)
{
    const TFatomprop window(folders_);
    EXPECT_EQ(window.windowTitle(), "Atom properties");
    EXPECT_TRUE(window.isModal());
    const QTableWidget* g = grid(window);
    ASSERT_EQ(g->rowCount(), 98);
    ASSERT_EQ(g->columnCount(), 14);
    QStringList shown;
    for (int c = 0; c < g->columnCount(); ++c)
        if (!g->isColumnHidden(c))
            shown << g->horizontalHeaderItem(c)->text();
    EXPECT_EQ(shown, QStringList({"Element", "a1", "b1", "a2", "b2", "a3", "b3", "a4", "b4", "c", "l.p.", "l. type"}));
    EXPECT_TRUE(g->isColumnHidden(kCellMass));
    EXPECT_TRUE(g->isColumnHidden(kCellTd));

    EXPECT_EQ(cell(window, kCu, kCellName), "Cu");
    EXPECT_EQ(cell(window, kCu, kCellA1), "13.33812");
    EXPECT_EQ(cell(window, kCu, kCellB4), "64.8126");
    EXPECT_EQ(cell(window, kCu, kCellLc), "3.61");
    EXPECT_EQ(cell(window, kCu, kCellLatt), "fcc");
    EXPECT_EQ(cell(window, kCu, kCellMass), "63.546");
    EXPECT_EQ(cell(window, kCu, kCellTd), "343");
    EXPECT_EQ(cell(window, kH, kCellName), "H");
    EXPECT_EQ(cell(window, kH, kCellTd), "?");
    EXPECT_TRUE(saveCommand(window)->isEnabled());
}

TEST_F(TFatompropTest, SelectedCellsAreLightYellow)
{
    TFatomprop window(folders_);
    window.show();
    QTableWidget* g = grid(window);
    g->setCurrentCell(2, kCellB1);
    const QRect selected = g->visualRect(g->model()->index(2, kCellB1));
    const QRect other = g->visualRect(g->model()->index(4, kCellB1));
    const QImage image = g->viewport()->grab().toImage();
    // Right of the left-aligned text, inside the grid lines.
    const auto background = [&](const QRect& r) { return image.pixelColor(r.right() - 3, r.center().y()); };
    EXPECT_EQ(background(selected), QColor("lightyellow"));
    EXPECT_NE(background(other), QColor("lightyellow"));
}

// Save writes the cells as they stand, the one still being edited too, into
// the table the window read; a window opened afterwards shows them.
TEST_F(TFatompropTest, SaveWritesTheGridBackToTheTable)
{
    {
        TFatomprop window(folders_);
        window.show();
        typeInto(window, kCu, kCellLc, "3.615");
        ModalAnswers answers;
        saveCommand(window)->trigger();
        EXPECT_EQ(answers.texts, QStringList{"The element table is saved to " +
                                             QString::fromStdString(programTable().string()) + "."});
    }
    const std::string saved = fileText(programTable());
    EXPECT_NE(saved.find("[Cu]\r\na1=13.33812\r\n"), std::string::npos);
    EXPECT_NE(saved.find("lc=3.615\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(folders_.userCopies));

    const TFatomprop reopened(folders_);
    EXPECT_EQ(cell(reopened, kCu, kCellLc), "3.615");
    EXPECT_EQ(cell(reopened, kH, kCellTd), "?");
    EXPECT_EQ(cell(reopened, kCu, kCellTd), "343");
}

// A table the user cannot replace: the edit goes to the user's own copy,
// which the next window reads; the table stays as it was.
TEST_F(TFatompropTest, ReadOnlyTableIsSavedAsTheUsersCopy)
{
    for (const fs::path& folder : {folder_, folders_.program})
        fs::permissions(folder, fs::perms::all);
    const std::string before = fileText(programTable());
    fs::permissions(folders_.program, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    {
        TFatomprop window(folders_);
        window.show();
        typeInto(window, kCu, kCellLatt, "bcc");
        ModalAnswers answers;
        {
            const grainex::testing::UnprivilegedFiles asUser;
            saveCommand(window)->trigger();
        }
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_TRUE(answers.texts[0].startsWith(QString::fromStdString(programTable().string()) + " is not writable"));
        EXPECT_TRUE(
            answers.texts[0].contains(QString::fromStdString((folders_.userCopies / kElementTableFile).string())));
    }
    EXPECT_EQ(fileText(programTable()), before);
    const TFatomprop reopened(folders_);
    EXPECT_EQ(cell(reopened, kCu, kCellLatt), "bcc");
}

// No table, or one without elements: the window says so and its grid stays
// empty, with nothing to save.
TEST_F(TFatompropTest, UnreadableTableLeavesTheGridEmpty)
{
    const char* tables[] = {nullptr, "[gen]\r\nnum=0\r\n"};
    for (const char* table : tables) {
        SCOPED_TRACE(table ? table : "no table");
        fs::remove(programTable());
        if (table)
            std::ofstream(programTable(), std::ios::binary) << table;
        ModalAnswers answers;
        const TFatomprop window(folders_);
        EXPECT_EQ(answers.texts, QStringList{"BAD NEWS: Error during the reading of scFact.sft  file"});
        EXPECT_EQ(grid(window)->rowCount(), 0);
        EXPECT_FALSE(saveCommand(window)->isEnabled());
    }
}

// The plot follows the table as read: copper's a1 typed over changes nothing
// until it is saved and read again. f(0) = a1 + a2 + a3 + a4 + c ≈ Z.
TEST_F(TFatompropTest, PlotShowsTheScatteringFactorOfTheChosenElementAsRead)
{
    TFatomprop window(folders_);
    auto* maxS = window.findChild<QLineEdit*>("EmaxS");
    auto* plot = window.findChild<QPushButton*>("Bplot");
    ASSERT_TRUE(maxS && plot);
    EXPECT_EQ(maxS->text(), "1");
    typeInto(window, kCu, kCellA1, "99");
    maxS->setText("0.5");
    plot->click();
    const QList<ui::TFdiagram*> windows = window.findChildren<ui::TFdiagram*>();
    ASSERT_EQ(windows.size(), 1);
    const ui::TFdiagram& d = *windows[0];
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), "scattering factor of Cu");
    EXPECT_EQ(d.graph->getDiagramTitle(0), "scattering factor of Cu");
    EXPECT_EQ(d.graph->getGraphTitle(), "Cu scattering factor vs theta");
    EXPECT_EQ(d.graph->getAxisXTitle(), "sin(θ)/λ");
    EXPECT_EQ(d.graph->getAxisYTitle(), "fsin(θ)/λ");
    const TSingleDiagram& f = d.graph->active().diagrams.at(0);
    ASSERT_EQ(f.x.size(), 64u);
    EXPECT_EQ(f.x[63], 63.0 / 128);
    EXPECT_NEAR(f.y[0], 29, 0.05);

    const std::pair<const char*, QString> refused[] = {
        {"many", "'many' is not a valid floating point value"},
        {"0.001", kMaxSinThLamMessage},
    };
    for (const auto& [text, message] : refused) {
        ModalAnswers answers;
        maxS->setText(text);
        plot->click();
        EXPECT_EQ(answers.texts, QStringList{message});
    }
    EXPECT_EQ(window.findChildren<ui::TFdiagram*>().size(), 1);
}

}  // namespace
