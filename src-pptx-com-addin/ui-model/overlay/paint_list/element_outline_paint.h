// One element's hover or selection outline as paint items, the rectangle a
// frame must repaint, and the small helpers of the overlay's painters.
//
// Outline styles (chosen per element):
//   0 inward   an inset outline of the element's own shape (fills, slices, regions)
//   1 line     a glowing stroke along a line (series lines, arrows, connectors)
//   2 box      a filled highlight box (paths and connectors without a shape)
//   3 border   the element's box, widened by per-side paddings
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/model/overlay_model.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_view.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/paint_items.h"

namespace kg::addin::overlay {

inline constexpr std::uint32_t kSelectionBlue = 0x0063FF;
// The docked gaps' hatching.
inline constexpr std::uint32_t kSpacingBlue = 0x005BFF;
inline constexpr std::uint32_t kNeutralGrey = 0x616161;

struct OutlinePaintContext {
    const OverlayModel& model;
    const OverlayView& view;
    DirtyRect& dirty;
    std::vector<PaintItem>& items;
};

// Side paddings in points (left, top, right, bottom) and the largest one's
// extent, by the element's kind and id.
struct OutlinePaddings {
    double left = 0, top = 0, right = 0, bottom = 0;
    double extent = 0;
    friend bool operator==(const OutlinePaddings&, const OutlinePaddings&) = default;
};
OutlinePaddings outline_paddings(const OverlayElement& element, const Json& document);

// Appends the outline of one element (blue when selected, grey when
// hovered) and grows the dirty rectangle by its box and the style's margin.
void paint_element_outline(const OutlinePaintContext& context, const OverlayElement& element, bool selected);
// One element's mark: its outline (chart coordinates; none for no shape),
// whether it is a round marker, the style (0 haloed shape, 1 haloed line, 2
// tinted box, 3 plain box), its box in overlay pixels, the view that places
// outline points, the zoom from chart units to pixels, the line unit, how
// far a plain box reaches beyond the box (left, top, right, bottom) and
// blue (emphasis) or grey.
struct ElementMark {
    const ElementOutline* outline = nullptr;
    bool circle_marker = false;
    OutlineStyle style = OutlineStyle::LabelRect;
    PaintRect rect;
    const OverlayView* view = nullptr;
    double scale = 1, unit = 1;
    std::array<double, 4> insets{};
    bool emphasis = true;
};
// Exactly one paint item: the tinted box, the plain box, the line with its
// halo, or the haloed shape (a marker's 32-point circle, a closed outline's
// figures, else the box).
std::vector<PaintItem> element_highlight(const ElementMark& mark);

// The first element whose id is exactly "annotation-{key}-line".
const OverlayElement* find_annotation_line(const std::vector<OverlayElement>& elements, std::string_view key);
// The host's width of a text (weight 400), else size × bytes × 0.55.
using TextWidthProbe = std::function<std::optional<double>(std::string_view text, double size, int weight)>;
double text_width_or_estimate(const TextWidthProbe& probe, std::string_view text, double font_size);

}  // namespace kg::addin::overlay
