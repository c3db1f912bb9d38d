// The label rows of the request table: horizontal category labels, labels
// above the axis line and the value axis top label.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/layout/label_space_requests.h"
#include "src-pptx-com-addin/engine/layout/space_requests.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {
namespace {

// The amount claimed under `id` on `side`; none when there is no such claim.
std::optional<double> label_claim(const ClaimsMap& claims, Side side, std::string_view id) {
    // Uses find because the map is const and a side without claims may be missing from it. The
    // result then is the same as for an unknown id.
    const auto found = claims.find(side);
    if (found == claims.end()) return std::nullopt;
    // The first claim with this id is returned; further ones under the same id would not be added
    // to it.
    for (const SpaceClaim& claim : found->second)
        if (claim.id == id) return claim.amount;
    return std::nullopt;
}

// Runs a single request function on its own, outside the pass loop, with bands the caller chooses.
// By default the domain ends at 10, so the values count as positive.
ClaimsMap run_label_request(SpaceRequestFunction request, const Json& document, const PlotEdgeState& state = {},
                            double domain_end = 10) {
    const ChartContext context = test::context_of(document);
    // Holds a pointer to the context, which must stay alive until the request has run.
    const text::TextMetrics metrics{&context, nullptr, nullptr};
    AxisScale scale;
    scale.max = domain_end;
    ClaimsMap claims;
    request({metrics, scale, StackTotals{}, state}, claims);
    return claims;
}

// Each variant changes one property of the 12 point axis, so that every row of the table tests one
// condition.
TEST(LayoutLabelRequests, ValueAxisTopLabel) {
    const Json left_12 = {{"id", "primaryRange"}, {"visible", true}, {"labels", {{"fontSize", 12}}}};
    Json left_10 = left_12;
    left_10["labels"]["fontSize"] = 10;
    // Without a size the claim is the same 8 as at 12 points.
    Json left_unsized = left_12;
    left_unsized["labels"].erase("fontSize");
    // Visibility has to be stated for this axis: once the key is gone, nothing is claimed.
    Json left_hidden = left_12;
    left_hidden.erase("visible");
    Json left_disabled = left_12;
    left_disabled["enabled"] = false;
    // Only a boolean false switches the axis off; a string in its place is ignored, and the claim
    // stays at 8.
    Json left_enabled_text = left_12;
    left_enabled_text["enabled"] = "no";
    const Json right_16 = {{"id", "secondaryRange"}, {"visible", true}, {"labels", {{"fontSize", 16}}}};
    // `out`: the sides whose labels the previous pass's bands keep no room
    // for (their part not present), which the drawing leaves out.
    struct Case {
        const char* name;
        Json left;
        Json right;
        std::optional<double> claim;
        bool left_out = false, right_out = false;
    };
    // The numbers agree with half the font size in pixels, rounded: 10 * 1.333 / 2 = 6.67 gives 7
    // and 16 * 1.333 / 2 = 10.66 gives 11. With two axes the larger claim counts, and an axis
    // whose labels are left out no longer takes part, so 11 falls back to 7.
    const std::vector<Case> cases{
        {"font size 12", left_12, nullptr, 8},
        {"font size 10", left_10, nullptr, 7},
        {"no font size", left_unsized, nullptr, 8},
        {"visible absent", left_hidden, nullptr, std::nullopt},
        {"enabled false", left_disabled, nullptr, std::nullopt},
        {"enabled not a boolean", left_enabled_text, nullptr, 8},
        {"left 10 and right 16", left_10, right_16, 11},
        {"left labels left out", left_12, nullptr, std::nullopt, true},
        {"right labels left out", left_10, right_16, 7, false, true},
        {"both left out", left_10, right_16, std::nullopt, true, true},
    };
    for (const Case& c : cases) {
        Json document = test::category_doc("clusteredBar", test::numbered_labels(2), {{"A", 1, 2}});
        document["axes"]["left"] = c.left;
        // A null in the table means no right axis at all; the key is left out instead of being
        // written as null.
        if (!c.right.is_null()) document["axes"]["right"] = c.right;
        PlotEdgeState state;
        // The part keeps its size of 30 either way; only its presence flag changes, and that flag
        // decides whether the labels count.
        state.bands.left = edge_band_from_parts(std::vector<BandPart>{{"leftLabel", 30, !c.left_out}});
        state.bands.right = edge_band_from_parts(std::vector<BandPart>{{"rightLabel", 30, !c.right_out}});
        const ClaimsMap claims = run_label_request(value_axis_top_label_request, document, state);
        // Compares two optionals, so an expected "none" matches only when the claim is really
        // absent, not when it is 0.
        EXPECT_EQ(label_claim(claims, Side::Top, "value-axis-top-label"), c.claim) << c.name;
    }
}

// Labels need room on top when they are placed there outright, or when the position is "top" and
// the domain ends at 0, where there are no positive values. Over positive values, "top" claims
// nothing.
TEST(LayoutLabelRequests, AboveAxisLabels) {
    struct Case {
        const char* name;
        Json labels;
        double domain_end;
        std::optional<double> claim;
    };
    // The plot fills the canvas here, so the label height is the fallback.
    const std::vector<Case> cases{
        {"chart-top, no font size", {{"position", "chart-top"}}, 10, 25},          // 8 + 17
        {"chart-top, font size 10", {{"position", "chart-top"}, {"fontSize", 10}}, 10, 21},  // 6.67 + 14
        {"top over positive values", {{"position", "top"}}, 10, std::nullopt},
        {"top with all values negative", {{"position", "top"}}, 0, 25},
        {"hidden labels", {{"position", "chart-top"}, {"visible", false}}, 10, std::nullopt},
    };
    for (const Case& c : cases) {
        Json document = test::category_doc("clusteredBar", test::numbered_labels(2), {{"A", 1, 2}});
        document["axes"]["bottom"]["labels"] = c.labels;
        // The default state has empty bands, so nothing outside the plot reduces the claim.
        const ClaimsMap claims = run_label_request(above_axis_labels_request, document, {}, c.domain_end);
        EXPECT_EQ(label_claim(claims, Side::Top, "above-axis-labels-top"), c.claim) << c.name;
    }
}

// A category label claims room when half its height is more than the distance from its row's
// centre to the plot's end. Many rows or a line chart bring the centre close to that end.
TEST(LayoutLabelRequests, HorizontalCategoryLabels) {
    struct HalfHeight {
        std::optional<double> font_size;
        double e;
    };
    // The values agree with half the font size in pixels plus 3, rounded: 16 * 1.333 / 2 + 3 =
    // 13.66 gives 14. A missing size counts like 12.
    for (const HalfHeight& h : {HalfHeight{10, 10}, HalfHeight{12, 11}, HalfHeight{16, 14}, HalfHeight{std::nullopt, 11}})
        EXPECT_EQ(category_label_half_height(h.font_size), h.e) << h.font_size.value_or(-1);

    // Sets up 6 pixels outside the top chart padding and none outside the bottom one, so that a
    // request that counts the outer bands gives different results on the two sides.
    PlotEdgeState state;
    state.bands.top.entries["topChartPadding"] = {6, 6, 0};
    state.bands.bottom.entries["bottomChartPadding"] = {0, 0, 0};
    struct Case {
        std::size_t categories;
        std::optional<double> top, bottom;
    };
    // On a 450 pixel canvas 4 rows put the first centre about 56 pixels in, far beyond the half
    // height of 11. With 100 rows it is about 2 pixels in and the label overhangs. Both sides
    // claim the same amount for bars, although the top has 6 pixels more outside.
    for (const Case& c : {Case{4, std::nullopt, std::nullopt}, Case{40, 6, 6}, Case{100, 9, 9}}) {
        const Json document = test::category_doc("clusteredBar", test::numbered_labels(c.categories), {{"A", 1}},
                                                 {{"orientation", "horizontal"},
                                                  {"canvas", {{"height", 450}}},
                                                  {"axes", {{"left", {{"id", "domain"}}}, {"bottom", {{"id", "primaryRange"}}}}}});
        const ClaimsMap claims = run_label_request(horizontal_category_labels_request, document, state);
        EXPECT_EQ(label_claim(claims, Side::Top, "h-category-top"), c.top) << c.categories;
        EXPECT_EQ(label_claim(claims, Side::Bottom, "h-category-bottom"), c.bottom) << c.categories;
    }
    // Line charts: the end labels sit on the plot's ends; the outer bands count.
    const Json line = test::category_doc("line", test::numbered_labels(4), {{"A", 1, 2, 3, 4}},
                                         {{"orientation", "horizontal"},
                                          {"axes", {{"left", {{"id", "domain"}}}, {"bottom", {{"id", "primaryRange"}}}}}});
    // Uses the same state as the bars above; here the 6 pixels on top are deducted, so the two
    // sides differ.
    const ClaimsMap line_claims = run_label_request(horizontal_category_labels_request, line, state);
    EXPECT_EQ(label_claim(line_claims, Side::Top, "h-category-top"), 5);        // 11 - 6
    EXPECT_EQ(label_claim(line_claims, Side::Bottom, "h-category-bottom"), 11);  // 11 - 0
}

}  // namespace
}  // namespace kg::chart
