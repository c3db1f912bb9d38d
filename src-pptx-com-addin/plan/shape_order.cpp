/*
 * Works out the commands that restack a chart group after a plan diff, and tells whether a diff
 * disturbs the layout or a shape is turned. The diff gives the wanted order in combined indices;
 * the order on the slide is derived from the same diff, and the move search compares the two. The
 * layout check runs that search as well, so a mere restacking counts as a layout change.
 */
#include "src-pptx-com-addin/plan/shape_order.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/plan/plan_matching.h"

namespace kg::addin::plan {

namespace {

// The angle is first reduced to [0, 360), so 360 counts as unturned. The slack of 0.01 lies above
// 0 only: 359.9 is turned.
bool angle_rotated(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0) r += 360.0;
    if (r >= 360.0) r -= 360.0;
    return r > 0.01;
}

double spec_angle(const ShapeSpec& s) {
    if (s.rounding_present) return s.rounding_angle;
    if (s.text) return s.text->rotation;
    return 0;
}

}  // namespace

// With old_count 4, the wanted order 1, 0, 4, 5 gives 0, 1, 4, 5.
std::vector<std::size_t> current_shape_order(const PlanDiff& diff) {
    std::vector<std::size_t> out = indices_below(diff.order, diff.old_count);
    std::sort(out.begin(), out.end());
    for (std::size_t k = 0; k < diff.creates.size(); ++k) out.push_back(diff.old_count + k);
    return out;
}

std::vector<ZOrderMove> zorder_moves_between(const std::vector<std::size_t>& wanted, std::vector<std::size_t> current) {
    std::vector<ZOrderMove> moves;
    if (wanted.empty() || wanted.size() != current.size() || wanted == current) return moves;
    auto position = [&](std::size_t key) {
        return static_cast<std::size_t>(std::find(current.begin(), current.end(), key) - current.begin());
    };
    // The first longest run of consecutive wanted entries whose current
    // positions increase stays where it is.
    const std::vector<std::ptrdiff_t> pos = positions_in(current, wanted);
    std::size_t best_start = 0, best_len = 1, start = 0;
    // The step past the end closes the last run.
    for (std::size_t i = 1; i <= wanted.size(); ++i) {
        if (i < wanted.size() && pos[i] > pos[i - 1]) continue;
        if (i - start > best_len) {
            best_len = i - start;
            best_start = start;
        }
        start = i;
    }
    auto move = [&](std::size_t key, bool to_back) {
        // Earlier moves shift the other shapes, so the position is looked up afresh for each move.
        const std::size_t p = position(key);
        moves.push_back({key, static_cast<std::uint32_t>(p + 1), to_back});
        current.erase(current.begin() + static_cast<std::ptrdiff_t>(p));
        if (to_back) current.insert(current.begin(), key);
        else current.push_back(key);
    };
    // Going outwards from the kept run sends wanted[0] back last, which leaves it at the very
    // bottom.
    for (std::size_t k = best_start; k-- > 0;) move(wanted[k], true);
    for (std::size_t k = best_start + best_len; k < wanted.size(); ++k) move(wanted[k], false);
    return moves;
}

std::vector<ZOrderMove> zorder_moves(const PlanDiff& diff, std::vector<std::size_t> current) {
    return zorder_moves_between(diff.order, std::move(current));
}

bool diff_changes_layout(const PlanDiff& diff) {
    if (!diff.creates.empty() || !diff.deletes.empty()) return true;
    if (!zorder_moves(diff, current_shape_order(diff)).empty()) return true;
    for (const ShapeUpdate& u : diff.updates)
        for (const ShapeChange& c : u.changes)
            if (c.tag == ShapeChangeTag::Left || c.tag == ShapeChangeTag::Top || c.tag == ShapeChangeTag::Width ||
                c.tag == ShapeChangeTag::Height)
                return true;
    return false;
}

bool shape_rotated(const ShapeSpec& spec) { return angle_rotated(spec_angle(spec)); }

// The first rotation or side-rounding change decides, over the angle in the spec.
bool shape_rotated_with_changes(const ShapeSpec& spec, const std::vector<ShapeChange>& changes) {
    for (const ShapeChange& c : changes)
        if (c.tag == ShapeChangeTag::Rotation || c.tag == ShapeChangeTag::SideRounding) return angle_rotated(c.number);
    return shape_rotated(spec);
}

}  // namespace kg::addin::plan
