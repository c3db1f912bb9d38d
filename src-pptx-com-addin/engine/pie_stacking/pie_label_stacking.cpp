/*
 * Lays out the seeds quarter by quarter, comparing each label only with the one placed before it
 * in the same quarter. A label is first pushed or made to jump past the previous extent, then
 * moved clear of the previous box, then shortened to the side limit. Each of these steps changes
 * only the height or the run and calls place_stacked_pie_box again, which derives all the other
 * geometry. Results come out in quarter order, not seed order, so match them by `slice`.
 */
#include "src-pptx-com-addin/engine/pie_stacking/pie_label_stacking.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/util/js_trig.h"

namespace kg::chart {

namespace {

constexpr double kStackRayGap = 15;      // the label ray's circle lies this far outside the pie
constexpr double kStackRun = 20;         // the leader's usual horizontal run
constexpr double kStackJumpRun = 30;     // the run after a jump
constexpr double kStackBoxGap = 6;       // between the boxes of neighbours
constexpr double kStackShortestRun = 5;  // the side limit shortens runs to this at the least
constexpr int kStackMaxJumps = 2;

struct PieStackQuarter {
    bool right;
    bool up;
    bool descending;
};

// Angles are not wrapped: 2 pi, a negative angle and NaN all fall through to quarter 3, not 0.
int pie_quarter_of(double angle) {
    constexpr double pi = std::numbers::pi;
    if (angle >= 0 && angle < pi / 2) return 0;
    if (angle >= pi / 2 && angle < pi) return 1;
    if (angle >= pi && angle < 3 * pi / 2) return 2;
    return 3;
}

// The label's box, text point, leader end and extent from its run and height.
void place_stacked_pie_box(StackedPieLabel& label, const PieLabelSeed& seed, double xr, double y, double d, double s) {
    // Gap between leader end and text. With xr 100, run 20, height 20 and width 50 on the right,
    // the leader ends at 120 and the box spans 124 to 174.
    const double g = 0.2 * seed.height;
    const double t = xr + s * d;
    const double left = s > 0 ? t + g : t - g - seed.width;
    const double top = y - seed.height / 2;
    label.elbow_length = d;
    label.elbow = {xr, y};
    label.leader_end = {t, y};
    label.text_point = {s > 0 ? t + g : t - g, y};
    label.label_box = {left, top, seed.width, seed.height};
    const double x0 = std::min({label.anchor.x, xr, t, left, left + seed.width});
    const double x1 = std::max({label.anchor.x, xr, t, left, left + seed.width});
    const double y0 = std::min({label.anchor.y, y, top, top + seed.height});
    const double y1 = std::max({label.anchor.y, y, top, top + seed.height});
    label.extent = {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

std::vector<StackedPieLabel> stack_pie_labels(const std::vector<PieLabelSeed>& seeds, double cx, double cy,
                                              double radius, const PieSideLimit& limit) {
    static constexpr std::array<PieStackQuarter, 4> kQuarters = {{
        {true, true, true},     // top right
        {true, false, false},   // bottom right
        {false, false, true},   // bottom left
        {false, true, false},   // top left
    }};
    std::vector<StackedPieLabel> stacked;
    stacked.reserve(seeds.size());
    for (int q = 0; q < 4; ++q) {
        const PieStackQuarter quarter = kQuarters[static_cast<std::size_t>(q)];
        std::vector<const PieLabelSeed*> members;
        for (const PieLabelSeed& seed : seeds)
            if (pie_quarter_of(seed.angle) == q) members.push_back(&seed);
        // Swapping the arguments, rather than reversing the result, keeps seeds of equal angle in
        // input order in both directions. NaN angles can reach quarter 3, where a plain < would
        // break the ordering the sort requires.
        std::stable_sort(members.begin(), members.end(), [&](const PieLabelSeed* a, const PieLabelSeed* b) {
            return quarter.descending ? total_order_less(b->angle, a->angle) : total_order_less(a->angle, b->angle);
        });

        const double s = quarter.right ? 1 : -1;
        int jumps = 0;
        const StackedPieLabel* previous = nullptr;
        for (const PieLabelSeed* seed : members) {
            // Turns "clockwise from 12 o'clock" into the angle sine and cosine expect: 0 becomes
            // -pi/2, which points up because y grows downwards.
            const double a = seed->angle - std::numbers::pi / 2;
            const double ca = js_cos(a);
            const double sa = js_sin(a);
            const double g = 0.2 * seed->height;
            const double hh = seed->height / 2;
            double y = cy + (radius + kStackRayGap) * sa;
            const double xr = cx + (radius + kStackRayGap) * ca;
            StackedPieLabel label;
            label.slice = seed->slice;
            label.right = quarter.right;
            // Only the anchor follows the explode offset; the elbow stays on the circle around the
            // unmoved centre.
            label.anchor = {cx + seed->dx + radius * ca, cy + seed->dy + radius * sa};

            double d = kStackRun;
            if (previous) {
                const Rect& pe = previous->extent;
                // Limits the label's middle, not its edge, so the boxes may still touch; the box
                // check further down settles that.
                const double bound = quarter.up ? pe.y - g : pe.y + pe.height + g;
                const double stacked_y = std::isnan(bound) ? y : (quarter.up ? std::min(y, bound) : std::max(y, bound));
                // With height 20, a push of 8 is accepted and a push of 12 jumps. After two jumps
                // in a row the next label is pushed however far, which resets the count.
                if (std::fabs(stacked_y - y) > hh && jumps < kStackMaxJumps) {
                    y = quarter.up ? pe.y : pe.y + pe.height;
                    ++jumps;
                    d = kStackJumpRun;
                    // The trial box uses the usual run of 20, not the jump's 30.
                    const double box_near = s > 0 ? xr + kStackRun + g : xr - kStackRun - g;
                    const double box_far = box_near + s * seed->width;
                    const double x0 = std::min({label.anchor.x, xr, xr + kStackRun * s, box_near, box_far});
                    const double x1 = std::max({label.anchor.x, xr, xr + kStackRun * s, box_near, box_far});
                    const bool overlaps_y = y - hh < pe.y + pe.height && y + hh > pe.y;
                    const bool overlaps_x = x0 < pe.x + pe.width && x1 > pe.x;
                    // Runs past the previous label: an extent 90 wide with a run of 20 gives 120.
                    if (overlaps_y && overlaps_x) d = pe.width + previous->elbow_length + 10;
                } else {
                    y = stacked_y;
                    jumps = 0;
                }
            }
            place_stacked_pie_box(label, *seed, xr, y, d, s);

            if (previous) {
                const Rect& q_box = previous->label_box;
                const Rect& box = label.label_box;
                if (box.y < q_box.y + q_box.height + kStackBoxGap && box.x < q_box.x + q_box.width &&
                    box.y + box.height + kStackBoxGap > q_box.y && box.x + box.width > q_box.x) {
                    // Going up from a box at y 100, a label of height 20 gets its middle at 84 and
                    // spans 74 to 94, 6 clear.
                    y = quarter.up ? q_box.y - kStackBoxGap - hh : q_box.y + q_box.height + kStackBoxGap + hh;
                    place_stacked_pie_box(label, *seed, xr, y, d, s);
                }
            }

            if (limit.apply) {
                const Rect& e = label.extent;
                if (s > 0 && e.x + e.width > limit.right) {
                    // An extent ending 12 past the limit cuts a run of 20 to 8; one ending 30 past
                    // stops at 5 and may still cross.
                    d = std::max(d + (limit.right - (e.x + e.width)), kStackShortestRun);
                    place_stacked_pie_box(label, *seed, xr, y, d, s);
                } else if (s < 0 && e.x < limit.left) {
                    d = std::max(d + (e.x - limit.left), kStackShortestRun);
                    place_stacked_pie_box(label, *seed, xr, y, d, s);
                }
            }
            stacked.push_back(label);
            previous = &stacked.back();
        }
    }
    return stacked;
}

}  // namespace kg::chart
