// Dragging a value-axis break: the whole break moved between two snap
// values (the gaps between the data marks' edges), or one of its edges
// dragged within its gap; the writes of the finished drag.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/overlay/model/axis_break_geometry.h"

namespace kg::addin::overlay {

struct AxisBreakDrag {
    AxisBreakGeometry geometry;
    std::size_t array_index = 0;
    double press_start = 0, press_end = 0;
    double start = 0, end = 0;
    double grab_offset = 0;  // the pointer's value less the break's middle at the press
    double bracket_low = 0, bracket_high = 0;  // snap values around the middle (may be infinite)
    double pointer_offset = 0;  // pixels from the pointer to the dragged edge at the press
    std::uint8_t mode = 2;      // 0 start edge, 1 end edge, 2 the whole break
};

// The snap values just below and at or above a value (infinite beyond the ends).
std::pair<double, double> axis_break_bracket(const std::vector<double>& snap_values, double value);

// None when no item has this array index. Chart pixels.
std::optional<AxisBreakDrag> build_axis_break_drag(const AxisBreakGeometry& geometry, std::uint8_t mode,
                                                   std::size_t array_index, double press_x, double press_y);
// (changed, the pointer's value). A moved break keeps its width inside its
// interval and jumps into the next one, 5 % of the interval from its snap
// values, and stays put without two finite snap values around the pointer;
// an edge keeps the break at least two margins wide, inside its interval
// and clear of the other breaks.
std::pair<bool, double> axis_break_drag_move(AxisBreakDrag& drag, double x, double y);
// `axes.<side>.breaks.<index>.domainStart` and then `.domainEnd` where each
// moved beyond a billionth of the domain.
std::vector<DocumentWrite> axis_break_drag_writes(const AxisBreakDrag& drag);

}  // namespace kg::addin::overlay
