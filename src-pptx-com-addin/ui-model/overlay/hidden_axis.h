// A switched-off axis: whether the overlay shows where it would be (its
// axis line is not among the drawn elements), and the command of the
// "show axis" action that switches it back on.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/overlay/overlay_element.h"

namespace kg::addin::overlay {

// True unless an element "axisLine-<axis id>" is drawn.
bool axis_line_missing(const std::vector<OverlayElement>& elements, std::string_view axis_id);
// Sets `axes.<id>.visible` (unless already true) and `axes.<id>.enabled`
// (when false) to true, as one command; none when nothing changes or the
// axis is not an object under `axes`.
std::optional<EditCommand> axis_visibility_command(const Json& document, std::string_view axis_id);

}  // namespace kg::addin::overlay
