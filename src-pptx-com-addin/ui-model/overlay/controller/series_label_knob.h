// The knob beside the direct labels that moves them to the chart's other
// side: the way its arrow points and its edit (where it sits and when it is
// shown: `series_label_knob_box`, overlay/pointer/series_label_button.h).
#pragma once

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin::overlay {

// The way the knob's arrow points (degrees), toward the side its press
// moves the labels to: on a horizontal chart -90 with the labels on the
// right, else 90; on other charts 180 with the labels on the right, else 0.
double series_label_knob_angle(const Json& document);

// The knob's edit: "directLabels.side" turned to the other side ("right"
// when it is not "right").
EditCommand toggle_direct_label_side_command(const Json& document);

}  // namespace kg::addin::overlay
