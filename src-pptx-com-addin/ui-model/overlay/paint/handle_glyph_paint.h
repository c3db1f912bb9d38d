// The glyphs the overlay draws on its handles, as paint items in window
// pixels: a handle target's glyph by its kind (boxes, points, a corner dot,
// the arrow of a handle that moves along one line, the grab glyph of a
// whole axis break) and the series-label knob's face with its arrow.
#pragma once

#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/targets/handle_target.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/paint_items.h"

namespace kg::addin::overlay {

// The glyph of one handle target at its anchor (pixels), `s` the UI scale;
// `active`: under the pointer or dragged. Nothing for the kinds whose box
// the outlines show (legend, labels, pie labels, text-box bodies, level
// lines, shaded regions). With `bounds`, the box the glyph covers
// (shadow included) is written there.
std::vector<PaintItem> handle_target_glyph(const HandleTarget& target, PaintPoint anchor, double s, bool active,
                                           PaintRect* bounds = nullptr);

// The series-label knob in its box: a white face (pale blue when hovered)
// with a blue outline and an arrow pointing along `angle_degrees`.
std::vector<PaintItem> series_label_knob_paint(const PaintRect& box, double s, double angle_degrees, bool hovered);

}  // namespace kg::addin::overlay
