// Any bytes through the reader of stacking-sequence files (".sqq"): a refused
// file gives its reason and leaves the sequence as it was; an accepted one
// gives a sequence of at most the longest length that a saved file gives back.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "model/hcp_sequence.h"
#include "model/hcp_sequence_file.h"
#include "support/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace grainex;
    using fuzz::require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string sequence = "before", error;
    if (!readSequenceText(text, sequence, error)) {
        require(sequence == "before", "a refused file changed the sequence");
        require(!error.empty(), "a refused file without a reason");
        return 0;
    }
    require(sequence.size() <= kMaxSequenceLength, "a sequence beyond the longest");
    std::ostringstream saved;
    writeSequenceText(saved, sequence, "date", "time");
    std::string again, reason;
    require(readSequenceText(saved.str(), again, reason) && again == sequence, "a saved sequence reads back otherwise");
    return 0;
}
