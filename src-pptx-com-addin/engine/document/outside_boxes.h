// A legend or size key dragged off the chart onto the slide (`position`
// "free", `outsideChart` true) stands there only in the add-in, which draws
// the chart's shapes on the slide. Every other surface draws the chart's
// canvas alone (kg-engine's SVG and layout, pictures of the chart): there
// such a box is pulled inside the chart.
#pragma once

#include "base/json.h"

namespace kg::chart {

// Pulls the document's outside legend and size key inside the chart for a
// surface that draws the canvas alone: `outsideChart` becomes false, so
// the layout places the box as any free box, moved (never resized) to the
// nearest place on the canvas its `x` and `y` allow; the slide place
// (`slideLeft`, `slideTop`) is kept. Whether anything changed. The add-in's
// slide drawing never calls it.
bool pull_outside_boxes_inside(Json& document);

}  // namespace kg::chart
