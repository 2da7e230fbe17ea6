// The position-modification dialog, its slider strip and the
// oscillating-shells tool, driven through their controls; the main window's
// "Modify" with OK and Cancel.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

#include "app/ui/tfhcp.h"
#include "app/ui/tfmain.h"
#include "app/ui/tfmodpos.h"
#include "app/ui/tfoscshell.h"
#include "common/number_text.h"
#include "common/program_folder.h"
#include "model/modify.h"
#include "plot/ui/tfdiagram.h"
#include "support/controls.h"
#include "support/grains.h"
#include "support/modal_answers.h"
#include "support/qt_printers.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"

using namespace grainex;
using grainex::testing::builtModel;
using grainex::testing::control;
using grainex::testing::ModalAnswers;
using grainex::testing::qpath;
using grainex::testing::typeFileName;
using grainex::ui::TFdiagram;
using grainex::ui::TFMain;
using grainex::ui::TFmodpos;
using grainex::ui::TFoscshell;
namespace fs = std::filesystem;

namespace {

QString cell(const QTableWidget* grid, int row, int column)
{
    return grid->item(row, column)->text();
}

void typeCell(QTableWidget* grid, int row, int column, const QString& text)
{
    grid->item(row, column)->setText(text);
}

QString lastMemoLine(const QPlainTextEdit* memo)
{
    return memo->toPlainText().split('\n').constLast();
}

// Answers the next modal window of that name with the function, from the
// event loop; the flag turns true once the answer has looked for the window.
std::shared_ptr<bool> answerModal(const char* name, const std::function<void(QDialog&)>& answer)
{
    auto looked = std::make_shared<bool>(false);
    QTimer::singleShot(50, [name, answer, looked] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            dialog && dialog->objectName() == name)
            answer(*dialog);
        *looked = true;
    });
    return looked;
}

class TFmodposTest : public grainex::testing::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        model = builtModel({});
    }
    std::unique_ptr<TFmodpos> openDialog()
    {
        auto dialog = std::make_unique<TFmodpos>(nullptr, model, config(), folder_.string());
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
    fs::path config() const { return folder_ / "grainex64.ini"; }
    GrainModel model;
};

TEST_F(TFmodposTest, OpensWithOneCoreOverTheGrain)
{
    auto d = openDialog();
    ASSERT_EQ(d->StrGrid->rowCount(), 1);
    EXPECT_EQ(cell(d->StrGrid, 0, 0), "Core");
    EXPECT_EQ(cell(d->StrGrid, 0, 1), "15");
    EXPECT_EQ(d->ShellsPanel->count(), 1u);
    EXPECT_EQ(d->ShellsPanel->label(0), "r=15, 100%");
    EXPECT_FALSE(d->BOK->isEnabled());
    EXPECT_FALSE(d->EmsdSubnet->isEnabled());  // a monoatomic grain
}

TEST_F(TFmodposTest, TableButtonsLayTheSectionsOutAfresh)
{
    auto d = openDialog();
    const struct {
        QPushButton* button;
        int rows;
        const char* lastName;
    } steps[] = {
        {d->BaddThree, 4, "Surface"}, {d->BaddOne, 5, "Surface"}, {d->BdelOne, 4, "Surface"},
        {d->Bclear, 1, "Core"},       {d->BdelOne, 1, "Core"},  // the last section stays
    };
    for (const auto& step : steps) {
        typeCell(d->StrGrid, 0, 4, "3");  // discarded by every button
        step.button->click();
        SCOPED_TRACE(step.button->objectName().toStdString());
        ASSERT_EQ(d->StrGrid->rowCount(), step.rows);
        EXPECT_EQ(d->ShellsPanel->count(), static_cast<std::size_t>(step.rows));
        EXPECT_EQ(cell(d->StrGrid, step.rows - 1, 0), step.lastName);
        EXPECT_EQ(cell(d->StrGrid, step.rows - 1, 1), "15");
        EXPECT_EQ(cell(d->StrGrid, 0, 4), "0");
    }
}

TEST_F(TFmodposTest, EditedCellsConvertTheTable)
{
    auto d = openDialog();
    d->BaddOne->click();
    typeCell(d->StrGrid, 0, 4, "10");
    EXPECT_EQ(cell(d->StrGrid, 0, 5), "3.9765") << "a' written back";
    typeCell(d->StrGrid, 0, 1, "3.75");
    EXPECT_NEAR(d->ShellsPanel->centres()[0] / d->ShellsPanel->width(), 0.25, 1e-6) << "slider follows x";
    typeCell(d->StrGrid, 1, 1, "2");  // not above the core's x
    EXPECT_EQ(lastMemoLine(d->Memo), "update failure");
    typeCell(d->StrGrid, 1, 1, "15");
    EXPECT_NE(lastMemoLine(d->Memo), "update failure");
    ModalAnswers answers;
    typeCell(d->StrGrid, 1, 1, "abc");
    EXPECT_EQ(answers.texts.size(), 1);
    EXPECT_EQ(lastMemoLine(d->Memo), "update failure");
}

TEST_F(TFmodposTest, ModifyEnablesOkAndKeepsTheProfileItApplied)
{
    auto d = openDialog();
    typeCell(d->StrGrid, 0, 4, "1");
    d->Bmodify->click();
    ASSERT_TRUE(d->applied());
    EXPECT_TRUE(d->BOK->isEnabled());
    EXPECT_FALSE(d->applied()->thermal);
    EXPECT_EQ(d->applied()->sections.at(0).eps, "1");
    EXPECT_TRUE(d->Memo->toPlainText().contains(" ** parameters after modification"));
    typeCell(d->StrGrid, 0, 4, "5");  // typed after Modify: not applied
    EXPECT_EQ(d->applied()->sections.at(0).eps, "1");
}

// Opened while the dialog runs modally, the ε(x) plot is a window the dialog
// lets through, in front of it: the plot follows the mouse, and closing the
// dialog takes it along.
TEST_F(TFmodposTest, EpsPlotTakesTheMouseWhileTheDialogIsModal)
{
    QWidget mainWindow;
    auto dialog = std::make_unique<TFmodpos>(&mainWindow, model, config(), folder_.string());
    QPointer<TFdiagram> plot;
    QString cursorText;
    answerModal("TFmodpos", [&](QDialog& d) {
        static_cast<TFmodpos&>(d).Beps->click();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<TFdiagram*>(window); shown && shown->isVisible())
                plot = shown;
        if (plot && QTest::qWaitForWindowExposed(plot)) {
            EXPECT_EQ(plot->windowHandle()->transientParent(), d.windowHandle()) << "in front of the dialog";
            QTest::mouseMove(plot->windowHandle(), plot->graph->mapTo(plot, plot->graph->rect().center()));
            cursorText = plot->findChild<QLabel*>("StatusPanel")->text();
        }
        d.reject();
    });
    dialog->exec();
    ASSERT_TRUE(plot) << "no ε(x) plot opened";
    EXPECT_TRUE(cursorText.startsWith("X=")) << cursorText.toStdString();
    dialog.reset();
    EXPECT_FALSE(plot);
}

// The same seed gives the same model; an empty field draws a seed, which is
// kept so that the commit repeats the preview.
TEST_F(TFmodposTest, ThermalVibrationsRepeatTheirSeed)
{
    const auto committed = [this](const ModifySettings& settings) {
        Workbench wb;
        wb.model = builtModel({});
        grainex::testing::RecordingHost host;
        EXPECT_TRUE(wb.modify(settings, host));
        return wb.model.nodesMod;
    };
    auto first = openDialog();
    first->Eseed->setText("42");
    first->Bthermal->click();
    auto second = openDialog();
    second->Eseed->setText("42");
    second->Bthermal->click();
    ASSERT_TRUE(first->applied() && first->applied()->thermal && second->applied());
    EXPECT_EQ(first->applied()->thermal->seed, 42u);
    EXPECT_TRUE(first->Memo->toPlainText().contains("random seed: 42"));
    EXPECT_EQ(committed(*first->applied()), committed(*second->applied()));

    second->Eseed->clear();
    second->Bthermal->click();
    const auto drawn = second->applied()->thermal->seed;
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(second->Memo->toPlainText().contains(QString("random seed: %1").arg(*drawn)));

    ModalAnswers answers;
    second->Eseed->setText("-1");
    second->Bthermal->click();
    EXPECT_EQ(answers.texts.size(), 1);
    EXPECT_EQ(second->applied()->thermal->seed, drawn) << "a refused seed applies nothing";
}

// "Save list" writes the ε of the sections; a preset slot assigned to that
// file lays the sections out evenly and takes the ε back.
TEST_F(TFmodposTest, ShellsFileRoundTripThroughAPreset)
{
    auto d = openDialog();
    d->BaddThree->click();
    const QString eps[] = {"1.5", "-2", "0", "0.25"};
    for (int r = 0; r < 4; ++r)
        typeCell(d->StrGrid, r, 4, eps[r]);
    const fs::path file = folder_ / "profile.shl";
    ASSERT_TRUE(d->saveList(qpath(file)));
    {
        ModalAnswers answers([&](QFileDialog& dialog) {
            typeFileName(dialog, qpath(file));
            static_cast<QDialog&>(dialog).accept();
        });
        emit d->TBpreset[2]->customContextMenuRequested({1, 1});
    }
    d->Bclear->click();
    d->TBpreset[2]->click();
    ASSERT_EQ(d->StrGrid->rowCount(), 4);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(cell(d->StrGrid, r, 4), eps[r]);
    EXPECT_EQ(cell(d->StrGrid, 1, 1), "7.5");

    ModalAnswers answers;
    d->TBpreset[0]->click();
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_EQ(answers.texts[0], "The 1 slot is empty. Click on it the right mouse button and assign a file");
    EXPECT_EQ(d->StrGrid->rowCount(), 4);
}

// A double click on a section's band edits its ε in "Feps"; right of the last
// slider there is no section and nothing opens.
TEST_F(TFmodposTest, DoubleClickOnTheBandEditsTheSection)
{
    auto d = openDialog();
    d->BaddOne->click();
    typeCell(d->StrGrid, 1, 1, "11.25");  // the last slider at 75 % of the strip
    const int width = d->ShellsPanel->width();
    const int y = grainex::ui::TShellsPanel::bandTop() + 5;
    const struct {
        double at;
        bool opens;
        int row;
    } clicks[] = {{0.1, true, 0}, {0.6, true, 1}, {0.9, false, -1}};
    for (const auto& click : clicks) {
        bool opened = false;
        const auto looked = answerModal("Feps", [&](QDialog& feps) {
            opened = true;
            control<QLineEdit>(feps, "Eeps")->setText("4");
            feps.accept();
        });
        QTest::mouseDClick(d->ShellsPanel, Qt::LeftButton, {}, QPoint(static_cast<int>(click.at * width), y));
        ASSERT_TRUE(QTest::qWaitFor([&] { return *looked; }));
        EXPECT_EQ(opened, click.opens) << click.at;
        if (click.row >= 0) {
            EXPECT_EQ(cell(d->StrGrid, click.row, 4), "4");
        }
        typeCell(d->StrGrid, 0, 4, "0");
        typeCell(d->StrGrid, 1, 4, "0");
    }
}

TEST_F(TFmodposTest, DraggedSliderMovesTheSectionsRadius)
{
    auto d = openDialog();
    d->BaddOne->click();
    const int width = d->ShellsPanel->width();
    const QPoint slider(static_cast<int>(d->ShellsPanel->centres()[0]), 4);
    QTest::mousePress(d->ShellsPanel, Qt::LeftButton, {}, slider);
    QTest::mouseMove(d->ShellsPanel, QPoint(width / 4, 4));
    QTest::mouseMove(d->ShellsPanel, QPoint(width + 40, 4));  // past the next slider: refused
    QTest::mouseRelease(d->ShellsPanel, Qt::LeftButton, {}, QPoint(width + 40, 4));
    EXPECT_NEAR(cell(d->StrGrid, 0, 1).toDouble(), 15.0 * (width / 4) / width, 1e-5);
    EXPECT_TRUE(d->ShellsPanel->label(0).startsWith("r=" + cell(d->StrGrid, 0, 1) + ", "));
    EXPECT_NE(lastMemoLine(d->Memo), "update failure");
}

class TFoscshellTest : public TFmodposTest {};

TEST_F(TFoscshellTest, FormulaPlotGivesNTimesMBars)
{
    TFoscshell tool(nullptr, 10, config(), folder_.string());
    EXPECT_TRUE(tool.Memo->toPlainText().startsWith("grain radius: 10"));
    EXPECT_FALSE(tool.BOK->isEnabled());
    tool.EN->setText("3");
    tool.EM->setText("4");
    tool.Bplot->click();
    EXPECT_EQ(tool.bars().size(), 12u);
    EXPECT_TRUE(tool.BOK->isEnabled());
    EXPECT_EQ(tool.graph->diagramCount(), 12);
}

// The manual page's table through its buttons, saved and read back by a new
// tool, which opens the last file itself.
TEST_F(TFoscshellTest, ManualTableRoundTripThroughOsmFile)
{
    const fs::path file = folder_ / "waves.osm";
    std::vector<std::vector<QString>> saved;
    {
        TFoscshell tool(nullptr, 10, config(), folder_.string());
        emit tool.BaddOne->customContextMenuRequested({1, 1});  // two rows of the default pattern
        emit tool.BaddOne->customContextMenuRequested({1, 1});
        ASSERT_EQ(tool.StrGrid->rowCount(), 3);
        tool.StrGrid->item(0, 3)->setText("2.5");  // copied into the next row's Xmin
        EXPECT_EQ(cell(tool.StrGrid, 1, 2), "2.5");
        {
            ModalAnswers answers([&](QFileDialog& dialog) {
                typeFileName(dialog, qpath(file));
                static_cast<QDialog&>(dialog).accept();
            });
            tool.Bsave->click();
        }
        ASSERT_TRUE(fs::exists(file));
        for (int r = 0; r < 3; ++r) {
            saved.emplace_back();
            for (int c = 0; c < 6; ++c)
                saved.back().push_back(cell(tool.StrGrid, r, c));
        }
        tool.PCpages->setCurrentIndex(1);
        tool.Bplot->click();
        ASSERT_TRUE(tool.BOK->isEnabled());
        tool.BOK->click();  // remembers the file
    }
    TFoscshell again(nullptr, 10, config(), folder_.string());
    ASSERT_EQ(again.StrGrid->rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(cell(again.StrGrid, r, c), saved[r][c]) << r << "," << c;
    EXPECT_EQ(again.Lfile->text(), qpath(file));

    std::ofstream(folder_ / "bad.osm") << "size: 2\r\n1\t1\t0\t5\t2\t0\r\n";
    ModalAnswers answers;
    EXPECT_FALSE(again.openFile(qpath(folder_ / "bad.osm")));
    EXPECT_EQ(answers.texts.value(0), "ERROR. Wrong format detected, row: 2");
    EXPECT_EQ(again.Lfile->text(), "error during reading the file");
    EXPECT_EQ(again.StrGrid->rowCount(), 3);
}

// OK of the tool replaces the section table by one section per bar.
TEST_F(TFoscshellTest, OkHandsTheBarsToTheSectionTable)
{
    auto d = openDialog();
    answerModal("TFoscshell", [](QDialog& tool) {
        control<QLineEdit>(tool, "EN")->setText("2");
        control<QLineEdit>(tool, "EM")->setText("3");
        control<QPushButton>(tool, "Bplot")->click();
        control<QPushButton>(tool, "BOK")->click();
    });
    d->TBosc->click();
    ASSERT_EQ(d->StrGrid->rowCount(), 6);
    EXPECT_EQ(d->ShellsPanel->count(), 6u);
    EXPECT_EQ(cell(d->StrGrid, 5, 0), "Surface");
    EXPECT_EQ(cell(d->StrGrid, 5, 1), "15");
    EXPECT_NE(lastMemoLine(d->Memo), "update failure");
}

class TFMainModifyTest : public TFmodposTest {
protected:
    std::unique_ptr<TFMain> openWindow()
    {
        auto w = std::make_unique<TFMain>();
        EXPECT_TRUE(w->readElementTable(grainex::programFolder()));
        EXPECT_TRUE(w->readConfig(config(), FirstStartPaths{folder_, grainex::programFolder(), folder_ / "tmp"}));
        w->show();
        auto* element = control<QComboBox>(*w, "CBoxElemL");
        element->setCurrentIndex(element->findText("Cu"));
        emit element->activated(element->currentIndex());
        control<QLineEdit>(*w, "Eradius")->setText("10");
        return w;
    }
    static QString logText(const TFMain& w) { return control<QPlainTextEdit>(w, "Memo")->toPlainText(); }
    // Opens "Modify", applies ε = 2 % to the one section and closes with the button.
    static void modifyAndClose(TFMain& w, const char* closeButton)
    {
        answerModal("TFmodpos", [closeButton](QDialog& d) {
            typeCell(control<QTableWidget>(d, "StrGrid"), 0, 4, "2");
            control<QPushButton>(d, "Bmodify")->click();
            control<QPushButton>(d, closeButton)->click();
        });
        control<QPushButton>(w, "Bmodify")->click();
    }
};

// An hcp sphere built with u = 0.6 and c/a = 0.9, where u·a/√3 is not u·c:
// the model keeps the u of the build, and after "Modify" every partner still
// stands u·c above its strained lattice atom.
TEST_F(TFMainModifyTest, HcpPartnersKeepTheHeightOfTheBuild)
{
    auto w = openWindow();
    control<QRadioButton>(*w, "RBhcp")->click();
    answerModal("TFhcp", [](QDialog& dialog) {
        auto& d = static_cast<grainex::ui::TFhcp&>(dialog);
        for (const auto& [edit, value] : {std::pair{d.params[kHcpCa], "0.9"}, std::pair{d.Eprc, "0.6"}}) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, value);
        }
        d.periodicButtons[0]->click();  // AB
        d.BOK->click();
    });
    control<QPushButton>(*w, "Bbuild")->click();
    const GrainModel& grain = w->workbench().model;
    ASSERT_EQ(grain.grainPrm.structure, kStructHcp);
    EXPECT_EQ(grain.hcpPrm.u, 0.6);
    EXPECT_NEAR(grain.hcpPrm.c / grain.hcpPrm.a, 0.9, 1e-6);

    modifyAndClose(*w, "BOK");
    ASSERT_TRUE(grain.currIsModified);
    const std::size_t half = grain.nodesMod.size() / 2;
    ASSERT_EQ(half, sublatticeStart(grain));
    for (std::size_t i = half; i < grain.nodesMod.size(); ++i) {
        const StGrainNode &partner = grain.nodesMod[i], &lattice = grain.nodesMod[i - half];
        ASSERT_NEAR(partner.x, lattice.x, 1e-12) << i;
        ASSERT_NEAR(partner.y, lattice.y, 1e-12) << i;
        ASSERT_NEAR(partner.z - lattice.z, 0.6 * grain.hcpPrm.c, 1e-12) << i;
    }
    EXPECT_NE(grain.nodesMod, grain.nodesIni) << "the lattice atoms moved";
}

TEST_F(TFMainModifyTest, ModifyIsOfferedForABuiltSphereOnly)
{
    auto w = openWindow();
    auto* modify = control<QPushButton>(*w, "Bmodify");
    EXPECT_FALSE(modify->isEnabled()) << "no model yet";
    control<QPushButton>(*w, "Bbuild")->click();
    EXPECT_TRUE(modify->isEnabled());
    control<QLineEdit>(*w, "Eradius")->setText("12");
    EXPECT_FALSE(modify->isEnabled()) << "waits for a build of the new size";
    control<QRadioButton>(*w, "RBcube")->click();
    control<QPushButton>(*w, "Bbuild")->click();
    EXPECT_FALSE(modify->isEnabled()) << "a cube";
}

TEST_F(TFMainModifyTest, CancelKeepsTheModelAndOkCommitsIt)
{
    auto w = openWindow();
    control<QPushButton>(*w, "Bbuild")->click();
    const NodeList idealNodes = w->workbench().model.nodesMod;
    const std::size_t atoms = w->workbench().model.nodesIni.size();
    const double idealMaxDist = w->workbench().model.grainPrm.maxDist;
    const QString log = logText(*w);
    const QString stop = control<QLineEdit>(*w, "EgrStop")->text();

    modifyAndClose(*w, "BCancel");
    EXPECT_EQ(w->workbench().model.nodesMod, idealNodes);
    EXPECT_EQ(w->workbench().model.grainPrm.maxDist, idealMaxDist);
    EXPECT_FALSE(w->workbench().model.currIsModified);
    EXPECT_EQ(logText(*w), log);
    EXPECT_EQ(control<QLineEdit>(*w, "EgrStop")->text(), stop);

    modifyAndClose(*w, "BOK");
    const GrainModel& modified = w->workbench().model;
    ASSERT_TRUE(modified.currIsModified);
    EXPECT_EQ(modified.nodesMod.size(), atoms);
    EXPECT_NEAR(modified.grainPrm.maxDist, idealMaxDist * 1.02, 1e-4);
    ASSERT_EQ(modified.shells.size(), 1u);
    EXPECT_EQ(modified.shells[0].eps, 2);
    EXPECT_TRUE(logText(*w).contains(" ** parameters after modification"));
    EXPECT_TRUE(logText(*w).contains("** List of shells: "));
    EXPECT_EQ(control<QLineEdit>(*w, "EgrStop")->text().toStdString(), float2str(modified.grainPrm.maxDist));

    // Reopened, the dialog shows the committed profile.
    answerModal("TFmodpos", [](QDialog& d) {
        EXPECT_EQ(cell(control<QTableWidget>(d, "StrGrid"), 0, 4), "2");
        control<QPushButton>(d, "BCancel")->click();
    });
    control<QPushButton>(*w, "Bmodify")->click();
}

}  // namespace
