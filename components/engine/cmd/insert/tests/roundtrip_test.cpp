// A workbook built by the commands (a table, a chart with a trendline,
// sparklines, pictures over cells and in a cell, shapes, an icon, a text
// box, notes, a threaded comment with replies, hyperlinks) is saved as JSON
// and read back unchanged.
#include <gtest/gtest.h>

#include "components/engine/cmd/insert/tests/picture_fixtures.h"
#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/tables_filters.h"

namespace kg::sheet::roundtrip_test {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::saved_text;
using namespace picture_fixtures;

// Runs one command and records a fatal failure naming the id, the arguments and the error text if
// the command is refused. ASSERT_TRUE returns from this helper only, so the calling test goes on
// to its next command; the first message reported is the one to read, as later ones may follow
// from it.
void must(Engine& engine, std::string_view id, const std::string& args) {
    CmdResult r = cmdtest::run(engine, id, args);
    ASSERT_TRUE(r.ok()) << id << " " << args << ": " << error_text(r);
}

// Compares field by field and returns a bool, so the caller can print which index differed. A
// field not listed here is not noticed by this check.
bool same_shape(const Shape& a, const Shape& b) {
    return a.id == b.id && a.kind == b.kind && a.anchor == b.anchor && a.fill == b.fill && a.line == b.line &&
           a.text == b.text;
}
bool same_comment(const Comment& a, const Comment& b) {
    return a.author == b.author && a.text == b.text && a.replies == b.replies && a.threaded == b.threaded &&
           a.resolved == b.resolved && a.visible == b.visible && a.dates == b.dates;
}

// The ids used further down rest on the order of insertion: the ellipse answers to 2, the text box
// to 3 and the icon to 4. Another drawing inserted between these lines would make the later
// commands act on a different object.
TEST(DrawingsRoundTrip, SavedAndReadBackUnchanged) {
    Engine engine = engine_with_new_book();
    // The base64 text can be joined into the JSON as it is, because its alphabet holds no quote or
    // backslash.
    must(engine, "insert.picture", R"({"base64": ")" + b64(whole_png(3, 2)) + R"(", "at": "B2", "alt": "Logo", "mode": "absolute"})");
    must(engine, "insert.picture", R"({"base64": ")" + b64(whole_jpeg(2, 2)) + R"(", "placement": "cell", "at": "D4", "alt": "Face"})");
    must(engine, "insert.shape", R"({"kind": "ellipse", "at": "F2", "width": 80.5, "height": 40, "fill": "#FF8800", "line": {"theme": 5, "tint": -0.5}})");
    must(engine, "insert.textBox", R"({"at": "F8", "text": "first"})");
    // In the raw string the \n reaches the JSON parser as an escape and becomes a real line break,
    // so the saved text has to carry both a line break and a character outside ASCII.
    must(engine, "shape.setText", R"({"id": 3, "text": "Quarterly ✓ notes\nsecond line"})");
    must(engine, "insert.icons", R"({"name": "lock", "size": 32, "at": "H1"})");
    // Quarters and halves have exact binary forms, so the anchors can be compared with == after
    // passing through decimal text.
    must(engine, "object.move", R"({"kind": "shape", "id": 2, "dx": 2.25, "dy": 1.5})");
    must(engine, "arrange.sendBackward", R"({"kind": "shape", "id": 4, "toBack": true})");
    must(engine, "review.newNote", R"({"cell": "A1", "text": "A plain note", "author": "Ann"})");
    must(engine, "review.showNote", R"({"cell": "A1"})");
    must(engine, "review.newComment", R"({"cell": "C3", "text": "Is this right?", "author": "Bo"})");
    must(engine, "review.replyComment", R"({"cell": "C3", "text": "Yes", "author": "Cy"})");
    must(engine, "review.resolveComment", R"({"cell": "C3"})");
    must(engine, "insert.link", R"({"cell": "A5", "target": "https://example.com/a?b=c", "tooltip": "Example"})");
    must(engine, "insert.link", R"({"cell": "A6", "target": "Sheet1!C3", "text": "to the comment"})");
    must(engine, "range.setValues", R"({"range": "J1", "values": [["Month", "Sales", "Cost"], ["Jan", 1, 4], ["Feb", 2, 5], ["Mar", 3, 6]]})");
    must(engine, "insert.table", R"({"range": "J1:L4", "name": "Figures"})");
    must(engine, "table.totalRow", R"({"table": "Figures"})");
    must(engine, "insert.chart", R"({"range": "J1:L4", "type": "line", "subtype": "markers", "at": "N2"})");
    must(engine, "chart.addElement", R"({"element": "trendline", "type": "polynomial", "order": 3, "displayRSquared": true})");
    must(engine, "insert.sparkline", R"({"range": "K2:L2", "location": "M2", "type": "winLoss"})");
    must(engine, "insert.sparkline", R"({"range": "K3:L3", "location": "M3"})");

    // Comparing the two texts shows whatever the reader drops or alters. It can't show a field
    // that the writer leaves out both times, which is why the fields are compared with the live
    // workbook as well.
    const std::string text = saved_text(engine);
    auto back = io::read_workbook_json(text);
    ASSERT_TRUE(back.ok()) << back.error().text();
    auto again = io::write_workbook_json(*back);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, text);

    const Sheet& before = engine.active_document()->workbook->sheet(0);
    const Sheet& after = back->sheet(0);
    ASSERT_EQ(after.tables.size(), 1u);
    EXPECT_TRUE(after.tables[0].totals_row);
    ASSERT_EQ(after.charts.size(), 1u);
    ASSERT_EQ(after.charts[0].series.size(), 2u);
    EXPECT_EQ(after.charts[0].series[0].trendlines.size(), 1u);
    EXPECT_EQ(after.sparklines.size(), 2u);
    ASSERT_EQ(after.images.size(), 1u);
    EXPECT_EQ(after.images[0].data, before.images[0].data);
    EXPECT_EQ(after.images[0].anchor, before.images[0].anchor);
    EXPECT_EQ(after.images[0].alt, "Logo");
    EXPECT_EQ(after.images[0].mime, "image/png");
    ASSERT_EQ(after.cell_pictures.size(), 1u);
    // CellRef counts from zero, row first, so D4 is {3, 3}. The map holds pointers, and the
    // picture read back is an object of its own, so the bytes are compared through them.
    EXPECT_EQ(after.cell_pictures.at(CellRef{3, 3})->data, before.cell_pictures.at(CellRef{3, 3})->data);
    EXPECT_EQ(after.cell_pictures.at(CellRef{3, 3})->alt, "Face");
    ASSERT_EQ(after.shapes.size(), 3u);
    // Shapes are paired by position, so a changed order fails as well as a changed field.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(same_shape(after.shapes[i], before.shapes[i])) << i;
    const std::vector<DrawingSlot> stack = drawing_stack(after);  // the icon sent to the back of every object
    ASSERT_FALSE(stack.empty());
    // A slot's index counts within the list of its own kind. It may be used on the shapes only
    // once the slot is known to be a shape, hence the ASSERT.
    ASSERT_EQ(stack.front().kind, DrawingKind::Shape);
    EXPECT_EQ(after.shapes[stack.front().index].kind, ShapeKind::Icon);
    // One entry is the note on A1, the other the thread on C3; the reply lives inside its thread
    // and adds no entry.
    ASSERT_EQ(after.comments.size(), 2u);
    for (const auto& [cell, c] : before.comments) EXPECT_TRUE(same_comment(after.comments.at(cell), c));
    EXPECT_TRUE(after.comments.at(CellRef{2, 2}).resolved);
    EXPECT_TRUE(after.comments.at(CellRef{0, 0}).visible);
    ASSERT_EQ(after.hyperlinks.size(), 2u);
    EXPECT_EQ(after.hyperlinks.at(CellRef{4, 0}).target, "https://example.com/a?b=c");
    EXPECT_EQ(after.hyperlinks.at(CellRef{4, 0}).tooltip, "Example");
    EXPECT_TRUE(after.hyperlinks.at(CellRef{4, 0}).external);
    EXPECT_FALSE(after.hyperlinks.at(CellRef{5, 0}).external);
    // A link made without a tooltip must come back with none, not with an empty one.
    EXPECT_EQ(after.hyperlinks.at(CellRef{5, 0}).tooltip, std::nullopt);
}

}  // namespace
}  // namespace kg::sheet::roundtrip_test
