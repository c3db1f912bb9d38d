// The range marks' badge and handle glyphs: their geometry by the rules at
// two scales, and a picture of them beside the test binary to look at.
#include <gtest/gtest.h>

#include "base/file_replace.h"
#include "src-pptx-com-addin/ui/kit/excel_mark_glyphs.h"
#include "src-pptx-com-addin/ui/kit/kit_painter.h"
#include "toolkit/image/image_files.h"
#include "toolkit/paint/renderer.h"
#include "toolkit/fonts/font_set.h"

namespace kg::addin::kit {
namespace {

// Expects a fixed order of shapes, since the indices below rely on it: the tag, three bars, then
// the chevron.
TEST(ExcelMarkGlyphs, BadgeBarsAndChevronFollowTheirGrid) {
    for (const double s : {1.0, 2.0}) {
        SCOPED_TRACE(s);
        // 34 by 18 px at scale 1 and 68 by 36 at scale 2, away from the origin so that a forgotten
        // offset shows.
        const KitRect rect{10, 20, float(10 + std::round(34 * s)), float(20 + std::round(18 * s))};
        const DrawList badge = build_badge_paint_list(rect, s);
        ASSERT_EQ(badge.size(), 5u);
        const auto& tag = std::get<RoundRectShape>(badge[0]);
        // The inset is half a pixel on each side at both scales; unlike the radius, it does not
        // grow with the scale.
        EXPECT_EQ(tag.rect, (KitRect{10.5f, 20.5f, rect.right - 0.5f, rect.bottom - 0.5f}));
        EXPECT_FLOAT_EQ(tag.radius, float(4 * s));
        EXPECT_EQ(tag.stroke, KitColor::rgb(0xC9D7F2));
        // The bars' grid has 96 units in the height left after a margin of 2·s at each end. At
        // scale 2 the inner height is 35, so a unit is (35 − 8) / 96 = 0.28125 px and the right
        // bar starts at 10.5 + 4 + 16.875 = 31.375.
        const double inner = (rect.bottom - 0.5) - 20.5, g = (inner - 4 * s) / 96;
        const auto& first = std::get<RoundRectShape>(badge[1]);  // the right bar, drawn first
        EXPECT_FLOAT_EQ(first.rect.left, float(10.5 + 2 * s + 60 * g));
        EXPECT_FLOAT_EQ(first.rect.bottom, float(20.5 + 2 * s + 75 * g));
        EXPECT_EQ(first.fill, KitColor::rgb(0x5CE1E6));
        EXPECT_EQ(std::get<RoundRectShape>(badge[3]).fill, KitColor::rgb(0xFFBD59));
        const auto& chevron = std::get<PathShape>(badge[4]);
        ASSERT_EQ(chevron.figures.at(0).size(), 3u);
        // The middle of the three points is the chevron's tip, 1.25·s below the tag's centre line.
        EXPECT_FLOAT_EQ(chevron.figures[0][1].x, float(rect.right - 0.5 - 7 * s));
        EXPECT_FLOAT_EQ(chevron.figures[0][1].y, float(20.5 + inner / 2 + 1.25 * s));
    }
    const DrawList resize = build_resize_handle_paint_list({0, 0, 22, 22}, 1);
    ASSERT_EQ(resize.size(), 2u);  // white under blue
    EXPECT_EQ(std::get<PathShape>(resize[1]).figures[0][1], (KitPoint{18, 18}));
    const DrawList move = build_move_handle_paint_list({0, 0, 18, 18}, 1);
    EXPECT_EQ(move.size(), 7u);  // the grip and six dots
    EXPECT_FLOAT_EQ(std::get<CircleShape>(move[1]).cx, 10 - 2);
}

// Compares nothing: it fails only when the fonts, the rendering, the PNG encoding or the writing
// of the picture fails.
TEST(ExcelMarkGlyphs, APictureOfTheGlyphs) {
    DrawList all;
    for (auto list : {build_badge_paint_list({8, 8, 76, 44}, 2), build_resize_handle_paint_list({90, 8, 134, 52}, 2),
                      build_move_handle_paint_list({150, 8, 186, 44}, 2)})
        all.insert(all.end(), list.begin(), list.end());
    auto fonts = toolkit::FontSet::create(toolkit::installed_font_families());
    ASSERT_TRUE(fonts.ok());
    toolkit::Renderer renderer(*fonts);
    auto image = renderer.render(to_paint_list(all, **fonts), 200, 60, toolkit::Color::rgb(0xDDE3EA));
    ASSERT_TRUE(image.ok());
    auto png = toolkit::write_png(*image);
    ASSERT_TRUE(png.ok());
    ASSERT_TRUE(replace_file("excel_mark_glyphs.png", *png).ok());
}

}  // namespace
}  // namespace kg::addin::kit
