/*
 * Places each arrow greedily: its candidate shifts are tried nearest first, and the first one that
 * spine_is_free accepts wins. A run shares one SpineObstacles whose site boxes stay fixed while
 * its labels and lines grow with each placed arrow, so an arrow's position depends on those before
 * it and not on those after. place_vertical_difference_arrows sorts the arrows, runs them and may
 * run them again in reverse. The connector cutting is separate from the placement:
 * free_line_segments sweeps over the intervals that blocked_line_intervals collects. Throughout, x
 * is the cross direction and y the value direction.
 */
#include "src-pptx-com-addin/engine/level_lines/vertical_difference_arrows.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <span>

namespace kg::chart {
namespace {

constexpr double kShiftStep = 2;
// Multiples of 2 are exact in a double, so the loop over the shifts does reach 160: 80 shifts to a
// side, 161 candidates with both sides and 0.
constexpr double kShiftLimit = 160;
constexpr double kLabelPadding = 4;
constexpr double kBandSlack = 2;
constexpr double kLineClearance = 2;  // how near a box may come to the line
constexpr double kLinePadding = 2;    // how much wider than the box the cut is
constexpr double kShortestStretch = 3;

// Boxes that only share an edge do not overlap: one ending at 10 and one starting at 10 may stand
// side by side.
bool strictly_overlap(const Rect& a, const Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// The segment's lowest and highest value coordinate over the cross range
// [lo, hi] (lo <= hi within the segment's own cross extent); a segment
// standing along the value axis counts as its smaller value coordinate.
std::pair<double, double> segment_heights(const ArrowSegment& s, double lo, double hi) {
    // Without this case the interpolation below would divide by zero.
    if (s.x0 == s.x1) {
        const double y = arrow_min(s.y0, s.y1);
        return {y, y};
    }
    const auto at = [&s](double x) {
        const double t = std::clamp((x - s.x0) / (s.x1 - s.x0), 0.0, 1.0);
        return s.y0 + t * (s.y1 - s.y0);
    };
    // The segment is straight, so its extremes over the range lie at the two ends and no point
    // between needs a look.
    const double a = at(lo), b = at(hi);
    return {arrow_min(a, b), arrow_max(a, b)};
}

// Whether a line segment meets a box: over the box's cross range the
// segment's value range overlaps the box's. A segment standing along the
// value axis also meets it when it stands strictly inside the box's cross
// range and its value extent overlaps the box's.
bool segment_meets(const ArrowSegment& s, const Rect& box) {
    // segment_heights reduces a spine to its smaller value coordinate. A spine from 10 to 100
    // through a box at 40..60 would count as 10 and be missed below, so its full extent is tested
    // here.
    if (s.x0 == s.x1 && box.x < s.x0 && s.x0 < box.right() && arrow_min(s.y0, s.y1) < box.bottom() &&
        arrow_max(s.y0, s.y1) > box.y)
        return true;
    const double lo = arrow_max(arrow_min(s.x0, s.x1), box.x);
    const double hi = arrow_min(arrow_max(s.x0, s.x1), box.right());
    // An empty common range means no contact. lo == hi passes, so a connector that ends exactly on
    // the box's side still meets it when its level lies inside.
    if (!(lo <= hi)) return false;
    const auto [low, high] = segment_heights(s, lo, hi);
    return high > box.y && low < box.bottom();
}

// Whether a connector, `m` thick on either side, crosses a box.
bool connector_meets(const ArrowSegment& s, const Rect& box, double m) {
    const double lo = arrow_max(arrow_min(s.x0, s.x1), box.x);
    const double hi = arrow_min(arrow_max(s.x0, s.x1), box.right());
    if (!(lo <= hi)) return false;
    const auto [low, high] = segment_heights(s, lo, hi);
    // The thickness counts along the value axis only. With m = 4 a connector at level 50 covers
    // 46..54 and so crosses a box at 53..60.
    return high + m > box.y && box.bottom() > low - m;
}

Rect label_box_at(const VerticalDifferenceArrow& arrow, double x) {
    // Right is the default that the other two sides replace; a centred label ignores the gap.
    // Levels 100 and 40 with a label 20 high give mid 70 and a box from 60 to 80, whichever level
    // is the start.
    double left = x + arrow.label_gap;
    if (arrow.label_side == VerticalLabelSide::Left) left = x - arrow.label_gap - arrow.label_width;
    if (arrow.label_side == VerticalLabelSide::Centred) left = x - arrow.label_width / 2;
    const double mid = (arrow.start_level + arrow.end_level) / 2;
    return {left, mid - arrow.label_height / 2, arrow.label_width, arrow.label_height};
}

// The outer end of a connector stays put and the inner end follows the spine, so the connectors
// have to be built anew for each x tried.
std::vector<ArrowSegment> connectors_at(const VerticalDifferenceArrow& arrow, double x) {
    std::vector<ArrowSegment> out;
    if (arrow.start_connector) out.push_back({*arrow.start_connector, arrow.start_level, x, arrow.start_level});
    if (arrow.end_connector) out.push_back({*arrow.end_connector, arrow.end_level, x, arrow.end_level});
    return out;
}

// Each test can only reject the position, so x is free when none of them does.
bool spine_is_free(const VerticalDifferenceArrow& arrow, double x, const SpineObstacles& obstacles) {
    const Rect label = label_box_at(arrow, x);
    const Rect padded{label.x - kLabelPadding, label.y - kLabelPadding, label.width + 2 * kLabelPadding,
                      label.height + 2 * kLabelPadding};
    const auto overlaps_any = [](const Rect& r, std::span<const Rect> boxes) {
        return std::any_of(boxes.begin(), boxes.end(), [&r](const Rect& b) { return strictly_overlap(r, b); });
    };
    // The label also clears the bars themselves: a label over a bar hides
    // both.
    if (overlaps_any(padded, obstacles.site_labels) || overlaps_any(padded, obstacles.site_bars) ||
        overlaps_any(padded, obstacles.labels))
        return false;
    for (const ArrowSegment& s : obstacles.lines)
        if (segment_meets(s, padded)) return false;

    // The width includes the arrowheads, so this half width keeps the heads clear as well as the
    // shaft.
    const double m = arrow.width / 2;
    const double low = arrow_min(arrow.start_level, arrow.end_level);
    const double high = arrow_max(arrow.start_level, arrow.end_level);
    // A fresh cursor for each x: one hit is enough to reject, so the walk is not resumed.
    BandObstacleCursor cursor;
    cursor.first = &obstacles.site_labels;
    cursor.second = &obstacles.labels;
    if (next_band_obstacle(cursor, BandQuery{x, m, low, high})) return false;
    // Bars are tested without the 2 px slack of the band, so a spine may touch a bar but not enter
    // it.
    const Rect spine{x - m, low, 2 * m, high - low};
    if (overlaps_any(spine, obstacles.site_bars)) return false;

    for (const ArrowSegment& c : connectors_at(arrow, x))
        for (const Rect& b : obstacles.labels)
            if (connector_meets(c, b, m)) return false;
    return true;
}

}  // namespace

std::vector<double> vertical_arrow_shifts(VerticalShiftMode mode) {
    // The order is the preference, since the first free shift is taken. Both gives 0, 2, -2, 4, -4
    // and so on, so at equal distance the larger side wins.
    std::vector<double> shifts{0};
    for (double k = kShiftStep; k <= kShiftLimit; k += kShiftStep) {
        if (mode != VerticalShiftMode::Smaller) shifts.push_back(k);
        if (mode != VerticalShiftMode::Larger) shifts.push_back(-k);
    }
    return shifts;
}

std::vector<Rect> site_label_boxes(std::span<const ArrowAnchor> sites) {
    std::vector<Rect> boxes;
    // A site that has a label and is a line blocker adds two boxes. An obstacle-only site adds no
    // label, but still its box when it is a line blocker.
    for (const ArrowAnchor& a : sites)
        if (!a.obstacle_only && a.has_label) boxes.push_back(a.label);
    for (const ArrowAnchor& a : sites)
        if (a.line_blocker) boxes.push_back(a.bar_box());
    return boxes;
}

std::vector<Rect> site_bar_boxes(std::span<const ArrowAnchor> sites) {
    std::vector<Rect> boxes;
    for (const ArrowAnchor& a : sites)
        if (!a.obstacle_only) boxes.push_back(a.bar_box());
    return boxes;
}

std::optional<double> first_free_spine_offset(const VerticalDifferenceArrow& arrow, std::span<const double> shifts,
                                              const SpineObstacles& obstacles) {
    // The result is the shift, not the position. A result of 0 means free where it stands, which
    // differs from none.
    for (double shift : shifts)
        if (spine_is_free(arrow, arrow.x + shift, obstacles)) return shift;
    return std::nullopt;
}

VerticalArrowRun place_vertical_difference_arrows_in_order(const ArrowAnchorMap& map,
                                                           const std::vector<VerticalDifferenceArrow>& arrows,
                                                           const std::vector<Rect>& obstacles) {
    VerticalArrowRun run;
    SpineObstacles around;
    around.site_labels = site_label_boxes(map.anchors);
    around.site_bars = site_bar_boxes(map.anchors);
    around.labels = obstacles;  // the caller's obstacles, then the labels placed so far
    for (const VerticalDifferenceArrow& arrow : arrows) {
        const std::optional<double> free =
            first_free_spine_offset(arrow, vertical_arrow_shifts(arrow.shift_mode), around);
        // An arrow without a free shift is still drawn, unshifted, and counted so that the caller
        // can compare runs.
        if (!free) ++run.without_free_shift;
        const double shift = free.value_or(0);
        const double x = arrow.x + shift;
        PlacedVerticalArrow placed{arrow.id, label_box_at(arrow, x), {x, arrow.start_level, x, arrow.end_level},
                                   shift, 0};
        if (shift != 0) {
            // Counts this arrow plus the earlier ones on its side: shifts 2, -2, 4 in that order
            // give 1, 1, 2. The arrow must not be in run.arrows yet, or it would count itself.
            placed.same_side_count = 1;
            for (const PlacedVerticalArrow& earlier : run.arrows)
                if (earlier.shift != 0 && (earlier.shift > 0) == (shift > 0)) ++placed.same_side_count;
        }
        // Recorded even when the arrow found no free shift, so later arrows avoid it too. This
        // must come before the move below, which empties the record.
        around.labels.push_back(placed.label);
        around.lines.push_back(placed.line);
        for (const ArrowSegment& c : connectors_at(arrow, x)) around.lines.push_back(c);
        run.arrows.push_back(std::move(placed));
    }
    return run;
}

bool order_level_arrows(const VerticalDifferenceArrow& a, const VerticalDifferenceArrow& b) {
    const double la = std::fabs(a.end_level - a.start_level), lb = std::fabs(b.end_level - b.start_level);
    // strong_order also ranks undefined lengths, which a plain < would leave inconsistent for the
    // sort. Length 30 with id "b" goes before length 50 with id "a"; the id decides between equal
    // lengths.
    if (la != lb) return std::strong_order(la, lb) < 0;
    return a.id < b.id;
}

std::vector<PlacedVerticalArrow> place_vertical_difference_arrows(const ArrowAnchorMap& map,
                                                                  std::vector<VerticalDifferenceArrow> arrows,
                                                                  const std::vector<Rect>& obstacles) {
    std::stable_sort(arrows.begin(), arrows.end(), order_level_arrows);
    VerticalArrowRun first = place_vertical_difference_arrows_in_order(map, arrows, obstacles);
    if (first.without_free_shift == 0) return std::move(first.arrows);
    std::reverse(arrows.begin(), arrows.end());
    VerticalArrowRun second = place_vertical_difference_arrows_in_order(map, arrows, obstacles);
    // A tie keeps the first run: with 2 arrows left over in both, the shortest-first result
    // stands.
    return second.without_free_shift < first.without_free_shift ? std::move(second.arrows) : std::move(first.arrows);
}

std::vector<std::pair<double, double>> blocked_line_intervals(std::span<const ArrowAnchor> sites, double at,
                                                              double lo, double hi) {
    std::vector<std::pair<double, double>> blocked;
    const auto block = [&](const Rect& b) {
        // Strict on both sides: a box at 50..60 blocks levels between 48 and 62, but not 48 or 62
        // themselves.
        if (!(b.y - kLineClearance < at && at < b.bottom() + kLineClearance)) return;
        if (b.x - kLineClearance < hi && b.right() + kLineClearance > lo)
            blocked.emplace_back(b.x - kLinePadding, b.right() + kLinePadding);
    };
    // Labels of obstacle-only sites count here, unlike in site_label_boxes. Intervals may overlap
    // or reach beyond lo and hi; free_line_segments copes with both.
    for (const ArrowAnchor& a : sites)
        if (a.has_label) block(a.label);
    for (const ArrowAnchor& a : sites)
        if (a.line_blocker) block(a.bar_box());
    return blocked;
}

std::vector<std::pair<double, double>> free_line_segments(const ArrowAnchorMap& map, double from, double to,
                                                          double at) {
    const double lo = arrow_min(from, to), hi = arrow_max(from, to);
    std::vector<std::pair<double, double>> blocked = blocked_line_intervals(map.anchors, at, lo, hi);
    std::stable_sort(blocked.begin(), blocked.end(),
                     [](const auto& a, const auto& b) { return std::strong_order(a.first, b.first) < 0; });
    std::vector<std::pair<double, double>> free;
    // position is the end of what is already covered. Over 0..100 with (20,40), (30,50) and
    // (52,60) blocked, the sweep finds 0..20, 50..52 and 60..100, and the 2 px piece is dropped at
    // the end.
    double position = lo;
    for (const auto& [start, end] : blocked) {
        // start lies below hi because kLinePadding is not smaller than kLineClearance; with a
        // smaller padding a stretch could run past hi.
        if (start > position) free.emplace_back(position, start);
        // The maximum matters for nested intervals: after (10,50), an interval (20,30) must not
        // move the position back to 30.
        position = arrow_max(position, end);
    }
    if (hi > position) free.emplace_back(position, hi);
    std::erase_if(free, [](const auto& s) { return !(s.second - s.first >= kShortestStretch); });
    return free;
}

bool next_band_obstacle(BandObstacleCursor& cursor, const BandQuery& q) {
    while (true) {
        const std::vector<Rect>* list = cursor.in_second ? cursor.second : cursor.first;
        // A null list counts as an empty one. Once the second list is used up the cursor stays
        // there, so further calls return false again.
        if (!list || cursor.index >= list->size()) {
            if (cursor.in_second) return false;
            cursor.in_second = true;
            cursor.index = 0;
            continue;
        }
        // The index moves on before the test, so the next call resumes behind the box found.
        const Rect& b = (*list)[cursor.index++];
        // With a = 100 and b = 4 the band spans 94..106; a box whose right side is at 94 does not
        // meet it.
        if (b.x < q.a + q.b + kBandSlack && b.right() > q.a - q.b - kBandSlack && b.y < q.e && b.bottom() > q.c) {
            cursor.found = b;
            return true;
        }
    }
}

}  // namespace kg::chart
