// The mark the overlay draws on a chart element: a tinted box, a plain box,
// a line with a soft halo, or a haloed shape, in blue with emphasis and grey
// without. One kit shape per mark.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "src-pptx-com-addin/ui-model/overlay/view/element_shapes.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_view.h"
#include "src-pptx-com-addin/ui/kit/draw_list.h"

namespace kg::addin::kit {

enum class HighlightStyle : std::uint8_t { HaloShape = 0, HaloLine = 1, TintedBox = 2, PlainBox = 3 };

struct ElementMark {
    const std::optional<overlay::ElementOutline>* outline = nullptr;  // none: no outline
    bool circle_marker = false;  // the element is a round marker (drawn as a circle in its box)
    HighlightStyle style = HighlightStyle::TintedBox;
    KitRect rect;  // overlay pixels
    const overlay::OverlayView* view = nullptr;
    double scale = 1, unit = 1;
    std::array<double, 4> insets{};  // left, top, right, bottom (plain box)
    bool emphasis = true;
};

KitShape element_highlight(const ElementMark& mark);

}  // namespace kg::addin::kit
