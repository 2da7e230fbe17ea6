#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/hcp_sequence.h"

using namespace grainex;

namespace {
std::string syntaxError(const char* message, int position)
{
    return std::string("syntax error: ") + message + ", at position: " + std::to_string(position);
}
}  // namespace

// Positions are 1-based in the template enclosed in brackets; a surplus ")"
// reports the template's length.
TEST(HcpSequence, ShortNotation)
{
    const struct {
        std::string stackTemplate;
        std::optional<std::uint64_t> sphereLayers;
        std::string sequence;
        std::string error;
    } cases[] = {
        {"a2(ab3(abc))", {}, "aababcabcabcababcabcabc", ""},
        {"2(AB)", {}, "ABAB", ""},
        {"2(3(ab))", 5, "ababa", ""},  // a sphere's sequence is cut to its layers
        {"0(abc)d", {}, "d", ""},
        {"-ab)c", {}, "abc", ""},  // any other character opens a group up to the next ")"
        {"", {}, "", ""},
        {"ab)c", {}, "", syntaxError("invalid pointer position", 4)},
        {"a2(ab", {}, "", syntaxError("invalid expression", 8)},
        {"3(ab", {}, "", syntaxError("invalid expression", 7)},
        {"a2-b", {}, "", syntaxError("invalid expression", 4)},  // a count before neither a letter nor "("
        {"a2", {}, "", syntaxError("invalid expression", 4)},
        {"ab2", {}, "", syntaxError("invalid expression", 5)},
        // Nesting far deeper than any call stack would take.
        {std::string(200000, '-'), {}, "", syntaxError("invalid expression", 200003)},
        {"1000000a", {}, std::string(1000000, 'a'), ""},
        {"1000001a", {}, "", kSequenceTooLong},
        {"a2(500000b)", {}, "", kSequenceTooLong},
        {"2(2(2(2(2(2(2(2(2(2(2(2(2(2(2(2(2(2(2(2(ab))))))))))))))))))))", {}, "", kSequenceTooLong},
        {"99999999999999999999999(ab)", {}, "", kSequenceTooLong},
        {"99999999999999999999999()c", {}, "c", ""},  // any count of nothing is nothing
    };
    for (const auto& c : cases) {
        const SequenceResult result = shortNotationSequence(c.stackTemplate, c.sphereLayers);
        EXPECT_EQ(result.error, c.error) << c.stackTemplate.substr(0, 40);
        EXPECT_EQ(result.sequence, c.sequence) << c.stackTemplate.substr(0, 40);
    }
}

TEST(HcpSequence, ShortNotationExceptionCarriesCodeAndPosition)
{
    try {
        buildABC("ab)c");
        FAIL() << "no exception";
    } catch (const TExprException& e) {
        EXPECT_EQ(e.code(), TExprException::kInvalidPosition);
        EXPECT_EQ(e.position(), 4);
        EXPECT_STREQ(e.what(), "invalid pointer position");
    }
    EXPECT_STREQ(TExprException(TExprException::kUnbalanced, 0).what(), "unbalanced brackets");
    EXPECT_STREQ(TExprException(17, 0).what(), "unknown");
}

// Every run of digits is one number and the character after it is passed
// over; an empty run passes its separator too, so "1,,2" reads as "1,2".
TEST(HcpSequence, ZhdanovNotation)
{
    const struct {
        const char* text;
        std::string sequence;
        std::string error;
    } cases[] = {
        {"5,4,5", "ABCABCBACBCABCA", ""},
        {"1,2,3", "ABACABC", ""},
        {"", "A", ""},
        {",,", "A", ""},
        {",,1", "AB", ""},
        {"1,,2", "ABAC", ""},
        {"1;2", "ABAC", ""},
        {"0,2", "ACB", ""},  // a zero turns the direction without a layer
        {"1,", "AB", ""},
        {"1000000", "", kSequenceTooLong},
        {"500000,500000", "", kSequenceTooLong},
        {"99999999999999999999999", "", kSequenceTooLong},
    };
    for (const auto& c : cases) {
        const SequenceResult result = zhdanovSequence(c.text);
        EXPECT_EQ(result.error, c.error) << c.text;
        EXPECT_EQ(result.sequence, c.sequence) << c.text;
    }
    EXPECT_EQ(zhdanovSequence("999999").sequence.size(), kMaxSequenceLength);
}

TEST(HcpSequence, TokenReaderAlwaysAdvances)
{
    const struct {
        const char* text;
        std::size_t from;
        std::optional<std::uint64_t> number;
        std::size_t to;
    } cases[] = {
        {"12,3", 0, 12, 3}, {"12,3", 3, 3, 4}, {",3", 0, {}, 1}, {"", 0, {}, 0}, {"7", 0, 7, 1},
    };
    for (const auto& c : cases) {
        std::size_t position = c.from;
        EXPECT_EQ(getTokenPM(c.text, position), c.number) << c.text << " from " << c.from;
        EXPECT_EQ(position, c.to) << c.text << " from " << c.from;
    }
}

TEST(HcpSequence, PeriodicPlusMinusAndNearCentre)
{
    EXPECT_EQ(idealSeq("ABAC", 6), "ABACAB");
    EXPECT_EQ(idealSeq("AB", 1), "A");
    EXPECT_EQ(idealSeq("", 5), "");

    const std::pair<const char*, const char*> lines[] = {
        {"ABCACB", "+++--"}, {"AABC", "O++"}, {"CA", "+"}, {"AC", "-"}, {"abCa", "+++"}, {"A", ""}, {"", ""},
    };
    for (const auto& [sequence, line] : lines)
        EXPECT_EQ(plusMinusSeq(sequence), line) << sequence;

    const struct {
        std::size_t length, start, shown;
    } centres[] = {{0, 0, 0}, {5, 0, 5}, {6, 1, 4}, {7, 1, 5}, {100, 48, 4}, {101, 48, 5}};
    for (const auto& c : centres) {
        const NearCentre centre = nearCentre(c.length);
        EXPECT_EQ(centre.start, c.start) << c.length;
        EXPECT_EQ(centre.length, c.shown) << c.length;
    }
}

// A = 3.61 Å, ideal stacking: a·√3/2 = 2.2107 Å, c = 2.0842 Å. For R = 65 Å
// the lateral count gives 2·30 + 2 = 62 layers, which end at 30c = 62.5 Å;
// 2·⌊R/c⌋ + 2 = 64 reaches 31c = 64.6 Å. For R = 4.6 Å the lateral count is
// the larger (2·3 + 2 against 2·2 + 2).
TEST(HcpSequence, SphereLayerCount)
{
    const double a = 3.61 / std::sqrt(2.0), c = 3.61 / std::sqrt(3.0);
    EXPECT_EQ(sphereLayerCount(65, a, c), 64u);
    EXPECT_EQ(sphereLayerCount(4.6, a, c), 8u);
    EXPECT_EQ(sphereLayerCount(0, a, c), 2u);
    EXPECT_EQ(sphereLayerCount(65, a, 0), std::uint64_t{1} << 53);
}
