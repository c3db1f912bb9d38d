// The free text boxes the model reads once, and their geometry.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {
namespace {

// A field of the wrong type is dropped by itself and the rest of its item is kept. Even an entry
// that is not an object keeps a slot, so positions in the result match positions in the JSON list.
TEST(FreeTextBoxes, ItemsReadLeniently) {
    const std::vector<FreeTextBoxOptions> boxes = read_free_text_boxes(Json::parse(R"({"multilines": [
        {"id": "a", "text": "One<br>Two", "leftXPercentage": 0.5, "topYPercentage": 0.25, "fontSize": 15,
         "fontFamily": "Georgia", "width": 100, "positionRelativeTo": "fullChart", "textAlign": "right"},
        {"id": 3, "text": 4, "visible": 0, "leftXPercentage": "0.5", "fontSize": "15", "width": null, "textAlign": 1},
        {"id": "c", "text": "", "visible": false},
        "not an object"]})"));
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].id, "a");
    EXPECT_TRUE(boxes[0].full_chart);
    EXPECT_EQ(boxes[0].font_family, "Georgia");
    EXPECT_EQ(boxes[0].text_align, "right");
    EXPECT_TRUE(boxes[0].drawn());
    // Each of these fields is present in the JSON with the wrong type, such as the text "0.5" for
    // a fraction or null for a width, and none is converted.
    EXPECT_FALSE(boxes[1].id || boxes[1].text || boxes[1].left || boxes[1].font_size || boxes[1].width ||
                 boxes[1].text_align);
    EXPECT_FALSE(boxes[1].hidden);  // only false hides
    EXPECT_TRUE(boxes[2].hidden);
    EXPECT_FALSE(boxes[2].drawn());
    EXPECT_FALSE(boxes[3].drawn());
    // A list that is a single object instead of an array gives no boxes at all.
    EXPECT_TRUE(read_free_text_boxes(Json::parse(R"({"multilines": {"id": "a"}})")).empty());
    // Found by id, the first of equal ids; each keeps its place in the list.
    EXPECT_EQ(find_free_text_box(boxes, "c"), &boxes[2]);
    EXPECT_EQ(boxes[2].index, 2u);
    EXPECT_EQ(find_free_text_box(boxes, "missing"), nullptr);
}

// The same item is placed three times: on the plot, on the full canvas with its own width and a
// measured height, and without a top fraction.
TEST(FreeTextBoxes, GeometryOnThePlotOrTheCanvas) {
    ChartContext context;
    context.model.canvas_width = 800;
    context.model.canvas_height = 400;
    const Rect plot{100, 50, 600, 300};
    FreeTextBoxOptions item = read_free_text_box(
        Json::parse(R"({"id": "a", "text": "One<br>Two", "leftXPercentage": 0.5, "topYPercentage": 0.25})"));
    // On the plot the anchor is 100 + 600 x 0.5 = 400 and 50 + 300 x 0.25 = 125.
    std::optional<FreeTextBox> box = free_text_box_geometry(context, plot, item);
    ASSERT_TRUE(box);
    // 11 pt: 44/3 px, lines of floor(44/3 x 15/11 + 0.5) = 20 px.
    EXPECT_EQ(*box, (FreeTextBox{"a", {"One", "Two"}, {400, 125, 720, 40}}));

    // On the canvas the anchor is 800 x 0.5 = 400 and 400 x 0.25 = 100. Since x is 400 in both
    // frames, only y shows which frame was used.
    item.full_chart = true;
    item.width = 90;
    // Measured heights are keyed by the item's id and replace the height computed from the lines,
    // here 33 instead of 40.
    context.text_boxes.text_box_heights["a"] = 33;
    box = free_text_box_geometry(context, plot, item);
    ASSERT_TRUE(box);
    EXPECT_EQ(*box, (FreeTextBox{"a", {"One", "Two"}, {400, 100, 90, 33}}));

    // One missing fraction is enough to leave the item without a box; there is no default anchor.
    item.top.reset();
    EXPECT_FALSE(free_text_box_geometry(context, plot, item));
}

// Three items drop out, for visible false, for empty text and for a missing top fraction. The
// numeric 0 and the text "false" do not hide an item, a fraction of 0 is a valid anchor, and a
// text of spaces counts as text. The survivors stay in list order.
TEST(FreeTextBoxes, ShownAreTheVisibleItemsWithTextAndAnchor) {
    ChartContext context;
    context.model.free_text_boxes = read_free_text_boxes(Json::parse(R"({"multilines": [
        {"id": "hidden", "text": "x", "visible": false, "leftXPercentage": 0, "topYPercentage": 0},
        {"id": "empty", "text": "", "leftXPercentage": 0, "topYPercentage": 0},
        {"id": "no anchor", "text": "x", "leftXPercentage": 0},
        {"id": "shown", "text": "x", "visible": 0, "leftXPercentage": 0, "topYPercentage": 0},
        {"id": "second", "text": "y", "leftXPercentage": 1, "topYPercentage": 1},
        {"id": "spaces", "text": "   ", "visible": "false", "leftXPercentage": 0, "topYPercentage": 0}]})"));
    std::vector<std::string> ids;
    for (const FreeTextBox& box : next_visible_text_item(context.model.free_text_boxes, context, Rect{0, 0, 100, 100}))
        ids.push_back(box.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"shown", "second", "spaces"}));
}

}  // namespace
}  // namespace kg::chart
