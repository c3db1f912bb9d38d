// The chart-type icons: codes, widths from the aspect ratios, the painted
// pixels in one colour, the refusals and the per-thread cache.
#include <gtest/gtest.h>

#include <thread>

#include "src-pptx-com-addin/ui/icons/icon_painter.h"

namespace kg::addin::ui {
namespace {

constexpr std::array<float, 4> kGrey{0.26666668f, 0.26666668f, 0.26666668f, 1.0f};

struct TypeCase {
    std::string_view name;
    std::uint8_t code;
    std::uint32_t width16;  // width at 16 pixels high
};
constexpr TypeCase kTypes[] = {
    {"stackedBar", 0, 16}, {"stackedBar100", 1, 16},  {"clusteredBar", 2, 20}, {"line", 3, 16},
    {"stackedArea", 4, 16}, {"stackedArea100", 5, 16}, {"waterfall", 6, 20},    {"mekko", 7, 20},
    {"barMekko", 8, 20},   {"combo", 9, 20},          {"pie", 10, 16},         {"donut", 11, 16},
    {"scatter", 12, 16},   {"bubble", 13, 16},
};

TEST(ChartTypeIcons, EachTypeIsPaintedInItsWidthAndColour) {
    std::vector<std::vector<std::uint32_t>> seen;
    for (const TypeCase& t : kTypes) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(parse_chart_type_code(t.name), t.code);
        const std::uint16_t id = chart_type_icon_id(t.code);
        EXPECT_EQ(id, t.code * 256 + 11);
        EXPECT_EQ(icon_pixel_width(id, 16), t.width16);
        auto icon = paint_icon_pixels(id, 16, kGrey);
        ASSERT_TRUE(icon);
        ASSERT_EQ(icon->width, t.width16);
        ASSERT_EQ(icon->height, 16u);
        ASSERT_EQ(icon->pixels.size(), std::size_t(t.width16) * 16);
        std::size_t opaque = 0, clear = 0;
        for (std::uint32_t p : icon->pixels) {
            EXPECT_EQ(p & 0xFFFFFF, 0x444444u);  // one colour; only the cover varies
            opaque += (p >> 24) == 0xFF;
            clear += (p >> 24) == 0;
        }
        // A glyph, not an empty or a filled box.
        EXPECT_GE(opaque, 20u);
        EXPECT_GT(clear, 0u);
        // No two types share a picture.
        for (const auto& other : seen) EXPECT_NE(other, icon->pixels);
        seen.push_back(icon->pixels);
    }
}

TEST(ChartTypeIcons, UnknownTextsIdsAndHeightsGiveNone) {
    for (std::string_view text : {"", "Pie", "pie ", "bar", "stackedBar1000", "table"})
        EXPECT_EQ(parse_chart_type_code(text), kUnknownChartType) << text;
    for (std::uint16_t id : {std::uint16_t(chart_type_icon_id(14)), chart_type_icon_id(kUnknownChartType),
                             std::uint16_t(0x0A0A), std::uint16_t(0)})
        EXPECT_FALSE(paint_icon_pixels(id, 16, kGrey)) << id;
    EXPECT_FALSE(paint_icon_pixels(chart_type_icon_id(10), 0, kGrey));
    EXPECT_FALSE(paint_icon_pixels(chart_type_icon_id(10), kMaxIconHeight + 1, kGrey));
    // Widths: rounded, at least one pixel, without overflow; ids without an
    // icon count as square.
    EXPECT_EQ(icon_pixel_width(chart_type_icon_id(6), 2), 3u);  // 2.5 rounds up
    EXPECT_EQ(icon_pixel_width(chart_type_icon_id(6), 0), 1u);
    EXPECT_EQ(icon_pixel_width(chart_type_icon_id(6), 4294967295u), 4294967295u);
    EXPECT_EQ(icon_pixel_width(0x0A0A, 7), 7u);
}

TEST(ChartTypeIcons, ColourChannelsAreClampedAndRounded) {
    struct Case {
        std::array<float, 4> colour;
        std::uint32_t rgb;
        std::uint32_t alpha;  // of a fully covered pixel
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{1.5f, -0.25f, 0.5f, 1.0f}, 0xFF0080, 0xFF},
        {{0.002f, 0.998f, nan, 2.0f}, 0x01FE00, 0xFF},
        {{0.2f, 0.4f, 0.6f, 0.5f}, 0x336699, 0x80},
        {{0, 0, 0, -1.0f}, 0x000000, 0x00},
    };
    for (const Case& c : cases) {
        auto icon = paint_icon_pixels(chart_type_icon_id(1), 16, c.colour);  // stackedBar100: (2, 1) covered
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->pixels[16 + 2], c.alpha << 24 | c.rgb) << std::hex << c.rgb;
    }
}

TEST(ChartTypeIcons, SameThreadGetsTheSameBufferOtherThreadsTheirOwn) {
    const std::uint16_t id = chart_type_icon_id(11);
    auto first = paint_icon_pixels(id, 16, kGrey);
    ASSERT_TRUE(first);
    EXPECT_EQ(paint_icon_pixels(id, 16, kGrey), first);
    // Another height or colour is another picture.
    auto larger = paint_icon_pixels(id, 64, kGrey);
    ASSERT_TRUE(larger);
    EXPECT_NE(larger, first);
    EXPECT_EQ(larger->width, 64u);
    EXPECT_NE(paint_icon_pixels(id, 16, {0, 0, 0, 1}), first);
    // Asking for many icons drops older ones, yet every answer is right.
    for (std::uint32_t h = 1; h <= 100; ++h) ASSERT_EQ(paint_icon_pixels(id, h, kGrey)->height, h);
    std::shared_ptr<const IconPixels> elsewhere;
    std::thread([&] { elsewhere = paint_icon_pixels(id, 16, kGrey); }).join();
    ASSERT_TRUE(elsewhere);
    EXPECT_NE(elsewhere, first);
    EXPECT_EQ(elsewhere->pixels, first->pixels);
}

}  // namespace
}  // namespace kg::addin::ui
