// The ink tools, strokes recorded as ink shapes and strokes turned into
// rectangles, ellipses, triangles and lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "components/engine/cmd/draw/draw_commands.h"
#include "components/engine/cmd/support/cells/cell_tests.h"
#include "components/model/workbook/drawings.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;

// Reads the active sheet through the engine at each call, so a test sees the list as it stands
// after its latest command. A workbook must be open.
const std::vector<Shape>& shapes(const Engine& engine) {
    const Workbook& wb = *engine.active_document()->workbook;
    return wb.sheet(wb.active_sheet).shapes;
}

// `extra` lands inside the object right after the points, so it has to begin with a comma.
std::string stroke_args(const kg::Json& points, const std::string& extra = "") {
    return R"({"points": )" + points.dump() + extra + "}";
}

TEST(InkTools, PenEraserAndLasso) {
    Engine engine = engine_with_new_book();
    CmdResult r = run(engine, "draw.pen", "{}");
    ASSERT_TRUE(r.ok()) << error_text(r);
    // On a fresh engine the colour is empty and the width 0, the two values a stroke takes as not
    // set.
    EXPECT_EQ(*r, (kg::Json{{"color", ""}, {"tool", "pen"}, {"width", 0.0}}));
    // A second call without `on` switches the pen off again.
    EXPECT_EQ((*run(engine, "draw.pen", "{}"))["tool"], "");
    EXPECT_EQ((*run(engine, "draw.eraser", "{}"))["tool"], "eraser");
    EXPECT_EQ((*run(engine, "draw.pen", R"({"on": "yes"})"))["tool"], "pen");  // a text is no boolean: toggles
    // The pen is already chosen here, and an explicit true keeps it where a toggle would clear it.
    EXPECT_EQ((*run(engine, "draw.pen", R"({"on": true})"))["tool"], "pen");
    // Clamped from 100 down to 40, and from 0.1 up to 0.5 below. Neither call passes `on`, so the
    // first also turns the pen off and the second turns it on again, which gives lasso a tool to
    // clear.
    EXPECT_EQ((*run(engine, "draw.pen", R"({"width": 100, "color": "not hex"})"))["width"], 40.0);
    EXPECT_EQ(engine.ink_color, "not hex");
    EXPECT_EQ((*run(engine, "draw.pen", R"({"width": 0.1})"))["width"], 0.5);
    EXPECT_TRUE(run(engine, "draw.lasso", "{}")->is_null());
    EXPECT_EQ(engine.ink_tool, "");

    // The stored width rounds to 1 in the fill's red byte; an unparsable colour is the default blue.
    r = run(engine, "draw.stroke", stroke_args(kg::Json::parse("[[0, 0], [5, 5]]")));
    ASSERT_TRUE(r.ok()) << error_text(r);
    // The call names no width or colour, so both come from what the pen calls left on the engine.
    EXPECT_EQ(shapes(engine).back().fill, Color::from_rgb(0x010000));
    EXPECT_EQ(shapes(engine).back().line, Color::from_rgb(0x1F5FC9));
}

// Covers the anchor, the point text, the packed pen width and the refusals of draw.stroke, on one
// workbook that gathers three shapes.
TEST(InkStroke, RecordsTheStrokeInItsBox) {
    Engine engine = engine_with_new_book();
    // Default cells are 64 by 20 pixels: (100, 50) lies in B3, 36 and 10 into it.
    CmdResult r = run(engine, "draw.stroke",
                      stroke_args(kg::Json::parse(R"([[100, 50], {"x": 1}, [112.5, 53], ["a", 1], [7], [100, 50, 9]])"),
                                  R"(, "color": "#00FF00", "width": 2.5)"));
    ASSERT_TRUE(r.ok()) << error_text(r);
    ASSERT_EQ(shapes(engine).size(), 1u);
    const Shape& s = shapes(engine)[0];
    EXPECT_EQ(*r, (kg::Json{{"shape", s.id}}));
    EXPECT_EQ(s.kind, ShapeKind::Ink);
    EXPECT_EQ(s.anchor, (Anchor{CellRef{2, 1}, 36, 10, 12.5f, 3, AnchorMode::Absolute}));
    // Three of the six entries survive: the object, the point with a text for x and the point with
    // one number are skipped, while the third number of the last is ignored. The box starts at
    // (100, 50), so (112.5, 53) is written as 12.5,3.0.
    EXPECT_EQ(s.text, "0.0,0.0;12.5,3.0;0.0,0.0");
    EXPECT_EQ(s.fill, Color::from_rgb(0x030000));  // 2.5 rounds away from zero
    EXPECT_EQ(s.line, Color::from_rgb(0x00FF00));
    // One stroke is one undo step.
    EXPECT_EQ(engine.active_document()->undo.size(), 1u);

    // Two equal points still make a stroke; its box has no extent and is widened to 1. With no
    // width given or stored, the default of 2 goes into the fill.
    ASSERT_TRUE(run(engine, "draw.stroke", stroke_args(kg::Json::parse("[[10, 10], [10, 10]]"))).ok());
    EXPECT_EQ(shapes(engine)[1].text, "0.0,0.0;0.0,0.0");
    EXPECT_EQ(shapes(engine)[1].anchor.width, 1.0f);
    EXPECT_EQ(shapes(engine)[1].fill, Color::from_rgb(0x020000));
    EXPECT_GT(shapes(engine)[1].id, s.id);
    // A point left of the sheet keeps the box at 0: its own x is negative.
    ASSERT_TRUE(run(engine, "draw.stroke", stroke_args(kg::Json::parse("[[-4, 3], [6, 8]]"))).ok());
    EXPECT_EQ(shapes(engine)[2].text, "-4.0,0.0;6.0,5.0");

    // No points, points that are no list, and a list with a single usable point all end in the
    // same refusal, and the count after the loop shows that none left a shape behind.
    for (const char* bad : {R"({})", R"({"points": 3})", R"({"points": [[1, 2], [3]]})"})
        EXPECT_EQ(error_text(run(engine, "draw.stroke", bad)),
                  "invalid parameters for `draw.stroke`: a stroke needs at least two points");
    EXPECT_EQ(shapes(engine).size(), 3u);
}

TEST(InkStroke, OnlyTheFirstTwentyThousandPointsCount) {
    Engine engine = engine_with_new_book();
    kg::Json points = kg::Json::array();
    // x runs through 0 to 9 at y 0, so the box is 9 wide and its height of 0 is raised to 1. The
    // extra point at (500, 500) would stretch both to 500 if it were read.
    for (int i = 0; i < 20'000; ++i) points.push_back(kg::Json::array({i % 10, 0}));
    points.push_back(kg::Json::array({500, 500}));
    ASSERT_TRUE(run(engine, "draw.stroke", stroke_args(points)).ok());
    EXPECT_EQ(shapes(engine)[0].anchor.height, 1.0f);
    EXPECT_EQ(shapes(engine)[0].anchor.width, 9.0f);
}

// A closed outline through the given points of a 100 by 60 box (as a
// polyline back to its start).
kg::Json outline(std::initializer_list<std::pair<double, double>> corners) {
    // The points are passed on as given: a caller closes the outline by repeating the first
    // corner, and leaves it out for an open stroke.
    kg::Json points = kg::Json::array();
    for (const auto& [x, y] : corners) points.push_back(kg::Json::array({x, y}));
    return points;
}

// An ellipse filling the same 100 by 60 box, in 36 steps of 10 degrees; the 37th point returns to
// the first, up to rounding.
kg::Json circle() {
    kg::Json points = kg::Json::array();
    for (int i = 0; i <= 36; ++i) {
        const double a = i * 3.14159265358979 / 18;
        points.push_back(kg::Json::array({50 + 50 * std::cos(a), 30 + 30 * std::sin(a)}));
    }
    return points;
}

// Each outline is drawn by draw.stroke in an engine of its own and then converted without an id,
// so the one stroke present is the one taken.
TEST(InkToShape, RecognisesTheOutline) {
    const struct {
        const char* name;
        kg::Json points;
        const char* kind;
    } cases[] = {
        {"box", outline({{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}}), "Rectangle"},
        {"triangle", outline({{50, 0}, {100, 60}, {0, 60}, {50, 0}}), "Triangle"},
        {"round loop", circle(), "Ellipse"},
        {"zigzag", outline({{0, 0}, {30, 60}, {60, 0}, {100, 60}}), "Line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine = engine_with_new_book();
        ASSERT_TRUE(run(engine, "draw.stroke", stroke_args(c.points, R"(, "color": "123456")")).ok());
        // A copy, not a reference: the conversion changes this very shape, and the comparison
        // needs its earlier state.
        const Shape before = shapes(engine)[0];
        CmdResult r = run(engine, "draw.inkToShape", "{}");
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ(*r, (kg::Json{{"kind", c.kind}}));
        const Shape& after = shapes(engine)[0];
        // The shape is converted in place: id, box and line colour stay, while the point text
        // goes.
        EXPECT_EQ(after.id, before.id);
        EXPECT_EQ(after.anchor, before.anchor);
        EXPECT_EQ(after.text, "");
        EXPECT_EQ(after.line, Color::from_rgb(0x123456));
        // The fill no longer holds the pen width: a line gets the ink's colour there, the closed
        // shapes an automatic fill.
        EXPECT_EQ(after.fill, std::string(c.kind) == "Line" ? after.line : Color::automatic());
    }
}

TEST(InkToShape, ConvertsTheLastStrokeThenTheOneBefore) {
    Engine engine = engine_with_new_book();
    const kg::Json box = outline({{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}});
    ASSERT_TRUE(run(engine, "draw.stroke", stroke_args(box)).ok());
    ASSERT_TRUE(run(engine, "draw.stroke", stroke_args(outline({{0, 0}, {100, 60}}))).ok());
    const std::uint32_t first = shapes(engine)[0].id;
    // An id that matches no ink stroke is an error; it does not fall back to the last one.
    EXPECT_EQ(error_text(run(engine, "draw.inkToShape", R"({"id": 999})")),
              "invalid parameters for `draw.inkToShape`: no ink stroke to convert");
    EXPECT_EQ((*run(engine, "draw.inkToShape", "{}"))["kind"], "Line");
    // The box is no longer needed to be last when its id is given.
    EXPECT_EQ((*run(engine, "draw.inkToShape", "{\"id\": " + std::to_string(first) + "}"))["kind"], "Rectangle");
    // Both strokes are converted by now, and converted shapes no longer count as ink.
    EXPECT_FALSE(run(engine, "draw.inkToShape", "{}").ok());
    // Undoes the latest edit, the conversion of the box, so the first shape is ink again.
    ASSERT_TRUE(run(engine, "edit.undo", "{}").ok());
    EXPECT_EQ(shapes(engine)[0].kind, ShapeKind::Ink);
}

// Pins the accepted spelling of a point: a leading plus and the names of infinity and NaN in
// either case are read, but spaces, other separators, a missing number or a third one refuse the
// whole text.
TEST(InkToShape, FloatPairs) {
    EXPECT_EQ(parse_float_pair("1.5,-2"), (std::pair{1.5f, -2.0f}));
    EXPECT_EQ(parse_float_pair("+3,4"), (std::pair{3.0f, 4.0f}));
    EXPECT_EQ(parse_float_pair("3,4.5"), (std::pair{3.0f, 4.5f}));
    EXPECT_TRUE(std::isinf(parse_float_pair("INF,0")->first));
    EXPECT_TRUE(std::isinf(parse_float_pair("1,-Infinity")->second));
    EXPECT_TRUE(std::isnan(parse_float_pair("nan,1")->first));
    for (const char* bad : {"1", "1,", " 1,2", "1,2x", "a,b", "1;2", "3, 4", "3,4,5", "3 ,4"})
        EXPECT_FALSE(parse_float_pair(bad)) << bad;
}

}  // namespace
}  // namespace kg::sheet
