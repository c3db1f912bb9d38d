// Where the button that flips the direct labels to the chart's other side
// sits, and when the overlay shows it.
#pragma once

#include <optional>

#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"

namespace kg::addin::overlay {

// The button of the controller's selection: with a model, enabled, engaged,
// no handle drag and a selection naming a series (its direct label or its
// segments) that has a drawn direct label, the menu model's side-button box
// beside all the drawn direct labels, inside the "frame" element; none
// otherwise.
std::optional<chart::Rect> series_label_knob_box(const OverlayController& controller);

}  // namespace kg::addin::overlay
