// The legend's items, drawn into the legend rectangle of the title and
// legend placement: per shown series a symbol followed by its text, in one
// column (or one row with `legend.orientation` "horizontal").
//
//   series             symbol (ids carry the series index i)
//   line series        "legendLine-<i>" and the line's marker "legendMarker-<i>"
//   stacked-area       "legendIcon-<i>" (an area swatch), "legendLine-<i>" on
//                      its top edge, the area marker
//   bar family         "legendIcon-<i>" outlined per series (white by default)
//
// with s = legend.text.fontSize (11): row height 1.4 s, symbol width 1.3 s,
// line width max(0.25 s, 2), a further text line 1.15 x 1.333 s. Icons carry
// "icon:<k>" (k counts icons from 0), texts "text:<lines>" in their key.
#pragma once

#include <optional>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"

namespace kg::chart {

struct DetailsBuild;

// Where the legend's items stand: its rectangle, held across its side to
// the room its part leaves them once the bands were fitted into the
// canvas; none without a legend rectangle. Labels placed later keep off it.
std::optional<Rect> legend_item_room(const DetailsBuild& build);

// The lines of the shown title blocks (title, subtitle, footnote): each
// block's rectangle less the padding it keeps above and below its lines.
// Labels placed later keep off them.
std::vector<Rect> title_text_rects(const DetailsBuild& build);

// The legend's y inset: items start this far below the rectangle's top.
inline constexpr double kLegendItemInset = 5;

// The legend's items of this build, in drawing order (the details builder
// lays them out ahead of the data labels, which keep off them, and draws
// them after).
std::vector<DrawElement> legend_item_elements(DetailsBuild& build);

}  // namespace kg::chart
