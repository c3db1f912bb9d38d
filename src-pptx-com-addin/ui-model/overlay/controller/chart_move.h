// Moving charts over the slide and resizing a chart by a grip of its frame,
// while the pointer moves: the copy mode a move takes from the modifier
// keys, the (axis-locked, snapped) offset of the moved charts and the
// snapped box of a resized frame. Slide points throughout; the callers own
// the gesture and write the result to the slide on release.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/handles/frame_handles.h"
#include "src-pptx-com-addin/ui-model/overlay/view/element_shapes.h"
#include "src-pptx-com-addin/ui-model/overlay/view/snap_guides.h"

namespace kg::addin::overlay {

// The platform's rules for the modifier keys of a chart move, in order:
// Ctrl copies, Shift copies, Alt copies, the rules apply at all, Ctrl can
// turn snapping off, the Shift lock can turn snapping off, Alt turns
// snapping off, (unused), the copy mode changes only on pointer moves.
struct MoveKeyRules {
    std::array<bool, 9> flags{true, false, false, true, false, false, true, false, true};
    bool operator[](std::size_t rule) const { return flags[rule - 1]; }  // rules count from 1
};

struct ChartModifiers {
    bool ctrl = false, shift = false, alt = false;
};

// The copy flag after a pointer move (or a modifier change when
// `pointer_moved` is false).
bool chart_move_copy_mode(bool copy, ChartModifiers mods, const MoveKeyRules& rules, bool pointer_moved);

struct ChartMoveStep {
    OverlayPoint raw_offset;  // the pointer's travel since the press
    OverlayPoint offset;      // locked to one axis with Shift, then snapped
    std::vector<SnapGuide> snap_lines;
    bool snap_off = false;
};

// One step of a move: the pointer and the press in slide points, the moved
// charts' united box at the press, and what they may snap to.
ChartMoveStep chart_move_step(OverlayPoint pointer_pt, OverlayPoint press_pt, const chart::Rect& moved_box,
                              ChartModifiers mods, const MoveKeyRules& rules, const SnapSettings& settings,
                              const std::vector<chart::Rect>& others);

struct FrameResizeStep {
    chart::Rect frame_box;  // as the pointer asks, before snapping
    chart::Rect to;         // snapped
    std::vector<SnapGuide> snap_lines;
};

// One step of a resize by a frame grip (codes of `ResizeGrip`): `grab` is
// the press in slide points. Ctrl resizes about the centre at twice the
// pointer's travel, Shift keeps the aspect on a corner, Alt stops snapping.
FrameResizeStep frame_resize_step(const chart::Rect& from, OverlayPoint grab, OverlayPoint pointer_pt,
                                  std::uint8_t grip, ChartModifiers mods, const SnapSettings& settings,
                                  const std::vector<chart::Rect>& others);

// The chart frame's margins around its inner plot box (points): left,
// top, right, bottom.
struct FrameMargins {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The insets a resized frame keeps around its plot box, as the frame
// handles' resize takes them.
inline handles::PixelBox frame_insets_of(const FrameMargins& m) { return {m.left, m.top, m.right, m.bottom}; }

struct PlotResizeStep {
    chart::Rect plot_to;    // the plot box, snapped
    chart::Rect frame_box;  // the frame around the unsnapped plot box
    chart::Rect to;         // the frame around the snapped plot box
    std::vector<SnapGuide> snap_lines;
};

// One step of a resize by a grip of the inner plot box: the plot box
// (`plot_from` at the press, `grab` the press in slide points) follows the
// pointer, at least 36 points each way, snaps (Alt stops it; no aspect
// lock, no centring) and the chart frame follows it by its margins.
PlotResizeStep plot_resize_step(const chart::Rect& from, const chart::Rect& plot_from, const FrameMargins& margins,
                                OverlayPoint grab, OverlayPoint pointer_pt, std::uint8_t grip, ChartModifiers mods,
                                const SnapSettings& settings, const std::vector<chart::Rect>& others);

// The snap distance: 7 overlay pixels in points.
double snap_threshold_pt(double pixels_per_point);
// A release that changes nothing: every number moved by less than 0.25 points.
bool move_unchanged(OverlayPoint offset);
bool resize_unchanged(const chart::Rect& from, const chart::Rect& to);
chart::Rect united_box(const chart::Rect& a, const chart::Rect& b);

}  // namespace kg::addin::overlay
