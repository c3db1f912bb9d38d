#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "base/file_replace.h"
#include "components/ui-desktop/icons/app_logo.h"
#include "toolkit/paint/renderer.h"
#include "components/ui-desktop/icons/ribbon_icons.h"
#include "components/ui-desktop/icons/vector_icons.h"
#include "components/ui-desktop/theme/ui_fonts.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"
#include "toolkit/image/image_files.h"
#include "toolkit/tests/golden_pictures.h"

namespace kg::sheet::ui {
namespace {

const std::shared_ptr<toolkit::FontSet>& icon_fonts() {
    static const std::shared_ptr<toolkit::FontSet> set =
        toolkit::FontSet::create(build_font_set(UiLanguage::En, FontSource{})).value();
    return set;
}

const toolkit::Color kInk = toolkit::Color::rgb(0x464646);

// The shapes (in points, at one pixel a point) and the picture of a frame
// that runs `paint`.
toolkit::HeadlessFrame run(int width, int height, const std::function<void(const toolkit::Painter&)>& paint) {
    platform::TestClock clock;
    toolkit::HeadlessWindow window(icon_fonts(), clock, {width, height, 1, toolkit::Color::rgb(0xFFFFFF)});
    auto frame = window.run_frame({}, [&](toolkit::Context& ctx) {
        paint(toolkit::Painter(ctx, toolkit::LayerId::background(),
                               {0, 0, static_cast<double>(width), static_cast<double>(height)}));
    });
    EXPECT_TRUE(frame.ok());
    return frame.ok() ? *frame : toolkit::HeadlessFrame{};
}

// A frame's shapes with each kept group's shapes in its place.
std::vector<toolkit::Shape> flattened(const std::vector<toolkit::Shape>& shapes) {
    std::vector<toolkit::Shape> out;
    for (const toolkit::Shape& s : shapes) {
        const auto* group = std::get_if<toolkit::ShapeGroup>(&s);
        if (!group) {
            out.push_back(s);
            continue;
        }
        EXPECT_EQ(group->scale, 1);
        for (const toolkit::Shape& inner : flattened(group->shapes->shapes)) out.push_back(inner);
    }
    return out;
}

std::vector<toolkit::Shape> shapes_of(toolkit::Rect rect, IconKind kind) {
    return flattened(run(64, 64, [&](const toolkit::Painter& p) { paint_icon(p, rect, kind, kInk); }).pixels.shapes);
}

TEST(VectorIcons, StrokesGrowWithTheIconBetweenOnceAndTwiceTheirDesignWidth) {
    struct Case {
        toolkit::Rect rect;
        double left, top, stroke;  // of Lock: the square's corner and the shackle's width (design 1.2)
    };
    const Case cases[] = {
        {{0, 0, 30, 20}, 5, 0, 1.2 * 1.25},  // centred 20 x 20 square, u = 1.25
        {{0, 0, 40, 40}, 0, 0, 1.2 * 2},     // u = 2.5: clamped to twice
        {{3, 3, 10, 10}, 3, 3, 1.2},         // u = 0.625: never below the design width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.width);
        const auto shapes = shapes_of(c.rect, IconKind::Lock);
        ASSERT_EQ(shapes.size(), 2u);
        const auto* body = std::get_if<toolkit::RectShape>(&shapes[0]);
        const auto* shackle = std::get_if<toolkit::PathShape>(&shapes[1]);
        ASSERT_TRUE(body && shackle && body->stroke && shackle->stroke);
        const double u = std::min(c.rect.width, c.rect.height) / 16;
        EXPECT_NEAR(body->rect.x, c.left + 3.5 * u, 1e-9);
        EXPECT_NEAR(body->rect.y, c.top + 7 * u, 1e-9);
        EXPECT_EQ(body->fill, toolkit::Color::rgb(0xF2C32E));
        EXPECT_EQ(body->stroke->width, 1);  // outlines are never scaled
        EXPECT_EQ(body->radii, toolkit::CornerRadii::all(1));
        EXPECT_NEAR(shackle->stroke->width, c.stroke, 1e-9);
    }
}

TEST(VectorIcons, FadedLinesAreInkAtFortyFivePercent) {
    const auto shapes = shapes_of({0, 0, 16, 16}, IconKind::Borders);
    ASSERT_EQ(shapes.size(), 4u);
    const auto* frame = std::get_if<toolkit::PathShape>(&shapes[0]);
    const auto* edge = std::get_if<toolkit::PathShape>(&shapes[3]);
    ASSERT_TRUE(frame && edge);
    EXPECT_EQ(edge->stroke->color, kInk);
    EXPECT_NEAR(edge->stroke->width, 1.6, 1e-9);
    // Premultiplied 0x46 x 0.45 + 0.5 = 32 over alpha 255 x 0.45 + 0.5 = 115.
    EXPECT_EQ(frame->stroke->color.premultiplied().argb32(), 0x73202020u);
}

// An icon drawn again is copied from the last time it was drawn alike:
// each draw of a sequence that changes one thing at a time (the ink, as a
// command turns disabled; the place; the size; the kind; the fonts, as the
// language changes) must give what a first draw gives (a thread of its own
// starts with nothing kept).
TEST(VectorIcons, AnIconDrawnAgainIsWhatAFirstDrawOfItGives) {
    const auto ja_fonts = toolkit::FontSet::create(build_font_set(UiLanguage::Ja, FontSource{})).value();
    struct Draw {
        IconKind kind;
        toolkit::Rect rect;
        toolkit::Color ink;
        bool ja = false;
    };
    const toolkit::Color faint = toolkit::Color::rgb(0xA6A6A6);
    const Draw draws[] = {
        {IconKind::Bold, {4, 4, 16, 16}, kInk},
        {IconKind::Bold, {4, 4, 16, 16}, faint},
        {IconKind::Bold, {20, 4, 16, 16}, kInk},
        {IconKind::Bold, {4, 4, 24, 24}, kInk},
        {IconKind::Italic, {4, 4, 16, 16}, kInk},
        {IconKind::Bold, {4, 4, 16, 16}, kInk, true},
        {IconKind::Bold, {4, 4, 16, 16}, kInk},
        {IconKind::Lock, {4, 4, 16, 16}, faint},
    };
    const auto draw = [&](const Draw& d) {
        platform::TestClock clock;
        toolkit::HeadlessWindow window(d.ja ? ja_fonts : icon_fonts(), clock, {48, 48, 1, toolkit::Color::rgb(0xFFFFFF)});
        std::vector<toolkit::Shape> shapes;
        for (int frame = 0; frame < 2; ++frame) {
            auto f = window.run_frame({}, [&](toolkit::Context& ctx) {
                paint_icon(toolkit::Painter(ctx, toolkit::LayerId::background(), {0, 0, 48, 48}), d.rect, d.kind, d.ink);
            });
            EXPECT_TRUE(f.ok());
            if (f.ok() && frame == 1) shapes = f->output.shapes.shapes;
        }
        return shapes;
    };
    std::vector<std::vector<toolkit::Shape>> drawn;
    for (const Draw& d : draws) drawn.push_back(draw(d));
    for (std::size_t i = 0; i < std::size(draws); ++i) {
        SCOPED_TRACE(i);
        std::vector<toolkit::Shape> first;
        std::thread([&] { first = draw(draws[i]); }).join();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(drawn[i], first);
    }
    EXPECT_NE(drawn[0], drawn[1]);
    EXPECT_NE(drawn[0], drawn[2]);
}

TEST(VectorIcons, AnEmptyRectangleOrUnknownKindPaintsNothingVisible) {
    EXPECT_TRUE(shapes_of({0, 0, 16, 16}, IconKind::None).empty());
    // Text glyphs of a collapsed icon are left out; other shapes collapse onto the corner.
    for (IconKind k : {IconKind::Bold, IconKind::Percent}) EXPECT_TRUE(shapes_of({5, 5, 0, 16}, k).empty());
}

TEST(VectorIcons, NamesAreMatchedWithoutCaseAndWithoutTrimming) {
    const std::pair<const char*, IconKind> cases[] = {
        {"Pie Chart", IconKind::PieChart}, {"lock", IconKind::Lock}, {"VALIDATION", IconKind::Validation},
        {"pie", IconKind::None},           {" lock", IconKind::None}, {"", IconKind::None},
    };
    for (const auto& c : cases) EXPECT_EQ(icon_kind_by_name(c.first), c.second) << c.first;
}

TEST(VectorIcons, TranslucentColourShowsTheColourOverWhite) {
    EXPECT_EQ(translucent_color(255, 255, 255), (TranslucentColor{89, 89, 89, 89}));
    EXPECT_EQ(translucent_color(0, 0, 0), (TranslucentColor{0, 0, 0, 89}));
    EXPECT_EQ(translucent_color(200, 166, 220), (TranslucentColor{34, 0, 54, 89}));  // 200: t 98; 166: t 1
}

TEST(RibbonIcons, ThePenSnapsToPixelsAndGivesRoundJoinsFromTwoPixelsOn) {
    struct Case {
        toolkit::Rect rect;
        double pixels_per_point;
        int stroke_pixels;
        toolkit::Point origin, mapped;  // the square's corner; design point (3, 3) on screen
    };
    const Case cases[] = {
        // 16 points at 1 pixel a point: unit 2/3, one pixel, on pixel centres.
        {{0.3, 0, 16, 16}, 1, 1, {0, 0}, {2.5, 2.5}},
        // 24 points: two pixels, on pixel edges.
        {{0, 0, 24, 24}, 1, 2, {0, 0}, {3, 3}},
        // A wide rectangle: the centred square of its height; 1.5 pixels a point.
        {{0, 0, 40, 16}, 1.5, 2, {12, 0}, {14, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.width);
        const IconPen pen = IconPen::for_rect(c.rect, c.pixels_per_point, kInk);
        EXPECT_EQ(pen.stroke_pixels, c.stroke_pixels);
        EXPECT_NEAR(pen.origin_x, c.origin.x, 1e-9);
        EXPECT_NEAR(pen.origin_y, c.origin.y, 1e-9);
        const toolkit::Point m = pen.map(3, 3);
        EXPECT_NEAR(m.x, c.mapped.x, 1e-9);
        EXPECT_NEAR(m.y, c.mapped.y, 1e-9);
    }
    // Round joins: a dot on each of the chevron's three vertices before its stroke.
    const auto at = [](double side) {
        return flattened(run(64, 64, [&](const toolkit::Painter& p) {
                   paint_ribbon_icon(p, {0, 0, side, side}, 38, kInk, toolkit::Color::rgb(0xFFFFFF));
               }).pixels.shapes)
            .size();
    };
    EXPECT_EQ(at(16), 1u);
    EXPECT_EQ(at(24), 4u);
}

TEST(RibbonIcons, ArcsTakeASegmentEveryTenDegreesAndYPointsDown) {
    const auto pts = icon_pen_arc_points(0, 0, 2, 0, 95);
    ASSERT_EQ(pts.size(), 11u);  // ceil(9.5) = 10 segments
    EXPECT_NEAR(pts.back().x, 2 * std::cos(95 * std::numbers::pi / 180), 1e-9);
    EXPECT_GT(pts.back().y, 1.99);  // near 90 degrees: straight down
    EXPECT_EQ(icon_pen_arc_points(0, 0, 1, 0, 5).size(), 3u);  // two segments at least
}

// All icons at 16 and 32 points, sixteen a row, ink #464646 on white: the
// window's pictograms, then the compact ribbon's line icons.
// KG_TOOLKIT_GOLDEN_UPDATE=1 writes the golden picture anew (look at it first).
TEST(VectorIcons, SheetOfAllIconsMatchesItsGoldenPicture) {
    const int per_row = 16;
    const int rows = (kIconKindCount + per_row - 1) / per_row, ribbon_rows = (kRibbonIconCount + per_row - 1) / per_row;
    const int width = per_row * 56 + 8, height = (rows + ribbon_rows) * 44 + 8;
    const auto cell = [&](int row, int i) {
        return toolkit::Point{8 + (i % per_row) * 56.0, 8 + (row + i / per_row) * 44.0};
    };
    const auto frame = run(width, height, [&](const toolkit::Painter& p) {
        for (int i = 0; i < kIconKindCount; ++i) {
            const toolkit::Point at = cell(0, i);
            paint_icon(p, {at.x, at.y + 8, 16, 16}, static_cast<IconKind>(i), kInk);
            paint_icon(p, {at.x + 18, at.y, 32, 32}, static_cast<IconKind>(i), kInk);
        }
        for (int i = 0; i < kRibbonIconCount; ++i) {
            const toolkit::Point at = cell(rows, i);
            paint_ribbon_icon(p, {at.x, at.y + 8, 16, 16}, i, kInk, toolkit::Color::rgb(0xFFFFFF));
            paint_ribbon_icon(p, {at.x + 18, at.y, 32, 32}, i, kInk, toolkit::Color::rgb(0xFFFFFF));
        }
    });
    const std::string path = std::string(KG_TEST_DATA_DIR) + "/icons_all.png";
    if (std::getenv("KG_TOOLKIT_GOLDEN_UPDATE")) {
        auto png = toolkit::write_png(frame.image);
        ASSERT_TRUE(png.ok());
        ASSERT_TRUE(replace_file(path, *png).ok());
        return;
    }
    const toolkit::Image golden = toolkit::read_golden(path);
    ASSERT_GT(golden.width, 0) << "missing golden picture";
    EXPECT_EQ(toolkit::mismatch(frame.image, golden), "");
}

// The built-in logo is its vector shapes painted at 64 pixels; it is decoded
// once per context. KG_TOOLKIT_GOLDEN_UPDATE=1 paints the PNG anew.
TEST(AppLogo, BuiltInPictureIsTheLogoPaintedAt64PixelsAndDecodedOnce) {
    toolkit::Renderer renderer(icon_fonts());
    auto painted = renderer.render(app_logo_shapes(64), 64, 64);
    ASSERT_TRUE(painted.ok());
    if (std::getenv("KG_TOOLKIT_GOLDEN_UPDATE")) {
        auto png = toolkit::write_png(*painted);
        ASSERT_TRUE(png.ok());
        ASSERT_TRUE(replace_file(std::string(KG_TEST_DATA_DIR) + "/../../icons/data/app_logo.png", *png).ok());
        return;
    }
    auto built_in = toolkit::read_png(app_logo_png());
    ASSERT_TRUE(built_in.ok());
    EXPECT_EQ(built_in->width, 64);
    EXPECT_EQ(built_in->height, 64);
    EXPECT_EQ(toolkit::mismatch(*painted, *built_in), "");

    platform::TestClock clock;
    toolkit::HeadlessWindow window(icon_fonts(), clock, {});
    const auto first = app_logo(window.ctx());
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(app_logo(window.ctx()), first) << "the same picture, not a second one";
    toolkit::HeadlessWindow other(icon_fonts(), clock, {});
    EXPECT_NE(app_logo(other.ctx()), first) << "one per context";
}

}  // namespace
}  // namespace kg::sheet::ui
