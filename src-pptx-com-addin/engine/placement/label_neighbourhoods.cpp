// The shared context of a placement run: each label's crowding and push from
// the labels within 150 px, its nearby obstacles (at most 96 series-line
// pieces, the nearest) and its direction angles.
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/placement/label_candidates.h"
#include "src-pptx-com-addin/engine/placement/placement_driver.h"
#include "src-pptx-com-addin/engine/placement/placement_pool.h"
#include "src-pptx-com-addin/engine/placement/spatial_grid.h"

namespace kg::chart {

namespace {

constexpr double kAnchorGridCell = 150;
constexpr double kAnchorReach = 150;
constexpr double kCrowdingReach = 120;
constexpr double kPushReach2 = 22500;  // 150 px, squared
constexpr double kCrowdingReach2 = 14400;  // 120 px, squared
constexpr double kObstacleGridCell = 64;
constexpr std::size_t kMaxNearbyLinePieces = 96;

std::uint64_t group_distance(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : b - a; }

struct LinePiece {
    std::size_t index = 0;
    double distance2 = 0;
};

// Below this many boxes a candidate reads them all.
constexpr std::size_t kNearbyGridMinBoxes = 24;
constexpr std::uint32_t kNearbyGridMaxCells = 64;

NearbyBoxGrid nearby_box_grid(const std::vector<NearbyBox>& boxes, const LabelBox& bounds) {
    NearbyBoxGrid grid;
    const double w = bounds.x1 - bounds.x0, h = bounds.y1 - bounds.y0;
    if (boxes.size() < kNearbyGridMinBoxes || !std::isfinite(w) || !std::isfinite(h) ||
        boxes.size() > std::numeric_limits<std::uint32_t>::max())
        return grid;
    grid.x0 = bounds.x0;
    grid.y0 = bounds.y0;
    grid.cell = std::max({32.0, w / kNearbyGridMaxCells, h / kNearbyGridMaxCells});
    grid.columns = std::min(kNearbyGridMaxCells, static_cast<std::uint32_t>(w / grid.cell) + 1);
    grid.rows = std::min(kNearbyGridMaxCells, static_cast<std::uint32_t>(h / grid.cell) + 1);
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(grid.columns) * grid.rows + 1, 0);
    struct Span {
        std::uint32_t c0, c1, r0, r1;
    };
    std::vector<Span> spans(boxes.size());
    const auto cell_of = [&](double v, double origin, std::uint32_t count) {
        return std::min(saturating_cast<std::uint32_t>(std::floor((v - origin) / grid.cell)), count - 1);
    };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const LabelBox& b = boxes[i].rect;
        if (!(std::isfinite(b.x0) && std::isfinite(b.x1) && std::isfinite(b.y0) && std::isfinite(b.y1)) ||
            b.x1 < b.x0 || b.y1 < b.y0) {
            grid.always.push_back(static_cast<std::uint32_t>(i));
            spans[i] = {1, 0, 1, 0};
            continue;
        }
        spans[i] = {cell_of(b.x0, grid.x0, grid.columns), cell_of(b.x1, grid.x0, grid.columns),
                    cell_of(b.y0, grid.y0, grid.rows), cell_of(b.y1, grid.y0, grid.rows)};
        for (std::uint32_t r = spans[i].r0; r <= spans[i].r1; ++r)
            for (std::uint32_t c = spans[i].c0; c <= spans[i].c1; ++c) ++counts[r * grid.columns + c];
    }
    grid.starts.assign(counts.size(), 0);
    for (std::size_t k = 1; k < counts.size(); ++k) grid.starts[k] = grid.starts[k - 1] + counts[k - 1];
    grid.entries.resize(grid.starts.back());
    std::vector<std::uint32_t> fill(grid.starts.begin(), grid.starts.end() - 1);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::uint32_t r = spans[i].r0; r <= spans[i].r1 && spans[i].c0 <= spans[i].c1; ++r)
            for (std::uint32_t c = spans[i].c0; c <= spans[i].c1; ++c)
                grid.entries[fill[r * grid.columns + c]++] = static_cast<std::uint32_t>(i);
    return grid;
}

std::vector<ObstacleShape> neighbourhood_obstacle_shapes(std::span<const LabelObstacle> obstacles) {
    std::vector<ObstacleShape> shapes;
    shapes.reserve(obstacles.size());
    for (const LabelObstacle& o : obstacles) {
        const LabelPoint c = o.rect.centre();
        shapes.push_back({o.rect, c.x, c.y, o.rect.width() / 2, o.rect.height() / 2, o.kind});
    }
    return shapes;
}

// Finds the obstacles in a label's search window in ascending index order:
// through a grid, or, when the obstacles stand in index order along an axis,
// as the index range whose boxes reach into the window on that axis. Either
// way every obstacle that reaches into the window is visited, in index order.
// The window tests read the obstacles' shapes (centre, half sizes and kind
// side by side, a few words per obstacle): the context's when the obstacles
// stand in order, else a list of the search's own.
class ObstacleSearch {
public:
    ObstacleSearch(std::span<const LabelObstacle> obstacles, std::optional<AxisOrder> order,
                   std::span<const ObstacleShape> shapes)
        : obstacles_(obstacles), order_(order), shapes_(shapes) {
        if (!order_) {
            grid_.emplace(kObstacleGridCell);
            for (const LabelObstacle& o : obstacles) grid_->insert(o.rect);
        }
        if (shapes_.size() != obstacles.size()) {
            own_shapes_ = neighbourhood_obstacle_shapes(obstacles);
            shapes_ = own_shapes_;
        }
        for (const ObstacleShape& o : shapes_) has_lines_ = has_lines_ || o.kind == kSeriesLineObstacleKind;
    }

    bool ordered() const { return order_.has_value(); }
    bool has_lines() const { return has_lines_; }
    const ObstacleShape& shape(std::size_t j) const { return shapes_[j]; }

    // For obstacles in order, the positions [first, end) outside which none
    // reaches into the window on the order's axis; a window beyond the
    // ordered coordinates reads every obstacle.
    void ordered_range(const LabelBox& window, std::size_t& first, std::size_t& end) const {
        first = 0;
        end = obstacles_.size();
        if (ordered_coordinate(window.x0) && ordered_coordinate(window.x1) && ordered_coordinate(window.y0) &&
            ordered_coordinate(window.y1))
            ordered_box_range(
                *order_, obstacles_.size(), [&](std::size_t j) -> const LabelBox& { return obstacles_[j].rect; }, window,
                true, first, end);
    }

    template <class Visit>
    void visit(const LabelBox& window, Visit&& visit) const {
        if (grid_) {
            grid_->visit_ascending(window, 0, visit);
            return;
        }
        std::size_t first = 0, end = 0;
        ordered_range(window, first, end);
        for (std::size_t j = first; j < end; ++j) visit(j);
    }

private:
    std::span<const LabelObstacle> obstacles_;
    std::optional<AxisOrder> order_;
    std::span<const ObstacleShape> shapes_;
    std::vector<ObstacleShape> own_shapes_;
    std::optional<SpatialGrid> grid_;
    bool has_lines_ = false;
};

// Whether obstacle `j` can touch the label's candidates: its kind pair
// neither ignores it without counting it, a series-line piece belongs to a
// point within 3 of the label's, its box reaches the label's window (`hx`,
// `hy`; a series-line piece's reach capped at 96 by 48 px), and it is not
// the label's own.
inline bool keep_reachable_obstacle(const FreeLabelState& state, const ObstacleShape& o, const LabelObstacle& obstacle,
                                    const KindPairWeight& pair, double hx, double hy, std::size_t j) {
    if (pair.ignore && !pair.counted) return false;
    const bool line = o.kind == kSeriesLineObstacleKind;
    if (line && state.group && obstacle.group && group_distance(*state.group, *obstacle.group) > 3) return false;
    double rx = hx + o.half_width;
    double ry = hy + o.half_height;
    if (line) {
        rx = std::min(rx, 96.0);
        ry = std::min(ry, 48.0);
    }
    if (!(rx >= std::fabs(o.cx - state.anchor.x) && ry >= std::fabs(o.cy - state.anchor.y))) return false;
    return !(state.own_obstacle && *state.own_obstacle == j);
}

// The kept obstacles into `out`: the others in their order, then the
// series-line pieces nearest first (a stable order of the squared distance
// of their centres to the anchor), at most 96 of them. Returns how many
// others lead.
std::size_t split_line_obstacles(std::span<const std::size_t> kept, const ObstacleSearch& search, LabelPoint anchor,
                                 std::vector<std::size_t>& out) {
    thread_local std::vector<std::size_t> others;
    thread_local std::vector<LinePiece> lines;
    others.clear();
    lines.clear();
    for (const std::size_t j : kept) {
        const ObstacleShape& o = search.shape(j);
        if (o.kind != kSeriesLineObstacleKind) {
            others.push_back(j);
            continue;
        }
        const double dx = o.cx - anchor.x, dy = o.cy - anchor.y;
        lines.push_back({j, dx * dx + dy * dy});
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const LinePiece& p, const LinePiece& q) { return total_order_less(p.distance2, q.distance2); });
    if (lines.size() > kMaxNearbyLinePieces) lines.resize(kMaxNearbyLinePieces);
    out.reserve(others.size() + lines.size());
    out.assign(others.begin(), others.end());
    for (const LinePiece& p : lines) out.push_back(p.index);
    return others.size();
}

// With `indexed`, the obstacles standing in order, only the series-line
// pieces are listed (see `LabelNeighbourhood::indexed`).
LabelNeighbourhood label_neighbourhood(std::span<const FreeLabelState> states, std::span<const LabelObstacle> obstacles,
                                       const ObstacleSearch& search, const PlacementProfile& profile, std::size_t label,
                                       bool indexed) {
    const FreeLabelState& state = states[label];
    const PlacementStage& s = profile.stage_for(state.kind);
    const double hx = state.size.width / 2 + s.max_offset + 12;
    const double hy = state.size.height / 2 + s.max_offset + 12;
    const LabelPoint a = state.anchor;
    const LabelBox window{a.x - hx - 1, a.y - hy - 1, a.x + hx + 1, a.y + hy + 1};

    const PlacementProfile::KindPairRow pairs = profile.kind_pair_row(state.kind);
    LabelNeighbourhood near;
    // Gathered in this thread's scratch list, then copied at their count.
    thread_local std::vector<std::size_t> found;
    found.clear();
    near.indexed = indexed;
    near.window_x = hx;
    near.window_y = hy;
    if (indexed) search.ordered_range(window, near.window_first, near.window_end);
    // Indexed, a label lists only series-line pieces: without any, there is
    // nothing to look for.
    if (!indexed || search.has_lines()) search.visit(window, [&](std::size_t j) {
        const ObstacleShape& o = search.shape(j);
        if (indexed && o.kind != kSeriesLineObstacleKind) return;
        if (keep_reachable_obstacle(state, o, obstacles[j], pairs[o.kind], hx, hy, j)) found.push_back(j);
    });
    near.ordered_count = split_line_obstacles(found, search, a, near.nearby_indices);

    constexpr double inf = std::numeric_limits<double>::infinity();
    near.nearby_bounds = {inf, inf, -inf, -inf};
    near.nearby_boxes.reserve(near.nearby_indices.size());
    const bool keep_obstacles =
        indexed || (search.ordered() && (s.obstacle_area_weight_inside != 0 || s.obstacle_area_weight_outside != 0));
    if (keep_obstacles) near.nearby_obstacles.reserve(near.nearby_indices.size());
    for (std::size_t k = 0; k < near.nearby_indices.size(); ++k) {
        const LabelObstacle& o = obstacles[near.nearby_indices[k]];
        // Area-only obstacles never collide; they count through their area.
        if (o.kind == kAreaOnlyObstacleKind) {
            if (keep_obstacles) near.nearby_obstacles.push_back({o.rect, 0, false, true});
            continue;
        }
        if (k < near.ordered_count) near.ordered_box_count = near.nearby_boxes.size() + 1;
        const KindPairWeight pair = pairs[o.kind];
        const NearbyBox& seen = near.nearby_boxes.emplace_back(weighted_obstacle_box(o.rect, pair, s));
        if (keep_obstacles) near.nearby_obstacles.push_back({seen.rect, seen.weight, seen.counted, false});
        LabelBox& b = near.nearby_bounds;
        b = {std::fmin(b.x0, o.rect.x0), std::fmin(b.y0, o.rect.y0), std::fmax(b.x1, o.rect.x1),
             std::fmax(b.y1, o.rect.y1)};
    }
    near.has_nearby = !near.nearby_boxes.empty();
    near.boxes_are_all_nearby = near.nearby_boxes.size() == near.nearby_indices.size();
    // Indexed, the flat records are the series-line pieces'; else they
    // serve only when some nearby obstacle is area-only.
    if (indexed) return near;
    if (near.boxes_are_all_nearby) std::vector<NearbyObstacle>().swap(near.nearby_obstacles);
    if (!near.has_nearby) near.nearby_bounds = {};
    // Obstacles in order along an axis are found by binary search instead.
    if (!search.ordered()) near.box_grid = nearby_box_grid(near.nearby_boxes, near.nearby_bounds);
    return near;
}

}  // namespace

PlacementContext build_placement_context(std::span<const FreeLabelState> states,
                                         std::span<const LabelObstacle> obstacles, const LabelBox& bounds,
                                         const PlacementProfile& profile, const PlacementThreading& threading) {
    PlacementContext context{states, obstacles, &profile, bounds, {}, std::nullopt, {}, {}};
    const std::size_t count = states.size();

    // Crowding and push from the labels within reach.
    std::vector<double> crowding(count, 0.0);
    std::vector<LabelPoint> push(count);
    std::vector<double> xs(count), ys(count);
    for (std::size_t k = 0; k < count; ++k) {
        xs[k] = states[k].anchor.x;
        ys[k] = states[k].anchor.y;
    }
    const auto add_pair = [&](std::size_t i, std::size_t j) {
        const double vx = xs[i] - xs[j], vy = ys[i] - ys[j];
        const double d2 = vx * vx + vy * vy;
        // 150 px apart or more: neither crowding nor push; the same place
        // (or NaN): nothing either (the square root is positive exactly when
        // its square is).
        if (d2 >= kPushReach2 || !(d2 > 0)) return;
        // At 120 px or more the square root is at least 120: no crowding, and
        // no root to take.
        if (d2 < kCrowdingReach2) {
            const double d = std::sqrt(d2);
            if (d < kCrowdingReach) {
                const double c = 1 - d / kCrowdingReach;
                crowding[i] += c;
                crowding[j] += c;
            }
        }
        push[i].x += vx / d2;
        push[i].y += vy / d2;
        push[j].x -= vx / d2;
        push[j].y -= vy / d2;
    };
    std::vector<LabelBox> anchor_points;
    anchor_points.reserve(count);
    for (const FreeLabelState& s : states) anchor_points.push_back({s.anchor.x, s.anchor.y, s.anchor.x, s.anchor.y});
    if (const std::optional<AxisOrder> order =
            axis_order_of(count, [&](std::size_t k) -> const LabelBox& { return anchor_points[k]; })) {
        // The labels stand in index order along an axis: the later labels
        // within reach follow each label directly. A pair 150 px apart or
        // more along the axis, or across it, adds nothing, and the sums are
        // made in the same order as through the grid.
        // A label's own crowding and push are held apart while its pairs are
        // added (the same additions in the same order as add_pair's), so the
        // later labels' sums are the only ones written in the loop.
        // The labels within reach along the axis end where the first one
        // 150 px away or more stands; as the anchors stand in order (finite),
        // that end never moves back from one label to the next, so it is
        // carried on. A pair 150 px apart or more across is 150 px apart or
        // more in all and passed over by its squared distance.
        const std::vector<double>& along = order->along_x ? xs : ys;
        std::size_t reach_end = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const double xi = xs[i], yi = ys[i], ai = along[i];
            double ci = crowding[i], pxi = push[i].x, pyi = push[i].y;
            reach_end = std::max(reach_end, i + 1);
            while (reach_end < count && std::fabs(ai - along[reach_end]) < kAnchorReach) ++reach_end;
            for (std::size_t j = i + 1; j < reach_end; ++j) {
                const double vx = xi - xs[j], vy = yi - ys[j];
                const double d2 = vx * vx + vy * vy;
                if (d2 >= kPushReach2 || !(d2 > 0)) continue;
                if (d2 < kCrowdingReach2) {
                    const double d = std::sqrt(d2);
                    if (d < kCrowdingReach) {
                        const double c = 1 - d / kCrowdingReach;
                        ci += c;
                        crowding[j] += c;
                    }
                }
                const double px = vx / d2, py = vy / d2;
                pxi += px;
                pyi += py;
                push[j].x -= px;
                push[j].y -= py;
            }
            crowding[i] = ci;
            push[i] = {pxi, pyi};
        }
    } else {
        SpatialGrid anchors(kAnchorGridCell);
        for (const LabelBox& point : anchor_points) anchors.insert(point);
        for (std::size_t i = 0; i < count; ++i) {
            const LabelPoint a = states[i].anchor;
            anchors.visit_ascending({a.x - kAnchorReach, a.y - kAnchorReach, a.x + kAnchorReach, a.y + kAnchorReach},
                                    i + 1, [&](std::size_t j) { add_pair(i, j); });
        }
    }

    context.obstacle_order =
        axis_order_of(obstacles.size(), [&](std::size_t j) -> const LabelBox& { return obstacles[j].rect; });
    // Obstacles in order are read by every candidate from the context's
    // shapes instead of per-label lists.
    if (context.obstacle_order) {
        context.obstacle_shapes = neighbourhood_obstacle_shapes(obstacles);
        context.obstacle_spans.reserve(obstacles.size());
        for (const LabelObstacle& o : obstacles)
            context.obstacle_spans.push_back(context.obstacle_order->along_x
                                                 ? ObstacleAxisSpans{o.rect.y0, o.rect.y1, o.rect.x0, o.rect.x1, o.kind}
                                                 : ObstacleAxisSpans{o.rect.x0, o.rect.x1, o.rect.y0, o.rect.y1, o.kind});
    }
    const bool indexed = context.obstacle_order.has_value();
    const ObstacleSearch search(obstacles, context.obstacle_order, context.obstacle_shapes);
    context.neighbourhoods.resize(count);
    // Each label's neighbourhood depends only on the shared inputs, so runs
    // of labels are worked out on threads as the attempts are; a run whose
    // thread cannot be had is worked out here.
    const auto fill = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            LabelNeighbourhood near = label_neighbourhood(states, obstacles, search, profile, i, indexed);
            near.angles = label_direction_angles(bounds, states[i].anchor, push[i]);
            near.crowding = crowding[i];
            context.neighbourhoods[i] = std::move(near);
        }
    };
    const std::size_t runs = threading.allow_threads && count >= kThreadedPlacementMinLabels ? kMaxPlacementThreads : 1;
    const std::size_t run_length = (count + runs - 1) / runs;
    std::vector<std::exception_ptr> failures(runs);
    PlacementJobGroup jobs;
    for (std::size_t k = 1; k < runs; ++k) {
        const std::size_t from = std::min(count, k * run_length), to = std::min(count, from + run_length);
        const auto guarded = [&fill, &failures, from, to, k] {
            try {
                fill(from, to);
            } catch (...) {
                failures[k] = std::current_exception();
            }
        };
        bool started = false;
        try {
            started = jobs.run(guarded);
        } catch (...) {
            // No room for the job: the run is worked out here.
        }
        if (!started) guarded();
    }
    try {
        fill(0, std::min(count, run_length));
    } catch (...) {
        failures[0] = std::current_exception();
    }
    jobs.wait();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    return context;
}

LabelNeighbourhood listed_label_neighbourhood(const PlacementContext& context, std::size_t label) {
    const ObstacleSearch search(context.obstacles, context.obstacle_order, context.obstacle_shapes);
    LabelNeighbourhood near =
        label_neighbourhood(context.states, context.obstacles, search, *context.profile, label, false);
    const LabelNeighbourhood& own = context.neighbourhoods[label];
    near.angles = own.angles;
    near.crowding = own.crowding;
    return near;
}

}  // namespace kg::chart
