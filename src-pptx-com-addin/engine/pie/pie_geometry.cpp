/*
 * Settles a circular dependency: which data labels overflow depends on the pie's size, and the
 * size depends on the room the outside labels need. pie_slices_and_labels breaks the circle with a
 * first geometry that assumes no overflow, followed by at most one correction. Each geometry
 * measures the outside labels, shifts the centre and limits the radius; pie_label_seed later
 * prepares the same labels for placing. Angles run from the top through the right, so the sine
 * gives the sideways part and the cosine the upright part.
 */
#include "src-pptx-com-addin/engine/pie/pie_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/pie/pie_label_options.h"
#include "src-pptx-com-addin/engine/pie/pie_label_text.h"
#include "src-pptx-com-addin/engine/pie/pie_slices.h"
#include "src-pptx-com-addin/engine/pie/pie_value_texts.h"
#include "src-pptx-com-addin/engine/util/js_trig.h"

namespace kg::chart {

namespace {

constexpr double kPieLabelWidthShare = 0.2;  // of the canvas width

// Counts bytes, not characters, which is enough because the result is just compared with 0.
double pie_parts_length(const std::vector<LabelTextPart>& parts) {
    double length = 0;
    for (const LabelTextPart& part : parts) length += static_cast<double>(part.text.size());
    return length;
}

}  // namespace

std::optional<PieLabelExtent> measure_pie_series_label(const text::TextMetrics& metrics,
                                                       const PieOverflowMap& overflow, const PieLabelFonts& fonts,
                                                       double max_width, const PieSlice& slice) {
    const ChartModel& model = metrics.context->model;
    const auto [absolute, percentage] =
        pie_value_texts(pie_number_formats(model.number_formats, model.pie), slice.value, slice.share);
    const std::optional<std::vector<LabelTextPart>> parts =
        pie_series_label_parts(model.pie, slice, overflow, absolute, percentage);
    if (!parts || pie_parts_length(*parts) == 0) return std::nullopt;
    const FittedLabelText fitted =
        fit_label_text(metrics, *parts, std::numeric_limits<double>::infinity(), fonts);
    const double angle = series_label_angle(model.pie, slice.index, slice.start, slice.end);
    PieLabelExtent extent;
    extent.side = angle < std::numbers::pi ? 1 : -1;
    // The text is measured without a width limit and capped afterwards, so a long label reserves
    // at most max_width but keeps its unshortened height.
    extent.width = std::fmin(fitted.width, max_width);
    extent.height = fitted.height;
    // The floor of 0.35 keeps the later division bounded for labels near the top or bottom, where
    // the sine goes to 0.
    extent.horizontal_factor = std::fmax(std::fabs(js_sin(angle)), 0.35);
    extent.vertical_factor = std::fabs(js_cos(angle));
    return extent;
}

PieGeometry pie_geometry(const text::TextMetrics& metrics, const ChartPaddings& paddings,
                         const std::vector<PieSlice>& slices, const PieOverflowMap& overflow) {
    const ChartContext& context = *metrics.context;
    const double W = context.model.canvas_width;
    const double H = context.model.canvas_height;
    const Rect box = named_padding_box(W, H, paddings);
    const double left = box.x;
    const double pw = box.width;
    const double ph = box.height;

    const PieOptions& pie = context.model.pie;
    const std::optional<double> factor = pie.scale_factor;
    // A factor of 0 counts as absent and gives 0.9.
    const double scale = factor && *factor != 0 ? *factor : 0.9;
    double R = std::min(pw, ph) * 0.5 * scale;
    double cx = left + pw * 0.5;
    const double cy = box.y + ph * 0.5;

    if (pie.series_labels_visible || !overflow.empty()) {
        const PieLabelFonts fonts = pie_label_fonts(pie, context.model.data_labels);
        std::vector<PieLabelExtent> extents;
        for (const PieSlice& slice : slices)
            if (std::optional<PieLabelExtent> e = measure_pie_series_label(metrics, overflow, fonts, kPieLabelWidthShare * W, slice))
                extents.push_back(*e);
        if (!extents.empty()) {
            double right_reach = 0, left_reach = 0;
            for (const PieLabelExtent& e : extents) {
                if (e.side > 0) right_reach = std::max(right_reach, e.width + 30);
                if (e.side < 0) left_reach = std::max(left_reach, e.width + 30);
            }
            const double d = right_reach - left_reach;
            // A positive shift means wider labels on the right and moves the pie left. Reaches of
            // 130 and 50 in a plot 400 wide give d = 80 and a shift of 40 - 20 = 20; differences
            // up to a tenth of the plot width move nothing.
            const double shift = std::copysign(std::max(0.0, std::fabs(d) * 0.5 - 0.05 * pw), d);
            double limit = std::numeric_limits<double>::infinity();
            for (const PieLabelExtent& e : extents) {
                // The largest radius that leaves this label its width and a margin of 30 on its
                // side after the shift. Continuing the example, a right label 100 wide with factor
                // 1 allows 20 + 200 - 100 - 30 = 90.
                const double across = (e.side * shift + pw * 0.5 - e.width - 30) / e.horizontal_factor;
                if (!std::isnan(across)) limit = std::min(limit, across);
                // Labels close to the vertical axis sit above or below the pie, so their height
                // limits the radius too.
                if (e.vertical_factor > 0.7) {
                    const double along = (ph * 0.5 - e.height - 15) / e.vertical_factor;
                    if (!std::isnan(along)) limit = std::min(limit, along);
                }
            }
            // The radius never grows here and keeps at least 3/4 of its size: 180 with a limit of
            // 90 becomes 135, not 90.
            R = std::max(0.75 * R, std::min(R, limit));
            // The clamp uses the radius just reduced, so it has to come second; it keeps the
            // shifted circle within the plot's sides.
            cx = std::min(std::max(cx - shift, left + R), left + pw - R);
        }
    }
    const double ratio = pie.inner_radius_ratio.value_or(0);
    // The hole is taken from the final radius and shrinks with the pie; without a ratio it is 0.
    return {cx, cy, R, R * ratio};
}

PieOverflowMap pie_overflow_map(const text::TextMetrics& metrics, const std::vector<PieSlice>& slices,
                                const PieGeometry& geometry) {
    PieOverflowMap overflow;
    for (const PieSlice& slice : slices) {
        PieDataLabelFit fit = fit_pie_data_label(metrics, slice, geometry);
        if (fit.kind == PieDataLabelFitKind::DoesNotFit) overflow.emplace(slice.index, std::move(fit.text));
    }
    return overflow;
}

PieSlicesAndLabels pie_slices_and_labels(const text::TextMetrics& metrics, const ChartPaddings& paddings) {
    PieSlicesAndLabels result;
    result.slices = pie_slices(metrics.context->model.pie_rows, metrics.context->model.pie);
    result.geometry = pie_geometry(metrics, paddings, result.slices, {});
    result.overflow = pie_overflow_map(metrics, result.slices, result.geometry);
    if (result.overflow.empty()) return result;
    const PieGeometry second = pie_geometry(metrics, paddings, result.slices, result.overflow);
    // The vertical centre depends on the box alone and the inner radius follows the outer one, so
    // these two comparisons suffice. When neither differs, the first overflow map still holds.
    if (second.outer_radius <= 0 ||
        (second.outer_radius == result.geometry.outer_radius && second.cx == result.geometry.cx))
        return result;
    result.geometry = second;
    // The map has to match the geometry that is returned, as labels that fitted the first pie may
    // not fit the second. The geometry isn't computed a third time.
    result.overflow = pie_overflow_map(metrics, result.slices, second);
    return result;
}

std::optional<PieLabelSeed> pie_label_seed(const text::TextMetrics& metrics, const PieOverflowMap& overflow,
                                           double max_width, const PieLabelFonts& fonts, PiePartMap& parts,
                                           const PieSlice& slice) {
    const ChartModel& model = metrics.context->model;
    const auto [absolute, percentage] =
        pie_value_texts(pie_number_formats(model.number_formats, model.pie), slice.value, slice.share);
    std::optional<std::vector<LabelTextPart>> label = pie_series_label_parts(model.pie, slice, overflow, absolute, percentage);
    if (!label) return std::nullopt;
    // Unlike the measuring above, the text is fitted to max_width here, so the seed has the size
    // of the label as it will be shown.
    const FittedLabelText fitted = fit_label_text(metrics, *label, max_width, fonts);
    // The parts are moved out only after fitting has read them. A slice without a label returned
    // earlier and leaves no entry.
    parts[slice.index] = std::move(*label);
    PieLabelSeed seed;
    std::tie(seed.dx, seed.dy) = pie_explode_offset(model.pie, slice.index, slice.start, slice.end);
    seed.width = fitted.width;
    seed.height = fitted.height;
    seed.slice = slice.index;
    seed.start = slice.start;
    seed.end = slice.end;
    // The same angle that measure_pie_series_label used, so the label lies on the side where room
    // was made for it.
    seed.angle = series_label_angle(model.pie, slice.index, slice.start, slice.end);
    return seed;
}

}  // namespace kg::chart
