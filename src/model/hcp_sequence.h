#pragma once
// Stacking sequences of close-packed layers: one letter per layer, A, B or C
// naming the lateral position of its triangular net. Repeating AB gives the
// hexagonal close-packed lattice, ABC the face-centred cubic one along its body
// diagonal, other strings polytypes and stacking faults. Sequences are made by
// repeating a pattern, from the short bracket notation ("a2(ab3(abc))") or
// from the Zhdanov notation (runs of layers turning one way, then the other).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace grainex {

// Longer sequences are refused wherever a sequence is made or read: a grain
// of a million layers is far beyond what the calculations take.
inline constexpr std::size_t kMaxSequenceLength = 1'000'000;
inline constexpr const char* kSequenceTooLong = "the layer sequence is longer than 1000000 layers";

class SequenceTooLong : public std::length_error {
public:
    SequenceTooLong() : std::length_error(kSequenceTooLong) {}
};

// A sequence, or the reason why none was made.
struct SequenceResult {
    std::string sequence;
    std::string error;
    bool ok() const { return error.empty(); }
};

// The pattern repeated cyclically up to count letters ("ABAC", 6: ABACAB).
std::string idealSeq(std::string_view pattern, std::size_t count);

// Layers enough to stack a sphere of radius R: 2·⌈R ÷ (a·√3/2)⌉ + 2, and at
// least 2·⌊R/c⌋ + 2, which puts a layer at every height h·c with |h·c| ≤ R
// around the middle one. Counts beyond any sequence come back as 2⁵³.
std::uint64_t sphereLayerCount(double radius, double a, double c);

// The error of the short notation: a code and the 1-based position in the
// bracketed text where the parser stopped.
class TExprException : public std::exception {
public:
    enum Code : std::uint32_t { kUnknown = 0, kUnbalanced = 1, kInvalidExpression = 2, kInvalidPosition = 3 };
    TExprException(std::uint32_t code, std::int32_t position) : code_(code), position_(position) {}
    // The message of the code: "unknown", "unbalanced brackets", "invalid
    // expression" or "invalid pointer position".
    const char* what() const noexcept override;
    std::uint32_t code() const { return code_; }
    std::int32_t position() const { return position_; }

private:
    std::uint32_t code_;
    std::int32_t position_;
};

// The short notation: letters stand for themselves (case kept), a count N
// before a letter or a bracketed group repeats it N times, and any other
// character opens a group that runs to the next ")". The template is read as
// if enclosed in brackets. Throws TExprException code 2 for a count followed
// by anything else or a group that runs past the end, code 3 for a ")" that
// closes the whole template early; SequenceTooLong beyond the longest sequence.
std::string buildABC(std::string_view stackTemplate);
// Expands the group that starts at position of the bracketed text up to its
// closing ")", its nested groups included, and leaves position after it.
std::string buildABCexpand(std::string_view bracketed, std::size_t& position);

// The short notation with its errors as the dialog shows them ("syntax error:
// <message>, at position: <n>"); a sphere's sequence is cut to its layers.
SequenceResult shortNotationSequence(std::string_view stackTemplate, std::optional<std::uint64_t> sphereLayers);

// Reads the run of digits at position and passes the one character after it
// (the separator), also when the run is empty. Nothing for an empty run.
// Counts beyond the longest sequence come back as kMaxSequenceLength + 1.
std::optional<std::uint64_t> getTokenPM(std::string_view text, std::size_t& position);

// The Zhdanov notation: from "A", each number n appends n layers continuing
// the cycle A→B→C (forward) or A→C→B (backward), the direction turning after
// every number: "1,2,3" gives ABACABC.
SequenceResult zhdanovSequence(std::string_view text);

// For each neighbouring pair of layers: "+" when the second follows the first
// in the cycle A→B→C→A, "O" when they are equal (atoms right above each
// other), "-" otherwise. ABCACB gives "+++--".
std::string plusMinusSeq(std::string_view sequence);

// The letters shown as the sequence near the centre: the whole of a sequence
// shorter than 6 layers, else 4 (even length) or 5 (odd) letters from the
// 1-based position n/2 − 1.
struct NearCentre {
    std::size_t start = 0;  // 0-based
    std::size_t length = 0;
};
NearCentre nearCentre(std::size_t sequenceLength);

}  // namespace grainex
