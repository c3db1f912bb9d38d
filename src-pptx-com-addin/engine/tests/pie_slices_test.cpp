/*
 * Checks the path from a pie document to what is drawn: series rows become PieSlice values, and
 * these feed the label texts, the label fits and the pie's radius and centre. Some tests merge a
 * patch over the default pie document, others start from a bare document that holds only the
 * options they set. Where geometry or text width matters, a ChartContext is built first and
 * TextMetrics points at it and at the measurer, so both must outlive the metrics. Angles are
 * radians clockwise from 12 o'clock, y grows downwards, and shares are percentages from 0 to 100.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/pie/pie_geometry.h"
#include "src-pptx-com-addin/engine/pie/pie_label_options.h"
#include "src-pptx-com-addin/engine/pie/pie_slices.h"
#include "src-pptx-com-addin/engine/tests/pie_test_support.h"

namespace kg::chart {
namespace {

using namespace pie_test;
constexpr double kSlicesPi = std::numbers::pi;

// Builds on no default document, so an option missing from `extra` is really absent. merge_patch
// merges objects key by key, but replaces arrays whole and removes keys whose patch value is null.
Json rows_document(const char* rows, const Json& extra = Json::object()) {
    Json d = {{"seriesData", Json::parse(rows)}};
    d.merge_patch(extra);
    return d;
}

// Puts index, name and value into one string, so a single comparison covers count, order and
// content. The value prints as a double, hence "3.0" for a cell holding 3.
std::vector<std::string> slice_summary(const std::vector<PieSlice>& slices) {
    std::vector<std::string> out;
    for (const PieSlice& s : slices) out.push_back(std::to_string(s.index) + ":" + s.name + "=" + Json(s.value).dump());
    return out;
}

TEST(PieSlices, RowsBecomeSlicesWithConsecutiveIndices) {
    // The cells cover the conversions: "  4.5 " is trimmed to 4.5 and true counts as 1. Text that
    // is no number, a negative value, a missing value and 0 yield no slice, so D, E, F and G
    // disappear.
    const char* rows = R"([["Category", "Value"], ["A", 3], ["", null], ["B", "  4.5 "], ["C", true], ["D", "x"],
                           ["E", -2], ["F"], ["G", 0], ["", 5]])";
    // Indices count the slices kept, not the rows: the value 5 stands four rows further down than
    // its index 3 suggests, because D to G were dropped before numbering.
    EXPECT_EQ(slice_summary(pie_slices(rows_document(rows))),
              (std::vector<std::string>{"0:A=3.0", "1:B=4.5", "2:C=1.0", "3:=5.0"}));

    // Row numbers count the non-blank rows: "1" is B, and only the boolean false hides.
    const Json hidden = rows_document(rows, {{"seriesVisibility", {{"overrides", {{"1", false}}}}}});
    // Hiding B also renumbers what follows: C had index 2 above and has 1 here. The visibility key
    // therefore cannot be compared with PieSlice::index.
    EXPECT_EQ(slice_summary(pie_slices(hidden)), (std::vector<std::string>{"0:A=3.0", "1:C=1.0", "2:=5.0"}));
    const Json text_false = rows_document(rows, {{"seriesVisibility", {{"overrides", {{"1", "false"}}}}}});
    EXPECT_EQ(pie_slices(text_false).size(), 4u);

    EXPECT_TRUE(pie_slices(rows_document(R"([["Category", "Value"]])")).empty());

    // A document beyond the chart's data bound draws its first 1,000 slices.
    Json many = Json::array({Json::array({"", ""})});
    // All values are equal, which makes the expected angles independent of which rows are kept.
    for (int i = 0; i < 1200; ++i) many.push_back(Json::array({"r", 1}));
    const std::vector<PieSlice> capped = pie_slices(Json{{"seriesData", many}});
    ASSERT_EQ(capped.size(), 1000u);
    // The total must cover only the slices kept. Summed over all 1200 rows, the last slice would
    // end at 1000 / 1200 of the circle, about 5.24 instead of 6.28.
    EXPECT_NEAR(capped.back().end, 2 * kSlicesPi, 1e-9);
    EXPECT_TRUE(pie_slices(Json::object()).empty());
}

TEST(PieSlices, SharesAndAngles) {
    // The total is 4, so the shares are 1 / 4 = 25 and 3 / 4 = 75, and the first slice ends at a
    // quarter of the circle. The second starts where the first ends, leaving no gap.
    const std::vector<PieSlice> two = pie_slices(rows_document(R"([["", ""], ["a", 1], ["b", 3]])"));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].share, 25);
    EXPECT_EQ(two[1].share, 75);
    EXPECT_EQ(two[0].start, 0);
    EXPECT_DOUBLE_EQ(two[0].end, kSlicesPi / 2);
    EXPECT_DOUBLE_EQ(two[1].start, kSlicesPi / 2);
    EXPECT_DOUBLE_EQ(two[1].end, 2 * kSlicesPi);

    // A lone slice must end at 2 pi and not wrap round to 0, which would make it empty.
    const std::vector<PieSlice> one = pie_slices(rows_document(R"([["", ""], ["all", 7]])"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].share, 100);
    EXPECT_DOUBLE_EQ(one[0].end, 2 * kSlicesPi);
}

TEST(PieSlices, ExplodeOffsetColourAndRemainingLabels) {
    // Only the first explode entry moves its slice. The entry "1" is a string, not a number, and
    // 1e308 at 20 px a unit exceeds the range of a double; both give no offset.
    const Json d = Json::parse(R"({"pie": {"explode": [0.5, 0, "1", 1e308]}, "legend": {"colors": ["", 3]}})");
    // Half a unit is 10 px along the middle of a slice from 0 to pi/2 (up and right).
    const auto [dx, dy] = pie_explode_offset(read_pie_options(d), 0, 0, kSlicesPi / 2);
    // The middle angle is pi / 4, so dx = 10 x sin(pi / 4) and dy = -10 x cos(pi / 4). The minus
    // sign turns "up" into a smaller y.
    EXPECT_NEAR(dx, 7.0710678118654755, 1e-12);
    EXPECT_NEAR(dy, -7.0710678118654755, 1e-12);
    // Index 4 lies past the end of the four-entry list and must read as 0 too.
    for (std::uint32_t i : {1u, 2u, 3u, 4u}) EXPECT_EQ(pie_explode_offset(read_pie_options(d), i, 0, 1), (std::pair<double, double>{0, 0})) << i;

    EXPECT_EQ(pie_slice_color(read_legend_options(d), 0), "");
    // Both fallbacks give the same grey: entry 1 is a number instead of a string, and entry 2 does
    // not exist.
    EXPECT_EQ(pie_slice_color(read_legend_options(d), 1), "#333333");
    EXPECT_EQ(pie_slice_color(read_legend_options(d), 2), "#333333");

    const Json labelled = pie_document({{"annotations", {{"dataLabels", {{"visible", true}}}}},
                                        {"seriesData", Json::parse(R"([["", ""], ["a", 1], ["b", 2], ["c", 3]])")}});
    // The last number of a data label id is the slice index, so this removes slice 2. The series
    // label id must not touch the data label of slice 0.
    const std::vector<std::string> deleted{"dataLabel-0-2", "seriesLabel-0"};
    EXPECT_EQ(remaining_pie_data_labels(labelled, deleted), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_TRUE(remaining_pie_data_labels(pie_document(), {}).empty());  // data labels are off by default
}

TEST(PieLabelOptions, DataLabelVisibility) {
    // `visible` is a list here, read by slice position: the first slice is shown, the second is
    // hidden, and the third, past the end of the list, is hidden as well. The total is 4800,
    // giving shares of 25, 50 and 25.
    const Json d = pie_document({{"annotations", {{"dataLabels", {{"visible", {true, false}}}}}},
                                 {"seriesData", Json::parse(R"([["", ""], ["North", 1200], ["b", 2400], ["c", 1200]])")}});
    const std::vector<PieSlice> slices = pie_slices(d);
    ASSERT_EQ(slices.size(), 3u);
    EXPECT_EQ(pie_data_label_text(d, slices[0]), "1,200");
    EXPECT_FALSE(pie_data_label_text(d, slices[1]));
    EXPECT_FALSE(pie_data_label_text(d, slices[2]));

    Json all = d;
    all["annotations"]["dataLabels"]["visible"] = true;
    all["annotations"]["dataLabels"]["labelParts"] = {"text", "absolute", "percentage"};
    EXPECT_EQ(pie_data_label_text(all, slices[0]), "North - 1,200 (25%)");
    // The threshold is compared with the share: 25 is below 26 and loses its label, while slice 1
    // with 50 keeps it.
    all["pie"]["labelVisibilityThreshold"] = 26;
    EXPECT_FALSE(pie_data_label_text(all, slices[0]));
    EXPECT_TRUE(pie_data_label_text(all, slices[1]));
    // An override for a single label wins even though `visible` is true and the share of 50 passes
    // the threshold.
    all["pie"]["dataLabels"] = {{"overrides", {{"1", {{"visible", false}}}}}};
    EXPECT_FALSE(pie_data_label_text(all, slices[1]));
}

TEST(PieLabelOptions, AngleAndStoredOffset) {
    const Json d = Json::parse(R"({"seriesLabels": {"overrides": {"0": {"angle": 10}, "1": {"angle": "1"}}},
        "pie": {"labels": {"overrides": {"0": {"dyRatio": 0.1}, "1": {"dx": 5}, "2": {"dxRatio": 0.5},
                                         "3": {"dx": 5, "dy": -4}, "4": {"dxRatio": 0.5, "dyRatio": "x"}}}}})");
    // The slice runs from 1 to 2, so the stored angle 10 is clamped to its end. A string angle or
    // a missing override falls back to the middle, 1.5.
    EXPECT_EQ(series_label_angle(read_pie_options(d), 0, 1, 2), 2);
    EXPECT_EQ(series_label_angle(read_pie_options(d), 1, 1, 2), 1.5);
    EXPECT_EQ(series_label_angle(read_pie_options(d), 9, 1, 2), 1.5);

    using Offset = std::optional<std::pair<double, double>>;
    // Ratios scale with the width and height passed in: 0.1 x 300 = 30, and the axis without a
    // ratio stays at 0.
    EXPECT_EQ(pie_label_manual_offset(read_pie_options(d), 0, 200, 300), (Offset{{0, 30}}));
    // Pixel offsets count only as a pair, so dx without dy is no offset at all.
    EXPECT_EQ(pie_label_manual_offset(read_pie_options(d), 1, 200, 300), Offset{});
    // A width of 0 is treated as 1, hence 0.5 x 1 = 0.5.
    EXPECT_EQ(pie_label_manual_offset(read_pie_options(d), 2, 0, 300), (Offset{{0.5, 0}}));
    EXPECT_EQ(pie_label_manual_offset(read_pie_options(d), 3, 200, 300), (Offset{{5, -4}}));
    // A ratio that is not a number counts as 0 and does not discard the valid one: 0.5 x 200 =
    // 100.
    EXPECT_EQ(pie_label_manual_offset(read_pie_options(d), 4, 200, 300), (Offset{{100, 0}}));
    EXPECT_EQ(pie_label_manual_offset(read_pie_options(d), 5, 200, 300), Offset{});
}

TEST(PieDataLabelFit, RingAndSliceMargins) {
    const ChartContext context = pie_context({{"annotations", {{"dataLabels", {{"visible", true}}}}}});
    PieCharMeasurer measurer;  // "45" is 15 px wide
    const text::TextMetrics metrics = metrics_with(context, &measurer);
    // The share and angles are set by hand, so the fit is tested without pie_slices.
    PieSlice whole{"all", 0, 45, 100, 0, 2 * kSlicesPi};
    // A full pie checks only the corner distances: 80 % out towards its middle, 6 o'clock.
    const PieDataLabelFit fit = fit_pie_data_label(metrics, whole, {200, 200, 100, 0});
    ASSERT_EQ(fit.kind, PieDataLabelFitKind::Fits);
    EXPECT_EQ(fit.text, "45");
    // The box is 2 px wider than the 15 px text.
    EXPECT_EQ(fit.box.width, 17);
    // Box positions are relative to the pie's centre, not to the canvas: the label is centred on x
    // = 0, so its left edge is at -17 / 2, and its middle lies 0.8 x 100 = 80 below.
    EXPECT_NEAR(fit.box.x, -8.5, 1e-9);
    EXPECT_NEAR(fit.box.y + fit.box.height / 2, 80, 1e-9);

    // A ring of 3 px never holds a label.
    EXPECT_EQ(fit_pie_data_label(metrics, whole, {200, 200, 100, 97}).kind, PieDataLabelFitKind::DoesNotFit);
    // A thin slice cannot hold it either, at 80 % or at 50 %.
    PieSlice thin{"thin", 0, 45, 1, 0, 0.05};
    // At 80 % of the radius the slice is only 0.05 x 80 = 4 px across, and at 50 % just 2.5 px,
    // against a box of 17 px.
    EXPECT_EQ(fit_pie_data_label(metrics, thin, {200, 200, 100, 0}).kind, PieDataLabelFitKind::DoesNotFit);
}

TEST(PieSeriesLabelParts, ShownOverflowedOrNone) {
    const Json d = pie_document({{"seriesLabels", {{"visible", false}}},
                                 {"annotations", {{"dataLabels", {{"labelParts", {"absolute", "percentage"}}}}}}});
    const PieSlice slice{"North", 0, 1200, 25, 0, kSlicesPi / 2};
    // Series labels are off and no data label overflowed, so there is nothing to show and the
    // result is empty rather than a list without parts.
    EXPECT_FALSE(pie_series_label_parts(read_pie_options(d), slice, {}, "1,200", "25%"));

    // Only there because the data label overflowed: the value parts take the value font.
    const auto overflowed = pie_series_label_parts(read_pie_options(d), slice, {{0, "1,200 (25%)"}}, "1,200", "25%");
    ASSERT_TRUE(overflowed);
    ASSERT_EQ(overflowed->size(), 2u);
    EXPECT_EQ((*overflowed)[0], (LabelTextPart{"1,200", false, true}));
    EXPECT_EQ((*overflowed)[1], (LabelTextPart{" (25%)", false, true}));

    // Shown as a series label, with the overflowed data-label parts appended.
    Json shown = d;
    shown["seriesLabels"]["visible"] = true;
    // The overflow entry only marks that slice 0 overflowed. Its text "x" appears in neither part
    // checked below; the value part is built from the formatted value.
    const auto both = pie_series_label_parts(read_pie_options(shown), slice, {{0, "x"}}, "1,200", "25%");
    ASSERT_TRUE(both);
    ASSERT_EQ(both->size(), 3u);
    EXPECT_EQ((*both)[0], (LabelTextPart{"North", true, false}));
    // Behind a visible name the value uses the series font, so the last flag is false here, unlike
    // in the overflow-only case above.
    EXPECT_EQ((*both)[1], (LabelTextPart{" - 1,200", false, false}));

    shown["seriesLabels"]["overrides"] = {{"0", {{"visible", false}}}};
    EXPECT_FALSE(pie_series_label_parts(read_pie_options(shown), slice, {}, "1,200", "25%"));
    // The override is cleared first, so that only the threshold, 30 against a share of 25, can
    // hide the label.
    shown["seriesLabels"]["overrides"] = Json::object();
    shown["pie"]["labelVisibilityThreshold"] = 30;
    EXPECT_FALSE(pie_series_label_parts(read_pie_options(shown), slice, {}, "1,200", "25%"));
}

TEST(PieGeometry, SizeAndCentreWithoutLabels) {
    const Json off = {{"seriesLabels", {{"visible", false}}}, {"canvas", {{"width", 400}, {"height", 400}}}};
    // Half the canvas side is 200. The default radius is 0.9 x 200 = 180, a scale factor of 0
    // gives the same, and 0.5 gives 100. The inner radius is a ratio of the outer one: 0.5 x 180 =
    // 90.
    const struct {
        Json pie;
        double radius, inner;
    } cases[] = {
        {Json::object(), 180, 0},
        {{{"scaleFactor", 0}}, 180, 0},
        {{{"innerRadiusRatio", 0.5}}, 180, 90},
        {{{"scaleFactor", 0.5}}, 100, 0},
    };
    for (const auto& c : cases) {
        Json patch = off;
        patch["pie"] = c.pie;
        const ChartContext context = pie_context(patch);
        const text::TextMetrics metrics = metrics_with(context);
        const PieGeometry g = pie_geometry(metrics, no_paddings(), pie_slices(context.model.pie_rows, context.model.pie), {});
        EXPECT_EQ(g.cx, 200) << c.pie.dump();
        EXPECT_EQ(g.cy, 200) << c.pie.dump();
        EXPECT_EQ(g.outer_radius, c.radius) << c.pie.dump();
        EXPECT_EQ(g.inner_radius, c.inner) << c.pie.dump();
    }
}

TEST(PieGeometry, OutsideLabelsShiftAndShrinkThePie) {
    // Slice 0 spans 0 to pi; its label leaves at 3 o'clock, the other slice has none.
    const Json patch = {{"canvas", {{"width", 800}, {"height", 400}}},
                        {"seriesData", Json::parse(R"([["", ""], ["Right side label", 50], ["x", 50]])")},
                        {"seriesLabels", {{"visible", true}, {"overrides", {{"1", {{"visible", false}}}}}}}};
    ChartPaddings paddings;
    // The 40 px on the left leave a box from 40 to 800, which is 760 wide with its middle at 420.
    paddings.bands.left.entries["leftChartPadding"] = {0, 40, 40};
    PieCharMeasurer measurer;  // "Right side label": 16 x 7.5 = 120 px

    const ChartContext wide = pie_context(patch);
    const text::TextMetrics wide_metrics = metrics_with(wide, &measurer);
    const PieGeometry g = pie_geometry(wide_metrics, paddings, pie_slices(wide.model.pie_rows, wide.model.pie), {});
    // Right reach 150: the pie moves 150 / 2 - 0.05 x 760 = 37 px to the left and keeps its radius.
    EXPECT_EQ(g.outer_radius, 180);
    // 420 - 37 = 383.
    EXPECT_EQ(g.cx, 383);
    EXPECT_EQ(g.cy, 200);

    // On a narrow canvas the label (at most 0.2 x 400 = 80 px) leaves too little
    // room: the pie shrinks to three quarters of 162 and no further.
    Json narrow_patch = patch;
    narrow_patch["canvas"]["width"] = 400;
    const ChartContext narrow = pie_context(narrow_patch);
    const text::TextMetrics narrow_metrics = metrics_with(narrow, &measurer);
    const PieGeometry squeezed = pie_geometry(narrow_metrics, paddings, pie_slices(narrow.model.pie_rows, narrow.model.pie), {});
    // The box is now 400 - 40 = 360 wide, so the starting radius is 0.9 x 180 = 162, and 0.75 x
    // 162 = 121.5.
    EXPECT_EQ(squeezed.outer_radius, 121.5);
    // The middle of the box is 40 + 180 = 220, and the pie again sits 37 px to its left.
    EXPECT_EQ(squeezed.cx, 183);
}

}  // namespace
}  // namespace kg::chart
