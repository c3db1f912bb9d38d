// The kit's draw lists painted through the window toolkit: each kit shape
// becomes toolkit shapes (texts laid out with the painter's fonts), and
// the kit's text measurer answers with the same fonts.
#pragma once

#include "src-pptx-com-addin/ui/kit/draw_list.h"
#include "toolkit/fonts/font_set.h"
#include "toolkit/paint/paint_list.h"

namespace kg::addin::kit {

// Widths of one line through the font set (the set's first family).
MeasureText measure_with(toolkit::FontSet& fonts);

// The toolkit paint list of a draw list, in the same pixels.
toolkit::PaintList to_paint_list(const DrawList& list, toolkit::FontSet& fonts);

}  // namespace kg::addin::kit
