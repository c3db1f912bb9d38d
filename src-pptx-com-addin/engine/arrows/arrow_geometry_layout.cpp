#include "src-pptx-com-addin/engine/arrows/arrow_geometry_layout.h"

#include <cmath>

#include "src-pptx-com-addin/engine/layout/arrow_anchor_build.h"
#include "src-pptx-com-addin/engine/details/chart_details.h"
#include "src-pptx-com-addin/engine/layout/detail_text_boxes.h"

namespace kg::chart {
namespace {

constexpr double kPixelLimit = 1e6;

}  // namespace

double arrow_value_pixel(const ChartLayout& layout, double value) {
    const double pixel = layout.value_scale.to_pixel(value);
    if (std::isnan(pixel)) return layout.value_scale.start;
    return std::fmin(std::fmax(pixel, -kPixelLimit), kPixelLimit);
}

std::optional<ArrowAnchorMap> arrow_geometry_layout(const AnnotationContext& context,
                                                    const FeatureSwitches& switches) {
    if (!switches.arrow_geometry || !context.layout || !context.metrics) return std::nullopt;
    const ChartLayout& layout = *context.layout;
    const ChartModel& model = layout.context.model;

    ArrowAnchorInputs inputs;
    inputs.positions = context.span_starts;
    if (model.is_mekko || model.mekko_widths) inputs.widths = context.span_widths;
    inputs.category_width = context.bar_width;
    inputs.value_pixel = [&layout](double v) { return arrow_value_pixel(layout, v); };
    inputs.top_padding = layout.paddings.bands.top.total;
    inputs.bottom_padding = layout.paddings.bands.bottom.total;
    inputs.left_padding = layout.paddings.bands.left.total;
    inputs.right_padding = layout.paddings.bands.right.total;
    inputs.obstacles = text_element_rects(build_chart_details(layout, *context.metrics));

    Result<ArrowAnchorMap> map = build_arrow_anchor_map(*context.metrics, layout.paddings.stack_totals.positive,
                                                        layout.paddings.stack_totals.negative, inputs,
                                                        switches.arrow_lanes);
    if (!map) return std::nullopt;
    return std::move(map).value();
}

}  // namespace kg::chart
