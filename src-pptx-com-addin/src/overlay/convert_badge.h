// The Convert suggestion on screen: a blue circle beside a selected chart of
// the other add-in that converts it into a native chart, with a small
// dismiss badge on its rim ("Don't suggest again"). The sync tick places it
// (`compute_convert_badge`), the presentation paints it, the overlay window
// takes presses on it, and a release on the part that was pressed runs that
// part's action. UI thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "base/json.h"
#include "src-pptx-com-addin/src/convert/tc_detect.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/present.h"

namespace kg::addin {

// Where the badge square of side `c` (points) goes beside the chart frame
// within the slide (w × h points), `d` points away; the first fit of right,
// left, below and above, else inside the frame's bottom-right corner, else
// clamped to the slide. Side codes as ConvertBadge's.
struct BadgePlace {
    double x = 0, y = 0;
    std::uint8_t side = 255;
    friend bool operator==(const BadgePlace&, const BadgePlace&) = default;
};
BadgePlace place_convert_badge(const TcBox& frame, double slide_width, double slide_height, double c, double d);

// Sync step: the badge for the think-cell chart found around the selection
// (`candidate`, from the ribbon's share of the tick), or none (side 255, no
// hover) when the setting is off, a press is held, a drag runs, a native
// chart is selected, there is no candidate or it is text being edited, the
// chart map is not built for its slide or the host's main window is missing.
void compute_convert_badge(OverlayState& state, const std::optional<TcDetection>& candidate);
// Hides the badge until the next sync places it again.
void hide_convert_badge(OverlayState& state);

// The part of the badge under a screen point: the dismiss badge first (it
// wins where the two overlap), then the circle; none while the overlay is
// hidden, without a badge or outside the slide pane.
BadgePart convert_badge_part_at(const OverlayState& state, platform::window::Point p);
// The badge's paint items (hovered parts drawn lighter) and their bounds.
void add_convert_badge_paint(const OverlayState& state, OverlayPaint& out);

// A press on the overlay window: true when it fell on the badge (the part is
// kept pressed and the mouse captured).
bool press_convert_badge(OverlayState& state, platform::window::Point p);
// The release of a press on the badge: the pressed part when the release
// lies on the same part, else none (also without a pressed part).
std::optional<BadgePart> release_convert_badge(OverlayState& state, platform::window::Point p);
// Runs a released part's action: "dismiss" turns the suggestion off (saved in
// the settings); "convert" converts the chart under the guard entry
// "convert button". Either way the badge is hidden, a sync with the reason
// "convert button" runs and the overlay is woken. Call with the state free.
void run_convert_badge_action(BadgePart part);
// Moving over the badge: the hovered part; the overlay is presented again
// when it changed.
void update_convert_hover(OverlayState& state, platform::window::Point p);

// The badge's tooltip while the pointer is over a part of a placed badge
// and the overlay is shown in front: "Convert to Korvagraph chart" for the
// circle, "Don't suggest again" for the dismiss badge, just below the
// badge's square (above it when it would pass the pane's bottom); hidden
// otherwise. Touched only when the part it is wanted for changes.
void update_convert_tooltip(OverlayState& state, bool in_front);
// Removes the tooltip's window (the overlay's teardown).
void destroy_convert_tooltip(OverlayState& state);

// The snapshot's "tc_button": null without a placed badge, else shown,
// side, hover, circle, badge, chart_px, pane_px and tooltip (null while
// hidden, else its text and its x and y).
Json convert_badge_json(const OverlayState& state);

}  // namespace kg::addin
