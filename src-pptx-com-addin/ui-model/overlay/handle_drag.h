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
#include "src-pptx-com-addin/handles/legend_dock.h"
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
// The legend, moved whole (the union of its drawn parts); none without one.
std::vector<HandleTarget> legend_dock_targets(const OverlayModel& model);
// Every target a press can drag, in hit order: the value handles, then the
// legend (its box is large and may hold a level line's end).
std::vector<HandleTarget> drag_handle_targets(const OverlayModel& model);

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

// The legend dragged over the chart or onto one of its twelve docks; the
// frame and the zones are those of the press' layout (chart pixels).
struct LegendDrag {
    handles::LegendDockDrag dock;
    handles::FrameInsets insets;
    std::vector<handles::DockZone> zones;
};

struct HandleDrag {
    HandleTarget target;
    DragKind kind = DragKind::AxisBounds;
    std::variant<AxisBoundsDrag, LevelLineDrag, LegendDrag> state;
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

// The text shown beside a drag that has no value: the legend's dock name
// ("leftCenter", "free"); none for the value drags.
std::optional<std::string> handle_drag_readout(const HandleDrag& drag);

// A legend drag's dock zones as drawn (chart pixels): the rect a pointer
// enters them by, the current dock's sticky rect.
struct DockZoneMark {
    chart::Rect rect;
    bool current = false;
};
std::vector<DockZoneMark> legend_dock_marks(const HandleDrag& drag);

}  // namespace kg::addin::overlay
