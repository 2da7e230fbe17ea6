/*
 * Expands two compact notations into one letter per layer and derives from a sequence what is
 * displayed about it. Bracket notation passes through buildABC, which wraps the text in one more
 * pair of brackets for the expander; syntax errors and excess length travel as exceptions to
 * shortNotationSequence, which turns them into messages. Zhdanov notation is read number by number
 * and returns its error directly. Both check the length before appending, so a short text with a
 * huge count is refused before its letters are built.
 */
#include "model/hcp_sequence.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace grainex {
namespace {

bool isDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

bool isLetter(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

char upper(char ch)
{
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// A count read digit by digit, held at kMaxSequenceLength + 1 once it passes
// every sequence: such a count of anything but nothing is too long anyway.
std::uint64_t addDigit(std::uint64_t count, char digit)
{
    return std::min<std::uint64_t>(count * 10 + static_cast<std::uint64_t>(digit - '0'), kMaxSequenceLength + 1);
}

// The sequence has to be within kMaxSequenceLength already, or the subtraction below would wrap
// around; part must not point into it, as appending may move its letters.
void appendRepeated(std::string& sequence, std::string_view part, std::uint64_t times)
{
    // Also keeps the division below from dividing by zero, and lets any count of an empty group
    // pass as nothing.
    if (part.empty() || times == 0)
        return;
    // Asks how often part fits into the room left: with room for 10 letters, ABC fits 3 times and
    // a count of 4 throws.
    if (times > (kMaxSequenceLength - sequence.size()) / part.size())
        throw SequenceTooLong();
    if (part.size() == 1) {
        sequence.append(static_cast<std::size_t>(times), part.front());
        return;
    }
    for (std::uint64_t i = 0; i < times; ++i)
        sequence.append(part);
}

std::int32_t positionOf(std::size_t index)
{
    return static_cast<std::int32_t>(std::min<std::size_t>(index, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::string idealSeq(std::string_view pattern, std::size_t count)
{
    std::string sequence;
    // A remainder by the size 0 would be undefined. For ABC and a count of 5 the loop gives ABCAB.
    if (pattern.empty())
        return sequence;
    sequence.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        sequence += pattern[i % pattern.size()];
    return sequence;
}

std::uint64_t sphereLayerCount(double radius, double a, double c)
{
    // The larger of two estimates counts. For radius 10, a = 2.5 and c = 2.04 the lateral one is 2
    // · 5 + 2 = 12, the vertical one 2 · 4 + 2 = 10, so the result is 12.
    const double lateral = 2 * std::ceil(radius / (a * std::sqrt(3.0) / 2)) + 2;
    const double vertical = 2 * std::floor(radius / c) + 2;
    constexpr double kCap = 9007199254740992.0;  // 2⁵³
    const double count = std::max(lateral, vertical);
    // Converting a double beyond the integer's range is undefined, so an infinite count, as a
    // positive radius gives with c = 0, is held at the cap.
    return count < kCap ? static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(kCap);
}

const char* TExprException::what() const noexcept
{
    static constexpr const char* kMessages[] = {"unknown", "unbalanced brackets", "invalid expression",
                                                "invalid pointer position"};
    return code_ < std::size(kMessages) ? kMessages[code_] : kMessages[kUnknown];
}

// On entry position stands just behind an opening bracket, which the first group represents; on
// return it stands behind the matching closing one. For (2(AB)C) the inner group collects AB, is
// appended twice when it closes, and the result is ABABC. Any letter is taken as it stands;
// whether it names a layer is for the build to check.
std::string buildABCexpand(std::string_view bracketed, std::size_t& position)
{
    // The groups opened and not yet closed, innermost last: each collects its
    // letters and is appended to the one around it as often as its count says.
    // A list instead of recursion, so that deep nesting cannot exhaust the stack.
    struct Group {
        std::string letters;
        std::uint64_t times = 1;
    };
    std::vector<Group> open(1);
    const auto invalidAt = [](std::size_t index) {
        return TExprException(TExprException::kInvalidExpression, positionOf(index + 1));
    };
    for (;;) {
        if (position >= bracketed.size())
            throw invalidAt(position);
        const char ch = bracketed[position++];
        if (ch == ')') {
            Group closed = std::move(open.back());
            // Popped before the test, so that an empty list means this bracket closed the
            // outermost group.
            open.pop_back();
            if (open.empty())
                return std::move(closed.letters);
            appendRepeated(open.back().letters, closed.letters, closed.times);
        } else if (isLetter(ch)) {
            appendRepeated(open.back().letters, std::string_view(&bracketed[position - 1], 1), 1);
        } else if (isDigit(ch)) {
            std::uint64_t times = addDigit(0, ch);
            while (position < bracketed.size() && isDigit(bracketed[position]))
                times = addDigit(times, bracketed[position++]);
            if (position >= bracketed.size())
                throw invalidAt(position);
            const char next = bracketed[position++];
            if (isLetter(next))
                appendRepeated(open.back().letters, std::string_view(&bracketed[position - 1], 1), times);
            else if (next == '(')
                open.push_back({{}, times});
            else
                throw invalidAt(position - 1);
        } else {
            // An opening bracket without a count arrives here and starts a group that is used
            // once.
            open.push_back({});
        }
    }
}

std::string buildABC(std::string_view stackTemplate)
{
    const std::string bracketed = "(" + std::string(stackTemplate) + ")";
    std::size_t position = 1;
    std::string sequence = buildABCexpand(bracketed, position);
    // A surplus closing bracket ends the expansion early: A)B becomes (A)B), which returns at
    // position 3 of 5.
    if (position != bracketed.size())
        throw TExprException(TExprException::kInvalidPosition, positionOf(stackTemplate.size()));
    return sequence;
}

SequenceResult shortNotationSequence(std::string_view stackTemplate, std::optional<std::uint64_t> sphereLayers)
{
    SequenceResult result;
    try {
        result.sequence = buildABC(stackTemplate);
    } catch (const TExprException& e) {
        result.error = std::string("syntax error: ") + e.what() +
                       ", at position: " + std::to_string(static_cast<std::uint32_t>(e.position()));
    } catch (const SequenceTooLong& e) {
        result.error = e.what();
    } catch (const std::exception&) {
        result.error = "Unknown error";
    }
    // After an error the sequence is still empty, so this shortens only a successful expansion.
    if (sphereLayers && result.sequence.size() > *sphereLayers)
        result.sequence.resize(static_cast<std::size_t>(*sphereLayers));
    return result;
}

std::optional<std::uint64_t> getTokenPM(std::string_view text, std::size_t& position)
{
    std::optional<std::uint64_t> number;
    while (position < text.size() && isDigit(text[position]))
        number = addDigit(number.value_or(0), text[position++]);
    // Skips one character of whatever kind, so each call made before the end of the text advances
    // and the loop in zhdanovSequence ends.
    if (position < text.size())
        ++position;
    return number;
}

SequenceResult zhdanovSequence(std::string_view text)
{
    SequenceResult result{"A", {}};
    std::string& sequence = result.sequence;
    bool forward = true;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::optional<std::uint64_t> layers = getTokenPM(text, position);
        // A missing number, as between two commas, does not reverse the direction, whereas a
        // written 0 adds no letter but does reverse it.
        if (!layers)
            continue;
        if (*layers > kMaxSequenceLength - sequence.size())
            return {{}, kSequenceTooLong};
        int letter = sequence.back() - 'A';
        for (std::uint64_t i = 0; i < *layers; ++i) {
            // Stepping by 2 modulo 3 is one step back without a negative remainder. For 2,1 the
            // letters run A, B, C and then back to B, giving ABCB.
            letter = (letter + (forward ? 1 : 2)) % 3;
            sequence += static_cast<char>('A' + letter);
        }
        forward = !forward;
    }
    return result;
}

std::string plusMinusSeq(std::string_view sequence)
{
    std::string line;
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        const int step = upper(sequence[i]) - upper(sequence[i - 1]);
        // A step of -2 is C to A, which continues the forward order, and 2 is A to C, a step back:
        // ABCA gives +++ and ABA gives +-.
        line += step == 1 || step == -2 ? '+' : step == 0 ? 'O' : '-';
    }
    return line;
}

NearCentre nearCentre(std::size_t sequenceLength)
{
    if (sequenceLength < 6)
        return {0, sequenceLength};
    // The first value is the index of the first letter, the second the number of letters. Length 6
    // gives indices 1 to 4 and length 7 gives 1 to 5, so equally many letters are left out on both
    // sides.
    return {sequenceLength / 2 - 2, sequenceLength % 2 == 0 ? std::size_t{4} : std::size_t{5}};
}

}  // namespace grainex
