/*
 * Checks the size key of a bubble chart: a few sample circles, each labelled with the value it
 * stands for. The SizeKeyValues tests pick values with a bare radius rule and no chart. The
 * SizeKeyBlock tests build a chart context from JSON, wrap it in text metrics that make a
 * character 10 px wide, and compare the laid-out block with figures worked by hand. There L and T
 * are the label and title size, 14.663 px by default, D is the largest circle's diameter, and
 * positions count from the block's own top left corner.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/model/size_key_options.h"
#include "src-pptx-com-addin/engine/size_key/size_key_block.h"
#include "src-pptx-com-addin/engine/tests/size_key_test_support.h"

namespace kg::chart {
namespace {

using testing::bubble_context;
using testing::ten_pixel_metrics;
using testing::TenPixelMeasurer;

// The expected positions are exact decimals built from 14.663 (0.9 L = 13.1967), so this only has
// to absorb floating-point rounding.
constexpr double kEps = 1e-9;

// The bubble rule with marker radius R and largest size t.
auto bubble_rule(double R, double t) {
    // Area follows the value, so the radius grows with the square root: R 5 and t 100 give 7.5 px
    // for 100 and 3.75 px for 25. Below 1.5 px the radius stops shrinking.
    return [R, t](double v) { return std::fmax(1.5, std::sqrt(std::fabs(v) / t) * R * 1.5); };
}

// The limit is 2 x 14.663 = 29.326 px and is held against the radius, not the diameter. With R 50
// and a largest size of 1000, the value 200 has radius 33.5 px and fails, while 100 has 23.7 px
// and becomes the top value. The two lower values are an eighth and a 2.5th of the top one, made
// nice: 1000 gives 125 and 400, hence 100 and 500.
TEST(SizeKeyValues, AutomaticValuesFitTwiceTheLabelSize) {
    // Largest 1234, R 5: the circle of 1000 is 6.75 px, so 1000 stands.
    EXPECT_EQ(automatic_size_key_values(1234, 14.663, bubble_rule(5, 1234)), (std::vector<double>{100, 500, 1000}));
    // R 50: 1000 (75 px) and 900 .. 200 are too large; 100 (23.7 px) fits.
    EXPECT_EQ(automatic_size_key_values(1000, 14.663, bubble_rule(50, 1000)), (std::vector<double>{10, 50, 100}));
    // No label size to fit: the one-digit value itself.
    EXPECT_EQ(automatic_size_key_values(1234, 0, bubble_rule(50, 1234)), (std::vector<double>{100, 500, 1000}));
    // A largest size of 0 leaves nothing to scale against, so there are no values.
    EXPECT_TRUE(automatic_size_key_values(0, 14.663, bubble_rule(5, 1)).empty());
}

TEST(SizeKeyValues, SubnormalSizesWithATinyFontEndTheSearch) {
    // No circle ever fits (the smallest is 1.5 px) and the step's power of
    // ten falls to 0, which the lower limit (t x 1e-6 = 0) never stops.
    const double t = 4.9406564584124654e-324;
    const std::vector<double> values = automatic_size_key_values(t, 1e-300, bubble_rule(5, t));
    // Stops the test here on a wrong count, since the next line reads the third value.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[2], t);  // the one-digit value
}

TEST(SizeKeyValues, GivenValuesAndNiceSteps) {
    const auto rule = bubble_rule(5, 100);
    // Given values come back ascending with duplicates removed.
    EXPECT_EQ(size_key_values(std::vector<double>{50, 10, 50}, 100, 14.663, rule), (std::vector<double>{10, 50}));
    // Nothing usable given: the automatic values.
    const std::vector<double> unusable = read_size_key_options({{"sizeKey", {{"values", {0, -1, "x"}}}}}).values;
    // Zero, negative and non-numeric entries are all dropped on reading, which leaves the same
    // empty list as giving no values.
    EXPECT_TRUE(unusable.empty());
    EXPECT_EQ(size_key_values(unusable, 1234, 14.663, bubble_rule(5, 1234)), (std::vector<double>{100, 500, 1000}));
    EXPECT_EQ(size_key_values({}, 1234, 14.663, bubble_rule(5, 1234)), (std::vector<double>{100, 500, 1000}));

    // Results are 1, 2.5 or 5 times a power of ten. 7.5 lies midway between 5 and 10 and goes down
    // to 5; zero and negative input give 0. The comparison is exact, so a result one rounding step
    // off its decimal fails.
    const struct {
        double x, nice;
    } kNiceRows[] = {{12.5, 10}, {40, 50}, {1.5, 1}, {7.5, 5}, {0.03, 0.025}, {230, 250}, {0, 0}, {-4, 0},
                     // The decimal itself at every magnitude (5 x 1e-6 is 4.9999999999999996e-6).
                     {4.7e-6, 5e-6}, {2.6e-6, 2.5e-6}, {2.4e-11, 2.5e-11}};
    for (const auto& row : kNiceRows) EXPECT_EQ(nice_key_value(row.x), row.nice) << row.x;
    // Stepped down from 9e-5 to 1e-5, the first circle within twice the
    // label size; its eighth and 2.5th taken to nice values, each the
    // decimal it is written as.
    EXPECT_EQ(automatic_size_key_values(9.5e-5, 14.663, bubble_rule(50, 9.5e-5)),
              (std::vector<double>{1e-6, 5e-6, 1e-5}));
}

TEST(SizeKeyBlock, PresenceNeedsTheSwitchAndVaryingSizes) {
    TenPixelMeasurer measurer;
    const ChartContext shown = bubble_context({{"visible", true}});
    EXPECT_TRUE(layout_size_key_block(ten_pixel_metrics(shown, measurer)));
    // Only the JSON boolean true switches the key on; the text "true" does not.
    for (const Json& key : {Json::object(), Json{{"visible", false}}, Json{{"visible", "true"}}}) {
        const ChartContext hidden = bubble_context(key);
        EXPECT_FALSE(layout_size_key_block(ten_pixel_metrics(hidden, measurer))) << key.dump();
    }
    // Both bubbles have size 5, so a key would explain nothing and is left out even though it is
    // switched on.
    const ChartContext equal =
        bubble_context({{"visible", true}}, Json::array({{"a", 1, 1, 5, "G"}, {"b", 2, 2, 5, "G"}}));
    EXPECT_FALSE(layout_size_key_block(ten_pixel_metrics(equal, measurer)));
    // Metrics without a context must yield no block instead of being dereferenced.
    EXPECT_FALSE(layout_size_key_block(text::TextMetrics{}));
}

// The key has no number format of its own here: the postfix and the thousands separator come from
// the data labels' settings.
TEST(SizeKeyBlock, AutomaticLabelsFollowTheDataLabelFormat) {
    TenPixelMeasurer measurer;
    const Json rows = Json::array({{"a", 1, 1, 1234, "G"}, {"b", 2, 2, 3, "G"}});
    const ChartContext context = bubble_context(
        {{"visible", true}, {"titleVisible", false}}, rows,
        {{"annotations", {{"dataLabels", {{"numberFormat", {{"mode", "linked"}, {"customFormat", {{"postfix", "k"}}}}}}}}}});
    const auto block = layout_size_key_block(ten_pixel_metrics(context, measurer));
    ASSERT_TRUE(block);
    ASSERT_EQ(block->labels.size(), 3u);
    EXPECT_EQ(block->labels[0].text, "100k");
    EXPECT_EQ(block->labels[1].text, "500k");
    EXPECT_EQ(block->labels[2].text, "1,000k");
    // Measured on the formatted text: the six characters of "1,000k" at 10 px each.
    EXPECT_EQ(block->labels[2].width, 60);
    EXPECT_NEAR(block->circles[2].r, 6.751553035817901, 1e-12);  // sqrt(1000 / 1234) x 7.5
}

// Each item is circle, 0.4 L, label, and items are 0.9 L apart. Before the title's shift, label 0
// starts at 7.5 + 5.8652 = 13.3652 and ends at 33.3652; adding 13.1967 and the radius 7.5 puts
// circle 1 at 54.0619. The values are given as 100, 25 but laid out ascending.
TEST(SizeKeyBlock, RowWithLabelsBesideAndTitleBeside) {
    TenPixelMeasurer measurer;
    // Sizes up to 100 with R 5; labels "25" and "100" are 20 and 30 px wide;
    // the title is the size column's header "Size", 40 px.
    const ChartContext context = bubble_context({{"visible", true}, {"values", {100, 25}}});
    const auto block = layout_size_key_block(ten_pixel_metrics(context, measurer));
    ASSERT_TRUE(block);
    ASSERT_EQ(block->circles.size(), 2u);
    const double shift = 53.1967;  // title width 40 + gap 0.9 L
    EXPECT_NEAR(block->circles[0].cx, 3.75 + shift, kEps);
    EXPECT_NEAR(block->circles[0].cy, 8.7978, kEps);
    EXPECT_NEAR(block->circles[0].r, 3.75, kEps);
    EXPECT_NEAR(block->circles[1].cx, 54.0619 + shift, kEps);
    EXPECT_NEAR(block->labels[0].x, 13.3652 + shift, kEps);
    EXPECT_NEAR(block->labels[1].x, 67.4271 + shift, kEps);
    EXPECT_FALSE(block->labels[1].centred);
    EXPECT_TRUE(block->leaders.empty());
    ASSERT_TRUE(block->title);
    EXPECT_EQ(*block->title, "Size");
    EXPECT_EQ(block->title_x, 0);
    EXPECT_NEAR(block->title_y, 8.7978, kEps);
    EXPECT_EQ(block->width, 151);  // 150.6238 rounded up
    EXPECT_EQ(block->height, 18);
}

// An item is as wide as the wider of its circle and label. Label "25" is 20 px against a 7.5 px
// circle, so the first centre is 10; the second is 20 + 13.1967 + 15 = 48.1967. Label centres lie
// at D + 0.4 L + 0.6 L = 29.663.
TEST(SizeKeyBlock, RowWithLabelsBelow) {
    TenPixelMeasurer measurer;
    const ChartContext context =
        bubble_context({{"visible", true}, {"values", {25, 100}}, {"labelPosition", "below"}, {"titleVisible", false}});
    const auto block = layout_size_key_block(ten_pixel_metrics(context, measurer));
    ASSERT_TRUE(block);
    EXPECT_NEAR(block->circles[0].cx, 10, kEps);
    EXPECT_NEAR(block->circles[0].cy, 11.25, kEps);  // standing on y = D
    EXPECT_NEAR(block->circles[1].cx, 48.1967, kEps);
    EXPECT_NEAR(block->circles[1].cy, 7.5, kEps);
    EXPECT_NEAR(block->labels[1].x, 48.1967, kEps);
    EXPECT_NEAR(block->labels[1].y, 29.663, kEps);
    EXPECT_TRUE(block->labels[1].centred);
    EXPECT_FALSE(block->title);
    EXPECT_EQ(block->width, 64);
    EXPECT_EQ(block->height, 39);
}

// Item 0 is 7.5 + 0.4 L + 1.2 L = 30.9608 px high. Half the row gap, 0.45 L = 6.59835, follows,
// and the radius 7.5 then gives the second centre at 45.05915. The title pushes everything down by
// 1.5 T.
TEST(SizeKeyBlock, ColumnBelowSeparatesItemsByHalfTheGapUnderATitle) {
    TenPixelMeasurer measurer;
    const ChartContext context = bubble_context(
        {{"visible", true}, {"values", {25, 100}}, {"orientation", "vertical"}, {"labelPosition", "below"}});
    const auto block = layout_size_key_block(ten_pixel_metrics(context, measurer));
    ASSERT_TRUE(block);
    const double title = 21.9945;  // 1.2 T + 0.3 T
    // Centred on the column's own width of 30 px, not on the wider title.
    EXPECT_NEAR(block->circles[0].cx, 15, kEps);
    EXPECT_NEAR(block->circles[0].cy, 3.75 + title, kEps);
    EXPECT_NEAR(block->labels[0].y, 22.163 + title, kEps);
    EXPECT_NEAR(block->circles[1].cy, 45.05915 + title, kEps);
    EXPECT_NEAR(block->labels[1].y, 67.22215 + title, kEps);
    EXPECT_NEAR(block->title_y, 8.7978, kEps);
    EXPECT_EQ(block->width, 40);  // the title is wider than the column
    EXPECT_EQ(block->height, 99);
}

// The smallest circle's label wants the height of that circle's top, 15 - 2 x 2.3717 = 10.2566.
// Each larger one must sit at least 1.2 L = 17.5956 higher to avoid overlap, which takes the top
// label to -24.9346. The whole block then moves down by s so that this label's upper edge lands on
// 0.
TEST(SizeKeyBlock, CompactNestsCirclesAndStacksLabelsUpwards) {
    TenPixelMeasurer measurer;
    const ChartContext context =
        bubble_context({{"visible", true}, {"values", {100, 10, 40}}, {"mode", "compact"}, {"titleVisible", false}});
    const auto block = layout_size_key_block(ten_pixel_metrics(context, measurer));
    ASSERT_TRUE(block);
    ASSERT_EQ(block->leaders.size(), 3u);
    const double s = 33.732416490252575;  // 0.6 L above the top label
    const double label_y[] = {43.989, 26.3934, 8.7978};
    const double radius[] = {2.3717082451262845, 4.743416490252569, 7.5};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(block->circles[i].cx, 7.5, kEps);
        EXPECT_NEAR(block->circles[i].r, radius[i], kEps);
        EXPECT_NEAR(block->circles[i].cy, 15 - radius[i] + s, kEps);  // all on the line y = D
        EXPECT_NEAR(block->labels[i].y, label_y[i], kEps);
        EXPECT_NEAR(block->labels[i].x, 20.8652 + 0.2 * 14.663, kEps);
        // A leader runs from the top of its circle, on the common vertical axis, to 0.4 L right of
        // the largest circle; the label starts 0.2 L further on.
        EXPECT_NEAR(block->leaders[i].x1, 7.5, kEps);
        EXPECT_NEAR(block->leaders[i].y1, 15 - 2 * radius[i] + s, kEps);
        EXPECT_NEAR(block->leaders[i].x2, 20.8652, kEps);
        EXPECT_NEAR(block->leaders[i].y2, label_y[i], kEps);
    }
    EXPECT_EQ(block->width, 54);
    EXPECT_EQ(block->height, 50);
}

// An explicit title wins over the header of the size column. A null header cell falls back to
// "Size", and a number is turned into text.
TEST(SizeKeyBlock, TitleSources) {
    TenPixelMeasurer measurer;
    const struct {
        Json key;
        Json header_size_cell;  // the fourth header cell
        std::optional<std::string> title;
    } kTitleRows[] = {
        {{{"title", "Revenue"}}, "Size", "Revenue"},
        {{{"title", ""}}, "Size", std::nullopt},
        {{{"titleVisible", false}}, "Size", std::nullopt},
        {Json::object(), "Weight", "Weight"},
        {Json::object(), "", "Size"},
        {Json::object(), nullptr, "Size"},
        {Json::object(), 5, "5"},
    };
    for (const auto& row : kTitleRows) {
        Json key = row.key;
        key["visible"] = true;
        const ChartContext context = bubble_context(
            key, nullptr, {{"seriesData", Json::array({{"", "X", "Y", row.header_size_cell}, {"a", 1, 1, 1}, {"b", 2, 2, 3}})}});
        const auto block = layout_size_key_block(ten_pixel_metrics(context, measurer));
        ASSERT_TRUE(block);
        EXPECT_EQ(block->title, row.title) << row.key.dump() << " " << row.header_size_cell.dump();
    }
}

// The legend's font family is the base, "text" applies to both styles, and "labelText" or
// "titleText" has the last word. A null font size counts as not set.
TEST(SizeKeyBlock, StylesMergeOverTheLegendFamily) {
    TenPixelMeasurer measurer;
    const ChartContext context = bubble_context(
        {{"visible", true}, {"text", {{"fontColor", "red"}}}, {"labelText", {{"fontSize", nullptr}}},
         {"titleText", {{"fontSize", 15}}}},
        nullptr, {{"legend", {{"text", {{"fontFamily", "Georgia"}}}}}});
    const auto block = layout_size_key_block(ten_pixel_metrics(context, measurer));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->label_style.font_size, std::nullopt);
    EXPECT_EQ(block->label_style.font_family, "Georgia");
    EXPECT_EQ(block->label_style.font.font_size, 12.0);  // the drawn style keeps its own default
    EXPECT_EQ(block->title_style.font_size, 15.0);
    EXPECT_EQ(block->title_style.font.font_family, "Georgia");

    // The merge is shallow: the overlay's "b" replaces the whole object, so "c" is lost. A null
    // overlay changes nothing, and a base that is not an object is returned as it is.
    EXPECT_EQ(merge_json_objects(Json{{"a", 1}, {"b", {{"c", 2}}}}, Json{{"b", {{"d", 3}}}}),
              (Json{{"a", 1}, {"b", {{"d", 3}}}}));
    EXPECT_EQ(merge_json_objects(Json{{"a", 1}}, nullptr), (Json{{"a", 1}}));
    EXPECT_EQ(merge_json_objects(Json{1, 2}, Json{{"a", 1}}), (Json{1, 2}));
}

}  // namespace
}  // namespace kg::chart
