// The candidate positions each placement strategy makes for one label:
//   0 radial     distances around the anchor at the label's direction
//                angles and the stage's angles
//   1 directions the same with fewer distances first and an extended search
//                only when nothing found is good enough
//   2 container  points inside the label's container, then as 0
//   3 stacked    straight above the anchor
//   4 lanes      rows beside a circle (pie labels)
#include <algorithm>
#include <cmath>
#include <numbers>

#include "src-pptx-com-addin/engine/placement/label_candidates.h"
#include "src-pptx-com-addin/engine/placement/overlap_measures.h"

namespace kg::chart {

namespace {

// The angle from the anchor to a hint position.
double hint_angle(LabelPoint anchor, LabelPoint hint) {
    // Gives 0 for a hint to the right and 90 for one with a larger y. A hint exactly on the anchor
    // also gives 0.
    return normalise_label_angle(-std::atan2(anchor.y - hint.y, hint.x - anchor.x) * 180 / std::numbers::pi);
}

// Angles each turned by `turn`, followed by `more` each turned by `more_turn`.
std::vector<double> turned_angles(std::span<const double> first, double turn, std::span<const double> more,
                                  double more_turn) {
    std::vector<double> all;
    all.reserve(first.size() + more.size());
    for (double a : first) all.push_back(a + turn);
    for (double a : more) all.push_back(a + more_turn);
    return unique_label_angles(all);
}

// The direction from the anchor to the hint comes first, so a search around the hint starts by
// continuing away from the anchor.
std::vector<double> hint_angles_of(LabelPoint anchor, LabelPoint hint, std::span<const double> stage_angles) {
    std::vector<double> all{hint_angle(anchor, hint)};
    all.insert(all.end(), stage_angles.begin(), stage_angles.end());
    return unique_label_angles(all);
}

// Only angles within 25 degrees of the horizontal; 0 and 180 when none are.
std::vector<double> horizontal_angles(const std::vector<double>& angles) {
    std::vector<double> kept;
    // Three tests because the horizontal appears as 0, 180 and 360: 340 and 160 are kept, 150 is
    // dropped.
    for (double a : angles)
        if (std::fabs(a) <= 25 || std::fabs(a - 180) <= 25 || std::fabs(a - 360) <= 25) kept.push_back(a);
    // Keeps the list from being empty, which would leave the search without a direction.
    if (kept.empty()) kept = {0, 180};
    return kept;
}

// The first candidate by counted collisions, counted area, then area.
OverlapSummary best_obstacle_overlap(const PlacementContext& context, std::size_t label,
                                     const std::vector<LabelCandidate>& candidates) {
    OverlapSummary best;
    bool any = false;
    for (const LabelCandidate& c : candidates) {
        const OverlapSummary o = free_label_obstacle_overlap(context, label, c);
        // Strict comparisons keep the earliest of equal candidates, so the order of generation
        // decides ties. `any` makes the first candidate win over the default summary.
        if (!any || o.counted_count < best.counted_count ||
            (o.counted_count == best.counted_count &&
             (o.counted_area < best.counted_area || (o.counted_area == best.counted_area && o.area < best.area)))) {
            best = o;
            any = true;
        }
    }
    return best;
}

// All three limits are inclusive, and the one area limit applies to the total and the counted area
// alike.
bool good_enough(const OverlapSummary& o, const PlacementStage& s) {
    return o.counted_count <= s.good_enough_collisions && o.area <= s.good_enough_area &&
           o.counted_area <= s.good_enough_area;
}

void radial_candidates(const PlacementContext& context, std::size_t label, std::uint64_t attempt,
                       const std::optional<LabelCandidate>& hint, std::vector<LabelCandidate>& out) {
    const PlacementStage& s = context.stage_of(label);
    const FreeLabelState& state = context.states[label];
    // Attempts 0, 1 and 2 turn the neighbourhood angles by 0, 7.5 and 15 degrees, while odd
    // attempts turn the stage's angles by 10. Retries thus try new directions, and the pattern
    // repeats after six attempts.
    const std::vector<double> angles = turned_angles(context.neighbourhoods[label].angles,
                                                     static_cast<double>(attempt % 3) * 7.5, s.radial_angles,
                                                     attempt % 2 == 1 ? 10 : 0);
    const std::vector<LabelCandidate> base = base_candidates(context, label);
    out.insert(out.end(), base.begin(), base.end());
    // Distances set on the label itself replace the stage's.
    add_polar_candidates(context, label, out, state.distances ? *state.distances : s.radial_distances, angles);
    // The hint is offered unchanged before the positions around it, so a retry can keep it.
    if (hint) {
        out.push_back(*hint);
        add_polar_candidates_around(context, label, hint->position, out, s.hint_distances,
                                    hint_angles_of(state.anchor, hint->position, s.hint_angles));
    }
}

void direction_candidates(const PlacementContext& context, std::size_t label, std::uint64_t attempt,
                          const std::optional<LabelCandidate>& hint, std::vector<LabelCandidate>& out) {
    const PlacementStage& s = context.stage_of(label);
    const LabelPoint anchor = context.states[label].anchor;
    std::vector<double> angles = turned_angles(context.neighbourhoods[label].angles,
                                               static_cast<double>(attempt % 3) * 7.5, s.radial_angles,
                                               attempt % 2 == 1 ? 8 : 0);
    // Filters after the turn: an angle of 20 turned by 7.5 becomes 27.5 and is dropped.
    if (s.horizontal_only) angles = horizontal_angles(angles);
    const std::vector<LabelCandidate> base = base_candidates(context, label);
    out.insert(out.end(), base.begin(), base.end());
    add_polar_candidates(context, label, out, s.radial_distances, angles);

    // Judges everything gathered so far, home positions included, so one good candidate is enough
    // to skip the costlier search. The extended angles join without the turn or the horizontal
    // filter.
    if (!good_enough(best_obstacle_overlap(context, label, out), s)) {
        std::vector<double> extended = angles;
        extended.insert(extended.end(), s.extended_angles.begin(), s.extended_angles.end());
        add_polar_candidates(context, label, out, s.extended_distances, unique_label_angles(extended));
    }

    if (hint) {
        out.push_back(*hint);
        std::vector<double> around = hint_angles_of(anchor, hint->position, s.hint_angles);
        if (s.horizontal_only) around = horizontal_angles(around);
        std::span<const double> distances = s.hint_distances;
        // A view into `around`, which must stay alive and unchanged until the search below has
        // run.
        std::span<const double> directions = around;
        if (good_enough(free_label_obstacle_overlap(context, label, *hint), s)) {
            // A hint that is already good: search only its nearer half.
            const std::size_t nd = distances.size(), na = directions.size();
            const std::size_t half_d = (nd + 1) / 2, half_a = (na + 1) / 2;
            // Ten distances shrink to 5 and twelve angles to 6. Short lists keep at least two
            // distances and three angles, or all they have if fewer.
            distances = distances.first(std::min(nd, half_d < 3 ? std::size_t{2} : half_d));
            directions = directions.first(std::min(na, half_a < 4 ? std::size_t{3} : half_a));
        }
        add_polar_candidates_around(context, label, hint->position, out, distances, directions);
    }
}

void container_candidates(const PlacementContext& context, std::size_t label, std::uint64_t attempt,
                          const std::optional<LabelCandidate>& hint, std::vector<LabelCandidate>& out) {
    const FreeLabelState& state = context.states[label];
    // An empty or inverted container is skipped, leaving just the radial candidates.
    if (state.container && state.container->width() > 0 && state.container->height() > 0) {
        const LabelBox& c = *state.container;
        const double hw = state.size.width / 2, hh = state.size.height / 2;
        // The range of centres that keeps the whole label inside: a container from 0 to 100 and a
        // label 40 wide give 20 to 80.
        const LabelPoint lo{c.x0 + hw, c.y0 + hh};
        const LabelPoint hi{c.x1 - hw, c.y1 - hh};
        // If the label is too big on either axis, both axes fall back to the full container, so
        // the clamps below always get an ordered range.
        const bool fits = lo.x <= hi.x && lo.y <= hi.y;
        const LabelPoint range_lo = fits ? lo : LabelPoint{c.x0, c.y0};
        const LabelPoint range_hi = fits ? hi : LabelPoint{c.x1, c.y1};
        const LabelPoint a{clamp_into(state.anchor.x, range_lo.x, range_hi.x),
                           clamp_into(state.anchor.y, range_lo.y, range_hi.y)};
        const LabelPoint centre = c.centre();
        const LabelPoint m{clamp_into(centre.x, range_lo.x, range_hi.x), clamp_into(centre.y, range_lo.y, range_hi.y)};
        // Steps by 18% of the width, at least 2, but by no more than half the free range, so m -
        // sx and m + sx stay inside. In a container 100 wide, a label of 40 steps 18 and one of 80
        // steps 10; one wider than the container steps 0.
        const double sx = std::min(std::max(0.18 * c.width(), 2.0), std::max((hi.x - lo.x) * 0.5, 0.0));
        const double sy = std::min(std::max(0.18 * c.height(), 2.0), std::max((hi.y - lo.y) * 0.5, 0.0));
        const LabelPoint points[] = {a,
                                     m,
                                     {m.x, m.y - sy},
                                     {m.x, m.y + sy},
                                     {m.x - sx, m.y},
                                     {m.x + sx, m.y},
                                     {a.x, m.y - sy},
                                     {a.x, m.y + sy}};
        region_candidates(context, label, points, out);
    }
    radial_candidates(context, label, attempt, hint, out);
}

void stacked_candidates(const PlacementContext& context, std::size_t label, const std::optional<LabelCandidate>& hint,
                        std::vector<LabelCandidate>& out) {
    const PlacementStage& s = context.stage_of(label);
    const LabelPoint anchor = context.states[label].anchor;
    // base_candidates, in its order.
    out.push_back(home_candidate(context, label));
    out.push_back(clamp_free_label(context, label, false, 0, 0));
    out.push_back(clamp_free_label(context, label, true, 0, 0));
    // Negative because y grows downwards: each distance lifts the label straight above its anchor.
    for (double d : unique_distances(s.radial_distances)) out.push_back(clamp_free_label(context, label, true, 0, -d));
    if (hint) {
        out.push_back(*hint);
        const LabelPoint h = hint->position;
        // Starts from the higher of hint and anchor. With the anchor at 200, the hint at 150 and d
        // = 10, the two rows land at 140 and 160. A hint below the anchor is held to the anchor's
        // height, so neither row asks for a place under it.
        double top = std::min(h.y, anchor.y);
        if (std::isnan(top)) top = h.y;
        for (double d : unique_distances(s.hint_distances)) {
            out.push_back(clamp_free_label(context, label, true, h.x - anchor.x, top - d - anchor.y));
            out.push_back(clamp_free_label(context, label, true, h.x - anchor.x, std::min(anchor.y, h.y + d) - anchor.y));
        }
    }
}

void lane_row(const PlacementContext& context, std::size_t label, const CircleLane& lane, double y,
              std::vector<LabelCandidate>& out) {
    const FreeLabelState& state = context.states[label];
    const double w = state.size.width, h = state.size.height;
    const double top = y - h / 2, bottom = y + h / 2;
    // Vertical distance from the circle's centre to the nearest point of the label, 0 when the row
    // spans the centre's height.
    const double dy = std::min(bottom, std::max(top, lane.centre_y)) - lane.centre_y;
    const double reach = lane.radius + 12;
    // Half the width of the enlarged circle at that height. With radius 88 the reach is 100, and a
    // label 60 off the centre gets e = 80, so its near edge sits 80, 90 or 104 from the centre
    // line. Rows beyond the circle get 0.
    const double e = std::sqrt(std::max(reach * reach - dy * dy, 0.0));
    for (double gap : {0.0, 10.0, 24.0})
        out.push_back(clamp_free_label(context, label, true, lane.centre_x + lane.side * (w / 2 + e + gap) - state.anchor.x,
                                       y - state.anchor.y));
}

void lane_candidates(const PlacementContext& context, std::size_t label, std::uint64_t attempt,
                     const std::optional<LabelCandidate>& hint, std::vector<LabelCandidate>& out) {
    const FreeLabelState& state = context.states[label];
    // Without a circle to sit beside, the label is searched like any radial one.
    if (!state.lane) {
        radial_candidates(context, label, attempt, hint, out);
        return;
    }
    const PlacementStage& s = context.stage_of(label);
    out.push_back(home_candidate(context, label));
    // Rows half a label height apart, 14 each way: a height of 20 covers 140 above and below the
    // anchor. The minimum of 4 keeps the rows of a very flat label from collapsing onto each
    // other.
    const double step = std::max(state.size.height / 2, 4.0);
    // Odd attempts shift by half a step, so their rows fall between those of even attempts.
    const double y0 = state.anchor.y + (attempt % 2 == 1 ? step / 2 : 0.0);
    for (int k = -14; k <= 14; ++k) lane_row(context, label, *state.lane, y0 + k * step, out);
    if (hint) {
        out.push_back(*hint);
        // Only the hint's height is reused; lane_row works out x again from the circle.
        for (double d : s.hint_distances) {
            lane_row(context, label, *state.lane, hint->position.y - d, out);
            lane_row(context, label, *state.lane, hint->position.y + d, out);
        }
    }
}

}  // namespace

std::vector<LabelCandidate> generate_label_candidates(const PlacementContext& context, std::size_t label,
                                                      std::uint64_t attempt, const std::optional<LabelCandidate>& hint) {
    std::optional<LabelCandidate> free_hint;
    // A hint in any slot other than Free is dropped, and the label is then searched as if it had
    // none.
    if (hint && hint->slot == CandidateSlot::Free) free_hint = hint;
    // Starts empty for each label, which direction_candidates relies on when it judges whether its
    // own finds are good enough.
    std::vector<LabelCandidate> out;
    out.reserve(160);
    switch (context.stage_of(label).strategy) {
        case 1: direction_candidates(context, label, attempt, free_hint, out); break;
        case 2: container_candidates(context, label, attempt, free_hint, out); break;
        case 3: stacked_candidates(context, label, free_hint, out); break;
        case 4: lane_candidates(context, label, attempt, free_hint, out); break;
        // Strategy 0 and any unlisted number use the radial search.
        default: radial_candidates(context, label, attempt, free_hint, out); break;
    }
    return out;
}

}  // namespace kg::chart
