// Turning a chart between vertical and horizontal: every axis moves to the
// side its role (`id`: "domain", "primaryRange", "secondaryRange") takes in
// the new orientation, with the members that depend on the side fixed
// (`position`, the axis title's id and rotation, the category labels'
// position); free sides get the axis of another role, or a placeholder.
#pragma once

#include <optional>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin {

// None when the document has no `axes` object or already has the orientation
// (a document without one counts as "vertical").
std::optional<EditCommand> orientation_command(const Json& document, std::string_view orientation);

// The re-sided axes object: exactly the four sides.
Json axes_for_orientation(const Json& axes, std::string_view orientation);

// After `orientation` was written by path: normalises it ("horizontal",
// else "vertical", written back) and re-sides `axes` unless its category
// and primary value axes already sit where the orientation puts them. A
// document whose `axes` is no object keeps its axes. In place.
void apply_orientation_to_axes(Json& document);

// Fixes an axis for its new side and stores it in `result` under the side.
void place_axis_on_side(Json& result, Json axis, std::string_view side);

}  // namespace kg::addin
