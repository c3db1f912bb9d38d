// Shapes, icons and text boxes: kinds and their defaults, sizes, the text box
// editing rules; and moving, deleting and re-anchoring drawing objects.
#include <gtest/gtest.h>

#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"

namespace kg::sheet::objects_shapes_test {
namespace {

using cmdtest::engine_with;
using cmdtest::engine_with_new_book;
using cmdtest::error_text;

// Reads from the document's current workbook, so the tests call it again after a command and do
// not hold on to an earlier sheet.
const Sheet& first_sheet(const Engine& engine) { return engine.active_document()->workbook->sheet(0); }
// Arguments as a caller's JSON text gives them (whole numbers unsigned).
CmdResult run(Engine& engine, std::string_view id, const kg::Json& args) {
    // Writing the arguments out and parsing them again gives numbers the types a real caller's
    // would have: a C++ literal 7 is signed when built, but unsigned once parsed. A 7.0 stays a
    // floating-point number through the round trip, which the id checks below depend on.
    return execute_command(engine, id, cmdtest::args_of(args.dump()));
}

TEST(InsertShape, KindsSizesAndDefaultColours) {
    // The second argument is a tint in thousandths, so -250 darkens the theme colour by a quarter.
    // Compare the icon test, where a tint of 0.4 becomes 400.
    const Color accent = Color::from_theme(4), accent_dark = Color::from_theme(4, -250);
    const Color white = Color::from_rgb(0xFFFFFF), grey = Color::from_rgb(0x808080);
    struct Case {
        const char* command;
        kg::Json args;
        ShapeKind kind;
        float width, height;
        Color fill, line;
    };
    // Kinds are matched with their case: `Ellipse` and the unknown `star` both end as a rectangle,
    // while `oval` gives an ellipse. A line is 144 wide and 0 high unless a height is given. The
    // number 12 is no colour and leaves the default fill, but `none` for the line gives automatic.
    // insert.textBox disregards `kind`.
    const std::vector<Case> cases = {
        {"insert.shape", kg::Json::object(), ShapeKind::Rectangle, 144, 96, accent, accent_dark},
        {"insert.shape", {{"kind", "star"}}, ShapeKind::Rectangle, 144, 96, accent, accent_dark},
        {"insert.shape", {{"kind", "Ellipse"}}, ShapeKind::Rectangle, 144, 96, accent, accent_dark},
        {"insert.shape", {{"kind", "oval"}}, ShapeKind::Ellipse, 144, 96, accent, accent_dark},
        {"insert.shape", {{"kind", "roundedRectangle"}, {"fill", "#112233"}, {"line", "none"}}, ShapeKind::RoundedRectangle, 144, 96, Color::from_rgb(0x112233), Color::automatic()},
        {"insert.shape", {{"kind", "line"}}, ShapeKind::Line, 144, 0, accent, accent_dark},
        {"insert.shape", {{"kind", "line"}, {"height", 50}}, ShapeKind::Line, 144, 50, accent, accent_dark},
        {"insert.shape", {{"kind", "arrow"}, {"width", 10.5}, {"fill", 12}}, ShapeKind::Arrow, 10.5f, 96, accent, accent_dark},
        {"insert.shape", {{"kind", "textBox"}}, ShapeKind::TextBox, 144, 96, white, grey},
        {"insert.textBox", {{"kind", "ellipse"}}, ShapeKind::TextBox, 144, 96, white, grey},
    };
    for (const Case& c : cases) {
        // Each case starts from a new book, so the shape gets id 1 and index 0.
        Engine engine = engine_with_new_book();
        CmdResult r = run(engine, c.command, c.args);
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ(*r, (kg::Json{{"shape", 1}}));
        const Shape& s = first_sheet(engine).shapes.at(0);
        EXPECT_EQ(s.kind, c.kind) << c.args.dump();
        EXPECT_EQ(s.anchor.width, c.width) << c.args.dump();
        EXPECT_EQ(s.anchor.height, c.height) << c.args.dump();
        EXPECT_EQ(s.fill, c.fill) << c.args.dump();
        EXPECT_EQ(s.line, c.line) << c.args.dump();
        EXPECT_EQ(s.anchor.mode, AnchorMode::MoveAndSize);
    }
}

TEST(InsertShape, IconsClampTheirSizeAndSitInsideTheCell) {
    struct Case {
        kg::Json args;
        float size;
    };
    // Sizes are held between 8 and 1000: 2 rises to 8, 5000 drops to 1000, and 64.5 passes
    // unchanged. Without a size the icon is 48.
    const std::vector<Case> cases = {{kg::Json::object(), 48}, {{{"size", 2}}, 8}, {{{"size", 5000}}, 1000}, {{{"size", 64.5}}, 64.5f}};
    for (const Case& c : cases) {
        Engine engine = engine_with_new_book();
        ASSERT_TRUE(run(engine, "insert.icons", c.args).ok());
        const Shape& icon = first_sheet(engine).shapes.at(0);
        // The one size serves as both width and height, and the icon sits 4 in from the left and
        // top of its cell.
        EXPECT_EQ(icon.anchor, (Anchor{{0, 0}, 4, 4, c.size, c.size, AnchorMode::MoveAndSize})) << c.args.dump();
        EXPECT_EQ(icon.kind, ShapeKind::Icon);
        // The icon's name is stored in the shape's text, with `check` when none is given.
        EXPECT_EQ(icon.text, "check");
        EXPECT_EQ(icon.fill, Color::from_theme(1));
        EXPECT_EQ(icon.line, Color::automatic());
    }
    Engine engine = engine_with_new_book();
    // The name is not looked up in any list, so an unknown one is stored as it came. The address
    // C2 is row 1, column 2 counted from zero.
    ASSERT_TRUE(run(engine, "insert.icons", {{"name", "no such glyph"}, {"at", "C2"}, {"color", {{"theme", 5}, {"tint", 0.4}}}, {"mode", "absolute"}}).ok());
    const Shape& icon = first_sheet(engine).shapes.at(0);
    EXPECT_EQ(icon.text, "no such glyph");
    EXPECT_EQ(icon.fill, Color::from_theme(5, 400));
    EXPECT_EQ(icon.anchor.cell, (CellRef{1, 2}));
    EXPECT_EQ(icon.anchor.mode, AnchorMode::Absolute);
}

TEST(ShapeSetText, RefusalsAndTheCharacterLimit) {
    Workbook wb = new_workbook();
    Shape box;
    // Two shapes of different kinds let the cases below tell an unknown id, 9, from an id that
    // belongs to something other than a text box, 8.
    box.id = 7;
    box.kind = ShapeKind::TextBox;
    box.text = "old";
    Shape oval;
    oval.id = 8;
    oval.kind = ShapeKind::Ellipse;
    wb.sheet_mut(0)->shapes = {box, oval};
    Engine engine = engine_with(std::move(wb));
    const std::string max_chars(32'767, 'a');
    std::string four_byte_chars;
    // This is a single character of four UTF-8 bytes, so the string is 32,767 characters long but
    // 131,068 bytes. Its acceptance shows that the limit counts characters and not bytes.
    for (int i = 0; i < 32'767; ++i) four_byte_chars += "\xF0\x9F\x98\x80";
    struct Case {
        kg::Json args;
        const char* error;
    };
    // The id must be a whole, unsigned number that fits 32 bits: 4294967296 is one past the
    // largest. The accepted rows come last because they change the box, and the final one leaves
    // the text that the check after the loop expects.
    const std::vector<Case> cases = {
        {{{"text", "x"}}, "invalid parameters for `shape.setText`: `id` must be a text box id"},
        {{{"id", 7.0}, {"text", "x"}}, "invalid parameters for `shape.setText`: `id` must be a text box id"},
        {{{"id", -7}, {"text", "x"}}, "invalid parameters for `shape.setText`: `id` must be a text box id"},
        {{{"id", "7"}, {"text", "x"}}, "invalid parameters for `shape.setText`: `id` must be a text box id"},
        {{{"id", 4294967296ull}, {"text", "x"}}, "invalid parameters for `shape.setText`: `id` must be a text box id"},
        {{{"id", 7}, {"text", 5}}, "invalid parameters for `shape.setText`: `text` must be a string"},
        {{{"id", 7}, {"text", max_chars + "a"}}, "invalid parameters for `shape.setText`: `text` is longer than 32,767 characters"},
        {{{"id", 9}, {"text", "x"}}, "invalid parameters for `shape.setText`: no such text box"},
        {{{"id", 8}, {"text", "x"}}, "invalid parameters for `shape.setText`: the shape is not a text box"},
        {{{"id", 7}, {"text", max_chars}}, "(ok)"},
        {{{"id", 7}, {"text", four_byte_chars}}, "(ok)"},
    };
    // error_text gives `(ok)` for a success, so refusals and accepted texts share one table.
    for (const Case& c : cases) EXPECT_EQ(error_text(run(engine, "shape.setText", c.args)), c.error);
    EXPECT_EQ(first_sheet(engine).shapes[0].text, four_byte_chars);

    // The same text again runs no transaction: no undo entry.
    const std::size_t undo = engine.active_document()->undo.size();
    EXPECT_TRUE(run(engine, "shape.setText", {{"id", 7}, {"text", four_byte_chars}}).ok());
    EXPECT_EQ(engine.active_document()->undo.size(), undo);
}

TEST(ShapeSetText, ProtectedSheetTakesNewShapesButNoText) {
    Workbook wb = new_workbook();
    wb.sheet_mut(0)->protection = SheetProtection{};
    Engine engine = engine_with(std::move(wb));
    // The text box goes in first and so gets id 1, the id that shape.setText uses below.
    // Protection does not stop the three inserts, but it does stop the change of text.
    ASSERT_TRUE(run(engine, "insert.textBox", {{"text", "a"}}).ok());
    ASSERT_TRUE(run(engine, "insert.shape", kg::Json::object()).ok());
    ASSERT_TRUE(run(engine, "insert.icons", kg::Json::object()).ok());
    EXPECT_EQ(first_sheet(engine).shapes.size(), 3u);
    EXPECT_EQ(error_text(run(engine, "shape.setText", {{"id", 1}, {"text", "b"}})),
              "The cell or chart you're trying to change is on a protected sheet.");
}

// An image (id 3), a shape (id 5), a chart (id 6) and a slicer (id 9).
Workbook objects_book() {
    // The four ids differ across kinds, so a command that searched the wrong list would find
    // nothing, and 4 is left free for the refusal cases.
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    Image image;
    image.id = 3;
    // The image is the one object given a definite anchor here, because the move cases compare all
    // of its fields.
    image.anchor = Anchor{{1, 1}, 2, 2, 100, 50, AnchorMode::MoveOnly};
    s.images.push_back(image);
    Shape shape;
    shape.id = 5;
    s.shapes.push_back(shape);
    Chart chart;
    chart.id = 6;
    s.charts.push_back(chart);
    Slicer slicer;
    slicer.id = 9;
    s.slicers.push_back(slicer);
    return wb;
}

TEST(ObjectMove, SetsOnlyWhatIsGivenWithinBounds) {
    struct Case {
        kg::Json args;
        Anchor expected;
    };
    // Repeats the image's anchor from objects_book; the two must be changed together, or the cases
    // that keep a field will fail.
    const Anchor start{{1, 1}, 2, 2, 100, 50, AnchorMode::MoveOnly};
    // A value given replaces the old one, and the rest stay: `dx` 10 turns the x offset from 2
    // into 10, not 12. Offsets may be negative. The width is held between 1 and 10000, so 0
    // becomes 1 and 20000 becomes 10000, while the height may fall to 0 and -4 stops there.
    const std::vector<Case> cases = {
        {{{"dx", 10}}, {{1, 1}, 10, 2, 100, 50, AnchorMode::MoveOnly}},
        {kg::Json::object(), start},
        {{{"at", "D7"}, {"dy", -3.5}}, {{6, 3}, 2, -3.5f, 100, 50, AnchorMode::MoveOnly}},
        {{{"width", 0}, {"height", 0}}, {{1, 1}, 2, 2, 1, 0, AnchorMode::MoveOnly}},
        {{{"width", 20000}, {"height", -4}}, {{1, 1}, 2, 2, 10000, 0, AnchorMode::MoveOnly}},
    };
    for (const Case& c : cases) {
        Engine engine = engine_with(objects_book());
        kg::Json args = c.args;
        args["kind"] = "image";
        args["id"] = 3;
        ASSERT_TRUE(run(engine, "object.move", args).ok());
        ASSERT_TRUE(run(engine, "object.move", args).ok());  // offsets are set, never added
        EXPECT_EQ(first_sheet(engine).images[0].anchor, c.expected) << args.dump();
    }
    Engine engine = engine_with(objects_book());
    // Slicers can be moved too, although object.setAnchorMode refuses their kind below.
    ASSERT_TRUE(run(engine, "object.move", {{"kind", "slicer"}, {"id", 9}, {"at", "B2"}}).ok());
    EXPECT_EQ(first_sheet(engine).slicers[0].anchor.cell, (CellRef{1, 1}));
}

TEST(ObjectCommands, Refusals) {
    struct Case {
        const char* command;
        kg::Json args;
        const char* error;
    };
    // An id that is not a whole, non-negative number, such as 1.5 or -1, is reported as missing.
    // Kind names are matched with their case, so `Image` finds no object. Id 5 exists but belongs
    // to the shape, so looking for it among the images fails.
    const std::vector<Case> cases = {
        {"object.move", {{"kind", "image"}}, "invalid parameters for `object.move`: missing `id`"},
        {"object.move", {{"kind", "image"}, {"id", 1.5}}, "invalid parameters for `object.move`: missing `id`"},
        {"object.move", {{"kind", "Image"}, {"id", 3}}, "invalid parameters for `object.move`: no such object"},
        {"object.move", {{"kind", "image"}, {"id", 4}}, "invalid parameters for `object.move`: no such object"},
        {"object.move", {{"kind", "image"}, {"id", 3}, {"at", "nowhere"}}, "invalid parameters for `cell`: invalid cell reference `nowhere` for `at`"},
        {"object.delete", {{"kind", "image"}, {"id", -1}}, "invalid parameters for `object.delete`: missing `id`"},
        {"object.setAnchorMode", {{"kind", "image"}, {"mode", "absolute"}}, "invalid parameters for `object.setAnchorMode`: missing `id`"},
        {"object.setAnchorMode", {{"kind", "slicer"}, {"id", 9}, {"mode", "absolute"}}, "invalid parameters for `object.setAnchorMode`: kind must be chart, image or shape"},
        {"object.setAnchorMode", {{"kind", "image"}, {"id", 3}, {"mode", "floating"}}, "invalid parameters for `object.setAnchorMode`: mode must be moveAndSize, moveOnly or absolute"},
        {"object.setAnchorMode", {{"kind", "image"}, {"id", 5}, {"mode", "absolute"}}, "invalid parameters for `object.setAnchorMode`: no such object"},
    };
    Engine engine = engine_with(objects_book());
    // All refusals run on one engine, and the workbook must still equal this one after the last of
    // them.
    const SharedWorkbook before = engine.active_document()->workbook;
    for (const Case& c : cases) EXPECT_EQ(error_text(run(engine, c.command, c.args)), c.error) << c.args.dump();
    EXPECT_EQ(engine.active_document()->workbook, before);
}

TEST(ObjectCommands, DeleteAndAnchorMode) {
    Engine engine = engine_with(objects_book());
    EXPECT_EQ(*run(engine, "object.setAnchorMode", {{"kind", "shape"}, {"id", 5}, {"mode", "absolute"}}), (kg::Json{{"mode", "absolute"}}));
    // `anchorMode` works in place of `mode`, and `one-cell` is another name for moveOnly. The
    // answer gives the standard name, not the spelling that was sent.
    EXPECT_EQ(*run(engine, "object.setAnchorMode", {{"kind", "image"}, {"id", 3}, {"anchorMode", "one-cell"}}), (kg::Json{{"mode", "moveOnly"}}));
    EXPECT_EQ(first_sheet(engine).shapes[0].anchor.mode, AnchorMode::Absolute);

    // Deleting an id that is not there succeeds, whereas object.move refuses one as `no such
    // object`.
    ASSERT_TRUE(run(engine, "object.delete", {{"kind", "image"}, {"id", 77}}).ok());  // nothing to remove: no error
    EXPECT_EQ(first_sheet(engine).images.size(), 1u);
    ASSERT_TRUE(run(engine, "object.delete", {{"kind", "imgae"}, {"id", 5}}).ok());  // a misspelt kind means the shapes
    EXPECT_TRUE(first_sheet(engine).shapes.empty());
    ASSERT_TRUE(run(engine, "object.delete", {{"kind", "chart"}, {"id", 6}}).ok());
    ASSERT_TRUE(run(engine, "object.delete", {{"kind", "slicer"}, {"id", 9}}).ok());
    EXPECT_TRUE(first_sheet(engine).charts.empty());
    EXPECT_TRUE(first_sheet(engine).slicers.empty());
    // The image outlives the deletes that follow, including the one with the misspelt kind, whose
    // id 5 matched the shape.
    EXPECT_EQ(first_sheet(engine).images.size(), 1u);
}

}  // namespace
}  // namespace kg::sheet::objects_shapes_test
