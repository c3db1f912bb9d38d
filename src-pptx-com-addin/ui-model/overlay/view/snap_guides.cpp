/*
 * Finds the nearest alignment for a box being moved or resized and returns the corrected geometry
 * with the guide lines to show. Both paths build the same candidate positions, let one comparison
 * keep the best within the threshold, and fall back to the grid when nothing was near enough. A
 * move treats its axes separately, while a resize first snaps each axis and then reconciles the
 * two sizes, the aspect ratio and the fixed edge. Axis 0 is x and axis 1 is y throughout, and 1 -
 * axis is the direction a guide runs in.
 */
#include "src-pptx-com-addin/ui-model/overlay/view/snap_guides.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kg::addin::overlay {

namespace {

double start_of(const chart::Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
double size_of(const chart::Rect& r, int axis) { return axis == 0 ? r.width : r.height; }
double end_of(const chart::Rect& r, int axis) { return start_of(r, axis) + size_of(r, axis); }

struct Best {
    SnapCandidate candidate;
    double difference = 0;  // position - reference
};

// The first candidate within the threshold wins; a later one only when it is
// nearer by more than 1e-9.
// True when the candidate became the best.
bool consider(std::optional<Best>& best, const SnapCandidate& c, double reference, double threshold) {
    // Signed: adding it to the reference edge lands that edge on the candidate.
    const double d = c.position - reference;
    // The negated form also turns away a NaN difference.
    if (!(std::fabs(d) <= threshold)) return false;
    if (best && !(std::fabs(d) < std::fabs(best->difference) - 1e-9)) return false;
    best = Best{c, d};
    return true;
}

// The guide of a snap: the snapped object's extent across (the slide's for
// the area), merged with the moving box's.
SnapGuide guide_for(const Best& best, int axis, const SnapSettings& settings, const std::vector<chart::Rect>& others,
                    const chart::Rect& moving) {
    const int across = 1 - axis;
    double a = 0, b = axis == 0 ? settings.area_height : settings.area_width;
    // The kind has to be tested first, because slide candidates carry index 0 too and would
    // otherwise borrow the first object's extent.
    if (best.candidate.kind == 1 && best.candidate.index < others.size()) {
        a = start_of(others[best.candidate.index], across);
        b = end_of(others[best.candidate.index], across);
    }
    return SnapGuide{std::uint64_t(axis), best.candidate.position, std::min(a, start_of(moving, across)),
                     std::max(b, end_of(moving, across))};
}

// The grid offset of a coordinate: grid lines run through the slide's centre.
double grid_offset(double p, int axis, const SnapSettings& s) {
    const double h = (axis == 0 ? s.area_width : s.area_height) / 2, g = s.grid_size;
    if (!(g > 0)) return 0;
    // Rounds the distance from the centre to whole grid steps and returns the shift needed. On a
    // 960 wide slide with a pitch of 10, p = 123 lies -35.7 steps from 480, which rounds to -36,
    // so the line is at 120 and the offset is -3.
    return std::round((p - h) / g) * g + h - p;
}

}  // namespace

// The order of the list matters, since the comparison keeps the earlier of two equally near
// candidates: slide positions come first, then the objects' edges and centres, then the equal
// gaps. d is the moving box's size on this axis and only affects the gap positions.
std::vector<SnapCandidate> snap_candidates(const std::vector<chart::Rect>& others, int axis, double area_width,
                                           double area_height, double d) {
    std::vector<SnapCandidate> out;
    const double area = axis == 0 ? area_width : area_height;
    if (area > 0)
        for (double p : {0.0, area / 2, area}) out.push_back({0, 0, p, 255});
    for (std::size_t i = 0; i < others.size(); ++i) {
        const chart::Rect& o = others[i];
        for (double p : {start_of(o, axis), start_of(o, axis) + size_of(o, axis) / 2, end_of(o, axis)})
            out.push_back({1, i, p, 255});
    }
    const int across = 1 - axis;
    for (std::size_t i = 0; i < others.size(); ++i)
        for (std::size_t j = 0; j < others.size(); ++j) {
            if (i == j) continue;
            const chart::Rect &a = others[i], &b = others[j];
            const double g = start_of(b, axis) - end_of(a, axis);
            // A gap counts only between objects that share some extent across the axis, that is,
            // ones that stand side by side.
            const bool overlap = end_of(b, across) > start_of(a, across) && end_of(a, across) > start_of(b, across);
            if (!(g > 0.5) || !overlap) continue;
            // Three places repeat or split the gap g between a and b. With a at 100 to 150, b at
            // 200 to 260 and d = 40, g is 50: the box may start at 10 (ending 50 before a), start
            // at 310 (50 after b), or have its centre at 175. The last field limits each candidate
            // to the edge it was computed for.
            out.push_back({1, i, start_of(a, axis) - g - d, 0});
            out.push_back({1, j, end_of(b, axis) + g, 0});
            out.push_back({1, j, (end_of(a, axis) + start_of(b, axis)) / 2, 1});
        }
    return out;
}

MoveSnap snap_move(const chart::Rect& rect, const SnapSettings& settings, const std::vector<chart::Rect>& others,
                   bool snap_x, bool snap_y) {
    MoveSnap out;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? snap_x : snap_y)) continue;
        const double s = start_of(rect, axis), d = size_of(rect, axis);
        std::optional<Best> best;
        if (settings.guides_enabled) {
            const auto candidates = snap_candidates(others, axis, settings.area_width, settings.area_height, d);
            const double references[] = {s, s + d / 2, s + d};
            // Edges are tried in the order start, centre, end, so on a tie the start edge wins.
            for (std::uint8_t edge = 0; edge < 3; ++edge)
                for (const SnapCandidate& c : candidates)
                    if (c.edge == edge || c.edge == 255) consider(best, c, references[edge], settings.threshold);
        }
        double offset = 0;
        if (best) {
            offset = best->difference;
            out.guides.push_back(guide_for(*best, axis, settings, others, rect));
        } else if (settings.grid_enabled) {
            // The grid has no threshold: when no candidate was near enough, the start edge goes to
            // the closest grid line however far that is.
            offset = grid_offset(s, axis, settings);
        }
        (axis == 0 ? out.dx : out.dy) = offset;
    }
    return out;
}

AxisSnap snap_resize_axis(const chart::Rect& proposed, std::uint8_t handle, bool symmetric, int axis,
                          const SnapSettings& settings, const std::vector<chart::Rect>& others) {
    AxisSnap out;
    // The top and bottom grips leave the width alone, and the left and right grips the height, so
    // those axes report no snap.
    if ((axis == 0 && (handle == 4 || handle == 5)) || (axis == 1 && (handle == 6 || handle == 7))) return out;
    const double s = start_of(proposed, axis), d = size_of(proposed, axis);
    std::vector<bool> edges;  // true: the start edge moves
    // A symmetric resize moves both edges, and either may find the snap; otherwise only the edge
    // that belongs to the grip is compared.
    if (symmetric) edges = {true, false};
    else if (axis == 0) edges = {handle == 0 || handle == 2 || handle == 6};
    else edges = {handle == 0 || handle == 1 || handle == 4};
    // When both edges move about a fixed centre, shifting one by some amount changes the size by
    // twice that.
    const double f = symmetric ? 2 : 1;
    if (settings.guides_enabled) {
        auto candidates = snap_candidates(others, axis, settings.area_width, settings.area_height, d);
        // The gap candidates were computed for a box of size d, which is the very value a resize
        // is changing, so only plain edges and centres remain.
        std::erase_if(candidates, [](const SnapCandidate& c) { return c.edge != 255; });
        std::optional<Best> best;
        bool best_on_start = true;
        for (bool start_edge : edges)
            for (const SnapCandidate& c : candidates)
                if (consider(best, c, start_edge ? s : s + d, settings.threshold)) best_on_start = start_edge;
        if (best) {
            const SnapGuide g = guide_for(*best, axis, settings, others, proposed);
            // Moving the start edge forward shrinks the box and moving the end edge forward grows
            // it, hence the opposite signs. A start edge at 103 with a candidate at 100 has a
            // difference of -3, so the size grows by 3, or by 6 when symmetric.
            out = AxisSnap{axis, g.position, g.from, g.to, std::fabs(best->difference),
                           best_on_start ? d - f * best->difference : d + f * best->difference};
        }
        // Another object's size, when nearer than the guide.
        std::optional<std::size_t> same;
        for (std::size_t i = 0; i < others.size(); ++i) {
            const double gap = std::fabs(size_of(others[i], axis) - d);
            if (gap <= settings.threshold && (!same || gap < std::fabs(size_of(others[*same], axis) - d))) same = i;
        }
        if (same) {
            // Divided by f so that it compares with the guide's distance, which is the travel of
            // one edge: growing from 98 to 100 costs 2, or 1 per edge when symmetric. On a tie the
            // guide stays.
            const double distance = std::fabs(size_of(others[*same], axis) - d) / f;
            if (out.outcome == -1 || distance < out.distance)
                out = AxisSnap{2, 0, 0, 0, distance, size_of(others[*same], axis)};
        }
        if (out.outcome != -1) return out;
    }
    if (settings.grid_enabled) {
        const bool first_start = edges.front();
        double o = grid_offset(first_start ? s : s + d, axis, settings);
        bool on_start = first_start;
        if (symmetric) {
            const double end_o = grid_offset(s + d, axis, settings);
            // Of the two moving edges, the one closer to its grid line decides; the start edge
            // keeps a tie.
            if (std::fabs(end_o) < std::fabs(o)) {
                o = end_o;
                on_start = false;
            }
        }
        out = AxisSnap{2, 0, 0, 0, std::fabs(o), on_start ? d - f * o : d + f * o};
    }
    return out;
}

ResizeSnap snap_resize(const chart::Rect& start, std::uint8_t handle, bool keep_aspect, bool symmetric,
                       const chart::Rect& proposed, const SnapSettings& settings,
                       const std::vector<chart::Rect>& others) {
    // With all snapping off the proposed box passes through untouched, so the minimum size isn't
    // applied here either.
    if (!settings.guides_enabled && !settings.grid_enabled) return {proposed, {}};
    const AxisSnap x = snap_resize_axis(proposed, handle, symmetric, 0, settings, others);
    const AxisSnap y = snap_resize_axis(proposed, handle, symmetric, 1, settings, others);
    double w = proposed.width, h = proposed.height;
    const bool sx = x.outcome != -1, sy = y.outcome != -1;
    // Only corner grips can keep the ratio. A single axis then decides, the one whose edge moved
    // less (x on a tie), and the other is scaled along: 200 × 100 snapped to a width of 210
    // becomes 105 high. The scaled side is computed first because it needs the old value of the
    // other.
    if (handle <= 3 && keep_aspect && w > 0 && h > 0) {
        if (sx && (!sy || x.distance <= y.distance)) {
            h = h * x.new_size / w;
            w = x.new_size;
        } else if (sy) {
            w = w * y.new_size / h;
            h = y.new_size;
        }
    } else {
        if (sx) w = x.new_size;
        if (sy) h = y.new_size;
    }
    w = std::max(w, kMinSnappedSize);
    h = std::max(h, kMinSnappedSize);
    ResizeSnap out;
    if (symmetric) {
        out.rect = {start.x + (start.width - w) / 2, start.y + (start.height - h) / 2, w, h};
    } else {
        // The edge opposite the grip stays where it was in the start box. Dragging the left edge
        // of a box at 100 with width 200 to a width of 210 puts it at 90.
        const bool left_moves = handle == 0 || handle == 2 || handle == 6;
        const bool top_moves = handle == 0 || handle == 1 || handle == 4;
        out.rect = {left_moves ? start.x + start.width - w : start.x, top_moves ? start.y + start.height - h : start.y,
                    w, h};
    }
    // An outcome of -1 becomes all ones in the unsigned axis, which is the value widened_guides
    // skips. Both axes can therefore be passed on without a test.
    const std::vector<SnapGuide> snapped{SnapGuide{std::uint64_t(x.outcome), x.position, x.from, x.to},
                                         SnapGuide{std::uint64_t(y.outcome), y.position, y.from, y.to}};
    // Done last, because the guides have to reach across the final rectangle and not the proposed
    // one.
    out.guides = widened_guides(&snapped, out.rect);
    return out;
}

std::vector<SnapGuide> widened_guides(const std::vector<SnapGuide>* guides, const chart::Rect& box) {
    std::vector<SnapGuide> out;
    if (!guides) return out;
    for (const SnapGuide& g : *guides) {
        // 2 (snapped without a guide) and all ones (not snapped) draw nothing.
        if (g.axis == 2 || g.axis == ~std::uint64_t{0}) continue;
        const bool along_x = g.axis == 1;
        const double s = along_x ? box.x : box.y, l = along_x ? box.width : box.height;
        out.push_back(SnapGuide{along_x ? 1u : 0u, g.position, std::min(g.from, s), std::max(g.to, s + l)});
    }
    return out;
}

std::vector<std::array<float, 4>> dashed_guide_rects(const SnapGuide& guide, const PointMapping& map, double thickness) {
    std::vector<std::array<float, 4>> out;
    const bool horizontal = guide.axis == 1;
    const OverlayPoint p = horizontal ? map({guide.from, guide.position}) : map({guide.position, guide.from});
    const OverlayPoint e = horizontal ? map({guide.to, guide.position}) : map({guide.position, guide.to});
    const double length = horizontal ? e.x - p.x : e.y - p.y;
    // A guide of no length, a reversed one or a NaN draws nothing.
    if (!(length > 0)) return out;
    const double k = thickness / 2;
    for (double t = 0; t < length; t += 7) {
        // The last dash is cut at the guide's end: a length of 16 gives 0 to 4, 7 to 11 and 14 to
        // 16.
        const double end = std::min(t + 4, length);
        if (horizontal) out.push_back({float(p.x + t), float(p.y - k), float(p.x + end), float(p.y + k)});
        else out.push_back({float(p.x - k), float(p.y + t), float(p.x + k), float(p.y + end)});
    }
    return out;
}

}  // namespace kg::addin::overlay
