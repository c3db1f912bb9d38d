// A left or right press over PowerPoint's windows, as the overlay sees it:
// in a fixed order, one of the overlay's own knobs (the orientation knob,
// the axis eye, the series-label knob), a chart the user may select or
// move, or the bare slide. The press records what it took so that the
// pointer moves and the release know what to do (`armed_press`,
// `right_press`, `chart_press`, `chart_move`, `other_chart_press`), asks
// PowerPoint's selection to follow through the slide host, and answers
// whether the overlay took the press (then PowerPoint does not see it).
#pragma once

#include <cstdint>

#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"

namespace kg::addin::overlay {

// A press at (x, y) overlay pixels from the host's `window`; `right` for
// the right button. True when the overlay took it. Nothing while a handle
// drag runs.
bool overlay_pointer_press(OverlayController& c, std::int32_t x, std::int32_t y, std::uintptr_t window, bool right);

// The first steps of a left press: the orientation knob or the axis eye
// (armed for the release, the mouse captured) or the series-label knob (its
// side edit left in `pending_command`). True when one took the press.
bool overlay_press_knobs(OverlayController& c, std::int32_t x, std::int32_t y);
// The first two of them alone: the orientation knob, then the axis eye.
bool press_orientation_knob_or_eye(OverlayController& c, std::int32_t x, std::int32_t y);

// The release of a left press: what a knob press comes to. `Off` when the
// pointer left the knob (the press is over, the mouse let go).
enum class KnobRelease : std::uint8_t { NotPressed, Off, OrientationClick, AxisEyeClick };
KnobRelease release_armed_knob(OverlayController& c, std::int32_t x, std::int32_t y);

// Arms a press on `chart` at the pixel point: `chart_move` pressed with
// the copy flag the held keys give under the move-key rules.
void arm_chart_press(OverlayController& c, const ChartTarget& chart, std::int32_t x, std::int32_t y,
                     std::uint32_t modifiers);

// Adds the chart to PowerPoint's chart selection, or takes it out; drops
// the element selection. True.
bool toggle_chart_in_selection(OverlayController& c, const ChartTarget& chart);

// The release of a left press that never travelled past the drag
// threshold. When it pressed one of the charts PowerPoint holds together
// (a multi-chart press), it is a click on that chart: without Ctrl or
// Shift the chart becomes PowerPoint's only selected chart; with either, it
// leaves PowerPoint's selection (`toggle_chart_in_selection`), the others
// staying held. The armed press and the chart press end either way. True
// when the release was such a click.
bool release_unmoved_chart_press(OverlayController& c);

// The copy flag of a press: a held modifier that the move-key rules count
// as the copy key (Ctrl, Shift, Alt are rules 1 to 3).
bool press_copy_flag(const std::array<bool, 9>& rules, std::uint32_t modifiers);

}  // namespace kg::addin::overlay
