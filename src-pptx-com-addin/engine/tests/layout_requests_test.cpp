// The space request table, its runner and the claims map.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "src-pptx-com-addin/engine/layout/space_requests.h"
#include "src-pptx-com-addin/engine/tests/layout_test_support.h"

namespace kg::chart {
namespace {

using testing::layout_context;
using testing::metrics_of;
using Rows = std::vector<std::size_t>;

// Three values per series, one for each of the header columns A, B and C that layout_context puts
// before the rows.
const Json kTwoSeries = Json::parse(R"([["S1", 1, 2, 3], ["S2", 4, 5, 6]])");

// The filter sits in the push itself, so a request may push whatever it computed without checking
// it first. NaN needs care there: it fails every ordered comparison, so a test for "zero or less"
// alone would let it in.
TEST(LayoutPushSpaceClaim, DropsAmountsThatAreNotPositiveAndFinite) {
    ClaimsMap claims;
    for (double bad : {0.0, -3.0, std::numeric_limits<double>::infinity(), std::nan("")})
        push_space_claim(claims, Side::Top, bad, "x");
    // This has to come before the first use of the index operator below, which adds an entry for a
    // side that has none.
    EXPECT_TRUE(claims.empty());  // not even an empty entry
    push_space_claim(claims, Side::Top, 40, "a");
    push_space_claim(claims, Side::Top, 25, "b");
    push_space_claim(claims, Side::Top, 25, "b");  // same id twice: both stay
    ASSERT_EQ(claims[Side::Top].size(), 3u);
    EXPECT_EQ(claims[Side::Top][0], (SpaceClaim{"a", 40}));
    // The largest claim counts, not the sum: 40, 25 and 25 give 40, not 90. A side without claims
    // gives 0.
    EXPECT_EQ(largest_claim(claims, Side::Top), 40);
    EXPECT_EQ(largest_claim(claims, Side::Left), 0);
}

TEST(LayoutSameSideClaims, ComparesSortedByIdWithinHalfAPixel) {
    ClaimsMap a, b;
    push_space_claim(a, Side::Left, 10, "b-claim");
    push_space_claim(a, Side::Left, 20, "a-claim");
    push_space_claim(b, Side::Left, 20, "a-claim");
    push_space_claim(b, Side::Left, 10, "b-claim");
    EXPECT_TRUE(same_side_claims(a, b, Side::Left));  // order does not matter
    EXPECT_TRUE(same_side_claims(a, b, Side::Top));   // both missing
    // Only the second map gets a claim on top, so a side that is missing in one map differs from a
    // side that holds a claim.
    push_space_claim(b, Side::Top, 1, "t");
    EXPECT_FALSE(same_side_claims(a, b, Side::Top));
    // An amount that creeps by a fraction is the same claim; half a pixel
    // or more is a change, and NaN never matches.
    b[Side::Left][0].amount = 20.0105;
    EXPECT_TRUE(same_side_claims(a, b, Side::Left));
    // The other map holds 20, and 20.5 is exact in binary, so this difference is exactly half a
    // pixel: the limit itself already counts as a change.
    b[Side::Left][0].amount = 20.5;
    EXPECT_FALSE(same_side_claims(a, b, Side::Left));
    b[Side::Left][0].amount = NAN;
    EXPECT_FALSE(same_side_claims(a, b, Side::Left));
}

// The tests below name rows by their index, so a row added, removed or moved in the table shifts
// the expected lists there as well as the positions here.
TEST(LayoutSpaceRequestTable, NamesAndOrder) {
    const auto table = layout_space_requests();
    ASSERT_EQ(table.size(), 22u);
    EXPECT_EQ(table[0].name, "stacked totals, top");
    EXPECT_EQ(table[14].name, "level line side padding");
    EXPECT_EQ(table[19].name, "data labels or arrows on a horizontal line");
    // A row may have a name and a condition but no request function. It claims no room;
    // unserved_space_requests reports it by name when it applies.
    EXPECT_EQ(table[19].request, nullptr);
    EXPECT_EQ(table[21].name, "value axis top label");
}

struct RowsCase {
    const char* what;
    const char* type;
    Json options;
    bool include_arrows;
    Rows rows;
};

// Checks the conditions alone, without running a request. In these cases the vertical charts and
// the pies share rows 16, 18 and 21, the horizontal ones 17 and 18; the lower numbers depend on
// the chart type. Arrows bring in rows 10 to 12, which the include flag takes out again, while row
// 14 for level lines stays.
TEST(LayoutSpaceRequestRunner, RowsThatTakePart) {
    // Empty objects are enough: the conditions ask whether an entry exists, not what it holds.
    const Json arrows = {{"annotations",
                          {{"cagrs", {{"c1", Json::object()}}},
                           {"differenceArrows", {{"d1", Json::object()}}},
                           {"levelLines", {{"l1", Json::object()}}}}}};
    const RowsCase cases[] = {
        {"plain vertical stacked", "stackedBar", Json::object(), true, {0, 1, 16, 18, 21}},
        {"arrows included", "stackedBar", arrows, true, {0, 1, 10, 11, 12, 14, 16, 18, 21}},
        {"arrows skipped, level lines kept", "stackedBar", arrows, false, {0, 1, 14, 16, 18, 21}},
        {"bar-Mekko has no CAGR row", "barMekko", arrows, true, {0, 1, 11, 12, 14, 16, 18, 21}},
        {"100 %", "stackedBar100", Json::object(), true, {2, 16, 18, 21}},
        {"clustered", "clusteredBar", Json::object(), true, {3, 4, 16, 18, 21}},
        {"waterfall", "waterfall", Json::object(), true, {7, 8, 16, 18, 21}},
        {"horizontal stacked", "stackedBar", {{"orientation", "horizontal"}}, true, {5, 17, 18}},
        {"horizontal 100 %", "stackedBar100", {{"orientation", "horizontal"}}, true, {5, 17, 18}},
        {"horizontal clustered", "clusteredBar", {{"orientation", "horizontal"}}, true, {6, 17, 18}},
        {"horizontal waterfall", "waterfall", {{"orientation", "horizontal"}}, true, {9, 17, 18}},
        {"pie", "pie", Json::object(), true, {2, 15, 16, 18, 21}},
        {"donut takes the pie label row", "donut", Json::object(), true, {2, 15, 16, 18, 21}},
        {"labels above the axis", "stackedBar", {{"axes", {{"bottom", {{"labels", {{"position", "top"}}}}}}}}, true,
         {0, 1, 16, 18, 20, 21}},
    };
    for (const RowsCase& c : cases) {
        const ChartContext context = layout_context(c.type, kTwoSeries, c.options);
        EXPECT_EQ(applying_space_request_rows(context, c.include_arrows), c.rows) << c.what;
    }
}

// One true in the visible list is enough for the row to apply. The values 1 and "true" do not
// count as true, and a stacked bar with the same options is not reported, since the row is for
// line charts.
TEST(LayoutSpaceRequestRunner, HorizontalLineWithDataLabelsIsUnserved) {
    const Json on = {{"orientation", "horizontal"},
                     {"annotations", {{"dataLabels", {{"visible", Json::array({false, true})}}}}}};
    const Json off = {{"orientation", "horizontal"},
                      {"annotations", {{"dataLabels", {{"visible", Json::array({false, 1, "true"})}}}}}};
    EXPECT_EQ(unserved_space_requests(layout_context("line", kTwoSeries, on)),
              (std::vector<std::string>{"data labels or arrows on a horizontal line"}));
    EXPECT_TRUE(unserved_space_requests(layout_context("line", kTwoSeries, off)).empty());
    EXPECT_TRUE(unserved_space_requests(layout_context("stackedBar", kTwoSeries, on)).empty());
}

void claim_40(const SpaceRequestInput&, ClaimsMap& claims) { push_space_claim(claims, Side::Top, 40, "first"); }
void claim_25(const SpaceRequestInput&, ClaimsMap& claims) { push_space_claim(claims, Side::Top, 25, "second"); }
// Pushes an amount of 0, which the push drops, so this row runs and still must leave no trace in
// the map.
void claim_zero(const SpaceRequestInput&, ClaimsMap& claims) { push_space_claim(claims, Side::Left, 0, "zero"); }
void claim_arrow(const SpaceRequestInput&, ClaimsMap& claims) { push_space_claim(claims, Side::Right, 9, "arrow"); }
bool yes(const ChartContext&) { return true; }
bool no(const ChartContext&) { return false; }

// Uses a small table of its own, so the runner's rules are tested apart from the real rows and
// their conditions.
TEST(LayoutSpaceRequestRunner, RunsRowsInOrderAndSkipsArrowRowsOnRequest) {
    const ChartContext context = layout_context("stackedBar", kTwoSeries);
    const text::TextMetrics metrics = metrics_of(context);
    const AxisScale scale;
    const PlotEdgeState state;
    // Nothing in these rows but the name tells the runner which one is an arrow row, so the
    // wording of a name matters. The row that does not apply would claim the right side if its
    // condition were ignored, and the last row applies with a null function, which the runner must
    // skip instead of calling.
    const LayoutSpaceRequest table[] = {
        {"forty", yes, claim_40},   {"not applying", no, claim_arrow}, {"twenty-five", yes, claim_25},
        {"zero", yes, claim_zero}, {"an arrow row", yes, claim_arrow}, {"no request", yes, nullptr},
    };
    const ClaimsMap with = apply_space_request_table(table, {metrics, scale, StackTotals{}, state}, true);
    ASSERT_EQ(with.at(Side::Top).size(), 2u);
    EXPECT_EQ(with.at(Side::Top)[0], (SpaceClaim{"first", 40}));
    // Claims of one side stay in table order and are not merged: 40 from the first row, then 25
    // from the third.
    EXPECT_EQ(with.at(Side::Top)[1], (SpaceClaim{"second", 25}));
    EXPECT_FALSE(with.contains(Side::Left));
    EXPECT_TRUE(with.contains(Side::Right));
    const ClaimsMap without = apply_space_request_table(table, {metrics, scale, StackTotals{}, state}, false);
    // With arrows left out, neither the arrow row nor the row that does not apply may claim the
    // right side, while the claims on top stay as they were.
    EXPECT_FALSE(without.contains(Side::Right));
    EXPECT_EQ(largest_claim(without, Side::Top), 40);
}

}  // namespace
}  // namespace kg::chart
