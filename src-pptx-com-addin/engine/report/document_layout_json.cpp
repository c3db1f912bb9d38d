#include "src-pptx-com-addin/engine/report/document_layout_json.h"

#include <optional>

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/axis/value_axis_layout.h"
#include "src-pptx-com-addin/engine/axis/value_range.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/axis_samples.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/model/waterfall_columns.h"
#include "src-pptx-com-addin/engine/layout/cartesian_layout.h"
#include "src-pptx-com-addin/engine/report/blocks_layout.h"
#include "src-pptx-com-addin/engine/report/category_layout_json.h"
#include "src-pptx-com-addin/engine/report/direct_labels_json.h"
#include "src-pptx-com-addin/engine/report/plot_layout_json.h"

namespace kg::chart {
namespace {

Json tick_list(const AxisScale& scale) {
    Json ticks = Json::array();
    // Values only: pixels need the plot frame, which the full build settles.
    for (const TickPixel& t : ValueScale::on_plot(scale, Rect{}, false).ticks()) {
        ticks.push_back(t.value);
    }
    return ticks;
}

Json scale_json(const AxisScale& scale) {
    Json breaks = Json::array();
    for (const AxisBreak& b : scale.breaks) {
        breaks.push_back({{"start", b.start}, {"end", b.end}, {"gapPixels", b.gap_pixels}});
    }
    return {{"min", scale.min},   {"max", scale.max}, {"step", scale.step},
            {"ticks", tick_list(scale)}, {"breaks", breaks}};
}

Json segments_json(const std::vector<WaterfallSegment>& segments) {
    Json out = Json::array();
    for (const auto& s : segments) out.push_back({{"series", s.series}, {"value", s.value}});
    return out;
}

Json waterfall_json(const ChartModel& model) {
    Json columns = Json::array();
    for (const WaterfallColumn& c : compute_waterfall_columns(model)) {
        columns.push_back({{"startTotal", c.start_total},
                           {"delta", c.delta},
                           {"endTotal", c.end_total},
                           {"positiveExtent", c.positive_extent},
                           {"negativeExtent", c.negative_extent},
                           {"isTotal", c.is_total},
                           {"startBar", c.start_bar},
                           {"opensRun", c.opens_run},
                           {"showSegments", c.show_segments},
                           {"segments", segments_json(c.segments)},
                           {"carries", segments_json(c.carries)}});
    }
    return {{"columns", columns}};
}

}  // namespace

Json document_layout_json(const ChartLayout& layout, std::optional<double> step) {
    const ChartModel& model = layout.context.model;
    const text::TextMetrics metrics = layout_text_metrics(layout);
    Json out = Json::object();
    if (model.pie_like) {
        out.update(edge_bands_and_blocks_json(layout, metrics, nullptr));
        return out;
    }
    const AxisScale scale =
        step ? layout_value_axis_with_breaks(model, true, *step) : static_cast<const AxisScale&>(layout.value_scale);
    Json axis = scale_json(scale);
    const AxisSamples samples = primary_axis_samples(model);
    const auto [data_min, data_max] = value_data_range(samples);
    axis["dataRange"] = {{"min", data_min}, {"max", data_max}};
    axis["positiveTotals"] = layout.paddings.stack_totals.positive;
    axis["negativeTotals"] = layout.paddings.stack_totals.negative;
    CustomBounds bounds = primary_custom_bounds(model, samples);
    axis["customBounds"] = {{"min", bounds.min_set ? Json(bounds.min) : Json(nullptr)},
                            {"max", bounds.max_set ? Json(bounds.max) : Json(nullptr)}};

    out["valueAxis"] = std::move(axis);
    if (const std::optional<ValueScale>& secondary = layout.secondary_scale) {
        out["secondaryValueAxis"] = scale_json(*secondary);
    }
    if (model.stacking_mode == StackingMode::Waterfall) out["waterfall"] = waterfall_json(model);
    out["plot"] = plot_layout_json(layout);
    out.update(edge_bands_and_blocks_json(layout, metrics, &scale));
    out.update(category_layout_json(layout, scale));
    if (auto labels = direct_labels_json(layout, metrics)) out["directLabels"] = std::move(*labels);
    return out;
}

Json document_layout_json(ChartModel model, std::optional<double> step) {
    return document_layout_json(layout_with_estimates(std::move(model)), step);
}

}  // namespace kg::chart
