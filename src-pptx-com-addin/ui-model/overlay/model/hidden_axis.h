// A switched-off axis: whether the overlay shows where it would be (its
// axis line is not among the drawn elements), and the command of the
// "show axis" action that switches it back on.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/paint_items.h"

namespace kg::addin::overlay {

// True unless an element "axisLine-<axis id>" is drawn.
bool axis_line_missing(const std::vector<OverlayElement>& elements, std::string_view axis_id);
// A laid-out axis as the preview draws it (chart pixels): its key under
// `axes`, its side (0 left, 1 right, 2 top, 3 bottom), the span along it,
// where it crosses (x for left and right axes, y for top and bottom), the
// offset added along top and bottom axes, its value range and tick values.
struct HiddenAxisLayout {
    std::string axis_id;
    std::uint8_t side = 0;
    double span_start = 0, span_end = 0;
    double cross_x = 0, cross_y = 0;
    double offset = 0;
    double minimum = 0, maximum = 1;
    std::vector<double> ticks;
};
// Slide points to window pixels.
using PreviewMapper = std::function<OverlayPoint(OverlayPoint)>;
// A text's width and height at a font size (pixels).
using PreviewMeasurer = std::function<std::pair<double, double>(const std::string& text, double font_size)>;
struct HiddenAxisPreview {
    std::vector<PaintItem> items;
    PaintRect bounds;
};
// Where a switched-off axis would be, in translucent blue: its line dashed
// (4 u, gap 3 u, 1.25 u wide), a label beside each tick (unless the axis'
// labels are hidden), then the tick marks 5 px outward (u wide); and the
// box around all of it. `u` is the UI scale, `text_scale` scales the
// labels' font.
HiddenAxisPreview hidden_axis_preview(const Json& document, const HiddenAxisLayout& axis, OverlayPoint origin,
                                      const PreviewMapper& map, double text_scale, double u,
                                      const PreviewMeasurer& measure);

// A drawn axis' tick labels painted over the chart, placed as the preview
// places them and in dark text; none when its labels are hidden. The
// bounds hold them all (empty without labels).
HiddenAxisPreview paint_axis_labels(const Json& document, const HiddenAxisLayout& axis, OverlayPoint origin,
                                    const PreviewMapper& map, double text_scale, const PreviewMeasurer& measure);

// Sets `axes.<id>.visible` (unless already true) and `axes.<id>.enabled`
// (when false) to true, as one command; none when nothing changes or the
// axis is not an object under `axes`.
std::optional<EditCommand> axis_visibility_command(const Json& document, std::string_view axis_id);

}  // namespace kg::addin::overlay
