// What a press on an engaged chart picks: the plot area, an element (with
// Ctrl toggling and Shift extending), the element of a context menu; Ctrl+A
// widening to all like elements; the resize grips around the selected
// charts and the plot box with their hover state; the orientation knob.
// Pixels are overlay pixels; `modifiers` has bit 0 Ctrl, bit 8 Shift, bit
// 16 Alt. Operations that change what is shown set `needs_repaint`.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/handles/frame_handles.h"
#include "src-pptx-com-addin/ui-model/overlay/model/chart_frames.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"

namespace kg::addin::overlay {

inline constexpr std::uint32_t kCtrl = 1u << 0;
inline constexpr std::uint32_t kShift = 1u << 8;
inline constexpr std::uint32_t kAlt = 1u << 16;

// ---- Grips and boxes (window pixels unless said) ----

// The charts selected as a whole: the model's chart and its companions,
// while the chart is engaged (or text is edited in it) and, outside
// editing, no element is selected. Their frames' box handles, eight a
// chart (the shown chart first), and those handles as frames.
std::vector<BoxHandle> selected_chart_handles(const OverlayController& c);
std::vector<ChartFrame> selected_chart_frames(const OverlayController& c);

struct PlotAreaBox {
    chart::Rect frame;  // points
    chart::Rect plot;   // points
    handles::PixelBox plot_px;
};
// The plot box while the plot area is selected or hovered (or its inner
// resize runs).
std::optional<PlotAreaBox> plot_area_box(const OverlayController& c);
bool plot_area_selected(const OverlayController& c);
// The corners and the side grips whose edge lies more than 11 s pixels from
// the same edge of the chart's grip box.
std::vector<std::uint8_t> plot_area_grips(const OverlayController& c, const handles::PixelBox& plot_px);

struct FrameGrips {
    handles::PixelBox frame_px;
    chart::Rect frame;
    std::vector<std::uint8_t> codes;
};
// The grips on the hovered, unselected chart's own frame.
std::optional<FrameGrips> chart_frame_grips(const OverlayController& c);

std::optional<ResizeGrip> frame_grip_at(const OverlayController& c, std::int32_t x, std::int32_t y);
std::optional<ResizeGrip> inner_grip_at(const OverlayController& c, std::int32_t x, std::int32_t y);
void update_grip_hover(OverlayController& c, std::int32_t x, std::int32_t y);

// ---- Orientation knob ----

struct OrientationKnob {
    OverlayPoint at;  // the chart's top-right grip
    double unit = 1;  // the DPI scale
    bool horizontal = false;
};
std::optional<OrientationKnob> orientation_knob(const OverlayController& c);
bool orientation_knob_hit(const OverlayController& c, std::int32_t x, std::int32_t y);
bool press_orientation_knob(OverlayController& c, std::int32_t x, std::int32_t y);
// True for a click: released on the knob.
bool release_orientation_knob(OverlayController& c, std::int32_t x, std::int32_t y);
void hover_orientation_knob(OverlayController& c, std::int32_t x, std::int32_t y);

// ---- Element selection ----

// The press lies in the plot box (edges included) where no element lies.
bool is_plot_area_click(const OverlayController& c, double x_pt, double y_pt);
void clear_selection(OverlayController& c);
// Bit 0 set when the press was taken.
std::uint8_t select_at_pointer(OverlayController& c, std::int32_t x, std::int32_t y, std::uint32_t modifiers);
// Its steps after the handle drags: the plot area or the element under the
// point (Ctrl toggling, Shift extending from `range_anchor`), none beside
// them. For a host whose handle drags run on a road of their own.
std::uint8_t select_element_at_pointer(OverlayController& c, std::int32_t x, std::int32_t y, std::uint32_t modifiers);
// True when a press point and target were recorded for the context menu.
bool select_for_context_menu(OverlayController& c, std::int32_t x, std::int32_t y);
bool select_all_like_selection(OverlayController& c);
// The legend's dock handle under the point (`legend_dock_handle_for_id`).
std::optional<HandleTarget> legend_drag_target_at(const OverlayController& c, std::int32_t x, std::int32_t y);
// The elements the controller's selection names.
std::vector<const OverlayElement*> current_selection_elements(const OverlayController& c);

}  // namespace kg::addin::overlay
