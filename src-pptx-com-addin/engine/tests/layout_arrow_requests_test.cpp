// The arrow rows of the request table with the arrow-geometry switch off:
// arrow entries and series pairs, the estimated top claims and their pieces.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/layout/arrow_space_requests.h"
#include "engine/layout/space_requests.h"
#include "engine/tests/category_test_documents.h"
#include "engine/text/text_metrics.h"

namespace kg::engine {
namespace {

std::optional<double> arrow_claim(const ClaimsMap& claims, const std::string& side, std::string_view id) {
    const auto found = claims.find(side);
    if (found == claims.end()) return std::nullopt;
    for (const SpaceClaim& claim : found->second)
        if (claim.id == id) return claim.amount;
    return std::nullopt;
}

// A pass whose top chart padding starts at 6 with size 10, and whose value
// axis runs from y 400 (value 0) up to y 100 (value 100).
PlotEdgeState arrow_pass() {
    PlotEdgeState state;
    state.top.entries["topChartPadding"] = {6, 16, 10};
    state.value_axis_start_px = 400;
    state.value_axis_end_px = 100;
    return state;
}

ClaimsMap run_arrow_request(SpaceRequestFunction request, const Json& document) {
    const ChartContext context = test::context_of(document);
    const text::TextMetrics metrics{&context, nullptr, nullptr};
    AxisScale scale;
    scale.max = 100;
    for (std::size_t c = 0; c < context.model.category_count(); ++c) {
        double positive = 0, negative = 0;
        for (std::size_t s = 0; s < context.model.series_values.size(); ++s)
            (context.model.value_at(s, c) >= 0 ? positive : negative) += context.model.value_at(s, c);
        scale.positive_totals.push_back(positive);
        scale.negative_totals.push_back(negative);
    }
    const PlotEdgeState state = arrow_pass();
    ClaimsMap claims;
    request({metrics, scale, state}, claims);
    return claims;
}

TEST(LayoutArrowRequests, ClaimPieces) {
    const PlotEdgeState state = arrow_pass();
    struct TopCase {
        bool any;
        double top;
        std::optional<double> claim;
    };
    for (const TopCase& c : {TopCase{true, 15.6, std::nullopt}, TopCase{true, 15.4, 1}, TopCase{false, 0, std::nullopt}}) {
        ClaimsMap claims;
        push_top_arrow_claim(state, claims, c.any, c.top, "cagr-arrows-top-padding");
        EXPECT_EQ(arrow_claim(claims, "top", "cagr-arrows-top-padding"), c.claim) << c.top;
    }
    EXPECT_EQ(arrow_top_claim_amount(10, 40, 25.2), 25);
    EXPECT_EQ(arrow_top_claim_amount(10, 40, INFINITY), 0);
    EXPECT_EQ(arrow_top_claim_amount(0, 40, 90), 0);

    // 200 px over one category of 50 px: the lower end comes within 28.87 px.
    const auto [ya, yb] = limit_arrow_slope(300, 100, 50);
    EXPECT_NEAR(ya - yb, 28.87, 0.005);
    EXPECT_EQ(yb, 100);
    const auto [down_a, down_b] = limit_arrow_slope(100, 300, 50);
    EXPECT_EQ(down_a, 100);
    EXPECT_NEAR(down_b - down_a, 28.87, 0.005);
    const auto [flat_a, flat_b] = limit_arrow_slope(110, 100, 50);
    EXPECT_EQ(flat_a, 110);
    EXPECT_EQ(flat_b, 100);

    EXPECT_NEAR(difference_label_pill_reach(nullptr), 10.7641, 1e-9);
}

TEST(LayoutArrowRequests, EntriesAndSeriesPairs) {
    Json document = test::category_doc("clusteredBar", test::numbered_labels(4),
                                       {{"A", 1, 2, 3, 4}, {"B", 1, 2, 3, 4}, {"C", 1, 2, 3, 4}});
    document["annotations"]["cagrs"] = {{"a", {{"start", 2.7}, {"end", 0}, {"startSeries", 1}, {"endSeries", 4}}},
                                        {"b", {{"start", -1}, {"end", 1}}},
                                        {"c", {{"start", "1"}, {"end", 1}}},
                                        {"d", {{"start", 0}, {"end", 4}}},
                                        {"e", {{"start", 1}, {"end", 3}, {"startSeries", 0}, {"endSeries", 2}}}};
    const ChartContext clustered = test::context_of(document);
    const std::vector<ArrowColumnRange> entries = arrow_entries(clustered, "cagrs");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].start, 2u);
    EXPECT_EQ(entries[0].end, 0u);
    EXPECT_FALSE(arrow_series_pair(clustered, *entries[0].value)) << "series 4 of 3: category totals";
    EXPECT_EQ(arrow_series_pair(clustered, *entries[1].value), (std::pair<std::size_t, std::size_t>{0, 2}));

    document["chartType"] = "stackedBar";
    const ChartContext stacked = test::context_of(document);
    EXPECT_FALSE(arrow_series_pair(stacked, *arrow_entries(stacked, "cagrs")[1].value));

    document["annotations"]["cagrs"] = Json::array({{{"start", 0}, {"end", 1}}});
    EXPECT_TRUE(arrow_entries(test::context_of(document), "cagrs").empty());
}

TEST(LayoutArrowRequests, CagrLabelRoomOnlyWithAGrowthOrAText) {
    // Totals off: each bar end reaches 6 px past its value. The value axis
    // ends at 100 (y 100), so 150 stands at y -50 and its end at -56; the
    // claim is floor(6 + 10 + 56 + 0.5) = 72 before any label room.
    struct Case {
        const char* name;
        Json first_row;
        Json arrow;
        double claim;
    };
    const std::vector<Case> cases{
        {"no growth, no text", {"A", 150, 50, 50, 150}, {{"start", 0}, {"end", 3}}, 72},
        {"no growth, a text", {"A", 150, 50, 50, 150}, {{"start", 0}, {"end", 3}, {"text", "flat"}}, 80},
        {"no growth, a text at 11 pt", {"A", 150, 50, 50, 150},
         {{"start", 0}, {"end", 3}, {"text", "flat"}, {"fontSize", 11}}, 82},
        {"a growth", {"A", 100, 50, 50, 150}, {{"start", 0}, {"end", 3}}, 80},
        // A bar in between above both ends lifts them to its own end.
        {"a higher bar between", {"A", 150, 50, 160, 150}, {{"start", 0}, {"end", 3}}, 102},
    };
    for (const Case& c : cases) {
        const Json document = test::category_doc(
            "stackedBar", test::numbered_labels(4), {c.first_row},
            {{"annotations", {{"totals", {{"visible", false}}}, {"cagrs", {{"a", c.arrow}}}}}});
        const ClaimsMap claims = run_arrow_request(cagr_arrow_top_request, document);
        EXPECT_EQ(arrow_claim(claims, "top", "cagr-arrows-top-padding"), c.claim) << c.name;
    }
}

TEST(LayoutArrowRequests, DifferenceArrowsBelowTheBarsClaimNothing) {
    Json document = test::category_doc("clusteredBar", test::numbered_labels(2), {{"A", -10, -20}},
                                       {{"annotations", {{"differenceArrows", {{"a", {{"start", 0}, {"end", 1}}}}}}}});
    EXPECT_TRUE(run_arrow_request(difference_arrow_top_request, document).empty());
    EXPECT_TRUE(run_arrow_request(difference_arrow_bottom_request, document).empty());
}

}  // namespace
}  // namespace kg::engine
