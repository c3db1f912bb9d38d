// The commands of the small controls the overlay draws on a selected chart,
// carried out as one undoable change of the chart document each: the
// orientation arrow turns the chart between horizontal and vertical, the
// axis eye shows a hidden value axis.
#pragma once

namespace kg::addin {

// Turns the shown chart: "vertical" when its document says "horizontal",
// else "horizontal". Nothing without an overlay or a shown chart, or when
// the document has nothing to turn; a failure is logged at WARN. The
// overlay syncs afterwards and stays awake.
void run_orientation_arrow_command();

// Shows the axis the axis eye of the shown chart stands for (its
// `visible`, and `enabled` where it was off). Nothing without an overlay, a
// shown chart, an eye or anything to change; a failure is logged at WARN
// ("show axis on <chart_ref> failed: …"). The overlay syncs afterwards and
// stays awake.
void run_axis_eye_command();

}  // namespace kg::addin
