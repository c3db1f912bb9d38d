// What a finished label-placement drag writes into the document: a direct
// series label keeps its offset in layout pixels ({"dx", "dy"}), every other
// label as fractions of the plot ({"dxRatio", "dyRatio"}), so that its
// offset grows and shrinks with the plot when the chart is resized. The
// chart engine reads the fractions against the same plot rectangle
// (`ChartLayout::plot_frame`).
#pragma once

#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/handles/handle_write.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin::overlay {

// A direct series label's offset as stored, {"dx", "dy"} from its
// automatic place to one decimal (halves away from zero): what a drag and
// an arrow-key nudge both write.
Json direct_label_offset_object(double dx, double dy);
// What a dragged direct label writes: null within 3 units of the automatic
// place (the label goes back there), else its offset object. A nudge
// writes the offset object even within those 3 units: a 1-unit step from
// the automatic place must move the label.
Json direct_label_offset_value(double dx, double dy);

// One write per input write, in order: an offset on a direct-label override
// path becomes that label's offset object; an offset on any other path
// {"dxRatio", "dyRatio"} of the plot's width and height in pixels (0 for a
// divisor not above 0, null for a ratio that is not finite); any other
// payload null.
std::vector<DocumentWrite> label_placement_writes(handles::HandleWrites writes, double plot_width,
                                                  double plot_height);

}  // namespace kg::addin::overlay
