/*
 * Draws the lines that link neighbouring waterfall columns. The waterfall code supplies the end
 * points, and the column number of each line then selects its paint, its id and its key. Dashes
 * are converted from pixels to multiples of the line's own width on the way.
 */
#include "src-pptx-com-addin/engine/series/connector_elements.h"

#include <cmath>
#include <string>
#include <utility>

#include "src-pptx-com-addin/engine/drawing/draw_layer.h"
#include "src-pptx-com-addin/engine/drawing/element_ids.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"
#include "src-pptx-com-addin/engine/waterfall/waterfall_connectors.h"

namespace kg::chart {

std::vector<double> connector_dash_lengths(std::span<const double> dashes, double width) {
    // A line of no width has no pattern to measure the dashes by; "inf" or
    // "nan" pieces make no dash.
    std::vector<double> out;
    // A bad piece is left out and the others stay: 4, infinity, 2 at width 2 give 2 and 1.
    for (const double n : dashes)
        if (std::isfinite(n) && width > 0) out.push_back(n / width);
    return out;
}

std::vector<DrawElement> build_waterfall_connectors(const ChartContext& context, const AxisScale& scale,
                                                    const Rect& plot) {
    std::vector<DrawElement> out;
    if (context.model.stacking_mode != StackingMode::Waterfall) return out;
    for (const WaterfallConnector& c : waterfall_connector_lines(context.model, scale, plot)) {
        const ConnectorStyle style = context.model.waterfall_connectors.column(c.column);
        const double width_px = style.width.value_or(1.5);

        DrawElement e = make_line_element(element_id::waterfall_connector(c.column), c.x1, c.y1, c.x2, c.y2,
                                          style.color.value_or("#777777"), width_px);
        e.key = element_id::waterfall_connector_key(c.column);
        e.kind = ElementKind::Annotation;
        // The divisor must be the width the line is drawn with, or the dashes change length: "2,2"
        // at 1.5 px gives 1.33 and 1.33. An empty result leaves the dash unset.
        std::vector<double> dash = connector_dash_lengths(parse_dash_text(style.dashes.value_or("2,2")), width_px);
        if (!dash.empty()) e.dash = std::move(dash);
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace kg::chart
