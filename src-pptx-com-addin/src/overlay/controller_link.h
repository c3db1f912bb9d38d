// The overlay's `OverlayController` (`OverlayState::controller`) kept in
// step with what the last sync showed: the shown chart's model, its
// placement, the model's chart list (the charts of the selection with the
// frames the sync read), the selected elements and the overlay's mode. The
// overlay window moves with what it paints, so the controller's pixels are
// screen pixels (the shown chart's mapping). Painting, hover, the axis eye
// and the model's select-all all read the controller through here. Painting
// (present.h) stands above this link: the link never presents the overlay;
// where a pointer step leaves the controller asking for a repaint, the
// caller presents it (present_on_repaint).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_press.h"

namespace kg::addin {

// The controller names a chart by its id, the overlay by "pptcom:<id>":
// the reference of an id (a reference stays as it is).
std::string link_chart_ref_of_id(std::string_view id);

// Brings the controller up to date with the state (cheap: no layout, the
// model is shared). Without a shown chart the controller has no model.
void place_overlay_controller(OverlayState& state);

// A pointer move at a screen point, over `window`, with no button held:
// the controller's hover (`overlay_pointer_hover`); the hovered element's
// first paint is timed again when it changed. True when the caller is to
// present what the hover changed (present_on_repaint); false when the hover
// ran a sync instead (the sync paints).
[[nodiscard]] bool overlay_hover_at(OverlayState& state, platform::window::Point p, platform::window::Hwnd window);

// Ctrl+A with elements of the shown chart selected: the model's select-all
// widens the selection (marks to their series, then to all series; labels
// likewise) and the overlay syncs. False (the key goes on) without such a
// selection, for the plot area, or when nothing changes.
bool select_all_key();

// The axis eye of the selected value axis: where it is (screen pixels) and
// which axis it stands for (its key under `axes`).
struct AxisEyeSpot {
    double x = 0, y = 0;
    std::string axis_id;
};
std::optional<AxisEyeSpot> overlay_axis_eye(OverlayState& state);
// A left press on the controller's orientation knob or axis eye
// (`press_orientation_knob_or_eye`): armed, the capture taken. True when a
// knob took the press; the caller then presents what it changed
// (present_on_repaint).
bool press_overlay_knobs(OverlayState& state, platform::window::Point p);
// The release of a left press: what an armed knob comes to (the press is
// over either way, the capture let go).
overlay::KnobRelease release_overlay_knob(OverlayState& state, platform::window::Point p);
// A left press with Ctrl or Shift on a chart of the slide other than the
// shown one (from the mouse hook): the controller's press adds that chart to
// PowerPoint's chart selection or takes it out, and the overlay syncs; a
// chart added is shown, its press armed for a travel that moves (or copies)
// the held charts. True when the press was taken (the hook then swallows
// it). A chart held with others is pressed through
// chart_gesture_press_several instead (its release toggles it out).
bool press_other_chart_with_modifier(OverlayState& state, platform::window::Point p, platform::window::Hwnd window);
// A left press on the shown chart that no knob, grip or handle took: the
// controller picks the element under it (`select_element_at_pointer`: the
// plot area, an element with Ctrl toggling and Shift extending, none
// beside them) and the state's selection becomes the controller's. The
// handle drags stay the drag road's (overlay_drag).
void select_element_at_press(OverlayState& state, platform::window::Point p);
// A press at a screen point as it is kept for a later replay, with the
// modifier keys held now.
StoredPress stored_press_at(OverlayState& state, platform::window::Point p);
// Runs `press` with the controller reading `modifiers` as the keys held
// (a replayed press), the live keys again afterwards.
void with_press_modifiers(OverlayState& state, std::uint32_t modifiers, const std::function<void()>& press);
// A knob press waits for its release.
bool overlay_knob_pressed(const OverlayState& state);
// A right press at a screen point of `window` (the overlay's or the slide
// pane's) on a chart held together with other charts: the controller's
// press answers it with its "match-size" target. False, and nothing of the
// controller changed, for any other right press.
bool right_press_asks_match_size(OverlayState& state, platform::window::Point p, platform::window::Hwnd window);
// A right press (from the mouse hook) on a chart of the slide other than the
// shown, selected one: the controller's right press selects that chart, and
// the press is kept for the replay after the sync, which picks the element
// under it for the chart's context menu (the release opens it). True when
// the press was taken (the hook then swallows it and its release).
bool right_press_other_chart(OverlayState& state, platform::window::Point p, platform::window::Hwnd window);
// A right press (from the mouse hook) on the shown, selected chart where the
// overlay's window does not lie over it (a part outside its frame, such as a
// legend moved onto the slide): the element under it becomes the right-press
// target at once, as on the overlay, and the release opens its menu. True
// when the press was taken (the hook then swallows it and its release).
bool right_press_shown_chart(OverlayState& state, platform::window::Point p, platform::window::Hwnd window);
// A right press on the chart shown now (on the overlay, off it through the
// mouse hook, or replayed after the sync that showed it): the element under
// it becomes the right-press target that +3 opens the menu for.
void pick_context_target_at(OverlayState& state, platform::window::Point p);

}  // namespace kg::addin
