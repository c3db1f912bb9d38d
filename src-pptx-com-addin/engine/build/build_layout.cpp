#include "engine/build/build_layout.h"

#include <utility>

#include "engine/layout/chart_paddings.h"
#include "engine/model/chart_context.h"
#include "engine/model/chart_model.h"

namespace kg::engine {

std::optional<ChartLayout> layout_for_build(const Json& document, const text::OracleMeasurements* measurements,
                                            text::TextMeasurer* measurer) {
    // The padding passes measure with the built-in widths here; the recorded
    // widths and the host answer the texts the drawing steps measure.
    (void)measurements;
    (void)measurer;
    std::optional<ChartModel> model = build_chart_model(document);
    if (!model) return std::nullopt;
    ChartContext context{std::move(*model), {}};
    ChartPaddings paddings = measured_chart_paddings(context);
    AxisScale scale = paddings.value_scale;
    return ChartLayout{std::move(context), std::move(scale), std::move(paddings), {}};
}

}  // namespace kg::engine
