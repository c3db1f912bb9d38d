#include <optional>
#include <string>

#include "base/number_text.h"
#include "cli.h"
#include "engine/axis/secondary_axis.h"
#include "engine/axis/tick_values.h"
#include "engine/axis/value_axis_layout.h"
#include "engine/axis/value_range.h"
#include "engine/blocks/blocks_layout.h"
#include "engine/category/category_layout_json.h"
#include "engine/document/chart_document.h"
#include "engine/layout/plot_layout_json.h"
#include "engine/model/chart_model.h"
#include "engine/model/json_read.h"
#include "engine/waterfall/waterfall_columns.h"

namespace kg::cli {
namespace {

Json tick_list(const engine::AxisScale& scale) {
    Json ticks = Json::array();
    // Values only: pixels need the plot frame, which the full build settles.
    for (const engine::TickPixel& t : engine::tick_values(scale, engine::PlotFrame{}, false)) {
        ticks.push_back(t.value);
    }
    return ticks;
}

Json scale_json(const engine::AxisScale& scale) {
    Json breaks = Json::array();
    for (const engine::AxisBreak& b : scale.breaks) {
        breaks.push_back({{"start", b.start}, {"end", b.end}, {"gapPixels", b.gap_pixels}});
    }
    return {{"min", scale.min},   {"max", scale.max}, {"step", scale.step},
            {"ticks", tick_list(scale)}, {"breaks", breaks}};
}

Json segments_json(const std::vector<engine::WaterfallSegment>& segments) {
    Json out = Json::array();
    for (const auto& s : segments) out.push_back({{"series", s.series}, {"value", s.value}});
    return out;
}

Json waterfall_json(const engine::ChartModel& model) {
    Json columns = Json::array();
    for (const engine::WaterfallColumn& c : engine::compute_waterfall_columns(model)) {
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

// The value axis of a document: range, step, ticks and breaks, with the data
// range and stack totals they come from; the secondary axis and the waterfall
// columns when the chart has them.
int cmd_layout(Args args) {
    std::optional<std::string> path;
    std::optional<double> step;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--step" && i + 1 < args.size()) {
            step = parse_double(args[++i]);
            if (!step || !(*step > 0)) return usage_error("layout: --step takes a positive number");
        } else if (!path) {
            path = args[i];
        } else {
            return usage_error("layout: unexpected argument '" + args[i] + "'");
        }
    }
    if (!path) return usage_error("layout takes a document");
    auto text = read_input(*path);
    if (!text) return fail(text.error());
    auto doc = engine::parse_chart_document(*text);
    if (!doc) return fail({doc.error().code, *path + ": " + doc.error().message});
    auto model = engine::build_chart_model(*doc);
    if (!model) {
        auto type = engine::json_text(engine::json_member(*doc, "chartType"));
        return fail({"not_laid_out", *path + ": a chart of type '" + std::string(type.value_or("")) +
                                         "' has no value axis layout"});
    }

    engine::AxisScale scale = step ? engine::layout_value_axis_with_breaks(*model, true, *step)
                                   : engine::layout_value_axis(*model);
    Json axis = scale_json(scale);
    engine::StackTotals totals = engine::category_stack_totals(*model);
    axis["dataRange"] = {{"min", totals.min}, {"max", totals.max}};
    axis["positiveTotals"] = scale.positive_totals;
    axis["negativeTotals"] = scale.negative_totals;
    engine::CustomBounds bounds = engine::primary_custom_bounds(*model);
    axis["customBounds"] = {{"min", bounds.min_set ? Json(bounds.min) : Json(nullptr)},
                            {"max", bounds.max_set ? Json(bounds.max) : Json(nullptr)}};

    Json out{{"valueAxis", axis}};
    if (auto secondary = engine::secondary_axis_scale(*model)) {
        out["secondaryValueAxis"] = scale_json(*secondary);
    }
    if (model->stacking_mode == engine::StackingMode::Waterfall) out["waterfall"] = waterfall_json(*model);
    if (auto plot = engine::plot_layout_json(*model)) out["plot"] = std::move(*plot);
    out.update(engine::edge_bands_and_blocks_json(*model, scale));
    out.update(engine::category_layout_json(*model, scale));
    return print_json(out);
}

}  // namespace
}  // namespace kg::cli

KG_TOOL_COMMAND("layout", "DOC [--step STEP]",
                "print the value axis of a chart document (range, step, ticks, breaks) as JSON",
                kg::cli::cmd_layout)
