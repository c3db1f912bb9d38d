/*
 * Turns measured label texts and series ends into label positions, and works out how much room the
 * labels take beside the plot. The two room functions work from text metrics without a
 * ChartLayout, while place_direct_labels reads the bands, scales and plot frame of one. All three
 * build the labels with the same maximum width, a quarter of the canvas, so the reserved room and
 * the placed labels rest on the same line breaks; change that limit in all of them together.
 * Positions are canvas pixels, and what position_x refers to depends on the placement, which
 * placed_label_box has to follow.
 */
#include "src-pptx-com-addin/engine/direct_labels/direct_label_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/direct_labels/direct_label_sides.h"
#include "src-pptx-com-addin/engine/direct_labels/label_spreading.h"
#include "src-pptx-com-addin/engine/direct_labels/series_ends.h"
#include "src-pptx-com-addin/engine/geometry/edge_band.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {

namespace {

// Where the labels' inner edge lies; none when the side has no room for them.
std::optional<double> label_line(const ChartLayout& layout, Side placement) {
    // Bands measure their distance inward from the canvas edge, so the right and bottom placements
    // subtract it from the canvas size below. Without a "directLabels" span the band total serves
    // only labels at an edge without value axis; a top or bottom placement then has no line and
    // gets no labels.
    const EdgeBand& band = layout.paddings.bands[placement];
    double distance = 0;
    if (const BandSpan* span = band_span(band, "directLabels"))
        distance = span->end;
    else if (direct_labels_without_axis(layout.context))
        distance = band.total;
    else
        return std::nullopt;
    const ChartModel& model = layout.context.model;
    if (placement == Side::Right) return model.canvas_width - distance;
    if (placement == Side::Bottom) return model.canvas_height - distance;
    return distance;
}

// A label waiting for its position, with its series end and the user's offset, so that spreading
// can work on plain items and find the rest again by index.
struct PendingLabel {
    DirectLabel label;
    SeriesEnd end;
    std::optional<CanvasPoint> manual;
};

double widest_label(const std::vector<DirectLabel>& labels) {
    double most = 0;
    for (const DirectLabel& label : labels) most = std::max(most, label.width);
    return most;
}

}  // namespace

std::vector<PlacedDirectLabel> place_direct_labels(const ChartLayout& layout, const text::TextMetrics& metrics) {
    const ChartContext& chart = layout.context;
    const DirectLabelOptions& options = chart.model.direct_labels;
    std::vector<PlacedDirectLabel> placed;
    if (!options.shown) return placed;
    const Side placement = direct_labels_placement(options);
    const Side side = direct_labels_side(options);
    const bool across = is_horizontal_placement(placement);
    std::optional<double> line = label_line(layout, placement);
    // No line means no labels at all, including those that would sit beside their own series end.
    if (!line) return placed;
    const bool axis_drawn = value_axis_drawn_on(chart.model.axes, placement);

    const Rect plot = layout.plot_frame();
    const std::map<std::size_t, SeriesEnd> ends = series_end_anchors(chart, layout.value_scale, layout.secondary_axis(), plot, side);
    std::vector<PendingLabel> spread, beside;
    // Labels whose series has no end, for instance because no drawn point is left, are dropped
    // here. The rest split into those sharing the label line and those beside their own end; top
    // and bottom placements put every label on the line.
    for (DirectLabel& label : build_direct_labels(metrics, chart.model.canvas_width / 4)) {
        const auto end = ends.find(label.series);
        if (end == ends.end()) continue;
        // The series index comes from the map key, as the label has just been moved from.
        PendingLabel pending{std::move(label), end->second, direct_label_manual_offset(options, end->first)};
        (pending.end.beside && !across ? beside : spread).push_back(std::move(pending));
    }

    const double gap = direct_label_gap(chart);
    // With no axis in between, the labels move in from the band to the outermost end. Ends at x
    // 400 and 420 with a gap of 6 give a line at 426 on the right. The check for an empty list
    // keeps the infinite start value from becoming the line.
    if (!axis_drawn && !across && !spread.empty()) {
        const bool right = side == Side::Right;
        double outer = right ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        for (const PendingLabel& p : spread) outer = right ? std::max(outer, p.end.x) : std::min(outer, p.end.x);
        line = right ? outer + gap : outer - gap;
    }

    const double low = across ? 0 : plot.y;
    const double high = across ? chart.model.canvas_width : plot.y + plot.height;
    std::vector<SpreadItem> items;
    for (const PendingLabel& p : spread) {
        // Just the part of the user's offset that runs along the line enters the spreading, where
        // it pins the item; the part across the line is added afterwards.
        const double desired = across ? p.end.x + (p.manual ? p.manual->x : 0) : p.end.y + (p.manual ? p.manual->y : 0);
        items.push_back({desired, across ? p.label.width : p.label.height, p.manual.has_value()});
    }
    // The result keeps the order of the items, so index i still belongs to spread[i].
    const std::vector<double> spread_at = spread_label_positions(items, low, high, direct_label_spacing(chart, placement));

    for (std::size_t i = 0; i < spread.size(); ++i) {
        PendingLabel& p = spread[i];
        const double s = spread_at[i];
        const CanvasPoint manual = p.manual.value_or(CanvasPoint{});
        PlacedDirectLabel out;
        out.anchor_x = p.end.x;
        out.anchor_y = p.end.y;
        const double half_height = p.label.height / 2;
        if (!across) {
            // The spread position already holds manual.y here, and manual.x in the other branch,
            // so adding it again would count the offset twice.
            out.position_x = *line + manual.x;
            out.position_y = s;
            out.home_x = *line;
            out.home_y = p.end.y;
            // Labels behind a drawn axis get a leader in every case. Otherwise the label must be
            // pushed by more than half its height: one 16 px high gets a leader when moved 10 px,
            // but not when moved 8.
            out.leader = p.manual.has_value() || axis_drawn || std::fabs(s - p.end.y) > half_height;
        } else {
            // The line is the edge nearest the plot, so the centre lies half a height above it at
            // the top and half a height below it at the bottom.
            const double y = placement == Side::Top ? *line - half_height : *line + half_height;
            out.position_x = s;
            out.position_y = y + manual.y;
            out.home_x = p.end.x;
            out.home_y = y;
            out.leader = p.manual.has_value() || std::fabs(s - p.end.x) > p.label.width / 2;
        }
        // The label is moved out last because its width and height are read above.
        out.label = std::move(p.label);
        placed.push_back(std::move(out));
    }
    // These labels skip the spreading, so they may overlap others; a user's offset applies in full
    // in both directions and is the one thing that gives them a leader.
    for (PendingLabel& p : beside) {
        const CanvasPoint manual = p.manual.value_or(CanvasPoint{});
        const double x0 = side == Side::Right ? p.end.x + gap : p.end.x - gap;
        PlacedDirectLabel out;
        out.position_x = x0 + manual.x;
        out.position_y = p.end.y + manual.y;
        out.anchor_x = p.end.x;
        out.anchor_y = p.end.y;
        out.home_x = x0;
        out.home_y = p.end.y;
        out.leader = p.manual.has_value();
        out.beside = true;
        out.label = std::move(p.label);
        placed.push_back(std::move(out));
    }
    return placed;
}

std::optional<std::pair<double, double>> layout_direct_series_labels(const text::TextMetrics& metrics, Side placement) {
    const ChartContext& chart = *metrics.context;
    const DirectLabelOptions& options = chart.model.direct_labels;
    if (!options.shown || direct_labels_placement(options) != placement) return std::nullopt;
    const std::vector<DirectLabel> labels = build_direct_labels(metrics, chart.model.canvas_width / 4);
    if (labels.empty()) return std::nullopt;
    double most = 0;
    for (const DirectLabel& label : labels)
        most = std::max(most, is_horizontal_placement(placement) ? label.height : label.width);
    // Rounded up so that the widest or tallest label fits within whole pixels.
    const double extent = std::ceil(most);
    const double gap = direct_label_gap(chart);
    // The gap is already inside the first number here: an extent of 81 and a gap of 6 give (87, 0)
    // until a settled room replaces the 87.
    if (direct_labels_without_axis(chart))
        return std::pair{chart.layout_state.direct_label_space.value_or(extent + gap), 0.0};
    return std::pair{extent, gap};
}

std::optional<double> direct_labels_needed_space(const text::TextMetrics& metrics, const ChartPaddings& paddings,
                                                 const Rect& plot) {
    const ChartContext& chart = *metrics.context;
    if (!direct_labels_without_axis(chart)) return std::nullopt;
    const Side side = direct_labels_side(chart.model.direct_labels);
    const std::vector<DirectLabel> labels = build_direct_labels(metrics, chart.model.canvas_width / 4);
    // Between padding runs: the secondary axis as this run left it.
    const std::optional<AxisScale>& secondary = paddings.secondary_scale;
    const std::map<std::size_t, SeriesEnd> ends =
        series_end_anchors(chart, paddings.value_scale, secondary ? &*secondary : nullptr, plot, side);
    // Labels beside their own end don't limit the label column, so their ends stay out of the
    // search for the outermost one.
    std::vector<double> xs;
    for (const DirectLabel& label : labels)
        if (const auto end = ends.find(label.series); end != ends.end() && !end->second.beside)
            xs.push_back(end->second.x);
    const double w = plot.width;
    // Written as a negated test so that a NaN width returns here too.
    if (xs.empty() || !(w > 0)) return std::nullopt;

    const double free = side == Side::Right ? plot.x + w - *std::max_element(xs.begin(), xs.end())
                                        : *std::min_element(xs.begin(), xs.end()) - plot.x;
    // The widest label is taken over all labels, including those beside their own end.
    const double widest = std::ceil(widest_label(labels));
    const double gap = direct_label_gap(chart);
    const auto reserved = layout_direct_series_labels(metrics, direct_labels_placement(chart.model.direct_labels));
    // The room reserved at present, which the plot width gains back when the labels need less.
    const double k = reserved ? reserved->first : 0;
    // The cap of 0.9 keeps the divisor below at 0.1 or more, and a NaN share becomes 0. Example:
    // width 400, free 40, widest 80, gap 6 and reserved 87 give a share of 0.1 and (86 - 48.7) /
    // 0.9 = 41.4, so 42 px.
    const double share = std::fmin(0.9, std::fmax(0.0, free / w));
    return std::fmax(0.0, std::ceil((widest + gap - (w + k) * share) / (1 - share)));
}

Rect placed_label_box(const PlacedDirectLabel& placed, Side placement) {
    const double w = placed.label.width;
    const double h = placed.label.height;
    // Starts from the centred case of the top and bottom placements; on the right position_x is
    // already the left edge, on the left it is the right edge.
    double left = placed.position_x - w / 2;
    if (placement == Side::Right) left = placed.position_x;
    else if (placement == Side::Left) left = placed.position_x - w;
    return {left, placed.position_y - h / 2, w, h};
}

}  // namespace kg::chart
