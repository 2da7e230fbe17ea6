// The main window's "RDH" and "δ(r)" tabs and its pattern, G(r) and δ(r)
// files, on the offscreen platform: the runs through their buttons with their
// diagrams, STOP, the saves and the loads, failed loads that keep the result,
// and which commands the results enable.
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

#include "app/ui/tfmain.h"
#include "common/program_folder.h"
#include "common/run_hold.h"
#include "plot/ui/tfdiagram.h"
#include "support/main_window_driver.h"
#include "support/modal_answers.h"
#include "support/temp_folder.h"

using grainex::FirstStartPaths;
using grainex::ui::TFdiagram;
using namespace grainex::testing;
namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = GRAINEX_FIXTURES_DIR;

QAction* action(const TFMain& w, const char* name)
{
    return child<QAction>(w, name);
}

int diagramCount(const TFMain& w)
{
    return int(w.findChildren<TFdiagram*>(QString(), Qt::FindDirectChildrenOnly).size());
}

struct CommandRun {
    QStringList filters;  // of the file dialog, when one came up
    QString suffix;
    QStringList boxes;  // texts of the message boxes, in order
};

// Triggers the command, answers its file dialog with the file (an empty name
// cancels it), closes every message box with OK and waits for the file's read.
CommandRun runCommand(TFMain& w, const char* name, const QString& file)
{
    CommandRun run;
    ModalAnswers answers([&](QFileDialog& dialog) {
        run.filters = dialog.nameFilters();
        run.suffix = dialog.defaultSuffix();
        if (file.isEmpty())
            return;
        dialog.setDirectory(QFileInfo(file).absolutePath());
        QVERIFY(typeFileName(dialog, QFileInfo(file).fileName()));
        static_cast<QDialog&>(dialog).accept();
    });
    action(w, name)->trigger();
    waitForFileRead(w);
    run.boxes = answers.texts;
    return run;
}

}  // namespace

class TFMainRdhTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir;
    fs::path folder;
    std::unique_ptr<TFMain> window;

    // The built copper sphere becomes the modified model too, read back from
    // its nodes file: δ(r) can run.
    void sphereAsModifiedModel(TFMain& w, const QString& radius)
    {
        buildCopperSphere(w, radius);
        QVERIFY(!button(w, "Bdeltar")->isEnabled());
        const fs::path nodes = folder / "sphere.ndl";
        QVERIFY(runCommand(w, "MIsavenodes", qpath(nodes)).boxes.isEmpty());
        QVERIFY(runCommand(w, "MIopenNodesDelta", qpath(nodes)).boxes.isEmpty());
        QCOMPARE(w.workbench().model.nodesMod.size(), w.workbench().model.nodesIni.size());
        QVERIFY(button(w, "Bdeltar")->isEnabled());
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        folder = fs::path(dir->path().toStdString());
        const fs::path ini = folder / "grainex64.ini";
        std::ofstream(ini, std::ios::binary) << "[aux]\r\ndataDir=" << folder.string() << "\r\n";
        window = std::make_unique<TFMain>();
        QVERIFY(window->readElementTable(grainex::programFolder()));
        QVERIFY(window->readConfig(ini, FirstStartPaths{folder, grainex::programFolder(), folder / "tmp"}));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        window.reset();
        dir.reset();
    }

    // The RDH replaces the main histogram as a PDH does: one distance from
    // the centre to every other atom, its diagram, the save and the pattern.
    void theRdhButton()
    {
        TFMain& w = *window;
        QVERIFY(!button(w, "Brdh")->isEnabled());
        buildCopperSphere(w, "6");
        QVERIFY(button(w, "Brdh")->isEnabled());
        button(w, "ChBshowPdh")->setChecked(true);
        runToTheEnd(w, "Brdh");
        const grainex::StResPdh& rdh = w.workbench().pdh;
        QCOMPARE(rdh.kind, 1);
        const auto& h = rdh.hist[0];
        QCOMPARE(std::accumulate(h.begin(), h.end(), 0.0), double(w.workbench().model.grainPrm.numOfAtoms - 1));
        QVERIFY(logLines(w).contains("... RDH CALCULATIONS ..."));
        QCOMPARE(diagramCount(w), 1);
        for (const char* name : {"Bpdhgraph", "Bdiff", "Brdh", "Bpdh"})
            QVERIFY2(button(w, name)->isEnabled(), name);
        QVERIFY(action(w, "MIsavehistogram")->isEnabled());
    }

    void theDeltaButton_data()
    {
        QTest::addColumn<bool>("normalised");
        QTest::addColumn<bool>("show");
        QTest::newRow("in Å, shown") << false << true;
        QTest::newRow("normalised, not shown") << true << false;
    }
    // An unmodified copy gives 0 in every bin; "normalised" ends the r axis at
    // 1; the result enables its diagram and its save, which writes the table.
    void theDeltaButton()
    {
        QFETCH(bool, normalised);
        QFETCH(bool, show);
        TFMain& w = *window;
        sphereAsModifiedModel(w, "6");
        QVERIFY(!button(w, "Bdrgraph")->isEnabled());
        QVERIFY(!action(w, "MIsaveDelta")->isEnabled());
        button(w, "ChBnormalised")->setChecked(normalised);
        button(w, "ChBshowDr")->setChecked(show);
        runToTheEnd(w, "Bdeltar");
        const grainex::StResPdh& delta = w.workbench().delta;
        QVERIFY(delta.present());
        for (const double value : delta.hist[0])
            QCOMPARE(value, 0.0);
        if (normalised)
            QCOMPARE(delta.distances[delta.nbins() - 1], 1.0);
        else  // each r is the lower edge of its bin
            for (const double r : delta.distances)
                QCOMPARE(r / 0.0625, std::round(r / 0.0625));
        QVERIFY(logLines(w).contains("... Delta(r) CALCULATIONS ..."));
        QCOMPARE(diagramCount(w), show ? 1 : 0);
        QVERIFY(button(w, "Bdrgraph")->isEnabled());
        button(w, "Bdrgraph")->click();
        QCOMPARE(diagramCount(w), show ? 2 : 1);

        QVERIFY(action(w, "MIsaveDelta")->isEnabled());
        const CommandRun save = runCommand(w, "MIsaveDelta", qpath(folder / "d"));
        QCOMPARE(save.filters, QStringList{"Delta(r)/r files (*.dr)"});
        QVERIFY(save.boxes.isEmpty());
        const std::string text = fileText(folder / "d.dr");
        QVERIFY(text.find("# r\tD(r)\r\n") != std::string::npos);
        const QStringList lines = logLines(w);
        QCOMPARE(lines.mid(lines.size() - 4), (QStringList{"............", "Delta(r)/r data were saved to file:",
                                                           qpath(folder / "d.dr"), "............"}));
    }

    // STOP ends δ(r) at its next pair: the result is empty and the frame
    // closes as for every run.
    void stopEndsADeltaRun()
    {
        TFMain& w = *window;
        sphereAsModifiedModel(w, "6");
        ModalAnswers boxes;
        // The run waits in its pair loop until STOP: its frame shows, and its
        // gauge the pairs done.
        const grainex::RunHold hold;
        startHeld(w, "Bdeltar", hold);
        QVERIFY(button(w, "Bstop")->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(child<QProgressBar>(w, "Progress")->value() > 0, 30000);
        QVERIFY(!button(w, "Bdeltar")->isEnabled());
        button(w, "Bstop")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w.getActiveThreadStatus(), 30000);
        QCOMPARE(boxes.texts, QStringList{"calculations terminated"});
        QVERIFY(!w.workbench().delta.present());
        QVERIFY(!button(w, "Bdrgraph")->isEnabled());
        QVERIFY(!action(w, "MIsaveDelta")->isEnabled());
        QVERIFY(button(w, "Bdeltar")->isEnabled());
        QCOMPARE(logLines(w).constLast(), QString("---------------------"));
    }

    void savesWriteTheChosenForm_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("run");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QString>("choices");     // of the pattern's columns
        QTest::addColumn<QString>("firstLines");  // what the file begins with after its header, if it has one
        const QStringList patterns{"Difraction pattern files (*.diff)", "Difraction pattern files (*.dat)"};
        const QStringList grs{"G(r) files (*.gr)", "Syntetic (*.dat)"};
        QTest::newRow("pattern file") << "MIsavediff"
                                      << "F4"
                                      << "Bdiff"
                                      << "p.diff" << patterns << "RBq RBs"
                                      << "#lambda: λ\r\n#Q\tS\r\n";
        QTest::newRow("pattern, other name") << "MIsavediff"
                                             << "F4"
                                             << "Bdiff"
                                             << "p.dat" << patterns << "RBangle RBi"
                                             << "#2*Theta\tI\r\n";
        QTest::newRow("G(r) file") << "MIsavegr"
                                   << "F5"
                                   << "Bgr"
                                   << "g.gr" << grs << "RBlorch"
                                   << "#wf:\t1\r\n";
        QTest::newRow("G(r), other name") << "MIsavegr"
                                          << "F5"
                                          << "Bgr"
                                          << "g.dat" << grs << "RBboxcar"
                                          << "0";
    }
    // Each save is enabled by its result and writes the form its name chooses.
    void savesWriteTheChosenForm()
    {
        QFETCH(QString, command);
        QFETCH(QString, keys);
        QFETCH(QString, run);
        QFETCH(QString, name);
        QFETCH(QStringList, filters);
        QFETCH(QString, choices);
        QFETCH(QString, firstLines);
        TFMain& w = *window;
        QCOMPARE(action(w, qPrintable(command))->shortcut(), QKeySequence(keys));
        buildCopperSphere(w, "5");
        QVERIFY(!action(w, qPrintable(command))->isEnabled());
        runToTheEnd(w, "Bpdh");
        runToTheEnd(w, qPrintable(run));
        QVERIFY(action(w, qPrintable(command))->isEnabled());
        for (const QString& choice : choices.split(' '))
            button(w, qPrintable(choice))->setChecked(true);
        firstLines.replace("λ", field(w, "Elambda")->text());
        const CommandRun save = runCommand(w, qPrintable(command), qpath(folder / name.toStdString()));
        QCOMPARE(save.filters, filters);
        QVERIFY2(save.boxes.isEmpty(), qPrintable(save.boxes.join('\n')));
        const std::string text = fileText(folder / name.toStdString());
        // A header starts with "#"; without one a pattern starts with its
        // column titles, G(r) with its first point.
        if (name.endsWith(".dat"))
            QVERIFY2(text.starts_with(firstLines.toStdString()), text.c_str());
        else
            QVERIFY2(text.starts_with("#") && text.find(firstLines.toStdString()) != std::string::npos, text.c_str());
        QCOMPARE(logLines(w).constLast(), QString("............"));
    }

    // A loaded pattern and G(r) are shown and enable what they serve; a file
    // refused afterwards keeps them.
    void loadsAndFailedLoads_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("good");
        QTest::addColumn<QString>("bad");
        QTest::newRow("pattern, unknown element") << "MIopendiff"
                                                  << "diff/s_over_q.diff"
                                                  << "diff/unknown_element.diff";
        QTest::newRow("pattern, no points") << "MIopendiff"
                                            << "diff/s_over_q.diff"
                                            << "diff/zero_points.diff";
        QTest::newRow("pattern, short") << "MIopendiff"
                                        << "diff/s_over_q.diff"
                                        << "diff/short.diff";
        QTest::newRow("G(r), short") << "MIopengr"
                                     << "gr/lorch.gr"
                                     << "gr/short.gr";
        QTest::newRow("G(r), no points") << "MIopengr"
                                         << "gr/lorch.gr"
                                         << "gr/zero_points.gr";
    }
    void loadsAndFailedLoads()
    {
        QFETCH(QString, command);
        QFETCH(QString, good);
        QFETCH(QString, bad);
        TFMain& w = *window;
        const bool pattern = command == "MIopendiff";
        const auto points = [&] {
            const grainex::Workbench& wb = w.workbench();
            return pattern ? std::vector<double>(wb.pattern.sNorm.begin(), wb.pattern.sNorm.end())
                           : std::vector<double>(wb.gr.g.begin(), wb.gr.g.end());
        };
        const fs::path goodFile = kFixtures / good.toStdString();
        const CommandRun open = runCommand(w, qPrintable(command), qpath(goodFile));
        QVERIFY2(open.boxes.isEmpty(), qPrintable(open.boxes.join('\n')));
        QVERIFY(logLines(w).contains("data loaded from file: " + qpath(goodFile)));
        const std::vector<double> loaded = points();
        QVERIFY(!loaded.empty());
        if (pattern) {
            QVERIFY(button(w, "RBq")->isChecked());
            QVERIFY(button(w, "RBs")->isChecked());
            QCOMPARE(field(w, "EgrStop")->text(), QString("0"));
            QVERIFY(button(w, "Bgr")->isEnabled());
            QVERIFY(button(w, "Bdiffgraph")->isEnabled());
            QVERIFY(action(w, "MIsavediff")->isEnabled());
        } else {
            QVERIFY(button(w, "Bgrgraph")->isEnabled());
            QVERIFY(action(w, "MIsavegr")->isEnabled());
        }

        const fs::path badFile = kFixtures / bad.toStdString();
        runCommand(w, qPrintable(command), qpath(badFile));
        QVERIFY(logLines(w).contains("An error occurred during reading: " + qpath(badFile)));
        QVERIFY(points() == loaded);
        QVERIFY(button(w, pattern ? "Bdiffgraph" : "Bgrgraph")->isEnabled());
    }

    // The open commands' dialogs; cancelling "Open G(r) file" is logged.
    void theOpenDialogs()
    {
        TFMain& w = *window;
        QCOMPARE(action(w, "MIopendiff")->shortcut(), QKeySequence("Ctrl+F4"));
        const CommandRun diff = runCommand(w, "MIopendiff", "");
        QCOMPARE(diff.filters, (QStringList{"Difraction files (*.diff)", "Difraction S(Q) files (*.dat)"}));
        const CommandRun gr = runCommand(w, "MIopengr", "");
        QCOMPARE(gr.filters, QStringList{"G(r) files (*.gr)"});
        QCOMPARE(logLines(w).constLast(), QString("● data loading canceled"));
    }
};

QTEST_MAIN(TFMainRdhTest)
#include "tfmain_rdh_test.moc"
