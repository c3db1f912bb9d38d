#include "src-pptx-com-addin/engine/details/segment_labels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/category/bar_rects.h"
#include "src-pptx-com-addin/engine/details/details_build.h"
#include "src-pptx-com-addin/engine/model/label_overrides.h"
#include "src-pptx-com-addin/engine/format/label_texts.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/point_label_override.h"
#include "src-pptx-com-addin/engine/style/color.h"
#include "src-pptx-com-addin/engine/style/text_style.h"

namespace kg::chart {
namespace {

struct SegmentLabel {
    std::vector<std::string> lines;
    std::string color;  // empty: no fill, text colour as styled
    bool shown = false;
};

SegmentLabel waterfall_segment_label(const DetailsBuild& build, std::size_t c, std::uint64_t s) {
    SegmentLabel label;
    const DataLabelOptions& labels = build.model().data_labels;
    const bool total_bar = s == TOTAL_BAR_SERIES;
    const std::size_t series = total_bar ? kTotalSeries : static_cast<std::size_t>(s);
    const std::optional<bool> own = waterfall_label_visible(build.context, c, total_bar ? "total" : index_key(series));
    if (own) label.shown = *own;
    else if (total_bar) label.shown = labels.shown_for(0);
    else label.shown = !build.model().pie_like && labels.shown_for(series);
    if (!label.shown || c >= build.waterfall_columns.size()) {
        label.shown = false;
        return label;
    }
    const WaterfallColumn& column = build.waterfall_columns[c];
    const ChartModel& model = build.model();
    double value = 0, percentage = 0;
    if (total_bar) {
        value = column.opens_run ? column.delta : column.start_total;
        percentage = 100;
        label.color = waterfall_bar_color(model.waterfall_colors, c);
    } else {
        const bool carried = column.is_total && c > 0 && column.show_segments &&
                             std::any_of(column.carries.begin(), column.carries.end(),
                                         [](const WaterfallSegment& carry) { return carry.value != 0; });
        double base = 0;
        if (carried) {
            for (const WaterfallSegment& carry : column.carries) {
                base += std::fabs(carry.value);
                if (carry.series == series) value = carry.value;
            }
        } else {
            value = model.value_at(series, c);
            for (std::size_t t = 0; t < model.series_count(); ++t) base += std::fabs(model.value_at(t, c));
        }
        percentage = base > 0 ? std::fabs(value) / base * 100 : 0;
        label.color = waterfall_segment_color(model.waterfall_colors, model.legend, c, series);
        if (label.color.empty()) label.color = "#333333";
    }
    const std::optional<std::string> text =
        read_point_label_override(segment_label_override(build.context, c, series)).text_label;
    label.lines = data_label_texts(build.context, value, percentage,
                                   text ? trim_unicode_space(*text) : std::string_view());
    return label;
}

SegmentLabel bar_segment_label(const DetailsBuild& build, std::size_t c, std::size_t s, const Rect& bar) {
    SegmentLabel label;
    const ChartModel& model = build.model();
    if (!(bar.width > 0) || !(bar.height > 0) || model.missing_at(s, c)) return label;
    const PointLabelOverride own = read_point_label_override(segment_label_override(build.context, c, s));
    if (own.visible) label.shown = *own.visible;
    else label.shown = !model.pie_like && model.data_labels.shown_for(s);
    if (!label.shown) return label;
    if (!model.is_area) {
        label.color = series_fill_color(model, c, s);
        if (label.color.empty()) label.color = build.model().legend.color(s).value_or("#333333");
    }
    label.lines = segment_label_texts(build.context, c, s);
    return label;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

}  // namespace

void add_segment_labels(DetailsBuild& build) {
    const DataLabelOptions& options = build.model().data_labels;
    const double px = detail_font_px(options.font_size.value_or(10));
    const std::string family = options.font_family.value_or("Arial");
    // The labels' text style object, with each point's overrides put over it.
    const Json& style_base = data_label_style(build.context);
    const double min_width = std::ceil(1.05 * px);
    const double line_height = std::floor(0.5 + 1.1 * px);
    const double min_height = std::ceil(1.1 * px);
    const bool waterfall = build.mode == StackingMode::Waterfall;

    const BarRectMap& bars = build.bar_rects();
    build.obstacles.reserve(build.obstacles.size() + bars.size());
    for (const auto& [key, bar] : bars) {
        const auto [c, s] = key;
        const std::size_t obstacle = build.obstacles.size();
        build.obstacles.push_back({std::nullopt, box_of(bar), kAreaOnlyObstacleKind});

        const bool total_bar = waterfall && s == TOTAL_BAR_SERIES;
        if (!waterfall && s == TOTAL_BAR_SERIES) continue;
        if (build.model().area_without_span()) continue;
        const SegmentLabel label = waterfall ? waterfall_segment_label(build, c, s)
                                             : bar_segment_label(build, c, static_cast<std::size_t>(s), bar);
        if (!label.shown) continue;

        double widest = 0;
        for (const std::string& line : label.lines) {
            const double w = text_width(build, line, px, family);
            if (!std::isnan(w)) widest = std::max(widest, w);
        }
        const double n = static_cast<double>(label.lines.size());
        const double width = (widest > 0 && widest + 1 > min_width ? widest + 1 : min_width) + 3;
        const double height = std::max((n - 1) * 2 + n * line_height, min_height);

        LabelRequest request;
        request.anchor_box = box_of(bar);
        request.obstacle = obstacle;
        request.category = c;
        request.anchor = {bar.x + bar.width * 0.5, bar.y + bar.height * 0.5};
        request.width = width;
        request.height = height;

        const PointLabelOverride point =
            read_point_label_override(segment_label_override(build.context, c, total_bar ? kTotalSeries : s));
        const Json style = label_style_with_override(style_base, point);

        DrawElement element;
        const std::string series_key = total_bar ? "total" : std::to_string(s);
        element.id = "dataLabel-" + std::to_string(c) + "-" + series_key;
        if (total_bar) element.key = "label:" + element.id;
        else {
            element.series = static_cast<std::uint32_t>(s);
            element.category = static_cast<std::uint32_t>(c);
        }
        element.kind = ElementKind::DataLabel;
        element.text = read_font_style(joined(label.lines), style, "center");
        if (!label.color.empty()) {
            element.text->font_color = contrast_text_color(label.color);
            element.fill = match_palette_color(label.color);
        }
        set_box_px(element, 0, 0, width, height);
        build.segment_labels.push_back({request, std::move(element)});
    }
}

}  // namespace kg::chart
