/*
 * Turns difference-arrow entries into bracket shapes. Positions are worked out as p along the
 * category axis and e or k along the value axis, and a small helper swaps them into x and y for
 * horizontal charts just before drawing. Entries are filtered first, then get shared offsets; both
 * ends are moved past their labels, and the connector k is placed beyond them and clamped. The
 * arrow geometry may then replace those coordinates, but not the label texts, before paths, label
 * and handles are built. Line charts use column sums for the label and the top points for the
 * ends.
 */
#include "src-pptx-com-addin/engine/level_lines/difference_arrow_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/annotations/label_lines.h"
#include "src-pptx-com-addin/engine/annotations/line_styles.h"
#include "src-pptx-com-addin/engine/annotations/value_texts.h"
#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/engine/level_lines/anchor_points.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_endpoint_offsets.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"

namespace kg::chart {
namespace {

// Zero counts as positive, so the result is 1 or -1 and the rounded corners keep a direction even
// when two coordinates coincide.
double difference_sign(double v) { return v < 0 ? -1 : 1; }

// The series index of a series end, or nothing for a column total. The layout uses it both to find
// the bar within its category and to choose between value-label and total-label extents.
std::optional<std::size_t> difference_row(const Endpoint& endpoint) {
    if (const auto* row = std::get_if<SeriesRowEndpoint>(&endpoint)) return static_cast<std::size_t>(row->row);
    return std::nullopt;
}

annotations::ArrowEndpointRef difference_ref(const Endpoint& endpoint) {
    if (const auto* row = std::get_if<SeriesRowEndpoint>(&endpoint)) return {true, row->row};
    return {};
}

// The sum of the visible line series' values in a column.
double visible_line_sum(const ChartContext& chart, std::uint64_t column) {
    const ChartModel& model = chart.model;
    if (!model.line_series) return 0;
    double sum = 0;
    for (std::size_t s = 0; s < model.line_series->line_values.size(); ++s) {
        if (chart.model.series_visibility.hidden_by_override(s)) continue;
        const auto& values = model.line_series->line_values[s];
        // A series that is shorter than the category list, or has a gap in this column, adds
        // nothing: values 4, gap and 6 sum to 10.
        if (column < values.size() && values[column]) sum += *values[column];
    }
    return sum;
}

// The highest visible line point of a column (the largest value): where a
// difference arrow on a line chart stands, so that it points at a drawn
// point above the lines even when its label counts the sum of several
// series. The sum when no visible line has a value there.
double visible_line_top(const ChartContext& chart, std::uint64_t column) {
    const ChartModel& model = chart.model;
    if (!model.line_series) return 0;
    std::optional<double> top;
    for (std::size_t s = 0; s < model.line_series->line_values.size(); ++s) {
        if (chart.model.series_visibility.hidden_by_override(s)) continue;
        const auto& values = model.line_series->line_values[s];
        // Non-finite values are passed over so that they cannot become the top. For points 4 and 6
        // the end stands at 6, while the label counts 10.
        if (column < values.size() && values[column] && std::isfinite(*values[column]))
            top = top ? std::fmax(*top, *values[column]) : *values[column];
    }
    return top.value_or(visible_line_sum(chart, column));
}

// Label lines a difference label shows, at least 1.
double difference_label_line_count(const AnnotationStyle& style) {
    double lines = 0;
    for (const std::string& part : annotations::label_parts(style, arrow_kind_word(ArrowKind::Difference))) {
        // A "label" part with empty text takes no line, so it must not add to the height reserved
        // for the label.
        if (part != "label" || !annotations::annotation_label_text(style).empty()) lines += 1;
    }
    return std::fmax(lines, 1);
}

// Picks one of seven label slots along the connector, 0 to 6. A missing index and one of 7 or more
// both give the middle slot 3, while a negative one gives 0.
std::uint64_t difference_label_index(std::optional<double> number) {
    if (!number) return 3;
    if (*number < 0) return 0;
    const auto index = saturating_cast<std::uint64_t>(*number);
    return index >= 7 ? 3 : index;
}

}  // namespace

std::vector<ArrowEntry> keep_distinct_difference_entries(const std::vector<ArrowEntry>& entries,
                                                         const ChartContext& context) {
    std::vector<ArrowEntry> kept;
    for (const ArrowEntry& entry : entries) {
        if (entry.start == entry.end) {
            const auto pair = series_pair(context, *entry.entry);
            if (!pair || pair->first == pair->second) continue;
        }
        kept.push_back(entry);
    }
    return kept;
}

std::vector<annotations::AnnotationShape> layout_difference_arrows(const AnnotationContext& context,
                                                                   const ArrowPlacement* placement) {
    std::vector<annotations::AnnotationShape> shapes;
    // Both pointers are dereferenced below without another check, so a missing one ends the layout
    // with no shapes.
    if (context.layout == nullptr || context.metrics == nullptr) return shapes;
    const ChartLayout& layout = *context.layout;
    const ChartContext& chart = layout.context;
    const ChartModel& model = chart.model;
    const bool horizontal = model.horizontal;
    const bool line_chart = !horizontal && model.chart_type == "line";
    const double canvas_w = model.canvas_width, canvas_h = model.canvas_height;
    const auto value_pixel = [&](double v) { return layout.value_scale.to_pixel(v); };
    // Takes the category-axis coordinate first and the value-axis one second, and returns x, y.
    // Everything drawn or reported goes through it, so the code below needs no separate paths for
    // the two orientations.
    const auto screen = [&](double along, double across) {
        return horizontal ? std::pair{across, along} : std::pair{along, across};
    };

    const auto entries = keep_distinct_difference_entries(
        annotation_entries(model.annotations.difference_arrows, model.category_count()), chart);
    // Computed from the filtered list, so that offsets[i] belongs to entries[i]. Dropping entries
    // after this step would shift the offsets onto the wrong arrows.
    const auto offsets = shared_endpoint_offsets(entries, context.bar_width, model.stacking_mode == StackingMode::Clustered);

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ArrowEntry& arrow = entries[i];
        const ArrowAnnotation& entry = *arrow.entry;
        const AnnotationStyle& style = entry.style;
        const std::uint64_t a = arrow.start, b = arrow.end;
        const auto pair = series_pair(chart, entry);
        // Either both ends name a series bar or both stand for column totals; the two kinds are
        // not mixed in one arrow.
        const Endpoint start_end = pair ? Endpoint{SeriesRowEndpoint{pair->first}} : Endpoint{ColumnTotalEndpoint{}};
        const Endpoint end_end = pair ? Endpoint{SeriesRowEndpoint{pair->second}} : Endpoint{ColumnTotalEndpoint{}};
        const double start_value = line_chart ? visible_line_sum(chart, a) : endpoint_value(context, a, start_end);
        const double end_value = line_chart ? visible_line_sum(chart, b) : endpoint_value(context, b, end_end);
        // The ends stand where the columns end on the value axis; the label
        // counts the columns' values.
        const double start_level = line_chart ? start_value : endpoint_level(context, a, start_end);
        const double end_level = line_chart ? end_value : endpoint_level(context, b, end_end);
        // True when both ends lie below zero; one end at or above zero is enough to put the
        // bracket on the positive side. Line charts stay on the positive side whatever their
        // values.
        bool negative = !line_chart && start_level < 0 && end_level < 0;
        double p1 = category_anchor_position(context, a, difference_row(start_end)) + offsets[i].start_dx;
        double p2 = category_anchor_position(context, b, difference_row(end_end)) + offsets[i].end_dx;

        // The value-axis pixel where an end attaches, moved past the label there. The extent is
        // subtracted on horizontal charts and added on vertical ones because their value pixels
        // run in opposite directions. On the negative side without label extents it stays 0, and
        // the end sits on the column's edge.
        const auto outer = [&](double value, std::uint64_t column, const Endpoint& endpoint) {
            // A line's top point: no bar label to clear.
            if (line_chart) return value_pixel(visible_line_top(chart, column));
            const double pixel = value_pixel(value);
            double extent = 0;
            if (negative && context.extents) {
                if (const auto row = difference_row(endpoint)) {
                    extent = context.extents->value_label_extent(column, *row, true);
                } else {
                    extent = horizontal ? context.extents->total_label_extent(column, true)
                                        : context.extents->total_label_reserve(column, true);
                }
            } else if (!negative) {
                extent = endpoint_label_offset(context, value, column, endpoint);
            }
            return horizontal ? pixel - extent : pixel + extent;
        };
        double e1 = outer(start_level, a, start_end);
        double e2 = outer(end_level, b, end_end);

        // The side the connector lies on, as a pixel direction: smaller pixels for positive
        // vertical and negative horizontal arrows, larger pixels for the other two cases.
        const bool up_or_left = horizontal ? negative : !negative;
        // Measured from the outer of the two ends: on a positive vertical chart, ends at 120 and
        // 80 give 80 - 18 = 62.
        double k = up_or_left ? std::fmin(e1, e2) - 18 : std::fmax(e1, e2) + 18;
        // The columns are passed in ascending order because an arrow may run from a later column
        // back to an earlier one. A column in between moves k when it reaches past it: with k at
        // 62, an extreme of 50 gives 42, while one of 65 leaves 62.
        if (const auto v = between_columns_extreme(context, std::min(a, b), std::max(a, b), pair, negative,
                                                   up_or_left ? ExtremeFold::Min : ExtremeFold::Max)) {
            if (up_or_left && *v < k) k = *v - 8;
            if (!up_or_left && *v > k) k = *v + 8;
        }
        // Kept from before the entry's offset, the lane shift and the clamping, because the
        // connector handle reports this base and the offset as separate numbers.
        const double connector = k;
        const double offset = entry.horizontal_y_offset.value_or(0);
        // Both shifts run along the value axis, so on a horizontal chart they move the connector
        // sideways.
        k += offset + offsets[i].lane_dy;

        const LabelNumberFormats& formats = chart.model.number_formats;
        const double difference = end_value - start_value;
        // Dividing by the absolute start value keeps the sign of the change: from -50 to -25 the
        // difference is 25 and the percentage +50, not -50. A start of 0 gives 0 instead of a
        // division by zero.
        const double percentage = start_value == 0 ? 0 : difference / std::fabs(start_value) * 100;
        const std::string absolute_text =
            annotations::signed_value_text(difference, annotations::annotation_number_format(formats, style, false));
        const std::string percentage_text =
            annotations::signed_value_text(percentage, annotations::annotation_number_format(formats, style, true));
        // On a horizontal chart the label stands across the connector: it
        // keeps half its width (and 5 px) from the canvas' side edges, as on
        // a vertical chart it keeps half its height from the top.
        const double side_reach =
            horizontal ? std::fmax(10, annotations::label_box_extent(*context.metrics, style, arrow_kind_word(ArrowKind::Difference),
                                                                     absolute_text, percentage_text)
                                               .width * 0.5 + 5)
                       : 10;
        if (!horizontal && !negative) {
            const double font_size = style.font_size.value_or(8);
            // Half the label's estimated height plus 5 px. At the default size 8, one line gives
            // about 11.9 and two lines about 18.9.
            const double half = std::fmax(10, difference_label_line_count(style) * font_size * 1.3 * 1.333 * 0.5 + 5);
            // The inner bound keeps the connector 10 px beyond the ends, so an offset of 40 on a
            // connector at 62 with ends at 120 and 80 stops at 70, not 102. The canvas bound is
            // applied last and wins when there is no room for both; the branches below follow the
            // same order.
            k = std::fmax(std::fmin(k, std::fmin(e1, e2) - 10), half);
        } else if (!horizontal) {
            k = std::fmin(std::fmax(k, std::fmax(e1, e2) + 10), canvas_h - 10);
        } else if (!negative) {
            k = std::fmin(std::fmax(k, std::fmax(e1, e2) + 10), canvas_w - side_reach);
        } else {
            k = std::fmax(std::fmin(k, std::fmin(e1, e2) - 10), side_reach);
        }
        if (placement && !line_chart) {
            // The arrow geometry places the bracket instead (its value
            // coordinates are negated on horizontal charts); an arrow it has
            // no record or no place for is not drawn.
            const KeyedDifferenceRecord* record = placement->difference(arrow.key);
            if (!record) continue;
            const LaneArrow lane = lane_arrow_of(record->record, record->offsets);
            const double lane_dy = std::isfinite(record->offsets.lane_dy) ? record->offsets.lane_dy : 0;
            const LaneArrowGeometry g = arrow_geometry_between(*placement->map, lane.spec, lane.offsets, lane_dy);
            if (g.side == kLaneArrowMissing) continue;
            // Undoes the negation for the three value-axis coordinates. The category positions p1
            // and p2 are taken as they are.
            const double sign = horizontal ? -1 : 1;
            p1 = g.start_x;
            p2 = g.end_x;
            e1 = sign * g.start_attach;
            e2 = sign * g.end_attach;
            k = sign * g.lane;
            negative = g.side == 1;
        }
        // Checked after the geometry has had its say, so this one test covers both ways of placing
        // the arrow before any path is built.
        if (!std::isfinite(p1) || !std::isfinite(p2) || !std::isfinite(e1) || !std::isfinite(e2) || !std::isfinite(k)) continue;

        annotations::AnnotationBuilder builder = annotations::new_annotation_builder(chart, arrow.key, style);
        const double lw = builder.line_width;
        const double head = annotations::arrow_head_length(lw);
        // How far the head's base lies from its tip. The line stops at this distance too, so its
        // stroke does not run on to the point of the head.
        const double inset = (0.4 * lw + 0.6 * head) * 1.18;
        const double half_width = (0.5 * lw + 0.8 * head) * 1.18 * 0.5;
        // Directions from each end towards the connector and from the first column towards the
        // second. With e1 at 120 and k at 62, s1 is -1 and the first leg stops at 65, 3 px short,
        // where the curve takes over.
        const double s1 = difference_sign(k - e1), s2 = difference_sign(k - e2), t = difference_sign(p2 - p1);
        const auto move = [&](double along, double across) {
            const auto [x, y] = screen(along, across);
            return PathCommand::move_to(x, y);
        };
        const auto line = [&](double along, double across) {
            const auto [x, y] = screen(along, across);
            return PathCommand::line_to(x, y);
        };
        const auto quad = [&](double c_along, double c_across, double along, double across) {
            const auto [cx, cy] = screen(c_along, c_across);
            const auto [x, y] = screen(along, across);
            return PathCommand::quad_to(cx, cy, x, y);
        };
        // One continuous path from the start end to the connector, along it, and back to the
        // second end. The corner points (p1, k) and (p2, k) are the curves' control points, which
        // rounds both corners by 3 px.
        annotations::add_annotation_path(
            builder, "line",
            {move(p1, e1), line(p1, k - 3 * s1), quad(p1, k, p1 + 3 * t, k), line(p2 - 3 * t, k),
             quad(p2, k, p2, k - 3 * s2), line(p2, e2 + s2 * inset)},
            lw, annotations::dash_pattern_for_line_style(style.line_style.value_or("solid")),
            false);
        // The base lies on the connector's side of the tip, so the head points at the column:
        // above the tip for positive vertical arrows, below it for negative ones.
        const double d = horizontal ? s2 * inset : (negative ? inset : -inset);
        annotations::add_annotation_path(
            builder, "head", {move(p2, e2), line(p2 - half_width, e2 + d), line(p2 + half_width, e2 + d), PathCommand::close()},
            0, std::nullopt, true);

        // The label's range leaves out the 3 px corners. With p1 at 100 and p2 at 220 it runs from
        // 103 to 217, so slot 3 lands on 160 and slot 6 on 217.
        const double lo = std::fmin(p1, p2) + 3, hi = std::fmax(p1, p2) - 3;
        const std::optional<double> whole = entry.label_position_index;
        const double position = lo + static_cast<double>(difference_label_index(whole)) * (hi - lo) / 6;
        const auto [label_x, label_y] = screen(position, k);
        const auto lines =
            annotations::annotation_label_font(*context.metrics, style, arrow_kind_word(ArrowKind::Difference), absolute_text, percentage_text, label_y);
        const Rect box = annotations::add_label_box(builder, lines, label_x, "middle", annotations::label_shape(style));

        // The builder is moved from here, so paths and the label must be added before this line;
        // handles go on the finished shape.
        annotations::AnnotationShape shape = annotations::finish_annotation(std::move(builder));
        const annotations::ArrowEndHandle start_handle{a, difference_ref(start_end), b, difference_ref(end_end), false, true};
        // A copy, so both handles carry the columns and series of both ends and differ in is_start
        // alone.
        annotations::ArrowEndHandle end_handle = start_handle;
        end_handle.is_start = false;
        const auto add = [&](annotations::AnnotationHandleKind kind, std::pair<double, double> p) {
            shape.handles.push_back({std::move(kind), p.first, p.second});
        };
        add(start_handle, screen(p1, e1));
        add(end_handle, screen(p2, e2));
        add(annotations::DifferenceConnectorHandle{connector, e1, e2, offset, negative}, screen(std::fmin(p1, p2) - 13, k));
        // Used as it stands when the label has no lines, since there is then no box to place the
        // handle beside.
        std::pair<double, double> label_handle{label_x, label_y};
        if (!lines.empty()) {
            if (horizontal) {
                const double right = box.right() + 11;
                // The handle changes sides when it would come within 6 px of the canvas edge: on a
                // 400 px canvas a box ending at 385 would put it at 396, past 394, so it goes left
                // of the box.
                label_handle = {right > canvas_w - 6 ? box.x - 11 : right, box.y + box.height / 2};
            } else {
                const double below = box.bottom() + 11;
                label_handle = {box.x + box.width / 2, below > canvas_h - 6 ? box.y - 11 : below};
            }
        }
        // Passes on whether an index was set and its value with negatives raised to 0, without the
        // fallback to slot 3, plus the range the label can move along.
        add(annotations::DifferenceLabelHandle{whole.has_value(),
                                               whole ? saturating_cast<std::uint64_t>(std::fmax(*whole, 0.0)) : 0, lo, hi},
            label_handle);
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

}  // namespace kg::chart
