// The print preview's page: the engine's drawing calls turned into shapes
// on the paper, scaled, under the clip the page had for each.
#include <gtest/gtest.h>

#include "components/ui-desktop/file_view/preview_shapes.h"
#include "components/ui-desktop/grid/cell_fonts.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Rect;

// The paper at (100, 50), half a pixel a point; every font's ascent 10.
std::vector<PreviewShape> shapes_of(const char* calls) {
    return preview_page_shapes(Json::parse(calls), {100, 50}, 0.5, [](const toolkit::FontRequest&) { return 10.0; });
}

TEST(PreviewShapes, CallsBecomeShapesOnThePaper) {
    const auto shapes = shapes_of(R"([
        {"op": "rect", "x": 20, "y": 40, "w": 60, "h": 20, "fill": 16711680},
        {"op": "path", "points": [0, 0, 10, 20], "closed": false, "stroke": {"color": 255, "width": 4}, "dash": [6, 2], "dashPhase": 5},
        {"op": "circle", "x": 10, "y": 10, "r": 4, "fill": 65280},
        {"op": "text", "x": 20, "y": 100, "size": 22, "font": 5, "color": 0, "text": "Total"},
        {"op": "image", "x": 0, "y": 0, "w": 8, "h": 4, "width": 1, "height": 1, "rgba": "AQID/w=="}
    ])");
    ASSERT_EQ(shapes.size(), 5u);
    const auto& rect = std::get<toolkit::RectShape>(shapes[0].shape);
    EXPECT_EQ(rect.rect, (Rect{110, 70, 30, 10}));
    EXPECT_EQ(rect.fill, toolkit::Color::rgb(0xFF0000));
    const auto& path = std::get<toolkit::PathShape>(shapes[1].shape);
    ASSERT_EQ(path.commands.size(), 2u);
    EXPECT_EQ(path.commands[1].p1, (toolkit::Point{105, 60}));
    ASSERT_TRUE(path.stroke);
    EXPECT_EQ(path.stroke->width, 2);
    EXPECT_EQ(path.stroke->dashes, (std::vector<double>{3, 1}));
    EXPECT_EQ(path.stroke->dash_offset, 2.5);  // a piece of a dashed line keeps its place in the pattern
    EXPECT_EQ(std::get<toolkit::CircleShape>(shapes[2].shape).radius, 2);
    // Times-Bold (font 5): Times New Roman bold as the grid draws it (the
    // generic serif family until a window in this process has registered
    // the face), at the scaled size, its box an ascent above the baseline.
    const auto& text = std::get<toolkit::TextShape>(shapes[3].shape);
    EXPECT_EQ(text.font.family, cell_font_family("Times New Roman", true, false));
    EXPECT_EQ(text.font.size, 11);
    EXPECT_EQ(text.font.weight, 700);
    EXPECT_EQ(text.origin, (toolkit::Point{110, 90}));
    const auto& image = std::get<toolkit::TextureShape>(shapes[4].shape);
    EXPECT_EQ(image.dest, (Rect{100, 50, 4, 2}));
    ASSERT_TRUE(image.image);
    EXPECT_EQ(image.image->width, 1);
}

// A clip holds until the state saved before it is restored; clips nest.
TEST(PreviewShapes, ClipsFollowSaveAndRestore) {
    const auto shapes = shapes_of(R"([
        {"op": "save"},
        {"op": "clip", "x": 0, "y": 0, "w": 100, "h": 100},
        {"op": "save"},
        {"op": "clip", "x": 50, "y": 50, "w": 100, "h": 100},
        {"op": "rect", "x": 0, "y": 0, "w": 1, "h": 1, "fill": 0},
        {"op": "restore"},
        {"op": "rect", "x": 0, "y": 0, "w": 1, "h": 1, "fill": 0},
        {"op": "restore"},
        {"op": "restore"},
        {"op": "rect", "x": 0, "y": 0, "w": 1, "h": 1, "fill": 0}
    ])");
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].clip, (Rect{125, 75, 25, 25}));
    EXPECT_EQ(shapes[1].clip, (Rect{100, 50, 50, 50}));
    EXPECT_FALSE(shapes[2].clip);
}

// Calls that do not read are skipped, the rest still drawn.
TEST(PreviewShapes, CallsThatDoNotReadAreSkipped) {
    const auto shapes = shapes_of(R"([
        5, {"op": 3}, {"op": "spiral"}, {"op": "rect", "x": "1", "y": 0, "w": 1, "h": 1, "fill": 0},
        {"op": "rect", "x": 0, "y": 0, "w": 1, "h": 1},
        {"op": "path", "points": [0, 0, 1], "stroke": {"color": 0, "width": 1}},
        {"op": "text", "x": 0, "y": 0, "size": -1, "color": 0, "text": "a"},
        {"op": "image", "x": 0, "y": 0, "w": 8, "h": 4, "width": 2, "height": 1, "rgba": "AQID/w=="},
        {"op": "image", "x": 0, "y": 0, "w": 8, "h": 4, "width": 100000, "height": 100000, "rgba": ""},
        {"op": "restore"},
        {"op": "circle", "x": 1, "y": 1, "r": 1, "stroke": {"color": 0, "width": 0.1}}
    ])");
    ASSERT_EQ(shapes.size(), 1u);
    // A hairline stays a pixel wide.
    EXPECT_EQ(std::get<toolkit::CircleShape>(shapes[0].shape).stroke->width, 1);
    EXPECT_TRUE(shapes_of("{}").empty());
}

}  // namespace
}  // namespace kg::sheet::ui
