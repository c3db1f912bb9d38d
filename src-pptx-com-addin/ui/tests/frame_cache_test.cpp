// A layered window's frames: the region each paint repaints, and that a
// repainted region leaves the bytes of a whole frame of the same list.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui/kit/frame_cache.h"
#include "src-pptx-com-addin/ui/kit/kit_painter.h"

namespace kg::addin {
namespace {

namespace tk = toolkit;

// n squares of 10 px in a row, 4 px apart; square `changed` red, the others grey.
tk::PaintList squares(std::size_t n, std::optional<std::size_t> changed = std::nullopt) {
    tk::PaintList list;
    for (std::size_t k = 0; k < n; ++k) {
        tk::RectShape r;
        r.rect = kg::Rect{double(2 + 14 * (k % 40)), double(2 + 14 * (k / 40)), 10, 10};
        r.fill = changed == k ? kg::Color{1, 0, 0, 1} : kg::Color{0.5f, 0.5f, 0.5f, 1};
        list.add(r);
    }
    return list;
}

TEST(LayeredFrames, AChangedShapeRepaintsItsRegionAboveNinetySixShapesTheUnionOfAll) {
    auto painter = kit::KitPainter::create();
    ASSERT_TRUE(painter.ok());
    tk::Renderer& renderer = (*painter)->renderer();
    const kg::BoxI rect{100, 100, 700, 160};
    struct Case {
        std::size_t n;
        RepaintRegion want;  // after square 3 turns red
    };
    // Square 3 spans x 44..54 (a pixel of antialiasing around it); 97
    // squares reach 40 a row into a third row.
    const Case cases[] = {{10, {43, 1, 55, 13}}, {96, {43, 1, 55, 13}}, {97, {1, 1, 559, 41}}};
    for (const Case& c : cases) {
        LayeredFrameCache frames;
        auto first = frames.paint(renderer, squares(c.n), 1, rect, false);
        ASSERT_TRUE(first.ok() && *first);
        EXPECT_TRUE((*first)->whole);
        EXPECT_EQ(frames.stats().pixels, 600u * 60u);
        frames.presented(true, 0);
        // The same list: nothing to paint.
        auto same = frames.paint(renderer, squares(c.n), 1, rect, true);
        ASSERT_TRUE(same.ok());
        EXPECT_FALSE(*same) << c.n;
        EXPECT_EQ(frames.last_region_for_tests(), RepaintRegion{});
        auto changed = frames.paint(renderer, squares(c.n, 3), 1, rect, true);
        ASSERT_TRUE(changed.ok() && *changed);
        EXPECT_FALSE((*changed)->whole);
        EXPECT_EQ((*changed)->region, c.want) << c.n << " squares";
        EXPECT_EQ(frames.stats().pixels, std::uint64_t(c.want.x1 - c.want.x0) * (c.want.y1 - c.want.y0));
        auto whole = renderer.render(squares(c.n, 3), 600, 60);
        ASSERT_TRUE(whole.ok());
        EXPECT_TRUE((*changed)->image->pixels == whole->pixels) << c.n << " squares";
        frames.presented(true, 0);
        // Another place, or a refused presentation: the next paint is whole.
        auto moved = frames.paint(renderer, squares(c.n, 3), 1, kg::BoxI{110, 100, 710, 160}, true);
        ASSERT_TRUE(moved.ok() && *moved);
        EXPECT_TRUE((*moved)->whole);
        frames.presented(false, 0);
        auto again = frames.paint(renderer, squares(c.n, 3), 1, kg::BoxI{110, 100, 710, 160}, true);
        ASSERT_TRUE(again.ok() && *again);
        EXPECT_TRUE((*again)->whole);
    }
}

}  // namespace
}  // namespace kg::addin
