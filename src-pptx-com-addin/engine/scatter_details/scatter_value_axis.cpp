#include "src-pptx-com-addin/engine/scatter_details/scatter_value_axis.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/axis_labels/text_fitting.h"
#include "src-pptx-com-addin/engine/bands/plot_edge_bands.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/gridlines/axis_label_geometry.h"
#include "src-pptx-com-addin/engine/gridlines/gridlines.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/scatter/nice_scale.h"
#include "src-pptx-com-addin/engine/style/text_style.h"

namespace kg::chart {

Json scatter_tick_label_format(const AxisLabelOptions& labels, double step) {
    return number_format_for_value(labels.number_format, step);
}

FittedText scatter_tick_label(const text::TextMetrics& metrics, double value, double step, const Json& format) {
    const AxisOptions& bottom = metrics.context->model.axes.sides[Side::Bottom];
    return fitted_value_label(metrics, value, step, format, value_label_max_width(metrics.context->model),
                              scatter_bottom_label_run(bottom).px, bottom.labels.family());
}

ScatterLabelsFit scatter_x_labels_fit(const text::TextMetrics& metrics, double plot_width) {
    return [&metrics, plot_width](const AxisScale& scale) {
        const AxisOptions& bottom = metrics.context->model.axes.sides[Side::Bottom];
        if (!bottom.labels_shown()) return true;
        const std::vector<TickPixel> ticks = scatter_axis_ticks(scale, Rect{0, 0, plot_width, 0});
        const Json format = scatter_tick_label_format(bottom.labels, scale.step);
        const double space = metrics.measure_width(" ", scatter_bottom_label_run(bottom).px,
                                                   bottom.labels.family());
        double reach = -INFINITY;  // the right end of the last label, px
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            const std::string key = tick_override_key(ticks[i].value, scale.step, bottom.labels.value_keys);
            if (bottom.labels.tick_hidden(true, i, key)) continue;
            const double w = scatter_tick_label(metrics, ticks[i].value, scale.step, format).width;
            if (ticks[i].pixel - w / 2 < reach + space) return false;
            reach = ticks[i].pixel + w / 2;
        }
        return true;
    };
}

ScatterLabelsFit scatter_x_labels_fit_previous(const text::TextMetrics& metrics, const PlotEdgeState& previous) {
    if (!previous.edges_known) return {};
    const double width = metrics.context->model.canvas_width - previous.bands.left.total - previous.bands.right.total;
    return scatter_x_labels_fit(metrics, std::max(0.0, width));
}

void layout_scatter_value_axis(const ChartLayout& layout, const text::TextMetrics& metrics,
                               std::vector<DrawElement>& elements) {
    if (!layout.paddings.scatter_scale) return;
    const AxisScale& scale = *layout.paddings.scatter_scale;
    const Rect plot = layout.plot_frame();
    const std::vector<TickPixel> ticks = scatter_axis_ticks(scale, plot);

    const AxisOptions& bottom = layout.context.model.axes.sides[Side::Bottom];
    if (!bottom.shown()) return;
    std::vector<DrawElement> gridlines =
        build_gridlines(bottom.gridlines, ticks, Side::Bottom, plot.y, plot.height);
    for (DrawElement& line : gridlines) elements.push_back(std::move(line));
    if (!bottom.labels_shown()) return;

    const Json& labels = axis_label_style(layout.context, Side::Bottom);
    const std::string family = bottom.labels.family();
    const HangingLabelRun run = scatter_bottom_label_run(bottom);
    const double px = run.px;
    const double line_height = run.line_height;

    // Under the plot they stand where the bottom band keeps their room.
    double top = plot.y + plot.height + bottom_label_distance(layout.paddings.bands.bottom, bottom);
    // Under a plot a short canvas left less than their line below, the
    // labels go out rather than run past the canvas foot or onto the
    // footnote or legend under their room (half a point over is let pass);
    // moved up, they would stand on the points' labels that hang below the
    // plot.
    bool past_foot = false;
    if (bottom_labels_on_top(layout.context)) {
        const double base = pick_by_label_position(bottom.labels, plot.y, plot.y + plot.height);
        top = label_block_baseline(bottom.labels, base, 1, 0, px, family).y;
    } else {
        const double limit =
            layout.context.model.canvas_height - bottom_band_blocks_reach(layout.paddings.bands.bottom);
        past_foot = top + line_height > limit + 2.0 / 3.0;
    }
    const Json format = scatter_tick_label_format(bottom.labels, scale.step);

    const std::size_t first = elements.size();
    std::vector<double> values;  // of the labels appended, in order
    std::vector<bool> cut_flags;  // of the same, whether cut with "..."
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const TickPixel& tick = ticks[i];
        const std::string key = tick_override_key(tick.value, scale.step, bottom.labels.value_keys);
        if (bottom.labels.tick_hidden(true, i, key)) continue;
        const auto [text, w, cut] = scatter_tick_label(metrics, tick.value, scale.step, format);

        DrawElement label;
        label.id = "axisLabel-bottom-" + std::to_string(i);
        label.kind = ElementKind::AxisLabel;
        label.side = Side::Bottom;
        label.x = (tick.pixel - w / 2) * 0.75;
        label.y = top * 0.75;
        label.width = w * 0.75;
        label.height = line_height * 0.75;
        label.text = read_font_style_with_overrides(text, labels, true, i, key, "center");
        if (past_foot) label.visible = 0;
        elements.push_back(std::move(label));
        values.push_back(tick.value);
        cut_flags.push_back(cut);
    }
    // The step is widened until the labels fit the plot's width; on a plot
    // narrower than two of them they still meet. Side by side they keep a
    // space apart, as the fit test asks: "0" and "120" closer read as "0120".
    const double space = metrics.measure_width(" ", px, family);
    hide_meeting_value_labels(std::span(elements).subspan(first), values, true, space * 0.75, cut_flags);
}

}  // namespace kg::chart
