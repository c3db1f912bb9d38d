#include "src-pptx-com-addin/engine/placement/overlap_measures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/placement/placement_driver.h"

namespace kg::chart {

namespace {

bool box_inside(const LabelBox& box, const LabelBox& container) {
    return box.x1 <= container.x1 && box.y1 <= container.y1 && container.x0 <= box.x0 && container.y0 <= box.y0;
}

bool has_round_radius(const FreeLabelState& state) { return state.container_round && state.container_radius != 0; }

// Squared distance of a point from the centre.
double squared_distance(double x, double y, const LabelPoint& centre) {
    const double dx = x - centre.x;
    const double dy = y - centre.y;
    return dx * dx + dy * dy;
}

// How far p lies outside [lo, hi] (0 inside).
double distance_outside(double p, double lo, double hi) {
    if (p < lo) return lo - p;
    if (p > hi) return p - hi;
    return 0;
}

// The positions in `nearby_boxes` of the boxes listed in the cells `box`
// touches, ascending and each once, so that sums over them are those of the
// whole list; none when the label has no grid or `box` is not finite. The
// list is this thread's scratch, valid until the next call.
//
// A box spans a few cells, so a small query gathers a short list, sorted
// and made unique. A wide query (a label as wide as the plot) gathers most
// boxes once per cell they span; sorting that list for every candidate is
// where such labels spent their time. It is marked box by box instead and
// read back in index order: the same positions, in linear time.
const std::vector<std::uint32_t>* nearby_grid_hits(const LabelNeighbourhood& near, const LabelBox& box) {
    const NearbyBoxGrid& grid = near.box_grid;
    if (grid.empty() ||
        !(std::isfinite(box.x0) && std::isfinite(box.x1) && std::isfinite(box.y0) && std::isfinite(box.y1)))
        return nullptr;
    thread_local std::vector<std::uint32_t> found;
    const auto cell_of = [&](double v, double origin, std::uint32_t count) {
        return std::min(saturating_cast<std::uint32_t>(std::floor((v - origin) / grid.cell)), count - 1);
    };
    const std::uint32_t c0 = cell_of(box.x0, grid.x0, grid.columns), c1 = cell_of(box.x1, grid.x0, grid.columns);
    const std::uint32_t r0 = cell_of(box.y0, grid.y0, grid.rows), r1 = cell_of(box.y1, grid.y0, grid.rows);
    // The cells of one row are consecutive, so are their entries.
    const auto row_entries = [&](std::uint32_t r) {
        const std::size_t k = static_cast<std::size_t>(r) * grid.columns;
        return std::span<const std::uint32_t>(grid.entries.data() + grid.starts[k + c0],
                                              grid.entries.data() + grid.starts[k + c1 + 1]);
    };
    const std::size_t boxes = near.nearby_boxes.size();
    if (c0 == 0 && r0 == 0 && c1 == grid.columns - 1 && r1 == grid.rows - 1) {
        // Every box is listed in a cell it spans or among those always read.
        found.resize(boxes);
        std::iota(found.begin(), found.end(), std::uint32_t{0});
        return &found;
    }
    std::size_t listed = grid.always.size();
    for (std::uint32_t r = r0; r <= r1; ++r) listed += row_entries(r).size();
    if (listed < boxes / 4) {
        found.assign(grid.always.begin(), grid.always.end());
        for (std::uint32_t r = r0; r <= r1; ++r) {
            const std::span<const std::uint32_t> entries = row_entries(r);
            found.insert(found.end(), entries.begin(), entries.end());
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return &found;
    }
    thread_local std::vector<unsigned char> marked;
    marked.assign(boxes, 0);
    for (std::uint32_t i : grid.always) marked[i] = 1;
    for (std::uint32_t r = r0; r <= r1; ++r)
        for (std::uint32_t i : row_entries(r)) marked[i] = 1;
    found.clear();
    for (std::size_t i = 0; i < boxes; ++i)
        if (marked[i]) found.push_back(static_cast<std::uint32_t>(i));
    return &found;
}

// Adds an overlap of area `a` with a box of `weight`, counted or not, to
// the sums. Every walk adds its overlaps through here, one by one in its
// order, so walks over the same boxes give the same sums to the bit.
void add_overlap(OverlapSummary& sums, double a, double weight, bool counted) {
    sums.count += 1;
    sums.area += a;
    if (weight != 0) sums.weighted_area += a * weight;
    if (counted) {
        sums.counted_count += 1;
        sums.counted_area += a;
    }
}

// Both measures: a positive overlap adds to the raw area (when it is asked
// for) and, unless the obstacle counts for its area only, to the overlaps.
void add_measured_overlap(OverlapSummary& sums, double& raw_area, double a, double weight, bool counted,
                          bool area_only, bool with_area) {
    if (!(a > 0)) return;
    if (with_area) raw_area += a;
    if (!area_only) add_overlap(sums, a, weight, counted);
}

bool finite_label_box(const LabelBox& box) {
    return std::isfinite(box.x0) && std::isfinite(box.x1) && std::isfinite(box.y0) && std::isfinite(box.y1);
}

// The measures over a neighbourhood that lists its nearby obstacles.
OverlapSummary listed_obstacle_overlap(const PlacementContext& context, const LabelNeighbourhood& near,
                                       const LabelCandidate& candidate) {
    OverlapSummary summary;
    const LabelBox& box = candidate.rect;
    const LabelBox& bounds = near.nearby_bounds;
    if (!near.has_nearby || !(box.x1 > bounds.x0 && box.x0 < bounds.x1 && box.y1 > bounds.y0 && box.y0 < bounds.y1))
        return summary;
    const auto add = [&](const NearbyBox& nearby) {
        const double a = box_overlap_area(box, nearby.rect);
        if (a > 0) add_overlap(summary, a, nearby.weight, nearby.counted);
    };
    if (context.obstacle_order && std::isfinite(box.x0) && std::isfinite(box.x1) && std::isfinite(box.y0) &&
        std::isfinite(box.y1)) {
        // Obstacles in order along an axis: only the run of boxes that
        // overlap the candidate on that axis can collide, then the
        // series-line obstacles one by one; the same boxes in the same order as
        // through the grid, so the same sums.
        std::size_t first = 0, end = 0;
        ordered_box_range(
            *context.obstacle_order, near.ordered_box_count,
            [&](std::size_t i) -> const LabelBox& { return near.nearby_boxes[i].rect; }, box, false, first, end);
        for (std::size_t i = first; i < end; ++i) add(near.nearby_boxes[i]);
        for (std::size_t i = near.ordered_box_count; i < near.nearby_boxes.size(); ++i) add(near.nearby_boxes[i]);
    } else if (const std::vector<std::uint32_t>* hits = nearby_grid_hits(near, box)) {
        for (std::uint32_t i : *hits) add(near.nearby_boxes[i]);
    } else {
        for (const NearbyBox& nearby : near.nearby_boxes) add(nearby);
    }
    return summary;
}

double listed_overlap_area(const PlacementContext& context, const LabelNeighbourhood& near,
                           const LabelCandidate& candidate) {
    double area = 0;
    const auto add = [&](std::size_t index) {
        const double a = box_overlap_area(candidate.rect, context.obstacles[index].rect);
        if (a > 0) area += a;
    };
    const LabelBox& r = candidate.rect;
    if (context.obstacle_order && std::isfinite(r.x0) && std::isfinite(r.x1) && std::isfinite(r.y0) &&
        std::isfinite(r.y1)) {
        // Obstacles in order along an axis: only the run of boxes that
        // overlap the candidate on that axis can add area; the series-line
        // pieces after them are read one by one.
        std::size_t first = 0, end = 0;
        ordered_box_range(
            *context.obstacle_order, near.ordered_count,
            [&](std::size_t i) -> const LabelBox& { return context.obstacles[near.nearby_indices[i]].rect; }, r, false,
            first, end);
        for (std::size_t i = first; i < end; ++i) add(near.nearby_indices[i]);
        for (std::size_t i = near.ordered_count; i < near.nearby_indices.size(); ++i) add(near.nearby_indices[i]);
        return area;
    }
    // The grid over the colliding boxes serves when they are all the nearby
    // obstacles: only the boxes in the candidate's cells can add area.
    const std::vector<std::uint32_t>* hits =
        near.boxes_are_all_nearby ? nearby_grid_hits(near, candidate.rect) : nullptr;
    if (hits) {
        for (std::uint32_t i : *hits) add(near.nearby_indices[i]);
    } else {
        for (std::size_t index : near.nearby_indices) add(index);
    }
    return area;
}

// Both measures in one walk over a listed neighbourhood, where one walk
// serves; none otherwise.
std::optional<ObstacleMeasures> listed_obstacle_measures(const PlacementContext& context,
                                                         const LabelNeighbourhood& near, bool area_weighed,
                                                         const LabelCandidate& candidate) {
    const LabelBox& r = candidate.rect;
    if (area_weighed && !near.boxes_are_all_nearby && context.obstacle_order &&
        near.nearby_obstacles.size() == near.nearby_indices.size() && std::isfinite(r.x0) && std::isfinite(r.x1) &&
        std::isfinite(r.y0) && std::isfinite(r.y1)) {
        // Obstacles in order along an axis, some of them area-only: one walk
        // over the nearby obstacles that overlap the candidate on that axis,
        // then the series-line pieces, adds each overlap to the area and, for
        // a colliding obstacle, to the overlaps, in the order both measures
        // add them. The colliding boxes of that run are the ones the overlaps
        // alone would read, and a box outside the run overlaps nothing.
        ObstacleMeasures measures;
        OverlapSummary& summary = measures.overlaps;
        const std::vector<NearbyObstacle>& nearby = near.nearby_obstacles;
        std::size_t first = 0, end = 0;
        ordered_box_range(
            *context.obstacle_order, near.ordered_count,
            [&](std::size_t i) -> const LabelBox& { return nearby[i].rect; }, r, false, first, end);
        const auto walk = [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) {
                const NearbyObstacle& o = nearby[i];
                // No common length on an axis: no area (box_overlap_area
                // gives 0 or NaN), passed over before the product.
                const double w = std::min(r.x1, o.rect.x1) - std::max(r.x0, o.rect.x0);
                const double h = std::min(r.y1, o.rect.y1) - std::max(r.y0, o.rect.y0);
                if (!(w > 0 && h > 0)) continue;
                add_measured_overlap(summary, measures.area, w * h, o.weight, o.counted, o.area_only, true);
            }
        };
        walk(first, end);
        walk(near.ordered_count, nearby.size());
        return measures;
    }
    return std::nullopt;
}

// Both measures of a finite candidate box `r` inside the run's reach, over
// the run's obstacles: those of them that overlap the box on the order's
// axis, found by binary search, then the listed series-line pieces. Those
// are the boxes the walk over the window range adds, in its order (see
// `indexed_obstacle_measures`), so the sums are its.
ObstacleMeasures run_obstacle_measures(const AxisOrder& order, const LabelNeighbourhood& near, const ObstacleRun& run,
                                       const LabelBox& r, bool with_area) {
    const std::vector<ReachableObstacle>& reachable = run.obstacles;
    const bool along_x = order.along_x;
    const double cross0 = along_x ? r.y0 : r.x0, cross1 = along_x ? r.y1 : r.x1;
    const double along0 = along_x ? r.x0 : r.y0, along1 = along_x ? r.x1 : r.y1;
    // The first position where `holds` is false, `holds` being true on a
    // prefix of the positions.
    const auto prefix_end = [&](auto holds) {
        std::size_t a = 0, b = reachable.size();
        while (a < b) {
            const std::size_t m = a + (b - a) / 2;
            if (holds(reachable[m])) a = m + 1;
            else b = m;
        }
        return a;
    };
    const auto before = [&](const ReachableObstacle& o) { return o.along1 <= along0; };
    const auto after = [&](const ReachableObstacle& o) { return o.along0 >= along1; };
    std::size_t first = 0, end = 0;
    if (order.ascending) {
        first = prefix_end(before);
        end = prefix_end([&](const ReachableObstacle& o) { return !after(o); });
    } else {
        first = prefix_end(after);
        end = prefix_end([&](const ReachableObstacle& o) { return !before(o); });
    }
    // The sums are kept in locals (in registers, not in the result the loop
    // could alias).
    OverlapSummary sums;
    double raw_area = 0;
    const auto add = [&](double a, double weight, bool counted, bool area_only) {
        add_measured_overlap(sums, raw_area, a, weight, counted, area_only, with_area);
    };
    if (!run.all_area_only) {
        for (std::size_t j = first; j < end; ++j) {
            const ReachableObstacle& o = reachable[j];
            const double across = std::min(cross1, o.across1) - std::max(cross0, o.across0);
            if (!(across > 0)) continue;
            const double along = std::min(along1, o.along1) - std::max(along0, o.along0);
            if (!(along > 0)) continue;
            add(along_x ? along * across : across * along, o.weight, o.counted, o.area_only);
        }
    } else if (with_area) {
        // Area-only obstacles add only their raw area. A common length
        // that is not above 0 (or no number) counts as 0, whose product
        // with the other length (finite: the candidate's box is) adds +0
        // to a sum that is never -0: nothing, as the skipped overlap. The
        // areas are still added one by one, in order.
        std::size_t j = first;
#if defined(__SSE2__)
        // Two obstacles at a time: minpd(x, y) is (x < y ? x : y) and
        // maxpd(x, y) is (x > y ? x : y), so minpd(o, c) is std::min(c, o)
        // and maxpd(o, c) std::max(c, o), NaN and signed zeros alike; the
        // mask of "above 0" keeps a length or makes it +0. The two areas
        // are then added one by one, in order.
        const __m128d c0 = _mm_set1_pd(cross0), c1 = _mm_set1_pd(cross1);
        const __m128d l0 = _mm_set1_pd(along0), l1 = _mm_set1_pd(along1);
        const __m128d zero = _mm_setzero_pd();
        for (; j + 1 < end; j += 2) {
            const ReachableObstacle& p = reachable[j];
            const ReachableObstacle& q = reachable[j + 1];
            __m128d across = _mm_sub_pd(_mm_min_pd(_mm_set_pd(q.across1, p.across1), c1),
                                        _mm_max_pd(_mm_set_pd(q.across0, p.across0), c0));
            __m128d along = _mm_sub_pd(_mm_min_pd(_mm_set_pd(q.along1, p.along1), l1),
                                       _mm_max_pd(_mm_set_pd(q.along0, p.along0), l0));
            across = _mm_and_pd(across, _mm_cmpgt_pd(across, zero));
            along = _mm_and_pd(along, _mm_cmpgt_pd(along, zero));
            double areas[2];
            _mm_storeu_pd(areas, along_x ? _mm_mul_pd(along, across) : _mm_mul_pd(across, along));
            raw_area += areas[0];
            raw_area += areas[1];
        }
#endif
        for (; j < end; ++j) {
            const ReachableObstacle& o = reachable[j];
            double across = std::min(cross1, o.across1) - std::max(cross0, o.across0);
            double along = std::min(along1, o.along1) - std::max(along0, o.along0);
            across = across > 0 ? across : 0.0;
            along = along > 0 ? along : 0.0;
            raw_area += along_x ? along * across : across * along;
        }
    }
    for (const NearbyBox& line : near.nearby_boxes) {
        const double w = std::min(r.x1, line.rect.x1) - std::max(r.x0, line.rect.x0);
        const double h = std::min(r.y1, line.rect.y1) - std::max(r.y0, line.rect.y0);
        if (w > 0 && h > 0) add(w * h, line.weight, line.counted, false);
    }
    ObstacleMeasures measures;
    measures.overlaps = sums;
    measures.area = raw_area;
    return measures;
}

// Both measures of a finite candidate box `r` of a label whose neighbourhood
// is indexed: the obstacles that overlap the box on the order's axis, found
// by binary search among all of them, each counted when the label's list
// would have held it (no series-line piece, a kind pair that is not both
// ignored and uncounted, not the label's own obstacle, inside its window),
// then the listed series-line pieces. These are the boxes, in the order,
// that the listed walks read, so the sums are theirs; `with_area` adds the
// raw area as well.
ObstacleMeasures indexed_obstacle_measures(const PlacementContext& context, std::size_t label,
                                           const LabelNeighbourhood& near, const LabelBox& box, bool with_area) {
    const LabelBox r = box;
    const FreeLabelState& state = context.states[label];
    const PlacementStage& stage = context.stage_of(label);
    const PlacementProfile::KindPairRow pairs = context.profile->kind_pair_row(state.kind);
    // How the label sees each kind of obstacle: kinds 0 to 2 from the
    // table, every other kind (area-only ones too) as the default pair.
    struct SeenKind {
        bool skip = false;
        double weight = 0;
        bool counted = true;
    };
    const auto seen = [&](const KindPairWeight& pair) {
        const NearbyBox box = weighted_obstacle_box({}, pair, stage);
        return SeenKind{pair.ignore && !pair.counted, box.weight, box.counted};
    };
    const SeenKind low[3] = {seen(pairs.low[0]), seen(pairs.low[1]), seen(pairs.low[2])};
    const SeenKind other = seen(KindPairWeight{});
    const std::span<const ObstacleShape> shapes = context.obstacle_shapes;
    const LabelPoint anchor = state.anchor;
    const std::size_t own = state.own_obstacle.value_or(std::numeric_limits<std::size_t>::max());

    // The sums are kept in locals (in registers, not in the result the loop
    // could alias), each added to in the same order as the listed walks.
    OverlapSummary sums;
    double raw_area = 0;
    const auto add = [&](double w, double h, double weight, bool counted, bool area_only) {
        add_measured_overlap(sums, raw_area, w * h, weight, counted, area_only, with_area);
    };
    // Only obstacles of the label's window range can be nearby ones.
    const std::size_t from = std::min(near.window_first, shapes.size());
    const std::size_t to = std::clamp(near.window_end, from, shapes.size());
    std::size_t first = 0, end = 0;
    ordered_box_range(
        *context.obstacle_order, to - from, [&](std::size_t i) -> const LabelBox& { return shapes[from + i].rect; }, r,
        false, first, end);
    first += from;
    end += from;
    // Across the order's axis first: most boxes of the run pass below or
    // above the candidate.
    const bool along_x = context.obstacle_order->along_x;
    const double cross0 = along_x ? r.y0 : r.x0, cross1 = along_x ? r.y1 : r.x1;
    const double along0 = along_x ? r.x0 : r.y0, along1 = along_x ? r.x1 : r.y1;
    const double window_x = near.window_x, window_y = near.window_y;
    // A box a pixel or more inside the label's window: every obstacle it
    // overlaps reaches into the window by more than a pixel, far above the
    // rounding of the window test (every coordinate below 1e12), so the test
    // holds for each and is not made.
    const double wx0 = anchor.x - window_x, wx1 = anchor.x + window_x;
    const double wy0 = anchor.y - window_y, wy1 = anchor.y + window_y;
    const bool inside_window = ordered_coordinate(wx0) && ordered_coordinate(wx1) && ordered_coordinate(wy0) &&
                               ordered_coordinate(wy1) && r.x0 >= wx0 + 1 && r.x1 <= wx1 - 1 && r.y0 >= wy0 + 1 &&
                               r.y1 <= wy1 - 1;
    const ObstacleAxisSpans* spans = context.obstacle_spans.data();
    for (std::size_t j = first; j < end; ++j) {
        const ObstacleAxisSpans& span = spans[j];
        // Starting at or beyond the candidate's far edge across (most bars
        // of the run stand below it): no common length, as `across` would
        // find, told by one comparison.
        if (!(span.across0 < cross1)) continue;
        // No common length across: no area.
        const double across = std::min(cross1, span.across1) - std::max(cross0, span.across0);
        if (!(across > 0) || span.kind == kSeriesLineObstacleKind) continue;
        const SeenKind& kind = span.kind < 3 ? low[span.kind] : other;
        if (kind.skip || j == own) continue;
        const double along = std::min(along1, span.along1) - std::max(along0, span.along0);
        if (!(along > 0)) continue;
        if (!inside_window && !obstacle_in_label_window(shapes[j], anchor, window_x, window_y)) continue;
        if (along_x) add(along, across, kind.weight, kind.counted, span.kind == kAreaOnlyObstacleKind);
        else add(across, along, kind.weight, kind.counted, span.kind == kAreaOnlyObstacleKind);
    }
    for (const NearbyBox& line : near.nearby_boxes) {
        const double w = std::min(r.x1, line.rect.x1) - std::max(r.x0, line.rect.x0);
        const double h = std::min(r.y1, line.rect.y1) - std::max(r.y0, line.rect.y0);
        if (w > 0 && h > 0) add(w, h, line.weight, line.counted, false);
    }
    ObstacleMeasures measures;
    measures.overlaps = sums;
    measures.area = raw_area;
    return measures;
}

bool area_weighed_stage(const PlacementStage& stage) {
    return stage.obstacle_area_weight_inside != 0 || stage.obstacle_area_weight_outside != 0;
}

}  // namespace

// An indexed neighbourhood answers finite boxes; any other box is measured
// over the label's neighbourhood listed in full, as it always was.
OverlapSummary free_label_obstacle_overlap(const PlacementContext& context, std::size_t label,
                                           const LabelCandidate& candidate) {
    const LabelNeighbourhood& near = context.neighbourhoods[label];
    if (!near.indexed) return listed_obstacle_overlap(context, near, candidate);
    if (finite_label_box(candidate.rect))
        return indexed_obstacle_measures(context, label, near, candidate.rect, false).overlaps;
    return listed_obstacle_overlap(context, listed_label_neighbourhood(context, label), candidate);
}

double free_label_overlap_area(const PlacementContext& context, std::size_t label, const LabelCandidate& candidate) {
    if (!area_weighed_stage(context.stage_of(label))) return 0;
    const LabelNeighbourhood& near = context.neighbourhoods[label];
    if (!near.indexed) return listed_overlap_area(context, near, candidate);
    if (finite_label_box(candidate.rect)) return indexed_obstacle_measures(context, label, near, candidate.rect, true).area;
    return listed_overlap_area(context, listed_label_neighbourhood(context, label), candidate);
}

ObstacleMeasures free_label_obstacle_measures(const PlacementContext& context, std::size_t label,
                                              const LabelCandidate& candidate) {
    const bool area_weighed = area_weighed_stage(context.stage_of(label));
    const LabelNeighbourhood& near = context.neighbourhoods[label];
    // An indexed neighbourhood, and a listed one in obstacle order, give
    // both measures in one walk over the same boxes in the same order.
    if (near.indexed && finite_label_box(candidate.rect))
        return indexed_obstacle_measures(context, label, near, candidate.rect, area_weighed);
    if (!near.indexed)
        if (std::optional<ObstacleMeasures> both = listed_obstacle_measures(context, near, area_weighed, candidate))
            return *both;
    ObstacleMeasures measures{free_label_obstacle_overlap(context, label, candidate), 0};
    if (!area_weighed) return measures;
    // When the colliding boxes are all the nearby obstacles both sums add
    // every positive overlap of the same boxes in the same order.
    measures.area = !near.indexed && near.boxes_are_all_nearby ? measures.overlaps.area
                                                               : free_label_overlap_area(context, label, candidate);
    return measures;
}

void gather_obstacle_run(const PlacementContext& context, std::size_t label, const LabelBox& reach, ObstacleRun& run) {
    run.usable = false;
    run.all_area_only = true;
    run.obstacles.clear();
    const LabelNeighbourhood& near = context.neighbourhoods[label];
    if (!near.indexed || !context.obstacle_order || !finite_label_box(reach) ||
        context.obstacle_spans.size() != context.obstacles.size() ||
        context.obstacle_shapes.size() != context.obstacles.size())
        return;
    const AxisOrder& order = *context.obstacle_order;
    const FreeLabelState& state = context.states[label];
    const PlacementStage& stage = context.stage_of(label);
    const PlacementProfile::KindPairRow pairs = context.profile->kind_pair_row(state.kind);
    const std::span<const ObstacleAxisSpans> spans = context.obstacle_spans;
    const std::span<const ObstacleShape> shapes = context.obstacle_shapes;
    const double along0 = order.along_x ? reach.x0 : reach.y0, along1 = order.along_x ? reach.x1 : reach.y1;
    const double across0 = order.along_x ? reach.y0 : reach.x0, across1 = order.along_x ? reach.y1 : reach.x1;
    const std::size_t own = state.own_obstacle.value_or(std::numeric_limits<std::size_t>::max());
    // Only obstacles of the label's window range can be nearby ones, and
    // only the run of them that overlaps the reach on the order's axis can
    // overlap a box inside it.
    const std::size_t window_from = std::min(near.window_first, shapes.size());
    const std::size_t window_to = std::clamp(near.window_end, window_from, shapes.size());
    std::size_t from = 0, to = 0;
    ordered_box_range(
        order, window_to - window_from, [&](std::size_t i) -> const LabelBox& { return shapes[window_from + i].rect; },
        reach, false, from, to);
    from += window_from;
    to += window_from;
    run.obstacles.reserve(to - from);
    for (std::size_t j = from; j < to; ++j) {
        const ObstacleAxisSpans& span = spans[j];
        // Starting at or beyond the reach's far edge across (or at no
        // number): every box inside the reach passes it over.
        if (!(span.across0 < across1)) continue;
        if (span.kind == kSeriesLineObstacleKind || j == own) continue;
        // No common length with the reach across: none with a box inside.
        if (!(std::min(across1, span.across1) - std::max(across0, span.across0) > 0)) continue;
        if (!(std::min(along1, span.along1) - std::max(along0, span.along0) > 0)) continue;
        const KindPairWeight pair = pairs[span.kind];
        if (pair.ignore && !pair.counted) continue;
        if (!obstacle_in_label_window(shapes[j], state.anchor, near.window_x, near.window_y)) continue;
        const NearbyBox seen = weighted_obstacle_box({}, pair, stage);
        run.obstacles.push_back({span.along0, span.along1, span.across0, span.across1, seen.weight, seen.counted,
                                 span.kind == kAreaOnlyObstacleKind});
        run.all_area_only = run.all_area_only && span.kind == kAreaOnlyObstacleKind;
    }
    run.reach = reach;
    run.usable = true;
}

ObstacleMeasures free_label_obstacle_measures(const PlacementContext& context, std::size_t label,
                                              const LabelCandidate& candidate, const ObstacleRun& run) {
    const LabelBox& r = candidate.rect;
    if (!run.usable || !finite_label_box(r) || !(r.x0 >= run.reach.x0 && r.x1 <= run.reach.x1 &&
                                                   r.y0 >= run.reach.y0 && r.y1 <= run.reach.y1))
        return free_label_obstacle_measures(context, label, candidate);
    return run_obstacle_measures(*context.obstacle_order, context.neighbourhoods[label], run, r,
                                 area_weighed_stage(context.stage_of(label)));
}

OverlapSummary label_overlaps_at(const PlacementContext& context, std::size_t label, const LabelCandidate& candidate,
                                 const LabelPlacement& placement) {
    // One scratch list per thread, reused between calls.
    thread_local std::vector<PlacedNeighbour> neighbours;
    const PlacementStage& stage = context.stage_of(label);
    const LabelBox query = occupied_box_of(stage, candidate.rect);
    placed_neighbours(placement, query, label, neighbours);
    OverlapSummary summary;
    const PlacementProfile::KindPairRow pairs = context.profile->kind_pair_row(context.states[label].kind);
    for (const PlacedNeighbour& neighbour : neighbours) {
        const double a = box_overlap_area(query, neighbour.occupied);
        const KindPairWeight pair = pairs[context.states[neighbour.label].kind];
        add_overlap(summary, a, (pair.ignore ? 0.0 : pair.weight) * stage.overlap_weight, pair.counted);
    }
    return summary;
}

void gather_placed_run(const PlacementContext& context, std::size_t label, const LabelBox& reach,
                       const LabelPlacement& placement, PlacedRun& run) {
    thread_local std::vector<PlacedNeighbour> neighbours;
    run.usable = false;
    run.entries.clear();
    if (!finite_label_box(reach)) return;
    placed_neighbours(placement, reach, label, neighbours);
    const PlacementStage& stage = context.stage_of(label);
    const PlacementProfile::KindPairRow pairs = context.profile->kind_pair_row(context.states[label].kind);
    run.entries.reserve(neighbours.size());
    for (const PlacedNeighbour& neighbour : neighbours) {
        const KindPairWeight pair = pairs[context.states[neighbour.label].kind];
        run.entries.push_back({neighbour.occupied, (pair.ignore ? 0.0 : pair.weight) * stage.overlap_weight, pair.counted});
    }
    run.reach = reach;
    run.usable = true;
}

OverlapSummary label_overlaps_at(const PlacementContext& context, std::size_t label, const LabelCandidate& candidate,
                                 const LabelPlacement& placement, const PlacedRun& run) {
    const LabelBox query = occupied_box_of(context.stage_of(label), candidate.rect);
    if (!run.usable || !finite_label_box(query) ||
        !(query.x0 >= run.reach.x0 && query.x1 <= run.reach.x1 && query.y0 >= run.reach.y0 && query.y1 <= run.reach.y1))
        return label_overlaps_at(context, label, candidate, placement);
    // A label overlapping the query with positive area overlaps the reach
    // holding it, so the run holds every label the grid would report, in
    // the same ascending order; the sums are those of `label_overlaps_at`.
    // The sums are kept in a local (in registers, not in the result the
    // loop could alias).
    OverlapSummary sums;
    for (const PlacedRunEntry& e : run.entries) {
        // box_overlap_area's positive areas: both common lengths above 0
        // (a length at or below 0, or no number, leaves an area that is not
        // above 0), their product above 0.
        const double w = std::min(query.x1, e.occupied.x1) - std::max(query.x0, e.occupied.x0);
        if (!(w > 0)) continue;
        const double h = std::min(query.y1, e.occupied.y1) - std::max(query.y0, e.occupied.y0);
        if (!(h > 0)) continue;
        const double a = w * h;
        if (a > 0) add_overlap(sums, a, e.weight, e.counted);
    }
    const OverlapSummary result = sums;
    return result;
}

ContainerFit container_fit(const LabelBox& box, const LabelBox& container, bool round, double radius, double share) {
    if (round && radius > 0) {
        const LabelPoint m = container.centre();
        const double inner = std::max(radius - 1.5, 0.0);
        const double inner2 = inner * inner;
        if (squared_distance(box.x0, box.y0, m) <= inner2 && squared_distance(box.x1, box.y0, m) <= inner2 &&
            squared_distance(box.x0, box.y1, m) <= inner2 && squared_distance(box.x1, box.y1, m) <= inner2)
            return ContainerFit::Inside;
        const double nx = std::min(std::max(m.x, box.x0), box.x1);
        const double ny = std::min(std::max(m.y, box.y0), box.y1);
        const double outer = radius + 1.5;
        return squared_distance(nx, ny, m) < outer * outer ? ContainerFit::Partly : ContainerFit::Outside;
    }
    if (box_inside(box, container)) return ContainerFit::Inside;
    const double overlap = box_overlap_area(box, container);
    if (!(overlap > 0)) return ContainerFit::Outside;
    const double s = std::isnan(share) ? share : std::clamp(share, 0.0, 1.0);
    const double outside = 1 - overlap / std::max(box.width() * box.height(), 1e-6);
    return outside < s ? ContainerFit::Inside : ContainerFit::Partly;
}

double bounds_overhang(const LabelBox& box, const LabelBox& bounds) {
    return std::max(bounds.x0 - box.x0, 0.0) + std::max(bounds.y0 - box.y0, 0.0) + std::max(box.x1 - bounds.x1, 0.0) +
           std::max(box.y1 - bounds.y1, 0.0);
}

double free_label_candidate_cost(const PlacementContext& context, std::size_t label, const LabelCandidate& candidate,
                                 double raw_obstacle_area, double weighted_obstacle_area) {
    const FreeLabelState& state = context.states[label];
    const PlacementStage& s = context.stage_of(label);
    const LabelPoint p = candidate.position;
    const LabelPoint anchor = state.anchor;
    const bool free = candidate.slot == CandidateSlot::Free;

    // Reach l and the distance o outside the container.
    double lx = 0, ly = 0, ox = 0, oy = 0;
    if (state.container) {
        const LabelBox& c = *state.container;
        if (has_round_radius(state)) {
            lx = ly = state.container_radius;
            if (free) {
                const LabelPoint m = c.centre();
                ox = std::max(std::fabs(p.x - m.x) - state.container_radius, 0.0);
                oy = std::max(std::fabs(p.y - m.y) - state.container_radius, 0.0);
            }
        } else {
            lx = c.width() / 2;
            ly = c.height() / 2;
            if (free) {
                ox = distance_outside(p.x, c.x0, c.x1);
                oy = distance_outside(p.y, c.y0, c.y1);
            }
        }
    }
    const double v = std::hypot(p.x - anchor.x, p.y - anchor.y);
    const double reach = std::max({lx, ly, 12.0});
    const bool outside = ox != 0 || oy != 0;

    double f = 0;
    if (free) {
        const double tx = std::max(lx - std::fabs(p.x - anchor.x), 0.0);
        const double ty = std::max(ly - std::fabs(p.y - anchor.y), 0.0);
        const double rx = lx > 0 && tx > 0 ? tx / lx : 0.0;
        const double ry = ly > 0 && ty > 0 ? ty / ly : 0.0;
        const double ax = lx > 0 && tx > 0 ? lx * (rx * rx) : 0.0;
        const double ay = ly > 0 && ty > 0 ? ly * (ry * ry) : 0.0;
        if (outside)
            f = std::hypot(ox, oy) * s.outside_distance_weight + s.free_outside_cost - ax * s.outside_align_x_weight -
                ay * s.outside_align_y_weight;
        else
            f = v * s.inside_distance_weight + s.free_inside_cost - ax * s.inside_align_x_weight -
                ay * s.inside_align_y_weight;
    } else {
        f = s.default_position_cost;
        if (state.container) {
            const LabelBox& c = *state.container;
            const ContainerFit fit =
                container_fit(candidate.rect, c, state.container_round, state.container_radius, s.container_outside_share);
            if (fit != ContainerFit::Inside && !box_inside(candidate.rect, c)) {
                const LabelBox& b = candidate.rect;
                const double over = std::max({c.x0 - b.x0, c.y0 - b.y0, b.x1 - c.x1, b.y1 - c.y1, 0.0});
                f += over * s.container_overhang_weight + s.container_leave_cost;
            } else {
                f -= s.container_fit_bonus;
            }
        }
    }

    double g = v * v * s.distance_square_weight + f - std::max(reach - v, 0.0) * s.anchor_pull_weight;
    if (state.container) {
        const ContainerFit fit = container_fit(candidate.rect, *state.container, state.container_round,
                                               state.container_radius, s.container_outside_share);
        if (fit == ContainerFit::Inside) g -= s.container_inside_bonus;
        else if (fit == ContainerFit::Partly) g += s.container_partial_cost;
    }
    const double h = bounds_overhang(candidate.rect, context.bounds);
    const double k = g + h * s.overhang_weight + h * h * s.overhang_square_weight;
    if (!free) return k;
    return k + raw_obstacle_area * (outside ? s.obstacle_area_weight_outside : s.obstacle_area_weight_inside) +
           weighted_obstacle_area;
}

}  // namespace kg::chart
