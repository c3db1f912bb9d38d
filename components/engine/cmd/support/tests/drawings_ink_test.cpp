// Ink strokes turned into plain shapes: the kind by where the stroke passes,
// which stroke is taken, and what the new shape keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "components/engine/cmd/support/drawings/shape_bodies.h"

namespace kg::sheet::drawings_ink_test {
namespace {

// Makes ink strokes from point lists and checks the plain shapes they turn into. A stroke is an
// Ink shape whose text holds its points as "x,y" pairs split by semicolons, measured within the
// shape's own box. Conversion changes the shape in its place in the sheet's list: the kind follows
// from the points, the text is emptied, and the anchor and line colour stay. The distance check
// behind the corner test is also tried alone, as is adding a shape to a sheet.
Shape ink(std::uint32_t id, std::string points, float w = 100, float h = 100) {
    Shape s;
    s.id = id;
    s.kind = ShapeKind::Ink;
    s.anchor = Anchor{{1, 1}, 3, 4, w, h, AnchorMode::Absolute};
    s.line = Color::from_rgb(0x123456);
    s.fill = Color::from_rgb(0x030000);  // a stroke 3 px wide
    s.text = std::move(points);
    return s;
}

std::string circle_points() {
    std::string out;
    // Steps of 10 degrees start at the top middle, and i = 36 returns to it, so the stroke is
    // closed. The circle passes about 21 from each corner of the 100 by 100 box, outside the reach
    // of 15, so no corner is touched.
    for (int i = 0; i <= 36; ++i) {
        const double a = i * std::numbers::pi / 18;
        out += (i ? ";" : "") + std::to_string(50 + 50 * std::sin(a)) + "," + std::to_string(50 - 50 * std::cos(a));
    }
    return out;
}

EditContext context_with(std::vector<Shape> shapes) {
    EditContext ctx;
    ctx.workbook = new_workbook();
    ctx.workbook.sheet_mut(0)->shapes = std::move(shapes);
    return ctx;
}

TEST(InkRoutines, KindByTheCornersAndTheTopMiddle) {
    struct Case {
        std::string points;
        const char* kind;
    };
    // An open stroke is a line. A closed one is an ellipse unless it reaches enough corners, or
    // the top middle and both bottom corners. In the case with unreadable points, 1,1 and 2,2
    // remain: closed, with only one corner reached.
    const Case cases[] = {
        {"1,1;99,2;98,99;2,98;1,3", "Rectangle"},
        {"50,0;100,100;0,100;49,2", "Triangle"},
        {circle_points(), "Ellipse"},
        {"0,0;60,60;100,100", "Line"},      // ends far from its start
        {"", "Line"},                       // no points at all
        {"x;5,y;;1,1;2,2", "Ellipse"},      // points that do not read are skipped
        {"2,2;98,1;99,97;50,0;3,4", "Rectangle"},  // three or four corners win over the top middle
    };
    for (const Case& c : cases) {
        EditContext ctx = context_with({ink(4, c.points)});
        CmdResult r = classify_ink_stroke(ctx, 0, std::nullopt);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(*r, (kg::Json{{"kind", c.kind}})) << c.points;
        const Shape& s = ctx.workbook.sheet(0).shapes[0];
        EXPECT_EQ(shape_kind_name(s.kind), c.kind);
        EXPECT_EQ(s.text, "");
        EXPECT_EQ(s.anchor, (Anchor{{1, 1}, 3, 4, 100, 100, AnchorMode::Absolute}));
        EXPECT_EQ(s.line, Color::from_rgb(0x123456));
        // The ink's own fill value is not kept: a line takes its line colour as fill, the other
        // kinds go back to automatic.
        EXPECT_EQ(s.fill, std::string(c.kind) == "Line" ? s.line : Color::automatic()) << c.points;
    }
}

TEST(InkRoutines, CornerReachOfPointsNear) {
    const InkPoint p[] = {{1.1, 0}, {50, 50}};
    // The reach is 0.15 x max(min(w, h), 8): 1.2 for a 4 by 100 box, 15 for 100 by 100.
    const struct {
        double x, y, w, h;
        bool near;
    } cases[] = {
        {0, 0, 4, 100, true}, {0, 0.3, 4, 100, true}, {0, 1, 4, 100, false},
        {60, 60, 100, 100, true}, {60.7, 60.7, 100, 100, false}, {0, 0, 0, 0, true},
    };
    // Distance is measured straight. From 0,0.3 to 1.1,0 it is 1.14, within 1.2; from 60,60 to
    // 50,50 it is 14.14, within 15, while 60.7,60.7 is 15.13 away. The empty box still has a reach
    // of 1.2, thanks to the minimum of 8.
    for (const auto& c : cases) EXPECT_EQ(points_near(p, c.x, c.y, c.w, c.h), c.near) << c.x << "," << c.y;
    EXPECT_FALSE(points_near({}, 0, 0, 100, 100));
}

TEST(InkRoutines, WhichStroke) {
    Shape oval;
    oval.id = 1;
    oval.kind = ShapeKind::Ellipse;
    // The oval sits between the strokes, so position in the list and kind both matter when no id
    // is given.
    EditContext ctx = context_with({ink(2, "0,0;100,100"), oval, ink(3, "0,0;100,100")});
    ASSERT_TRUE(classify_ink_stroke(ctx, 0, std::nullopt).ok());
    EXPECT_EQ(ctx.workbook.sheet(0).shapes[2].kind, ShapeKind::Line);  // the last ink stroke
    EXPECT_EQ(ctx.workbook.sheet(0).shapes[0].kind, ShapeKind::Ink);
    ASSERT_TRUE(classify_ink_stroke(ctx, 0, 2).ok());
    EXPECT_EQ(ctx.workbook.sheet(0).shapes[0].kind, ShapeKind::Line);
    // By now both strokes are converted, so an id of another kind, an id already converted and no
    // id at all fail with the same message.
    for (std::optional<std::uint32_t> id : {std::optional<std::uint32_t>(1), std::optional<std::uint32_t>(2), std::optional<std::uint32_t>()}) {
        CmdResult r = classify_ink_stroke(ctx, 0, id);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().text(), "invalid parameters for `draw.inkToShape`: no ink stroke to convert");
    }
}

TEST(InkRoutines, AddShapeAppends) {
    EditContext ctx = context_with({});
    Shape s = ink(12, "1,1");
    // The result carries the shape's own id, 12, not its position in the list.
    EXPECT_EQ(*add_shape_body(ctx, 0, s), (kg::Json{{"shape", 12}}));
    EXPECT_EQ(ctx.workbook.sheet(0).shapes.size(), 1u);
    EXPECT_EQ(add_shape_body(ctx, 4, s).error().text(), "invalid parameters for `sheet`: no such sheet");
}

}  // namespace
}  // namespace kg::sheet::drawings_ink_test
