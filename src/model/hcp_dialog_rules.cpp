/*
 * Works out what the dialog shows, accepts and refuses, each function working from its arguments
 * alone. Opening turns stored parameters into field texts; an edit then recomputes the two lattice
 * parameters that are neither typed nor held, and keys and labels are judged against the sphere's
 * layer count found at opening. At "OK" the texts are parsed afresh, and acceptHcpDialog is the
 * one function here that changes the stored parameters.
 */
#include "model/hcp_dialog_rules.h"

#include <cmath>

#include "common/number_text.h"
#include "model/hcp_build.h"

namespace grainex {
namespace {

constexpr const char* kBadLayerCount = "Number of layers should be integer value greater than 0";

bool isDigit(char key)
{
    return key >= '0' && key <= '9';
}

}  // namespace

HcpOpening openHcpDialog(const StHcpPrm& prm, const StGrainPrm& grain)
{
    const double cubic = grain.lattPrm;
    HcpOpening o;
    o.u = float2str(prm.u);
    double c = prm.c;
    if (prm.valid) {
        o.params = {prm.aText, prm.cText, prm.caText, prm.eclpText};
        o.sequence = prm.sequence;
        o.fixedValue = prm.fixedValue;
    } else {
        c = cubic / std::sqrt(3.0);
        // For A = 4 this shows a as 2.8284 and c as about 2.309401. The third number is √(2/3),
        // the ideal c/a, which does not depend on A.
        o.params = {fmtG(cubic / std::sqrt(2.0), 5), float2str(c), float2str(0.816496580927726), defaultNumText(cubic)};
        o.fixedValue = kHcpEclp;
    }
    if (grain.shape == kShapeSphere) {
        o.sizeCaption = "Minimum number of layers:";
        o.sphereLayers = hcpMinLayers(grain, c);
        o.sizeValue = std::to_string(*o.sphereLayers);
    } else {
        o.sizeCaption = "   Cylinder height:";
        o.sizeValue = cylinderHeight(prm.sequence.size(), prm.cText);
    }
    return o;
}

HcpParamEdit editHcpParam(const HcpParamTexts& params, HcpParam fixed, HcpParam edited)
{
    HcpParamEdit edit{params, std::nullopt, {}};
    // The held parameter cannot drive itself, and an emptied field is a normal moment of typing,
    // so neither is an error.
    if (edited == fixed || params[edited].empty())
        return edit;
    const std::optional<double> value = parseNumber(params[edited]);
    const std::optional<double> held = parseNumber(params[fixed]);
    if (!value || !held) {
        // If both texts are bad the edited one is named; the held one is named only when the
        // edited one could be read.
        edit.error = conversionError(params[value ? fixed : edited]);
        return edit;
    }
    const HcpLattice lattice = hcpLatticeFrom(edited, *value, fixed, *held);
    const std::array<double, 4> values{lattice.a, lattice.c, lattice.ca, lattice.eclp};
    // All four values are checked before a text is written, so no half update shows. With Eclp = 4
    // held and 0.5 being typed for a, the first 0 gives c = 64 ÷ 0, and the fields wait for the
    // next digits.
    for (const double v : values)
        if (!std::isfinite(v))
            return edit;
    // The typed and the held text stay untouched: rewriting them would disturb the typing and let
    // rounding creep into the held value.
    for (std::size_t p = 0; p < values.size(); ++p)
        if (p != static_cast<std::size_t>(edited) && p != static_cast<std::size_t>(fixed))
            edit.params[p] = float2str(values[p]);
    if (edited == kHcpA)
        edit.lattPrm = *value * std::sqrt(2.0);
    return edit;
}

bool parameterKeyAccepted(char key)
{
    return isDigit(key) || key == '.' || key == kBackspace;
}

bool zhdanovKeyAccepted(char key)
{
    return isDigit(key) || key == ',' || key == kBackspace;
}

SequenceKey sequenceKey(char key, std::size_t length, std::optional<std::uint64_t> sphereLayers)
{
    // Tested before the letter itself, so a sequence over its limit can only shrink: with 7
    // letters and a limit of 6 even "a" deletes. With exactly 6, "a" is refused at 500 Hz but "x"
    // at 200 Hz, because the letter is judged before the length.
    if ((sphereLayers && length > *sphereLayers) || key == kBackspace)
        return {SequenceKey::Delete};
    const char letter = key >= 'a' && key <= 'c' ? static_cast<char>(key - 'a' + 'A') : key;
    if (letter < 'A' || letter > 'C')
        return {SequenceKey::Refuse, 0, 200};
    if (sphereLayers && length == *sphereLayers)
        return {SequenceKey::Refuse, 0, 500};
    return {SequenceKey::Insert, letter};
}

std::string cylinderHeight(std::size_t layers, std::string_view cText)
{
    const std::optional<double> c = parseNumber(cText);
    return layers == 0 || !c ? "0" : float2str(static_cast<double>(layers) * *c);
}

SequenceView sequenceView(std::string_view sequence, std::uint64_t sphereLayers, std::string_view cText)
{
    SequenceView view;
    view.length = std::to_string(sequence.size());
    view.height = cylinderHeight(sequence.size(), cText);
    view.mark = sequence.size() > sphereLayers    ? SequenceView::Over
                : sequence.size() == sphereLayers ? SequenceView::Full
                                                  : SequenceView::Short;
    view.plusMinus = plusMinusSeq(sequence);
    view.nearCentre = nearCentre(sequence.size());
    return view;
}

std::optional<std::uint64_t> periodicLayerCount(const StGrainPrm& grain, double a, double c,
                                                std::string_view layersText, std::string& error)
{
    std::uint64_t count = 0;
    if (grain.shape == kShapeSphere) {
        count = sphereLayerCount(grain.radius, a, c);
    } else {
        const std::optional<long long> layers = parseInteger(layersText);
        if (!layers || *layers <= 0) {
            error = kBadLayerCount;
            return std::nullopt;
        }
        count = static_cast<std::uint64_t>(*layers);
    }
    // A tiny or zero a or c can make sphereLayerCount return as much as 2⁵³, so a sphere's count
    // needs this limit as much as a typed one.
    if (count > kMaxSequenceLength) {
        error = kSequenceTooLong;
        return std::nullopt;
    }
    return count;
}

std::string acceptHcpDialog(const HcpDialogFields& fields, const StGrainPrm& grain, StHcpPrm& prm)
{
    const std::string* texts[] = {&fields.params[kHcpA], &fields.params[kHcpC], &fields.params[kHcpEclp], &fields.u};
    double values[std::size(texts)];
    // The first bad text in the order a, c, Eclp, u names the error. The c/a text is stored
    // further down without being parsed, as a and c already determine it.
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        const std::optional<double> value = parseNumber(*texts[i]);
        if (!value)
            return conversionError(*texts[i]);
        values[i] = *value;
    }
    // Working on a copy keeps the members that have no field here, such as fixedValue and
    // numOfLayers.
    StHcpPrm next = prm;
    next.valid = true;
    next.a = values[0];
    next.c = values[1];
    next.eclp = values[2];
    next.u = values[3];
    next.aText = fields.params[kHcpA];
    next.cText = fields.params[kHcpC];
    next.caText = fields.params[kHcpCa];
    next.eclpText = fields.params[kHcpEclp];
    next.stackTemplate = fields.stackTemplate;
    next.template123 = fields.template123;
    next.circular = fields.circular;
    next.sublattice = fields.sublattice;
    next.sequence = fields.sequence;
    // Has to follow the assignments of c and the sequence and precede the refusal check, so that
    // an overlong sphere sequence is judged by what is left of it.
    cutSphereSequence(next, grain);
    // A refusal puts back the sequence alone: the new lattice, texts, templates and check boxes
    // are stored all the same, and valid stays true.
    const std::optional<std::string> refusal = hcpBuildRefusal(next, grain);
    if (refusal)
        next.sequence = prm.sequence;
    prm = std::move(next);
    return refusal.value_or("");
}

}  // namespace grainex
