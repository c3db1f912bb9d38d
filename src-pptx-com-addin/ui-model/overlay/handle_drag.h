// Handle drags on the overlay model: the value handles a selected chart
// shows (the ends of its value axis, its level lines), the drag a press on
// one starts, every pointer move applied to it, and the document writes the
// finished drag leaves. Positions handed in are chart pixels (96 per inch,
// the chart's own canvas); the value under a pixel always comes from the
// laid-out axis' own `ValueScale::invert`, breaks included.
//
//   press  -> begin_handle_drag   (none: the target starts nothing here)
//   move   -> move_handle_drag    (true: the value changed, redraw)
//   release-> handle_drag_writes  (empty: nothing changed)
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/handles/axis_bound.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/overlay/drag_kinds.h"
#include "src-pptx-com-addin/ui-model/overlay/handle_target.h"
#include "src-pptx-com-addin/ui-model/overlay/overlay_model.h"

namespace kg::addin::overlay {

// One chart pixel is 0.75 point; slide points = chart origin + 0.75 × pixels.
OverlayPoint chart_px_to_slide_pt(const OverlayModel& model, double x, double y);
OverlayPoint slide_pt_to_chart_px(const OverlayModel& model, OverlayPoint pt);

// The primary value axis' maximum and minimum handles (in that order: the
// maximum wins where both overlap), at the axis line's ends; none without
// a layout.
std::vector<HandleTarget> axis_bound_targets(const OverlayModel& model);
// A target per drawn level line ("annotation-hll-line-<key>-line"), over its box
// grown to 8 pixels across the line.
std::vector<HandleTarget> level_line_targets(const OverlayModel& model);
// Both lists, level lines first (they lie inside the plot, the axis ends on
// its edge).
std::vector<HandleTarget> value_handle_targets(const OverlayModel& model);

struct AxisBoundsDrag {
    handles::AxisBoundDrag bound;
    std::string path;     // "axes.<side>.labels.customMax" or "customMin"
    bool secondary = false;
    double start_value = 0;  // the custom bound at the press, else the automatic one
};

struct LevelLineDrag {
    std::string line_id;
    std::string path;  // "annotations.levelLines.<key>.value"
    bool label = false;
    double start_value = 0, current_value = 0;
    double snap = 0;  // values snap to multiples of this (0: no snapping)
};

struct HandleDrag {
    HandleTarget target;
    DragKind kind = DragKind::AxisBounds;
    std::variant<AxisBoundsDrag, LevelLineDrag> state;
    std::shared_ptr<const chart::ChartLayout> layout;  // the press' layout: its scale is frozen
    bool moved = false;
};

// The drag a press on the target starts at (cx, cy) chart pixels; none for
// a target this module does not drag or a chart without a layout.
std::optional<HandleDrag> begin_handle_drag(const OverlayModel& model, const HandleTarget& target, double cx,
                                            double cy);
// One pointer position; true when the dragged value changed.
bool move_handle_drag(HandleDrag& drag, double cx, double cy);
// The writes of the drag as it stands; empty when it changed nothing.
std::vector<DocumentWrite> handle_drag_writes(const HandleDrag& drag);
// The document with the drag's writes applied (the live preview).
Json drag_preview_document(const Json& document, const HandleDrag& drag);

std::string_view handle_drag_name(const HandleDrag& drag);
// The value at the press and now; NaN where the drag has none.
double handle_drag_start_value(const HandleDrag& drag);
double handle_drag_current_value(const HandleDrag& drag);
// The refusal of the last move ("max would clip data", ...), if any.
std::optional<std::string_view> handle_drag_refusal(const HandleDrag& drag);

// Where the dragged handle is drawn now, in chart pixels.
OverlayPoint handle_drag_anchor(const HandleDrag& drag);

}  // namespace kg::addin::overlay
