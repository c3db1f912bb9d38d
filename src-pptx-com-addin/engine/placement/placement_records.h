// The records of free-label placement: the labels to place and the boxes
// they avoid, a label's candidate positions, the settings of a run (a
// profile of two stages and a kind-pair table) and the context every
// placement attempt shares read-only.
//
// Coordinates are canvas pixels, x to the right and y downwards. Boxes are
// kept by their corners (`LabelBox`): every measure of the placement works
// on the corners, and keeping them avoids the rounding of a corner rebuilt
// from a width.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/result.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"

namespace kg::chart {

struct LabelPoint {
    double x = 0, y = 0;
    friend bool operator==(const LabelPoint&, const LabelPoint&) = default;
};

// An axis-aligned box by its corners, x0 <= x1 and y0 <= y1.
struct LabelBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
    LabelPoint centre() const { return {(x0 + x1) * 0.5, (y0 + y1) * 0.5}; }
    friend bool operator==(const LabelBox&, const LabelBox&) = default;
};

// The box of `size` centred at `centre`.
LabelBox box_around(LabelPoint centre, Size size);
LabelBox box_of(const Rect& rect);
Rect rect_of(const LabelBox& box);

// The common area of two boxes; they overlap only when it is above 0.
inline double box_overlap_area(const LabelBox& a, const LabelBox& b) {
    const double w = std::max(std::min(a.x1, b.x1) - std::max(a.x0, b.x0), 0.0);
    const double h = std::max(std::min(a.y1, b.y1) - std::max(a.y0, b.y0), 0.0);
    return w * h;
}

// Whether two shown labels' boxes stand on each other: they overlap by more
// than half a pixel both ways. Boxes that meet by less only touch: the texts,
// inside their boxes' padding, stay apart.
inline bool label_boxes_crowd(const LabelBox& a, const LabelBox& b) {
    constexpr double kTouch = 0.5;
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kTouch && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kTouch;
}

// The circle a pie label sits beside: centre, radius and side (+1 right of
// the circle, -1 left).
struct CircleLane {
    double centre_x = 0, centre_y = 0, radius = 0, side = 1;
};

// A label's preferred offset from its anchor; applied only with `apply`.
struct PreferredOffset {
    double dx = 0, dy = 0;
    bool apply = false;
};

// Label and obstacle kinds select the stage (kind 1 the second, all others
// the first) and entries of the kind-pair table. Obstacles of kind 3 are
// pieces of a series line; kind 255 obstacles count by covered area only;
// the legend's items are kind 4, outside the table (weight 1, counted).
inline constexpr std::uint8_t kAreaOnlyObstacleKind = 255;
inline constexpr std::uint8_t kSeriesLineObstacleKind = 3;
inline constexpr std::uint8_t kLegendObstacleKind = 4;

// One label to place.
struct FreeLabelState {
    LabelPoint anchor;         // the point the label belongs to
    Size size;                 // the label's box
    LabelPoint box_offset;     // from the label's position to its box centre
    std::uint8_t kind = 0;
    std::optional<LabelBox> container;  // bar, segment or slice the label should stay in
    bool container_round = false;       // with a radius: the circle around the box centre
    double container_radius = 0;
    std::optional<std::size_t> own_obstacle;  // never counts against this label
    std::optional<std::uint64_t> group;       // series or point number
    std::optional<CircleLane> lane;           // strategy 4
    std::optional<std::vector<double>> distances;  // replaces the stage's radial distances
    std::optional<PreferredOffset> preferred;
};

// A box that labels avoid.
struct LabelObstacle {
    std::optional<std::uint64_t> group;
    LabelBox rect;
    std::uint8_t kind = 0;
};

// How a candidate was made: the label's default position, a free position
// (the anchor plus an offset, possibly zero), or no candidate at all.
enum class CandidateSlot : std::uint8_t { Default = 0, Free = 1, Empty = 2 };

struct LabelCandidate {
    LabelPoint position;
    LabelBox rect;  // the label's box at `position`
    CandidateSlot slot = CandidateSlot::Empty;
    friend bool operator==(const LabelCandidate&, const LabelCandidate&) = default;
};

// The settings of the labels of one stage; the weights price a candidate.
struct PlacementStage {
    std::optional<double> max_offset_y;  // absent: max_offset
    std::vector<double> radial_distances, radial_angles;
    std::vector<double> hint_distances, hint_angles;
    std::vector<double> extended_distances, extended_angles;
    std::uint64_t max_finalists = 0;  // candidates measured against placed labels
    double max_offset = 0;            // largest distance from the anchor
    std::uint64_t attempts = 0;
    std::uint64_t resolve_passes = 0;
    double good_enough_collisions = 0;
    double good_enough_area = 0;
    bool horizontal_only = false;
    std::uint8_t strategy = 0;  // 0 radial, 1 directions, 2 container, 3 stacked, 4 circle lanes
    double priority = 0;        // higher places first

    double default_position_cost = 0;
    double anchor_pull_weight = 0;
    double free_inside_cost = 0;
    double free_outside_cost = 0;
    double inside_distance_weight = 0;
    double inside_align_x_weight = 0;
    double inside_align_y_weight = 0;
    double outside_distance_weight = 0;
    double outside_align_x_weight = 0;
    double outside_align_y_weight = 0;
    double overlap_weight = 0;
    double occupancy_margin = 0;
    double occupancy_trim_y = 0;
    double obstacle_area_weight_inside = 0;
    double obstacle_area_weight_outside = 0;
    double overhang_weight = 0;
    double overhang_square_weight = 0;
    double distance_square_weight = 0;
    double container_leave_cost = 0;
    double container_overhang_weight = 0;
    double container_fit_bonus = 0;
    double container_partial_cost = 0;
    double container_inside_bonus = 0;
    double container_outside_share = 0;

    bool fixed = false;  // never moved by overlap resolution
};

struct KindPairWeight {
    double weight = 1;
    bool ignore = false;
    bool counted = true;
};

// Entries of the kind-pair table: (0, 1) and (1, 0); (1, 1); (0, 2); (0, 3);
// (0, 0). Every other pair weighs 1, not ignored, counted.
struct PlacementProfile {
    std::array<PlacementStage, 2> stages;
    std::array<KindPairWeight, 5> kind_pairs;

    const PlacementStage& stage_for(std::uint8_t label_kind) const { return stages[label_kind == 1 ? 1 : 0]; }
    // Read for every label and obstacle pair, so kept inline.
    KindPairWeight kind_pair(std::uint8_t label_kind, std::uint8_t other_kind) const {
        if (label_kind == 0 && other_kind == 0) return kind_pairs[4];
        if ((label_kind == 0 && other_kind == 1) || (label_kind == 1 && other_kind == 0)) return kind_pairs[0];
        if (label_kind == 1 && other_kind == 1) return kind_pairs[1];
        if (label_kind == 0 && other_kind == 2) return kind_pairs[2];
        if (label_kind == 0 && other_kind == 3) return kind_pairs[3];
        return {};
    }

    // kind_pair(label_kind, k) for every k, looked up once: kinds 0 to 3 from
    // the table, every other kind the default pair.
    struct KindPairRow {
        std::array<KindPairWeight, 4> low;
        KindPairWeight operator[](std::uint8_t other_kind) const {
            return other_kind < low.size() ? low[other_kind] : KindPairWeight{};
        }
    };
    KindPairRow kind_pair_row(std::uint8_t label_kind) const {
        return {{kind_pair(label_kind, 0), kind_pair(label_kind, 1), kind_pair(label_kind, 2), kind_pair(label_kind, 3)}};
    }
};

// One nearby obstacle as a label's measures see it: its box, its weight (the
// pair weight times the stage's overlap weight) and whether it is counted.
struct NearbyBox {
    LabelBox rect;
    double weight = 0;
    bool counted = true;
};

// How a label of `stage` sees obstacle box `rect` under kind pair `pair`.
inline NearbyBox weighted_obstacle_box(const LabelBox& rect, const KindPairWeight& pair, const PlacementStage& stage) {
    return {rect, (pair.ignore ? 0.0 : pair.weight) * stage.overlap_weight, pair.counted};
}

// One nearby obstacle, area-only ones included, as the two obstacle measures
// of a candidate read it in one walk: its box and, unless it is area-only,
// how it collides (as `weighted_obstacle_box` gives it).
struct NearbyObstacle {
    LabelBox rect;
    double weight = 0;
    bool counted = true;
    bool area_only = false;
};

// A small grid over a label's nearby boxes (cells of at least 32 px, at most
// 64 a side), so that a candidate meets only the boxes in its cells. Boxes
// it cannot map are listed in `always`. Empty when the label has few boxes.
struct NearbyBoxGrid {
    double x0 = 0, y0 = 0, cell = 0;
    std::uint32_t columns = 0, rows = 0;
    std::vector<std::uint32_t> starts;   // columns * rows + 1 offsets into entries
    std::vector<std::uint32_t> entries;  // box indices, cell by cell
    std::vector<std::uint32_t> always;
    bool empty() const { return columns == 0; }
};

// An obstacle as the window tests and the candidates' walks read it: its
// box, centre, half sizes and kind, kept side by side.
struct ObstacleShape {
    LabelBox rect;
    double cx = 0, cy = 0, half_width = 0, half_height = 0;
    std::uint8_t kind = 0;
};

// An obstacle's edges across the axis along which the obstacles stand in
// order and along it, and its kind: what a candidate's walk reads.
struct ObstacleAxisSpans {
    double across0 = 0, across1 = 0, along0 = 0, along1 = 0;
    std::uint8_t kind = 0;
};

// Whether an obstacle lies in a label's search window: within the reach
// (`hx`, `hy`, the window's half sizes) of the anchor, centre to centre, on
// both axes.
inline bool obstacle_in_label_window(const ObstacleShape& o, LabelPoint anchor, double hx, double hy) {
    const double rx = hx + o.half_width;
    const double ry = hy + o.half_height;
    return rx >= std::fabs(o.cx - anchor.x) && ry >= std::fabs(o.cy - anchor.y);
}

// An obstacle a label's candidates can meet, as their walk reads it: its
// edges along and across the axis along which the obstacles stand in order,
// its weight and whether it is counted or area-only (as `weighted_obstacle_box`
// gives them for the label's stage).
struct ReachableObstacle {
    double along0 = 0, along1 = 0, across0 = 0, across1 = 0;
    double weight = 0;
    bool counted = true;
    bool area_only = false;
};

// What a label sees around it, computed once per run.
struct LabelNeighbourhood {
    bool has_nearby = false;
    LabelBox nearby_bounds;               // of `nearby_boxes`
    std::vector<double> angles;           // the label's direction angles
    std::vector<std::size_t> nearby_indices;  // every nearby obstacle, area-only ones included
    std::vector<NearbyBox> nearby_boxes;  // the nearby obstacles that collide (not area-only)
    NearbyBoxGrid box_grid;               // over `nearby_boxes` when there are many
    // `nearby_indices` position by position, kept only when the obstacles
    // stand in order, the label's stage weighs obstacle area and some nearby
    // obstacle is area-only: the candidates' measures then walk these
    // records instead of looking each obstacle up.
    std::vector<NearbyObstacle> nearby_obstacles;
    // No area-only obstacle is nearby: `nearby_boxes` lists the boxes of
    // `nearby_indices`, position by position, and the grid serves both.
    bool boxes_are_all_nearby = false;
    // How many leading `nearby_indices` stand in ascending obstacle order
    // (all but the series-line pieces, which follow by distance).
    std::size_t ordered_count = 0;
    // How many leading `nearby_boxes` come from those ordered indices.
    std::size_t ordered_box_count = 0;
    double crowding = 0;
    // The obstacles stand in order along an axis: the nearby obstacles that
    // are no series-line pieces are not listed. A candidate finds them in the
    // context's `obstacle_shapes` by binary search and keeps those that pass
    // the label's window test (`window_x`, `window_y` its half sizes), in
    // ascending order as the lists held them; the lists above hold only the
    // series-line pieces (`ordered_count` and `ordered_box_count` 0, and
    // `nearby_obstacles` their records). `has_nearby` and `nearby_bounds`
    // are then not worked out.
    bool indexed = false;
    double window_x = 0, window_y = 0;
    // The positions [window_first, window_end) of the obstacles that reach
    // into the window on the order's axis: no other can be a nearby one.
    std::size_t window_first = 0, window_end = 0;
};

// How boxes stand in index order along an axis, when they do: along x
// (else y), both edges of every box never decreasing (ascending) or never
// increasing, every edge finite and below 1e12 in magnitude (so that the
// rounding of window tests stays far below a pixel).
struct AxisOrder {
    bool along_x = true;
    bool ascending = true;
};

// A coordinate an ordered search may rely on: finite and below 1e12 in
// magnitude.
inline bool ordered_coordinate(double v) { return std::isfinite(v) && std::fabs(v) < 1e12; }

// The order of `n` boxes (`box_at(i)` the box at position i), x tried
// first; none when they stand in order along neither axis.
template <class BoxAt>
std::optional<AxisOrder> axis_order_of(std::size_t n, BoxAt box_at) {
    const auto usable = ordered_coordinate;
    for (const bool x : {true, false}) {
        bool up = true, down = true, ok = true;
        for (std::size_t i = 0; i < n && ok && (up || down); ++i) {
            const LabelBox& b = box_at(i);
            const double e0 = x ? b.x0 : b.y0, e1 = x ? b.x1 : b.y1;
            ok = usable(e0) && usable(e1);
            if (i > 0) {
                const LabelBox& q = box_at(i - 1);
                const double p0 = x ? q.x0 : q.y0, p1 = x ? q.x1 : q.y1;
                up = up && p0 <= e0 && p1 <= e1;
                down = down && p0 >= e0 && p1 >= e1;
            }
        }
        if (ok && (up || down)) return AxisOrder{x, up};
    }
    return std::nullopt;
}

// For `n` boxes standing in `order` (`box_at(i)` the box at position i), the
// positions [first, end) outside which no box reaches into `query` on the
// order's axis: with `touching`, a box that only touches the query's edge
// reaches it; without, a box must overlap it with positive length. Found by
// binary search.
template <class BoxAt>
void ordered_box_range(const AxisOrder& order, std::size_t n, BoxAt box_at, const LabelBox& query, bool touching,
                       std::size_t& first, std::size_t& end) {
    const double lo = order.along_x ? query.x0 : query.y0;
    const double hi = order.along_x ? query.x1 : query.y1;
    const auto near_edge = [&](std::size_t i) { const LabelBox& b = box_at(i); return order.along_x ? b.x0 : b.y0; };
    const auto far_edge = [&](std::size_t i) { const LabelBox& b = box_at(i); return order.along_x ? b.x1 : b.y1; };
    // The first position where `holds` is false, `holds` being true on a
    // prefix of the positions.
    const auto prefix_end = [n](auto holds) {
        std::size_t a = 0, b = n;
        while (a < b) {
            const std::size_t m = a + (b - a) / 2;
            if (holds(m)) a = m + 1;
            else b = m;
        }
        return a;
    };
    const auto before = [&](std::size_t i) { return touching ? far_edge(i) < lo : far_edge(i) <= lo; };
    const auto after = [&](std::size_t i) { return touching ? near_edge(i) > hi : near_edge(i) >= hi; };
    if (order.ascending) {
        first = prefix_end(before);
        end = prefix_end([&](std::size_t i) { return !after(i); });
    } else {
        first = prefix_end(after);
        end = prefix_end([&](std::size_t i) { return !before(i); });
    }
    end = std::max(end, first);
}

// Shared read-only by all attempts of one run.
struct PlacementContext {
    std::span<const FreeLabelState> states;
    std::span<const LabelObstacle> obstacles;
    const PlacementProfile* profile = nullptr;
    LabelBox bounds;  // the area labels should stay in
    std::vector<LabelNeighbourhood> neighbourhoods;
    std::optional<AxisOrder> obstacle_order;  // the obstacles' order, when they stand in one
    std::vector<ObstacleShape> obstacle_shapes;  // position by position, when they stand in order
    std::vector<ObstacleAxisSpans> obstacle_spans;  // the same, across the order's axis

    const PlacementStage& stage_of(std::size_t label) const { return profile->stage_for(states[label].kind); }
};

// v at least lo, then at most hi (hi wins when the bounds cross); a NaN v
// takes lo, so an unreadable position still lands inside the range.
double clamp_into(double v, double lo, double hi);

// The label's candidate at its anchor plus (dx, dy), the offset clamped to
// the stage's reach (horizontally max_offset, vertically max_offset_y or
// max_offset), slot Free, when `apply` is set; at the anchor with slot
// Default when not.
LabelCandidate clamp_free_label(const PlacementContext& context, std::size_t label, bool apply, double dx, double dy);

// The label's position with no search: its preferred offset when it has one.
LabelCandidate home_candidate(const PlacementContext& context, std::size_t label);

// A stage whose reach is no usable distance (negative or NaN) cannot place
// labels; that is an internal error of whoever built the profile.
Result<void> check_stage_limits(const PlacementStage& stage);

}  // namespace kg::chart
