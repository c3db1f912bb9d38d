// The room of a pie's series labels: the slices the request reads, the
// values of their rows, the label seeds and the claims of the four sides.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/layout/pie_label_request.h"
#include "src-pptx-com-addin/engine/layout/space_requests.h"
#include "src-pptx-com-addin/engine/model/pie_rows.h"
#include "src-pptx-com-addin/engine/tests/layout_test_support.h"
#include "src-pptx-com-addin/engine/util/js_trig.h"

namespace kg::chart {
namespace {

using testing::layout_context;
using testing::metrics_of;
using testing::padding_with;

// Finds the claim by the id the request writes, the fixed prefix plus the side's name, so claims
// of other requests on the same side are passed over. A side without an entry and an entry without
// this id both give nullopt, which keeps "no claim" apart from an amount.
std::optional<double> pie_claim_on(const ClaimsMap& claims, Side side) {
    const auto found = claims.find(side);
    if (found == claims.end()) return std::nullopt;
    for (const SpaceClaim& claim : found->second)
        if (claim.id == "pie-chart-series-labels-" + std::string(side_name(side))) return claim.amount;
    return std::nullopt;
}

// A pie on the 800 x 450 canvas of the layout tests, one row per value; the
// series labels on unless `options` says otherwise.
ChartContext pie_label_context(const std::vector<double>& values, Json options = Json::object()) {
    Json rows = Json::array();
    for (std::size_t i = 0; i < values.size(); ++i) rows.push_back(Json::array({"S" + std::to_string(i), values[i]}));
    Json merged = {{"seriesLabels", {{"visible", true}}}};
    // The patch merges key by key, so overrides in the options join the visible flag instead of
    // replacing the whole seriesLabels object. A null in the options deletes the flag, which is
    // how a test gets labels with no visible setting.
    merged.merge_patch(options);
    return layout_context("pie", rows, merged);
}

ClaimsMap run_pie_request(const ChartContext& context, const PlotEdgeState& state) {
    // The metrics hold a pointer to the context, not a copy, so the context must stay alive until
    // the request below has run.
    const text::TextMetrics metrics = metrics_of(context);
    const AxisScale scale;
    ClaimsMap claims;
    pie_series_labels_request({metrics, scale, StackTotals{}, state}, claims);
    return claims;
}

// Label angles set per slice through `seriesLabels.overrides`.
Json label_angles(const std::vector<double>& angles) {
    Json overrides = Json::object();
    // Overrides are keyed by the slice index written as text. Angles are radians clockwise from 12
    // o'clock, so pi / 2 puts a label at 3 o'clock.
    for (std::size_t i = 0; i < angles.size(); ++i) overrides[std::to_string(i)] = {{"angle", angles[i]}};
    return {{"seriesLabels", {{"overrides", overrides}}}};
}

// Text cells give the longest number they start with, after leading white space: "1,234" stops at
// the comma and gives 1, "1e3x" gives 1000, and "1e" gives 1 because an exponent without digits is
// not taken. A missing cell, a boolean or null gives NaN, not 0 or 1.
TEST(PieLabelRequest, RowValuesReadTheSecondCellAsParseFloat) {
    struct Case {
        Json row;
        double value;  // NaN: none
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {{"a", 12}, 12},           {{"a", "12.5%"}, 12.5},  {{"a", "1,234"}, 1},     {{"a", " \t 7"}, 7},
        {{"a", "1e3x"}, 1000},     {{"a", "1e"}, 1},        {{"a", ".5"}, 0.5},      {{"a", "-Infinity"}, -HUGE_VAL},
        {{"a", "$5"}, nan},        {{"a", "-"}, nan},       {{"a", ""}, nan},        {{"a", "."}, nan},
        {Json::array({"a"}), nan}, {Json::object(), nan},   {{"a", true}, nan},      {{"a", nullptr}, nan},
    };
    for (const Case& c : cases) {
        const Json* row = &c.row;
        const std::vector<double> values = pie_row_values(std::span<const Json* const>(&row, 1));
        ASSERT_EQ(values.size(), 1u);
        // NaN equals nothing, itself included, so the rows without a number need their own check.
        if (std::isnan(c.value)) EXPECT_TRUE(std::isnan(values[0])) << c.row.dump();
        else EXPECT_EQ(values[0], c.value) << c.row.dump();
    }
}

// The first row is the header and is dropped. The four rows after it count as blank, even the one
// named 0 with an empty value, so the result starts at "A". The blank row between "A" and "B"
// stays, which makes three rows.
TEST(PieLabelRequest, RowsSkipOnlyTheBlankRowsBeforeTheFirstData) {
    const Json document = {{"seriesData",
                            {{"Category", "Value"}, {"", nullptr}, {0, ""}, Json::array(), {false}, {"A", 1},
                             {"", nullptr}, {"B", 2}}}};
    const std::vector<const Json*> rows = pie_label_rows(document);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(*rows[0], (Json{"A", 1}));
    EXPECT_EQ(*rows[1], (Json{"", nullptr}));
    EXPECT_EQ(*rows[2], (Json{"B", 2}));
    EXPECT_TRUE(pie_label_rows({{"seriesData", "no rows"}}).empty());
    // A blank name with a value is data.
    EXPECT_EQ(pie_label_rows({{"seriesData", {{"h"}, {"", 3}}}}).size(), 1u);
}

// A value that is not positive counts as 0 in the sum: 1, -2 and 3 add up to 4, so the first slice
// gets a quarter of the circle, the second an empty span and the third the remaining three
// quarters.
TEST(PieLabelRequest, SlicesShareTheCircleAndExplodeAlongTheirMiddle) {
    const Json document = {{"pie", {{"explode", {0.5, "far", 0}}}}};
    const std::vector<PieLabelSeed> items = pie_slice_label_items(read_pie_options(document), std::vector<double>{1, -2, 3});
    ASSERT_EQ(items.size(), 3u);
    const double quarter = 6.283185307179586 / 4;
    EXPECT_EQ(items[0].start, 0);
    EXPECT_DOUBLE_EQ(items[0].end, quarter);
    EXPECT_EQ(items[1].start, items[1].end);  // not positive: an empty span
    EXPECT_DOUBLE_EQ(items[2].end, 6.283185307179586);
    // The first slice's middle is pi / 4 clockwise from 12 o'clock. Cosine and sine count from 3
    // o'clock, hence the quarter turn less: -pi / 4. An explode of 0.5 moves the label 10 px that
    // way, about 7.07 right and 7.07 up.
    EXPECT_DOUBLE_EQ(items[0].dx, 10 * js_cos(-std::numbers::pi / 4));
    EXPECT_DOUBLE_EQ(items[0].dy, 10 * js_sin(-std::numbers::pi / 4));
    EXPECT_EQ(items[1].dx, 0);
    EXPECT_EQ(items[2].dx, 0);
    EXPECT_DOUBLE_EQ(items[0].angle, quarter / 2);
    EXPECT_EQ(items[2].slice, 2u);
    EXPECT_EQ(items[0].width, 0);

    // With a sum of 0 there is no share to divide by; the angles must come out as 0, not NaN.
    for (const PieLabelSeed& item : pie_slice_label_items(read_pie_options(Json::object()), std::vector<double>{0, 0}))
        EXPECT_EQ(item.angle, 0);
}

TEST(PieLabelRequest, ClaimsHalfOfHowFarTheLabelsReachPastTheChartPadding) {
    // Plot 432 x 434 under a top chart padding at 6 of size 10: the label at
    // 12 o'clock stands 4 px above that padding's start, so the top needs
    // 10 + 4 / 2.
    PlotEdgeState state;
    state.bands.top = padding_with("topChartPadding", 6, 10);
    state.bands.left = padding_with("leftChartPadding", 184, 0);
    state.bands.right = padding_with("rightChartPadding", 184, 0);
    // The angle has to be set: a single slice spans the whole circle, so its middle, and with it
    // the label, would otherwise lie at 6 o'clock.
    const ClaimsMap claims = run_pie_request(pie_label_context({1}, label_angles({0})), state);
    EXPECT_EQ(pie_claim_on(claims, Side::Top), 12);
    EXPECT_EQ(pie_claim_on(claims, Side::Bottom), std::nullopt);
    EXPECT_EQ(pie_claim_on(claims, Side::Left), std::nullopt);
    EXPECT_EQ(pie_claim_on(claims, Side::Right), std::nullopt);
}

TEST(PieLabelRequest, OppositeNeedsShrinkTogetherToTheRoom) {
    // Labels at 3 and 9 o'clock beside a pie of radius 40 (or 20) reach 35 px
    // past each side's chart padding: 17.5 each before fitting.
    struct Case {
        const char* what;
        double side_start;
        std::optional<double> claim;
    };
    const Case cases[] = {
        {"room 30 of 35: 15 each", 360, 15},
        {"negative room: nothing", 380, std::nullopt},
    };
    // On the 800 px canvas a start of 360 leaves a plot 80 px wide, and 380 leaves 40. The two
    // needs of 17.5 add up to 35; with room for 30 each is scaled by 30 / 35 to 15. Scaling both
    // by the same factor keeps opposite sides even.
    const ChartContext context =
        pie_label_context({1, 1}, label_angles({std::numbers::pi / 2, 3 * std::numbers::pi / 2}));
    for (const Case& c : cases) {
        PlotEdgeState state;
        state.bands.left = padding_with("leftChartPadding", c.side_start, 0);
        state.bands.right = padding_with("rightChartPadding", c.side_start, 0);
        const ClaimsMap claims = run_pie_request(context, state);
        EXPECT_EQ(pie_claim_on(claims, Side::Left), c.claim) << c.what;
        EXPECT_EQ(pie_claim_on(claims, Side::Right), c.claim) << c.what;
    }
}

// Only the boolean true shows the labels: a deleted flag and the text "true" both leave them off.
// The squeezed state takes 400 px from each side of the 800 px canvas, so the plot has no width.
TEST(PieLabelRequest, NothingWithoutShownLabelsSlicesOrPlot) {
    PlotEdgeState squeezed;
    squeezed.bands.left = padding_with("leftChartPadding", 400, 0);
    squeezed.bands.right = padding_with("rightChartPadding", 400, 0);
    struct Case {
        const char* what;
        ChartContext context;
        PlotEdgeState state;
    };
    const Case cases[] = {
        {"labels not shown", pie_label_context({1, 2}, {{"seriesLabels", {{"visible", nullptr}}}}), {}},
        {"labels visible as text", pie_label_context({1, 2}, {{"seriesLabels", {{"visible", "true"}}}}), {}},
        {"no plot width", pie_label_context({1, 2}), squeezed},
    };
    // The whole map must be empty, so a side entry without claims would fail here too.
    for (const Case& c : cases) EXPECT_TRUE(run_pie_request(c.context, c.state).empty()) << c.what;
}

// Runs the 12 o'clock geometry through the full request table, so it fails if the pie row is
// missing or does not apply to one of the two types. Other rows may claim room on top as well; the
// lookup by id keeps them out of the comparison.
TEST(PieLabelRequest, TheTableRunsItForPiesAndDonuts) {
    PlotEdgeState state;
    state.bands.top = padding_with("topChartPadding", 6, 10);
    state.bands.left = padding_with("leftChartPadding", 184, 0);
    state.bands.right = padding_with("rightChartPadding", 184, 0);
    for (const char* type : {"pie", "donut"}) {
        const ChartContext context = layout_context(
            type, Json::array({Json::array({"S0", 1})}),
            {{"seriesLabels", {{"visible", true}, {"overrides", {{"0", {{"angle", 0}}}}}}}});
        const text::TextMetrics metrics = metrics_of(context);
        const AxisScale scale;
        EXPECT_EQ(pie_claim_on(apply_layout_space_requests({metrics, scale, StackTotals{}, state}, true), Side::Top), 12) << type;
    }
}

}  // namespace
}  // namespace kg::chart
