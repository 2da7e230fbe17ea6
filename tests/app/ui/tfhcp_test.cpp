// The dialog "Create hcp structure" as a user drives it: the four lattice
// parameters following the typed one, the keys each field takes, the
// generators of sequences, ".sqq" files through the sequence field's menu,
// what "OK" refuses, and the main window's hcp road from "hcp P" to a built
// grain and its section of the configuration file.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "app/ui/tfhcp.h"
#include "app/ui/tfmain.h"
#include "common/number_text.h"
#include "support/modal_answers.h"
#include "support/temp_folder.h"

using namespace grainex;
using grainex::testing::fileText;
using grainex::testing::ModalAnswers;
using grainex::testing::typeFileName;
using grainex::ui::TFhcp;
using grainex::ui::TFMain;
namespace fs = std::filesystem;

namespace {

void retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

double number(const QLineEdit* field)
{
    return parseNumber(field->text().toStdString()).value_or(NAN);
}

StGrainPrm grain(std::int32_t shape, bool biatomic = false)
{
    StGrainPrm g;
    g.radius = 10;
    g.lattPrm = 3.61;
    g.shape = shape;
    g.biatomic = biatomic;
    return g;
}

// A 10 Å sphere of A = 3.61 Å takes 2·⌈10 ÷ (2.5527·√3/2)⌉ + 2 layers.
constexpr int kSphereLayers = 12;

class TFhcpTest : public grainex::testing::TempFolderTest {
protected:
    TFhcp& open(std::int32_t shape, bool biatomic = false)
    {
        grain_ = grain(shape, biatomic);
        prm_.stackTemplate = "a2(ab3(abc))";
        prm_.template123 = "1,2,3";
        dialog_ = std::make_unique<TFhcp>(nullptr, prm_, grain_);
        dialog_->open();
        return *dialog_;
    }
    void TearDown() override
    {
        dialog_.reset();
        TempFolderTest::TearDown();
    }

    StHcpPrm prm_;
    StGrainPrm grain_;
    std::unique_ptr<TFhcp> dialog_;
};

// The fields hold c/a = c ÷ a and Eclp³ = 2√3·a²·c to their 7 digits.
void expectCoupled(const TFhcp& d)
{
    const double a = number(d.params[kHcpA]), c = number(d.params[kHcpC]);
    EXPECT_NEAR(number(d.params[kHcpCa]), c / a, 1e-6);
    EXPECT_NEAR(std::pow(number(d.params[kHcpEclp]), 3), 2 * std::sqrt(3.0) * a * a * c, 1e-4);
}

TEST_F(TFhcpTest, FirstOpeningHoldsEclpAndTypedParametersCarryTheOthers)
{
    ModalAnswers answers;
    TFhcp& d = open(kShapeSphere);
    EXPECT_EQ(d.params[kHcpA]->text(), "2.5527");
    EXPECT_EQ(d.params[kHcpC]->text(), "2.084234");
    EXPECT_EQ(d.params[kHcpCa]->text(), "0.8164966");
    EXPECT_EQ(d.params[kHcpEclp]->text(), "3.61");
    EXPECT_TRUE(d.fixedChoices[kHcpEclp]->isChecked());
    EXPECT_FALSE(d.params[kHcpEclp]->isEnabled());
    EXPECT_EQ(d.Lminsizetit->text(), "Minimum number of layers:");
    EXPECT_EQ(d.Lminsizeval->text(), QString::number(kSphereLayers));
    EXPECT_FALSE(d.ChBcut->isEnabled());
    EXPECT_FALSE(d.Elayers->isEnabled());

    // Letters and commas never reach a parameter field.
    retype(d.params[kHcpA], "2x,.6");
    EXPECT_EQ(d.params[kHcpA]->text(), "2.6");
    EXPECT_EQ(d.params[kHcpEclp]->text(), "3.61");
    expectCoupled(d);
    EXPECT_DOUBLE_EQ(grain_.lattPrm, 2.6 * std::sqrt(2.0));

    // Holding c instead frees Eclp; a typed Eclp moves a and c/a, not c, and
    // a computed a leaves the grain's lattice parameter alone.
    const QString c = d.params[kHcpC]->text();
    d.fixedChoices[kHcpC]->click();
    EXPECT_TRUE(d.params[kHcpEclp]->isEnabled());
    EXPECT_FALSE(d.params[kHcpC]->isEnabled());
    retype(d.params[kHcpEclp], "3.7");
    EXPECT_EQ(d.params[kHcpC]->text(), c);
    EXPECT_NE(d.params[kHcpA]->text(), "2.6");
    expectCoupled(d);
    EXPECT_DOUBLE_EQ(grain_.lattPrm, 2.6 * std::sqrt(2.0));
    EXPECT_EQ(prm_.fixedValue, kHcpC);
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join('\n').toStdString();
}

TEST_F(TFhcpTest, SequenceFieldTakesLettersOnlyAndShowsTheStack)
{
    TFhcp& d = open(kShapeCylinder);
    retype(d.Ess, "abxc1acb");
    EXPECT_EQ(d.Ess->text(), "ABCACB");
    EXPECT_EQ(d.Epm->text(), "+++--");
    EXPECT_EQ(d.Lstacksize->text(), "6");
    EXPECT_EQ(d.Labcnearcenter->text(), "BCAC");  // from the 2nd letter, 4 of an even count
    EXPECT_NEAR(d.Lminsizeval->text().toDouble(), 6 * 2.084234, 1e-5);
    QTest::mouseClick(d.Labcnearcenter, Qt::LeftButton);
    EXPECT_EQ(d.Ess->selectedText(), "BCAC");

    // Equal neighbours stack atoms right above each other.
    retype(d.Ess, "aabc");
    EXPECT_EQ(d.Epm->text(), "O++");
    EXPECT_EQ(d.Labcnearcenter->text(), "AABC");
}

TEST_F(TFhcpTest, SphereSequenceStopsAtItsLayers)
{
    TFhcp& d = open(kShapeSphere);
    d.periodicButtons[0]->click();  // AB
    ASSERT_EQ(d.Ess->text().size(), kSphereLayers);
    QTest::keyClicks(d.Ess, "a");
    EXPECT_EQ(d.Ess->text().size(), kSphereLayers);
    EXPECT_EQ(d.Ess->palette().color(QPalette::Text), QColor(Qt::darkGreen));
    // Longer than the sphere (a loaded file): every key deletes.
    d.Ess->setText(d.Ess->text() + "AB");
    EXPECT_EQ(d.Ess->palette().color(QPalette::Text), QColor(Qt::red));
    d.Ess->end(false);
    QTest::keyClicks(d.Ess, "c");
    EXPECT_EQ(d.Ess->text().size(), kSphereLayers + 1);
}

TEST_F(TFhcpTest, GeneratorsFillTheSequenceOrExplainTheRefusal)
{
    struct Case {
        std::int32_t shape;
        const char* button;
        QLineEdit* TFhcp::*input;
        const char* typed;
        const char* sequence;  // after the click; "ABAB" was there before
        const char* message;
    };
    const Case cases[] = {
        {kShapeCylinder, "BAB", &TFhcp::Elayers, "5", "ABABA", ""},
        {kShapeCylinder, "BABCACB", &TFhcp::Elayers, "8", "ABCACBAB", ""},
        {kShapeCylinder, "BABAC", &TFhcp::Elayers, "0", "ABAB",
         "Number of layers should be integer value greater than 0"},
        {kShapeCylinder, "BABC", &TFhcp::Elayers, "2.5", "ABAB",
         "Number of layers should be integer value greater than 0"},
        {kShapeSphere, "BABC", &TFhcp::Elayers, "", "ABCABCABCABC", ""},
        {kShapeCylinder, "Bshort", &TFhcp::Estacks, "a2(ab3(abc))", "aababcabcabcababcabcabc", ""},
        {kShapeSphere, "Bshort", &TFhcp::Estacks, "20(ab)", "abababababab", ""},
        {kShapeCylinder, "Bshort", &TFhcp::Estacks, "ab)c", "ABAB",
         "syntax error: invalid pointer position, at position: 4"},
        {kShapeCylinder, "Bshort", &TFhcp::Estacks, "a2(ab", "ABAB",
         "syntax error: invalid expression, at position: 8"},
        {kShapeCylinder, "Bzhdanov", &TFhcp::Estacks123, "5,4,5", "ABCABCBACBCABCA", ""},
        {kShapeSphere, "Bzhdanov", &TFhcp::Estacks123, "", "A", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.typed);
        ModalAnswers answers;
        TFhcp& d = open(c.shape);
        d.Ess->setText("ABAB");
        if (c.shape == kShapeCylinder || c.input != &TFhcp::Elayers)
            (d.*c.input)->setText(c.typed);
        d.findChild<QPushButton*>(c.button)->click();
        EXPECT_EQ(d.Ess->text(), c.sequence);
        EXPECT_EQ(answers.texts.join('\n'), c.message);
    }
    // A cylinder's periodic sequence keeps its layer count.
    TFhcp& d = open(kShapeCylinder);
    d.Elayers->setText("7");
    d.periodicButtons[0]->click();
    EXPECT_EQ(prm_.numOfLayers, 7);
}

TEST_F(TFhcpTest, SequenceFilesThroughTheFieldsMenu)
{
    TFhcp& d = open(kShapeCylinder);
    const fs::path file = folder_ / "stack.sqq";
    d.Ess->setText("ABACB");
    {
        ModalAnswers answers([&](QFileDialog& picker) {
            EXPECT_EQ(picker.nameFilters(), QStringList{"Sequence file (*.sqq)"});
            typeFileName(picker, QString::fromStdString(file.string()));
            static_cast<QDialog&>(picker).accept();
        });
        d.MIsave->trigger();
    }
    const std::string saved = fileText(file);
    EXPECT_EQ(saved.rfind("#date: ", 0), 0u);
    EXPECT_NE(saved.find("\r\n#size: 5\r\nABACB"), std::string::npos);

    d.Ess->setText("C");
    {
        ModalAnswers answers([&](QFileDialog& picker) {
            typeFileName(picker, QString::fromStdString(file.string()));
            static_cast<QDialog&>(picker).accept();
        });
        d.MIload->trigger();
    }
    EXPECT_EQ(d.Ess->text(), "ABACB");

    // A file short of its count, or none at all, leaves the sequence.
    std::ofstream(folder_ / "short.sqq", std::ios::binary) << "#date: x\n#size: 9\nABC";
    for (const fs::path& bad : {folder_ / "short.sqq", folder_ / "none.sqq"}) {
        ModalAnswers answers;
        EXPECT_FALSE(d.loadFile(QString::fromStdString(bad.string())));
        EXPECT_EQ(d.Ess->text(), "ABACB");
        EXPECT_EQ(answers.texts.size(), 1);
    }
}

TEST_F(TFhcpTest, OkRefusesWhatTheBuildWouldRefuseAndStaysOpen)
{
    struct Case {
        const char* sequence;
        bool biatomic;
        bool sublattice;
        const char* aText;
        std::string message;
    };
    const Case cases[] = {
        {"", false, true, "2.5527", "the layer sequence is empty"},
        {"ABD", false, true, "2.5527", "Invalid layer. STOP!"},
        {"AB", true, false, "2.5527", "a biatomic hcp grain needs the sublattice for its second element"},
        {"AB", false, true, "2..5", conversionError("2..5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prm_ = {};
        prm_.sequence = "ABC";
        TFhcp& d = open(kShapeCylinder, c.biatomic);
        d.Ess->setText(c.sequence);
        d.ChBsubnet->setChecked(c.sublattice);
        d.params[kHcpA]->setText(c.aText);
        ModalAnswers answers;
        d.BOK->click();
        EXPECT_EQ(answers.texts, QStringList{QString::fromStdString(c.message)});
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(prm_.sequence, "ABC");
    }
}

TEST_F(TFhcpTest, OkTakesTheFieldsAndCutsASphereSequence)
{
    TFhcp& d = open(kShapeSphere);
    d.Ess->setText(QString("AB").repeated(kSphereLayers));
    d.Estacks->setText("3(ab)");
    d.ChBsubnet->setChecked(false);
    d.BOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(prm_.sequence, std::string(QString("AB").repeated(kSphereLayers / 2).toStdString()));
    EXPECT_TRUE(prm_.valid);
    EXPECT_FALSE(prm_.sublattice);
    EXPECT_EQ(prm_.stackTemplate, "3(ab)");
    EXPECT_EQ(prm_.aText, "2.5527");
    EXPECT_DOUBLE_EQ(prm_.c, 2.084234);
    EXPECT_EQ(prm_.fixedValue, kHcpEclp);

    // Opened again it shows what it took.
    TFhcp& again = open(kShapeSphere);
    EXPECT_EQ(again.Ess->text().toStdString(), prm_.sequence);
    EXPECT_FALSE(again.ChBsubnet->isChecked());
    EXPECT_FALSE(again.Eprc->isEnabled());
}

// Answers the hcp dialog once it is shown, as the user does.
class HcpDialogAnswer {
public:
    explicit HcpDialogAnswer(std::function<void(TFhcp&)> answer) : answer_(std::move(answer))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<TFhcp*>(QApplication::activeModalWidget());
            if (!dialog || dialog == answered_)
                return;
            answered_ = dialog;
            QTimer::singleShot(0, dialog, [this, dialog] { answer_(*dialog); });
        });
        timer_.start(10);
    }

private:
    std::function<void(TFhcp&)> answer_;
    QPointer<TFhcp> answered_;
    QTimer timer_;
};

class TFMainHcpTest : public grainex::testing::TempFolderTest {};

TEST_F(TFMainHcpTest, BuildThroughTheDialogAndItsSectionOfTheConfiguration)
{
    const fs::path ini = folder_ / "grainex64.ini";
    std::ofstream(ini, std::ios::binary)
        << "[hcp]\r\ntemplate=2(ab)\r\ntemplate123=2,2\r\nnumOfLayers=4\r\nsequence=abc\r\n";
    auto w = std::make_unique<TFMain>();
    ASSERT_TRUE(w->readConfig(ini, {folder_, folder_, folder_}));
    auto* hcp = w->findChild<QAbstractButton*>("RBhcp");
    hcp->click();
    EXPECT_EQ(w->findChild<QLabel*>("Llatt")->text(), "Eclp. (Å)");
    w->findChild<QAbstractButton*>("RBcylind")->click();
    w->findChild<QLineEdit*>("Elp")->setText("3.61");
    w->findChild<QLineEdit*>("Eradius")->setText("6");
    auto* memo = w->findChild<QPlainTextEdit*>("Memo");
    auto* pdh = w->findChild<QAbstractButton*>("Bpdh");

    {
        HcpDialogAnswer answer([](TFhcp& d) {
            EXPECT_EQ(d.Estacks->text(), "2(ab)");
            EXPECT_EQ(d.Estacks123->text(), "2,2");
            EXPECT_EQ(d.Elayers->text(), "4");
            d.Bzhdanov->click();  // ABCB A
            d.BOK->click();
        });
        w->findChild<QAbstractButton*>("Bbuild")->click();
    }
    const StGrainPrm& built = w->workbench().model.grainPrm;
    EXPECT_EQ(w->workbench().model.hcpPrm.sequence, "ABCBA");
    EXPECT_EQ(built.structure, 3);
    EXPECT_EQ(built.numOfAtoms % 2, 0u);  // every atom has its sublattice partner
    EXPECT_GT(built.numOfAtoms, 10u);
    EXPECT_TRUE(pdh->isEnabled());
    const QString log = memo->toPlainText();
    EXPECT_TRUE(log.contains("hcp reference size: 0\nnodes size: " + QString::number(built.numOfAtoms)));
    EXPECT_TRUE(log.contains("... center atoms ..."));

    {
        HcpDialogAnswer answer([](TFhcp& d) {
            EXPECT_EQ(d.Ess->text(), "ABCBA");
            d.BCancel->click();
        });
        w->findChild<QAbstractButton*>("Bbuild")->click();
    }
    EXPECT_TRUE(memo->toPlainText().endsWith("  -> hcp not built"));
    EXPECT_FALSE(pdh->isEnabled());
    EXPECT_TRUE(w->workbench().model.nodesIni.empty());

    w->close();
    w.reset();
    const std::string written = fileText(ini);
    for (const char* line :
         {"template=2(ab)", "template123=2,2", "numOfLayers=4", "sequence=ABCBA", "type=6", "shape=1"})
        EXPECT_NE(written.find(line), std::string::npos) << line;
}

}  // namespace
