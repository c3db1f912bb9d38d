#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"

namespace kg::addin::overlay {
namespace {

std::size_t break_parts(const std::vector<OverlayElement>& elements) {
    std::size_t n = 0;
    for (const OverlayElement& e : elements) n += e.id.starts_with("axisBreak-") ? 1 : 0;
    return n;
}

OverlayModel broken_axis_model() {
    Json doc = *chart::default_document_for_type("stackedBar");  // values 0 to 40 on the left
    doc["axes"]["left"]["breaks"] = Json::parse(R"([{"domainStart": 5, "domainEnd": 10},
                                                    {"domainStart": 20, "domainEnd": 25}])");
    Result<OverlayModel> built = new_overlay_model("c1", dump_compact(doc), 0, 0);
    EXPECT_TRUE(built.ok());
    return std::move(built.value());
}

TEST(OverlayBreakTrial, BreakIndexFromIds) {
    // The document's entry 0 did not read: the items are entries 1 to 3.
    AxisBreakGeometry g;
    g.scale_breaks = {{5, 10}, {20, 30}};
    g.items = {{"slashPair", 1, 25, 40}, {"wave", 2, 20.0000000001, 21}, {"slashPair", 3, 5, 10}};
    struct Case { const char* id; std::optional<std::size_t> want; };
    const Case cases[] = {
        {"axisBreak-0", 2},              // the same start
        {"axisBreak-+0-mask", 2},        // a "+" and a part suffix
        {"axisBreak-1-top", 1},          // start within 1e-9 beats the earlier overlap
        {"axisBreak-", std::nullopt},    {"axisBreak-a", std::nullopt},
        {"axisBreak--1", std::nullopt},  {"axisBreak-2", std::nullopt},  // no third drawn break
        {"axisBreak-99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(axis_break_index_of_id(c.id, g), c.want) << c.id;
    g.items = {{"slashPair", 0, 25, 40}};
    EXPECT_EQ(axis_break_index_of_id("axisBreak-1", g), 0u);  // overlapping range
    g.items = {{"slashPair", 0, 30, 40}};
    EXPECT_FALSE(axis_break_index_of_id("axisBreak-1", g));  // touching is no overlap
}

TEST(OverlayBreakTrial, CachedLayoutWithoutOneBreak) {
    const OverlayModel model = broken_axis_model();
    ASSERT_TRUE(model.axis_break);
    EXPECT_EQ(model.axis_break->side, "left");
    ASSERT_EQ(model.axis_break->scale_breaks.size(), 2u);
    const std::size_t parts = break_parts(model.elements);

    const std::shared_ptr<const BreakTrialLayout> first = trial_layout_without_break(model, "axisBreak-0-axis-top");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->key, 0u);
    EXPECT_LT(break_parts(first->elements), parts);
    EXPECT_EQ(first->layout->value_scale.breaks.size(), 1u);
    // The same break again: the same record.
    EXPECT_EQ(trial_layout_without_break(model, "axisBreak-0-mask"), first);
    // Another break replaces it in the cache; the first holder keeps its own.
    const std::shared_ptr<const BreakTrialLayout> second = trial_layout_without_break(model, "axisBreak-1");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->key, 1u);
    EXPECT_EQ(model.trial_cache->layout, second);
    EXPECT_EQ(first->layout->value_scale.breaks.front().start, 20);
    EXPECT_FALSE(trial_layout_without_break(model, "title"));
}

TEST(OverlayBreakTrial, UnreadableEntryKeepsTheArrayPlaces) {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["axes"]["left"]["breaks"] = Json::parse(R"([{"domainStart": "5", "domainEnd": 10},
                                                    {"domainStart": 20, "domainEnd": 25, "style": "wave"}])");
    Result<OverlayModel> built = new_overlay_model("c1", dump_compact(doc), 0, 0);
    ASSERT_TRUE(built.ok() && built->axis_break);
    ASSERT_EQ(built->axis_break->items.size(), 1u);
    const std::shared_ptr<const BreakTrialLayout> trial = trial_layout_without_break(*built, "axisBreak-0");
    ASSERT_TRUE(trial);
    EXPECT_EQ(trial->key, 1u);  // the entry's place in the array, not among the readable ones
    EXPECT_TRUE(trial->layout->value_scale.breaks.empty());
    const AxisBreakItem* item = axis_break_item(trial->geometry, trial->key);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->style, "wave");
    EXPECT_EQ(item->domain_start, 20);
}

// A selected break id against a later model of the same chart: the same
// list, or the break itself moved, keeps it; a break added, a break moved
// past it (the drawn breaks run in value order) or the breaks gone drop it.
TEST(OverlayBreakTrial, ASelectedBreakIdHoldsWhileItNamesTheSameEntry) {
    const auto model_with = [](const char* breaks) {
        Json doc = *chart::default_document_for_type("stackedBar");
        if (breaks) doc["axes"]["left"]["breaks"] = Json::parse(breaks);
        Result<OverlayModel> built = new_overlay_model("c1", dump_compact(doc), 0, 0);
        EXPECT_TRUE(built.ok());
        return std::move(built.value());
    };
    const OverlayModel before = model_with(R"([{"domainStart": 5, "domainEnd": 10}, {"domainStart": 20, "domainEnd": 25}])");
    struct Case { const char* now; const char* id; bool kept; };
    const Case cases[] = {
        {R"([{"domainStart": 5, "domainEnd": 10}, {"domainStart": 20, "domainEnd": 25}])", "axisBreak-1", true},
        {R"([{"domainStart": 5, "domainEnd": 10}, {"domainStart": 21, "domainEnd": 24}])", "axisBreak-1-axis-top", true},
        {R"([{"domainStart": 26, "domainEnd": 28}, {"domainStart": 20, "domainEnd": 25}])", "axisBreak-1", false},
        {R"([{"domainStart": 26, "domainEnd": 28}, {"domainStart": 20, "domainEnd": 25}])", "axisBreak-0", false},
        {R"([{"domainStart": 1, "domainEnd": 2}, {"domainStart": 5, "domainEnd": 10}, {"domainStart": 20, "domainEnd": 25}])",
         "axisBreak-2", false},
        {nullptr, "axisBreak-0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now ? c.now : "no breaks");
        EXPECT_EQ(axis_break_id_kept(before, model_with(c.now), c.id), c.kept) << c.id;
    }
}

TEST(OverlayBreakTrial, SelectedBreakTakesOverThePointer) {
    auto model = std::make_shared<OverlayModel>(broken_axis_model());
    OverlayController c;
    c.model = model;
    c.placement.box = {0, 0, 2000, 2000};
    c.placement.view.engaged = true;
    EXPECT_FALSE(selected_axis_break_layout(c));
    c.selection = ControllerSelection{"c1", ElementSelection::element("axisBreak-1")};
    const auto trial = selected_axis_break_layout(c);
    ASSERT_TRUE(trial);
    EXPECT_EQ(trial->key, 1u);
    // No plot-area clicks while a break is selected.
    const std::optional<chart::Rect> plot = inner_plot_box(c);
    ASSERT_TRUE(plot);
    EXPECT_FALSE(is_plot_area_click(c, plot->x + 1, plot->y + 1));
    c.selection = ControllerSelection{"other", ElementSelection::element("axisBreak-1")};
    EXPECT_FALSE(selected_axis_break_layout(c));
    c.selection = ControllerSelection{"c1", ElementSelection::element("axisBreak-x")};
    EXPECT_FALSE(selected_axis_break_layout(c));
}

}  // namespace
}  // namespace kg::addin::overlay
