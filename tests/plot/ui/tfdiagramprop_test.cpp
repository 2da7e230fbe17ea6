// The "Diagram properties" dialog through its rows: what they show of the
// series, the wide-pen rule, the colour dialog, and what OK gives the plot.
#include <QApplication>
#include <QColorDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "plot/ui/tfdiagramprop.h"
#include "support/controls.h"
#include "support/modal_answers.h"
#include "support/qt_printers.h"

using namespace grainex;
using grainex::testing::control;
using grainex::testing::ModalAnswers;
using grainex::ui::TFdiagramprop;
using grainex::ui::TFrlineprop;
using grainex::ui::TGraph2D;

namespace {

const std::vector<double> xs = {0, 1, 2}, ys = {1, 3, 2};

// One record serves both ways: fill() sets the plot from it, and the tests compare the dialog's
// rows with the same values.
struct Series {
    const char* title;
    diagramStyle style;
    TColor color;
    unsigned penWidth;
    TPenStyle penStyle;
};

// The rows differ on purpose: the second has a wide pen, which disables its pen style, the third
// an empty title and a pen style other than 0, possible because its width is 1. Colours hold red
// in the lowest byte, so 0x0000FF is red.
const Series kSeries[] = {
    {"PDH", dsLine, 0x000000, 1, 0},
    {"Cu", dsCircle, 0x0000FF, 3, 0},
    {"", dsRodOnAxisX, 0x00FF00, 1, 3},
};

void fill(TGraph2D& graph)
{
    for (const Series& s : kSeries) {
        graph.insertData(xs, ys);
        graph.setDiagramTitle(s.title);
        graph.setDiagramStyle(s.style);
        graph.setColor(s.color);
        graph.setPenWidth(s.penWidth);
        // The setters above act on the newest series when given no index. The pen style is set
        // with an index, and the newest series is at diagramCount() - 1.
        graph.setPenStyle(s.penStyle, graph.diagramCount() - 1);
    }
}

// A choice in a drop-down list, as the user makes it.
void choose(QComboBox* box, int index)
{
    // Setting the index in code does not emit activated(), which Qt keeps for choices made by the
    // user. It is emitted by hand so that whatever listens to it runs.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Answers the colour dialogs opened while it lives: keeps the colour each one
// starts with, then takes `choice` or, without one, cancels.
class ColourAnswers {
public:
    explicit ColourAnswers(std::optional<QColor> choice) : choice_(choice)
    {
        // The timer is a member, so it stops when this object is destroyed and the captured `this`
        // cannot be used after that.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            // The timer keeps firing, so most ticks may find no dialog, or one of another kind;
            // those are passed over.
            if (!dialog)
                return;
            names << dialog->objectName();
            // Read before the choice is set, since setCurrentColor would overwrite the colour the
            // dialog started with.
            presets.push_back(dialog->currentColor());
            if (choice_) {
                dialog->setCurrentColor(*choice_);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        timer_.start(10);
    }

    QStringList names;
    std::vector<QColor> presets;

private:
    std::optional<QColor> choice_;
    QTimer timer_;
};

class TFdiagrampropTest : public ::testing::Test {
protected:
    // The order matters: members are destroyed from the last to the first, so graph_ goes before
    // owner_ and leaves its list of children. The other way round, owner_ would try to delete a
    // member.
    QWidget owner_;
    TGraph2D graph_{&owner_};
};

}  // namespace

TEST_F(TFdiagrampropTest, RowsShowTheSeriesOfTheActivePanel)
{
    fill(graph_);
    TFdiagramprop dialog(&owner_, &graph_);
    EXPECT_EQ(dialog.windowTitle(), "Diagram properties");
    // OK 25 high + (3 series + 1) × 35 + 20.
    EXPECT_EQ(dialog.size(), QSize(538, 185));
    EXPECT_EQ(dialog.Bok->height(), 25);
    // QRect::right() is the last column inside, x + width - 1, hence the extra 1: with a margin of
    // 10 in a width of 538 it is 527. bottom() works alike and gives 174.
    EXPECT_EQ(dialog.Bok->geometry().right(), 538 - 10 - 1);
    EXPECT_EQ(dialog.Bok->geometry().bottom(), 185 - 10 - 1);
    ASSERT_EQ(dialog.rows.size(), 3u);
    for (std::size_t i = 0; i < dialog.rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Series& s = kSeries[i];
        const TFrlineprop* row = dialog.rows[i];
        EXPECT_EQ(row->parentWidget()->geometry(), QRect(0, 35 * static_cast<int>(i), 538, 35));
        EXPECT_EQ(row->geometry(), QRect(0, 1, 538, 35));
        EXPECT_EQ(row->Epretitle->text(), "** Title:");
        EXPECT_TRUE(row->Epretitle->isReadOnly());
        EXPECT_EQ(row->Etitle->text(), s.title);
        // The style's enum value is also its place in the list. The width is compared by its text
        // instead, because width 1 is at index 0.
        EXPECT_EQ(row->CmBstyle->currentIndex(), s.style);
        EXPECT_EQ(row->CmBwidth->currentText().toUInt(), s.penWidth);
        EXPECT_EQ(row->CmBpenstyle->currentIndex(), s.penStyle);
        EXPECT_EQ(row->CmBpenstyle->isEnabled(), s.penWidth == 1);
        EXPECT_EQ(row->Scolor->color(), s.color);
        EXPECT_EQ(row->Scolor->size(), QSize(65, 21));
    }
    const TFrlineprop* row = dialog.rows[0];
    EXPECT_EQ(row->CmBstyle->count(), 7);
    EXPECT_EQ(row->CmBstyle->itemText(6), "Rod on axis X");
    EXPECT_EQ(row->CmBpenstyle->itemText(4), "psDashDotDot");
    EXPECT_EQ(row->CmBwidth->count(), 3);
}

TEST_F(TFdiagrampropTest, HeightFollowsTheSeriesOfTheActivePanelOnly)
{
    struct Case {
        const char* name;
        std::function<void(TGraph2D&)> setUp;
        std::size_t rows;
    };
    const Case cases[] = {
        {"empty plot", [](TGraph2D&) {}, 0},
        {"second of two panels active",
         [](TGraph2D& g) {
             g.divideGraph(1, 2);
             // Two series go into the first panel and one into the second, which is the active one
             // at the end. The dialog must therefore show 1 row and not 3.
             g.insertData(xs.data(), ys.data(), 3, 1, 1);
             g.insertData(xs.data(), ys.data(), 3, 1, 1);
             g.insertData(xs.data(), ys.data(), 3, 1, 2);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGraph2D graph(&owner_);
        c.setUp(graph);
        const TFdiagramprop dialog(&owner_, &graph);
        EXPECT_EQ(dialog.rows.size(), c.rows);
        // No series gives 25 + 35 + 20 = 80, one gives 115: the strip for the OK button is there
        // even without rows.
        EXPECT_EQ(dialog.height(), 25 + static_cast<int>(c.rows + 1) * 35 + 20);
    }
}

// OK sets every series in row order, the style without moving the axis to
// zero for a comb, fires the title event per series and repaints.
TEST_F(TFdiagrampropTest, OkGivesEverySeriesItsRowAndRepaints)
{
    fill(graph_);
    owner_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner_));
    // Taken before the change to a comb. Setting that style the usual way could pull the lower
    // limit to zero, and OK must not do so.
    const double yMin = graph_.active().dataY.min;
    TFdiagramprop dialog(&owner_, &graph_);
    dialog.show();
    TFrlineprop& first = *dialog.rows[0];
    first.Etitle->selectAll();
    QTest::keyClicks(first.Etitle, "Fe fcc");
    choose(first.CmBstyle, dsComb);
    // Index 1 is width 2, as the check after OK shows.
    choose(first.CmBwidth, 1);
    TFrlineprop& third = *dialog.rows[2];
    choose(third.CmBpenstyle, 1);
    third.Scolor->setColor(0x123456);

    // The spies are made after fill(), so they count the signals caused by OK and not those of the
    // preparation.
    QSignalSpy titled(&graph_, &TGraph2D::diagramTitleChanged);
    QSignalSpy painted(&graph_, &TGraph2D::painted);
    QTest::mouseClick(dialog.Bok, Qt::LeftButton);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(graph_.getDiagramTitle(0), "Fe fcc");
    EXPECT_EQ(graph_.getStyle(0), dsComb);
    EXPECT_EQ(graph_.active().dataY.min, yMin);
    EXPECT_EQ(graph_.getPenWidth(0), 2u);
    EXPECT_EQ(graph_.getDiagramTitle(1), "Cu");
    EXPECT_EQ(graph_.getStyle(1), dsCircle);
    EXPECT_EQ(graph_.getColor(1), 0x0000FFu);
    EXPECT_EQ(graph_.getPenWidth(1), 3u);
    EXPECT_EQ(graph_.getPenStyle(2), 1);
    EXPECT_EQ(graph_.getColor(2), 0x123456u);
    // The title event comes for the two series whose titles did not change as well, and its first
    // argument is the index of the series, in row order.
    ASSERT_EQ(titled.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(titled.at(i).at(0).toInt(), i);
    // A repaint is requested and carried out later by the event loop, so it has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return painted.count() > 0; }));
}

TEST_F(TFdiagrampropTest, ClosingTheWindowChangesNothing)
{
    fill(graph_);
    TFdiagramprop dialog(&owner_, &graph_);
    dialog.show();
    dialog.rows[0]->Etitle->setText("changed");
    choose(dialog.rows[0]->CmBstyle, dsPoint);
    QSignalSpy titled(&graph_, &TGraph2D::diagramTitleChanged);
    // The edits live in the rows until OK is pressed. Closing counts as a rejection, so the plot
    // keeps "PDH" and its line style and sends no title event.
    dialog.close();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(graph_.getDiagramTitle(0), "PDH");
    EXPECT_EQ(graph_.getStyle(0), dsLine);
    EXPECT_EQ(titled.count(), 0);
}

// Dashed and dotted pens are one pixel wide: a wider pen disables the pen
// style and, with a dashed one chosen, says so; the choices still stand.
TEST_F(TFdiagrampropTest, WidePensTakeNoPenStyle)
{
    struct Case {
        TPenStyle penStyle;
        int widthIndex;
        bool message;
    };
    // Pen style 0 with width 2 passes silently, style 3 with width 3 brings the message, and style
    // 3 with width 1 is allowed. widthIndex is one less than the width.
    const Case cases[] = {{0, 1, false}, {3, 2, true}, {3, 0, false}};
    const QString message = "Different pen styles are not available for pen width>1";
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pen style " << c.penStyle << ", width " << c.widthIndex + 1);
        TGraph2D graph(&owner_);
        graph.insertData(xs, ys);
        graph.setPenStyle(c.penStyle, 0);
        TFdiagramprop dialog(&owner_, &graph);
        dialog.show();
        TFrlineprop& row = *dialog.rows[0];
        {
            // Limited to this block, so that it records what the choice of the width brings and
            // nothing from the OK click later.
            ModalAnswers answers;
            choose(row.CmBwidth, c.widthIndex);
            EXPECT_EQ(answers.texts, c.message ? QStringList{message} : QStringList{});
        }
        EXPECT_EQ(row.CmBpenstyle->isEnabled(), c.widthIndex == 0);
        EXPECT_EQ(row.CmBwidth->currentIndex(), c.widthIndex);
        QTest::mouseClick(dialog.Bok, Qt::LeftButton);
        EXPECT_EQ(graph.getPenWidth(0), static_cast<unsigned>(c.widthIndex + 1));
        // The disabled list still counts: in the second case the plot gets width 3 and keeps pen
        // style 3.
        EXPECT_EQ(graph.getPenStyle(0), c.penStyle);
    }
}

TEST_F(TFdiagrampropTest, LeftPressOnTheSwatchAsksForAColour)
{
    fill(graph_);
    TFdiagramprop dialog(&owner_, &graph_);
    dialog.show();
    ui::ColorSwatch* swatch = dialog.rows[1]->Scolor;
    {
        // The block ends this helper before the next one is made; two at once would both answer
        // the same dialog.
        ColourAnswers cancel(std::nullopt);
        QTest::mousePress(swatch, Qt::RightButton);
        // The press returns after the dialog has been answered, so the results can be read
        // straight away.
        QTest::mousePress(swatch, Qt::LeftButton);
        ASSERT_EQ(cancel.presets.size(), 1u);  // the right press asked for nothing
        EXPECT_EQ(cancel.names, QStringList{"CDial"});
        EXPECT_EQ(cancel.presets[0], QColor(255, 0, 0));  // 0x0000FF is red
        EXPECT_EQ(swatch->color(), 0x0000FFu);
    }
    {
        // Red 0x40, green 0x80 and blue 0xFF become 0xFF8040, with blue in the highest byte and
        // red in the lowest.
        ColourAnswers choose(QColor(0x40, 0x80, 0xFF));
        QTest::mousePress(swatch, Qt::LeftButton);
        ASSERT_EQ(choose.presets.size(), 1u);
        EXPECT_EQ(swatch->color(), 0xFF8040u);
    }
    QTest::mouseClick(dialog.Bok, Qt::LeftButton);
    EXPECT_EQ(graph_.getColor(1), 0xFF8040u);
}

TEST_F(TFdiagrampropTest, PenWidthsTheListDoesNotOfferShowAsTheNearest)
{
    graph_.insertData(xs, ys);
    // The list ends at 3, so a width of 5 is shown as 3.
    graph_.setPenWidth(5);
    TFdiagramprop dialog(&owner_, &graph_);
    EXPECT_EQ(dialog.rows[0]->CmBwidth->currentText(), "3");
}
