// What the spreadsheet side's range marks draw besides the ranges: the
// badge on a linked range (a white tag with three bars and a menu chevron),
// the resize handle's bracket at the range's bottom-right corner, and the
// move handle's grip at its top-left. Window pixels; s is the scale.
#pragma once

#include "src-pptx-com-addin/ui/kit/draw_list.h"

namespace kg::addin::kit {

DrawList build_badge_paint_list(KitRect rect, double s);
DrawList build_resize_handle_paint_list(KitRect rect, double s);
DrawList build_move_handle_paint_list(KitRect rect, double s);

}  // namespace kg::addin::kit
