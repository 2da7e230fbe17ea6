// The main window and its configuration file: the first start, the inputs
// read back after a close, the "type" and "shape" tags, a location that
// cannot be written.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ui/tfmain.h"
#include "common/program_folder.h"
#include "support/modal_answers.h"
#include "support/temp_folder.h"

using grainex::FirstStartPaths;
using grainex::testing::fileText;
using grainex::ui::TFMain;
namespace fs = std::filesystem;

namespace {

// Finds a control below the window by object name and by type together, so a widget of another
// class with the same name counts as missing. qFatal ends the whole test program at that point,
// which is why callers use the result without a null check. The window is taken as const but the
// control is not, so tests can click and type through it.
template <typename T> T* child(const TFMain& window, const char* name)
{
    auto* widget = window.findChild<T*>(name);
    if (!widget)
        qFatal("no control named %s", name);
    return widget;
}

QString textOf(const TFMain& w, const char* name)
{
    return child<QLineEdit>(w, name)->text();
}

bool checked(const TFMain& w, const char* name)
{
    return child<QRadioButton>(w, name)->isChecked();
}

}  // namespace

// Works on real windows and a real file below a temporary folder. A value is tested by closing one
// window and opening another on the same file, not by calling the reading and writing code
// directly.
class TFMainConfigTest : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole test object; init() clears its "config" part between the test
    // functions.
    QTemporaryDir folder;
    // Only builds the path. The "config" folder itself is not made here, because the first start
    // has to create it together with the file.
    fs::path ini() const { return fs::path(folder.path().toStdString()) / "config" / "grainex64.ini"; }
    FirstStartPaths paths() const
    {
        const fs::path root = folder.path().toStdString();
        return {root / "home", grainex::programFolder(), root / "tmp"};
    }

    // Reads the element table first and the configuration second. The result of readConfig is not
    // looked at, so a test that expects it to fail has to build its window itself, as
    // anUnwritableLocationIsReported does.
    std::unique_ptr<TFMain> openWindow()
    {
        auto window = std::make_unique<TFMain>();
        if (!window->readElementTable(grainex::programFolder()))
            qFatal("no element table");
        window->readConfig(ini(), paths());
        return window;
    }

private slots:
    // Runs before each test function and turns the next openWindow() into a first start.
    // remove_all accepts a missing path as well as a plain file, so it does not matter what the
    // test before has left.
    void init() { fs::remove_all(ini().parent_path()); }

    void firstStartShowsItsValues()
    {
        const auto w = openWindow();
        QVERIFY(fs::exists(ini()));
        QCOMPARE(textOf(*w, "Eradius"), QString("15"));
        QCOMPARE(textOf(*w, "Elp"), QString("3"));
        QCOMPARE(child<QComboBox>(*w, "CBoxN")->currentText(), QString("2 l.p."));
        QVERIFY(checked(*w, "RBsc"));
        QVERIFY(checked(*w, "RBsphere"));
        // The boxes are compared as text, so the number format is tested too: 1/128 has to appear
        // as 0.0078125, neither rounded nor with an exponent.
        QCOMPARE(textOf(*w, "EbinWidth"), QString("0.0078125"));
        QCOMPARE(textOf(*w, "EdiffStart"), QString("5"));
        QCOMPARE(textOf(*w, "EdiffStop"), QString("150"));
        QCOMPARE(textOf(*w, "EdiffStep"), QString("0.1"));
        QCOMPARE(textOf(*w, "EgrStart"), QString("0"));
        QCOMPARE(textOf(*w, "EgrStop"), QString("30"));
        QCOMPARE(textOf(*w, "EgrStep"), QString("0.01"));
        QCOMPARE(textOf(*w, "Elambda"), QString("0.56"));
        QVERIFY(checked(*w, "RBangle"));
        QVERIFY(checked(*w, "RBs"));
        for (const char* show : {"ChBshowPdh", "ChBshowPattern", "ChBshowGr"})
            QVERIFY(!child<QCheckBox>(*w, show)->isChecked());
        // The text is searched with its CR LF line ends. The line end after the home path also
        // shows that nothing follows the path on that line.
        const std::string text = fileText(ini());
        QVERIFY(text.find("dataDir=" + paths().home.string() + "\r\n") != std::string::npos);
        QVERIFY(text.find("fitrunnerDir=" + (grainex::programFolder() / "fitrunner").string()) != std::string::npos);
    }

    void inputsAreReadBackAfterAClose()
    {
        {
            // The block ends the first window before the second one opens, so the inputs can reach
            // the second one only through the file.
            const auto w = openWindow();
            child<QRadioButton>(*w, "RBbiatom")->click();  // forces zinc blende
            child<QRadioButton>(*w, "RBcube")->click();
            child<QLineEdit>(*w, "Eradius")->setText("12.5");
            child<QLineEdit>(*w, "EgrStep")->setText("0.02");
            // The index counts from 0: entry 28 is copper, atomic number 29. The check after
            // reopening uses the shown symbol, so a shifted list would be noticed.
            child<QComboBox>(*w, "CBoxElemL")->setCurrentIndex(28);
            child<QRadioButton>(*w, "RBq")->click();
            child<QRadioButton>(*w, "RBi")->click();
            // A click toggles. These boxes start unchecked on a first start, so one click each
            // leaves them checked.
            for (const char* show : {"ChBshowPdh", "ChBshowPattern", "ChBshowGr"})
                child<QCheckBox>(*w, show)->click();
            w->close();
        }
        const auto w = openWindow();
        QVERIFY(checked(*w, "RBbiatom"));
        // This choice was not clicked above. It follows from RBbiatom and has to come back
        // together with it.
        QVERIFY(checked(*w, "RBdiam"));
        QVERIFY(checked(*w, "RBcube"));
        QCOMPARE(textOf(*w, "Eradius"), QString("12.5"));
        QCOMPARE(textOf(*w, "EgrStep"), QString("0.02"));
        QCOMPARE(child<QComboBox>(*w, "CBoxElemL")->currentText(), QString("Cu"));
        QVERIFY(checked(*w, "RBq"));
        QVERIFY(checked(*w, "RBi"));
        for (const char* show : {"ChBshowPdh", "ChBshowPattern", "ChBshowGr"})
            QVERIFY(child<QCheckBox>(*w, show)->isChecked());
    }

    // shape 2 checks the cube although the boolean reading chose the sphere;
    // type 4 names no structure, so the designed choice stays.
    void shapeAndTypeTags()
    {
        // init() has removed this folder, and an ofstream does not create missing folders.
        fs::create_directories(ini().parent_path());
        // The unnamed stream is destroyed at the end of the statement, so the text is on disk
        // before the window reads it.
        std::ofstream(ini()) << "[latt]\r\nshape=2\r\ntype=4\r\n";
        const auto w = openWindow();
        QVERIFY(checked(*w, "RBcube"));
        QVERIFY(checked(*w, "RBfcc"));
        {
            // Opening the file again truncates it, so shape=2 and type=4 are gone and type=1 is
            // the one tag left.
            std::ofstream(ini()) << "[latt]\r\ntype=1\r\n";
        }
        const auto bcc = openWindow();
        QVERIFY(checked(*bcc, "RBbcc"));
    }

    // "Settings" changes the data folder the window writes at close;
    // "Element properties" (F8) shows the element table.
    void optionsMenuOpensItsDialogs()
    {
        {
            const auto w = openWindow();
            QAction* settings = child<QAction>(*w, "MIsettings");
            // Has to be queued before trigger(), which does not return while the dialog is open.
            // The timer fires inside the dialog's own event loop, when the dialog is the active
            // modal widget.
            QTimer::singleShot(0, [] {
                auto* dialog = QApplication::activeModalWidget();
                QVERIFY(dialog && dialog->objectName() == "FSettings");
                dialog->findChild<QLineEdit*>("EdataDir")->setText("/data/here");
                dialog->findChild<QAbstractButton*>("Bok")->click();
            });
            settings->trigger();
            // The folder chosen in the dialog is looked for in the file after this close, which
            // writes it.
            w->close();
        }
        QVERIFY(fileText(ini()).find("dataDir=/data/here\r\n") != std::string::npos);

        const auto w = openWindow();
        QAction* elements = child<QAction>(*w, "MIelemProp");
        QCOMPARE(elements->shortcut(), QKeySequence("F8"));
        // Filled by the timer while trigger() is still waiting. It stays 0 if the dialog does not
        // come up, and then the comparison at the end fails.
        int rows = 0;
        QTimer::singleShot(0, [&rows] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog && dialog->objectName() == "FAtomProp");
            rows = dialog->findChild<QTableWidget*>("SGatoms")->rowCount();
            dialog->reject();
        });
        elements->trigger();
        QCOMPARE(rows, static_cast<int>(w->workbench().elements.size()));  // one row an element
    }

    // A file where the configuration folder should be: nothing can be written.
    void anUnwritableLocationIsReported()
    {
        fs::create_directories(ini().parent_path().parent_path());
        // A plain file takes the name of the configuration folder, so neither the folder nor a
        // file in it can be created.
        std::ofstream(ini().parent_path()) << "not a folder";
        // Has to exist before readConfig, because a message box would otherwise wait for a user.
        grainex::testing::ModalAnswers boxes;
        auto w = std::make_unique<TFMain>();
        QVERIFY(w->readElementTable(grainex::programFolder()));
        QVERIFY(!w->readConfig(ini(), paths()));
        // Comparing the whole list also proves that a single message came up.
        QCOMPARE(boxes.texts, QStringList{QString::fromStdString("Unable to write to " + ini().string())});
        // A first start that succeeds shows 3 here, so 3.615 tells that its values were not
        // applied.
        QCOMPARE(textOf(*w, "Elp"), QString("3.615"));  // the designed value stays
        fs::remove(ini().parent_path());
    }
};

// Creates the application object and runs the private slots in the order of their declaration. The
// class with Q_OBJECT is declared in a source file, so its moc output has to be included below.
QTEST_MAIN(TFMainConfigTest)
#include "tfmain_config_test.moc"
