// The legend's and the size key's dock-drag records, and the size key's
// dock drag on a bubble chart.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/legend_layouts.h"

namespace kg::addin::overlay {
namespace {

OverlayElement legend_part(std::string id, double x, double y, double w, double h) {
    OverlayElement e;
    e.id = std::move(id);
    e.x = x, e.y = y, e.width = w, e.height = h;
    return e;
}

TEST(LegendLayouts, Fields) {
    const std::shared_ptr<const chart::ChartLayout> layout =
        settled_overlay_layout(*chart::default_document_for_type("stackedBar"));
    ASSERT_TRUE(layout);
    const std::vector<OverlayElement> parts = {legend_part("legend", 0, 0, 500, 500),
                                               legend_part("legendIcon-0", 30, 60, 7.5, 6),
                                               legend_part("legendText-0", 40, 58, 30, 9)};
    const Json doc = {{"legend", {{"position", "free"}, {"x", 1}, {"y", "0.5"}, {"spacing", {{"edge", 1}}}}}};
    const LegendLayout l = legend_layout(doc, *layout, parts);
    EXPECT_EQ(l.block, LegendLayout::Block::Legend);
    ASSERT_TRUE(l.size);
    EXPECT_DOUBLE_EQ(l.size->width, 40 / 0.75);  // icons and texts only, in pixels
    EXPECT_DOUBLE_EQ(l.size->height, 9 / 0.75);
    EXPECT_EQ(l.anchor, handles::kFreeAnchor);
    EXPECT_EQ(l.x, 1);
    EXPECT_EQ(l.y, 0);  // a text reads as 0
    EXPECT_FALSE(l.horizontal);
    EXPECT_EQ(l.spacing, (Json{{"edge", 1}}));
    EXPECT_EQ(l.zones.size(), 12u);
    EXPECT_EQ(legend_layout(doc, *layout, {legend_part("legend", 0, 0, 5, 5)}).block, LegendLayout::Block::None);

    // A size key without a position docks top left and lies horizontally.
    const LegendLayout k = size_key_layout(Json::object(), *layout, {10, 20, 80, 30});
    EXPECT_EQ(k.block, LegendLayout::Block::SizeKey);
    EXPECT_EQ(k.key_x, 10);
    EXPECT_EQ(k.size->width, 80);  // the laid-out box, already in pixels
    EXPECT_EQ(k.anchor, handles::parse_legend_anchor("topLeft"));
    EXPECT_TRUE(k.horizontal);
    EXPECT_FALSE(size_key_layout(Json{{"sizeKey", {{"orientation", "vertical"}}}}, *layout, {}, 0).horizontal);
}

TEST(LegendLayouts, DockHandleForId) {
    const std::vector<OverlayElement> parts = {legend_part("legend", 0, 0, 500, 500),
                                               legend_part("legendIcon-0", 30, 60, 7.5, 6),
                                               legend_part("legendText-0", 40, 58, 30, 9)};
    // The legend and each of its parts give one handle over the icons and
    // texts (the frame left out, points as drawn).
    for (const char* id : {"legend", "legendIcon-0", "legendText-0"}) {
        const std::optional<LegendTarget> t = legend_dock_handle_for_id(parts, id);
        ASSERT_TRUE(t) << id;
        EXPECT_EQ(t->element_id, "legend");
        EXPECT_EQ(t->box, (chart::Rect{30, 58, 40, 9})) << id;
    }
    for (const char* id : {"legendIconX", "legend-markers", "title"})
        EXPECT_FALSE(legend_dock_handle_for_id(parts, id)) << id;
    EXPECT_FALSE(legend_dock_handle_for_id({legend_part("legend", 0, 0, 5, 5)}, "legend"));
}

TEST(LegendLayouts, SizeKeyDockDrag) {
    Json doc = *chart::default_document_for_type("bubble");
    doc["sizeKey"] = {{"visible", true}};
    Result<OverlayModel> model = new_overlay_model("c1", dump_compact(doc), 0, 0);
    ASSERT_TRUE(model.ok());
    ASSERT_TRUE(model->layout && model->layout->frames && model->layout->frames->size_key);
    std::optional<HandleTarget> key;
    for (HandleTarget& t : legend_dock_targets(*model))
        if (std::get<LegendTarget>(t).element_id == "sizeKey") key = t;
    ASSERT_TRUE(key);
    const chart::Rect box = *model->layout->frames->size_key;
    std::optional<HandleDrag> drag = begin_drag(*model, *key, box.x + 2, box.y + 2);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag_handle_kind_name(*drag), "legend_dock");
    // Pulled into the middle of the plot it floats: its position becomes free.
    const chart::Rect plot = model->layout->plot_frame();
    for (int i = 1; i <= 8; ++i)
        drag_handle_move(*drag, box.x + 2 + (plot.x + plot.width / 2 - box.x) * i / 8,
                         box.y + 2 + (plot.y + plot.height / 2 - box.y) * i / 8);
    const auto writes = drag_handle_writes(*drag);
    ASSERT_FALSE(writes.empty());
    bool free = false;
    for (const DocumentWrite& w : writes) {
        EXPECT_TRUE(w.path.starts_with("sizeKey.")) << w.path;
        if (w.path == "sizeKey.position") free = w.value == "free";
    }
    EXPECT_TRUE(free);
}

}  // namespace
}  // namespace kg::addin::overlay
