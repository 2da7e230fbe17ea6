#pragma once
// Close-packed grains built from a stacking sequence. A hexagonal patch of the
// triangular net is laid down once per letter, shifted to the letter's lateral
// position (A (0, 0), B (a·√3/6, a/2), C (a·√3/3, 0)) and lifted by the layer
// spacing c along z. A sphere is cut from the stack around the middle layer; a
// cylinder keeps every layer from z = 0 upwards, with a circular or the
// hexagonal cross-section. The sublattice gives every atom a partner u·c above
// it (wurtzite-like or zinc-blende-like grains, diamond-like when both atoms
// are of one element).
#include <cstdint>
#include <optional>
#include <string>

#include "common/calc_host.h"
#include "model/grain_node.h"
#include "model/hcp_params.h"

namespace grainex {

// The layers a sphere's sequence keeps (n_min): those of a sphere of the
// grain's radius with a₀ = lattPrm/√2 and the layer spacing c. Letters beyond
// them would only shift the middle layer.
std::uint64_t hcpMinLayers(const StGrainPrm& grain, double c);
// A sphere's sequence keeps its first hcpMinLayers letters, as the dialog's
// "OK" cuts it; a cylinder's keeps all.
void cutSphereSequence(StHcpPrm& prm, const StGrainPrm& grain);

// Why the parameters build no grain: a or c not a positive number, u not a
// number while the sublattice is on, an empty sequence, one of more than
// kMaxSequenceLength layers, a letter other than A, B or C in either case
// ("Invalid layer. STOP!"), two elements without the sublattice that carries
// the second, or a grain too large for memory. Nothing when they build one.
std::optional<std::string> hcpBuildRefusal(const StHcpPrm& prm, const StGrainPrm& grain);

// The base layer: the hexagonal patch of l = ⌈R ÷ a ÷ (√3/2)⌉ rings, 3l² + 3l + 1
// points at z = 0, each with its distance from the origin. Its inscribed
// circle has radius l·a·√3/2 ≥ R, and so every atom of a layer within R of
// the axis comes from a point of the patch whatever the layer's letter.
NodeList lattBase(double a, double radius, AtomName atomName, std::int32_t elemIndex);

// Fills nodes with the grain (a sphere for shape 0, else a cylinder whose
// atoms keep their distance from its axis as r). A refusal is reported with
// an error box and leaves nodes empty: no grain is built in part.
bool buildHcp(const StHcpPrm& prm, const StGrainPrm& grain, NodeList& nodes, CalcHost& host);

// Takes the first atom of smallest r as the grain centre: its index goes to
// centerGNindex and, unless it is at r = 0, every atom is moved by minus its
// position and gets r = √(x² + y² + z²). An empty list changes nothing.
void adjustCenterAtom(NodeList& nodes, std::int32_t& centerGNindex);

}  // namespace grainex
