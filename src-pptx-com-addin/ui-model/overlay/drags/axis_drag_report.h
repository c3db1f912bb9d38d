// What a running drag reports beside its handle: for the axis handles (the
// tick interval, an axis end) the value the axis will take, written as the
// axis labels write it, and where to show it; for annotation handles the
// points they can snap to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/target_lists.h"

namespace kg::addin::overlay {

struct AxisDragSnapshot {
    std::string text;
    std::uint8_t side = 0;  // 0 left, 1 right, 2 top, 3 bottom
    double x = 0, y = 0;    // slide points
};

// Tick-interval and axis-bound drags only; none while a bound drag has no
// proposed bound.
std::optional<AxisDragSnapshot> axis_drag_snapshot(const HandleDrag& drag, const Json& document, double origin_x,
                                                   double origin_y);
// An axis end's value with the decimals of the axis' step, or of the value
// when it needs more (12.5 on a step of 5 keeps its one decimal).
std::optional<AxisDragSnapshot> axis_bound_snapshot(const HandleDrag& drag, const Json& document, double origin_x,
                                                    double origin_y);

std::vector<SnapPoint> snap_candidates_for_drag(const HandleDrag& drag, double origin_x, double origin_y);

}  // namespace kg::addin::overlay
