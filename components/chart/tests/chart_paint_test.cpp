// Chart primitives in the toolkit's paint list: placement by anchors,
// scaling, sectors as closed paths, colours unpremultiplied.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "components/chart/chart_paint.h"
#include "toolkit/fonts/text_layout.h"

namespace kg::sheet::chart {
namespace {

std::shared_ptr<toolkit::FontSet> paint_fonts() {
    static auto set = toolkit::FontSet::create(toolkit::installed_font_families());
    return set.ok() ? *set : nullptr;
}

TEST(ChartPaint, TextsAskTheFamilyOfTheirFaceElseTheOwnFamily) {
    auto fonts = paint_fonts();
    ASSERT_TRUE(fonts);
    const auto serif = [](std::string_view face, bool, bool) {
        return std::string(face.empty() ? "Liberation Sans" : "Liberation Serif");
    };
    const auto missing = [](std::string_view, bool, bool) { return std::string("fnt:Georgia:nn"); };
    struct Row {
        std::string face;
        std::function<std::string(std::string_view, bool, bool)> of_face;
        std::string family;
    };
    const Row rows[] = {
        {"", {}, "Carlito"},                                 // the drawing's own face
        {"", serif, "Liberation Sans"},                      // the lookup's family for it
        {"Liberation Mono", {}, "Liberation Mono"},          // a family of the set by name
        {"Georgia", {}, "Carlito"},                          // not in the set
        {"Georgia", serif, "Liberation Serif"},              // the lookup's family
        {"Georgia", missing, "Carlito"},                     // the lookup names a family the set lacks
    };
    for (const Row& row : rows) {
        const ChartFamilies families{"Carlito", row.of_face};
        const toolkit::FontRequest request = families.request(*fonts, {row.face, 9, true, true, 0}, 2);
        EXPECT_EQ(request, (toolkit::FontRequest{row.family, 18, 700, true})) << row.face;
    }
    toolkit::PaintList list;
    append_chart_paint(list, {TextShape{"Sales", 10, 10, {"Georgia", 9, false, false, rgb(0xC00000)}, 0, kLeft, kTop}},
                       *fonts, 0, 0, 1, ChartFamilies{"Carlito", serif});
    ASSERT_EQ(list.shapes.size(), 1u);
    const auto& text = std::get<toolkit::TextShape>(list.shapes[0]);
    EXPECT_EQ(text.font, (toolkit::FontRequest{"Liberation Serif", 9, 400, false}));
    EXPECT_EQ(text.color.r, 0xC0 / 255.0f);
}

TEST(ChartPaint, TextsArePlacedByTheirAnchorsAndScaled) {
    auto fonts = paint_fonts();
    ASSERT_TRUE(fonts);
    toolkit::PaintList list;
    append_chart_paint(list,
                       {TextShape{"Sales", 100, 50, {{}, 9, false, false, rgb(0x595959)}, 0, kCentre, kMiddle},
                        TextShape{"Up", 10, 80, {{}, 10, false, false, rgb(0x595959)}, -std::numbers::pi_v<float> / 2,
                                  kCentre, kTop}},
                       *fonts, 5, 7, 2);
    ASSERT_EQ(list.shapes.size(), 2u);
    const auto& centred = std::get<toolkit::TextShape>(list.shapes[0]);
    EXPECT_EQ(centred.font.size, 18);
    const auto size = toolkit::layout_text(*fonts, centred.font, "Sales")->size();
    EXPECT_NEAR(centred.origin.x, 5 + 200 - size.width / 2, 1e-9);
    EXPECT_NEAR(centred.origin.y, 7 + 100 - size.height / 2, 1e-9);
    // Turned a quarter counter-clockwise about its top centre: the box's
    // top-left lies below the anchor.
    const auto& turned = std::get<toolkit::TextShape>(list.shapes[1]);
    const auto up = toolkit::layout_text(*fonts, turned.font, "Up")->size();
    EXPECT_NEAR(turned.origin.x, 5 + 20, 1e-6);
    EXPECT_NEAR(turned.origin.y, 7 + 160 + up.width / 2, 1e-6);
    EXPECT_FLOAT_EQ(static_cast<float>(turned.rotation), -std::numbers::pi_v<float> / 2);
}

TEST(ChartPaint, SectorsRectsAndColours) {
    auto fonts = paint_fonts();
    ASSERT_TRUE(fonts);
    toolkit::PaintList list;
    append_chart_paint(list,
                       {SectorShape{ChartStroke{kWhite, 1.5f}, 50, 50, 40, 20, 0, std::numbers::pi_v<float>, rgb(0xFF0000)},
                        RectShape{std::nullopt, 1, 2, 3, 4, 0, rgb(0x0000FF, 128)}},
                       *fonts, 0, 0, 1);
    const auto& path = std::get<toolkit::PathShape>(list.shapes[0]);
    EXPECT_TRUE(path.closed());
    EXPECT_NEAR(path.commands.front().p1.y, 10, 1e-9);  // the outer arc starts at 12 o'clock
    EXPECT_EQ(path.fill->r, 1.0f);
    const auto& rect = std::get<toolkit::RectShape>(list.shapes[1]);
    EXPECT_EQ(rect.rect, (toolkit::Rect{1, 2, 3, 4}));
    EXPECT_EQ(rect.fill->b, 1.0f);
    EXPECT_NEAR(rect.fill->a, 128 / 255.0f, 1e-6);
}

// The view's rules: strokes never thinner than half their width, dashes
// 4 and gaps 3 at the view's scale, corner radii rounded and at most 255,
// a wedge's arc in about one segment per 0.05 rad (2 to 400).
TEST(ChartPaint, StrokesDashesCornersAndWedgeSegments) {
    auto fonts = paint_fonts();
    ASSERT_TRUE(fonts);
    toolkit::PaintList list;
    append_chart_paint(list,
                       {PolylineShape{{{0, 0}, {40, 0}}, rgb(0x000000), 2, true},
                        RectShape{ChartStroke{rgb(0x000000), 2}, 0, 0, 10, 10, 300, rgb(0xFFFFFF)}},
                       *fonts, 0, 0, 0.25);
    const auto& dashed = std::get<toolkit::PathShape>(list.shapes[0]);
    ASSERT_TRUE(dashed.stroke);
    EXPECT_DOUBLE_EQ(dashed.stroke->width, 1);  // 2 x 0.5, not 2 x 0.25
    EXPECT_EQ(dashed.stroke->dashes, (std::vector<double>{1, 0.75}));
    const auto& small = std::get<toolkit::RectShape>(list.shapes[1]);
    EXPECT_DOUBLE_EQ(small.stroke->width, 1);
    EXPECT_DOUBLE_EQ(small.radii.top_left, 75);
    list.shapes.clear();
    append_chart_paint(list, {RectShape{std::nullopt, 0, 0, 10, 10, 300, rgb(0xFFFFFF)}}, *fonts, 0, 0, 1);
    EXPECT_DOUBLE_EQ(std::get<toolkit::RectShape>(list.shapes[0]).radii.top_left, 255);
    const auto commands = [&](float sweep) {
        toolkit::PaintList wedge;
        append_chart_paint(wedge, {SectorShape{std::nullopt, 50, 50, 40, 0, 0, sweep, rgb(0xFF0000)}}, *fonts, 0, 0, 1);
        return static_cast<int>(std::get<toolkit::PathShape>(wedge.shapes[0]).commands.size());
    };
    const int none = commands(0);  // 2 segments even without a sweep
    EXPECT_EQ(commands(2 * std::numbers::pi_v<float>) - none, 126 - 2);
    EXPECT_EQ(commands(30) - none, 400 - 2);
}

// A chart's picture is its anchor's size in pixels and its texts take their
// point sizes at 96 pixels an inch: a title kept at 9 points is 12 pixels
// high, its capitals about 8.6 (drawn 9 units high they were 6.5).
TEST(ChartPaint, APictureDrawsPointSizesAtFourThirdsOfAPixel) {
    auto fonts = paint_fonts();
    ASSERT_TRUE(fonts);
    Chart chart;
    chart.title = "HHHH";
    chart.legend = LegendPosition::None;
    PlotData plot;
    plot.text_fonts[static_cast<std::size_t>(ChartText::Title)].size = 9;
    auto picture = draw_chart_picture(chart, plot, 360, 240, fonts);
    ASSERT_TRUE(picture.ok()) << picture.error().message;
    const toolkit::Image& image = picture->image;
    ASSERT_EQ(image.width, 360);
    ASSERT_EQ(image.height, 240);
    // The rows the title's ink takes, inside the border.
    int first = -1, last = -1;
    for (int y = 2; y < image.height - 2; ++y)
        for (int x = 2; x < image.width - 2; ++x)
            if ((image.at(x, y) & 0xFF) < 160) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    ASSERT_GE(first, 0);
    EXPECT_GE(last - first + 1, 8);
    EXPECT_LE(last - first + 1, 10);
}

}  // namespace
}  // namespace kg::sheet::chart
