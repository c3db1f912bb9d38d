// Chart contexts, pass inputs and measured paddings for the layout tests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "src-pptx-com-addin/engine/blocks/chart_text_boxes.h"
#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"
#include "src-pptx-com-addin/engine/layout/chart_paddings.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart::testing {

// A chart of `type` on an 800 x 450 canvas with the given rows after the
// header ["", "A", "B", "C"] and the options merged over it.
inline ChartContext layout_context(std::string_view type, Json rows, Json options = Json::object()) {
    Json data = Json::array({Json::array({"", "A", "B", "C"})});
    for (const Json& row : rows) data.push_back(row);
    Json d = {{"chartType", type}, {"canvas", {{"width", 800}, {"height", 450}}}, {"seriesData", data}};
    if (options.is_object()) d.merge_patch(options);
    std::optional<ChartModel> model = build_chart_model(d);
    EXPECT_TRUE(model) << d.dump();
    return ChartContext{model ? std::move(*model) : ChartModel{}, {}};
}

// The paddings of a chart context measured with the built-in width estimate:
// the texts around the plot measured into the context with the default
// layout parameters, then the padding passes, for tests that assemble a
// layout step by step.
inline ChartPaddings measured_chart_paddings(ChartContext& context) {
    build_chart_context(context, CartesianLayoutParams{}, host_or_estimate_width(nullptr));
    text::TextMetrics metrics;
    metrics.context = &context;
    return compute_chart_paddings(context, metrics);
}

inline text::TextMetrics metrics_of(const ChartContext& context) {
    text::TextMetrics m;
    m.context = &context;
    return m;
}

// A side padding of one counting part "<name>" at `start` with `size`,
// behind an outer part that fills the start.
inline EdgeBand padding_with(std::string_view name, double start, double size) {
    EdgeBand p;
    if (start > 0) {
        p.parts.push_back({"outer", start, 1});
        p.entries["outer"] = {0, start, start};
    }
    p.parts.push_back({std::string(name), size, 1});
    p.entries[std::string(name)] = {start, start + size, size};
    p.total = start + size;
    return p;
}

// A chart document of the layout fixtures (tests/data/layout/<name>).
inline Json layout_fixture(std::string_view name) {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/layout/" + std::string(name));
    std::stringstream text;
    text << in.rdbuf();
    Result<Json> doc = parse_json(text.str());
    EXPECT_TRUE(doc.ok()) << name;
    return doc.ok() ? *doc : Json::object();
}

// The drawing the chart build makes of a document, without a host measurer
// (what `kg-engine build` draws).
inline ChartDrawing built_drawing(const Json& document) {
    static const text::OracleMeasurements kNoMeasurements;
    Result<ChartDrawing> drawing = build_chart_without_measurer(document, kNoMeasurements);
    EXPECT_TRUE(drawing.ok()) << document.dump();
    return drawing.ok() ? std::move(*drawing) : ChartDrawing{};
}

}  // namespace kg::chart::testing
