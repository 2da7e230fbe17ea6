/*
 * Checks the rules behind the hcp stacking dialog with plain structs and texts, so no window is
 * needed. The tests follow a dialog's life: opening fills the fields from the grain and the last
 * build, edits and key presses change them, the view and the layer count are derived from them,
 * and accepting writes them into an StHcpPrm. The four lattice parameters travel as texts in the
 * order a, c, c/a, Eclp, and an HcpParam value indexes that array. Refusals come back as an error
 * text, with an empty text meaning success.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/number_text.h"
#include "model/hcp_build.h"
#include "model/hcp_dialog_rules.h"

using namespace grainex;

namespace {
// Sphere is the default shape because it is the one whose layer count follows from the radius; a
// cylinder takes its count from the user.
StGrainPrm grain(double radius, int shape = kShapeSphere)
{
    StGrainPrm g;
    g.radius = radius;
    g.lattPrm = 3.61;
    g.shape = shape;
    return g;
}

// A complete set of acceptable fields, so that each test spoils or changes just the one it is
// about. The parameter texts belong to the ideal stacking of A = 3.61 Å.
HcpDialogFields fields(std::string sequence)
{
    HcpDialogFields f;
    f.params = {"2.5527", "2.084234", "0.8164966", "3.61"};
    f.u = "0.75";
    f.sequence = std::move(sequence);
    f.stackTemplate = "a2(ab3(abc))";
    f.template123 = "1,2,3";
    return f;
}
}  // namespace

TEST(HcpDialogRules, OpeningFields)
{
    // First opening: the ideal stacking of A = 3.61 Å with Eclp fixed.
    StHcpPrm prm;
    const HcpOpening first = openHcpDialog(prm, grain(65));
    EXPECT_EQ(first.params, (HcpParamTexts{"2.5527", "2.084234", "0.8164966", "3.61"}));
    EXPECT_EQ(first.fixedValue, kHcpEclp);
    EXPECT_EQ(first.u, "0.75");
    EXPECT_EQ(first.sequence, "");
    EXPECT_EQ(first.sizeCaption, "Minimum number of layers:");
    EXPECT_EQ(first.sizeValue, "64");
    EXPECT_EQ(first.sphereLayers, 64u);

    // Later openings show what the last build took; a cylinder its height.
    prm.valid = true;
    prm.aText = "2.6";
    prm.cText = "1.5";
    prm.caText = "0.5769231";
    // 3.9 deliberately does not fit the other texts: a = 2.6 and c = 1.5 would give Eclp =
    // ∛(2√3·2.6²·1.5) ≈ 3.275. Finding it again after opening shows that stored texts are
    // displayed as they are, not recalculated.
    prm.eclpText = "3.9";
    prm.c = 1.5;
    prm.u = 0.625;
    prm.sequence = "ABC";
    prm.fixedValue = kHcpA;
    const HcpOpening again = openHcpDialog(prm, grain(10, kShapeCylinder));
    EXPECT_EQ(again.params, (HcpParamTexts{"2.6", "1.5", "0.5769231", "3.9"}));
    EXPECT_EQ(again.fixedValue, kHcpA);
    EXPECT_EQ(again.u, "0.625");
    EXPECT_EQ(again.sequence, "ABC");
    EXPECT_EQ(again.sizeCaption, "   Cylinder height:");
    // The height is layers times spacing: the three layers of "ABC" at c = 1.5 make 4.5.
    EXPECT_EQ(again.sizeValue, "4.5");
    EXPECT_EQ(again.sphereLayers, std::nullopt);
    // 2·⌊10 ÷ 1.5⌋ + 2 layers: the sphere's count follows the layer spacing.
    EXPECT_EQ(openHcpDialog(prm, grain(10)).sizeValue, "14");
}

// Every edited field with every fixed one: the two others follow, so that
// c/a = c ÷ a and Eclp³ = 2√3·a²·c hold to the 7 digits written (a relative
// 5e-8 for each of the four numbers).
TEST(HcpDialogRules, ParameterCoupling)
{
    // Both arrays are indexed by HcpParam, so a loop counter can serve as the parameter itself.
    const HcpParamTexts start{"2.5527", "2.084234", "0.8164966", "3.61"};
    const HcpParamTexts typed{"2.6", "2.2", "0.9", "3.7"};
    for (int fixed = 0; fixed < 4; ++fixed)
        for (int edited = 0; edited < 4; ++edited) {
            // The fixed field cannot be the edited one here; that edit leaves everything as it was
            // and has its own case in EditsThatChangeNothing.
            if (fixed == edited)
                continue;
            HcpParamTexts texts = start;
            texts[edited] = typed[edited];
            // Example with Eclp fixed and a typed as 2.6: c = 3.61³ ÷ (2√3·2.6²) ≈ 2.00902, and
            // then c/a ≈ 0.7727.
            const HcpParamEdit edit = editHcpParam(texts, static_cast<HcpParam>(fixed), static_cast<HcpParam>(edited));
            ASSERT_EQ(edit.error, "");
            // The comparison is of texts, not numbers: what the user typed must not be reformatted
            // under the cursor, and the fixed text must not drift by rounding.
            EXPECT_EQ(edit.params[edited], typed[edited]);
            EXPECT_EQ(edit.params[fixed], start[fixed]);
            double v[4];
            for (int p = 0; p < 4; ++p)
                v[p] = *parseNumber(edit.params[p]);
            EXPECT_NEAR(v[kHcpCa], v[kHcpC] / v[kHcpA], 1e-6) << fixed << edited;
            const double volume = 2 * std::sqrt(3.0) * v[kHcpA] * v[kHcpA] * v[kHcpC];
            // Rounding adds up to about 3e-7 of the volume: three times 5e-8 from Eclp³, twice
            // from a² and once from c. The bound of 1e-6 leaves room for that.
            EXPECT_NEAR(std::pow(v[kHcpEclp], 3), volume, 1e-6 * volume) << fixed << edited;
            // Only typing a hands back a cubic lattice parameter, a·√2 (2.6 gives about 3.677).
            // With the other edits the optional stays empty, even when a itself was recalculated.
            EXPECT_EQ(edit.lattPrm, edited == kHcpA ? std::optional(2.6 * std::sqrt(2.0)) : std::nullopt);
        }
}

TEST(HcpDialogRules, EditsThatChangeNothing)
{
    // Eclp is the fixed field in every case below. An empty field and a zero are passed over
    // silently, since they occur in the middle of typing, while text that is no number brings a
    // message.
    const HcpParamTexts start{"2.5527", "2.084234", "0.8164966", "3.61"};
    const struct {
        HcpParam edited;
        const char* text;
        const char* error;
    } cases[] = {
        {kHcpA, "", ""},
        {kHcpA, "0", ""},  // c = Eclp³ ÷ 0 while "0.5" is being typed
        {kHcpC, ".", "'.' is not a valid floating point value"},
        {kHcpEclp, "3.61", ""},  // the fixed field itself
    };
    for (const auto& c : cases) {
        HcpParamTexts texts = start;
        texts[c.edited] = c.text;
        const HcpParamEdit edit = editHcpParam(texts, kHcpEclp, c.edited);
        // The expected texts include the unusable one, so the typed text stays in its field and
        // the other three keep their values.
        EXPECT_EQ(edit.params, texts) << c.text;
        EXPECT_EQ(edit.error, c.error) << c.text;
        EXPECT_FALSE(edit.lattPrm) << c.text;
    }
}

TEST(HcpDialogRules, KeysOfTheFields)
{
    const struct {
        char key;
        std::size_t length;
        // No value means no limit on the length, which is why 'a' is still inserted after 100
        // letters.
        std::optional<std::uint64_t> layers;
        SequenceKey::Action action;
        char letter;
        // The two tones tell the refusals apart: 200 Hz for a key that is no layer letter, 500 Hz
        // for a valid letter when the sequence is full. The key is judged first, so 'x' at 8 of 8
        // gives 200. Once the sequence is over its limit, as with 9 of 8, even a letter deletes.
        int tone;
    } cases[] = {
        {'b', 3, {}, SequenceKey::Insert, 'B', 0},      {'C', 3, 8, SequenceKey::Insert, 'C', 0},
        {'d', 3, {}, SequenceKey::Refuse, 0, 200},      {'1', 3, 8, SequenceKey::Refuse, 0, 200},
        {'a', 8, 8, SequenceKey::Refuse, 0, 500},       {'x', 8, 8, SequenceKey::Refuse, 0, 200},
        {'a', 9, 8, SequenceKey::Delete, 0, 0},         {kBackspace, 8, 8, SequenceKey::Delete, 0, 0},
        {kBackspace, 0, {}, SequenceKey::Delete, 0, 0}, {'a', 100, {}, SequenceKey::Insert, 'A', 0},
    };
    for (const auto& c : cases) {
        const SequenceKey key = sequenceKey(c.key, c.length, c.layers);
        EXPECT_EQ(key.action, c.action) << c.key << " " << c.length;
        EXPECT_EQ(key.letter, c.letter) << c.key << " " << c.length;
        EXPECT_EQ(key.toneHz, c.tone) << c.key << " " << c.length;
    }
    // Without '-' and 'e' neither a negative number nor an exponent can be typed into a parameter
    // field.
    for (const char key : {'0', '9', '.', kBackspace})
        EXPECT_TRUE(parameterKeyAccepted(key));
    for (const char key : {',', '-', 'e', ' '})
        EXPECT_FALSE(parameterKeyAccepted(key));
    for (const char key : {'0', ',', kBackspace})
        EXPECT_TRUE(zhdanovKeyAccepted(key));
    for (const char key : {'.', ';', 'a'})
        EXPECT_FALSE(zhdanovKeyAccepted(key));
}

TEST(HcpDialogRules, SequenceView)
{
    // Six layers give five signs, one per neighbouring pair: A-B, B-C and C-A step forward, A-C
    // and C-B step back. The part near the centre starts at index 1 and takes four letters,
    // "BCAC".
    const SequenceView full = sequenceView("ABCACB", 6, "2.5");
    EXPECT_EQ(full.length, "6");
    EXPECT_EQ(full.height, "15");
    EXPECT_EQ(full.mark, SequenceView::Full);
    EXPECT_EQ(full.plusMinus, "+++--");
    EXPECT_EQ(full.nearCentre.start, 1u);
    EXPECT_EQ(full.nearCentre.length, 4u);
    EXPECT_EQ(sequenceView("ABCACB", 5, "2.5").mark, SequenceView::Over);
    EXPECT_EQ(sequenceView("ABCACB", 7, "").mark, SequenceView::Short);
    EXPECT_EQ(cylinderHeight(6, ""), "0");
    EXPECT_EQ(cylinderHeight(0, "2.5"), "0");
    // In doubles 3 · 0.1 is 0.30000000000000004, so the text has to be rounded for display.
    EXPECT_EQ(cylinderHeight(3, "0.1"), "0.3");
}

TEST(HcpDialogRules, PeriodicLayerCount)
{
    const double a = 3.61 / std::sqrt(2.0), c = 3.61 / std::sqrt(3.0);
    const struct {
        StGrainPrm grain;
        const char* layersText;
        // Zero can stand for a refusal because a count of 0 is itself refused.
        std::uint64_t count;  // 0: refused
        const char* error;
    } cases[] = {
        {grain(10, kShapeCylinder), "24", 24, ""},
        {grain(10, kShapeCylinder), "1000000", 1000000, ""},
        {grain(10, kShapeCylinder), "0", 0, "Number of layers should be integer value greater than 0"},
        {grain(10, kShapeCylinder), "2.5", 0, "Number of layers should be integer value greater than 0"},
        {grain(10, kShapeCylinder), "", 0, "Number of layers should be integer value greater than 0"},
        {grain(10, kShapeCylinder), "1000001", 0, kSequenceTooLong},
        {grain(65), "x", 64, ""},  // a sphere's count does not read the field
        {grain(1e7), "24", 0, kSequenceTooLong},
    };
    for (const auto& k : cases) {
        std::string error;
        // A radius of 1e7 Å would need about 9.6 million layers at c ≈ 2.084 Å, so a sphere meets
        // the limit of 1000000 as well, whatever the field says.
        const std::optional<std::uint64_t> count = periodicLayerCount(k.grain, a, c, k.layersText, error);
        EXPECT_EQ(count.value_or(0), k.count) << k.layersText;
        EXPECT_EQ(error, k.error) << k.layersText;
    }
}

TEST(HcpDialogRules, AcceptTakesTheFieldsAndCutsASphere)
{
    StHcpPrm prm;
    // Six layers more than the 64 that a sphere of 65 Å takes at this spacing, so the cut is
    // visible in the result.
    HcpDialogFields f = fields(idealSeq("AB", 70));
    f.circular = false;
    EXPECT_EQ(acceptHcpDialog(f, grain(65), prm), "");
    EXPECT_TRUE(prm.valid);
    EXPECT_EQ(prm.sequence, idealSeq("AB", 64));
    // Exact equality holds because the number comes from the field's text: 3.61 ÷ √2 would be
    // 2.552655, not 2.5527.
    EXPECT_EQ(prm.a, 2.5527);
    EXPECT_EQ(prm.c, 2.084234);
    EXPECT_EQ(prm.eclp, 3.61);
    EXPECT_EQ(prm.u, 0.75);
    EXPECT_EQ(prm.caText, "0.8164966");
    EXPECT_EQ(prm.stackTemplate, "a2(ab3(abc))");
    EXPECT_EQ(prm.template123, "1,2,3");
    EXPECT_FALSE(prm.circular);

    // A cylinder keeps every layer.
    EXPECT_EQ(acceptHcpDialog(fields(idealSeq("AB", 70)), grain(65, kShapeCylinder), prm), "");
    EXPECT_EQ(prm.sequence.size(), 70u);
}

TEST(HcpDialogRules, AcceptRefusals)
{
    HcpDialogFields badNumber = fields("ABAB");
    badNumber.params[kHcpC] = "2,08";
    HcpDialogFields noSublattice = fields("ABAB");
    noSublattice.sublattice = false;
    StGrainPrm biatomic = grain(10);
    biatomic.biatomic = true;
    const struct {
        HcpDialogFields fields;
        StGrainPrm grain;
        const char* error;
        // An unreadable number refuses before anything is taken. The later checks run after the
        // parameters were stored, so valid is already set when they refuse.
        bool valid;  // the fields were taken
    } cases[] = {
        {badNumber, grain(10), "'2,08' is not a valid floating point value", false},
        {fields(""), grain(10), "the layer sequence is empty", true},
        {fields("ABAD"), grain(10), "Invalid layer. STOP!", true},
        {noSublattice, biatomic, "a biatomic hcp grain needs the sublattice for its second element", true},
    };
    for (const auto& c : cases) {
        StHcpPrm prm;
        // A sequence left from an earlier build; no refusal may replace it, whether or not the
        // other fields were taken.
        prm.sequence = "ABC";
        EXPECT_EQ(acceptHcpDialog(c.fields, c.grain, prm), c.error);
        EXPECT_EQ(prm.sequence, "ABC") << c.error;
        EXPECT_EQ(prm.valid, c.valid) << c.error;
    }
}
