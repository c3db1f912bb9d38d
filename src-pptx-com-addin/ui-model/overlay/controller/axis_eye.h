// Which value axis' handle record a selection belongs to, and the axis
// eye: a small knob beyond the far end of the selected value axis that
// shows the axis when clicked (the add-in does that on a click). Pixels are
// overlay pixels.
#pragma once

#include <cstdint>
#include <optional>

#include "src-pptx-com-addin/ui-model/overlay/model/hidden_axis.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"

namespace kg::addin::overlay {

// The secondary record when the selection is its axis (by side) or lies on
// the secondary axis of a "secondaryRange" side; else the primary record.
const AxisHandleInfo* axis_handles_for(const OverlayModel& model, const ElementSelection* selection);
// The same for the controller's selection: none without one, on pie and
// doughnut charts, without a frame or plot insets, or when the selection
// mixes the two axes.
const AxisHandleInfo* axis_handles_for_selection(const OverlayController& c);

// The eye's centre: 22 chart pixels beyond the far end of the selection's
// value axis, while the chart is engaged, nothing runs and the axis line is
// drawn.
std::optional<OverlayPoint> axis_eye_center(const OverlayController& c);
// Within 8 px × DPI scale of the centre, per axis.
bool axis_eye_hit(const OverlayController& c, std::int32_t x, std::int32_t y);
bool press_axis_eye(OverlayController& c, std::int32_t x, std::int32_t y);
// True for a click: the press was on the eye and so is the release.
bool release_axis_eye(OverlayController& c, std::int32_t x, std::int32_t y);
void hover_axis_eye(OverlayController& c, std::int32_t x, std::int32_t y);

// The eye's axis as the hidden-axis preview draws it, from its handle
// record (chart pixels).
HiddenAxisLayout hidden_axis_layout_of(const AxisHandleInfo& info);
// While the eye is shown for an axis the drawing draws no line for (the
// axis is switched off), where that axis would be, in window pixels; none
// otherwise. Labels are measured by `measure` at the chart's text scale on
// screen (0.75 × pixels per point).
std::optional<HiddenAxisPreview> eye_axis_preview(const OverlayController& c, const PreviewMeasurer& measure);

}  // namespace kg::addin::overlay
