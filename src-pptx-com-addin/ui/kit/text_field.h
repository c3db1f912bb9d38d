// The module toolbar's in-place text field: where it stands under its item
// and how it is drawn (a white box with the accent border, the text in
// the toolbar's 12 px face, the selection shaded, the caret), scrolled so
// that the caret stays in view; and which character a press lands on.
#pragma once

#include <cstddef>

#include "src-pptx-com-addin/ui/kit/draw_list.h"
#include "toolkit/core/line_edit.h"

namespace kg::addin::kit {

// The field of an item: at its left edge, round(2·s) below its bottom,
// round(200·s) wide and round(30·s) high.
KitRect text_field_box(const KitRect& item, double s);
// The field of an editable combo (a list of sizes) over its item: as wide
// as the item, round(12·s) + round(8·s) high but no higher than the item,
// centred on it (whole pixels).
KitRect combo_field_box(const KitRect& item, double s);

// The field's picture in `box` (window coordinates); `caret_shown`: the
// caret's blink phase (off: the field without its caret).
DrawList paint_text_field(const KitRect& box, const toolkit::LineEdit& edit, double s, const OverlayTheme& theme,
                          const MeasureText& measure, bool caret_shown = true);

// The character boundary nearest to x (window coordinates) in the field
// as drawn.
std::size_t text_field_index_at(const KitRect& box, const toolkit::LineEdit& edit, double x, double s,
                                const MeasureText& measure);

}  // namespace kg::addin::kit
