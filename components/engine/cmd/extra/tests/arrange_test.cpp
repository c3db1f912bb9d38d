// Arranging drawing objects: stacking order by kind, the selection pane,
// alignment on the group box (anchors rewritten through the sheet's
// geometry), grouping as a left alignment, and the quarter turn.
#include <gtest/gtest.h>

#include "components/engine/tests/command_test_support.h"
#include "components/engine/cmd/extra/arrange/stacking.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"

namespace kg::sheet::arrange_test {
namespace {

using cmdtest::engine_with;
using cmdtest::error_text;
using cmdtest::run;

// Looks the sheet up through the active document on each call, so a test that calls it again after
// a command reads the state that command left, not an earlier workbook.
const Sheet& first_sheet(const Engine& engine) { return engine.active_document()->workbook->sheet(0); }

// Builds a shape with the given id and anchor. With no anchor it lies at A1, moves and sizes with
// the cells and is a rectangle, which is what the selection pane test expects of shape 8.
Shape shape(std::uint32_t id, Anchor anchor = {}) {
    Shape s;
    s.id = id;
    s.anchor = anchor;
    return s;
}

// The ids of the sheet's objects, back to front.
std::vector<std::uint32_t> stack_ids(const Engine& engine) {
    std::vector<std::uint32_t> ids;
    const Sheet& sheet = first_sheet(engine);
    // The stack holds slots, not objects, so each slot is resolved against the same sheet it came
    // from. The kind is dropped here: a test mixing charts, pictures and shapes needs ids that
    // differ across kinds, or the result is ambiguous.
    for (const DrawingSlot slot : drawing_stack(sheet)) ids.push_back(drawing_ref(sheet, slot).id);
    return ids;
}

// The shapes start unstacked, which means in id order 1, 2, 3 from back to front. Without a `kind`
// the id is looked up among the shapes.
TEST(Arrange, StackingOrder) {
    struct Case {
        const char* command;
        const char* args;
        std::vector<std::uint32_t> order;
    };
    // One step swaps the object with its neighbour: shape 1 forward gives 2, 1, 3. All the way
    // moves it past the rest and keeps their order: 2, 3, 1. An object already at the end it is
    // sent towards stays put, and so does the order when no picture has the id.
    const Case cases[] = {
        {"arrange.bringForward", R"({"id": 1})", {2, 1, 3}},
        {"arrange.bringForward", R"({"id": 1, "toFront": true})", {2, 3, 1}},
        {"arrange.bringForward", R"({"id": 3})", {1, 2, 3}},
        {"arrange.sendBackward", R"({"id": 3, "toBack": true})", {3, 1, 2}},
        {"arrange.sendBackward", R"({"id": 2})", {2, 1, 3}},
        {"arrange.sendBackward", R"({"id": 1})", {1, 2, 3}},
        {"arrange.sendBackward", R"({"id": 3, "toFront": true})", {3, 1, 2}},  // either key means all the way
        {"arrange.bringForward", R"({"id": 9})", {1, 2, 3}},                  // an unknown id changes nothing
        {"arrange.bringForward", R"({"id": 1, "kind": "Chart"})", {2, 1, 3}}, // not "chart": the shapes
        {"arrange.bringForward", R"({"id": 1, "kind": "image"})", {1, 2, 3}},
    };
    // Each case gets its own engine, because the expected order is counted from the untouched 1,
    // 2, 3.
    for (const Case& c : cases) {
        Workbook wb = new_workbook();
        wb.sheet_mut(0)->shapes = {shape(1), shape(2), shape(3)};
        Engine engine = engine_with(std::move(wb));
        // The command must succeed even where nothing moves, as with id 9; only the order tells
        // the cases apart.
        ASSERT_TRUE(run(engine, c.command, c.args).ok()) << c.args;
        EXPECT_EQ(stack_ids(engine), c.order) << c.command << " " << c.args;
    }
    Engine engine = engine_with(new_workbook());
    // A negative id is treated as no id at all, so both calls give the same message, and that
    // message names `arrange` rather than the full command.
    EXPECT_EQ(error_text(run(engine, "arrange.bringForward", R"({"id": -1})")), "invalid parameters for `arrange`: missing `id`");
    EXPECT_EQ(error_text(run(engine, "arrange.sendBackward")), "invalid parameters for `arrange`: missing `id`");
}

// Charts, pictures and shapes are one order: a picture brought forward
// passes the chart above it, a shape sent to the back goes below the
// pictures, and deleting an object forgets its place, so a new object
// given its id lies on top.
TEST(Arrange, OneOrderAcrossKinds) {
    // The ids 1 to 4 are spread over the kinds (pictures 1 and 3, chart 2, shape 4), so the
    // starting order by id already interleaves the three lists.
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    Chart chart;
    chart.id = 2;
    s.charts = {chart};
    s.images = {Image{1, {}, {}, "", ""}, Image{3, {}, {}, "", ""}};
    s.shapes = {shape(4)};
    Engine engine = engine_with(std::move(wb));
    using Ids = std::vector<std::uint32_t>;
    EXPECT_EQ(stack_ids(engine), (Ids{1, 2, 3, 4}));
    // Picture 1 swaps with chart 2, its neighbour above, although the two are stored in different
    // lists.
    ASSERT_TRUE(run(engine, "arrange.bringForward", R"({"id": 1, "kind": "image"})").ok());
    EXPECT_EQ(stack_ids(engine), (Ids{2, 1, 3, 4}));
    // No `kind` is needed for a shape. Going to the back puts 4 below everything and leaves 2, 1,
    // 3 in order.
    ASSERT_TRUE(run(engine, "arrange.sendBackward", R"({"id": 4, "toBack": true})").ok());
    EXPECT_EQ(stack_ids(engine), (Ids{4, 2, 1, 3}));
    CmdResult pane = run(engine, "arrange.selectionPane");
    ASSERT_TRUE(pane.ok());
    // The pane must report the same order as the stack: ids 4, 2, 1, 3 are a shape, a chart and
    // two pictures.
    std::vector<std::string> kinds;
    for (const kg::Json& o : *pane) kinds.push_back(o["kind"].get<std::string>());
    EXPECT_EQ(kinds, (std::vector<std::string>{"shape", "chart", "image", "image"}));
    // If the delete left the old place behind, the new shape with id 4 would come up at the back,
    // as 4, 2, 1, 3.
    ASSERT_TRUE(run(engine, "object.delete", R"({"id": 4, "kind": "shape"})").ok());
    ASSERT_TRUE(run(engine, "insert.shape", R"({"kind": "ellipse"})").ok());
    // The reuse of id 4 is asserted first, since the order check below means something only if the
    // new shape really took over the deleted id.
    ASSERT_EQ(first_sheet(engine).shapes.back().id, 4u);
    EXPECT_EQ(stack_ids(engine), (Ids{2, 1, 3, 4}));
}

// Exercises the reordering helper by itself on plain characters, so it depends on positions only
// and not on drawing objects.
TEST(Arrange, MoveInZOrder) {
    using List = std::vector<char>;
    struct Case { std::size_t index; bool forward, to_end; List expected; };
    // Index 1 is 'b': one step forward passes 'c', to the end passes 'c' and 'd'. Index 2 backward
    // to the end brings 'c' to the first place. The last item forward and the first item backward
    // stay, and index 4, one past the end, returns the list unchanged.
    const Case cases[] = {
        {1, true, false, {'a', 'c', 'b', 'd'}}, {1, true, true, {'a', 'c', 'd', 'b'}},
        {3, true, false, {'a', 'b', 'c', 'd'}}, {2, false, false, {'a', 'c', 'b', 'd'}},
        {2, false, true, {'c', 'a', 'b', 'd'}}, {0, false, false, {'a', 'b', 'c', 'd'}},
        {4, true, true, {'a', 'b', 'c', 'd'}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(move_in_z_order(List{'a', 'b', 'c', 'd'}, c.index, c.forward, c.to_end), c.expected) << c.index;
}

// The kind is matched exactly: "chart" and "image" pick their own lists.
TEST(Arrange, DrawingObjectsOfKind) {
    Sheet sheet;
    sheet.shapes = {shape(4), shape(5)};
    Chart chart;
    chart.id = 9;
    sheet.charts.push_back(chart);
    // Keeps only the ids, in the order the helper gives them; the anchors that come with them are
    // not compared here.
    const auto ids = [&](std::string_view kind) {
        std::vector<std::uint32_t> out;
        for (const auto& [id, anchor] : drawing_objects_of_kind(sheet, kind)) out.push_back(id);
        return out;
    };
    using Ids = std::vector<std::uint32_t>;
    EXPECT_EQ(ids("chart"), Ids{9});
    EXPECT_EQ(ids("image"), Ids{});
    // Every other text tried, including a different case, a plural and the empty string, falls
    // back to the shapes.
    for (const char* shapes : {"shape", "Chart", "images", ""}) EXPECT_EQ(ids(shapes), (Ids{4, 5})) << shapes;
}

// The objects are put in so that storage order and id order differ: charts 4 and 5, picture 2,
// shapes 8 and 9. The pane must still begin with picture 2.
TEST(Arrange, SelectionPaneListsTheObjectsBackToFront) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    Chart chart;
    chart.id = 4;
    chart.title = "Sales";
    // Cells are zero-based row and column, so {1, 7} is reported as H2.
    chart.anchor.cell = {1, 7};
    // A chart without a title still carries the `title` key, with null, while pictures and shapes
    // have no such key.
    Chart untitled;
    untitled.id = 5;
    untitled.anchor.mode = AnchorMode::Absolute;
    s.charts = {chart, untitled};
    Image picture;
    picture.id = 2;
    picture.anchor.mode = AnchorMode::MoveOnly;
    s.images.push_back(picture);
    Shape box = shape(9, Anchor{{2, 2}, 0, 0, 10, 10, AnchorMode::MoveAndSize});
    // The name is made from the kind and the id, so this shape is listed as "TextBox 9" and the
    // other as "Rectangle 8".
    box.kind = ShapeKind::TextBox;
    s.shapes = {shape(8), box};
    Engine engine = engine_with(std::move(wb));
    CmdResult r = run(engine, "arrange.selectionPane");
    ASSERT_TRUE(r.ok());
    // Not stacked yet: by id, the newest on top.
    EXPECT_EQ(*r, cmdtest::args_of(R"([
        {"kind": "image", "id": 2, "name": "Picture 2", "at": "A1", "anchorMode": "moveOnly"},
        {"kind": "chart", "id": 4, "name": "Chart 4", "title": "Sales", "at": "H2", "anchorMode": "moveAndSize"},
        {"kind": "chart", "id": 5, "name": "Chart 5", "title": null, "at": "A1", "anchorMode": "absolute"},
        {"kind": "shape", "id": 8, "name": "Rectangle 8", "at": "A1", "anchorMode": "moveAndSize"},
        {"kind": "shape", "id": 9, "name": "TextBox 9", "at": "C3", "anchorMode": "moveAndSize"}])"));
    // Listing the objects is a query and must not leave a line in the command log.
    EXPECT_TRUE(engine.command_log.empty());
    EXPECT_EQ(*run(engine, "arrange.selectionPane", "{}"), *r);
    Engine empty = engine_with(new_workbook());
    // A sheet without objects gives an empty array, not null.
    EXPECT_EQ(*run(empty, "arrange.selectionPane"), kg::Json::array());
}

// Columns 64 px wide and rows 20 px high, except column B (100 px) and row 3 (hidden).
Workbook sized_book(std::vector<Shape> shapes) {
    // Indexes are zero-based: `cols[1]` is B and `rows[2]` is row 3. Columns A to D therefore
    // start at 0, 64, 164 and 228. Rows 3 and 4 both start at 40, since the hidden row takes no
    // height, and row 9 starts at 140.
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.cols[1].size = 100;
    s.cols[1].custom = true;
    s.rows[2].hidden = true;
    s.shapes = std::move(shapes);
    return wb;
}

TEST(Arrange, AlignOnTheGroupBox) {
    // Shape 1: left 100 (column B starts at 64, dx 36), top 0, 40 x 40.
    // Shape 2: left 250 (column D starts at 228, dx 22), top 100 (row 7 starts at 100 once row 3 is hidden), 30 x 80.
    const std::vector<Shape> shapes = {shape(1, Anchor{{0, 1}, 36, 0, 40, 40, AnchorMode::MoveAndSize}),
                                       shape(2, Anchor{{6, 3}, 22, 0, 30, 80, AnchorMode::MoveOnly})};
    struct Case {
        const char* args;
        Anchor first, second;
    };
    // The group box runs from 100 to 280 across and 0 to 180 down. Each new pixel position is
    // turned back into a cell and an offset: y = 50 skips the hidden row 3 and becomes row 4 with
    // dy 10. The unknown alignment "diagonal" gives the same result as "middle".
    const Case cases[] = {
        // left: both at x = 100, column B, dx 36; tops stay.
        {R"({"ids": [1, 2], "align": "left"})", shapes[0].anchor, {{6, 1}, 36, 0, 30, 80, AnchorMode::MoveOnly}},
        // right: R = 280; x = 240 (column D, dx 12) and 250.
        {R"({"ids": [1, 2], "align": "right"})", {{0, 3}, 12, 0, 40, 40, AnchorMode::MoveAndSize}, shapes[1].anchor},
        // center: (100 + 280) / 2 = 190; x = 170 and 175, both in column C (starts at 164).
        {R"({"ids": [2, 1], "align": "center"})", {{0, 2}, 6, 0, 40, 40, AnchorMode::MoveAndSize}, {{6, 2}, 11, 0, 30, 80, AnchorMode::MoveOnly}},
        // top: both at y = 0.
        {R"({"ids": [1, 2], "align": "top"})", shapes[0].anchor, {{0, 3}, 22, 0, 30, 80, AnchorMode::MoveOnly}},
        // bottom: B = 180; y = 140 (row 9 starts at 140) and 100.
        {R"({"ids": [1, 2], "align": "bottom"})", {{8, 1}, 36, 0, 40, 40, AnchorMode::MoveAndSize}, shapes[1].anchor},
        // middle: (0 + 180) / 2 = 90; y = 70 (row 5 starts at 60) and 50 (row 4 starts at 40).
        {R"({"ids": [1, 2], "align": "middle"})", {{4, 1}, 36, 10, 40, 40, AnchorMode::MoveAndSize}, {{3, 3}, 22, 10, 30, 80, AnchorMode::MoveOnly}},
        {R"({"ids": [1, 2], "align": "diagonal"})", {{4, 1}, 36, 10, 40, 40, AnchorMode::MoveAndSize}, {{3, 3}, 22, 10, 30, 80, AnchorMode::MoveOnly}},
        // group: always a left alignment.
        {R"({"ids": [1, 2], "align": "right", "group": true})", shapes[0].anchor, {{6, 1}, 36, 0, 30, 80, AnchorMode::MoveOnly}},
    };
    for (const Case& c : cases) {
        Engine engine = engine_with(sized_book(shapes));
        // The `group` key chooses which command the test runs. It is passed on with the other
        // arguments, and the "right" beside it has no effect on grouping.
        const bool group = cmdtest::args_of(c.args).contains("group");
        ASSERT_TRUE(run(engine, group ? "arrange.group" : "arrange.align", c.args).ok()) << c.args;
        // Whole anchors are compared, so a change to the size, the mode or the other axis would
        // fail as well.
        EXPECT_EQ(first_sheet(engine).shapes[0].anchor, c.first) << c.args;
        EXPECT_EQ(first_sheet(engine).shapes[1].anchor, c.second) << c.args;
    }
}

TEST(Arrange, AlignNeedsTwoObjectsOfTheKind) {
    // Each case leaves fewer than two objects: 77 is unknown, the sheet has no pictures, a string
    // is not a list of ids, and -2 and 2.5 are not usable ids, which leaves only shape 1.
    for (const char* args : {R"({"ids": [1, 77]})", R"({"ids": [1, 2], "kind": "image"})", R"({"ids": "1,2"})",
                             R"({"ids": [1, -2, 2.5]})"}) {
        // The two shapes start with different left edges, so an alignment that did run would have
        // to move one.
        Engine engine = engine_with(sized_book({shape(1, Anchor{{0, 0}, 5, 0, 10, 10}), shape(2, Anchor{{4, 4}, 0, 0, 10, 10})}));
        const SharedWorkbook before = engine.active_document()->workbook;
        ASSERT_TRUE(run(engine, "arrange.align", args).ok());
        // With nothing to align the command still succeeds, and the document must hold the very
        // same workbook as before rather than an equal new one.
        EXPECT_EQ(engine.active_document()->workbook, before) << args;
    }
}

// Chart b starts 10 px into column A and chart a in column C, so the common left edge is 10. Chart
// a moves to A1 with dx 10, b stays, and the "right" in the arguments is ignored.
TEST(Arrange, GroupOfChartsIsALeftAlignment) {
    Workbook wb = new_workbook();
    Chart a, b;
    a.id = 1;
    a.anchor = Anchor{{0, 2}, 0, 0, 50, 50};
    b.id = 2;
    b.anchor = Anchor{{5, 0}, 10, 0, 50, 50};
    wb.sheet_mut(0)->charts = {a, b};
    Engine engine = engine_with(std::move(wb));
    ASSERT_TRUE(run(engine, "arrange.group", R"({"kind": "chart", "ids": [1, 2], "align": "right"})").ok());
    EXPECT_EQ(first_sheet(engine).charts[0].anchor.cell, (CellRef{0, 0}));
    EXPECT_EQ(first_sheet(engine).charts[0].anchor.dx, 10);
    EXPECT_EQ(first_sheet(engine).charts[1].anchor, b.anchor);
}

// A quarter turn swaps width and height and keeps the cell and the offsets, so the top left corner
// stays where it was.
TEST(Arrange, RotateSwapsTheBox) {
    Workbook wb = new_workbook();
    wb.sheet_mut(0)->shapes = {shape(1, Anchor{{2, 3}, 5, 6, 200, 50}), shape(2, Anchor{{0, 0}, 0, 0, 10, 30})};
    Engine engine = engine_with(std::move(wb));
    // The `flip` key does not change the outcome: 200 x 50 becomes 50 x 200.
    ASSERT_TRUE(run(engine, "arrange.rotate", R"({"id": 1, "flip": "horizontal"})").ok());
    EXPECT_EQ(first_sheet(engine).shapes[0].anchor, (Anchor{{2, 3}, 5, 6, 50, 200}));
    // Rotation works on shapes whatever `kind` says, so this second turn brings shape 1 back to
    // 200 x 50.
    ASSERT_TRUE(run(engine, "arrange.rotate", R"({"id": 1, "kind": "chart"})").ok());
    EXPECT_EQ(first_sheet(engine).shapes[0].anchor, (Anchor{{2, 3}, 5, 6, 200, 50}));
    ASSERT_TRUE(run(engine, "arrange.rotate").ok());  // no id: the last shape
    EXPECT_EQ(first_sheet(engine).shapes[1].anchor.width, 30);
    // An unknown id is an error here, unlike in the stacking commands, where it changes nothing
    // and succeeds.
    EXPECT_EQ(error_text(run(engine, "arrange.rotate", R"({"id": 5})")), "invalid parameters for `shape`: no such shape");
    Engine empty = engine_with(new_workbook());
    // Without an id the last shape is taken, and an empty sheet has none, so the message is the
    // same as for an unknown id.
    EXPECT_EQ(error_text(run(empty, "arrange.rotate")), "invalid parameters for `shape`: no such shape");
}

}  // namespace
}  // namespace kg::sheet::arrange_test
