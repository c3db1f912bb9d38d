#include "src-pptx-com-addin/engine/details/value_axis_labels.h"

#include <algorithm>
#include <string>

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/axis_labels/text_fitting.h"
#include "src-pptx-com-addin/engine/bands/plot_edge_bands.h"
#include "src-pptx-com-addin/engine/blocks/layout_gaps.h"
#include "src-pptx-com-addin/engine/details/details_build.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/gridlines/axis_label_geometry.h"
#include "src-pptx-com-addin/engine/gridlines/gridlines.h"
#include "src-pptx-com-addin/engine/style/text_style.h"

namespace kg::chart {
namespace {

enum class ValueLabelFamily { Beside, Below, Above };

struct ValueLabelRun {
    Side side = Side::Left;
    ValueLabelFamily family = ValueLabelFamily::Beside;
    const Json* number_format = nullptr;
};

void add_value_labels(DetailsBuild& build, std::span<const TickPixel> ticks, const ValueLabelRun& run) {
    const Side side = run.side;
    const AxisOptions& axis = build.model().axes.sides[side];
    if (!axis.labels_shown()) return;
    // The label style and its per-label text overrides stay in the document.
    const Json& labels = axis_label_style(build.context, side);
    const double px = detail_font_px(std::max(axis.labels.font_size.value_or(12), 1.0));
    const std::string family = axis.labels.family();
    const double d = axis_label_offset(axis.labels, axis.visible_tick_marks());
    const bool by_value = run.family == ValueLabelFamily::Beside;
    const Rect& plot = build.plot;
    const double max_width = value_label_max_width(build.model());

    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const TickPixel& tick = ticks[i];
        const std::string key = gridline_value_key(tick.value);
        if (axis.labels.tick_hidden(by_value, i, key)) continue;
        std::string text = format_number(tick.value, *run.number_format);
        double w = text_width(build, text, px, family);
        if (w > max_width) {
            text = ellipsize_text(build.metrics, text, max_width, px, family);
            w = text_width(build, text, px, family);
        }
        std::optional<double> recorded;
        if (by_value) recorded = recorded_text_height(build, text, px);
        const double h = recorded ? *recorded : ratio_line_height(px, family);

        double x = 0, y = 0;
        std::string_view align = "center";
        switch (run.family) {
        case ValueLabelFamily::Beside:
            y = tick.pixel + beside_value_label_run(px, family, h).top;
            if (run.side == Side::Left) {
                x = plot.x - d - w;
                align = "right";
            } else {
                x = plot.x + plot.width + d;
                align = "left";
            }
            break;
        case ValueLabelFamily::Below:
            x = tick.pixel - w / 2;
            y = plot.y + plot.height + d;
            break;
        case ValueLabelFamily::Above:
            x = tick.pixel - w / 2;
            y = plot.y - d - h + 0.0375 * px;
            break;
        }

        DrawElement label;
        label.id = "axisLabel-" + std::string(side_name(side)) + "-" + std::to_string(i);
        label.kind = ElementKind::AxisLabel;
        label.side = run.side;
        label.text = read_font_style_with_overrides(text, labels, by_value, i, key, align);
        set_box_px(label, x, y, w, h);
        build.elements.push_back(std::move(label));
    }
}

}  // namespace

void add_value_axis_labels(DetailsBuild& build, const ValueAxisLabelSet& set) {
    add_value_labels(build, set.ticks, {set.side, ValueLabelFamily::Beside, &set.number_format});
}

void add_bottom_value_labels(DetailsBuild& build, std::span<const TickPixel> ticks) {
    const Json format = number_format_for_value(build.model().axes.sides[Side::Bottom].labels.number_format,
                                                build.layout.value_scale.step);
    add_value_labels(build, ticks, {Side::Bottom, ValueLabelFamily::Below, &format});
}

void add_top_secondary_labels(DetailsBuild& build) {
    const std::optional<ValueAxisLabelSet> set =
        top_secondary_axis_label_set(
            {&build.context, build.layout.value_scale, build.plot, build.layout.secondary_axis()});
    if (!set) return;
    add_value_labels(build, set->ticks, {Side::Top, ValueLabelFamily::Above, &set->number_format});
}

}  // namespace kg::chart
