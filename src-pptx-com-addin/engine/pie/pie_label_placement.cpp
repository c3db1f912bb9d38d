/*
 * Turns the stacked labels of a pie into final boxes and leader lines. One PieLabelWork per
 * stacked label, at the same index, carries the fitted text and position from step to step. Free
 * placement proposes positions, the column step re-spaces the labels without a stored offset, and
 * the last loop derives the leaders from the final boxes. PieClearance is shared by the fitting,
 * the columns and the leader elbows, so they measure the same obstacles. Stored offsets must be
 * known before the columns form, and crossings are repaired before the stubs are added.
 */
#include "src-pptx-com-addin/engine/pie/pie_label_placement.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <utility>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/pie/pie_label_options.h"
#include "src-pptx-com-addin/engine/pie/pie_label_text.h"
#include "src-pptx-com-addin/engine/placement/placement_driver.h"
#include "src-pptx-com-addin/engine/placement/placement_profiles.h"
#include "src-pptx-com-addin/engine/util/js_trig.h"

namespace kg::chart {

namespace {

constexpr double kPlaceRayGap = 15;       // the anchor height's circle lies this far outside the pie
constexpr double kPlaceClearancePad = 12;  // room beside the disc for a label's near edge
constexpr double kPlaceColumnGap = 2;
// Floor for a fitted width; on a canvas narrower than 150 px the first fit uses a fifth of the
// canvas instead.
constexpr double kPlaceMinFitWidth = 30;
constexpr double kPlaceOutlineStep = 0.05;  // radians between the points of an exploded slice's outline

// The exploded slices' outlines and the disc: how far from the centre line a
// label's near edge must stay at a height.
class PieClearance {
public:
    PieClearance(const PieGeometry& g, const std::vector<const PieLabelSeed*>& seeds) : cx_(g.cx), cy_(g.cy), r_(g.outer_radius) {
        for (const PieLabelSeed* seed : seeds) {
            // A slice that is not displaced lies within the disc, which at() handles by formula.
            if (seed->dx == 0 && seed->dy == 0) continue;
            const double span = seed->end - seed->start;
            // A span of 0.52 radians gives 11 steps, so 12 arc points and the tip: the n + 2
            // points reserved below.
            const std::size_t n = std::max<std::size_t>(2, saturating_cast<std::size_t>(std::ceil(span / kPlaceOutlineStep)));
            std::vector<PiePoint> outline;
            outline.reserve(n + 2);
            const double ox = cx_ + seed->dx;
            const double oy = cy_ + seed->dy;
            // The outline starts at the displaced tip; at() joins the last arc point back to it,
            // closing the sector.
            outline.push_back({ox, oy});
            for (std::size_t k = 0; k <= n; ++k) {
                const double a = seed->start + static_cast<double>(k) * span / static_cast<double>(n) - std::numbers::pi / 2;
                outline.push_back({ox + r_ * js_cos(a), oy + r_ * js_sin(a)});
            }
            outlines_.push_back(std::move(outline));
        }
    }

    // Returns a distance from the centre line towards the given side, not an x coordinate. With a
    // radius of 100 and a pad of 12 it is 112 at the centre's height, and falls to the pad itself
    // once y is 112 or more away, unless an outline reaches further.
    double at(double y, double side, double pad) const {
        const double dy = y - cy_;
        double c = std::max(pad, std::sqrt(std::max(0.0, (r_ + pad) * (r_ + pad) - dy * dy)));
        for (const std::vector<PiePoint>& outline : outlines_) {
            // Testing the heights a pad above and below as well keeps the label clear of an
            // outline vertically, not just sideways.
            for (const double h : {y - pad, y, y + pad}) {
                for (std::size_t j = 0; j < outline.size(); ++j) {
                    const PiePoint& p = outline[j];
                    const PiePoint& q = outline[(j + 1) % outline.size()];
                    // Skips edges that do not reach this height, and horizontal ones, which would
                    // divide by zero below.
                    if (q.y == p.y || (q.y - h) * (p.y - h) > 0) continue;
                    const double xh = p.x + (h - p.y) * (q.x - p.x) / (q.y - p.y);
                    // Multiplying by side makes distances to the left positive too, so one maximum
                    // serves both sides.
                    const double candidate = (xh - cx_) * side + pad;
                    if (candidate > c) c = candidate;
                }
            }
        }
        return c;
    }

private:
    double cx_, cy_, r_;
    std::vector<std::vector<PiePoint>> outlines_;
};

// Per-label working state of one call.
struct PieLabelWork {
    // Both pointers borrow from the placement input and hold for the duration of the call.
    const PieLabelSeed* seed = nullptr;
    const std::vector<LabelTextPart>* parts = nullptr;
    FittedLabelText fitted;
    // Exactly 1 for right or -1 for left, so it can be compared with == and used as a factor.
    double side = 1;
    double anchor_y = 0;  // y0 of step 1
    double x = 0, y = 0;  // placed position (box centre)
    std::optional<std::pair<double, double>> stored;
    bool hidden = false;  // below the label area after the column was spread
};

// Spreads the sorted heights of one column 2 px apart inside [top, bottom].
void space_pie_column(std::vector<double>& ys, const std::vector<double>& hh, double top, double bottom) {
    const std::size_t n = ys.size();
    // Needed before n - 1 is formed, which would wrap around for an empty column.
    if (n == 0) return;
    // Heights are box centres. First push down, then pull the last label up to the bottom edge and
    // push the others up before it. In an area from 0 to 100, centres 80 and 85 with half heights
    // of 10 become 80 and 102, then 68 and 90.
    for (std::size_t k = 0; k + 1 < n; ++k) ys[k + 1] = std::max(ys[k + 1], ys[k] + hh[k] + hh[k + 1] + kPlaceColumnGap);
    ys[n - 1] = std::min(ys[n - 1], bottom - hh[n - 1]);
    for (std::size_t k = n - 1; k >= 1; --k) ys[k - 1] = std::min(ys[k - 1], ys[k] - hh[k] - hh[k - 1] - kPlaceColumnGap);
    // When the upward push went past the top, the column is laid out again from the top. It may
    // then run past the bottom, which the caller marks as hidden.
    if (ys[0] < top + hh[0]) {
        ys[0] = top + hh[0];
        for (std::size_t k = 1; k < n; ++k) ys[k] = std::max(ys[k], ys[k - 1] + hh[k - 1] + hh[k] + kPlaceColumnGap);
    }
}

// The labels of one side (+1 right, -1 left) that stack in its column: those
// without a stored offset.
std::vector<std::size_t> side_stack_members(const std::vector<PieLabelWork>& work, double side) {
    // Holds indices into work, in stacked order until the caller sorts them.
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < work.size(); ++i)
        if (work[i].side == side && !work[i].stored) members.push_back(i);
    return members;
}

std::vector<double> placed_label_ys(const std::vector<std::size_t>& members, const std::vector<PieLabelWork>& work) {
    std::vector<double> ys;
    ys.reserve(members.size());
    for (std::size_t i : members) ys.push_back(work[i].y);
    return ys;
}

std::vector<double> label_half_heights(const std::vector<std::size_t>& members, const std::vector<PieLabelWork>& work) {
    std::vector<double> hh;
    hh.reserve(members.size());
    for (std::size_t i : members) hh.push_back(work[i].fitted.height * 0.5);
    return hh;
}

}  // namespace

Result<std::vector<PlacedPieLabel>> place_pie_labels(const text::TextMetrics& metrics,
                                                     const PieLabelPlacementInput& input) {
    KG_VERIFY(input.seeds && input.parts && input.stacked && metrics.context, "pie label placement without its inputs");
    const double W = metrics.context->model.canvas_width;
    const PieGeometry& g = input.geometry;
    const double cx = g.cx, cy = g.cy, r = g.outer_radius;
    const double L = input.area.x, T = input.area.y, R = input.area.right(), B = input.area.bottom();
    constexpr double half_pi = std::numbers::pi / 2;

    // emplace keeps the first seed if a slice occurs twice.
    std::map<std::uint32_t, const PieLabelSeed*> seed_of;
    for (const PieLabelSeed& seed : *input.seeds) seed_of.emplace(seed.slice, &seed);
    const std::vector<StackedPieLabel>& stacked = *input.stacked;
    std::vector<PieLabelWork> work(stacked.size());
    std::vector<const PieLabelSeed*> outline_seeds;
    for (std::size_t i = 0; i < stacked.size(); ++i) {
        const auto seed = seed_of.find(stacked[i].slice);
        const auto parts = input.parts->find(stacked[i].slice);
        KG_VERIFY(seed != seed_of.end() && parts != input.parts->end(), "pie label without a seed or parts");
        work[i].seed = seed->second;
        work[i].parts = &parts->second;
        outline_seeds.push_back(seed->second);
    }
    const PieClearance clearance(g, outline_seeds);

    // Step 1: fit and seed.
    const double min_width = std::min(0.2 * W, kPlaceMinFitWidth);
    std::vector<FreeLabelState> states(stacked.size());
    for (std::size_t i = 0; i < stacked.size(); ++i) {
        PieLabelWork& w = work[i];
        const PieLabelSeed& s = *w.seed;
        w.side = stacked[i].right ? 1 : -1;
        // The height at which the slice's ray crosses a circle 15 px outside the pie.
        w.anchor_y = cy + (r + kPlaceRayGap) * js_sin(s.angle - half_pi);
        const double c = clearance.at(w.anchor_y, w.side, kPlaceClearancePad);
        // Free width between the clearance and the area's edge on the label's own side; it may be
        // negative, which the minimum width below absorbs.
        const double room = w.side > 0 ? R - (cx + c) : (cx - c) - L;
        double max_width = std::max(min_width, room - 4);
        if (std::isnan(max_width)) max_width = min_width;
        w.fitted = fit_label_text(metrics, *w.parts, max_width, input.fonts);
        // The box centre when its near edge touches the clearance: with cx 200, c 112 and a width
        // of 40 this is 332 on the right and 68 on the left.
        const double x0 = cx + w.side * (c + w.fitted.width / 2);
        FreeLabelState& state = states[i];
        state.anchor = {x0, w.anchor_y};
        state.size = {w.fitted.width, w.fitted.height};
        state.group = s.slice;
        // The lane's circle grows by the distance its slice is displaced.
        state.lane = CircleLane{cx, cy, r + std::hypot(s.dx, s.dy), w.side};
        const Rect& preferred = stacked[i].label_box;
        // The offset from the anchor to the stacked box's centre, so that anchor plus offset gives
        // the stacked place back. The fallback of step 2 relies on this.
        state.preferred = PreferredOffset{preferred.x + w.fitted.width / 2 - x0,
                                          preferred.y + w.fitted.height / 2 - w.anchor_y, true};
    }

    // Step 2: free placement; should it fail, labels stay at their stacked places.
    const Result<std::vector<LabelCandidate>> placed =
        place_free_label_set(states, {}, LabelBox{L, T, R, B}, pie_label_profile());
    for (std::size_t i = 0; i < work.size(); ++i) {
        if (placed && i < placed->size()) {
            work[i].x = (*placed)[i].position.x;
            work[i].y = (*placed)[i].position.y;
        } else {
            work[i].x = states[i].anchor.x + states[i].preferred->dx;
            work[i].y = states[i].anchor.y + states[i].preferred->dy;
        }
    }

    // Step 3: stored offsets.
    for (PieLabelWork& w : work)
        w.stored = pie_label_manual_offset(metrics.context->model.pie, w.seed->slice, input.offset_width, input.offset_height);

    // Step 4: one column a side.
    for (const double side : {1.0, -1.0}) {
        std::vector<std::size_t> members = side_stack_members(work, side);
        std::vector<double> ys = placed_label_ys(members, work);
        // Heights and labels are sorted separately, so the topmost height goes to the label whose
        // slice anchor is topmost. Anchors at 50 and 80 that were placed at 90 and 60 end up at 60
        // and 90, which keeps the order of the slices.
        std::stable_sort(ys.begin(), ys.end(), total_order_less);
        std::stable_sort(members.begin(), members.end(), [&](std::size_t a, std::size_t b) {
            return total_order_less(work[a].anchor_y, work[b].anchor_y);
        });
        // Must follow the sort of members, since hh[k] has to belong to the label that receives
        // ys[k].
        const std::vector<double> hh = label_half_heights(members, work);
        space_pie_column(ys, hh, T, B);

        for (std::size_t k = 0; k < members.size(); ++k) {
            PieLabelWork& w = work[members[k]];
            const PieLabelSeed& s = *w.seed;
            const double width = w.fitted.width, height = w.fitted.height;
            const double y = ys[k];
            // Only the height of the free placement survives for column labels; x is computed
            // afresh from the clearance at the new height.
            double x = cx + side * (clearance.at(y, side, kPlaceClearancePad) + width / 2);

            // A label above or below the pie moves towards it so that the slice's ray meets its edge.
            const double a = s.angle - half_pi;
            const double sin_a = js_sin(a);
            // True for rays steeper than about 44 degrees from the horizontal.
            if (std::fabs(sin_a) > 0.7) {
                const double centre_y = cy + s.dy;
                const bool below = sin_a >= 0;
                const double edge = below ? y - height / 2 : y + height / 2;
                // Distance along the ray from the displaced centre to a point 2 px short of the
                // label's facing edge. With the centre at 200, a ray straight down and the edge at
                // 322 it is 120.
                const double t = below ? (edge - 2 - centre_y) / sin_a : (edge + 2 - centre_y) / sin_a;
                if (t >= r + 6) {
                    const double e = std::min(width / 4, 6.0);
                    // Puts the box so that the ray meets its edge e pixels in from the near
                    // corner, not at the corner itself.
                    const double xr = cx + s.dx + js_cos(a) * t + side * (width / 2 - e);
                    const double near = xr - side * width / 2;
                    const bool clear_of_disc = below ? edge > cy + r + 2 : edge < cy - r - 2;
                    // The move must bring the label inwards, leave its near edge at least 6 px on
                    // its own side of the centre line, and keep it off the disc and the exploded
                    // slices.
                    if ((xr - x) * side < 0 && (near - cx) * side >= 6 &&
                        (clear_of_disc || (near - cx) * side >= clearance.at(edge, side, 2)))
                        x = xr;
                }
            }

            // A label sticking out of the area is refitted narrower and kept inside.
            const double over = side > 0 ? (x + width / 2) - R : L - (x - width / 2);
            if (over > 0.5) {
                FittedLabelText narrower =
                    fit_label_text(metrics, *w.parts, std::max(width - over, kPlaceMinFitWidth), input.fonts);
                if (narrower.width < width) {
                    // Half the lost width is taken off x, so the near edge stays put: centre 100
                    // and width 60 become 90 and 40, both starting at 70 on the right side. The
                    // height stays as it was when the column was spaced.
                    x -= side * (width - narrower.width) / 2;
                    w.fitted.text = std::move(narrower.text);
                    w.fitted.width = narrower.width;
                }
                const double wc = w.fitted.width;
                // The right edge is applied last and wins when the label is wider than the area.
                x = std::max(x, L + wc / 2);
                x = std::min(x, R - wc / 2);
            }
            w.x = x;
            w.y = y;
            // A column taller than the area runs on below it, and a label
            // still wider than the area after its refit starts left of it:
            // either would be drawn past the canvas.
            w.hidden = y + height / 2 > B + 0.5 || w.fitted.width > R - L + 0.5;
        }
    }

    // Step 5: boxes and leaders.
    std::vector<PlacedPieLabel> labels;
    // Filled in step with labels, because the stub pass pairs the two by index.
    std::vector<PiePoint> centres;
    labels.reserve(work.size());
    for (PieLabelWork& w : work) {
        const PieLabelSeed& s = *w.seed;
        const double width = w.fitted.width, height = w.fitted.height;
        const double a = s.angle - half_pi;
        const PiePoint centre{cx + s.dx, cy + s.dy};
        // The point on the slice's own arc, displaced with it, from which a stored offset is
        // counted.
        const PiePoint anchor{centre.x + r * js_cos(a), centre.y + r * js_sin(a)};
        double x = w.x, y = w.y, side = w.side;
        if (w.stored) {
            x = std::min(std::max(anchor.x + w.stored->first, L + width / 2), R - width / 2);
            y = std::min(std::max(anchor.y + w.stored->second, T + height / 2), B - height / 2);
            // A label dragged across the centre line changes side, and its leader then arrives
            // from the other direction.
            side = x < cx ? -1 : 1;
        }

        double phi = 0;
        const std::optional<double> override_angle =
            metrics.context->model.pie.slice(s.slice).series_label_angle;
        // With an override strictly inside the slice the leader starts at the seed's angle;
        // otherwise the start follows the label's height.
        if (override_angle && s.start < *override_angle && *override_angle < s.end) {
            phi = s.angle;
        } else {
            // Finds the angle whose point on a circle 6 px outside the pie is level with the
            // label, with the slice's displacement taken out. The clamp keeps acos defined for
            // labels above or below that circle. A label level with the centre gives pi / 2 on the
            // right and 3 pi / 2 on the left.
            const double q = std::clamp((cy - (y - s.dy)) / (r + 6), -1.0, 1.0);
            phi = side > 0 ? std::acos(q) : 2 * std::numbers::pi - std::acos(q);
            // Adds whole turns until phi is nearest the slice's middle: 0.3 becomes 6.58 for a
            // middle of 6.5. Without this the clamp below could pick the wrong end of the slice.
            phi += 2 * std::numbers::pi * std::floor(((s.start + s.end) / 2 - phi) / (2 * std::numbers::pi) + 0.5);
            // Keeps the start 5 % of the span away from both ends: a slice from 1 to 2 allows 1.05
            // to 1.95.
            const double m = (s.end - s.start) * 0.05;
            phi = std::max(s.start + m, std::min(s.end - m, phi));
        }
        const PiePoint p0{centre.x + r * js_cos(phi - half_pi), centre.y + r * js_sin(phi - half_pi)};

        const double left = x - width / 2;
        const double top = y - height / 2;
        const double gap = 0.2 * height;
        const double ec = std::min(width / 4, 6.0);

        std::vector<PiePoint> leader;
        std::optional<double> entry_y;
        // A straight two-point leader is tried only when the label lies wholly below an anchor in
        // the lower half, or wholly above one in the upper half.
        if (top - 2 > anchor.y && anchor.y > cy) entry_y = top - 2;
        else if (y + height / 2 + 2 < anchor.y && anchor.y < cy) entry_y = y + height / 2 + 2;
        if (entry_y) {
            const double length = std::hypot(anchor.x - centre.x, anchor.y - centre.y);
            if (length != 0) {
                const double ux = (anchor.x - centre.x) / length, uy = (anchor.y - centre.y) / length;
                // A nearly level ray would meet the label's horizontal edge far away or not at
                // all.
                if (std::fabs(uy) >= 0.001) {
                    const double t = (*entry_y - centre.y) / uy;
                    if (t >= r + 2) {
                        const double xe = centre.x + ux * t;
                        // The ray must hit the edge away from the box's corners, with half a pixel
                        // of tolerance.
                        if (left + ec - 0.5 <= xe && xe <= left + width - ec + 0.5) leader = {anchor, {xe, *entry_y}};
                    }
                }
            }
        }
        if (leader.empty()) {
            // The leader ends a gap short of the label's near edge, at mid-height.
            const double xn = x - side * (width / 2 + gap);
            std::optional<double> radial_x;
            const double length = std::hypot(p0.x - centre.x, p0.y - centre.y);
            if (length != 0) {
                const double vx = (p0.x - centre.x) / length, vy = (p0.y - centre.y) / length;
                if (std::fabs(vy) >= 0.001) {
                    const double t = (y - centre.y) / vy;
                    if (t >= r + 2) radial_x = centre.x + vx * t;
                }
            }
            // The bend may sit on the slice's ray only if it comes no further out than the
            // leader's end; otherwise the last stretch would run backwards.
            if (radial_x && (xn - *radial_x) * side >= 0) {
                leader = {p0, {*radial_x, y}, {xn, y}};
            } else {
                const double xc = cx + side * clearance.at(y, side, 6);
                // The elbow goes 6 px clear of the disc and outlines but never beyond the leader's
                // end.
                const double elbow = side > 0 ? std::min(xc, xn) : std::max(xc, xn);
                leader = {p0, {elbow, y}, {xn, y}};
            }
        }

        PlacedPieLabel label;
        label.text = w.fitted.text;
        label.leader = std::move(leader);
        label.slice = s.slice;
        label.box = {left, top, width, height};
        label.side = side;
        label.gap = gap;
        label.right = side > 0;
        label.manual = w.stored.has_value();
        // Hidden labels are still returned, so the result matches the stacked labels one to one.
        // Labels with a stored offset skip the column step and so stay unhidden.
        label.hidden = w.hidden;
        labels.push_back(std::move(label));
        centres.push_back(centre);
    }

    // Steps 6 and 7.
    repair_pie_leader_crossings(labels, 1, L, R);
    repair_pie_leader_crossings(labels, -1, L, R);
    // Runs last because it works on the leaders as the crossing repair left them.
    add_pie_leader_stubs(labels, centres);
    return labels;
}

}  // namespace kg::chart
