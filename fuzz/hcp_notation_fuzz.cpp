// Any bytes as a template of the short bracket notation and as a Zhdanov
// text. The short notation gives letters of the template only, or a syntax
// error, or refuses a sequence beyond the longest; a sphere's cut is the
// beginning of the whole. The Zhdanov notation gives 1 + the sum of the
// numbers in the text (every run of digits is one) of A, B and C without two
// equal neighbours, or refuses a sequence beyond the longest.
#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/hcp_sequence.h"
#include "support/fuzz_checks.h"

namespace {

using namespace grainex;
using fuzz::require;

void checkShortNotation(std::string_view text)
{
    const SequenceResult whole = shortNotationSequence(text, std::nullopt);
    if (!whole.ok()) {
        require(whole.sequence.empty(), "a refused template gave letters");
        require(whole.error.starts_with("syntax error: ") || whole.error == kSequenceTooLong, "an unknown error");
    } else {
        require(whole.sequence.size() <= kMaxSequenceLength, "a sequence beyond the longest");
        std::bitset<256> inTemplate;
        for (const char ch : text)
            inTemplate.set(static_cast<unsigned char>(ch));
        for (const char letter : whole.sequence)
            require(inTemplate.test(static_cast<unsigned char>(letter)), "a letter that is not in the template");
    }
    const SequenceResult cut = shortNotationSequence(text, 7);
    require(cut.error == whole.error && cut.sequence == whole.sequence.substr(0, 7), "a sphere's cut differs");
}

// The sum of the numbers, held at the longest sequence + 1 once it passes it.
std::uint64_t layersOf(std::string_view text)
{
    const std::uint64_t cap = kMaxSequenceLength + 1;
    std::uint64_t sum = 0, number = 0;
    for (const char ch : text) {
        if (ch >= '0' && ch <= '9') {
            number = std::min<std::uint64_t>(number * 10 + static_cast<std::uint64_t>(ch - '0'), cap);
        } else {
            sum = std::min(sum + number, cap);
            number = 0;
        }
    }
    return std::min(sum + number, cap);
}

void checkZhdanov(std::string_view text)
{
    const SequenceResult result = zhdanovSequence(text);
    const std::uint64_t layers = layersOf(text);
    if (layers + 1 > kMaxSequenceLength) {
        require(result.error == kSequenceTooLong && result.sequence.empty(), "a sequence beyond the longest");
        return;
    }
    require(result.ok() && result.sequence.size() == layers + 1, "not one layer for every count");
    require(result.sequence.front() == 'A', "not starting with A");
    require(result.sequence.find_first_not_of("ABC") == std::string::npos, "a letter other than A, B, C");
    require(plusMinusSeq(result.sequence).find('O') == std::string::npos, "two equal neighbouring layers");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkShortNotation(text);
    checkZhdanov(text);
    return 0;
}
