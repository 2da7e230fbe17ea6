// The peak list window: the peak table as a list and as a comb plot.
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "fitting/peak_list.h"
#include "fitting/ui/tfpeaklist.h"

using namespace grainex;
using namespace grainex::ui;

TEST(TFpeaklist, ShowsThePeakTableAsListAndComb)
{
    const PeakTable table{{2.5, 3.5355339, 4.33}, {1.2, 0.6, 2.4}};
    auto* window = new TFpeaklist(table);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle(), "PDH/RDH peak positions");
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    QTableWidget& list = *window->SGpeaks;
    EXPECT_EQ(list.horizontalHeaderItem(0)->text(), "X");
    EXPECT_EQ(list.horizontalHeaderItem(1)->text(), "Y");
    const std::vector<PeakListRow> rows = peakListRows(table);
    ASSERT_EQ(list.rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(list.item(r, 0)->text().toStdString(), rows[static_cast<std::size_t>(r)].x);
        EXPECT_EQ(list.item(r, 1)->text().toStdString(), rows[static_cast<std::size_t>(r)].y);
    }

    TGraph2D& graph = *window->Frgraph->graph;
    ASSERT_TRUE(graph.hasActive());
    ASSERT_EQ(graph.active().diagrams.size(), 1u);
    const TSingleDiagram& comb = graph.active().diagrams.front();
    EXPECT_EQ(comb.style, dsComb);
    EXPECT_EQ(comb.color, TColor(0x008000));
    EXPECT_EQ(comb.x, table.r);
    EXPECT_EQ(comb.y, table.n);
    EXPECT_EQ(graph.getGraphTitle(), "initial PDH/RDH values prepared for fitting");
    window->close();
}

TEST(TFpeaklist, TypingTakesOnlyTheCharactersOfANumber)
{
    TFpeaklist window(PeakTable{{2.5}, {1.2}});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTableWidget& list = *window.SGpeaks;
    list.setCurrentCell(0, 0);
    QTest::keyClick(&list, Qt::Key_X);  // a letter starts no edit
    EXPECT_EQ(list.findChild<QLineEdit*>(), nullptr);
    list.editItem(list.item(0, 0));
    auto* editor = list.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, "-1x.5e+3a");
    EXPECT_EQ(editor->text(), "-1.5e3");
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor->text(), "-1.5e");
}
