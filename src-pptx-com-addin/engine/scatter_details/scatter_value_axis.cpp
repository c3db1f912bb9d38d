#include "engine/scatter_details/scatter_value_axis.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/bands/plot_edge_bands.h"
#include "engine/blocks/layout_gaps.h"
#include "engine/format/number_format.h"
#include "engine/gridlines/axis_label_geometry.h"
#include "engine/gridlines/gridlines.h"
#include "engine/json/json_read.h"
#include "engine/scatter/nice_scale.h"
#include "engine/style/text_style.h"

namespace kg::engine {

void layout_scatter_value_axis(const ChartLayout& layout, const text::TextMetrics& metrics,
                               std::vector<DrawElement>& elements) {
    if (!layout.paddings.scatter_scale) return;
    const AxisScale& scale = *layout.paddings.scatter_scale;
    const Rect plot = layout.plot_frame();
    const std::vector<TickPixel> ticks = scatter_axis_ticks(scale, plot);

    const Json& document = layout.context.document();
    const Json& axis = json_path(document, {"axes", "bottom"});
    const AxisOptions& bottom = layout.context.model.axes.sides[Side::Bottom];
    if (!bottom.shown()) return;
    std::vector<DrawElement> gridlines =
        build_gridlines(bottom.gridlines, ticks, ElementSide::Bottom, plot.y, plot.height);
    for (DrawElement& line : gridlines) elements.push_back(std::move(line));
    if (!bottom.labels_shown()) return;

    const Json& labels = json_member(axis, "labels");
    const std::optional<double> size = json_number(json_member(labels, "fontSize"));
    const double px = size ? std::fmax(*size, 1.0) * 4 / 3 : 16;
    const std::optional<std::string_view> family_text = json_text(json_member(labels, "fontFamily"));
    const std::string family(family_text ? *family_text : "Arial");
    const double line_height = std::floor(1.1 * px + 0.5);

    double top = plot.y + plot.height + axis_label_gap(bottom.labels);
    if (bottom_labels_on_top(layout.context)) {
        const double base = pick_by_label_position(bottom.labels, plot.y, plot.y + plot.height);
        top = label_block_baseline(bottom.labels, base, 1, 0, px, family).y;
    }
    const Json format = number_format_for_value(json_member(labels, "numberFormat"), scale.step);

    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const TickPixel& tick = ticks[i];
        const std::string key = gridline_value_key(tick.value);
        if (json_is_false(json_member(style_overrides_for(labels, true, i, key), "visible"))) continue;
        const std::string text = format_number(tick.value, format);
        const double w = metrics.measure_width(text, px, family);

        DrawElement label;
        label.id = "axisLabel-bottom-" + std::to_string(i);
        label.kind = ElementKind::AxisLabel;
        label.side = ElementSide::Bottom;
        label.x = (tick.pixel - w / 2) * 0.75;
        label.y = top * 0.75;
        label.width = w * 0.75;
        label.height = line_height * 0.75;
        label.text = read_font_style(text, text_style_with_overrides(labels, true, i, key), "center");
        elements.push_back(std::move(label));
    }
}

}  // namespace kg::engine
