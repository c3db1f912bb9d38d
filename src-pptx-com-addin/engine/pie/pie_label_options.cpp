#include "engine/pie/pie_label_options.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/json/json_read.h"
#include "engine/model/chart_context.h"
#include "engine/pie/pie_label_text.h"
#include "engine/util/js_trig.h"

namespace kg::engine {

namespace {

// A slice spanning this much or more is the whole circle (2 pi less a millionth).
constexpr double kPieWholeCircleSpan = 6.283184307179586;
constexpr double kPieRingMargin = 1.5;

double pie_label_threshold(const Json& document) {
    return json_number(json_path(document, {"pie", "labelVisibilityThreshold"})).value_or(0);
}

bool pie_data_labels_on(const Json& document, std::uint32_t index) {
    const Json& visible = json_path(document, {"annotations", "dataLabels", "visible"});
    if (visible.is_array()) return json_is_true(json_element(visible, index));
    return json_is_true(visible);
}

// A corner of a candidate box lies in the ring and, for a partial slice,
// inside the slice's angles with the arc margin.
bool corner_inside_slice(double x, double y, const PieSlice& slice, const PieGeometry& g) {
    const double d = std::hypot(x, y);
    if (!(d >= g.inner_radius + kPieRingMargin && d <= g.outer_radius - kPieRingMargin)) return false;
    if (slice.end - slice.start >= kPieWholeCircleSpan) return true;
    double angle = std::atan2(x, -y);
    if (angle < slice.start - 0.000000001) angle += 2 * std::numbers::pi;
    const double margin = kPieRingMargin / std::max(d, 1.0);
    return angle >= slice.start + margin && angle <= slice.end - margin;
}

}  // namespace

std::optional<std::string> pie_data_label_text(const Json& document, const PieNumberFormats& formats,
                                               const PieSlice& slice) {
    if (!pie_data_labels_on(document, slice.index) || !(pie_label_threshold(document) <= slice.share)) return std::nullopt;
    const Json& override_entry = pie_slice_override(json_path(document, {"pie", "dataLabels", "overrides"}), slice.index);
    if (json_is_false(json_member(override_entry, "visible"))) return std::nullopt;
    const auto [absolute, percentage] = pie_value_texts(formats, slice.value, slice.share);
    const std::vector<std::string> names = label_parts(json_path(document, {"annotations", "dataLabels"}), false);
    std::string text;
    for (const LabelTextPart& part : label_text_parts(names, slice.name, absolute, percentage)) text += part.text;
    if (text.empty()) return std::nullopt;
    return text;
}

std::optional<std::string> pie_data_label_text(const Json& document, const PieSlice& slice) {
    return pie_data_label_text(document, pie_number_formats(document), slice);
}

PieDataLabelFit fit_pie_data_label(const text::TextMetrics& metrics, const PieSlice& slice,
                                   const PieGeometry& geometry) {
    const Json& document = metrics.context->document();
    std::optional<std::string> text = pie_data_label_text(document, slice);
    if (!text) return {};
    const PieLabelFonts fonts = pie_label_fonts(document);
    const auto [text_width, text_height] = measure_text_box(metrics, *text, fonts.data_size, fonts.data_family);
    const double width = text_width + 2;
    const double height = text_height + 1;
    const double middle = (slice.start + slice.end) / 2 - std::numbers::pi / 2;
    const double ux = js_cos(middle);
    const double uy = js_sin(middle);
    const double r = geometry.inner_radius;
    const double R = geometry.outer_radius;
    for (const double distance : {r + 0.8 * (R - r), (r + R) / 2}) {
        const double left = ux * distance - width / 2;
        const double top = uy * distance - height / 2;
        const bool fits = corner_inside_slice(left, top, slice, geometry) &&
                          corner_inside_slice(left + width, top, slice, geometry) &&
                          corner_inside_slice(left, top + height, slice, geometry) &&
                          corner_inside_slice(left + width, top + height, slice, geometry);
        if (fits) return {PieDataLabelFitKind::Fits, std::move(*text), {left, top, width, height}};
    }
    return {PieDataLabelFitKind::DoesNotFit, std::move(*text), {}};
}

std::optional<std::vector<LabelTextPart>> pie_series_label_parts(const Json& document, const PieSlice& slice,
                                                                 const PieOverflowMap& overflow,
                                                                 std::string_view absolute,
                                                                 std::string_view percentage) {
    const Json& series_labels = json_member(document, "seriesLabels");
    bool shown = json_is_true(json_member(series_labels, "visible")) && pie_label_threshold(document) <= slice.share;
    if (shown) {
        const Json& visible = json_member(pie_slice_override(json_member(series_labels, "overrides"), slice.index), "visible");
        if (json_is_false(visible)) shown = false;
    }
    const bool overflowed = overflow.contains(slice.index);
    if (!shown && !overflowed) return std::nullopt;

    std::vector<std::string> names;
    if (shown) names = label_parts(series_labels, true);
    if (overflowed) {
        for (std::string& name : label_parts(json_path(document, {"annotations", "dataLabels"}), false))
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    std::vector<LabelTextPart> parts = label_text_parts(names, slice.name, absolute, percentage);
    if (overflowed && !shown) {
        for (LabelTextPart& part : parts)
            if (!part.shortenable) part.value_font = true;
    }
    return parts;
}

std::optional<std::pair<double, double>> pie_label_manual_offset(const Json& document, std::uint32_t slice_index,
                                                                 double width_reference, double height_reference) {
    const Json& entry = pie_slice_override(json_path(document, {"pie", "labels", "overrides"}), slice_index);
    // NaN references fall back to 1 as well.
    const double w = std::fmax(width_reference, 1);
    const double h = std::fmax(height_reference, 1);
    const std::optional<double> dx_ratio = json_number(json_member(entry, "dxRatio"));
    const std::optional<double> dy_ratio = json_number(json_member(entry, "dyRatio"));
    if (dx_ratio) return std::pair{*dx_ratio * w, dy_ratio.value_or(0) * h};
    if (dy_ratio) return std::pair{0.0, *dy_ratio * h};
    const std::optional<double> dx = json_number(json_member(entry, "dx"));
    const std::optional<double> dy = json_number(json_member(entry, "dy"));
    if (dx && dy) return std::pair{*dx, *dy};
    return std::nullopt;
}

}  // namespace kg::engine
