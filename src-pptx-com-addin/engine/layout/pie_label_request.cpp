#include "src-pptx-com-addin/engine/layout/pie_label_request.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/pie_stacking/pie_label_angle.h"
#include "src-pptx-com-addin/engine/pie_stacking/pie_label_stacking.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"
#include "src-pptx-com-addin/engine/util/js_trig.h"

namespace kg::chart {

namespace {

// Overflows start here, so a side without labels needs less than nothing.
constexpr double kPieNoOverflow = -9999;
// Kept free between the two chart paddings of an axis when they are fitted.
constexpr double kPieLabelRoomReserve = 50;

// Scales two opposite needs down in proportion when together they exceed
// the room.
void fit_pie_label_needs(double& first, double& second, double room) {
    const double sum = first + second;
    if (sum > room && sum > 0) {
        first *= room / sum;
        second *= room / sum;
    }
}

double pie_label_claim(double need) { return std::max(std::floor(need + 0.5), 0.0); }

}  // namespace

std::vector<PieLabelSeed> pie_slice_label_anchors(const PieOptions& pie,
                                                 std::span<const std::pair<double, double>> spans) {
    std::vector<PieLabelSeed> items;
    items.reserve(spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        PieLabelSeed item;
        item.slice = static_cast<std::uint32_t>(i);
        item.start = spans[i].first;
        item.end = spans[i].second;
        const double e = PieOptions::entry(pie.explode, item.slice).value_or(0) * 20;
        if (e != 0) {
            const double m = (item.start + item.end) * 0.5 - std::numbers::pi / 2;
            item.dx = e * js_cos(m);
            item.dy = e * js_sin(m);
        }
        item.angle = series_label_angle(pie, item.slice, item.start, item.end);
        items.push_back(item);
    }
    return items;
}

std::vector<PieLabelSeed> pie_slice_label_items(const PieOptions& pie, std::span<const double> values) {
    constexpr double kFullCircle = 6.283185307179586;
    double sum = 0;
    for (double v : values)
        if (v > 0) sum += v;
    const double k = sum > 0 ? kFullCircle / sum : 0;

    std::vector<std::pair<double, double>> spans;
    spans.reserve(values.size());
    double angle = 0;
    for (double v : values) {
        const double end = v > 0 ? angle + k * v : angle;
        spans.emplace_back(angle, end);
        angle = end;
    }
    return pie_slice_label_anchors(pie, spans);
}

PieLabelSides pie_label_side_paddings(const PieLabelSides& extents, const PieLabelSides& paddings) {
    return {paddings.top + 0.5 * extents.top, paddings.bottom + 0.5 * extents.bottom,
            paddings.left + 0.5 * extents.left, paddings.right + 0.5 * extents.right};
}

void pie_series_labels_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    const ChartModel& model = input.metrics.context->model;
    if (!model.pie.series_labels_visible) return;
    const std::vector<double>& values = model.pie_label_values;
    if (values.empty()) return;

    const PlotEdgeState& state = input.state;
    const double cw = model.canvas_width;
    const double ch = model.canvas_height;
    const double w = cw - state.bands.left.total - state.bands.right.total;
    const double h = ch - state.bands.top.total - state.bands.bottom.total;
    if (!(h > 0) || !(w > 0)) return;

    const std::vector<PieLabelSeed> items = pie_slice_label_items(model.pie, values);
    const double cx = state.bands.left.total + w * 0.5;
    const double cy = state.bands.top.total + h * 0.5;
    const double radius = std::min(w, h) * 0.5;
    const EntrySpan top = padding_entry(state.bands.top, "topChartPadding");
    const EntrySpan bottom = padding_entry(state.bands.bottom, "bottomChartPadding");
    const EntrySpan left = padding_entry(state.bands.left, "leftChartPadding");
    const EntrySpan right = padding_entry(state.bands.right, "rightChartPadding");

    // How far the labels reach past each chart padding's start; fmax skips
    // a NaN candidate.
    PieLabelSides over{kPieNoOverflow, kPieNoOverflow, kPieNoOverflow, kPieNoOverflow};
    for (const StackedPieLabel& label : stack_pie_labels(items, cx, cy, radius, PieSideLimit{})) {
        const Rect& box = label.label_box;
        over.top = std::fmax(over.top, top.start - box.y);
        over.bottom = std::fmax(over.bottom, box.y + box.height - (ch - bottom.start));
        over.left = std::fmax(over.left, left.start - box.x);
        over.right = std::fmax(over.right, box.x + box.width - (cw - right.start));
    }
    PieLabelSides need = pie_label_side_paddings(over, {top.size, bottom.size, left.size, right.size});
    fit_pie_label_needs(need.left, need.right,
                        cw - (state.bands.left.total - left.size) - (state.bands.right.total - right.size) - kPieLabelRoomReserve);
    fit_pie_label_needs(need.top, need.bottom,
                        ch - (state.bands.top.total - top.size) - (state.bands.bottom.total - bottom.size) - kPieLabelRoomReserve);

    push_space_claim(claims, Side::Top, pie_label_claim(need.top), "pie-chart-series-labels-top");
    push_space_claim(claims, Side::Bottom, pie_label_claim(need.bottom), "pie-chart-series-labels-bottom");
    push_space_claim(claims, Side::Left, pie_label_claim(need.left), "pie-chart-series-labels-left");
    push_space_claim(claims, Side::Right, pie_label_claim(need.right), "pie-chart-series-labels-right");
}

}  // namespace kg::chart
