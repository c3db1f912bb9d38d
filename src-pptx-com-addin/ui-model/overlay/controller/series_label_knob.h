// The knob beside the direct labels of the selected series that moves them
// to the chart's other side: where it sits and when it is shown.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"

namespace kg::addin::overlay {

// A 12 × 12 point box 4 points beyond the direct labels of the series, on
// the side they are placed on (right, left, above or below the plot) and
// centred across it, kept inside the frame; none when none of the series
// has a drawn direct label.
std::optional<chart::Rect> place_series_label_knob(const Json& document, const std::vector<OverlayElement>& elements,
                                                   const std::vector<std::uint32_t>& series, const chart::Rect& frame);

// The knob of the controller's selection: with a model, enabled, engaged,
// no handle drag, a selection naming series (its direct labels or its
// segments) and a "frame" element.
std::optional<chart::Rect> series_label_knob_box(const OverlayController& controller);

// The way the knob's arrow points (degrees), toward the side its press
// moves the labels to: on a horizontal chart -90 with the labels on the
// right, else 90; on other charts 180 with the labels on the right, else 0.
double series_label_knob_angle(const Json& document);

// The knob's edit: "directLabels.side" turned to the other side ("right"
// when it is not "right").
EditCommand toggle_direct_label_side_command(const Json& document);

}  // namespace kg::addin::overlay
