// Room for the scatter x axis' end labels, and the scatter axis in the
// padding passes of whole charts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/layout/chart_paddings.h"
#include "src-pptx-com-addin/engine/layout/edge_label_request.h"
#include "src-pptx-com-addin/engine/layout/plot_edges.h"
#include "src-pptx-com-addin/engine/scatter_details/edge_label_claims.h"
#include "src-pptx-com-addin/engine/text/fake_text_measurer.h"
#include "src-pptx-com-addin/engine/tests/layout_test_support.h"
#include "src-pptx-com-addin/engine/tests/scatter_test_support.h"

namespace kg::chart {
namespace {

using testing::padding_with;
using testing::scale_of;
using testing::scatter_context;
using testing::metrics_of;
using testing::x_labels;

const Json kRows = Json::parse(R"([["p", 12, 1], ["q", 31, 2]])");

std::optional<double> claim_on(const ClaimsMap& claims, Side side, std::string_view id) {
    const auto it = claims.find(side);
    if (it == claims.end()) return std::nullopt;
    for (const SpaceClaim& c : it->second)
        if (c.id == id) return c.amount;
    return std::nullopt;
}

TEST(ScatterEdgeLabelClaims, TwoPixelsBeyondWhatTheOuterPartsGive) {
    // Labels of no width: each claim is 2 px less the chart padding's start,
    // rounded half up; nothing once that start is 2 or more.
    const ChartContext context = scatter_context(kRows, x_labels(Json::object()));
    text::FakeTextMeasurer no_width;
    no_width.advance_em = 0;
    text::TextMetrics m = metrics_of(context);
    m.measurer = &no_width;
    struct Case {
        double left_start, right_start;
        std::optional<double> left, right;
    };
    const std::vector<Case> cases = {
        {0, 0, 2, 2},
        {2, 0, std::nullopt, 2},
        {1.4, 5, 1, std::nullopt},  // 0.6 rounds to 1
        {1.6, 30, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        ClaimsMap claims;
        continuous_edge_label_claims(m, scale_of(0, 35, 5), PlotEdgeState{},
                                     padding_with("leftChartPadding", c.left_start, 0),
                                     padding_with("rightChartPadding", c.right_start, 0), claims);
        EXPECT_EQ(claim_on(claims, Side::Left, "continuous-edge-label-left"), c.left) << c.left_start;
        EXPECT_EQ(claim_on(claims, Side::Right, "continuous-edge-label-right"), c.right) << c.right_start;
    }
}

TEST(ScatterEdgeLabelClaims, HalfTheEndLabelsBeyondTheRoomBesideTheirTicks) {
    const ChartContext context = scatter_context(kRows, x_labels({{"fontSize", 12}}));
    text::FakeTextMeasurer measurer;  // half an em a character
    text::TextMetrics m = metrics_of(context);
    m.measurer = &measurer;
    const EdgeBand left = padding_with("leftChartPadding", 0, 0);
    const EdgeBand right = padding_with("rightChartPadding", 0, 0);

    // First pass: the end labels of the scale's own domain, no room inside.
    ClaimsMap first;
    continuous_edge_label_claims(m, scale_of(0, 100, 25), PlotEdgeState{}, left, right, first);
    // Half an em a character at 15.996 px: "0" is 7.998 px and "100" 23.994;
    // half of each plus 2 is 5.999 and 13.997.
    EXPECT_EQ(claim_on(first, Side::Left, "continuous-edge-label-left"), 6);
    EXPECT_EQ(claim_on(first, Side::Right, "continuous-edge-label-right"), 14);

    // A domain that ends between ticks: (0, 75) in steps of 50 labels 0 and
    // 50 only. The nice copy (0, 80) over the 800 px plot the bands leave
    // puts 50 at 500 px, which holds half of "50": the right claim is the
    // 2 px margin alone, not half a label standing at the plot's end.
    const ChartContext stepped = scatter_context(kRows, x_labels({{"fontSize", 12}, {"customTickInterval", 50}}));
    text::TextMetrics sm = metrics_of(stepped);
    sm.measurer = &measurer;
    ClaimsMap between;
    continuous_edge_label_claims(sm, scale_of(0, 75, 50), PlotEdgeState{}, left, right, between);
    EXPECT_EQ(claim_on(between, Side::Left, "continuous-edge-label-left"), 6);
    EXPECT_EQ(claim_on(between, Side::Right, "continuous-edge-label-right"), 2);
}

TEST(ScatterEdgeLabelClaims, EndLabelsClaimTheTextsTheAxisDraws) {
    // Half an em a character, 7.923 px at the 16 px the axis draws in, with
    // 12 points or without a size. A claim is half the drawn end label past
    // the room beside its tick, plus 2.
    struct Case {
        const char* name;
        Json rows;
        Json labels;
        double canvas_width;
        AxisScale scale;
        double left, right;
    };
    const std::vector<Case> cases = {
        // The last tick, 2.9999999999999997e99 at the plot's end, is drawn as
        // 3e99 cut to a fifth of 810 px: "30000000000000000..." (20
        // characters, 158.5 px), not the 162 px of the cut alone.
        {"huge", Json::parse(R"([["p", 1e99, 1], ["q", 3e99, 2]])"),
         {{"fontSize", 12}, {"customTickInterval", 1e99}}, 810, scale_of(0, 3e99, 1e99), 6, 81},
        // Without a size the axis draws "0" at 16 px, at the plot's start
        // (the last label, "32", stands 68 px inside the plot's end).
        {"no font size", kRows, {{"customTickInterval", 5}}, 800, scale_of(0, 35, 5), 6, 2},
    };
    text::FakeTextMeasurer measurer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartContext context = scatter_context(c.rows, x_labels(c.labels), c.canvas_width);
        text::TextMetrics m = metrics_of(context);
        m.measurer = &measurer;
        ClaimsMap claims;
        continuous_edge_label_claims(m, c.scale, PlotEdgeState{}, padding_with("leftChartPadding", 0, 0),
                                     padding_with("rightChartPadding", 0, 0), claims);
        EXPECT_EQ(claim_on(claims, Side::Left, "continuous-edge-label-left"), c.left);
        EXPECT_EQ(claim_on(claims, Side::Right, "continuous-edge-label-right"), c.right);
    }
}

TEST(ScatterEdgeLabelClaims, HugeXValuesKeepNoEmptyBandOnTheRight) {
    // Huge x values whose domain ends between two labelled ticks: the right
    // band holds the last drawn label and no more, and every label stays on
    // the canvas.
    const Json fixture = testing::layout_fixture("scatter-huge-x.json");
    const std::vector<std::vector<double>> xs = {{1e14, 2e14, 9e14}, {1e15, 2.5e15, 5e15}, {1e99, 3e99, 5e99},
                                                 {7, 8, 9e9}};
    for (const std::vector<double>& x : xs) {
        Json doc = fixture;
        for (std::size_t i = 0; i < x.size(); ++i) doc["seriesData"][i + 1][1] = x[i];
        const ChartDrawing drawing = testing::built_drawing(doc);
        double plot_right = 0;
        double reach = 0;
        for (const DrawElement& e : drawing.elements) {
            if (e.kind == ElementKind::PlotArea) plot_right = e.x + e.width;
            if (e.kind != ElementKind::AxisLabel || !e.id.starts_with("axisLabel-bottom-")) continue;
            EXPECT_GE(e.x, 0) << e.id << " " << x.back();
            EXPECT_LE(e.x + e.width, drawing.width) << e.id << " " << x.back();
            reach = std::max(reach, e.x + e.width);
        }
        ASSERT_GT(plot_right, 0) << x.back();
        // Beyond the plot or the last label: the 4 px bound padding and the
        // 2 px label margin (in points), rounded.
        EXPECT_LE(drawing.width - std::max(plot_right, reach), 6.5 * 0.75) << x.back();
    }
}

TEST(ScatterEdgeLabelClaims, HiddenOrMissingLabelsClaimNothing) {
    const std::vector<Json> options = {
        {{"axes", {{"bottom", {{"visible", false}, {"labels", {{"fontSize", 40}}}}}}}},
        x_labels({{"fontSize", 40}, {"visible", false}}),
        x_labels(nullptr),
        {{"axes", {{"bottom", {{"visible", true}}}}}},
    };
    for (const Json& o : options) {
        const ChartContext context = scatter_context(kRows, o);
        ClaimsMap claims;
        continuous_edge_label_claims(metrics_of(context), scale_of(0, 1000000, 250000), PlotEdgeState{},
                                     padding_with("leftChartPadding", 0, 0),
                                     padding_with("rightChartPadding", 0, 0), claims);
        EXPECT_TRUE(claims.empty()) << o.dump();
    }
}

TEST(ScatterEdgeLabelClaims, TheSpaceRequestClaimsForScatterCharts) {
    // Wide labels (x up to 100000 at 40 pt) overhang any default padding.
    const ChartContext context = scatter_context(Json::parse(R"([["p", 5000, 1], ["q", 100000, 2]])"),
                                                 x_labels({{"fontSize", 40}}));
    const text::TextMetrics m = metrics_of(context);
    const PlotEdgeState state = initial_plot_edge_state(context);
    ClaimsMap claims;
    continuous_axis_edge_labels_request({m, AxisScale{}, StackTotals{}, state}, claims);
    EXPECT_TRUE(claim_on(claims, Side::Right, "continuous-edge-label-right"));
    // Half of "0" fits in the 30 px the left side has outside its chart padding.
    EXPECT_FALSE(claim_on(claims, Side::Left, "continuous-edge-label-left"));

    // The same pass's plot edges take the claims into the side bands and
    // record the x scale.
    ChartContext pass_context = context;
    const PlotEdgesResult pass = compute_plot_edges(pass_context, m, StackTotals{}, state, LayoutHints{});
    EXPECT_TRUE(claim_on(pass.state.applied_claims, Side::Right, "continuous-edge-label-right"));
    ASSERT_TRUE(pass.state.scatter_scale);
    EXPECT_EQ(pass.state.scatter_scale->min, 0);
    EXPECT_GE(pass.state.scatter_scale->max, 100000);
}

TEST(ScatterChartPaddings, DefaultScatterAndBubbleChartsSettle) {
    for (std::string_view type : {"scatter", "bubble"}) {
        const std::optional<ChartDocument> document = default_document_for_type(type);
        ASSERT_TRUE(document) << type;
        std::optional<ChartModel> model = build_chart_model(*document);
        ASSERT_TRUE(model) << type;
        ChartContext context{std::move(*model), {}};
        const ChartPaddings paddings = compute_chart_paddings(context, metrics_of(context));
        EXPECT_TRUE(paddings.settled) << type;
        EXPECT_GT(paddings.plot_width, 0) << type;
        EXPECT_GT(paddings.plot_height, 0) << type;
        ASSERT_FALSE(paddings.passes.empty());
        const std::optional<AxisScale>& x = paddings.passes.back().state.scatter_scale;
        ASSERT_TRUE(x) << type;
        // x 10 .. 28: from 0 to the first multiple of the step above the data.
        EXPECT_EQ(x->min, 0) << type;
        EXPECT_GT(x->step, 0) << type;
        EXPECT_GE(x->max, 28) << type;
        EXPECT_EQ(std::fmod(x->max, x->step), 0) << type;
    }
}

TEST(ScatterChartPaddings, OtherChartsHaveNoScatterScale) {
    ChartContext context = testing::layout_context("stackedBar", Json::parse(R"([["S", 1, 2, 3]])"));
    const ChartPaddings paddings = compute_chart_paddings(context, metrics_of(context));
    ASSERT_FALSE(paddings.passes.empty());
    EXPECT_FALSE(paddings.passes.back().state.scatter_scale);
}

}  // namespace
}  // namespace kg::chart
