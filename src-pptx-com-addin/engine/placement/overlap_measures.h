// The measures by which a candidate position of a label is judged: its
// overlaps with nearby obstacles and with labels already placed, how it sits
// in its container, and one cost that weighs distance, alignment, container
// fit, overhang beyond the bounds and obstacle overlap with the weights of
// the label's stage. Lower cost is better. All are pure functions of the
// candidate, the shared context and (for label overlaps) the attempt's
// placement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "src-pptx-com-addin/engine/placement/label_occupancy.h"
#include "src-pptx-com-addin/engine/placement/placement_records.h"

namespace kg::chart {

// Overlaps with obstacles or with placed labels.
struct OverlapSummary {
    double count = 0, area = 0;
    double counted_count = 0, counted_area = 0;
    double weighted_area = 0;
};

enum class ContainerFit : std::uint8_t { Inside = 0, Partly = 1, Outside = 2 };

// Overlaps of the candidate's box with the label's nearby colliding
// obstacles (their weights include the stage's overlap weight).
OverlapSummary free_label_obstacle_overlap(const PlacementContext& context, std::size_t label,
                                           const LabelCandidate& candidate);

// The raw area the candidate's box covers of every nearby obstacle (0 when
// the stage gives that area no weight).
double free_label_overlap_area(const PlacementContext& context, std::size_t label, const LabelCandidate& candidate);

// Both obstacle measures of a candidate, as the two functions above give
// them. When the colliding obstacles are all the nearby ones, the area is
// the overlaps' own area (the same boxes added in the same order), so the
// boxes are read once.
struct ObstacleMeasures {
    OverlapSummary overlaps;
    double area = 0;
};
ObstacleMeasures free_label_obstacle_measures(const PlacementContext& context, std::size_t label,
                                              const LabelCandidate& candidate);

// The obstacles that candidate boxes of a label inside `reach` can meet,
// gathered once for all of them (for a label whose obstacles stand in
// order; else the run is not usable and the measures walk as always).
struct ObstacleRun {
    LabelBox reach;
    bool usable = false;
    std::vector<ReachableObstacle> obstacles;  // in the obstacles' order
    bool all_area_only = true;                 // every one of them counts only by area
};
void gather_obstacle_run(const PlacementContext& context, std::size_t label, const LabelBox& reach, ObstacleRun& run);

// `free_label_obstacle_measures` through the run: the same sums, reading
// only the run's obstacles when the candidate's box lies inside its reach.
ObstacleMeasures free_label_obstacle_measures(const PlacementContext& context, std::size_t label,
                                              const LabelCandidate& candidate, const ObstacleRun& run);

// Overlaps of the candidate's occupied box with the placed labels.
OverlapSummary label_overlaps_at(const PlacementContext& context, std::size_t label, const LabelCandidate& candidate,
                                 const LabelPlacement& placement);

// The placed labels whose occupied boxes overlap `reach`, gathered once for
// several candidates of one label whose occupied boxes lie inside it, each
// with its kind pair's weight (including the stage's overlap weight) and
// whether it is counted, in ascending label order.
struct PlacedRunEntry {
    LabelBox occupied;
    double weight = 0;
    bool counted = true;
};
struct PlacedRun {
    LabelBox reach;
    bool usable = false;
    std::vector<PlacedRunEntry> entries;
};
void gather_placed_run(const PlacementContext& context, std::size_t label, const LabelBox& reach,
                       const LabelPlacement& placement, PlacedRun& run);

// `label_overlaps_at` through the run: the same sums, reading only the run's
// labels when the candidate's occupied box lies inside its reach.
OverlapSummary label_overlaps_at(const PlacementContext& context, std::size_t label, const LabelCandidate& candidate,
                                 const LabelPlacement& placement, const PlacedRun& run);

// How `box` sits in a container box (or, round with a positive radius, the
// circle around its centre); `share` is the part outside that makes it
// partly outside.
ContainerFit container_fit(const LabelBox& box, const LabelBox& container, bool round, double radius, double share);

// The cost of a candidate, with its raw and weighted obstacle areas.
double free_label_candidate_cost(const PlacementContext& context, std::size_t label, const LabelCandidate& candidate,
                                 double raw_obstacle_area, double weighted_obstacle_area);

// The sum of the four distances by which `box` reaches beyond `bounds`.
double bounds_overhang(const LabelBox& box, const LabelBox& bounds);

}  // namespace kg::chart
