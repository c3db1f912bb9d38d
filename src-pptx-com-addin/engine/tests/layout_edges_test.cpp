// Edge labels of a horizontal value axis, first and final category label
// paddings, and the plot edges of one pass.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/layout/category_edge_paddings.h"
#include "src-pptx-com-addin/engine/layout/chart_paddings.h"
#include "src-pptx-com-addin/engine/layout/edge_label_request.h"
#include "src-pptx-com-addin/engine/layout/plot_edges.h"
#include "src-pptx-com-addin/engine/tests/layout_test_support.h"

namespace kg::chart {
namespace {

using testing::layout_context;
using testing::metrics_of;
using testing::padding_with;

const Json kRowsEdges = Json::parse(R"([["S", 10, 20, 30]])");

// The labels are the first and last multiples of the step within the domain. From 5 to 95 in steps
// of 30 these are 30 and 90. When no step is given, or no multiple fits, the ends of the domain
// are used instead.
TEST(LayoutEdgeLabelValues, MultiplesOfTheStepInsideTheDomain) {
    EXPECT_EQ(edge_label_values(5, 95, 0, 30), (EdgeLabelValues{30, 90}));
    // The first multiple of 40 from 10 upwards is 40 and the last one up to 30 is 0. The pair has
    // crossed, so the domain ends take over.
    EXPECT_EQ(edge_label_values(10, 30, 40, std::nullopt), (EdgeLabelValues{10, 30}));  // 40 > 0: no multiple inside
    EXPECT_EQ(edge_label_values(0, 100, 25, std::nullopt), (EdgeLabelValues{0, 100}));
    EXPECT_EQ(edge_label_values(5, 95, 0, std::nullopt), (EdgeLabelValues{5, 95}));
}

// One pass over a 600 pixel axis running from 0 to 100 in steps of 25. The two arguments are the
// room that already lies outside the left and right chart paddings, whose own size is 0.
struct EdgePass {
    AxisScale scale;
    PlotEdgeState state;
    EdgePass(double ls, double rs) {
        scale.min = 0;
        scale.max = 100;
        scale.step = 25;
        state.value_axis_start_px = 0;
        state.value_axis_end_px = 600;
        state.bands.left = padding_with("leftChartPadding", ls, 0);
        state.bands.right = padding_with("rightChartPadding", rs, 0);
    }
};

// A font size of 30 makes the end labels wide enough to overhang the plot. The claim is only for
// the part that the bands outside do not already cover.
TEST(LayoutContinuousAxisEdgeLabels, ClaimsOnlyWhatTheOuterPartsDoNotGive) {
    Json options = {{"orientation", "horizontal"},
                    {"axes", {{"bottom", {{"id", "primaryRange"}, {"labels", {{"fontSize", 30}}}}}}}};
    const ChartContext context = layout_context("stackedBar", kRowsEdges, options);
    const text::TextMetrics m = metrics_of(context);

    EdgePass roomy(60, 60);
    ClaimsMap none;
    // The request adds to the map it is given, so a map that is still empty means that nothing was
    // claimed.
    continuous_axis_edge_labels_request({m, roomy.scale, StackTotals{}, roomy.state}, none);
    EXPECT_TRUE(none.empty());  // half widths + 2 fit in the 60 px outside

    // With no room outside, the whole overhang is claimed. For "100" that is 66.70 / 2 + 2 =
    // 35.35, so 35; for "0" it is 22.23 / 2 + 2 = 13.1, so 13.
    EdgePass tight(0, 0);
    ClaimsMap claims;
    continuous_axis_edge_labels_request({m, tight.scale, StackTotals{}, tight.state}, claims);
    // At 39.99 px "0" measures 22.23444 and "100" 66.70332: half of each
    // plus 2, to whole pixels.
    EXPECT_EQ(claims.at(Side::Left)[0], (SpaceClaim{"continuous-edge-label-left", 13}));
    EXPECT_EQ(claims.at(Side::Right)[0], (SpaceClaim{"continuous-edge-label-right", 35}));
}

// The end labels are measured as the axis writes them: with the decimals its
// step needs, "0.25" under a format of no decimals, not "0".
TEST(LayoutContinuousAxisEdgeLabels, MeasureTheTextsTheAxisDraws) {
    Json options = {{"orientation", "horizontal"},
                    {"axes",
                     {{"bottom",
                       {{"id", "primaryRange"},
                        {"labels",
                         {{"fontSize", 30},
                          {"numberFormat", {{"mode", "custom"}, {"customFormat", {{"decimalPlaces", 0}}}}}}}}}}}};
    const ChartContext context = layout_context("stackedBar", kRowsEdges, options);
    const text::TextMetrics m = metrics_of(context);
    EdgePass tight(0, 0);
    // Leaves ticks at 0 and 0.25 only, so the right-hand label is the one that needs two decimals.
    tight.scale.max = 0.25;
    tight.scale.step = 0.25;
    ClaimsMap claims;
    continuous_axis_edge_labels_request({m, tight.scale, StackTotals{}, tight.state}, claims);
    const double px = 30 * 1.333;
    // Guards the check below: if the two texts were almost equally wide, their half widths could
    // round to the same claim and the test could not tell which one was measured.
    ASSERT_GT(m.measure_width("0.25", px, "Arial"), m.measure_width("0", px, "Arial") + 2);
    // The last tick stands at the plot's end: half its label plus 2.
    EXPECT_EQ(claims.at(Side::Right)[0],
              (SpaceClaim{"continuous-edge-label-right", std::floor(m.measure_width("0.25", px, "Arial") / 2 + 2.5)}));
}

// The cases in turn: hidden labels on the bottom axis beside a top axis without an id, an axis
// with another id, and a chart that is not horizontal.
TEST(LayoutContinuousAxisEdgeLabels, HiddenOrUnidentifiedAxesAndVerticalChartsClaimNothing) {
    const Json cases[] = {
        {{"orientation", "horizontal"},
         {"axes", {{"bottom", {{"id", "primaryRange"}, {"labels", {{"visible", false}}}}}, {"top", {{"visible", true}}}}}},
        {{"orientation", "horizontal"}, {"axes", {{"bottom", {{"id", "secondaryRange"}}}}}},
        {{"axes", {{"bottom", {{"id", "primaryRange"}}}}}},
    };
    for (const Json& options : cases) {
        const ChartContext context = layout_context("stackedBar", kRowsEdges, options);
        const text::TextMetrics m = metrics_of(context);
        // No room outside, so an empty result comes from the options and not from bands that are
        // wide enough.
        EdgePass tight(0, 0);
        ClaimsMap claims;
        continuous_axis_edge_labels_request({m, tight.scale, StackTotals{}, tight.state}, claims);
        EXPECT_TRUE(claims.empty()) << options.dump();
    }
}

// The centres come out at (i + 0.5) / 3, so the 0.3 does not shift them: the bands stay evenly
// spread over the plot.
TEST(LayoutCategoryEdgePaddings, BarBandCentres) {
    EXPECT_DOUBLE_EQ(bar_band_centre(0, 3, 0.3), 1.0 / 6);
    EXPECT_DOUBLE_EQ(bar_band_centre(1, 3, 0.3), 1.0 / 2);
    EXPECT_DOUBLE_EQ(bar_band_centre(2, 3, 0.3), 5.0 / 6);
}

// Runs the request with zero paddings on both sides, so the claims show the full overhang. The fit
// argument carries the label rotation; left out, it is the default one.
ClaimsMap edge_claims(const ChartContext& context, LabelFit fit = {}) {
    ClaimsMap claims;
    category_edge_label_paddings(metrics_of(context), padding_with("leftChartPadding", 0, 0),
                                 padding_with("rightChartPadding", 0, 0), fit, claims);
    return claims;
}

// On a 300 px canvas the end labels reach well past the plot.
const Json kLongNames = Json::parse(R"({"canvas": {"width": 300}, "seriesData": [["", "A very long first category name", "B",
                                     "A very long final category name"], ["S", 1, 2, 3]]})");

TEST(LayoutCategoryEdgePaddings, LongEndLabelsClaimBothSides) {
    const ChartContext bars = layout_context("stackedBar", kRowsEdges, kLongNames);
    const ClaimsMap claims = edge_claims(bars);
    // Both sides are confirmed before they are read, because at() throws on a missing side.
    ASSERT_TRUE(claims.contains(Side::Left));
    ASSERT_TRUE(claims.contains(Side::Right));
    EXPECT_EQ(claims.at(Side::Left)[0].id, "first-x-label");
    EXPECT_EQ(claims.at(Side::Right)[0].id, "final-x-label");

    // A line chart puts its end categories on the plot ends: the full half
    // width, rounded half up.
    const ChartContext line = layout_context("line", kRowsEdges, kLongNames);
    // The label measures 220.472868 px at 15.996 px: half of it plus 5 is
    // 115.24, 115 whole pixels.
    EXPECT_EQ(edge_claims(line).at(Side::Left)[0].amount, 115);
}

TEST(LayoutCategoryEdgePaddings, HiddenLabelsAndRotation) {
    // Works on a copy, as the long names are shared with the other tests.
    Json hidden = kLongNames;
    hidden["axes"] = {{"bottom", {{"labels", {{"visible", false}}}}}};
    EXPECT_TRUE(edge_claims(layout_context("stackedBar", kRowsEdges, hidden)).empty());

    const ChartContext bars = layout_context("stackedBar", kRowsEdges, kLongNames);
    const ClaimsMap rotated = edge_claims(bars, {LabelFitKind::Rotate, -45});
    EXPECT_TRUE(rotated.contains(Side::Left));
    EXPECT_FALSE(rotated.contains(Side::Right));  // a rotated label hangs to the left
    // Half a degree is treated as no rotation, so the label is centred again and overhangs on the
    // right as well.
    const ClaimsMap almost_flat = edge_claims(bars, {LabelFitKind::Rotate, 0.5});
    EXPECT_TRUE(almost_flat.contains(Side::Right));  // within 1 degree: upright
}

// The two paddings may take the extent less 12 pixels between them and shrink in proportion. Of
// 100 that leaves 88 for a demand of 110, a factor of 0.8: 60 becomes 48 and 50 becomes 40.
TEST(LayoutFitOppositePaddings, KeepsTwelvePixels) {
    EdgeBand top = padding_with("topChartPadding", 0, 60);
    EdgeBand bottom = padding_with("bottomChartPadding", 0, 50);
    fit_opposite_paddings(100, top, bottom);
    EXPECT_DOUBLE_EQ(top.total, 48);
    EXPECT_DOUBLE_EQ(bottom.total, 40);
    EdgeBand t2 = padding_with("topChartPadding", 0, 60), b2 = padding_with("bottomChartPadding", 0, 50);
    // An extent below 12 leaves nothing to share, and the totals stop at 0 instead of going
    // negative.
    fit_opposite_paddings(10, t2, b2);
    EXPECT_EQ(t2.total, 0);
    EXPECT_EQ(b2.total, 0);
}

TEST(LayoutComputePlotEdges, OnePassFromTheInitialState) {
    ChartContext context = layout_context("stackedBar", kRowsEdges, {{"annotations", {{"totals", {{"visible", true}}}}}});
    const text::TextMetrics m = metrics_of(context);
    const PlotEdgeState initial = initial_plot_edge_state(context);
    // The last argument is empty because no earlier pass has claimed anything. The result holds
    // the new state together with the claims this pass collected.
    const PlotEdgesResult r = compute_plot_edges(context, m, category_stack_totals(context.model), initial, {});
    EXPECT_TRUE(r.state.edges_known);
    EXPECT_TRUE(r.state.tick_step.has_value());
    // Pixels count downwards from the canvas top, so a vertical value axis starts at the larger
    // number: the 450 canvas height less the bottom band. It ends at the depth of the top band.
    EXPECT_EQ(r.state.value_axis_start_px, 450 - r.state.bands.bottom.total);
    EXPECT_EQ(r.state.value_axis_end_px, r.state.bands.top.total);
    // Every side gets an entry, including those where nothing was claimed, so later code can look
    // up a side without checking for it first.
    for (Side side : kAllSides) EXPECT_TRUE(r.state.applied_claims.contains(side)) << side_name(side);
    // The stack totals ask for room on top; the band's innermost part takes it.
    ASSERT_TRUE(r.all_claims.contains(Side::Top));
    // Claims on one side share the same space, so the largest one sets the size, not their sum.
    EXPECT_EQ(padding_entry(r.state.bands.top, "topChartPadding").size, largest_claim(r.all_claims, Side::Top));
}

TEST(LayoutComputePlotEdges, HorizontalSpanIsThePlotWidth) {
    ChartContext context = layout_context("clusteredBar", kRowsEdges, {{"orientation", "horizontal"}});
    const PlotEdgesResult r = compute_plot_edges(context, metrics_of(context), StackTotals{}, initial_plot_edge_state(context), {});
    // A horizontal axis is measured from the plot's own left edge and therefore starts at 0,
    // unlike the vertical one, which uses canvas pixels.
    EXPECT_EQ(r.state.value_axis_start_px, 0);
    EXPECT_EQ(r.state.value_axis_end_px, 800 - r.state.bands.left.total - r.state.bands.right.total);
}

}  // namespace
}  // namespace kg::chart
