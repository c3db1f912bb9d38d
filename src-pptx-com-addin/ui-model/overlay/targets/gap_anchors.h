// Bars, columns and their labels form a grid: columns (an element's data
// column index) along the category axis and, within a column, a stack or
// cluster of marks. A Shift-click range takes a block of that grid; the
// bar-gap handles sit at the two ends of each selected column stack (or of
// each selected mark on a waterfall). Boxes are the elements' own units.
//
// `horizontal`: the bars lie horizontally (categories run along y).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"

namespace kg::addin::overlay {

// One end of a column stack or mark: side 0 left, 1 right, 2 top, 3 bottom.
// Anchors come in pairs, the lower end first.
struct GapAnchor {
    std::string id;  // the element the anchor belongs to
    double x = 0, y = 0;
    std::uint32_t column = 0;  // 0 when the element has none
    std::uint8_t side = 0;
    friend bool operator==(const GapAnchor&, const GapAnchor&) = default;
};

// The block of the grid between marks `a` and `b`: for every column between
// theirs (in column order), the marks at the positions between theirs
// within a column; none when either has no column among the candidates.
std::optional<std::vector<const OverlayElement*>> grid_range(const std::vector<OverlayElement>& candidates,
                                                             const OverlayElement& a, const OverlayElement& b,
                                                             bool horizontal);

// Two anchors per selected column (ascending), spanning its whole stack of
// bars; the anchor's id is the stack's first selected bar, else its first.
std::vector<GapAnchor> column_gap_anchors(const std::vector<OverlayElement>& elements,
                                          const std::vector<std::string>& selected_ids, bool horizontal);
// Two anchors per selected bar, in element order, from its own box.
std::vector<GapAnchor> element_gap_anchors(const std::vector<OverlayElement>& elements,
                                           const std::vector<std::string>& selected_ids, bool horizontal);

}  // namespace kg::addin::overlay
