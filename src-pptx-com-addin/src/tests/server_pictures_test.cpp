// The ribbon's pictures: the three icons drawn from their SVG text into
// 32 × 32 pictures with blue, green, red, alpha pixels, and the refusals.
#include <gtest/gtest.h>

#include "platform/com/picture.h"
#include "src-pptx-com-addin/src/server/ribbon_pictures.h"

namespace kg::addin {
namespace {

namespace com = platform::com;

// The colour expected at one point, counted from the top left corner.
struct Pixel {
    int x, y;
    std::array<std::uint8_t, 4> bgra;
};

TEST(RibbonPictures, IconsAreDrawnAt32PixelsInTheirColours) {
    struct Case {
        std::string_view name;
        std::string_view svg;
        std::vector<Pixel> pixels;
    };
    // The bytes run from blue to red with alpha last, so the colour's hex pairs appear in reverse:
    // 83 BE EC is stored as EC BE 83, then FF for opaque.
    const std::array<std::uint8_t, 4> blue_fill{0xEC, 0xBE, 0x83, 0xFF};  // #83BEEC
    const std::array<std::uint8_t, 4> light_fill{0xFA, 0xFA, 0xFA, 0xFF};  // #FAFAFA
    const std::array<std::uint8_t, 4> clear{0, 0, 0, 0};
    // Each icon is probed inside its blue shape, inside its light shape and on its background,
    // which must stay fully transparent.
    const Case cases[] = {
        {"sign-in", kSignInIconSvg, {{16, 10, blue_fill}, {16, 26, light_fill}, {0, 0, clear}, {31, 10, clear}}},
        {"settings", kSettingsIconSvg, {{16, 16, blue_fill}, {16, 8, light_fill}, {0, 0, clear}}},
        {"connect AI", kConnectAiIconSvg, {{16, 14, light_fill}, {27, 6, blue_fill}, {2, 30, clear}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        com::ComPtr<com::IDispatch> picture = render_svg_ribbon_icon(c.svg);
        ASSERT_TRUE(picture);
        auto bits = com::picture_bits(picture.get());
        ASSERT_TRUE(bits);
        ASSERT_EQ(bits->width, 32);
        ASSERT_EQ(bits->height, 32);
        for (const Pixel& p : c.pixels) {
            // Four bytes a pixel and 32 pixels a row: the point (16, 10) starts at (10 * 32 + 16)
            // * 4 = 1344.
            const std::uint8_t* at = &bits->bgra[std::size_t(p.y * 32 + p.x) * 4];
            // Within one step of rounding per channel.
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(at[k], p.bgra[std::size_t(k)], 1) << p.x << "," << p.y << " #" << k;
        }
    }
}

TEST(RibbonPictures, NoPictureForBadSvgOrPixels) {
    for (std::string_view bad : {std::string_view(""), std::string_view("<svg"), std::string_view("not svg at all"),
                                 std::string_view("<html/>")})
        EXPECT_FALSE(render_svg_ribbon_icon(bad)) << bad;
    // A text above the icon size limit is not read.
    std::string huge(70 * 1024, ' ');
    // The text begins with a complete icon, and the 71,680 spaces after it are harmless in XML, so
    // its size is the only ground for refusal.
    huge.insert(0, kSignInIconSvg);
    EXPECT_FALSE(render_svg_ribbon_icon(huge));

    // A picture of 2 by 3 pixels needs exactly 2 * 3 * 4 = 24 bytes.
    std::vector<std::uint8_t> pixels(2 * 3 * 4, 0x7F);
    EXPECT_TRUE(bitmap_to_picture_disp(pixels, 2, 3));
    pixels.pop_back();  // one byte short
    EXPECT_FALSE(bitmap_to_picture_disp(pixels, 2, 3));
    // No bytes do match a size of 0 by 0, yet an empty picture is refused too.
    EXPECT_FALSE(bitmap_to_picture_disp({}, 0, 0));
}

TEST(RibbonPictures, ChartTypePicturesAreGreyIconsSixteenPixelsHigh) {
    for (std::string_view code : {"stackedBar", "clusteredBar", "mekko", "donut", "bubble"}) {
        SCOPED_TRACE(code);
        com::ComPtr<com::IDispatch> picture = chart_type_picture(code);
        ASSERT_TRUE(picture);
        auto bits = com::picture_bits(picture.get());
        ASSERT_TRUE(bits);
        // Only the height is fixed; the width is left to the glyph.
        EXPECT_EQ(bits->height, 16);
        std::size_t opaque = 0;
        for (std::size_t i = 0; i + 3 < bits->bgra.size(); i += 4) {
            // A fully transparent pixel shows no colour, so its other bytes are not checked.
            if (bits->bgra[i + 3] == 0) continue;
            // Blue, green, red of #444444 wherever the glyph is.
            EXPECT_EQ(bits->bgra[i], 0x44);
            EXPECT_EQ(bits->bgra[i + 1], 0x44);
            EXPECT_EQ(bits->bgra[i + 2], 0x44);
            opaque += bits->bgra[i + 3] == 0xFF;
        }
        // Without this an entirely transparent picture would pass, as the loop would skip all its
        // pixels.
        EXPECT_GT(opaque, 0u);
    }
    EXPECT_FALSE(chart_type_picture("unknown"));
    EXPECT_FALSE(chart_type_picture(""));
}

}  // namespace
}  // namespace kg::addin
