/*
 * Decides, slice by slice, which label text a pie shows and where it may go. pie_data_label_text
 * yields the text of the inside label, and fit_pie_data_label looks for a place for it in the
 * ring. The slices in the overflow map then get their data-label parts from
 * pie_series_label_parts, which builds the outside label. Both kinds of label share one visibility
 * threshold and the per-slice overrides in PieOptions.
 */
#include "src-pptx-com-addin/engine/pie/pie_label_options.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/pie/pie_label_text.h"
#include "src-pptx-com-addin/engine/util/js_trig.h"

namespace kg::chart {

namespace {

// A slice spanning this much or more is the whole circle (2 pi less a millionth).
constexpr double kPieWholeCircleSpan = 6.283184307179586;
// Used radially as it stands and, divided by the corner's distance, as an angle.
constexpr double kPieRingMargin = 1.5;

double pie_label_threshold(const PieOptions& pie) { return pie.label_threshold.value_or(0); }

// A corner of a candidate box lies in the ring and, for a partial slice,
// inside the slice's angles with the arc margin.
bool corner_inside_slice(double x, double y, const PieSlice& slice, const PieGeometry& g) {
    // Corners are relative to the pie centre, with y growing downwards.
    const double d = std::hypot(x, y);
    // The negated comparison also rejects a corner whose distance is NaN.
    if (!(d >= g.inner_radius + kPieRingMargin && d <= g.outer_radius - kPieRingMargin)) return false;
    if (slice.end - slice.start >= kPieWholeCircleSpan) return true;
    // Zero is straight up and angles grow clockwise. atan2 gives negative values for the left
    // half, so a corner straight left reads -1.57 and becomes 4.71, which lies inside a slice from
    // 3.5 to 5.
    double angle = std::atan2(x, -y);
    if (angle < slice.start - 0.000000001) angle += 2 * std::numbers::pi;
    // At 60 px from the centre 1.5 px of arc is 0.025 radians. The floor of 1 keeps the division
    // bounded close to the centre.
    const double margin = kPieRingMargin / std::max(d, 1.0);
    return angle >= slice.start + margin && angle <= slice.end - margin;
}

}  // namespace

std::optional<std::string> pie_data_label_text(const PieOptions& pie, const DataLabelOptions& data_labels,
                                               const PieNumberFormats& formats, const PieSlice& slice) {
    // Written as a negated <= so that a NaN share or threshold gives no label.
    if (!data_labels.shown_for(slice.index) || !(pie_label_threshold(pie) <= slice.share)) return std::nullopt;
    if (pie.slice(slice.index).data_label_hidden) return std::nullopt;
    const auto [absolute, percentage] = pie_value_texts(formats, slice.value, slice.share);
    std::string text;
    for (const LabelTextPart& part : label_text_parts(pie.data_label_parts, slice.name, absolute, percentage))
        text += part.text;
    if (text.empty()) return std::nullopt;
    return text;
}

std::optional<std::string> pie_data_label_text(const Json& document, const PieSlice& slice) {
    const PieOptions pie = read_pie_options(document);
    return pie_data_label_text(pie, read_data_label_options(document), pie_number_formats(document, pie), slice);
}

PieDataLabelFit fit_pie_data_label(const text::TextMetrics& metrics, const PieSlice& slice,
                                   const PieGeometry& geometry) {
    const ChartModel& model = metrics.context->model;
    std::optional<std::string> text =
        pie_data_label_text(model.pie, model.data_labels, pie_number_formats(model.number_formats, model.pie), slice);
    // The default kind None keeps "no label wanted" apart from DoesNotFit.
    if (!text) return {};
    const PieLabelFonts fonts = pie_label_fonts(model.pie, model.data_labels);
    const auto [text_width, text_height] = measure_text_box(metrics, *text, fonts.data_size, fonts.data_family);
    const double width = text_width + 2;
    const double height = text_height + 1;
    // Slice angles start at the top, cosine and sine at the right, hence the quarter turn: a slice
    // from 0 to pi has its middle direction at 0, pointing right.
    const double middle = (slice.start + slice.end) / 2 - std::numbers::pi / 2;
    const double ux = js_cos(middle);
    const double uy = js_sin(middle);
    const double r = geometry.inner_radius;
    const double R = geometry.outer_radius;
    // With radii 50 and 100 the box is centred at 90 first, then at 75; the outer place wins when
    // both fit.
    for (const double distance : {r + 0.8 * (R - r), (r + R) / 2}) {
        const double left = ux * distance - width / 2;
        const double top = uy * distance - height / 2;
        const bool fits = corner_inside_slice(left, top, slice, geometry) &&
                          corner_inside_slice(left + width, top, slice, geometry) &&
                          corner_inside_slice(left, top + height, slice, geometry) &&
                          corner_inside_slice(left + width, top + height, slice, geometry);
        if (fits) return {PieDataLabelFitKind::Fits, std::move(*text), {left, top, width, height}};
    }
    // The loop moves the text only when it returns, so it is still whole here and goes out with an
    // empty box.
    return {PieDataLabelFitKind::DoesNotFit, std::move(*text), {}};
}

std::optional<std::vector<LabelTextPart>> pie_series_label_parts(const PieOptions& pie, const PieSlice& slice,
                                                                 const PieOverflowMap& overflow,
                                                                 std::string_view absolute,
                                                                 std::string_view percentage) {
    bool shown = pie.series_labels_visible && pie_label_threshold(pie) <= slice.share;
    if (shown && pie.slice(slice.index).series_label_hidden) shown = false;
    // An overflowed data label forces an outside label even where series labels are off, hidden or
    // below the threshold.
    const bool overflowed = overflow.contains(slice.index);
    if (!shown && !overflowed) return std::nullopt;

    std::vector<std::string> names;
    if (shown) names = pie.series_label_parts;
    // Names already present are not repeated: {a, b} followed by {b, c} gives {a, b, c}.
    if (overflowed) {
        for (const std::string& name : pie.data_label_parts)
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    std::vector<LabelTextPart> parts = label_text_parts(names, slice.name, absolute, percentage);
    // fit_label_text measures parts with this flag in the data font; the shortenable name keeps
    // the series font.
    if (overflowed && !shown) {
        for (LabelTextPart& part : parts)
            if (!part.shortenable) part.value_font = true;
    }
    return parts;
}

std::optional<std::pair<double, double>> pie_label_manual_offset(const PieOptions& pie, std::uint32_t slice_index,
                                                                 double width_reference, double height_reference) {
    const PieSliceOverride& entry = pie.slice(slice_index);
    // NaN references fall back to 1 as well.
    const double w = std::fmax(width_reference, 1);
    const double h = std::fmax(height_reference, 1);
    const std::optional<double> dx_ratio = entry.dx_ratio;
    const std::optional<double> dy_ratio = entry.dy_ratio;
    // One ratio is enough and the missing one counts as 0: a dxRatio of 0.1 on a reference of 400
    // moves the label 40 px across. Ratios win over stored pixels.
    if (dx_ratio) return std::pair{*dx_ratio * w, dy_ratio.value_or(0) * h};
    if (dy_ratio) return std::pair{0.0, *dy_ratio * h};
    const std::optional<double> dx = entry.dx;
    const std::optional<double> dy = entry.dy;
    // Pixels count only as a pair; a lone dx or dy gives no offset.
    if (dx && dy) return std::pair{*dx, *dy};
    return std::nullopt;
}

}  // namespace kg::chart
