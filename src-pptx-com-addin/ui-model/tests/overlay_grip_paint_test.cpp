// The resize grips and the plot box tint as paint items.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/paint/grip_paint.h"

namespace kg::addin::overlay {
namespace {

// Each code yields three consecutive items, shadow then halo then grip, so the items of grip g
// start at index 3 * g and two codes give six in all.
TEST(GripPaint, ShadowHaloAndGripPerCodeWithTheActiveOneBolder) {
    const handles::PixelBox box{100, 50, 300, 250};
    const std::uint8_t codes[] = {3, 5};
    struct Case {
        bool selected;
        std::uint8_t active;
        std::uint32_t corner_rgb, side_rgb;
        float corner_width, side_width;
    };
    // The active code alone gets the darker colour and the larger width, while the selected flag
    // switches between the blue and the grey pair. kNoFrameHandle matches neither code, so both
    // grips keep the idle look.
    const Case cases[] = {
        {true, 3, 0x0047B8, 0x0063FF, 8, 6},                     // at scale 2: 4 s active, 3 s the others
        {false, 5, 0x757575, 0x424242, 6, 8},
        {true, handles::kNoFrameHandle, 0x0063FF, 0x0063FF, 6, 6},
    };
    for (const Case& c : cases) {
        const std::vector<PaintItem> items = resize_grip_paint(box, codes, c.active, c.selected, 2);
        ASSERT_EQ(items.size(), 6u);
        for (std::size_t g = 0; g < 2; ++g) {
            const auto& shadow = std::get<PolylineItem>(items[3 * g]);
            const auto& halo = std::get<PolylineItem>(items[3 * g + 1]);
            const auto& grip = std::get<PolylineItem>(items[3 * g + 2]);
            // Codes are painted in the order given, so g = 0 is the corner (3) and g = 1 the side
            // (5).
            const float w = g == 0 ? c.corner_width : c.side_width;
            EXPECT_EQ(grip.stroke_colour, paint_colour(g == 0 ? c.corner_rgb : c.side_rgb));
            EXPECT_FLOAT_EQ(grip.stroke_width, w);
            // Halo and shadow are 6 px wider than the grip at scale 2, 3 px on either side,
            // whatever its state: an active corner of 8 gives 14, an idle one of 6 gives 12.
            EXPECT_FLOAT_EQ(halo.stroke_width, 6 + w);
            EXPECT_FLOAT_EQ(shadow.stroke_width, 6 + w);
            EXPECT_EQ(halo.stroke_colour, paint_colour(0xFFFFFF));
            EXPECT_EQ(shadow.stroke_colour, paint_colour(0x000000, 0.12f));
            EXPECT_FALSE(grip.closed || grip.glow);
            // The shadow lies s below the grip.
            ASSERT_EQ(shadow.paths[0].size(), grip.paths[0].size());
            EXPECT_FLOAT_EQ(shadow.paths[0][0].y, grip.paths[0][0].y + 2);
            EXPECT_EQ(halo.paths, grip.paths);
        }
        // The bottom-right corner: an L of 26 px arms (13 s) meeting at the corner.
        EXPECT_EQ(std::get<PolylineItem>(items[2]).paths[0],
                  (PaintPath{{300, 224}, {300, 250}, {274, 250}}));
    }
}

// The tint is a fill alone, with square corners and the rectangle passed through unchanged; the
// flag picks both the colour and the opacity.
TEST(GripPaint, PlotBoxTint) {
    const RoundRectItem blue = plot_box_tint({1, 2, 3, 4}, true);
    EXPECT_TRUE(blue.fill);
    EXPECT_FALSE(blue.stroke);
    EXPECT_EQ(blue.fill_colour, paint_colour(0x005BFF, 0.1f));
    EXPECT_EQ(blue.rect, (PaintRect{1, 2, 3, 4}));
    EXPECT_EQ(blue.radius, 0);
    EXPECT_EQ(plot_box_tint({1, 2, 3, 4}, false).fill_colour, paint_colour(0x616161, 0.08f));
}

}  // namespace
}  // namespace kg::addin::overlay
