#pragma once
// The rules of the dialog "Create hcp structure" as plain functions the window
// calls: what its fields show when it opens, how the four lattice parameters
// follow one another, what the sequence field takes and shows, how many layers
// a periodic sequence gets, and what "OK" accepts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/grain_node.h"
#include "model/hcp_params.h"
#include "model/hcp_sequence.h"

namespace grainex {

// The fields a, c, c/a and Eclp, indexed by HcpParam.
using HcpParamTexts = std::array<std::string, 4>;

struct HcpOpening {
    HcpParamTexts params;
    std::string u;
    std::string sequence;
    std::int32_t fixedValue = kHcpEclp;
    std::string sizeCaption;  // "Minimum number of layers:" for a sphere, "   Cylinder height:" for a cylinder
    std::string sizeValue;    // n_min, or the height of the stack
    // A sphere's n_min, kept while the dialog is open: the sequence field takes
    // no more letters and the short notation is cut to it. Nothing for a cylinder.
    std::optional<std::uint64_t> sphereLayers;
};

// A dialog opened on parameters set before shows them again; otherwise it
// starts from the ideal stacking of the grain's lattice parameter A (a = A/√2
// with 5 significant digits, c = A/√3) with Eclp = A held fixed.
HcpOpening openHcpDialog(const StHcpPrm& prm, const StGrainPrm& grain);

struct HcpParamEdit {
    HcpParamTexts params;           // the four fields after the edit
    std::optional<double> lattPrm;  // a typed a: the grain's lattice parameter becomes a·√2
    std::string error;              // a text that is not a number: its conversion error; nothing changes
};
// The edited field and the fixed one give the two others, written with 7
// significant digits. An empty edited field, or values that give no finite
// lattice (a = 0 while it is typed), change nothing.
HcpParamEdit editHcpParam(const HcpParamTexts& params, HcpParam fixed, HcpParam edited);

inline constexpr char kBackspace = '\b';

// The parameter fields take digits, "." and backspace; the Zhdanov field
// digits, "," and backspace.
bool parameterKeyAccepted(char key);
bool zhdanovKeyAccepted(char key);

// A key typed into the sequence field: a, b and c are entered as A, B and C,
// any other key but backspace is refused with a 200 Hz tone. A sphere's
// sequence (sphereLayers given) takes no letter beyond its layers (500 Hz
// tone), and while it is longer every key deletes. Tones last 200 ms.
struct SequenceKey {
    enum Action { Insert, Delete, Refuse } action = Refuse;
    char letter = 0;  // Insert
    int toneHz = 0;   // Refuse
};
SequenceKey sequenceKey(char key, std::size_t length, std::optional<std::uint64_t> sphereLayers);

// What the labels show for the sequence in the field.
struct SequenceView {
    std::string length;                            // "Number of layers:"
    std::string height;                            // a cylinder's height: layers × c
    enum Mark { Short, Full, Over } mark = Short;  // a sphere's sequence against n_min: black, green, red
    std::string plusMinus;                         // the ± line
    NearCentre nearCentre;                         // the letters of "Layer sequence near the center:"
};
SequenceView sequenceView(std::string_view sequence, std::uint64_t sphereLayers, std::string_view cText);

// The height of a stack of layers with the spacing in cText, "0" for no
// layers or a spacing that is not a number.
std::string cylinderHeight(std::size_t layers, std::string_view cText);

// Layers of a periodic sequence: for a cylinder the "Number of layers" text,
// an integer greater than 0; for a sphere enough to cover it with the current
// a and c. Nothing, with the message in error, for a bad text or a count
// beyond the longest sequence.
std::optional<std::uint64_t> periodicLayerCount(const StGrainPrm& grain, double a, double c,
                                                std::string_view layersText, std::string& error);

// The dialog's fields at "OK".
struct HcpDialogFields {
    HcpParamTexts params;
    std::string u;
    std::string sequence;
    std::string stackTemplate;
    std::string template123;
    bool circular = true;
    bool sublattice = true;
};
// "OK": a, c, Eclp and u are read from their fields (a text that is not a
// number ends it with its conversion error and leaves prm as it was); the
// parameters, their texts, the templates and the check boxes are taken into
// prm, which becomes valid; a sphere's sequence is cut to n_min. The message
// of a sequence or parameters the build would refuse keeps the dialog open
// (prm then keeps its previous sequence); empty when the build may run.
std::string acceptHcpDialog(const HcpDialogFields& fields, const StGrainPrm& grain, StHcpPrm& prm);

}  // namespace grainex
