/*
 * Works out how a difference arrow and a CAGR arrow run between two bars, in px with y growing
 * downward, so "above" means a smaller y. Both shapes look up their two anchors, take an attach
 * point off each bar, move the line outward where bars and labels are in its way, then set the
 * label on it and build the bounds. The two item functions wrap these geometries for the lane
 * step, which calls them again with a larger distance. Nothing is kept between calls, so each one
 * starts afresh from the anchors.
 */
#include "src-pptx-com-addin/engine/level_lines/arrow_geometry.h"

#include <cmath>

namespace kg::chart {
namespace {

constexpr double kBarGap = 6;       // px between a bar's end and where an arrow begins
constexpr double kLabelGap = 12;    // the same from a total-label box
constexpr double kLaneRise = 18;    // lane above the higher attach before clearances
constexpr double kLaneMinimum = 10;  // the lane never comes closer to an attach
constexpr double kSlopeLimit = 0.5773502691896257;  // tan 30 degrees
constexpr double kUserOffsetLimit = 50;  // how far a user offset may move an end towards the bars
// Less than the 6 px a line keeps from its own bars, so these do not lift a level line: with both
// tops at 100 the need is 94 - (100 - 4) = -2.
constexpr double kOwnMargin = 4;
constexpr double kOtherMargin = 12;
constexpr double kLabelMargin = 4;


double gap_of(const ArrowAnchor& a) { return a.has_label ? kLabelGap : kBarGap; }

// Starts from the bar's top or its total label, whichever is higher. The gap depends on whether
// there is a label, not on which of the two won: a top at 100 gives 94, and with a label at y 80
// it gives 68.
double attach_towards_top(const ArrowAnchor& a) {
    return (a.has_label ? arrow_min(a.top, a.label.y) : a.top) - gap_of(a);
}

double attach_towards_bottom(const ArrowAnchor& a) {
    return (a.has_label ? arrow_max(a.bottom, a.label.bottom()) : a.bottom) + gap_of(a);
}

// The smallest box around points and boxes added one by one.
class BoundsBuilder {
public:
    void point(double x, double y) { box(x, y, x, y); }
    void box(double x0, double y0, double x1, double y1) {
        // The first box replaces the zeros in the fields; merging with them would stretch the
        // bounds to the origin.
        if (empty_) {
            x0_ = x0, y0_ = y0, x1_ = x1, y1_ = y1;
            empty_ = false;
            return;
        }
        x0_ = arrow_min(x0_, x0), y0_ = arrow_min(y0_, y0), x1_ = arrow_max(x1_, x1), y1_ = arrow_max(y1_, y1);
    }
    Rect rect() const { return {x0_, y0_, x1_ - x0_, y1_ - y0_}; }

private:
    bool empty_ = true;
    double x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
};

// How far a sloped line (with its label) must move outward to pass one box.
struct SlopeClearance {
    double start_x, start_y, end_x, end_y;
    double label_left, label_right, label_top, label_bottom;
    bool above;

    double line_y(double x) const {
        const double dx = end_x - start_x;
        if (dx == 0) return start_y;
        return start_y + (x - start_x) / dx * (end_y - start_y);
    }

    // The result is signed: positive is the distance still to move, negative is room to spare, and
    // -INFINITY means that neither line nor label shares the box's x range, which leaves the
    // caller's maximum as it was. A line at y 90 over a bar with top 80 and margin 12 needs 90 -
    // 68 = 22.
    double need(double x0, double x1, double top, double bottom, double margin) const {
        double need = -INFINITY;
        const auto pass = [&](double y) {
            need = arrow_max(need, above ? y - (top - margin) : (bottom + margin) - y);
        };
        if (end_x == start_x) {
            if (x0 < start_x && start_x < x1) pass(start_y);
        } else {
            // A straight line comes closest to a flat edge at one end of the shared range, so
            // testing both ends is enough.
            const double lo = arrow_max(arrow_min(start_x, end_x), x0);
            const double hi = arrow_min(arrow_max(start_x, end_x), x1);
            if (hi > lo) {
                pass(line_y(lo));
                pass(line_y(hi));
            }
        }
        // The label keeps kLabelMargin, whatever `margin` was passed for the line.
        if (label_left < x1 && x0 < label_right)
            need = arrow_max(need, above ? label_bottom - (top - kLabelMargin) : (bottom + kLabelMargin) - label_top);
        return need;
    }
};

}  // namespace

// The head grows with the stroke but stays between 6 and 8 px. A stroke of 1.5 gives a head of
// 6.55 and a half width of (5.24 + 0.75) * 1.18 / 2, about 3.53.
double arrowhead_half_width(double stroke) {
    const double head = std::fmin(std::fmax(0.7 * stroke + 5.5, 6.0), 8.0);
    return (head * 0.8 + stroke / 2) * 1.18 / 2;
}

LaneArrowGeometry arrow_geometry_between(const ArrowAnchorMap& map, const LaneArrowSpec& spec,
                                         const LegOffsets& offsets, double push) {
    LaneArrowGeometry g;
    const ArrowAnchor* start = find_arrow_anchor(map, spec.start_category, spec.start_by_row, spec.start_row);
    const ArrowAnchor* end = find_arrow_anchor(map, spec.end_category, spec.end_by_row, spec.end_row);
    if (!start || !end) return g;

    g.start_x = start->centre + offsets.start;
    g.end_x = end->centre + offsets.end;
    // Both bars must agree before the arrow goes below. A value of 0 is not negative, so 0 and -5
    // run above unless both bars are falling and have an end.
    const bool below = (start->value < 0 && end->value < 0) ||
                       (start->falling && start->has_end && end->falling && end->has_end);
    g.side = below ? 1 : 0;
    const auto attach = [below](const ArrowAnchor& a) {
        // An end more than 0.5 px inside the bar is used as it is, without a gap. Above, with a
        // top at 100, an end at 120 gives 120, while one at 100.3 falls back to 94.
        if (a.has_end && (below ? a.end < a.bottom - 0.5 : a.end > a.top + 0.5)) return a.end;
        return below ? attach_towards_bottom(a) : attach_towards_top(a);
    };
    g.start_attach = attach(*start);
    g.end_attach = attach(*end);

    const double min_x = arrow_min(g.start_x, g.end_x);
    const double max_x = arrow_max(g.start_x, g.end_x);
    // The label centre stays 3 px inside the legs: with legs at 100 and 200, position 0 gives 103,
    // 0.5 gives 150 and 1 gives 197.
    g.label_centre = (min_x + 3) + spec.label_position * ((max_x - 3) - (min_x + 3));
    // A label wider than the arrow must clear the bars beneath it too, so it widens the range.
    const double range_start = arrow_min(min_x, g.label_centre - spec.label_width / 2);
    const double range_end = arrow_max(max_x, g.label_centre + spec.label_width / 2);
    // Half the label height counts because the label is centred on the lane: a height of 20 gives
    // 14, raised to 20; a height of 40 gives 24.
    const double clearance = arrow_max(spec.label_height / 2 + 4, 20);

    double lane = below ? arrow_max(g.start_attach, g.end_attach) + kLaneRise
                        : arrow_min(g.start_attach, g.end_attach) - kLaneRise;
    for (const ArrowAnchor& a : map.anchors) {
        if (!(a.x1 > range_start && a.x0 < range_end)) continue;
        if (below)
            lane = arrow_max(lane, (a.has_label ? arrow_max(a.bottom, a.label.bottom()) : a.bottom) + clearance);
        else
            lane = arrow_min(lane, (a.has_label ? arrow_min(a.top, a.label.y) : a.top) - clearance);
    }
    if (spec.has_lane_offset) lane += spec.lane_offset;
    lane += push;
    // This limit comes last, so that neither offset nor push can bring the lane back onto the
    // attach points: above, with both at 94, the lane at 76 and an offset of 30 give 106, which is
    // pulled back to 84.
    g.lane = below ? arrow_max(lane, arrow_max(g.start_attach, g.end_attach) + kLaneMinimum)
                   : arrow_min(lane, arrow_min(g.start_attach, g.end_attach) - kLaneMinimum);

    g.label = {g.label_centre - spec.label_width / 2, g.lane - spec.label_height / 2, spec.label_width,
               spec.label_height};
    const double half = spec.stroke_width / 2;
    const double head = arrowhead_half_width(spec.stroke_width);
    BoundsBuilder b;
    // The leg boxes have no height; joined with the lane's box below, they make the bounds span
    // the whole legs.
    b.box(g.start_x - half, g.start_attach, g.start_x + half, g.start_attach);
    b.box(g.end_x - half, g.end_attach, g.end_x + half, g.end_attach);
    b.box(g.end_x - head, g.lane - half, g.end_x + head, g.lane + half);
    b.box(g.label.x - half, g.label.y - half, g.label.right() + half, g.label.bottom() + half);
    g.bounds = b.rect();
    return g;
}

SlopedArrowGeometry sloped_arrow_geometry(const ArrowAnchorMap& map, const SlopedArrowSpec& spec) {
    SlopedArrowGeometry g;
    const ArrowAnchor* start = find_arrow_anchor(map, spec.start_category, spec.start_by_row, spec.start_row);
    const ArrowAnchor* end = find_arrow_anchor(map, spec.end_category, spec.end_by_row, spec.end_row);
    if (!start || !end) return g;

    g.start_x = start->centre;
    g.end_x = end->centre;
    // Here 0 counts as upward, and `falling` and `end` play no part, unlike for lane arrows.
    const bool start_up = start->value >= 0;
    const bool end_up = end->value >= 0;
    double sy = start_up ? attach_towards_top(*start) : attach_towards_bottom(*start);
    double ey = end_up ? attach_towards_top(*end) : attach_towards_bottom(*end);
    g.side = start_up && end_up ? 0 : (!start_up && !end_up ? 1 : 2);

    // The end nearer the bars moves outward until the line is no steeper than the limit; the other
    // stays. For bars 100 px apart h is about 57.7, so ends at 200 and 100 become 157.7 and 100.
    const double h = std::fabs(g.end_x - g.start_x) * kSlopeLimit;
    if (g.side == 1) {
        sy = arrow_max(ey - h, sy);
        ey = arrow_max(ey, sy - h);
    } else {
        sy = arrow_min(ey + h, sy);
        ey = arrow_min(ey, sy + h);
    }

    const double dx = g.end_x - g.start_x;
    const double outward = g.side == 0 ? -1.0 : 1.0;
    // With mixed signs the ends have no common outward direction, so the line is neither cleared
    // nor pushed.
    if (g.side != 2) {
        const double label_cross = g.start_x + spec.label_position * dx;
        const double label_value = dx == 0 ? sy : sy + spec.label_position * (ey - sy);
        const SlopeClearance c{g.start_x,
                               sy,
                               g.end_x,
                               ey,
                               label_cross - spec.label_width / 2,
                               label_cross + spec.label_width / 2,
                               label_value - spec.label_height / 2,
                               label_value + spec.label_height / 2,
                               g.side == 0};
        double v = -INFINITY;
        for (const ArrowAnchor& a : map.anchors) {
            const double margin = (&a == start || &a == end) ? kOwnMargin : kOtherMargin;
            v = arrow_max(v, c.need(a.x0, a.x1, a.top, a.bottom, margin));
            if (a.has_label) v = arrow_max(v, c.need(a.label.x, a.label.right(), a.label.y, a.label.bottom(), margin));
        }
        // Both ends move by the same amount, which keeps the slope. A negative v is ignored, so
        // spare room does not pull the line inward.
        if (v > 0) {
            sy += outward * v;
            ey += outward * v;
        }
        if (spec.push != 0) {
            sy += outward * spec.push;
            ey += outward * spec.push;
        }
    }
    g.before_offsets = {sy, ey};

    const auto offset = [&map](double y, const std::optional<double>& off) {
        if (!off) return y;
        // Applied after the slope limit and the clearing, which do not run again. From y 100 an
        // offset of 80 gives 150, and one of -300 with an outer limit of 10 gives 10.
        return arrow_max(arrow_min(y + *off, y + kUserOffsetLimit), map.outer_limit);
    };
    g.start_y = offset(sy, spec.start_offset);
    g.end_y = offset(ey, spec.end_offset);

    g.label_position = spec.label_position;
    // The label is placed anew because the user offsets may have moved the line since the
    // clearance test.
    const double cx = g.start_x + spec.label_position * dx;
    const double cy = g.start_y + spec.label_position * (g.end_y - g.start_y);
    g.label = {cx - spec.label_width / 2, cy - spec.label_height / 2, spec.label_width, spec.label_height};

    // Half the stroke exceeds the arrowhead's half width only for strokes above about 18.4 px.
    const double p = arrow_max(spec.stroke_width / 2, arrowhead_half_width(spec.stroke_width));
    BoundsBuilder b;
    b.box(g.start_x - p, g.start_y - p, g.start_x + p, g.start_y + p);
    b.box(g.end_x - p, g.end_y - p, g.end_x + p, g.end_y + p);
    b.box(g.label.x, g.label.y, g.label.right(), g.label.bottom());
    g.bounds = b.rect();
    return g;
}

std::optional<ArrowLaneItem> lane_arrow_item(const ArrowAnchorMap& map, const LaneArrow& arrow, double distance,
                                             bool above) {
    // `distance` counts outward and becomes a signed y shift here; at 0 the value of `above` has
    // no effect.
    const double push = distance == 0 ? 0 : (above ? -distance : distance);
    const LaneArrowGeometry g = arrow_geometry_between(map, arrow.spec, arrow.offsets, push);
    if (g.side == kLaneArrowMissing) return std::nullopt;
    ArrowLaneItem item;
    // The legs are left out, so the lane step does not test them against other arrows' labels.
    item.segments = {{g.start_x, g.lane, g.end_x, g.lane}};
    item.label = g.label;
    item.stroke_width = arrow.spec.stroke_width;
    item.side = g.side;
    item.geometry = g;
    item.push = distance;
    item.sloped = false;
    return item;
}

std::optional<ArrowLaneItem> sloped_arrow_item(const ArrowAnchorMap& map, const SlopedArrowSpec& arrow,
                                               double push, double label_position) {
    SlopedArrowSpec spec = arrow;
    spec.push = push;
    spec.label_position = label_position;
    const SlopedArrowGeometry g = sloped_arrow_geometry(map, spec);
    if (g.side == kSlopedArrowMissing) return std::nullopt;
    ArrowLaneItem item;
    item.segments = {{g.start_x, g.start_y, g.end_x, g.end_y}};
    item.label = g.label;
    item.stroke_width = spec.stroke_width;
    item.side = g.side;
    item.geometry = g;
    item.push = push;
    item.sloped = true;
    return item;
}

}  // namespace kg::chart
