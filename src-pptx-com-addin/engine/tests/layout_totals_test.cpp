// Total label measures, the side-padding solver and the total-label rows.
#include <gtest/gtest.h>

#include <vector>

#include "src-pptx-com-addin/engine/layout/total_labels.h"
#include "src-pptx-com-addin/engine/layout/totals_requests.h"
#include "src-pptx-com-addin/engine/model/waterfall_columns.h"
#include "src-pptx-com-addin/engine/tests/layout_test_support.h"

namespace kg::chart {
namespace {

using testing::layout_context;
using testing::metrics_of;
using testing::padding_with;
using Needs = std::vector<PaddingNeed>;

const Json kOneSeries = Json::parse(R"([["S", 30, -4, 10]])");

Json totals(Json fields) { return {{"annotations", {{"totals", fields}}}}; }

TEST(LayoutTotalLabelReserve, FontSizeOrTheTenPointDefault) {
    const ChartContext sized = layout_context("stackedBar", kOneSeries, totals({{"fontSize", 15}}));
    EXPECT_DOUBLE_EQ(total_label_reserve(sized, 0, true), 31.9965);  // 19.995 px x 0.7, then 5 + 1 + 12
    EXPECT_NEAR(total_label_reserve(sized, 0, true), 31.9965, 1e-12);
    EXPECT_NEAR(total_label_reserve(sized, 0, false), -31.9965, 1e-12);
    const ChartContext plain = layout_context("stackedBar", kOneSeries, totals(Json::object()));
    EXPECT_EQ(total_label_reserve(plain, 1, true), 27.331);
    // Off for one category by override: the fixed 6.
    const ChartContext off = layout_context("stackedBar", kOneSeries,
                                            totals({{"overrides", {{"1", {{"visible", false}}}}}}));
    EXPECT_EQ(total_label_reserve(off, 1, false), -6);
}

TEST(LayoutTotalLabelExtent, HiddenLabelsNoBarAndNetTotals) {
    const ChartContext no_visible = layout_context("stackedBar", kOneSeries, totals(Json::object()));
    const StackTotals sums{{30, 0, 10}, {-10, -4, 0}};
    const text::TextMetrics m0 = metrics_of(no_visible);
    EXPECT_EQ(total_label_extent({m0, sums}, 0, false), 6);
    EXPECT_EQ(value_label_extent({m0, sums}, 0, 0, false), -6);

    const ChartContext visible = layout_context("stackedBar", kOneSeries, totals({{"visible", true}}));
    const text::TextMetrics m = metrics_of(visible);
    EXPECT_EQ(total_label_extent({m, sums}, 2, true), 12);  // negative sum 0
    EXPECT_EQ(category_total_value({m, sums}, 0), 20);      // 30 + -10
    EXPECT_DOUBLE_EQ(total_label_extent({m, sums}, 0, true), 30.32296);  // "20" is 14.82296 px, + 3.5 + 12
    EXPECT_EQ(value_label_extent({m, sums}, 0, 0, false), -27.331);  // vertical: fixed reserve
}

TEST(LayoutValueLabelExtent, HorizontalBarsMeasureTheirValue) {
    const ChartContext context = layout_context("clusteredBar", kOneSeries,
                                                {{"orientation", "horizontal"}, {"annotations", {{"totals", {{"visible", true}}}}}});
    const text::TextMetrics m = metrics_of(context);
    const StackTotals sums;
    EXPECT_EQ(value_label_extent({m, sums}, 1, 0, false), -12);  // the value -4 is on the negative side
    EXPECT_DOUBLE_EQ(value_label_extent({m, sums}, 1, 0, true), 27.35037);  // "-4" is 11.85037 px, + 15.5
    EXPECT_EQ(value_label_extent({m, sums}, 1, 7, true), 12);  // series out of range: value 0
}

TEST(LayoutSolveSidePaddings, Cases) {
    EXPECT_EQ(solve_side_paddings(500, Needs{}, Needs{}), (SidePaddingPair{0, 0}));
    EXPECT_EQ(solve_side_paddings(500, Needs{{30, 0}}, Needs{}), (SidePaddingPair{30, 0}));
    // A label at the plot's start needs its half width; one at the middle
    // needs room only once the plot is narrow.
    EXPECT_EQ(solve_side_paddings(500, Needs{{20, 0}, {100, 0.5}}, Needs{{10, 0}}), (SidePaddingPair{20, 10}));
    EXPECT_EQ(solve_side_paddings(500, Needs{{20, 0}, {300, 0.5}}, Needs{{10, 0}}), (SidePaddingPair{110, 10}));
    // Proportional parts adding up to 1 skip the estimate; the correction
    // rounds alone settle it: 19 + 0.5 >= 60 - 0.5 x 81.
    EXPECT_EQ(solve_side_paddings(100, Needs{{60, 0.5}}, Needs{{10, 0.5}}), (SidePaddingPair{19, 0}));
    // Corrections that would fill the whole length.
    EXPECT_EQ(solve_side_paddings(100, Needs{{60, 0.5}}, Needs{{55, 0.5}}), (SidePaddingPair{0, 0}));
    // Labels wider together than the length: the estimate for the plot they
    // leave is below 0 and gives paddings past the whole length (75 and 75
    // of 100), which fill it as well.
    EXPECT_EQ(solve_side_paddings(100, Needs{{60, 0.3}}, Needs{{60, 0.3}}), (SidePaddingPair{0, 0}));
    EXPECT_EQ(solve_side_paddings(40, Needs{{130, 0.45}}, Needs{{10, 0.5}}), (SidePaddingPair{0, 0}));
}

TEST(LayoutVerticalTotalLabelHeight, RoundsHalfUp) {
    const struct {
        Json fields;
        double height;
    } cases[] = {{Json::object(), 15}, {{{"fontSize", 10}}, 15}, {{{"fontSize", 20}}, 29}};
    for (const auto& c : cases)
        EXPECT_EQ(vertical_total_label_height(layout_context("stackedBar", kOneSeries, totals(c.fields))), c.height)
            << c.fields.dump();
}

// A pass state of a vertical chart whose plot runs from y 350 (value 0 of
// 0..100) up to y 50.
struct VerticalPass {
    AxisScale scale;
    StackTotals sums;
    PlotEdgeState state;
    VerticalPass(std::vector<double> positive, std::vector<double> negative, double top_start, double top_size)
        : sums{std::move(positive), std::move(negative)} {
        scale.min = 0;
        scale.max = 100;
        state.value_axis_start_px = 350;
        state.value_axis_end_px = 50;
        state.bands.top = padding_with("topChartPadding", top_start, top_size);
    }
};

TEST(LayoutStackedTotalsTop, ClaimsWhatTheHighestLabelStillNeeds) {
    const ChartContext context = layout_context("stackedBar", kOneSeries);
    const text::TextMetrics m = metrics_of(context);
    // The stack of 100 ends at y 50; its label's top at 50 - 3.5 - 15 - 1 =
    // 30.5, 9.5 px above the part's start at 40.
    VerticalPass pass({100, 50, 0}, {0, 0, 0}, 40, 10);
    ClaimsMap claims;
    stacked_totals_top_request({m, pass.scale, pass.sums, pass.state}, claims);
    EXPECT_EQ(claims.at(Side::Top)[0], (SpaceClaim{"stacked-bar-totals-top-padding", 20}));

    // Room to spare with no current size: nothing.
    VerticalPass low({10, 10, 10}, {0, 0, 0}, 40, 0);
    ClaimsMap none;
    stacked_totals_top_request({m, low.scale, low.sums, low.state}, none);
    EXPECT_TRUE(none.empty());
}

TEST(LayoutStackedTotalsBottom, NetNegativeStacksOnly) {
    const ChartContext context = layout_context("stackedBar", kOneSeries);
    const text::TextMetrics m = metrics_of(context);
    VerticalPass pass({5, 0, 0}, {-8, 0, 0}, 0, 0);
    pass.scale.min = -10;  // value 0 at y 350 - 300 x 10 / 110
    ClaimsMap claims;
    stacked_totals_bottom_request({m, pass.scale, pass.sums, pass.state}, claims);
    const double y_n = 350 - 300.0 * 2 / 110;  // the value -8
    ASSERT_TRUE(claims.contains(Side::Bottom));
    EXPECT_DOUBLE_EQ(claims.at(Side::Bottom)[0].amount, y_n + 3.5 + 15 + 1 - 350);
}

// The rooms over and under clustered bars to 100 and -50 on an axis of -100
// to 200: the labels (15 px high, 4.5 px off their bar's end) stand 2/3 and
// 1/6 of the plot's height above its foot, so each needs 19.5 px less that
// share of the plot past its end. The plot and the two rooms run from y 20,
// where the top part starts, to the bottom part's outer edge.
struct SolvedPass : VerticalPass {
    SolvedPass(double foot, double top_size, double bottom_size) : VerticalPass({}, {}, 20, top_size) {
        scale.min = -100;
        scale.max = 200;
        state.edges_known = true;
        state.value_axis_end_px = 20 + top_size;
        state.value_axis_start_px = foot - bottom_size;
        state.bands.bottom = padding_with("bottomChartPadding", 0, bottom_size);
        // The parts as the totals' claims built them.
        push_space_claim(state.applied_claims, Side::Top, top_size, "clustered-bar-totals-top-padding");
        push_space_claim(state.applied_claims, Side::Bottom, bottom_size, "clustered-bar-totals-bottom-padding");
    }
    ClaimsMap claims(const text::TextMetrics& m) const {
        ClaimsMap out;
        const SpaceRequestInput input{m, scale, sums, state};
        clustered_totals_top_request(input, out);
        clustered_totals_bottom_request(input, out);
        return out;
    }
};

TEST(LayoutClusteredTotalsRoom, SolvedForThePlotTheRoomLeaves) {
    const ChartContext context = layout_context("clusteredBar", Json::parse(R"([["S", 100, -50, 0]])"));
    const text::TextMetrics m = metrics_of(context);
    // 61 px for plot and rooms: P = 61 - (19.5 - P/3) - (19.5 - P/6), P = 44.
    // Measured over the 61 px plot instead, the room under it would be
    // 19.5 - 61/6, and each pass after would find the plot it left short.
    const ClaimsMap first = SolvedPass(81, 0, 0).claims(m);
    ASSERT_TRUE(first.contains(Side::Top) && first.contains(Side::Bottom));
    EXPECT_EQ(first.at(Side::Top)[0], (SpaceClaim{"clustered-bar-totals-top-padding", 5}));  // 4.83, rounded
    EXPECT_NEAR(first.at(Side::Bottom)[0].amount, 19.5 - 44.0 / 6, 1e-9);
    // The state those rooms leave asks for them again: the passes settle.
    const ClaimsMap again = SolvedPass(81, 5, first.at(Side::Bottom)[0].amount).claims(m);
    EXPECT_EQ(again.at(Side::Top)[0].amount, 5);
    EXPECT_NEAR(again.at(Side::Bottom)[0].amount, first.at(Side::Bottom)[0].amount, 1e-9);

    // 80 px: P = 72.6, the label over the bar fits the plot, the one under
    // needs 19.5 - 72.6/6.
    const ClaimsMap roomy = SolvedPass(100, 0, 0).claims(m);
    EXPECT_FALSE(roomy.contains(Side::Top));
    EXPECT_NEAR(roomy.at(Side::Bottom)[0].amount, 19.5 - 72.6 / 6, 1e-9);
    // A 20 px claim of another feature over the plot takes the top part
    // whatever the totals ask: the plot it leaves is shorter (P = 48.6), and
    // the label under the bar needs more room.
    SolvedPass beside_other(100, 0, 0);
    push_space_claim(beside_other.state.applied_claims, Side::Top, 20, "value-axis-top-label");
    const ClaimsMap crowded = beside_other.claims(m);
    EXPECT_EQ(crowded.at(Side::Top)[0].amount, 3);  // 19.5 - 48.6/3, rounded
    EXPECT_NEAR(crowded.at(Side::Bottom)[0].amount, 19.5 - 48.6 / 6, 1e-9);
}

TEST(LayoutHundredPercentTotalsTop, FontSizePlusSixRegardlessOfData) {
    const ChartContext sized = layout_context("stackedBar100", kOneSeries, totals({{"fontSize", 12}}));
    const ChartContext plain = layout_context("stackedBar100", kOneSeries, totals(Json::object()));
    const ChartContext hidden = layout_context("stackedBar100", kOneSeries, totals({{"visible", false}}));
    VerticalPass pass({}, {}, 0, 0);
    for (auto [context, expected] : {std::pair{&sized, 18.0}, std::pair{&plain, 6.0}, std::pair{&hidden, 0.0}}) {
        const text::TextMetrics m = metrics_of(*context);
        ClaimsMap claims;
        hundred_percent_totals_top_request({m, pass.scale, pass.sums, pass.state}, claims);
        EXPECT_EQ(largest_claim(claims, Side::Top), expected);
    }
}

TEST(LayoutWaterfallTotals, CappedAtAThirdOfTheCanvasHeight) {
    Json options = {{"canvas", {{"height", 300}}}, {"annotations", {{"totals", {{"visible", true}}}}}};
    const ChartContext context = layout_context("waterfall", Json::parse(R"([["S", 50, 30, -20]])"), options);
    const text::TextMetrics m = metrics_of(context);
    VerticalPass pass({}, {}, 20, 400);  // a huge current size
    pass.state.bands.bottom = padding_with("bottomChartPadding", 20, 400);
    ClaimsMap claims;
    waterfall_totals_top_request({m, pass.scale, pass.sums, pass.state}, claims);
    waterfall_totals_bottom_request({m, pass.scale, pass.sums, pass.state}, claims);
    EXPECT_EQ(claims.at(Side::Top)[0].amount, 100);
    EXPECT_EQ(claims.at(Side::Bottom)[0].amount, 100);

    // Without canvas.height the default height of 450 px caps at 150.
    options["canvas"]["height"] = nullptr;  // merged: the key goes
    const ChartContext unsized = layout_context("waterfall", Json::parse(R"([["S", 50, 30, -20]])"), options);
    const text::TextMetrics m2 = metrics_of(unsized);
    ClaimsMap default_cap;
    waterfall_totals_top_request({m2, pass.scale, pass.sums, pass.state}, default_cap);
    EXPECT_EQ(default_cap.at(Side::Top)[0].amount, 150);
}

TEST(LayoutWaterfallTotalsPadding, LabelAboveOrBelowItsAnchor) {
    const ChartContext context = layout_context("waterfall", Json::parse(R"([["S", 50, 30, -20]])"),
                                                totals({{"fontFamily", "INTER"}}));
    const text::TextMetrics m = metrics_of(context);
    WaterfallColumn total;
    total.is_total = true;
    total.positive_extent = 50;
    total.negative_extent = -20;
    EXPECT_EQ(waterfall_label_anchor(total, 3), 50);
    const double s = 13.33;
    auto bounds = waterfall_totals_padding(m, total, 3, 100);
    ASSERT_TRUE(bounds);
    EXPECT_DOUBLE_EQ(bounds->first, 95 - s * 0.969 - 0.5);
    EXPECT_DOUBLE_EQ(bounds->second, bounds->first + std::round(1.07 * s) + 1);

    total.positive_extent = 10;
    total.negative_extent = -40;
    EXPECT_EQ(waterfall_label_anchor(total, 3), -40);
    bounds = waterfall_totals_padding(m, total, 3, 100);
    EXPECT_DOUBLE_EQ(bounds->first, 105 - s * (0.969 * 0.2) - 0.5);
}

TEST(LayoutHorizontalClusteredTotals, AllZeroValuesClaimNothing) {
    const ChartContext context = layout_context("clusteredBar", Json::parse(R"([["S", 0, 0, 0]])"),
                                                {{"orientation", "horizontal"}, {"annotations", {{"totals", Json::object()}}}});
    const text::TextMetrics m = metrics_of(context);
    AxisScale scale;
    scale.max = 10;
    PlotEdgeState state;
    state.value_axis_end_px = 600;
    ClaimsMap claims;
    horizontal_clustered_totals_request({m, scale, StackTotals{}, state}, claims);
    EXPECT_TRUE(claims.empty());
}

TEST(LayoutHorizontalStackedTotals, RightClaimBeforeLeft) {
    const ChartContext context = layout_context("stackedBar", Json::parse(R"([["S", 100, -100, 5]])"),
                                                {{"orientation", "horizontal"}, {"annotations", {{"totals", Json::object()}}}});
    const text::TextMetrics m = metrics_of(context);
    AxisScale scale;
    scale.min = -100;
    scale.max = 100;
    const StackTotals sums{{100, 0, 5}, {0, -100, 0}};
    PlotEdgeState state;
    state.value_axis_end_px = 600;
    state.bands.left = padding_with("leftChartPadding", 100, 0);
    state.bands.right = padding_with("rightChartPadding", 100, 0);
    ClaimsMap claims;
    horizontal_stacked_totals_request({m, scale, sums, state}, claims);
    // The label of 100 ends at 100 + 600 + 3.5 + w, past the right limit 700.
    // "100" and "-100" measure 22.23444 and 26.67333 px; 3.5 before each.
    EXPECT_EQ(claims.at(Side::Right)[0], (SpaceClaim{"h-stacked-total-right", 26}));
    EXPECT_EQ(claims.at(Side::Left)[0], (SpaceClaim{"h-stacked-total-left", 30}));
}

// Labels of stacks ending a quarter of the plot in from its ends, on a plot
// too short for them: the room claimed against a plot with none already
// holds them beside the plot it leaves, so that asking again there claims
// the same (room measured against the current plot alone falls short by the
// plot it takes, and creeps towards the labels pass by pass).
TEST(LayoutHorizontalStackedTotals, RoomHoldsTheLabelsBesideThePlotItLeaves) {
    const ChartContext context = layout_context("stackedBar", Json::parse(R"([["S", 50, -50, 0]])"),
                                                {{"orientation", "horizontal"}, {"annotations", {{"totals", Json::object()}}}});
    const text::TextMetrics m = metrics_of(context);
    AxisScale scale;
    scale.min = -100;
    scale.max = 100;
    const StackTotals sums{{50, 0, 0}, {0, -50, 0}};
    const auto claims_at = [&](double left_size, double right_size) {
        PlotEdgeState state;
        state.value_axis_end_px = 60 - left_size - right_size;  // 800 less 370 a side
        state.bands.left = padding_with("leftChartPadding", 370, left_size);
        state.bands.right = padding_with("rightChartPadding", 370, right_size);
        ClaimsMap claims;
        horizontal_stacked_totals_request({m, scale, sums, state}, claims);
        return std::pair{largest_claim(claims, Side::Left), largest_claim(claims, Side::Right)};
    };
    const auto [left, right] = claims_at(0, 0);
    EXPECT_EQ(claims_at(left, right), std::pair(left, right));
    // The labels of 50 and -50, 3.5 px off their stacks' ends, stand inside
    // the limits 430 and 370 to within the half pixel the room is rounded to.
    const double plot = 60 - left - right;
    EXPECT_LE(370 + left + 0.75 * plot + 3.5 + totals_label_width(m, 50), 430.5);
    EXPECT_GE(370 + left + 0.25 * plot - 3.5 - totals_label_width(m, -50), 369.5);
}

}  // namespace
}  // namespace kg::chart
