// One placement attempt: every label placed once in an order that depends on
// the attempt's number, then re-placed in passes, worst first, and a score
// summed (lower is better). Attempts read only the shared context and write
// only their own placement, so they can run on separate threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/result.h"
#include "src-pptx-com-addin/engine/placement/label_candidates.h"
#include "src-pptx-com-addin/engine/placement/label_occupancy.h"
#include "src-pptx-com-addin/engine/placement/placement_records.h"

namespace kg::chart {

struct AttemptResult {
    double score = 0;
    LabelPlacement placement;
};

// The placing order of attempt n: higher priority first, then the more
// crowded (by more than 0.01), then the larger box; each run of equal
// priority reversed (odd n) or rotated left by n mod its length (even n >= 2).
std::vector<std::size_t> free_label_order(const PlacementContext& context, std::uint64_t attempt);

// What an attempt knows of each label's current candidate: its obstacle
// overlaps and cost as its choice priced them (pure functions of the
// candidate and the shared context), so the badness and the score read them
// instead of measuring again. The steps below take it optionally.
using KnownCandidates = std::vector<ChosenCandidate>;

// Every label placed once in the order of attempt n, each seeing the labels
// placed before it.
LabelPlacement initial_label_placement(const PlacementContext& context, std::uint64_t attempt,
                                       KnownCandidates* known = nullptr);

// How badly a label stands where it is: collisions and areas with obstacles
// and placed labels, then its weighted cost.
struct LabelBadness {
    double counted_count = 0, counted_area = 0, count = 0, area = 0, weighted = 0;
};
// The label's conflicts at its current candidate (at home when it has none).
// `known` may hold, per label, the obstacle overlaps and cost its choice
// priced; they are read instead of measured again when they are for that
// candidate.
LabelBadness label_conflict_summary(const PlacementContext& context, const LabelPlacement& placement,
                                    std::size_t label, const KnownCandidates* known = nullptr);

// Re-places every label not fixed by its stage, worst first, in the stages'
// largest number of passes.
void resolve_label_overlaps(const PlacementContext& context, LabelPlacement& placement, std::uint64_t attempt,
                            KnownCandidates* known = nullptr);

// The sum of the labels' costs and weighted label overlaps, in `order`.
double score_label_placement(std::span<const std::size_t> order, const LabelPlacement& placement,
                             const PlacementContext& context, const KnownCandidates* known = nullptr);

// Attempt n: the initial placement, the overlap resolution and the score over
// the attempt's order.

Result<AttemptResult> placement_attempt(const PlacementContext& context, std::uint64_t attempt);

}  // namespace kg::chart
