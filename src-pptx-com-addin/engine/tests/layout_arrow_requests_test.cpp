// The arrow rows of the request table with the arrow-geometry switch off:
// arrow entries and series pairs, the estimated top claims and their pieces.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/annotations/label_lines.h"
#include "src-pptx-com-addin/engine/layout/arrow_space_requests.h"
#include "src-pptx-com-addin/engine/layout/space_requests.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_anchors.h"
#include "src-pptx-com-addin/engine/level_lines/cagr_arrow_layout.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"
#include "src-pptx-com-addin/engine/util/feature_switches.h"

namespace kg::chart {
namespace {

std::optional<double> arrow_claim(const ClaimsMap& claims, Side side, std::string_view id) {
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
    state.bands.top.entries["topChartPadding"] = {6, 16, 10};
    state.value_axis_start_px = 400;
    state.value_axis_end_px = 100;
    return state;
}

ClaimsMap run_arrow_request(SpaceRequestFunction request, const Json& document) {
    const ChartContext context = test::context_of(document);
    const text::TextMetrics metrics{&context, nullptr, nullptr};
    AxisScale scale;
    scale.max = 100;
    StackTotals sums;
    for (std::size_t c = 0; c < context.model.category_count(); ++c) {
        double positive = 0, negative = 0;
        for (std::size_t s = 0; s < context.model.series_values.size(); ++s)
            (context.model.value_at(s, c) >= 0 ? positive : negative) += context.model.value_at(s, c);
        sums.positive.push_back(positive);
        sums.negative.push_back(negative);
    }
    const PlotEdgeState state = arrow_pass();
    ClaimsMap claims;
    request({metrics, scale, sums, state}, claims);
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
        EXPECT_EQ(arrow_claim(claims, Side::Top, "cagr-arrows-top-padding"), c.claim) << c.top;
    }
    EXPECT_EQ(arrow_top_claim_amount(10, 40, 25.2), 25);
    EXPECT_EQ(arrow_top_claim_amount(10, 40, INFINITY), 0);
    EXPECT_EQ(arrow_top_claim_amount(0, 40, 90), 0);

    // 200 px over one category of 50 px: the lower end comes within 28.87 px,
    // whichever way the arrow runs (start 3, end 1 gives d = -100 over two).
    const auto [ya, yb] = limit_cagr_slope(300, 100, 50, false);
    EXPECT_NEAR(ya - yb, 28.87, 0.005);
    EXPECT_EQ(yb, 100);
    const auto [down_a, down_b] = limit_cagr_slope(100, 300, 50, false);
    EXPECT_EQ(down_a, 100);
    EXPECT_NEAR(down_b - down_a, 28.87, 0.005);
    const auto [back_a, back_b] = limit_cagr_slope(300, 100, -100, false);
    EXPECT_NEAR(back_a - back_b, 57.735, 0.001);
    EXPECT_EQ(back_b, 100);
    const auto [flat_a, flat_b] = limit_cagr_slope(110, 100, 50, false);
    EXPECT_EQ(flat_a, 110);
    EXPECT_EQ(flat_b, 100);

    EXPECT_NEAR(difference_label_pill_reach(std::nullopt), 10.7641, 1e-9);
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
    const std::vector<ArrowEntry> entries = annotation_entries(clustered.model.annotations.cagrs, 4);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].start, 2u);
    EXPECT_EQ(entries[0].end, 0u);
    EXPECT_FALSE(series_pair(clustered, *entries[0].entry)) << "series 4 of 3: category totals";
    EXPECT_EQ(series_pair(clustered, *entries[1].entry), (std::pair<std::uint64_t, std::uint64_t>{0, 2}));

    document["chartType"] = "stackedBar";
    const ChartContext stacked = test::context_of(document);
    EXPECT_FALSE(series_pair(stacked, *annotation_entries(stacked.model.annotations.cagrs, 4)[1].entry));

    document["annotations"]["cagrs"] = Json::array({{{"start", 0}, {"end", 1}}});
    const ChartContext listed = test::context_of(document);
    EXPECT_TRUE(annotation_entries(listed.model.annotations.cagrs, 4).empty());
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
        // Too steep: the lower end is raised, the top end (-56) stays, in
        // either direction of the arrow.
        {"a steep fall", {"A", 150, 20, 50, 50}, {{"start", 0}, {"end", 1}}, 80},
        {"the same fall drawn backwards", {"A", 20, 150, 50, 50}, {{"start", 1}, {"end", 0}}, 80},
    };
    for (const Case& c : cases) {
        const Json document = test::category_doc(
            "stackedBar", test::numbered_labels(4), {c.first_row},
            {{"annotations", {{"totals", {{"visible", false}}}, {"cagrs", {{"a", c.arrow}}}}}});
        const ClaimsMap claims = run_arrow_request(cagr_arrow_top_request, document);
        EXPECT_EQ(arrow_claim(claims, Side::Top, "cagr-arrows-top-padding"), c.claim) << c.name;
    }
}

TEST(LayoutArrowRequests, DifferenceArrowsBelowTheBarsClaimNothing) {
    Json document = test::category_doc("clusteredBar", test::numbered_labels(2), {{"A", -10, -20}},
                                       {{"annotations", {{"differenceArrows", {{"a", {{"start", 0}, {"end", 1}}}}}}}});
    EXPECT_TRUE(run_arrow_request(difference_arrow_top_request, document).empty());
    EXPECT_TRUE(run_arrow_request(difference_arrow_bottom_request, document).empty());
}

}  // namespace
}  // namespace kg::chart

namespace kg::chart {
namespace {

// A horizontal pass on a 650 px wide canvas: the plot starts at x 20, the
// value axis -100..100 runs 600 px (value v at canvas x 320 + 3 v), the
// right chart padding starts 4 px from the edge with size 10 (limit W = 646),
// the left one 4 px from the edge with size 20. Bars stand 200 px apart
// (400 px high, two categories), 140 px wide.
ClaimsMap run_side_request(const Json& document) {
    const ChartContext context = test::context_of(document);
    const text::TextMetrics metrics{&context, nullptr, nullptr};
    AxisScale scale;
    scale.min = -100;
    scale.max = 100;
    StackTotals sums;
    for (std::size_t c = 0; c < context.model.category_count(); ++c) {
        double positive = 0, negative = 0;
        for (std::size_t s = 0; s < context.model.series_values.size(); ++s)
            (context.model.value_at(s, c) >= 0 ? positive : negative) += context.model.value_at(s, c);
        sums.positive.push_back(positive);
        sums.negative.push_back(negative);
    }
    PlotEdgeState state;
    state.bands.left.total = 20;
    state.bands.left.entries["leftChartPadding"] = {4, 24, 20};
    state.bands.right.entries["rightChartPadding"] = {4, 14, 10};
    state.value_axis_start_px = 0;
    state.value_axis_end_px = 600;
    ClaimsMap claims;
    arrow_side_request({metrics, scale, sums, state}, claims);
    return claims;
}

Json horizontal_arrow_doc(Json first_row, Json annotations) {
    annotations["totals"] = {{"visible", false}};  // every bar end reaches 6 px past its value
    Json document = test::category_doc("stackedBar", test::numbered_labels(first_row.size() - 1), {first_row},
                                       {{"orientation", "horizontal"}, {"annotations", std::move(annotations)}});
    document["canvas"] = {{"width", 650}, {"height", 400}};
    return document;
}

double widest_label_line(const std::vector<annotations::LabelLine>& lines) {
    double w = 0;
    for (const auto& line : lines) w = std::max(w, line.width);
    return w;
}

TEST(LayoutArrowRequests, SideEstimateOfDifferenceArrows) {
    // Right of the bars: values 90 and 100 end at 596 and 626; the
    // connector stands 18 px further, at 644. Between ends of 80 and 90
    // (connector at 614) a bar of 100 (its end at 626) pushes it 8 px past
    // that end.
    struct Case {
        const char* name;
        Json row;
        double connector;
    };
    for (const Case& c : {Case{"plain", {"A", 90, 100}, 644}, Case{"a longer bar between", {"A", 80, 100, 90}, 634}}) {
        const Json arrow = {{"start", 0}, {"end", c.row.size() - 2}};
        const Json document = horizontal_arrow_doc(c.row, {{"differenceArrows", {{"a", arrow}}}});
        const ChartContext context = test::context_of(document);
        const text::TextMetrics metrics{&context, nullptr, nullptr};
        const double hw = widest_label_line(annotations::level_label_lines(metrics, read_annotation_style(arrow), c.row[1], c.row.back())) * 0.5 + 4;
        const ClaimsMap claims = run_side_request(document);
        EXPECT_EQ(arrow_claim(claims, Side::Right, "h-arrows-right"), std::floor(10 + hw + c.connector - 646 + 0.5))
            << c.name;
        EXPECT_FALSE(arrow_claim(claims, Side::Left, "h-arrows-left")) << c.name;  // left stays unset
    }

    // Both ends negative: the arrow stands left of the bars (values -70 and
    // -100 end at 104 and 14, the connector at -4) and claims the left side.
    const Json negative = {{"start", 0}, {"end", 1}};
    const Json document = horizontal_arrow_doc({"A", -70, -100}, {{"differenceArrows", {{"a", negative}}}});
    const ChartContext context = test::context_of(document);
    const text::TextMetrics metrics{&context, nullptr, nullptr};
    const double hw = widest_label_line(annotations::level_label_lines(metrics, read_annotation_style(negative), -70, -100)) * 0.5 + 4;
    const ClaimsMap claims = run_side_request(document);
    EXPECT_EQ(arrow_claim(claims, Side::Left, "h-arrows-left"), std::floor(20 + 4 - (-4 - hw) + 0.5));
    EXPECT_FALSE(arrow_claim(claims, Side::Right, "h-arrows-right"));
}

TEST(LayoutArrowRequests, SideEstimateOfCagrArrows) {
    // From 0 to 100 over one category: the rate cannot be computed, and the
    // "N/M" label still takes its room beside the far end (x 626). The line
    // would rise 300 px over a 140 px bar step, so its lower end is raised
    // outward; the far end stays.
    const Json arrow = {{"start", 0}, {"end", 1}};
    const Json document = horizontal_arrow_doc({"A", 0, 100}, {{"cagrs", {{"c", arrow}}}});
    const ChartContext context = test::context_of(document);
    const text::TextMetrics metrics{&context, nullptr, nullptr};
    const auto lines = annotations::annotation_label_font(metrics, read_annotation_style(arrow), "cagr", "", "N/M", 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text, "N/M");
    const double h = widest_label_line(lines) * 0.5;
    EXPECT_EQ(arrow_claim(run_side_request(document), Side::Right, "h-arrows-right"),
              std::floor(10 + 626 + h + 4 - 646 + 0.5));

    // `endYOffset` moves the far end further out by as much.
    Json moved = document;
    moved["annotations"]["cagrs"]["c"]["endYOffset"] = 30;
    EXPECT_EQ(arrow_claim(run_side_request(moved), Side::Right, "h-arrows-right"),
              std::floor(10 + 656 + h + 4 - 646 + 0.5));
}

}  // namespace
}  // namespace kg::chart

namespace kg::chart {
namespace {

// The arrow geometry switch on for this thread while in scope.
class ArrowGeometryOnForThisThread {
public:
    ArrowGeometryOnForThisThread() : saved_(engine_tls_flag()) { engine_tls_flag() = 1; }
    ~ArrowGeometryOnForThisThread() { engine_tls_flag() = saved_; }
    ArrowGeometryOnForThisThread(const ArrowGeometryOnForThisThread&) = delete;
    ArrowGeometryOnForThisThread& operator=(const ArrowGeometryOnForThisThread&) = delete;

private:
    std::uint8_t saved_;
};

// With the switch on the rows measure the arrows placed on the pass's plot:
// a difference arrow over tall bars reaches above the plot of a vertical
// chart (and not below it); beside horizontal bars it reaches past the
// right side (and not the left).
TEST(LayoutArrowRequests, MeasuredGeometryClaimsTheSideTheArrowsReach) {
    const ArrowGeometryOnForThisThread geometry;
    const Json arrows = {{"differenceArrows", {{"a", {{"start", 0}, {"end", 1}}}}}};

    Json vertical = test::category_doc("stackedBar", test::numbered_labels(2), {{"A", 90, 100}},
                                       {{"annotations", arrows}});
    vertical["canvas"] = {{"width", 600}, {"height", 450}};
    {
        const ChartContext context = test::context_of(vertical);
        const text::TextMetrics metrics{&context, nullptr, nullptr};
        AxisScale scale;
        scale.max = 100;
        const StackTotals sums{{90, 100}, {0, 0}};
        PlotEdgeState state = arrow_pass();  // value axis y 400 (0) up to y 100 (100)
        state.bands.top.total = 100;
        state.bands.bottom.total = 50;
        state.bands.left.total = 50;
        state.bands.right.total = 50;
        ClaimsMap claims;
        difference_arrow_top_request({metrics, scale, sums, state}, claims);
        difference_arrow_bottom_request({metrics, scale, sums, state}, claims);
        EXPECT_GT(arrow_claim(claims, Side::Top, "difference-arrows-top-padding").value_or(0), 0);
        EXPECT_FALSE(arrow_claim(claims, Side::Bottom, "difference-arrows-bottom-padding"));
    }

    const Json horizontal = horizontal_arrow_doc({"A", 90, 100}, arrows);
    {
        const ChartContext context = test::context_of(horizontal);
        const text::TextMetrics metrics{&context, nullptr, nullptr};
        AxisScale scale;
        scale.min = -100;
        scale.max = 100;
        const StackTotals sums{{90, 100}, {0, 0}};
        PlotEdgeState state;  // value v at canvas x 320 + 3 v, the plot from x 20 to 620
        state.bands.left.total = 20;
        state.bands.right.total = 30;
        state.value_axis_start_px = 0;
        state.value_axis_end_px = 600;
        ClaimsMap claims;
        arrow_side_request({metrics, scale, sums, state}, claims);
        EXPECT_GT(arrow_claim(claims, Side::Right, "h-arrows-right").value_or(0), 0);
        EXPECT_FALSE(arrow_claim(claims, Side::Left, "h-arrows-left"));
    }
}

}  // namespace
}  // namespace kg::chart
