/*
 * Collects what the handles of a value axis need: where its line lies in pixels relative to the
 * chart, its tick intervals and custom bounds, and the value range with matching pixel positions.
 * The three public functions choose a side, a scale and a range, and axis_info_on does the shared
 * work. The line's position comes from the overlay elements, the settings from the document and
 * the range from the laid-out scale. The result is empty when the chosen side has no axis line
 * element.
 */
#include "src-pptx-com-addin/ui-model/overlay/axis_handle_info.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/engine/geometry/side.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::overlay {

namespace {

// 72 points and 96 pixels to the inch: 96 px * 0.75 = 72 pt.
constexpr double kAxisInfoPtPerPx = 0.75;

std::optional<double> axis_info_number(const Json& document, const std::string& path) {
    const Json* v = get_path_value(document, path);
    if (!v || !v->is_number()) return std::nullopt;
    const double d = v->get<double>();
    // Infinite or NaN numbers count as unset, so they can't get into the handle geometry.
    return std::isfinite(d) ? std::optional(d) : std::nullopt;
}

// Any side other than left, right and top gets the code for the bottom, so callers must pass a
// valid name.
std::uint8_t axis_info_side_code(std::string_view side) {
    if (side == "left") return 0;
    if (side == "right") return 1;
    if (side == "top") return 2;
    return 3;
}

std::optional<AxisHandleInfo> axis_info_on(const Json& document, const std::vector<OverlayElement>& elements,
                                           double left_pt, double top_pt, const std::string& side,
                                           const chart::ValueScale& scale, double lo, double hi) {
    const std::string line_id = "axisLine-" + side;
    const auto line = std::find_if(elements.begin(), elements.end(), [&](const OverlayElement& e) { return e.id == line_id; });
    if (line == elements.end()) return std::nullopt;
    AxisHandleInfo info;
    info.side = side;
    // Elements are placed in points on the overlay, so the chart's corner is taken off before the
    // conversion. Example: a line at x = 130 with left_pt = 100 gives 30 / 0.75 = 40 px.
    const double x = (line->x - left_pt) / kAxisInfoPtPerPx, y = (line->y - top_pt) / kAxisInfoPtPerPx;
    const std::uint8_t code = axis_info_side_code(side);
    const bool vertical = handles::axis_side_is_vertical(code);
    info.line_start = vertical ? y : x;
    info.line_extent = vertical ? (line->y + line->height - top_pt) / kAxisInfoPtPerPx
                                : (line->x + line->width - left_pt) / kAxisInfoPtPerPx - x;
    const std::string labels = "axes." + side + ".labels.";
    info.preferred_interval = axis_info_number(document, labels + "preferredTickInterval");
    info.custom_interval = axis_info_number(document, labels + "customTickInterval");
    // Without a custom interval in the document the step in use stands in for it, so
    // custom_interval being set doesn't prove that the document has one. It stays empty only when
    // the step isn't above 0 either.
    if (!info.custom_interval && scale.step > 0) info.custom_interval = scale.step;
    info.custom_min = axis_info_number(document, labels + "customMin");
    info.custom_max = axis_info_number(document, labels + "customMax");
    handles::AxisGeometry& g = info.geometry;
    g.lo = lo;
    g.hi = hi;
    // Both ends go through the same scale as the drawn axis, so lo and hi must be values of that
    // scale.
    g.pixel_start = scale.to_pixel(lo);
    g.pixel_end = scale.to_pixel(hi);
    g.side = code;
    g.axis_x = x;
    g.axis_y = y;
    return info;
}

}  // namespace

std::optional<AxisHandleInfo> axis_handles_primary_range(const Json& document, const chart::ChartLayout& layout,
                                                         const std::vector<OverlayElement>& elements, double left_pt,
                                                         double top_pt) {
    const std::string side(chart::side_name(layout.context.model.axes.primary));
    const chart::ValueScale& scale = layout.value_scale;
    return axis_info_on(document, elements, left_pt, top_pt, side, scale, scale.min, scale.max);
}

// Needs both a secondary scale in the layout and an axis with the id "secondaryRange". The first
// side with that id decides: if its line element is missing, the result is empty and no other side
// is tried.
std::optional<AxisHandleInfo> axis_handles_secondary_range(const Json& document, const chart::ChartLayout& layout,
                                                           const std::vector<OverlayElement>& elements,
                                                           double left_pt, double top_pt) {
    if (!layout.secondary_scale) return std::nullopt;
    for (const char* side : {"right", "left", "top", "bottom"}) {
        const Json* id = get_path_value(document, std::string("axes.") + side + ".id");
        if (!id || !id->is_string() || id->get<std::string>() != "secondaryRange") continue;
        const chart::ValueScale& scale = *layout.secondary_scale;
        return axis_info_on(document, elements, left_pt, top_pt, side, scale, scale.min, scale.max);
    }
    return std::nullopt;
}

std::optional<AxisHandleInfo> axis_handles_by_side(const Json& document, const chart::ChartLayout& layout,
                                                   const std::vector<OverlayElement>& elements, double left_pt,
                                                   double top_pt) {
    const chart::ValueScale& scale = layout.value_scale;
    // Applies only when the value scale is horizontal, and then always takes the bottom side.
    if (!scale.horizontal) return std::nullopt;
    // The range is widened to include zero: a minimum of 20 becomes 0, while a minimum of -5 stays
    // -5. The maximum is left as it is.
    return axis_info_on(document, elements, left_pt, top_pt, "bottom", scale, scale.min > 0 ? 0 : scale.min, scale.max);
}

}  // namespace kg::addin::overlay
