/*
 * Works out where axis labels stand from their font size and ascent ratio: below or beside an
 * axis, in a block above one, or rotated about an anchor. The arithmetic is in pixels, while the
 * finished element is in points, hence the factor 0.75. hide_meeting_value_labels needs elements
 * that are already placed, since it compares their boxes and only switches labels off.
 */
#include "src-pptx-com-addin/engine/gridlines/axis_label_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/blocks/layout_gaps.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/style/text_style.h"
#include "src-pptx-com-addin/engine/text/line_metrics.h"

namespace kg::chart {

namespace {

// A label's height: the one recorded for this text at this size (or at any
// size), else round(1.07 x s).
double label_height(const text::TextMetrics& metrics, std::string_view text, double s) {
    if (metrics.context) {
        const auto& heights = metrics.context->text_boxes.label_heights;
        const std::string key(text);
        // Heights are keyed by tenths of a pixel, so 13.33 looks up 133; the any-size key -1 is
        // tried only after that.
        for (std::int64_t size_key : {saturating_cast<std::int64_t>(std::round(s * 10)), std::int64_t{-1}})
            if (const auto it = heights.find({key, size_key}); it != heights.end()) return it->second;
    }
    return std::floor(1.07 * s + 0.5);
}

}  // namespace

HangingLabelRun scatter_bottom_label_run(const AxisOptions& axis) {
    const std::optional<double>& size = axis.labels.font_size;
    // A size of 12 gives 16 px and a line of floor(18.1) = 18; sizes below 1 are raised to 1.
    const double px = size ? std::fmax(*size, 1.0) * 4 / 3 : 16;
    return {bottom_axis_label_offset(axis), std::floor(1.1 * px + 0.5), px};
}

BesideLabelRun beside_value_label_run(double px, std::string_view family, double height) {
    // With an ascent ratio of 0.905 and 16 px, the box starts 8.88 px above the tick.
    return {(0.35 - text::ascent_ratio(family)) * px, height};
}

double pick_by_label_position(const AxisLabelOptions& options, double first, double second) {
    return options.position == "chart-top" ? first : second;
}

LabelBaseline label_block_baseline(const AxisLabelOptions& options, double a, std::size_t n, double b, double s,
                                   std::string_view family) {
    const std::optional<double> given = options.line_height;
    // A line height of 0 counts as missing; taken as given, it would leave extra lines no room.
    const double h = given && *given != 0 ? *given : 1.2;
    const double f = axis_label_offset(options, nullptr);
    const double ascent = s * text::ascent_ratio(family);
    const double extra_lines = n > 1 ? static_cast<double>(n - 1) : 0.0;
    // Only lines after the first add to the lift: three lines at 10 px and line height 1.2 raise
    // the first baseline by 24 px.
    return {a - f - extra_lines * h * s - b - ascent - 0.15 * s, ascent};
}

DrawElement rotated_bottom_axis_label(const text::TextMetrics& metrics, const Json& options, std::size_t index,
                                      std::string_view text, std::pair<double, double> anchor, double d,
                                      double angle, double s, std::string_view family) {
    const double g = metrics.measure_width(text, s, family);
    const double l = label_height(metrics, text, s);
    const double t = d + s * (0.71 - text::ascent_ratio(family));
    const double theta = angle * std::numbers::pi / 180;
    const double ux = std::cos(theta), uy = std::sin(theta);  // along the text
    const double vx = -uy, vy = ux;                           // across it
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // In the label's own frame the text ends at the anchor (-g to 0) and hangs from t to t + l.
    // Each of the four corners is turned about the anchor, and the box grows to take it in.
    for (double along : {-g, 0.0}) {
        for (double across : {t, t + l}) {
            const double x = anchor.first + along * ux + across * vx;
            const double y = anchor.second + along * uy + across * vy;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    DrawElement label;
    label.id = "axisLabel-bottom-" + index_key(index);
    label.kind = ElementKind::AxisLabel;
    label.side = Side::Bottom;
    label.key = std::string(text);
    TextStyle style = read_font_style_with_overrides(std::string(text), options, false, index, "", "right");
    style.rotation = angle;
    // The element's box changes with the angle, so the unrotated size is recorded separately.
    style.box_size = std::pair{g * 0.75, l * 0.75};
    label.text = std::move(style);
    label.x = x0 * 0.75;
    label.y = y0 * 0.75;
    label.width = (x1 - x0) * 0.75;
    label.height = (y1 - y0) * 0.75;
    return label;
}

void hide_meeting_value_labels(std::span<DrawElement> labels, std::span<const double> values, bool along_x,
                               double gap, const std::vector<bool>& cut) {
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (labels[i].visible) shown.push_back(i);
    if (shown.size() < 2) return;
    // The walk starts at the front. For ticks 0 to 100 the test fails and the order is reversed,
    // so 100 stays; -100 to 100 is a tie and also starts at the top. `values` is read at label
    // indices, so it must be as long as `labels`.
    if (!(std::fabs(values[shown.front()]) > std::fabs(values[shown.back()])))
        std::reverse(shown.begin(), shown.end());
    const auto is_cut = [&cut](std::size_t i) { return i < cut.size() && cut[i]; };
    if (is_cut(shown.front()) && !is_cut(shown.back())) std::reverse(shown.begin(), shown.end());
    const auto span_of = [along_x](const DrawElement& e) {
        return along_x ? std::pair{e.x, e.x + e.width} : std::pair{e.y, e.y + e.height};
    };
    auto kept = span_of(labels[shown.front()]);
    for (std::size_t k = 1; k < shown.size(); ++k) {
        DrawElement& label = labels[shown[k]];
        const auto here = span_of(label);
        // The walk may run either way along the axis, so the gap is tested on both sides. With 10
        // to 20 kept and a gap of 2, a label from 21 to 30 is hidden because 21 < 22.
        if (here.first < kept.second + gap && kept.first < here.second + gap) {
            label.visible = 0;
            // `kept` stays as it was, so the next label is measured against the last one still
            // shown.
            continue;
        }
        kept = here;
    }
}

}  // namespace kg::chart
