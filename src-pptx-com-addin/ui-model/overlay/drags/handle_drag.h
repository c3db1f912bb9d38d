// Handle drags on the overlay model: the handles a selected chart shows
// (the ends of its value axis, its level lines, the legend; the bar gap and
// corner radius of selected series, a selected scatter point's size), the
// drag a press on one starts, every pointer move applied to it, and the
// document writes the finished drag leaves. Positions handed in are chart
// pixels (96 per inch, the chart's own canvas); the value under a pixel
// always comes from the laid-out axis' own `ValueScale::invert`, breaks
// included.
//
//   press  -> begin_drag                     (none: the target starts nothing here)
//   move   -> drag_handle_move               (true: the state changed, redraw)
//   release-> drag_handle_writes             (empty: nothing changed)
//   both   -> apply_drag_writes_to_document  (the preview, the edit)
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
#include "src-pptx-com-addin/handles/bar_handles.h"
#include "src-pptx-com-addin/handles/legend_dock.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/legend_outside.h"
#include "src-pptx-com-addin/handles/tick_interval.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/annotation_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/axis_break_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/docked_spacing_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/drag_kinds.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/handle_target.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/level_line_edits.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_model.h"
#include "src-pptx-com-addin/ui-model/overlay/model/pie_drags.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/shaded_region_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/text_box_drags.h"
#include "src-pptx-com-addin/ui-model/overlay/model/trial_layouts.h"

namespace kg::addin::overlay {

// One chart pixel is 0.75 point; slide points = chart origin + 0.75 × pixels.
OverlayPoint chart_px_to_slide_pt(const OverlayModel& model, double x, double y);
OverlayPoint slide_pt_to_chart_px(const OverlayModel& model, OverlayPoint pt);

// The primary value axis' maximum and minimum handles (in that order: the
// maximum wins where both overlap), at the axis line's ends; none without
// a layout, without a drawn axis line (no handle record) or where the
// chart type's range axis is not draggable.
std::vector<HandleTarget> axis_bound_targets(const OverlayModel& model);
// A target per drawn level line ("annotation-hll-line-<key>-line"), over its box
// grown to 8 pixels across the line.
std::vector<HandleTarget> level_line_targets(const OverlayModel& model);
// The primary value axis' tick-interval handle (one interval from zero,
// inside the axis line) while a part of that axis is selected, and the
// secondary axis' while a part of it is; none for an axis that fewer than
// two intervals fit.
std::vector<HandleTarget> tick_interval_targets(const OverlayModel& model, const std::vector<std::string>& selected_ids);
// The legend, moved whole (the union of its drawn parts), and the bubble
// size key over its laid-out box; none without them.
std::vector<HandleTarget> legend_dock_targets(const OverlayModel& model);
struct AxisBoundsDrag {
    handles::AxisBoundDrag bound;
    std::string path;     // "axes.<side>.labels.customMax" or "customMin"
    bool secondary = false;
    double start_value = 0;  // the custom bound at the press, else the automatic one
    // A maximum drag: raising the maximum changes the drawn chart (the
    // model's max-responds probe, asked when the drag starts).
    bool max_responds = false;
    // The axis as the latest preview lays it out (the press' at first,
    // `refresh_axis_geometry`): the handle stands on this axis line. The
    // pointer is still read on the press' scale (`bound.input.scale`), so a
    // pixel gives the same value all through the drag.
    handles::AxisGeometry current;
};

// The value axis' tick interval, picked among its candidates; the writes go
// under the axis' document key ("axes.<side>.labels").
struct TickIntervalAxisDrag {
    handles::TickIntervalDrag tick;
    std::string labels;
};

// The legend dragged over the chart or onto one of its twelve docks; the
// frame and the zones are those of the press' layout (chart pixels).
struct LegendDrag {
    handles::LegendDockDrag dock;
    handles::FrameInsets insets;
    std::vector<handles::DockZone> zones;
    Json spacing = nullptr;  // `legend.spacing` at the press: a new dock may keep or clear it
    double box_width = 0, box_height = 0;  // the legend's laid-out size (chart pixels)
    // The slide around the chart (`attach_legend_guides`): with it a free
    // legend snaps to the smart guides, may leave the chart for the slide
    // and, dropped outside, keeps its slide place.
    std::optional<LegendGuideRecord> guides;
};


// The scatter markers' diameter: the press point, the diameter then and now.
struct ScatterResizeDrag {
    double x0 = 0, y0 = 0;
    double start_diameter = 10, diameter = 10;
};
inline constexpr double kMinScatterDiameter = 5, kMaxScatterDiameter = 100;
// `scatter.diameter` when it is a non-zero number, else 10.
double scatter_start_diameter(const Json& document);
// diameter = round(start + ((x - x0) + (y - y0)) / 4), within [5, 100];
// true when it changed.
bool scatter_resize_step(ScatterResizeDrag& drag, double x, double y);

// The frame a text box is placed in: the plot of the press' layout and the
// chart's canvas (the whole chart as the plot without a layout).
TextBoxFrame text_box_frame(const OverlayModel& model);
// The model's label offset handles (`label_offset_handles_at`): laid out
// when a label drag first asks, then kept with the model. Ratio offsets
// refer to the plot of the model's layout, else to the chart's canvas.
std::optional<LabelOffsetHandles> overlay_label_offset_handles(const OverlayModel& model);

// A data label moved away from its automatic place; the writes go to its
// `manualPlacement` object (fractions of the plot, `dxRatio` and `dyRatio`,
// so that the offset scales when the chart is resized, or null: automatic). A
// bar label of a series the document has no item for yet is written after
// the series list grown to hold it (`grown_bar_series`).
struct LabelDrag {
    handles::LabelPlacementDrag label;
    std::string id;
    OverlayPoint origin;  // the label's box origin now (chart pixels)
    std::optional<Json> series_list;
    // What the offset's ratios are of (chart pixels): the size its offset at
    // the press was read against, the plot of the press' layout, else the
    // chart's canvas.
    double plot_width = 0, plot_height = 0;
};
// The selected data labels that can be moved, each over its drawn box.
std::vector<HandleTarget> label_targets(const OverlayModel& model, const std::vector<std::string>& selected_ids);

// The bars' corner radius at the press: `bar.cornerRadius` when finite, else 0.
double corner_radius_at_press(const Json& document);

// The gaps of the one selected docked element (a title, the legend, an
// axis title, ...): a handle on each band's plot-facing line, the band with
// it; none for any other selection or a chart without a layout. `s` is the
// interface scale.
std::vector<HandleTarget> spacing_handles_for_selection(const OverlayModel& model,
                                                        const std::vector<std::string>& selected_ids, double s = 1);
// The docked elements' gaps of the model's layout (none without one).
std::vector<DockedSpacingTarget> model_spacing_targets(const OverlayModel& model);
// The writes that put the pressed gap back to automatic (a double press);
// empty when it is automatic already or the target is not on the chart.
std::vector<DocumentWrite> docked_spacing_reset_writes(const OverlayModel& model, const SpacingTarget& target);

// A docked element's gap dragged: the gap's state and where its handle
// stood at the press (chart pixels).
struct DockedSpacingHandleDrag {
    SpacingDrag spacing;
    OverlayPoint handle;
};

// A shaded region's edge or body dragged; `copy`: the copy modifier is
// held at this move (a body's drag becomes a copy at its first real move).
// It writes no paths: the release gives one command that adds, updates or
// deletes the region (`end_shaded_region_drag`).
struct RegionHandleDrag {
    ShadedRegionDrag region;
    bool copy = false;
};

struct HandleDrag {
    HandleTarget target;
    DragKind kind = DragKind::AxisBounds;
    std::variant<AxisBoundsDrag, LevelLineDrag, LegendDrag, handles::BarGapDrag, handles::CornerRadiusDrag,
                 ScatterResizeDrag, TextBoxMoveDrag, TextBoxWidthDrag, TickIntervalAxisDrag, LabelDrag, AxisBreakDrag,
                 PieDrag, PieLabelDrag, DockedSpacingHandleDrag, AnnotationDrag, RegionHandleDrag>
        state;
    std::shared_ptr<const chart::ChartLayout> layout;  // the press' layout: its scale is frozen
    bool moved = false;
    OverlayPoint pointer;  // the last pointer position (chart pixels), the press' at first
};

// Gives a legend drag the slide it may snap to and be dropped on; nothing
// for other drags.
void attach_drag_legend_guides(HandleDrag& drag, OverlayPoint chart_origin, const chart::Rect& chart_box,
                               const std::vector<chart::Rect>& others, const SnapSettings& settings);

// The drag a press on the target starts at (cx, cy) chart pixels; none for
// a target this module does not drag, a chart without the layout the kind
// needs, or a document without the values it reads.
// A bar gap's drag reads its bar edge's speed from `gap_model`'s two
// lists when one is given, else from two trial layouts of its own.
std::optional<HandleDrag> begin_drag(const OverlayModel& model, const HandleTarget& target, double cx, double cy,
                                     const LinearGapModel* gap_model = nullptr);
// The linear gap model of the chart at its stored `bar.padding` (none
// without one): the drawn elements checked against trial layouts.
std::optional<LinearGapModel> bar_gap_model(const OverlayModel& model);
// The drag a press on a shaded region's edge or body starts at (cx, cy)
// chart pixels; none without a layout, for an unknown part or a region the
// document does not hold. (The controller starts these itself: `begin_drag`
// gives none for them.)
std::optional<HandleDrag> shaded_region_drag_handle(const OverlayModel& model, const ShadedRegionTarget& target,
                                                    double cx, double cy);
// One pointer position; true when the drag state changed.
bool drag_handle_move(HandleDrag& drag, double cx, double cy);
// The Alt key's state before a move: a docked spacing drag stops snapping
// while it is held.
void hand_alt_to_drag(HandleDrag& drag, bool alt);
// The copy modifier's state before a move, for a shaded region's drag.
void hand_copy_to_drag(HandleDrag& drag, bool copy);
// A shaded region's drag state; null for other drags.
const ShadedRegionDrag* region_drag_of(const HandleDrag& drag);
// A legend drag after the preview's layout: the frame around its new plot
// box (`legend_drag_frame` of that layout) is kept, and a free legend is
// placed again in it from the pointer (cx, cy chart pixels): with the
// slide's guides (`attach_drag_legend_guides`) through their snap while
// the drag has moved, the guides found replacing the record's; without,
// as the pointer move places it. An empty inner plot area keeps the
// stored place. Nothing for other drags.
handles::FrameInsets legend_drag_frame(const chart::ChartLayout& layout);
// An axis-bounds drag after the preview's relayout (the preview model: its
// document and layout): for the dragged end, whether the axis' own
// `labels.customMin` / `customMax` already reaches the data (the minimum
// not above the data minimum, the maximum not below the data maximum; the
// secondary axis, named by `axes.<side>.id` "secondaryRange", against its
// own series' data) and the axis' pixel extreme there, stored in the bound
// state's `limit`. Nothing for other drags or a preview without a layout.
void refresh_axis_bound_limits(HandleDrag& drag, const OverlayModel& preview);
// An axis-bounds drag after the preview's relayout: the dragged axis'
// geometry as that layout places it (its line moves when the new bound's
// labels take more or less room) becomes the drag's `current` one; the
// press' scale, which turns the pointer into a value, stays. Nothing for
// other drags.
void refresh_axis_geometry(HandleDrag& drag, const chart::ChartLayout& layout);
void refresh_legend_drag_box(HandleDrag& drag, double px, double py, const handles::FrameInsets& plot);
// Arrow-key steps of a docked spacing drag (quarter ems); false for other
// kinds or when nothing changed.
bool nudge_handle_drag(HandleDrag& drag, std::int32_t steps);
// The writes of the drag as it stands; empty when it changed nothing. A
// legend docked elsewhere also writes its spacing when the new dock keeps
// it only in part or not at all (`legend_redock_spacing`). A
// tick-interval write of `.preferredTickInterval` is followed by the same
// value at `.customTickInterval`.
std::vector<DocumentWrite> drag_handle_writes(const HandleDrag& drag);
// A copy of the document with the drag's writes applied in order: each a
// plain write first, then the guarded writer its path belongs to (the
// dock, bound, annotation, scatter-diameter and label-placement families);
// a write none can make is skipped. A shaded region's drag gives the
// document with the region as dragged. The document handed in is not
// changed.
Json apply_drag_writes_to_document(const HandleDrag& drag, const Json& document);

std::string_view drag_handle_kind_name(const HandleDrag& drag);
// The value at the press and now; NaN where the drag has none.
double drag_handle_start_value(const HandleDrag& drag);
double drag_handle_current_value(const HandleDrag& drag);
// The refusal of the last move ("max would clip data", ...), if any.
std::optional<std::string_view> handle_drag_refusal(const HandleDrag& drag);

// Where the dragged handle is drawn now, in chart pixels.
OverlayPoint handle_drag_anchor(const HandleDrag& drag);

// The short text beside the dragged handle: "Gap 35%" (bar gap), "4 px"
// (corner radius, scatter diameter), "x +12 px, y -3 px" (a label), a
// shaded region's range ("Copy: 12 – 22"); none for the kinds that show
// their value otherwise (axis ends, level lines, the legend) and for a
// region not moved yet.
std::optional<std::string> drag_handle_readout(const HandleDrag& drag);
// A legend drag's dock name now ("leftCenter", "free"); none for other drags.
std::optional<std::string> legend_drag_dock_name(const HandleDrag& drag);

// A legend drag's dock zones as drawn (slide points, the chart's pixels
// placed from `origin`): the rect a pointer enters them by, the current
// dock's sticky rect.
struct DockZoneMark {
    chart::Rect rect;
    bool current = false;
};
std::vector<DockZoneMark> legend_dock_marks(const HandleDrag& drag, OverlayPoint origin);

}  // namespace kg::addin::overlay
