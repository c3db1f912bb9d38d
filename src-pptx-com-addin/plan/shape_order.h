// The stacking order of a chart group after a plan diff, and the z-order
// commands that reach it: everything outside the longest stretch already in
// order is sent to the back or brought to the front, one shape at a time.
// Also whether a diff changes the layout and whether a shape is rotated.
#pragma once

#include <cstdint>
#include <vector>

#include "src-pptx-com-addin/plan/plan_diff.h"

namespace kg::addin::plan {

struct ZOrderMove {
    std::uint64_t shape = 0;    // combined index (old positions, then old_count + k)
    std::uint32_t position = 0;  // 1-based position in the working order before the move
    bool to_back = false;        // true: send to back (command 1); false: bring to front (0)
    friend bool operator==(const ZOrderMove&, const ZOrderMove&) = default;
};

// The kept old shapes in their old order, then the created ones in creation
// order (new shapes land on top).
std::vector<std::size_t> current_shape_order(const PlanDiff& diff);

// The moves that turn `current` into `wanted` (both lists of the same keys).
std::vector<ZOrderMove> zorder_moves_between(const std::vector<std::size_t>& wanted, std::vector<std::size_t> current);
// zorder_moves_between(diff.order, current).
std::vector<ZOrderMove> zorder_moves(const PlanDiff& diff, std::vector<std::size_t> current);

bool diff_changes_layout(const PlanDiff& diff);
bool shape_rotated(const ShapeSpec& spec);
bool shape_rotated_with_changes(const ShapeSpec& spec, const std::vector<ShapeChange>& changes);

}  // namespace kg::addin::plan
