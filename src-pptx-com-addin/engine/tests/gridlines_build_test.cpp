// Gridline elements from axis options with per-tick overrides, and dash
// patterns in stroke widths.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/gridlines/gridlines.h"

namespace kg::chart {
namespace {

using Dashes = std::optional<std::vector<double>>;

// The pixel is raised before it is stored, so the ticks land on 140, 180, 220 and so on. Position
// checks below rely on the first being 140.
std::vector<TickPixel> ticks(std::initializer_list<double> values) {
    std::vector<TickPixel> out;
    double pixel = 100;
    for (double v : values) out.push_back({v, pixel += 40});
    return out;
}

std::vector<std::string> ids(const std::vector<DrawElement>& lines) {
    std::vector<std::string> out;
    for (const DrawElement& e : lines) out.push_back(e.id);
    return out;
}

// The options as the axis reader takes them from `axes.<side>.gridlines`.
GridlineOptions gridlines_of(const Json& options) { return read_gridline_options(options); }

// Each number is divided by the stroke width: "4 2,1" at width 2 gives 2, 1, 0.5. Commas and
// spaces both separate, and unreadable pieces are skipped. A missing width acts as 0.5, so 3
// becomes 6. A list without a number above zero, or a value that is not a string, gives no dash at
// all.
TEST(ReadDashArray, DashesInStrokeWidths) {
    struct Case { Json style; Dashes dashes; };
    const Case cases[] = {
        {{{"width", 0.5}, {"dashArray", "5,5"}}, std::vector<double>{10, 10}},
        {{{"width", 2}, {"dashArray", "4 2,1"}}, std::vector<double>{2, 1, 0.5}},
        {{{"width", 0}, {"dashArray", "1,1"}}, std::vector<double>{2, 2}},  // width 0 divides by 0.5
        {{{"dashArray", "3, x, 0"}}, std::vector<double>{6, 0}},
        {{{"width", 1}, {"dashArray", "0,0"}}, std::nullopt},
        {{{"width", 1}, {"dashArray", ""}}, std::nullopt},
        {{{"width", 1}, {"dashArray", "a b"}}, std::nullopt},
        {{{"width", 1}, {"dashArray", 5}}, std::nullopt},
        {{{"width", 1}}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Goes through the options reader, so the cases also cover how raw JSON becomes a style.
        const GridlineStyle style = gridlines_of(c.style).axis;
        EXPECT_EQ(dash_pattern(style.dash_array, style.width), c.dashes) << c.style.dump();
    }
}

// These texts are matched against the override keys in the document. Minus zero maps to "0", so an
// override for 0 also reaches a tick at -0.0.
TEST(GridlineKey, ShortestPlainDecimal) {
    EXPECT_EQ(gridline_value_key(10), "10");
    EXPECT_EQ(gridline_value_key(2.5), "2.5");
    EXPECT_EQ(gridline_value_key(0.1), "0.1");
    EXPECT_EQ(gridline_value_key(-0.0), "0");
    EXPECT_EQ(gridline_value_key(1e21), "1000000000000000000000");
}

TEST(GridlineKey, TheDecimalATickStandsFor) {
    // min + i x step lands a hair beside the decimal; values that are not
    // float noise keep their own digits.
    const struct {
        // value is computed with the kind of arithmetic that produces ticks, and step sets the
        // precision to round to. With step 0.2, 0.6000000000000001 becomes 0.6, but 0.25 stays,
        // because moving it to one decimal would change it by far more than float noise.
        double value, step, decimal;
    } cases[] = {
        {3 * 0.2, 0.2, 0.6},                       // 0.6000000000000001
        {-0.30000000000000004 + 4 * 0.1, 0.1, 0.1},  // 0.09999999999999998
        {-0.3 + 3 * 0.1, 0.1, 0},                   // a zero of 5.6e-17
        {0.25, 0.2, 0.25},                          // off the step's decimals, but no noise
        {0.123456789, 0.001, 0.123456789},
        {1e300, 1e299, 1e300},
        // Past 2^53 and below 1e-22 the decimal is found by its digits.
        {-1e100 + 34 * 1e99, 1e99, 2.4e100},      // 2.3999999999999997e100
        {-(-1e100 + 34 * 1e99), 1e99, -2.4e100},
        {3 * 0.2e100, 0.2e100, 6e99},             // 5.999999999999999e99
        {-3e-300 + 7 * 1e-301, 1e-301, -2.3e-300},  // -2.3000000000000003e-300
        {3 * 1e-301, 1e-301, 3e-301},             // 3.0000000000000004e-301
        {12345678901234567e10, 1e10, 12345678901234567e10},  // no noise at the step's precision
        {-7 * 0.05, 0.05, -0.35},
        {3 * 0.2, 0, 3 * 0.2},  // no step, no rounding
    };
    // Exact comparison on purpose: the result must be the very double the literal denotes, or its
    // shortest text would show stray digits again.
    for (const auto& c : cases) EXPECT_EQ(tick_decimal(c.value, c.step), c.decimal) << c.value << " by " << c.step;
    EXPECT_TRUE(std::isnan(tick_decimal(NAN, 1)));

    using Keys = std::set<std::string, std::less<>>;
    // The tick's exact key is tried first, then the key of its rounded decimal. If neither has an
    // override, the exact key comes back.
    EXPECT_EQ(tick_override_key(3 * 0.2, 0.2, Keys{"0.6"}), "0.6");
    EXPECT_EQ(tick_override_key(3 * 0.2, 0.2, Keys{"0.6", "0.6000000000000001"}), "0.6000000000000001");
    EXPECT_EQ(tick_override_key(3 * 0.2, 0.2, Keys{}), "0.6000000000000001");
}

// The last argument is the axis step. With 0.2 the tick 0.6000000000000001 finds the override
// stored under "0.6", while the tick at 0.4 keeps the default colour.
TEST(BuildGridlines, AValueAxisFindsAnOverrideByTheDecimalItsTickShows) {
    const Json options = {{"visible", true}, {"overrides", {{"0.6", {{"color", "#FF0000"}}}}}};
    const std::vector<DrawElement> stepped =
        build_gridlines(gridlines_of(options), ticks({0.4, 3 * 0.2}), Side::Left, 0, 1, 0.2);
    ASSERT_EQ(stepped.size(), 2u);
    EXPECT_EQ(stepped[0].stroke->color, "#AAAAAA");
    EXPECT_EQ(stepped[1].stroke->color, "#FF0000");
    EXPECT_EQ(stepped[1].key, "0.6000000000000001");  // the key the menus write stays the tick's own
    // Without a step (category centres) only the exact key counts.
    const std::vector<DrawElement> plain =
        build_gridlines(gridlines_of(options), ticks({0.4, 3 * 0.2}), Side::Left, 0, 1);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[1].stroke->color, "#AAAAAA");
}

// The numbers after the side are the start and length of the line in pixels, not start and end: 20
// and 200 become y 15 and height 150 after the factor 0.75. A bottom axis gives upright lines,
// hence width 0. The default stroke of 0.5 px becomes 0.375.
TEST(BuildGridlines, ElementFromDefaults) {
    const std::vector<DrawElement> lines =
        build_gridlines(gridlines_of({{"visible", true}}), ticks({0}), Side::Bottom, 20, 200);
    ASSERT_EQ(lines.size(), 1u);
    const DrawElement& line = lines[0];
    EXPECT_EQ(line.id, "gridline-bottom-0");
    EXPECT_EQ(line.key, "0");
    EXPECT_EQ(line.kind, ElementKind::Gridline);
    EXPECT_EQ(line.side, Side::Bottom);
    EXPECT_EQ(line.stroke, (PaletteColor{"#AAAAAA", 0, 0}));
    EXPECT_EQ(line.stroke_width, 0.375);
    EXPECT_EQ(line.dash, std::nullopt);
    EXPECT_EQ(line.x, 140 * 0.75);
    EXPECT_EQ(line.y, 15);
    EXPECT_EQ(line.width, 0);
    EXPECT_EQ(line.height, 150);
}

// Null, the string "true" and the number 1 all count as hidden; null options and an empty tick
// list draw nothing either.
TEST(BuildGridlines, OnlyTheBooleanTrueDraws) {
    for (const Json& visible : {Json(), Json("true"), Json(1), Json(false)})
        EXPECT_TRUE(build_gridlines(gridlines_of({{"visible", visible}}), ticks({0, 10}), Side::Left, 0, 10).empty());
    EXPECT_TRUE(build_gridlines(gridlines_of(nullptr), ticks({0}), Side::Left, 0, 10).empty());
    EXPECT_TRUE(build_gridlines(gridlines_of({{"visible", true}}), {}, Side::Left, 0, 10).empty());
}

TEST(BuildGridlines, OverridesByValueText) {
    // Override keys are compared as text: "20.0" would hide the tick at 20 if they were compared
    // as numbers, yet that line is drawn.
    const Json options = {{"visible", true},
                          {"color", "#ff0000"},
                          {"width", 2},
                          {"dashArray", "4,2"},
                          {"overrides",
                           {{"0", {{"visible", false}}},
                            {"20", {{"color", ""}, {"width", 0}, {"dashArray", "1,1"}}},
                            {"20.0", {{"visible", false}}},
                            {"30", {{"color", "#1E90FF"}, {"width", 4}, {"dashArray", nullptr}}}}}};
    const std::vector<DrawElement> lines =
        build_gridlines(gridlines_of(options), ticks({-0.0, 10, 20, 30}), Side::Bottom, 0, 1);
    // The hidden first tick uses up index 0.
    EXPECT_EQ(ids(lines), (std::vector<std::string>{"gridline-bottom-1", "gridline-bottom-2", "gridline-bottom-3"}));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].stroke->color, "#FF0000");
    EXPECT_EQ(lines[0].dash, (Dashes{{2, 1}}));
    // An empty override colour and a zero override width fall back.
    EXPECT_EQ(lines[1].stroke->color, "#FF0000");
    EXPECT_EQ(lines[1].stroke_width, 1.5);
    // The override's own dash "1,1" is divided by the axis width 2, because its width of 0 was not
    // taken.
    EXPECT_EQ(lines[1].dash, (Dashes{{0.5, 0.5}}));
    EXPECT_EQ(lines[2].stroke, (PaletteColor{"#1E90FF", 1, 4}));
    EXPECT_EQ(lines[2].stroke_width, 3);
    // The inherited "4,2" is divided by the override's width 4, not the axis width, so the same
    // dash differs from the one on the first line.
    EXPECT_EQ(lines[2].dash, (Dashes{{1, 0.5}}));  // a null override dash keeps the axis dash
}

// A colour that is not a string falls back to the default, but a width of 0 on the axis itself is
// kept as the stroke width, unlike a 0 in an override.
TEST(BuildGridlines, OptionFallbacks) {
    const Json options = {{"visible", true}, {"color", 7}, {"width", 0}, {"dashArray", "5,5"}};
    const std::vector<DrawElement> lines = build_gridlines(gridlines_of(options), ticks({-0.0}), Side::Top, 0, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].stroke->color, "#AAAAAA");
    EXPECT_EQ(lines[0].stroke_width, 0);
    EXPECT_EQ(lines[0].dash, (Dashes{{10, 10}}));  // divided by 0.5
    // The element keeps the sign of its tick value, although gridline_value_key drops it for
    // lookups; the number in the id is the tick's index.
    EXPECT_EQ(lines[0].key, "-0");
    EXPECT_EQ(lines[0].id, "gridline-top-0");
}

}  // namespace
}  // namespace kg::chart
