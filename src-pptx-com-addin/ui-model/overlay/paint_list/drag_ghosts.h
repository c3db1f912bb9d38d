// What the overlay outlines of a dragged element at its old place while
// the chart preview shows the new one: the union box of the elements that
// move, and for labels and arrow annotations their leader lines,
// line runs and areas. Boxes and paths are in the elements' own coordinates.
//
//   legend "sizeKey"          elements "sizeKey…"
//   legend                    "legendIcon-…", "legendText-…"
//   label, pie label, text box   the selected elements
//   annotation                "annotation-…<annotation id>…"
//   level line (label)        "annotation-hll-line-<id>-…" ("…-label-<id>-…")
//   axis-break move           the moved break's "-mask" parts
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/handle_target.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"

namespace kg::addin::overlay {

struct DragGhostPaths {
    std::optional<chart::Rect> box;
    std::vector<Polyline> lines;    // annotation hit lines, cut at their NaN points
    std::vector<Polyline> areas;    // annotation hit polygons
    std::vector<Polyline> leaders;  // label leader lines
};

// The union box of what the handle moves (NaN values skipped); none when
// nothing qualifies or the handle moves no element.
std::optional<chart::Rect> ghost_outlines_elements(const HandleTarget& handle, const std::vector<OverlayElement>& elements,
                                                   const std::vector<std::string>& selected);
// Leader lines of dragged labels; lines, areas and the label box of a
// dragged annotation; nothing for the other handles.
DragGhostPaths ghost_outlines_labels(const HandleTarget& handle, const std::vector<OverlayElement>& elements,
                                     const std::vector<std::string>& selected);

}  // namespace kg::addin::overlay
