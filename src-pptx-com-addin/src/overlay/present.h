// Presenting the overlay: whether the layered window shows at all, its
// paint list from the shown chart (frame outline, handles, the selected
// element, the frames of other selected charts), its place over the slide
// pane, and a paint only when the list or the place changed; then the
// module toolbar's request (which element it would show for, or why not).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "src-pptx-com-addin/src/overlay/overlay_state.h"

namespace kg::addin {

void present_overlay(OverlayState& state);
// The host is in front: the foreground window is this process's, or there is none.
bool overlay_in_front();
// Presents the overlay when its controller asks for a repaint
// (`needs_repaint`, then cleared): after a pointer step of the controller
// link (controller_link.h), which never presents itself. True when it
// presented.
bool present_on_repaint(OverlayState& state);
void place_module_toolbar(OverlayState& state);
// Hides the window and forgets what was painted.
void hide_overlay(OverlayState& state);

// The paint list in screen pixels and the union of its items' bounds
// (empty list: nothing to draw).
struct OverlayPaint {
    toolkit::PaintList list;
    std::optional<platform::window::Rect> bounds;
};
OverlayPaint overlay_paint(OverlayState& state);
// The centres of the eight frame handles of a chart's pixel frame: the
// corners (top-left, top-right, bottom-left, bottom-right), then the middles
// of top, bottom, left and right.
std::array<std::pair<double, double>, 8> frame_handle_centres(const platform::window::Rect& r);
// Whether the painted overlay shows them: visible, the shown chart itself
// selected, alone or with one other chart.
bool frame_handles_shown(const OverlayState& state);
// The small button beside the shown chart's direct series labels that
// flips them to the other side, while one of them is selected: its box in
// slide points and the way its arrow points (degrees); none otherwise.
struct SideButton {
    RectPt box;
    double angle = 0;
};
std::optional<SideButton> direct_label_side_button(const OverlayState& state);
// A change the user asked of a chart that it refused (a write the host or
// the chart's checks turned down): "The change could not be made: " and
// the refusal's sentence, on the chart's notice pill for 6 seconds.
inline constexpr double kRefusedChangeNoticeMs = 6000;
void show_refused_change(std::string_view chart_ref, std::string_view reason);
// One chart's report of a refit the user asked for (a key resize, a match
// size): a chart the refit left as it was because this add-in does not
// edit its stored format ("not_editable") says why on its notice, in the
// words its format check gives an edit of it (a newer format, an
// unreadable format tag). True when the report was such a refusal.
bool show_refused_refit(IDispatch* application, std::string_view chart_ref, const Json& report);
// A save of the presentation the add-in refused because this chart's
// redraw was writing its shapes: told on the chart's notice pill as long.
void show_refused_save(std::string_view chart_ref);
// The chart's (chart_ref) notice of a refusal while it lasts; none otherwise.
std::optional<std::string> refused_change_notice(std::string_view chart_ref);
// A chart that took a new id keeps its notices (a refusal's, the text
// edit's) under its new chart_ref.
void rename_chart_notices(std::string_view old_ref, std::string_view new_ref);
// The text on the shown chart's notice pill now, as the paint list picks
// it (the label cap's notice, the text edit's, a conversion's note, a
// refusal's); none without a pill.
std::optional<std::string> shown_notice_pill(const OverlayState& state);
// While the shown chart has a notice pill: the nearest deadline (message
// clock) of a notice still held, at which the pill may change; none
// otherwise (a pill of no deadline, the label cap's, lasts).
std::optional<double> notice_pill_deadline_ms(const OverlayState& state);

// Widens the bounds by a pixel rectangle (the first one sets them).
void grow_paint_bounds(std::optional<platform::window::Rect>& bounds, const platform::window::Rect& r);

}  // namespace kg::addin
