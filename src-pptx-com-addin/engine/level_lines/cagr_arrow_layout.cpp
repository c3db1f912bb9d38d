/*
 * Lays out each CAGR arrow as a line, a head, a rate label and a set of handles. The ends start at
 * the column levels and are then moved off the end labels, limited in slope, cleared of the
 * columns between and shifted by the entry's offsets, each step working on the result of the one
 * before. A given placement then replaces the drawn ends and the label position, while the rate
 * text and the base values in the handles still come from the layout's own steps. Arrows that the
 * placement cannot place, or whose ends are not finite, are left out.
 */
#include "src-pptx-com-addin/engine/level_lines/cagr_arrow_layout.h"

#include <cmath>
#include <tuple>

#include "src-pptx-com-addin/engine/annotations/cagr_texts.h"
#include "src-pptx-com-addin/engine/annotations/label_lines.h"
#include "src-pptx-com-addin/engine/annotations/line_styles.h"
#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/engine/level_lines/anchor_points.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_anchors.h"

namespace kg::chart {
namespace {

using annotations::AnnotationHandle;

// Here `along` is the category position and `across` the value pixel, so (30, 80) becomes x 80, y
// 30 on a horizontal chart. The records' `label_across` is the other way round: it is measured on
// the category axis.
std::pair<double, double> cagr_point(double along, double across, bool horizontal) {
    return horizontal ? std::pair{across, along} : std::pair{along, across};
}

annotations::ArrowEndpointRef cagr_endpoint_ref(const Endpoint& endpoint) {
    if (const auto* row = std::get_if<SeriesRowEndpoint>(&endpoint)) return {true, row->row};
    return {};
}

std::optional<std::size_t> cagr_series_row(const Endpoint& endpoint) {
    if (const auto* row = std::get_if<SeriesRowEndpoint>(&endpoint)) return static_cast<std::size_t>(row->row);
    return std::nullopt;
}

// The category pitch the slope is measured over.
double cagr_category_pitch(const AnnotationContext& context, std::uint64_t a, std::uint64_t b) {
    const ChartLayout& layout = *context.layout;
    const ChartModel& model = layout.context.model;
    if (context.waterfall_columns) {
        const auto centre = [&](std::uint64_t c) {
            // A column outside the spans gives NaN, which passes through to the caller; its `g >
            // 0` test then fails and a pitch of 1 is used.
            return c < context.span_starts.size() ? context.span_starts[c] + context.span_widths[c] / 2 : std::nan("");
        };
        // The mean distance per column step: centres at 40 and 160 that are 3 columns apart give
        // 40. The floor of 1 prevents a division by zero.
        const double steps = std::fabs(static_cast<double>(b) - static_cast<double>(a));
        return std::fabs(centre(b) - centre(a)) / std::fmax(steps, 1);
    }
    if (model.horizontal) return context.bar_width;
    const double count = static_cast<double>(model.category_count());
    return (model.canvas_width - layout.paddings.bands.left.total - layout.paddings.bands.right.total) / count;
}

double cagr_offset(double base, std::optional<double> o, bool horizontal, double canvas_width) {
    if (!o) return base;
    // The upper bound is applied last and wins. With a base of 100, an offset of 80 stops at 150
    // and one of -200 stops at 10. An end without an offset is not clamped at all.
    if (!horizontal) return std::fmin(base + 50, std::fmax(base + *o, 10));
    // A canvas narrower than 20 px leaves no range to clamp into: the end moves freely.
    if (canvas_width - 10 < 10) return base + *o;
    return std::fmin(std::fmax(base + *o, 10), canvas_width - 10);
}

}  // namespace

// Brings a too steep arrow down to the limit by moving one end outward, never inward: the lower
// end goes up, or on horizontal charts the end further left goes right. With a rise of 50,
// vertical ends at 200 and 100 become 150 and 100. The absolute run makes arrows that point
// backwards behave alike.
std::pair<double, double> limit_cagr_slope(double e, double f, double h, bool horizontal) {
    const double rise = std::fabs(h) * kCagrSlopeLimit;
    if (!horizontal) {
        if (e - f > rise) e = f + rise;
        else if (f - e > rise) f = e + rise;
        return {e, f};
    }
    if (f - e > rise) e = f - rise;
    else if (e - f > rise) f = e - rise;
    return {e, f};
}

std::vector<annotations::AnnotationShape> layout_cagr_arrows(const AnnotationContext& context,
                                                             const ArrowPlacement* placement) {
    std::vector<annotations::AnnotationShape> shapes;
    // Both pointers are dereferenced below, so a context lacking either gives no shapes.
    if (context.layout == nullptr || context.metrics == nullptr) return shapes;
    const ChartLayout& layout = *context.layout;
    const ChartContext& chart = layout.context;
    const ChartModel& model = chart.model;
    const bool horizontal = model.horizontal;
    const auto value_pixel = [&](double v) { return layout.value_scale.to_pixel(v); };

    for (const ArrowEntry& arrow : annotation_entries(model.annotations.cagrs, model.category_count())) {
        const ArrowAnnotation& entry = *arrow.entry;
        const AnnotationStyle& style = entry.style;
        const std::uint64_t a = arrow.start, b = arrow.end;
        const auto pair = series_pair(chart, entry);
        const Endpoint start_end = pair ? Endpoint{SeriesRowEndpoint{pair->first}} : Endpoint{ColumnTotalEndpoint{}};
        const Endpoint end_end = pair ? Endpoint{SeriesRowEndpoint{pair->second}} : Endpoint{ColumnTotalEndpoint{}};
        const double start_value = endpoint_value(context, a, start_end);
        const double end_value = endpoint_value(context, b, end_end);
        // The ends stand where the columns end on the value axis; the rate
        // counts the columns' values.
        const double start_level = endpoint_level(context, a, start_end);
        const double end_level = endpoint_level(context, b, end_end);
        // The plain pixels are kept unchanged for the first two handles, which sit at the column
        // ends and not at the arrow's.
        const double plain_e = value_pixel(start_level), plain_f = value_pixel(end_level);
        const double sign = horizontal ? -1 : 1;
        double e = plain_e + sign * endpoint_label_offset(context, start_level, a, start_end);
        double f = plain_f + sign * endpoint_label_offset(context, end_level, b, end_end);

        // Within one column the run would be 0, the allowed rise 0 too, and the limit would force
        // both ends to the same level.
        if (a != b) {
            const double g = cagr_category_pitch(context, a, b);
            // The indexes are converted before the subtraction because they are unsigned and an
            // arrow may run backwards.
            const double h = (static_cast<double>(b) - static_cast<double>(a)) * (g > 0 ? g : 1);
            std::tie(e, f) = limit_cagr_slope(e, f, h, horizontal);
        }
        const std::uint64_t low = std::min(a, b), high = std::max(a, b);
        if (const auto v = between_columns_extreme(context, low, high, pair, false,
                                                   horizontal ? ExtremeFold::Max : ExtremeFold::Min)) {
            // Both ends are held to the same extreme, which can flatten the line but not steepen
            // it, so the slope limit still holds: 120 and 80 against 90 become 90 and 80.
            e = horizontal ? std::fmax(e, *v) : std::fmin(e, *v);
            f = horizontal ? std::fmax(f, *v) : std::fmin(f, *v);
        }
        // The entry's offsets come after the slope limit and the clearing, so they may override
        // both. `e` and `f` stay as the bases that the handles report.
        double e2 = cagr_offset(e, entry.start_y_offset, horizontal, model.canvas_width);
        double f2 = cagr_offset(f, entry.end_y_offset, horizontal, model.canvas_width);
        double pa = category_anchor_position(context, a, cagr_series_row(start_end));
        double pb = category_anchor_position(context, b, cagr_series_row(end_end));
        double q = 0.5;
        if (placement) {
            // The geometry's ends and label place the arrow; its value
            // coordinates are negated on horizontal charts.
            const KeyedCagrRecord* record = placement->cagr(arrow.key);
            if (!record) continue;
            // The record already carries its push and label fraction, so the geometry returns the
            // arrow in its final lane.
            const SlopedArrowGeometry g = sloped_arrow_geometry(*placement->map, sloped_arrow_of(record->record));
            if (g.side == kSlopedArrowMissing) continue;
            pa = g.start_x;
            pb = g.end_x;
            e2 = horizontal ? -g.start_y : g.start_y;
            f2 = horizontal ? -g.end_y : g.end_y;
            q = g.label_position;
        }
        // Tested before anything is built, so that no NaN reaches a path, label or handle.
        if (!std::isfinite(e2) || !std::isfinite(f2) || !std::isfinite(pa) || !std::isfinite(pb)) continue;
        const std::string rate = annotations::cagr_label_text(chart, style, start_value, end_value,
                                                              std::fabs(static_cast<double>(b) - static_cast<double>(a)));

        annotations::AnnotationBuilder builder = annotations::new_annotation_builder(chart, arrow.key, style);
        const double lw = builder.line_width;
        const auto [sx, sy] = cagr_point(pa, e2, horizontal);
        const auto [tx, ty] = cagr_point(pb, f2, horizontal);
        const double dx = tx - sx, dy = ty - sy;
        const double length_sq = dx * dx + dy * dy;
        const double length = std::sqrt(length_sq);
        // Ends that coincide give a zero direction instead of a division by zero; the head then
        // shrinks to a point.
        const double ux = length_sq > 0 ? dx / length : 0, uy = length_sq > 0 ? dy / length : 0;
        const double head = annotations::arrow_head_length(lw);
        // The line stops at the base of the head so that its stroke does not show beside the tip.
        // With a line width of 2 and a head length of 10, `stop` is (0.8 + 6) * 1.18 = 8.024 and
        // the half width `w` is (1 + 8) * 1.18 * 0.5 = 5.31.
        const double stop = (0.4 * lw + 0.6 * head) * 1.18;
        const double bx = tx - stop * ux, by = ty - stop * uy;
        const double w = (0.5 * lw + 0.8 * head) * 1.18 * 0.5;
        // The direction turned by a right angle and scaled to the half width gives the step from
        // the base's centre to its corners.
        const double px = -uy * w, py = ux * w;
        annotations::add_annotation_path(
            builder, "line", {PathCommand::move_to(sx, sy), PathCommand::line_to(bx, by)}, lw,
            annotations::dash_pattern_for_line_style(style.line_style.value_or("solid")), false);
        annotations::add_annotation_path(builder, "head",
                                         {PathCommand::move_to(tx, ty), PathCommand::line_to(bx - px, by - py),
                                          PathCommand::line_to(bx + px, by + py), PathCommand::close()},
                                         0, std::nullopt, true);
        const auto lines = annotations::annotation_label_font(*context.metrics, style, arrow_kind_word(ArrowKind::Cagr), "", rate, sy + q * dy);
        annotations::add_label_box(builder, lines, sx + q * dx, "middle", annotations::label_shape(style));

        // The builder is moved from here, so paths and labels must be added before this call and
        // handles to the finished shape after it.
        annotations::AnnotationShape shape = annotations::finish_annotation(std::move(builder));
        const double start_offset = entry.start_y_offset.value_or(0);
        const double end_offset = entry.end_y_offset.value_or(0);
        const annotations::ArrowEndHandle ends{a, cagr_endpoint_ref(start_end), b, cagr_endpoint_ref(end_end), true, true};
        annotations::ArrowEndHandle end_handle = ends;
        end_handle.is_start = false;
        const auto at = [&](double along, double across) { return cagr_point(along, across, horizontal); };
        const auto add = [&](annotations::AnnotationHandleKind kind, std::pair<double, double> p) {
            shape.handles.push_back(AnnotationHandle{std::move(kind), p.first, p.second});
        };
        // These two handles ignore label offsets, entry offsets and lanes, and mark the column
        // ends themselves.
        add(ends, at(category_anchor_position(context, a, cagr_series_row(start_end)), plain_e));
        add(end_handle, at(category_anchor_position(context, b, cagr_series_row(end_end)), plain_f));
        // The end handles stand 10 px beyond the arrow: ends at 100 and 300 put them at 90 and
        // 310, and ends at the same position still get handles 20 px apart. They carry the base
        // without the offset, so the two can be told apart.
        add(annotations::CagrEndHandle{e, start_offset, true}, at(pa + (pa <= pb ? -10 : 10), e2));
        add(annotations::CagrEndHandle{f, end_offset, false}, at(pb + (pb >= pa ? 10 : -10), f2));
        // A quarter of the way along keeps this handle away from the middle, where the label
        // stands by default.
        add(annotations::CagrBothHandle{e, f, start_offset, end_offset}, {sx + dx / 4, sy + dy / 4});
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

}  // namespace kg::chart
