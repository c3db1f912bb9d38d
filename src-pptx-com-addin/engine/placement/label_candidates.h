// Choosing one label's position inside a placement attempt: candidate
// positions by the strategy of the label's stage, its home position and,
// during overlap resolution, positions around its current one (the hint);
// duplicates removed at half-pixel resolution, each candidate priced, a
// short list of finalists measured against the placed labels and the one
// with the fewest counted collisions, then the lowest cost, chosen.
//
// Angles are degrees; a direction at angle a and distance r is the offset
// (r cos a, -r sin a) with the engine's JavaScript-exact cosine and sine, so
// 0 points right, 90 up, 180 left and 270 down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "src-pptx-com-addin/engine/placement/label_occupancy.h"
#include "src-pptx-com-addin/engine/placement/overlap_measures.h"
#include "src-pptx-com-addin/engine/placement/placement_records.h"

namespace kg::chart {

// An angle in [0, 360): ((a mod 360) + 360) mod 360.
double normalise_label_angle(double degrees);

// The angles normalised, each kept once: angles that agree to a tenth of a
// degree (key floor(a * 10 + 0.5)) keep their first occurrence.
std::vector<double> unique_label_angles(std::span<const double> angles);

// The values that are 0 or more and finite, each kept once, in order.
std::vector<double> unique_distances(std::span<const double> distances);

// A label's direction angles: away from its neighbours (the push vector)
// or from the bounds' centre, then inwards from a bounds edge it is near,
// then the eight compass directions.
std::vector<double> label_direction_angles(const LabelBox& bounds, LabelPoint anchor, LabelPoint push);

// One candidate per (distance, angle), distances in the outer loop, around
// the anchor or around `point`, each clamped to the stage's reach.
void add_polar_candidates(const PlacementContext& context, std::size_t label, std::vector<LabelCandidate>& out,
                          std::span<const double> distances, std::span<const double> angles);
void add_polar_candidates_around(const PlacementContext& context, std::size_t label, LabelPoint point,
                                 std::vector<LabelCandidate>& out, std::span<const double> distances,
                                 std::span<const double> angles);

// Stacked labels: drops the Free candidates more than 0.5 px below the
// anchor (and Empty ones), keeping Default ones, in order; when that would
// leave nothing the list stays as it was.
void drop_candidates_below_anchor(std::vector<LabelCandidate>& candidates, double anchor_y);

// One Free candidate per target point, in order: the offset from the anchor
// to the point, clamped to the stage's reach.
void region_candidates(const PlacementContext& context, std::size_t label, std::span<const LabelPoint> targets,
                       std::vector<LabelCandidate>& out);

// The home candidate, the anchor with slot Default and the anchor with slot
// Free, in that order.
std::vector<LabelCandidate> base_candidates(const PlacementContext& context, std::size_t label);

// Every candidate the label's strategy makes for attempt `attempt` (before
// the common tail: anchor insertion, filtering and duplicates).
std::vector<LabelCandidate> generate_label_candidates(const PlacementContext& context, std::size_t label,
                                                      std::uint64_t attempt, const std::optional<LabelCandidate>& hint);

// The chosen candidate with its obstacle overlaps and cost, as
// free_label_obstacle_measures and free_label_candidate_cost give them
// (`measured` false when no candidate was priced).
struct ChosenCandidate {
    LabelCandidate candidate;
    OverlapSummary obstacles;
    double cost = 0;
    bool measured = false;
};

// The candidate chosen for the label in this attempt, with its pricing;
// `hint` acts only when its slot is Free.
ChosenCandidate choose_label_candidate(const PlacementContext& context, std::size_t label,
                                       const LabelPlacement& placement, std::uint64_t attempt,
                                       const std::optional<LabelCandidate>& hint);

}  // namespace kg::chart
