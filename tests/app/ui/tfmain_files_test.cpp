// The main window's nodes and histogram files through its File menu, on the
// offscreen platform: every format opened, failed loads that change nothing,
// the node file slots, the save dialog's file description, the histogram
// summary and its diagrams, the dialogs' filters, and the reading thread.
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <sstream>

#include "app/ui/ext_save_dialog.h"
#include "app/ui/tffiledescription.h"
#include "app/ui/tfmain.h"
#include "common/ini_file.h"
#include "common/program_folder.h"
#include "common/run_hold.h"
#include "plot/ui/tfdiagram.h"
#include "support/main_window_driver.h"
#include "support/modal_answers.h"
#include "support/temp_folder.h"

using grainex::FirstStartPaths;
using grainex::ui::TFdiagram;
using grainex::ui::TFfiledescription;
using namespace grainex::testing;
namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = GRAINEX_FIXTURES_DIR;
constexpr const char* kEmptySlot = "empty (click on me)";
constexpr const char* kLoaded = "  *** data were loaded ***";

QAction* action(const TFMain& w, const char* name)
{
    return child<QAction>(w, name);
}

std::vector<TFdiagram*> diagramWindows(const TFMain& w)
{
    const QList<TFdiagram*> found = w.findChildren<TFdiagram*>(QString(), Qt::FindDirectChildrenOnly);
    return {found.begin(), found.end()};
}

// What a file dialog showed when it came up.
struct SeenDialog {
    bool asked = false;
    QString title, directory, suffix, name;
    QStringList filters;
    bool native = true;
    QString extraButton;  // the caption of the save dialog's description button
};

struct CommandRun {
    SeenDialog dialog;
    QStringList boxes;  // texts of the message boxes, in order
};

// The user goes to the file's folder, types its name and presses Open or Save.
void answer(QFileDialog& dialog, const QString& file)
{
    const QFileInfo chosen(file);
    dialog.setDirectory(chosen.absolutePath());
    QVERIFY(typeFileName(dialog, chosen.fileName()));
    static_cast<QDialog&>(dialog).accept();
}

SeenDialog seen(const QFileDialog& dialog)
{
    SeenDialog s;
    s.asked = true;
    s.title = dialog.windowTitle();
    s.directory = dialog.directory().absolutePath();
    s.suffix = dialog.defaultSuffix();
    s.filters = dialog.nameFilters();
    s.native = !dialog.testOption(QFileDialog::DontUseNativeDialog);
    if (const auto* name = dialog.findChild<QLineEdit*>("fileNameEdit"))
        s.name = name->text();
    if (const auto* extra = dialog.findChild<QPushButton*>("BaddDescription"))
        s.extraButton = extra->text();
    return s;
}

// Triggers the command, answers its file dialog with the file (an empty one
// cancels it) after prepare has acted on the dialog, closes every message box
// with OK, and waits until what was read is in place.
CommandRun runCommand(TFMain& w, const char* name, const QString& file,
                      const std::function<void(QFileDialog&)>& prepare = {})
{
    CommandRun run;
    ModalAnswers answers([&](QFileDialog& dialog) {
        run.dialog = seen(dialog);
        if (prepare)
            prepare(dialog);
        if (!file.isEmpty())
            answer(dialog, file);
    });
    action(w, name)->trigger();
    waitForFileRead(w);
    run.boxes = answers.texts;
    return run;
}

// Names and positions of the atoms, in list order.
QStringList atoms(const grainex::NodeList& nodes)
{
    QStringList texts;
    for (const grainex::StGrainNode& node : nodes)
        texts << QString("%1 %2 %3 %4").arg(QString::fromStdString(node.atomName)).arg(node.x).arg(node.y).arg(node.z);
    return texts;
}

// The atoms of a nodes fixture as the reader gives them; none for no name.
QStringList fixtureAtoms(const QString& name)
{
    struct Quiet : grainex::CalcHost {
        void log(const std::string&) override {}
        void msgDlgErr(const std::string& text) override { qWarning("%s", text.c_str()); }
        void warningTone(int, int) override {}
    } host;
    grainex::NodesLoad load;
    if (!name.isEmpty() &&
        !grainex::openNodesFile((kFixtures / "nodes" / name.toStdString()).string(), {}, {}, host, load))
        qWarning("the fixture cannot be read");
    return atoms(load.nodes);
}

// Everything a failed load must leave as it was.
struct WindowState {
    grainex::NodeList nodes;
    grainex::StGrainPrm grain;
    std::vector<double> histogram;
    double binWidth = 0;
    QStringList texts;
    std::vector<bool> checked, enabled;

    static WindowState of(const TFMain& w)
    {
        WindowState s;
        const grainex::Workbench& wb = w.workbench();
        s.nodes = wb.model.currNodes();
        s.grain = wb.model.grainPrm;
        if (wb.pdh.present())
            s.histogram.assign(wb.pdh.hist[0].begin(), wb.pdh.hist[0].end());
        s.binWidth = wb.pdh.binWidth;
        for (const char* name : {"Elp", "Eradius", "EbinWidth", "EgrStop"})
            s.texts << field(w, name)->text();
        for (const char* name : {"RBmonoatom", "RBbiatom", "RBsc", "RBbcc", "RBfcc", "RBdiam", "RBsphere", "RBcube"})
            s.checked.push_back(button(w, name)->isChecked());
        for (const char* name : {"Bpdh", "Bdiff", "Bgr", "Bpdhgraph"})
            s.enabled.push_back(button(w, name)->isEnabled());
        for (const char* name : {"MIsavenodes", "MIsavehistogram"})
            s.enabled.push_back(action(w, name)->isEnabled());
        return s;
    }
    bool operator==(const WindowState& o) const
    {
        const auto samePositions = [](const grainex::NodeList& a, const grainex::NodeList& b) {
            return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& p, const auto& q) {
                return p.atomName == q.atomName && p.x == q.x && p.y == q.y && p.z == q.z;
            });
        };
        return samePositions(nodes, o.nodes) && grain.radius == o.grain.radius && grain.lattPrm == o.grain.lattPrm &&
               grain.atomName1 == o.grain.atomName1 && grain.numOfAtoms == o.grain.numOfAtoms &&
               histogram == o.histogram && binWidth == o.binWidth && texts == o.texts && checked == o.checked &&
               enabled == o.enabled;
    }
};

}  // namespace

class TFMainFilesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir;
    fs::path folder;
    std::unique_ptr<TFMain> window;

    fs::path ini() const { return folder / "config" / "grainex64.ini"; }

    // A window on the configuration file, which starts with the given text.
    std::unique_ptr<TFMain> openWindow(const std::string& iniText = "")
    {
        fs::create_directories(ini().parent_path());
        std::ofstream(ini(), std::ios::binary) << iniText;
        auto w = std::make_unique<TFMain>();
        if (!w->readElementTable(grainex::programFolder()) ||
            !w->readConfig(ini(), FirstStartPaths{folder, grainex::programFolder(), folder / "tmp"}))
            qFatal("the window cannot start");
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qFatal("the window is not shown");
        return w;
    }

    // A copper sphere of 6 Å with its histogram.
    void copperHistogram(TFMain& w)
    {
        buildCopperSphere(w, "6");
        runToTheEnd(w, "Bpdh");
        QVERIFY(w.workbench().pdh.present());
    }

    void writeKey(const char* section, const char* key, const char* value)
    {
        grainex::IniFile file;
        file.load(ini());
        file.writeString(section, key, value);
        std::string error;
        QVERIFY2(file.save(ini(), error), error.c_str());
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        folder = fs::path(dir->path().toStdString());
        window = openWindow("[aux]\r\ndataDir=" + folder.string() + "\r\n");
    }
    void cleanup()
    {
        window.reset();
        dir.reset();
    }

    void eachNodesFormatOpens_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("openedAs");  // the name it is copied to; empty: opened where it is
        QTest::addColumn<int>("atoms");
        QTest::addColumn<QString>("names");  // first and last after sorting
        QTest::addColumn<QString>("lattice");
        QTest::addColumn<QString>("radius");
        QTest::addColumn<QString>("checks");     // structure choices checked afterwards
        QTest::addColumn<QString>("generator");  // the model's, which the nodes name in saved headers
        QTest::newRow("ndl") << "good.ndl"
                             << "" << 3 << "Cu Cu"
                             << "3.615"
                             << "2"
                             << "RBmonoatom RBfcc RBsphere"
                             << "xyz";
        QTest::newRow("xyz, two kinds") << "extended.xyz"
                                        << "" << 4 << "S Zn"
                                        << "3.61"
                                        << "3.82"
                                        << "RBbiatom RBdiam"
                                        << "xyz";
        QTest::newRow("hcp") << "mixed_line_ends.hcp"
                             << "" << 3 << "Co Co"
                             << "3.615"
                             << "2"
                             << "RBmonoatom RBhcp RBcylind"
                             << "xyz";
        QTest::newRow("CONFIG") << "CONFIG_velocities"
                                << "CONFIG" << 3 << "Au Cu"
                                << "3.61"
                                << "2.55"
                                << "RBbiatom RBdiam"
                                << "xyz";
        QTest::newRow("poly") << "CONFIG_velocities"
                              << "grain.poly" << 3 << "Au Cu"
                              << "3.61"
                              << "2.55"
                              << "RBbiatom RBdiam"
                              << "xyz";
        QTest::newRow("header and coordinates") << "shell_coordinates.txt"
                                                << "" << 2 << "Fe Fe"
                                                << "4.08"
                                                << "5"
                                                << "RBmonoatom RBbcc RBcube"
                                                << "bcc";
    }
    // Each replaces the copper sphere and its histogram, and the structure
    // controls show the file's model as choices a user can make: a header
    // naming hcp gives zinc blende, except for the cylinder of an hcp stack.
    // Only coordinates after a header keep the header's generator.
    void eachNodesFormatOpens()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, openedAs);
        QFETCH(int, atoms);
        QFETCH(QString, names);
        QFETCH(QString, lattice);
        QFETCH(QString, radius);
        QFETCH(QString, checks);
        QFETCH(QString, generator);
        TFMain& w = *window;
        QVERIFY(!action(w, "MIsavenodes")->isEnabled());
        QVERIFY(!action(w, "MIsavehistogram")->isEnabled());
        copperHistogram(w);
        QVERIFY(action(w, "MIsavenodes")->isEnabled());
        QVERIFY(action(w, "MIsavehistogram")->isEnabled());

        fs::path file = kFixtures / "nodes" / fixture.toStdString();
        if (!openedAs.isEmpty()) {
            fs::copy_file(file, folder / openedAs.toStdString());
            file = folder / openedAs.toStdString();
        }
        const CommandRun run = runCommand(w, "MIcustomize", qpath(file));
        QVERIFY2(run.boxes.isEmpty(), qPrintable(run.boxes.join('\n')));
        const grainex::GrainModel& model = w.workbench().model;
        QCOMPARE(int(model.currNodes().size()), atoms);
        QVERIFY(!model.currIsModified);
        QCOMPARE(QString::fromStdString(model.currNodes().front().atomName.str() + " " +
                                        model.currNodes().back().atomName.str()),
                 names);
        QCOMPARE(field(w, "Elp")->text(), lattice);
        QCOMPARE(field(w, "Eradius")->text(), radius);
        for (const QString& name : checks.split(' '))
            QVERIFY2(button(w, qPrintable(name))->isChecked() && button(w, qPrintable(name))->isEnabled(),
                     qPrintable(name));
        QCOMPARE(QString::fromStdString(model.generator->name()), generator);
        QVERIFY(logLines(w).contains(kLoaded));
        QVERIFY(logLines(w).contains("Data from file: " + qpath(file)));
        // The histogram belonged to the sphere; the loaded model can be calculated.
        QVERIFY(!w.workbench().pdh.present());
        for (const char* name : {"Bpdh", "Bdiff", "Bgr"})
            QVERIFY2(button(w, name)->isEnabled(), name);
        QVERIFY(!button(w, "Bpdhgraph")->isEnabled());
        QVERIFY(action(w, "MIsavenodes")->isEnabled());
        QVERIFY(!action(w, "MIsavehistogram")->isEnabled());
        // The next dialog starts in the file's folder.
        QCOMPARE(runCommand(w, "MIopenhist", "").dialog.directory, qpath(file.parent_path()));
    }

    // "Open nodes file for δ(r)" loads the modified model; "Save nodes" to a
    // ".bap" name writes both models and the pair file, which opens them again.
    void aPairFileKeepsTheIdealAndTheModifiedModel()
    {
        TFMain& w = *window;
        QVERIFY(runCommand(w, "MIcustomize", qpath(kFixtures / "nodes" / "good.ndl")).boxes.isEmpty());
        const grainex::NodeList ideal = w.workbench().model.nodesIni;
        // Without a modified model there is no pair to save.
        const CommandRun refused = runCommand(w, "MIsavenodes", qpath(folder / "pair.bap"));
        QCOMPARE(refused.boxes.size(), 1);
        QVERIFY(refused.boxes[0].startsWith("Error, the model has not been modified"));
        QCOMPARE(logLines(w).constLast(), QString("An error occurred during a data writing"));
        QVERIFY(!fs::exists(folder / "pair.bap"));
        // A modified model saved before: its header says so.
        std::string modified = fileText(kFixtures / "nodes" / "good.ndl");
        modified.replace(modified.find("#modified: 0"), 12, "#modified: 1");
        modified.replace(modified.find("1.8075"), 6, "1.9075");
        std::ofstream(folder / "modified.ndl", std::ios::binary) << modified;
        const CommandRun delta = runCommand(w, "MIopenNodesDelta", qpath(folder / "modified.ndl"));
        QVERIFY(delta.boxes.isEmpty());
        QCOMPARE(delta.dialog.filters,
                 (QStringList{"Node positions (*.ndl)", "XYZ files (*.xyz)", "Poly files (*.poly)", "Poly files (*)"}));
        QVERIFY(w.workbench().model.currIsModified);
        const grainex::NodeList after = w.workbench().model.nodesMod;
        QCOMPARE(w.workbench().model.nodesIni.size(), ideal.size());

        QVERIFY(runCommand(w, "MIsavenodes", qpath(folder / "pair.bap")).boxes.isEmpty());
        for (const char* written : {"pair.bap", "pair_before.ndl", "pair_after.ndl"})
            QVERIFY2(fs::exists(folder / written), written);

        auto reopened = openWindow();
        const CommandRun run = runCommand(*reopened, "MIcustomize", qpath(folder / "pair.bap"));
        QVERIFY2(run.boxes.isEmpty(), qPrintable(run.boxes.join('\n')));
        const grainex::GrainModel& model = reopened->workbench().model;
        QVERIFY(!model.currIsModified);
        const auto xs = [](const grainex::NodeList& nodes) {
            std::vector<double> x;
            for (const auto& node : nodes)
                x.push_back(node.x);
            return x;
        };
        QCOMPARE(xs(model.nodesIni), xs(ideal));
        QCOMPARE(xs(model.nodesMod), xs(after));
        QVERIFY(xs(ideal) != xs(after));
        QVERIFY(logLines(*reopened).contains("*** reading the file: " + qpath(folder / "pair.bap")));
        QVERIFY(button(*reopened, "Bpdh")->isEnabled());
    }

    void customizeOnTheDeltaPageLoadsTheModifiedModel_data()
    {
        QTest::addColumn<QString>("page");  // of the histogram tabs
        QTest::addColumn<QString>("file");  // opened after pair_before.ndl
        QTest::addColumn<QString>("ideal");
        QTest::addColumn<QString>("modified");  // empty: none
        QTest::newRow("RDH page: the ideal model") << "TSrdh"
                                                   << "pair_after.ndl"
                                                   << "pair_after.ndl"
                                                   << "";
        QTest::newRow("δ(r) page: the modified model") << "TSdelta"
                                                       << "pair_after.ndl"
                                                       << "pair_before.ndl"
                                                       << "pair_after.ndl";
        QTest::newRow("δ(r) page, pair file: both models") << "TSdelta"
                                                           << "pair.bap"
                                                           << "pair_before.ndl"
                                                           << "pair_after.ndl";
    }
    // "Customize..." with the δ(r) page in front loads the model that δ(r)
    // compares with the ideal one, which stays current; a pair file still
    // gives both. The pair's atoms are 1.85 Å apart along the axes instead of
    // 1.8075 Å: every distance grows by that ratio.
    void customizeOnTheDeltaPageLoadsTheModifiedModel()
    {
        QFETCH(QString, page);
        QFETCH(QString, file);
        QFETCH(QString, ideal);
        QFETCH(QString, modified);
        TFMain& w = *window;
        const auto fixture = [](const QString& name) { return qpath(kFixtures / "nodes" / name.toStdString()); };
        QVERIFY(runCommand(w, "MIcustomize", fixture("pair_before.ndl")).boxes.isEmpty());
        child<QTabWidget>(w, "PCpdh")->setCurrentWidget(child<QWidget>(w, qPrintable(page)));
        const CommandRun run = runCommand(w, "MIcustomize", fixture(file));
        QVERIFY2(run.boxes.isEmpty(), qPrintable(run.boxes.join('\n')));

        const grainex::GrainModel& model = w.workbench().model;
        QCOMPARE(atoms(model.nodesIni), fixtureAtoms(ideal));
        QCOMPARE(atoms(model.nodesMod), fixtureAtoms(modified));
        QVERIFY(!model.currIsModified);
        QVERIFY(button(w, "Bdeltar")->isEnabled() == !modified.isEmpty());
        if (modified.isEmpty())
            return;
        runToTheEnd(w, "Bdeltar");
        const grainex::StResPdh& delta = w.workbench().delta;
        QCOMPARE(delta.nbins(), std::size_t(1));
        QVERIFY(std::abs(delta.hist[0][0] - (1.85 / 1.8075 - 1)) < 1e-12);
    }

    void failedLoadsChangeNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");  // under the fixtures
        QTest::addColumn<QString>("box");   // the start of the message shown
        const QString nodesFailure = "An error occurred during reading, propably wrong format on position ";
        QTest::newRow("nodes: garbage") << "MIcustomize"
                                        << "nodes/garbage.ndl" << nodesFailure;
        QTest::newRow("nodes: lattice parameter 0") << "MIcustomize"
                                                    << "nodes/lattice_zero.ndl" << nodesFailure;
        QTest::newRow("nodes: fewer atoms than counted") << "MIcustomize"
                                                         << "nodes/too_few_records.xyz" << nodesFailure;
        QTest::newRow("δ(r) nodes: no atoms") << "MIopenNodesDelta"
                                              << "nodes/no_atoms.xyz" << nodesFailure;
        QTest::newRow("histogram: garbage") << "MIopenhist"
                                            << "hist/garbage.his"
                                            << "An error occurred during reading the header";
        QTest::newRow("histogram: columns") << "MIopenhist"
                                            << "hist/two_names_two_numbers.his"
                                            << "An error occurred during data reading. See Memo for information";
        QTest::newRow("histogram: truncated binary") << "MIopenhist"
                                                     << "hist/truncated.bhs"
                                                     << "Error, couldn't read data from: ";
        QTest::newRow("histogram: a summary naming itself") << "MIopenhist"
                                                            << "hist/self.hsm"
                                                            << "Error, couldn't read data from: ";
    }
    // The model, the histogram and every control stay as they were.
    void failedLoadsChangeNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(QString, box);
        TFMain& w = *window;
        copperHistogram(w);
        field(w, "EbinWidth")->setText("0.125");
        const WindowState before = WindowState::of(w);
        const CommandRun run = runCommand(w, qPrintable(command), qpath(kFixtures / file.toStdString()));
        QCOMPARE(run.boxes.size(), 1);
        QVERIFY2(run.boxes[0].startsWith(box), qPrintable(run.boxes[0]));
        QVERIFY(WindowState::of(w) == before);
        QVERIFY(!logLines(w).contains(kLoaded));
        QVERIFY(diagramWindows(w).empty());
    }

    void eachHistogramFormatOpens_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("histograms");
        QTest::addColumn<int>("bins");
        QTest::addColumn<QString>("binWidth");  // the box afterwards
        QTest::addColumn<QString>("radius");
        QTest::newRow("his") << "mono.his" << 1 << 5 << "0.0625"
                             << "10";
        QTest::newRow("lhs, three histograms") << "zns_mixed_ends.lhs" << 3 << 4 << "0.0625"
                                               << "10";
        // A binary file says nothing of the model: the boxes stay.
        QTest::newRow("bhs") << "mono.bhs" << 1 << 3 << "0.0625"
                             << "15";
        QTest::newRow("bhs, three histograms") << "zns.bhs" << 3 << 3 << "0.0625"
                                               << "15";
    }
    void eachHistogramFormatOpens()
    {
        QFETCH(QString, fixture);
        QFETCH(int, histograms);
        QFETCH(int, bins);
        QFETCH(QString, binWidth);
        QFETCH(QString, radius);
        TFMain& w = *window;
        const fs::path file = kFixtures / "hist" / fixture.toStdString();
        const CommandRun run = runCommand(w, "MIopenhist", qpath(file));
        QVERIFY2(run.boxes.isEmpty(), qPrintable(run.boxes.join('\n')));
        const grainex::StResPdh& pdh = w.workbench().pdh;
        QCOMPARE(int(pdh.hist.size()), histograms);
        QCOMPARE(int(pdh.nbins()), bins);
        QCOMPARE(field(w, "EbinWidth")->text(), binWidth);
        QCOMPARE(field(w, "Eradius")->text(), radius);
        QVERIFY(logLines(w).contains("data loaded from file: " + qpath(file)));
        // The pattern and G(r) can be calculated from it; there is no model to build a histogram of.
        for (const char* name : {"Bdiff", "Bgr", "Bpdhgraph"})
            QVERIFY2(button(w, name)->isEnabled(), name);
        QVERIFY(!button(w, "Bpdh")->isEnabled());
        QVERIFY(action(w, "MIsavehistogram")->isEnabled());
        QVERIFY(!action(w, "MIsavenodes")->isEnabled());
        QVERIFY(diagramWindows(w).empty());
        QCOMPARE(runCommand(w, "MIopenhist", "").dialog.directory, qpath(file.parent_path()));
    }

    void showAfterLoadOpensThePdhDiagram_data()
    {
        QTest::addColumn<bool>("showAfterLoad");
        QTest::newRow("set") << true;
        QTest::newRow("not set") << false;
    }
    void showAfterLoadOpensThePdhDiagram()
    {
        QFETCH(bool, showAfterLoad);
        window = openWindow(std::string("[aux]\r\nshowafterload=") + (showAfterLoad ? "1" : "0") + "\r\n");
        runCommand(*window, "MIopenhist", qpath(kFixtures / "hist" / "mono.his"));
        const std::vector<TFdiagram*> windows = diagramWindows(*window);
        QCOMPARE(windows.size(), std::size_t(showAfterLoad));
        if (showAfterLoad)
            QCOMPARE(windows[0]->graph->getGraphTitle(), std::string("PDH distrubution of Cu-Cu atoms"));
    }

    // A biatomic histogram saved with "Biatomic PDH in seperate files" gives
    // three files and their summary; opening the summary shows the three
    // histograms, one diagram each, "show after load" or not, and keeps the
    // last.
    void aSummaryShowsItsThreeHistograms()
    {
        TFMain& w = *window;
        choose(child<QComboBox>(w, "CBoxElemL"), "Zn");
        choose(child<QComboBox>(w, "CBoxElemR"), "S");
        button(w, "RBbiatom")->click();
        field(w, "Elp")->setText("5.41");
        retype(field(w, "Eradius"), "6");
        button(w, "Bbuild")->click();
        runToTheEnd(w, "Bpdh");
        QCOMPARE(w.workbench().pdh.hist.size(), std::size_t(3));
        writeKey("aux", "pdhsepfiles", "1");
        writeKey("aux", "showafterload", "1");
        QVERIFY(runCommand(w, "MIsavehistogram", qpath(folder / "zns.his")).boxes.isEmpty());
        for (const char* written : {"zns.ii.his", "zns.ij.his", "zns.jj.his", "zns.hsm"})
            QVERIFY2(fs::exists(folder / written), written);

        auto reopened = openWindow(fileText(ini()));
        const CommandRun run = runCommand(*reopened, "MIopenhist", qpath(folder / "zns.hsm"));
        QVERIFY2(run.boxes.isEmpty(), qPrintable(run.boxes.join('\n')));
        const std::vector<TFdiagram*> windows = diagramWindows(*reopened);
        QCOMPARE(windows.size(), std::size_t(3));
        const char* pairs[] = {"Zn-Zn", "Zn-S", "S-S"};
        for (std::size_t part = 0; part < 3; ++part) {
            QCOMPARE(windows[part]->graph->getGraphTitle(),
                     std::string("PDH distrubution of ") + pairs[part] + " atoms");
            // The compact files leave out the empty bins only.
            const std::vector<double>& y = windows[part]->graph->active().diagrams.at(0).y;
            const grainex::StDataGeneric<double>& saved = w.workbench().pdh.hist[part];
            QCOMPARE(std::accumulate(y.begin(), y.end(), 0.0), std::accumulate(saved.begin(), saved.end(), 0.0));
        }
        const grainex::StResPdh& pdh = reopened->workbench().pdh;
        QCOMPARE(pdh.hist.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(pdh.fileName), qpath(folder / "zns.jj.his"));
        QCOMPARE(reopened->diagramCounter, std::uint64_t(3));
    }

    // A binary file written through the window reads back bit for bit; the
    // type chosen in the dialog gives a bare name its extension.
    void aBinaryHistogramRoundTrips()
    {
        TFMain& w = *window;
        copperHistogram(w);
        const CommandRun save = runCommand(w, "MIsavehistogram", qpath(folder / "copper"), [](QFileDialog& dialog) {
            // The last type, "Binary histogram files (*.bhs)".
            auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
            QVERIFY(types);
            QTest::keyClick(types, Qt::Key_End);
            QCOMPARE(types->currentText(), QString("Binary histogram files (*.bhs)"));
        });
        QVERIFY(save.boxes.isEmpty());
        QVERIFY(fs::exists(folder / "copper.bhs"));

        auto reopened = openWindow();
        QVERIFY(runCommand(*reopened, "MIopenhist", qpath(folder / "copper.bhs")).boxes.isEmpty());
        const grainex::StResPdh& saved = w.workbench().pdh;
        const grainex::StResPdh& read = reopened->workbench().pdh;
        QCOMPARE(read.binWidth, saved.binWidth);
        QVERIFY(
            std::equal(read.distances.begin(), read.distances.end(), saved.distances.begin(), saved.distances.end()));
        QVERIFY(std::equal(read.hist[0].begin(), read.hist[0].end(), saved.hist[0].begin(), saved.hist[0].end()));
    }

    void commandDialogs_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("name");
        const QStringList nodes{"Node positions (*.ndl)", "XYZ files (*.xyz)", "Hcp files (*.hcp)",
                                "Poly files (*.poly)"};
        const QString pairs = "Before/after node positions (*.bap)";
        const QStringList histograms{"Histogram files (*.his)", "Histogram files (*.lhs)"};
        const QString binary = "Binary histogram files (*.bhs)";
        QTest::newRow("Customize") << "MIcustomize"
                                   << "Ctrl+F2"
                                   << "Open" << nodes + QStringList{"Poly files (*)", pairs} << ""
                                   << "";
        QTest::newRow("Save nodes") << "MIsavenodes"
                                    << "F2"
                                    << "Save As" << nodes + QStringList{pairs} << "ndl"
                                    << "nodesList";
        QTest::newRow("Open histogram file")
            << "MIopenhist"
            << "Ctrl+F3"
            << "Open" << histograms + QStringList{"Histogram files (*.hsm)", binary} << "his"
            << "";
        QTest::newRow("Save PDH, RDH") << "MIsavehistogram"
                                       << "F3"
                                       << "Save As" << histograms + QStringList{binary} << "his"
                                       << "histogram";
    }
    // The shortcut and the dialog of each command; every dialog starts in the
    // data folder, and only "Save nodes" is extended.
    void commandDialogs()
    {
        QFETCH(QString, command);
        QFETCH(QString, keys);
        QFETCH(QString, title);
        QFETCH(QStringList, filters);
        QFETCH(QString, suffix);
        QFETCH(QString, name);
        TFMain& w = *window;
        QCOMPARE(action(w, qPrintable(command))->shortcut(), QKeySequence(keys));
        copperHistogram(w);
        const SeenDialog d = runCommand(w, qPrintable(command), "").dialog;
        QVERIFY(d.asked);
        QCOMPARE(d.title, title);
        QCOMPARE(d.filters, filters);
        QCOMPARE(d.suffix, suffix);
        QCOMPARE(d.name, name);
        QCOMPARE(d.directory, qpath(folder));
        const bool extended = command == "MIsavenodes";
        QCOMPARE(d.extraButton, extended ? QString("Add description to file ") : QString());
        if (extended)
            QVERIFY(!d.native);
    }

    // A slot without a file asks for one and keeps it; with its file it opens
    // it at once. The slots are kept in the configuration file.
    void theNodeFileSlots()
    {
        const fs::path good = kFixtures / "nodes" / "good.ndl";
        window = openWindow("[menundlfiles]\r\nfile1=" + (folder / "deleted.ndl").string() + "\r\n");
        TFMain& w = *window;
        QCOMPARE(action(w, "MInodeFile0")->text(), QString(kEmptySlot));
        QCOMPARE(action(w, "MInodeFile1")->text(), qpath(folder / "deleted.ndl"));

        // A missing file: the dialog, cancelled, leaves the slot and the model.
        CommandRun run = runCommand(w, "MInodeFile1", "");
        QVERIFY(run.dialog.asked);
        QCOMPARE(action(w, "MInodeFile1")->text(), qpath(folder / "deleted.ndl"));
        QVERIFY(w.workbench().model.currNodes().empty());

        run = runCommand(w, "MInodeFile0", qpath(good));
        QVERIFY(run.dialog.asked);
        QCOMPARE(action(w, "MInodeFile0")->text(), qpath(good));
        QVERIFY(action(w, "MInodeFile0")->isChecked());
        QCOMPARE(w.workbench().model.currNodes().size(), std::size_t(3));

        buildCopperSphere(w, "6");
        run = runCommand(w, "MInodeFile0", "");
        QVERIFY(!run.dialog.asked);
        QCOMPARE(w.workbench().model.currNodes().size(), std::size_t(3));

        window->close();
        window = openWindow(fileText(ini()));
        QCOMPARE(action(*window, "MInodeFile0")->text(), qpath(good));
        action(*window, "MIclearAll")->trigger();
        for (const char* slot : {"MInodeFile0", "MInodeFile1", "MInodeFile2", "MInodeFile3", "MInodeFile4"})
            QCOMPARE(action(*window, slot)->text(), QString(kEmptySlot));
        window->close();
        grainex::IniFile kept;
        kept.load(ini());
        QCOMPARE(kept.readString("menundlfiles", "file0", ""), std::string(kEmptySlot));
    }

    void theDescriptionStaysUntilCancelled_data()
    {
        QTest::addColumn<QStringList>("saves");  // per save: "-" the button is not pressed, else "OK" or "Cancel"
        QTest::addColumn<QList<bool>>("described");
        QTest::newRow("OK, then kept") << QStringList{"OK", "-"} << QList<bool>{true, true};
        QTest::newRow("OK, Cancel, then none") << QStringList{"OK", "Cancel", "-"} << QList<bool>{true, false, false};
        QTest::newRow("Cancel, OK: the text was kept") << QStringList{"Cancel", "OK"} << QList<bool>{false, true};
    }
    // The description written in the window goes into the file's header after
    // OK and into the saves that follow; Cancel ends it. The window keeps its
    // text from one use to the next.
    void theDescriptionStaysUntilCancelled()
    {
        QFETCH(QStringList, saves);
        QFETCH(QList<bool>, described);
        TFMain& w = *window;
        buildCopperSphere(w, "6");
        const std::string header = "#:hsize:\t13     \r\n#:dsize:\t2\r\n#:Description:\r\n#:Cu sphere\r\n#date: ";
        for (int i = 0; i < saves.size(); ++i) {
            const fs::path file = folder / ("save" + std::to_string(i) + ".ndl");
            QString shownText;
            QSize shownSize;
            runCommand(w, "MIsavenodes", qpath(file), [&](QFileDialog& dialog) {
                if (saves[i] == "-")
                    return;
                QTimer::singleShot(0, [&] {
                    auto* form = qobject_cast<TFfiledescription*>(QApplication::activeModalWidget());
                    QVERIFY(form);
                    shownText = form->Memo->toPlainText();
                    shownSize = form->size();
                    if (i == 0)
                        form->Memo->setPlainText("Description:\nCu sphere\n");
                    (saves[i] == "OK" ? form->Bok : form->Bcancel)->click();
                });
                dialog.findChild<QPushButton*>("BaddDescription")->click();
            });
            const std::string text = fileText(file);
            QVERIFY2(text.rfind("#:hsize:\t", 0) == 0, text.c_str());
            QCOMPARE(text.rfind(header, 0) == 0, described[i]);
            if (saves[i] != "-") {
                QCOMPARE(shownText, i == 0 ? QString("Description:") : QString("Description:\nCu sphere\n"));
                QCOMPARE(shownSize, QSize(438, 166));
            }
        }
    }

    // While a calculation runs no file replaces its model; a read disables
    // the window, and closing the window meanwhile drops what was read.
    void theReadingThreadAndTheCalculations()
    {
        TFMain& w = *window;
        buildCopperSphere(w, "6");
        grainex::RunHold hold;
        startHeld(w, "Bpdh", hold);
        const CommandRun refused = runCommand(w, "MIcustomize", qpath(kFixtures / "nodes" / "good.ndl"));
        QVERIFY(!refused.dialog.asked);
        QCOMPARE(refused.boxes, QStringList{"A calculation is running on the current model: wait for its end or "
                                            "press STOP, then open the file"});
        hold.release();
        QTRY_VERIFY_WITH_TIMEOUT(!w.getActiveThreadStatus(), 60000);
        const std::size_t atoms = w.workbench().model.currNodes().size();

        ModalAnswers answers([&](QFileDialog& dialog) { answer(dialog, qpath(kFixtures / "nodes" / "good.ndl")); });
        action(w, "MIcustomize")->trigger();
        QVERIFY(w.isReadingFile());
        for (const char* control : {"Bbuild", "Bpdh", "RBsphere"})
            QVERIFY2(!button(w, control)->isEnabled(), control);
        QVERIFY(!w.menuBar()->isEnabled());
        QVERIFY(child<QPlainTextEdit>(w, "Memo")->isEnabled());
        w.close();
        QVERIFY(!w.isReadingFile());
        QCOMPARE(w.workbench().model.currNodes().size(), atoms);
        QVERIFY(w.workbench().pdh.present());
        QVERIFY(answers.texts.isEmpty());
    }
};

QTEST_MAIN(TFMainFilesTest)
#include "tfmain_files_test.moc"
