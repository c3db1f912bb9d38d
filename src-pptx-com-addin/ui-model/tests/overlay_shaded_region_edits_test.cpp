// Shaded regions moved by arrow keys, the texts of their bounds and the
// grips of their edges, on the default stacked bar (values 0 to 40, four
// categories).
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/chart_writes/orientation.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_model.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/shaded_region_edits.h"

namespace kg::addin::overlay {
namespace {

// Puts a test's shaded regions into the default stacked bar, sends arrow keys to the selected ones
// and reads the edited document back. region_chart gives the document and layout that a nudge
// needs together, and region_after_nudge applies its command to a copy. A nudge has three outcomes
// that the tests keep apart: an edit command, std::monostate when the key changes nothing in a
// selected region, and NotHandled when the selection names no region. The last two tests read
// bound texts, choice indexes and edge grips straight from the layout, without a key.
struct RegionChart {
    Json doc;
    std::shared_ptr<const chart::ChartLayout> layout;
};

// The orientation command is built and applied before the regions go in. The document handed back
// is the model's own, so that it belongs to the layout beside it.
RegionChart region_chart(Json regions, bool horizontal = false) {
    Json doc = *chart::default_document_for_type("stackedBar");
    if (horizontal) apply_edit_command(doc, *orientation_command(doc, "horizontal"));
    doc["annotations"]["shadedRegions"] = std::move(regions);
    auto model = new_overlay_model("c1", doc.dump(), 0, 0);
    EXPECT_TRUE(model.ok());
    return {model->document, model->layout};
}

// The region as the command leaves it.
Json region_after_nudge(const RegionChart& c, const RegionNudge& nudge, const std::string& id) {
    // The other two outcomes give null, so a test that expects a move fails on is_object instead
    // of comparing an unmoved region.
    const auto* command = std::get_if<EditCommand>(&nudge);
    if (!command) return nullptr;
    Json doc = c.doc;
    apply_edit_command(doc, *command);
    return doc["annotations"]["shadedRegions"][id];
}

TEST(ShadedRegionKeys, ArrowKeysMoveValueBoundsByAFifthOfTheNiceStep) {
    // 0..40: nice step 10, a key moves 2, a large step 10.
    const RegionChart c = region_chart({{"r1", {{"y", {{"from", 10}, {"to", 20}}}}}});
    ASSERT_TRUE(c.layout);
    struct Case {
        std::uint32_t key;
        bool large;
        double from, to;
    } cases[] = {{38, false, 12, 22}, {38, true, 20, 30}, {40, false, 8, 18}, {40, true, 0, 10}};
    // Each key starts from 10 to 20 anew, because the edits go into copies: a large key up gives
    // 20 to 30, not 22 to 32 after the small one before it.
    for (const Case& k : cases) {
        const Json r = region_after_nudge(c, nudge_shaded_regions_command(c.doc, *c.layout, {"r1"}, k.key, k.large), "r1");
        ASSERT_TRUE(r.is_object()) << k.key;
        EXPECT_EQ(r["y"]["from"], Json(k.from)) << k.key << " " << k.large;
        EXPECT_EQ(r["y"]["to"], Json(k.to));
    }
    // Left and right move categories, which this region does not have.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(nudge_shaded_regions_command(c.doc, *c.layout, {"r1"}, 37, false)));
    // Not selected: the key goes on.
    EXPECT_TRUE(std::holds_alternative<NotHandled>(nudge_shaded_regions_command(c.doc, *c.layout, {"r2"}, 38, false)));
}

TEST(ShadedRegionKeys, RegionsAtTheAxisEndsDoNotMoveAndSeveralMoveAsOne) {
    // The region named full hangs on the axis ends and has no numbers to shift; top already
    // touches 40, and low touches 0.
    const RegionChart c = region_chart({{"full", {{"y", {{"from", {{"end", "start"}}}, {"to", {{"end", "end"}}}}}}},
                                      {"top", {{"y", {{"from", 30}, {"to", 40}}}}},
                                      {"low", {{"y", {{"from", 0}, {"to", 10}}}}}});
    ASSERT_TRUE(c.layout);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        nudge_shaded_regions_command(c.doc, *c.layout, {"full", "top"}, 38, false)));
    // One key gives one command for the whole selection, and low at its limit does not hold top
    // back: top goes from 30..40 to 28..38.
    const RegionNudge both = nudge_shaded_regions_command(c.doc, *c.layout, {"full", "top", "low"}, 40, false);
    ASSERT_TRUE(std::holds_alternative<EditCommand>(both)) << "top and low move down";
    EXPECT_EQ(region_after_nudge(c, both, "top")["y"]["from"], Json(28.0));
    EXPECT_EQ(region_after_nudge(c, both, "low")["y"]["from"], Json(0.0)) << "kept inside the axis";
    // The far bound stays too, so a region at the limit keeps its height of 10 and is not squeezed
    // to 0..8.
    EXPECT_EQ(region_after_nudge(c, both, "low")["y"]["to"], Json(10.0));
    EXPECT_EQ(region_after_nudge(c, both, "top")["y"]["to"], Json(38.0));
}

TEST(ShadedRegionKeys, CategoryBoundsMoveByWholeCategoriesAndFollowTheOrientation) {
    // Before and after the same category: the region covers category 1 whole, and both bounds must
    // move for it to keep its width.
    const Json region = {{"x", {{"from", {{"category", 1}, {"at", "before"}}}, {"to", {{"category", 1}, {"at", "after"}}}}}};
    const RegionChart up = region_chart({{"r", region}});
    ASSERT_TRUE(up.layout);
    const Json right = region_after_nudge(up, nudge_shaded_regions_command(up.doc, *up.layout, {"r"}, 39, false), "r");
    EXPECT_EQ(right["x"]["from"]["category"], Json(2));
    EXPECT_EQ(right["x"]["to"]["category"], Json(2));
    // In a horizontal chart the categories run down the slide.
    const RegionChart across = region_chart({{"r", region}}, true);
    ASSERT_TRUE(across.layout);
    const Json down = region_after_nudge(across, nudge_shaded_regions_command(across.doc, *across.layout, {"r"}, 40, false), "r");
    EXPECT_EQ(down["x"]["from"]["category"], Json(2));
    // Right now runs along the values, and this region has no value bounds to move.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        nudge_shaded_regions_command(across.doc, *across.layout, {"r"}, 39, false)));
}

TEST(ShadedRegionKeys, BoundLabelsAndIndexes) {
    const RegionChart c = region_chart(Json::object());
    ASSERT_TRUE(c.layout);
    const auto ctx = sr::shaded_region_context(*c.layout);
    ASSERT_TRUE(ctx && ctx->category_bands);
    const auto choices = sr::category_anchor_choices(*ctx->category_bands, ctx->category_labels);
    const sr::RegionXEdge mid = sr::CategoryEdge{1, sr::CategoryAt::Middle};
    EXPECT_EQ(shaded_region_bound_label(mid, choices), "Q2");
    EXPECT_EQ(shaded_region_bound_label(mid, std::nullopt), "");
    EXPECT_EQ(shaded_region_bound_label(sr::EndEdge{true}, std::nullopt), "Axis end");
    EXPECT_EQ(shaded_region_bound_label(sr::EndEdge{false}, choices), "Start of axis");
    // A value bound reads as a whole number with a thousands separator, while value_bound_label
    // below keeps the half of 12.5.
    EXPECT_EQ(shaded_region_bound_label(sr::ValueEdge{1234.5}, choices), "1,235");
    // Each category adds two choices after the start, so the middle of category i stands at 2 + 2
    // × i: 4 for category 1 and 6 for category 2.
    EXPECT_EQ(shaded_region_bound_index(choices, mid, *c.layout), 4u);  // start, before Q1, Q1, before Q2, Q2
    EXPECT_EQ(shaded_region_bound_index(choices, sr::EndEdge{true}, *c.layout), choices.size() - 1);
    // A category beyond the last stands for the last one (Q3).
    EXPECT_EQ(shaded_region_bound_index(choices, sr::CategoryEdge{40, sr::CategoryAt::Middle}, *c.layout), 6u);
    // No choices give no index at all; a 0 would mean the start of the axis.
    EXPECT_FALSE(shaded_region_bound_index({}, mid, *c.layout));

    // The id a stands on both value axes, so a level line is found by id and axis together. An
    // empty label and an id that is gone both fall back to the bare words.
    const std::vector<LevelLineLabelItem> items = {{"a", "Target", 0}, {"b", "", 0}, {"a", "Other", 1}};
    struct Case {
        sr::RegionYEdge bound;
        std::uint8_t axis;
        std::string text;
    } cases[] = {
        {sr::LevelLineEdge{"a"}, 0, "Level line Target"}, {sr::LevelLineEdge{"a"}, 1, "Level line Other"},
        {sr::LevelLineEdge{"b"}, 0, "Level line"},        {sr::LevelLineEdge{"gone"}, 0, "Level line"},
        {sr::EndEdge{true}, 0, "Axis end"},               {sr::EndEdge{false}, 0, "Axis start"},
        {sr::ValueEdge{12.5}, 0, "12.5"},
    };
    for (const Case& k : cases) EXPECT_EQ(value_bound_label(items, k.bound, k.axis), k.text);
}

TEST(ShadedRegionKeys, EdgeHandlesOfAValueBand) {
    const RegionChart c = region_chart(Json::object());
    ASSERT_TRUE(c.layout);
    const auto region = sr::shaded_region_style(Json{{"y", {{"from", 10}, {"to", 20}}}});
    ASSERT_TRUE(region);
    const auto handles = shaded_region_edge_handles(*c.layout, *region);
    ASSERT_EQ(handles.size(), 2u);
    const chart::Rect plot = c.layout->plot_frame();
    for (std::size_t i = 0; i < 2; ++i) {
        const EdgeHandle& h = handles[i];
        // The edge numbers begin with the x bounds, so the y bounds of this band are 2 for from
        // and 3 for to.
        EXPECT_EQ(h.edge, 2 + i);
        EXPECT_EQ(h.vertical, 0);
        EXPECT_DOUBLE_EQ(h.band.bottom - h.band.top, 8);
        EXPECT_DOUBLE_EQ(h.grip.bottom - h.grip.top, 4);
        EXPECT_DOUBLE_EQ(h.grip.right - h.grip.left, 24) << "a wide plot: the full 24 px";
        EXPECT_NEAR(h.band.left, plot.x, 1e-9);
        EXPECT_NEAR(h.band.right, plot.x + plot.width, 1e-9);
    }
    EXPECT_NEAR((handles[0].band.top + handles[0].band.bottom) / 2, c.layout->value_scale.to_pixel(10), 1e-6);
    // A category band in a turned chart lies across: horizontal strips.
    const RegionChart t = region_chart(Json::object(), true);
    const auto cat = sr::shaded_region_style(
        Json{{"x", {{"from", {{"category", 0}, {"at", "before"}}}, {"to", {{"category", 0}, {"at", "after"}}}}}});
    const auto turned = shaded_region_edge_handles(*t.layout, *cat);
    ASSERT_EQ(turned.size(), 2u);
    EXPECT_EQ(turned[0].edge, 0);
    EXPECT_EQ(turned[0].vertical, 0);
}

}  // namespace
}  // namespace kg::addin::overlay
