/*
 * Fills an AxisHandleInfo from three sources: the document's settings, the laid-out scale and the
 * axis line among the overlay elements. The three axis_handles_ functions only choose side, scale
 * and range; axis_info_on does the rest and gives nothing when the line element is missing. The
 * ticks are worked out after the range, lengths, intervals and type flags, because they read those
 * fields from the same record. A finished record then serves axis_tick_choices and
 * probe_axis_max_responds, which draws the chart again with a raised maximum and compares the
 * results.
 */
#include "src-pptx-com-addin/ui-model/overlay/model/axis_handle_info.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/engine/axis/tick_steps.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/geometry/edge_band.h"
#include "src-pptx-com-addin/engine/geometry/side.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"
#include "src-pptx-com-addin/handles/axis_bound.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/overlay_shapes.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/guarded_writes.h"
#include "src-pptx-com-addin/ui-model/overlay/model/trial_layouts.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::overlay {

namespace {

// Element boxes come in slide points while the record holds chart pixels, so point distances are
// divided by this: 72 pt become 96 px.
constexpr double kAxisInfoPtPerPx = 0.75;

// A missing path, a value of another type and a non-finite number all give none, so callers treat
// a malformed setting exactly like an absent one.
std::optional<double> axis_info_number(const Json& document, const std::string& path) {
    const Json* v = get_path_value(document, path);
    if (!v || !v->is_number()) return std::nullopt;
    const double d = v->get<double>();
    return std::isfinite(d) ? std::optional(d) : std::nullopt;
}

// The numbering has to agree with the side codes handles::AxisGeometry and axis_side_is_vertical
// work with. Any string other than the three tested gives 3, the code used for "bottom".
std::uint8_t axis_info_side_code(std::string_view side) {
    if (side == "left") return 0;
    if (side == "right") return 1;
    if (side == "top") return 2;
    return 3;
}

constexpr double kAxisInfoDefaultFontPx = 15.9996;

// The room one tick label takes along the axis.
double axis_info_label_slot(const Json& document, const chart::ChartLayout& layout, const std::string& side,
                            bool vertical, double lo, double hi) {
    const std::string labels = "axes." + side + ".labels";
    const double font_px = axis_info_number(document, labels + ".fontSize").value_or(kAxisInfoDefaultFontPx / 1.3333) * 1.3333;
    // Labels on a vertical axis stack by height, so their text does not matter and the font
    // settings below are not read. With the default font the slot is 15.9996 * 1.2, about 19.2 px.
    if (vertical) return font_px * 1.2;
    const Json* family_value = get_path_value(document, labels + ".fontFamily");
    const std::string family =
        family_value && family_value->is_string() ? family_value->get<std::string>() : std::string("Arial");
    const Json* format_value = get_path_value(document, labels + ".numberFormat");
    const Json format = format_value ? *format_value : Json(nullptr);
    chart::text::TextMetrics metrics;
    // The measuring needs the layout's context, so it is set before the first measure_width call.
    // The pointer borrows from the layout, which outlives this local object.
    metrics.context = &layout.context;
    double widest = 0;
    // Three samples stand in for all labels: a range of 0 to 100 measures the texts of 0, 50 and
    // 100. If the widest takes 25 px, the slot is 30 px. The font size replaces a width of 0 so
    // that the slot does not collapse.
    for (double v : {lo, (lo + hi) / 2, hi})
        widest = std::max(widest, metrics.measure_width(chart::format_number(v, format), font_px, family));
    return 1.2 * (widest > 0 ? widest : font_px);
}

// The plot's extent along the axis less the chart paddings' requests at its ends.
double axis_info_available_length(const chart::ChartLayout& layout, bool vertical, bool whole_plot) {
    const chart::ChartPaddings& p = layout.paddings;
    // A horizontal axis loses the left and right paddings whatever whole_plot says; the flag
    // matters only for a vertical axis, where it keeps the full plot height.
    if (!vertical)
        return p.plot_width - chart::padding_entry(p.bands.left, "leftChartPadding").size -
               chart::padding_entry(p.bands.right, "rightChartPadding").size;
    if (whole_plot) return p.plot_height;
    return p.plot_height - chart::padding_entry(p.bands.top, "topChartPadding").size -
           chart::padding_entry(p.bands.bottom, "bottomChartPadding").size;
}

std::vector<double> axis_info_ticks(const AxisHandleInfo& info) {
    const handles::AxisGeometry& g = info.geometry;
    const std::vector<double> steps = axis_tick_choices(info);
    // The negated comparison also turns away a range with a NaN end, besides an empty or reversed
    // one. Without a candidate step there is nothing to choose from, so the axis gets no ticks.
    if (steps.empty() || !(g.hi > g.lo)) return {};
    const double step = chart::choose_tick_step_from_data(
        g.lo, g.hi, info.available_length, info.label_slot,
        {info.preferred_interval.has_value(), info.preferred_interval.value_or(0)},
        {info.custom_interval.has_value(), info.custom_interval.value_or(0)}, info.type_flags.scatter_like,
        info.type_flags.hundred_percent_scaled);
    // The ticks a preview of the axis draws, at the step the engine chooses:
    // that choice already weighs the axis's own intervals (a preferred
    // interval too dense for the axis is not taken), so they are not passed
    // again.
    if (!(step > 0)) return {};
    AxisPreviewScale preview;
    preview.automatic_interval = step;
    preview.range_a = g.lo;
    preview.range_b = g.hi;
    return axis_preview_tick_values(preview);
}

// Gathers the record for one side. The scale supplies step and pixel positions, while lo and hi
// are passed separately because a caller may widen the range beyond the scale's own minimum.
std::optional<AxisHandleInfo> axis_info_on(const Json& document, const chart::ChartLayout& layout,
                                           const std::vector<OverlayElement>& elements, double left_pt, double top_pt,
                                           const std::string& side, const chart::ValueScale& scale, double lo,
                                           double hi, std::string_view axis_id, bool whole_plot = false) {
    const std::string line_id = "axisLine-" + side;
    const auto line = std::find_if(elements.begin(), elements.end(), [&](const OverlayElement& e) { return e.id == line_id; });
    if (line == elements.end()) return std::nullopt;
    AxisHandleInfo info;
    info.side = side;
    const double x = (line->x - left_pt) / kAxisInfoPtPerPx, y = (line->y - top_pt) / kAxisInfoPtPerPx;
    const std::uint8_t code = axis_info_side_code(side);
    const bool vertical = handles::axis_side_is_vertical(code);
    // The extent differs by direction: a vertical axis stores its bottom y, a horizontal one its
    // length. A line from y 30 to 230 px gives 30 and 230, whereas one from x 30 to 230 px gives
    // 30 and 200.
    info.line_start = vertical ? y : x;
    info.line_extent = vertical ? (line->y + line->height - top_pt) / kAxisInfoPtPerPx
                                : (line->x + line->width - left_pt) / kAxisInfoPtPerPx - x;
    const std::string labels = "axes." + side + ".labels.";
    info.preferred_interval = axis_info_number(document, labels + "preferredTickInterval");
    info.custom_interval = axis_info_number(document, labels + "customTickInterval");
    // The document's own interval wins; the layout's step only fills the gap. This has to come
    // before axis_info_ticks, which hands custom_interval to the step choice and would otherwise
    // see none.
    if (!info.custom_interval && scale.step > 0) info.custom_interval = scale.step;
    info.custom_min = axis_info_number(document, labels + "customMin");
    info.custom_max = axis_info_number(document, labels + "customMax");
    handles::AxisGeometry& g = info.geometry;
    g.lo = lo;
    g.hi = hi;
    g.pixel_start = scale.to_pixel(lo);
    g.pixel_end = scale.to_pixel(hi);
    g.side = code;
    g.axis_x = x;
    g.axis_y = y;
    info.available_length = axis_info_available_length(layout, vertical, whole_plot);
    info.label_slot = axis_info_label_slot(document, layout, side, vertical, lo, hi);
    info.type_flags = layout.context.model.type_flags;
    // Reads geometry, available_length, label_slot, type_flags and both intervals from the record,
    // so this call must stay below the lines that set them.
    info.ticks = axis_info_ticks(info);
    const Json* type = get_path_value(document, "chartType");
    const std::string chart_type = type && type->is_string() ? type->get<std::string>() : std::string("stackedBar");
    // The secondary axis of a combo chart is ruled out before the general rule is asked. A
    // document without a chartType string is judged as "stackedBar".
    info.draggable = !(axis_id == "secondaryRange" && chart_type == "combo") &&
                     handles::range_axis_draggable(chart_type, axis_id);
    // A maximum of 100 with a step of 20 gives a probe at 140. The finite check leaves the probe
    // unset when the sum overflows, and probe_axis_max_responds then answers false.
    if (scale.step > 0 && std::isfinite(hi + 2 * scale.step)) info.probe_max = hi + 2 * scale.step;
    return info;
}

}  // namespace

std::optional<AxisHandleInfo> axis_handles_primary_range(const Json& document, const chart::ChartLayout& layout,
                                                         const std::vector<OverlayElement>& elements, double left_pt,
                                                         double top_pt) {
    // The side is taken from the laid-out model rather than from the document's axis ids, so it
    // matches the scale used here.
    const std::string side(chart::side_name(layout.context.model.axes.primary));
    const chart::ValueScale& scale = layout.value_scale;
    return axis_info_on(document, layout, elements, left_pt, top_pt, side, scale, scale.min, scale.max,
                        "primaryRange");
}

std::optional<AxisHandleInfo> axis_handles_secondary_range(const Json& document, const chart::ChartLayout& layout,
                                                           const std::vector<OverlayElement>& elements,
                                                           double left_pt, double top_pt) {
    if (!layout.secondary_scale) return std::nullopt;
    // The first side that carries the id settles the result: if its line element is missing, the
    // answer is none and the remaining sides are not tried.
    for (const char* side : {"right", "left", "top", "bottom"}) {
        const Json* id = get_path_value(document, std::string("axes.") + side + ".id");
        if (!id || !id->is_string() || id->get<std::string>() != "secondaryRange") continue;
        const chart::ValueScale& scale = *layout.secondary_scale;
        return axis_info_on(document, layout, elements, left_pt, top_pt, side, scale, scale.min, scale.max,
                            "secondaryRange", true);
    }
    return std::nullopt;
}

std::optional<AxisHandleInfo> axis_handles_by_side(const Json& document, const chart::ChartLayout& layout,
                                                   const std::vector<OverlayElement>& elements, double left_pt,
                                                   double top_pt) {
    const chart::ValueScale& scale = layout.value_scale;
    if (!scale.horizontal) return std::nullopt;
    // A scale from 20 to 100 is recorded as 0 to 100, and one from -10 to 100 keeps its -10. The
    // pixel start, label slot and ticks follow from this widened range.
    return axis_info_on(document, layout, elements, left_pt, top_pt, "bottom", scale, scale.min > 0 ? 0 : scale.min,
                        scale.max, "primaryRange");
}

bool probe_axis_max_responds(const Json& document, const AxisHandleInfo& info) {
    if (!info.probe_max) return false;
    Json raised = document;
    // A true return means the write was refused. Testing it on the copy before drawing anything
    // spares both drawings in that case.
    if (write_custom_bound(raised, "axes." + info.side + ".labels.customMax", Json(*info.probe_max))) return false;
    Result<chart::ChartDrawing> before = drawing_from_document_value(document);
    if (!before.ok()) return false;
    // A document that already holds that maximum draws as it stands.
    const std::optional<chart::ChartDrawing> after = drawing_reusing_base(document, before.value(), raised);
    if (!after) return false;
    // Elements are compared as a whole, so a difference in any of them counts as a response, not
    // only one in the axis labels.
    return before.value().elements != after->elements;
}

// Also called by axis_info_ticks while the record is still being filled, so it may read only the
// range, length, slot and type flags, which are set by then.
std::vector<double> axis_tick_choices(const AxisHandleInfo& info) {
    return chart::tick_step_choices(info.geometry.lo, info.geometry.hi, info.available_length, info.label_slot,
                                    info.type_flags.scatter_like, info.type_flags.hundred_percent_scaled);
}

}  // namespace kg::addin::overlay
