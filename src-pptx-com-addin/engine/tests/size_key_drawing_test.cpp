/*
 * Checks how a laid-out size key becomes draw elements. The caller passes the key's top left
 * corner in pixels; each element adds it to the block's own coordinates and multiplies by 0.75, so
 * expected values are written as pixel sums times 0.75. Most tests run the whole path from JSON
 * options through text metrics to elements, and the last one builds single text boxes directly.
 * Elements are looked up by index, so these tests depend on the drawing order that the first one
 * fixes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/size_key/size_key_drawing.h"
#include "src-pptx-com-addin/engine/tests/size_key_test_support.h"

namespace kg::chart {
namespace {

using testing::bubble_context;
using testing::ten_pixel_metrics;
using testing::TenPixelMeasurer;

// Comparing the complete id list checks order, count and naming in one assertion.
std::vector<std::string> ids_of(const std::vector<DrawElement>& elements) {
    std::vector<std::string> ids;
    for (const DrawElement& e : elements) ids.push_back(e.id);
    return ids;
}

// With three values, circles are elements 0 to 2, leaders 3 to 5, the title 6 and labels 7 to 9.
// Circles are numbered from the largest and labels from the smallest, so the value 100 is
// sizeKeyCircle-0 but sizeKeyLabel-2.
TEST(SizeKeyDrawing, CompactKeyInDrawingOrder) {
    TenPixelMeasurer measurer;
    const ChartContext context = bubble_context({{"visible", true}, {"mode", "compact"}, {"values", {10, 40, 100}}});
    const std::vector<DrawElement> elements = size_key_elements(ten_pixel_metrics(context, measurer), 100, 200);
    EXPECT_EQ(ids_of(elements),
              (std::vector<std::string>{"sizeKeyCircle-0", "sizeKeyCircle-1", "sizeKeyCircle-2", "sizeKeyLeader-0",
                                        "sizeKeyLeader-1", "sizeKeyLeader-2", "sizeKeyTitle", "sizeKeyLabel-0",
                                        "sizeKeyLabel-1", "sizeKeyLabel-2"}));
    for (const DrawElement& e : elements) EXPECT_EQ(e.kind, ElementKind::Other) << e.id;
    // Circles largest first: radius 7.5 (value 100) is circle 0.
    EXPECT_DOUBLE_EQ(elements[0].width, 15 * 0.75);
    // A corner radius of half the width is what makes the square box a circle.
    EXPECT_DOUBLE_EQ(elements[0].corner_radius.value_or(0), 7.5 * 0.75);
    // Nested circles overlap, so the smaller ones have to come later to stay visible on top of the
    // larger.
    EXPECT_LT(elements[2].width, elements[1].width);
    EXPECT_DOUBLE_EQ(elements[0].x, (100 + 7.5 - 7.5) * 0.75);
    EXPECT_FALSE(elements[0].fill);  // "none" by default
    EXPECT_EQ(elements[0].stroke, (PaletteColor{"#7F7F7F", 0, 0}));
    EXPECT_EQ(elements[0].stroke_width, 0.75);

    const DrawElement& leader = elements[3];
    EXPECT_EQ(leader.stroke, (PaletteColor{"#7F7F7F", 0, 0}));
    EXPECT_EQ(leader.stroke_width, 0.5625);
    EXPECT_EQ(leader.dash, (std::vector<double>{8.0 / 3.0, 8.0 / 3.0}));
    ASSERT_TRUE(leader.path);
    ASSERT_EQ(leader.path->size(), 2u);
    EXPECT_DOUBLE_EQ((*leader.path)[0].a, (100 + 7.5) * 0.75);

    ASSERT_TRUE(elements[6].text);
    EXPECT_EQ(elements[6].text->text, "Size");
    EXPECT_EQ(elements[6].text->align, "left");
    ASSERT_TRUE(elements[9].text);
    EXPECT_EQ(elements[9].text->text, "100");
}

TEST(SizeKeyDrawing, NoKeyNoElementsAndAZeroStrokeKeepsTheLeaders) {
    TenPixelMeasurer measurer;
    const ChartContext hidden = bubble_context(Json::object());
    EXPECT_TRUE(size_key_elements(ten_pixel_metrics(hidden, measurer), 0, 0).empty());

    const ChartContext context = bubble_context(
        {{"visible", true}, {"mode", "compact"}, {"circles", {{"strokeWidth", 0}, {"stroke", "#123456"}}}});
    const std::vector<DrawElement> elements = size_key_elements(ten_pixel_metrics(context, measurer), 0, 0);
    // Guards the access to element 3, which is the first leader because the automatic values give
    // three circles.
    ASSERT_GT(elements.size(), 3u);
    // A stroke width of 0 removes the circle's outline altogether, while the leaders still take
    // the circles' stroke colour.
    EXPECT_FALSE(elements[0].stroke);
    EXPECT_FALSE(elements[0].stroke_width);
    EXPECT_EQ(elements[3].id, "sizeKeyLeader-0");
    EXPECT_EQ(elements[3].stroke, (PaletteColor{"#123456", 0, 0}));
}

// "bubbles" takes over the bubbles' colour if all visible ones share it, and a grey otherwise. The
// colour is mixed with white at 0.85: for #8B0000, red is 139 x 0.85 + 255 x 0.15 = 156 (9C) and
// the other channels are 38 (26). Hiding category H, or overriding its one bubble to the colour of
// G, brings the shared colour back.
TEST(SizeKeyDrawing, CircleFills) {
    const Json two_groups = Json::array({{"a", 1, 1, 10, "G"}, {"b", 2, 2, 40, "H"}, {"c", 3, 3, 100, "G"}});
    const struct {
        const char* name;
        Json fill;
        // Null keeps the default rows, which count as one category.
        Json rows;
        Json scatter;
        // No value means the circle must have no fill.
        std::optional<std::string> color;
    } kFillRows[] = {
        {"none", "none", nullptr, nullptr, std::nullopt},
        {"a colour", "#f00", nullptr, nullptr, "#FF0000"},
        {"one category", "bubbles", nullptr, nullptr, "#9C2626"},   // #8B0000 at 0.85
        {"two categories", "bubbles", two_groups, nullptr, "#C9C9C9"},  // #bfbfbf at 0.85
        {"hidden category", "bubbles", two_groups, {{"categoryVisibility", {{"H", false}}}}, "#9C2626"},
        {"overridden to one", "bubbles", two_groups, {{"overrides", {{"1", {{"color", "#8B0000"}}}}}}, "#9C2626"},
    };
    TenPixelMeasurer measurer;
    for (const auto& row : kFillRows) {
        Json options = Json::object();
        if (!row.scatter.is_null()) options["scatter"] = row.scatter;
        const ChartContext context =
            bubble_context({{"visible", true}, {"circles", {{"fill", row.fill}}}}, row.rows, options);
        const std::vector<DrawElement> elements = size_key_elements(ten_pixel_metrics(context, measurer), 0, 0);
        ASSERT_FALSE(elements.empty()) << row.name;
        // Wrapped in an optional so that a missing fill and a wrong colour both show up as a plain
        // mismatch.
        EXPECT_EQ(elements[0].fill ? std::optional(elements[0].fill->color) : std::nullopt, row.color) << row.name;
    }
}

// A label's y is the middle of its line, so the box starts half of 1.2 x the font size above it.
// At font size 12, which is 15.996 px, the top is 60 - 9.5976 = 50.4024 px before scaling.
TEST(SizeKeyDrawing, TextElementBoxes) {
    const SizeKeyTextStyle style = read_size_key_text_style({{"fontSize", 12}, {"fontFamily", "Arial"}});
    const DrawElement centred = size_key_text_element(10, 20, "sizeKeyLabel-0", {"50", 50, 40, 30, true}, style);
    EXPECT_DOUBLE_EQ(centred.x, (10 + 35) * 0.75);  // centred on x 50: starts at ox + 35
    EXPECT_DOUBLE_EQ(centred.y, (20 + 40 - 0.6 * 15.996) * 0.75);
    EXPECT_DOUBLE_EQ(centred.width, 30 * 0.75);
    EXPECT_DOUBLE_EQ(centred.height, 1.2 * 15.996 * 0.75);
    ASSERT_TRUE(centred.text);
    EXPECT_EQ(centred.text->align, "center");
    const DrawElement left = size_key_text_element(10, 20, "t", {"50", 50, 40, 30, false},
                                                    read_size_key_text_style(Json::object()));
    // Without centring, x is the left edge: 10 + 50 = 60 px.
    EXPECT_DOUBLE_EQ(left.x, 60 * 0.75);
    EXPECT_DOUBLE_EQ(left.height, 1.2 * 14.663 * 0.75);  // no font size: 14.663 px
}

}  // namespace
}  // namespace kg::chart
