// Keys on the overlay against the simulated application, through the
// keyboard hook as a user presses them: a series of Shift+arrow resizes is
// one undo entry, Delete removes a selected shaded region; the clipboard
// step of the chart keys and the shape lookup by id.
#include <gtest/gtest.h>

#include "sim/ppt/app_windows.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/overlay/keyboard_clipboard.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/state_snapshot.h"
#include "src-pptx-com-addin/src/tests/overlay_deck_fixture.h"

namespace kg::addin::testing {
namespace {

namespace pw = platform::window;

constexpr std::uint32_t kLeft = 0x25, kRight = 0x27, kDelete = 0x2E;

class OverlayKeys : public OverlayDeck {
protected:
    // A chart of `doc` at (100, 50), selected by the overlay.
    sim::ppt::ShapePtr selected_chart(Json doc) {
        InsertOptions options;
        options.position = std::pair{100.0, 50.0};
        options.document = std::move(doc);
        if (!insert_native_chart(app_obj.get(), options).ok() || !install_overlay(app_obj.get())) return nullptr;
        auto chart = slide1->shapes.back();
        app->user_select(*pres, {chart});
        pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
        settle(20);
        return chart;
    }
    void settle(double ms) {
        clock_.advance_ms(ms);
        pw::PumpMessages();
    }
    static void press(std::uint32_t vk, bool shift = false) {
        if (shift) pw::InjectKey(pw::VK_SHIFT, true);
        pw::InjectKey(vk, true);
        pw::InjectKey(vk, false);
        if (shift) pw::InjectKey(pw::VK_SHIFT, false);
        pw::PumpMessages();
    }
    // The chart's group now (an Undo puts copies of the shapes in place).
    sim::ppt::ShapePtr chart_group() const { return app->presentations.front()->slides.front()->shapes.back(); }
};

// Two Shift+Right 200 ms apart grow the chart twice in one undo entry: one
// Undo gives back the first width. The record of the last one says it
// continued the series.
TEST_F(OverlayKeys, ShiftArrowResizesOfOneSeriesAreOneUndoEntry) {
    ASSERT_TRUE(selected_chart(*chart::default_document_for_type("stackedBar")));
    const float width = chart_group()->width;
    press(kRight, true);
    settle(200);
    const float once = chart_group()->width;
    EXPECT_GT(once, width);
    press(kRight, true);
    EXPECT_EQ(overlay_state_reply(app_obj.get())["overlay"]["last_sync_reason"], "key_resize");
    settle(200);
    EXPECT_GT(chart_group()->width, once);
    const Json record = overlay_state_reply(app_obj.get())["overlay"]["last_resize"];
    EXPECT_EQ(record["key"], "shift_arrow");
    EXPECT_EQ(record["series"], true);
    EXPECT_EQ(record["charts"], 1);
    EXPECT_TRUE(record["result"].is_object()) << record.dump();
    EXPECT_DOUBLE_EQ(record["to_pt"]["width"].get<double>(), chart_group()->width);
    ASSERT_TRUE(app->undo());
    EXPECT_FLOAT_EQ(chart_group()->width, width);
    // A key 700 ms after the last starts a series of its own.
    press(kLeft, true);
    settle(700);
    press(kLeft, true);
    EXPECT_EQ(overlay_state_reply(app_obj.get())["overlay"]["last_resize"]["series"], false);
}

// An arrow key within the series' time after the host's Undo took the last
// key back starts an undo entry of its own: one Undo then takes back that
// key alone, never the nudge before the series with it.
TEST_F(OverlayKeys, AnArrowKeyAfterTheHostsUndoStartsItsOwnEntry) {
    ASSERT_TRUE(selected_chart(*chart::default_document_for_type("stackedBar")));
    const float left = chart_group()->left;
    press(kRight);  // the nudge before the series
    settle(700);
    const float nudged = chart_group()->left;
    ASSERT_GT(nudged, left);
    press(kRight);
    settle(100);
    ASSERT_TRUE(app->undo());
    ASSERT_FLOAT_EQ(chart_group()->left, nudged);
    settle(100);
    press(kLeft);
    settle(100);
    ASSERT_LT(chart_group()->left, nudged);
    ASSERT_TRUE(app->undo());
    EXPECT_FLOAT_EQ(chart_group()->left, nudged);
}

// Delete on a selected shaded region removes the region from the chart.
TEST_F(OverlayKeys, DeleteRemovesASelectedShadedRegion) {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["annotations"]["shadedRegions"] = Json{{"r1", Json{{"y", Json{{"from", 10}, {"to", 20}}}}}};
    ASSERT_TRUE(selected_chart(doc));
    std::string body;
    with_overlay_state([&](OverlayState& s) {
        if (!s.model || !s.model->model) return;
        for (const overlay::OverlayElement& e : s.model->model->elements)
            if (e.id == "shaded-region-r1-body") body = e.id;
        if (!body.empty()) s.selection = OverlaySelection{s.model->chart_ref, body};
    });
    ASSERT_EQ(body, "shaded-region-r1-body");
    press(kDelete);
    settle(20);
    const Json stored = *parse_json(chart_group()->tags.get("KGNATIVEDOC"));
    EXPECT_FALSE(stored["annotations"].contains("shadedRegions") && stored["annotations"]["shadedRegions"].contains("r1"))
        << stored["annotations"].dump();
    const Json last = overlay_state_reply(app_obj.get())["overlay"]["last_delete"];
    EXPECT_EQ(last["keys"], Json::array({"shaded-region-r1"}));
    EXPECT_TRUE(last["error"].is_null());
}

// Delete with two charts selected deletes both groups in one undo entry.
TEST_F(OverlayKeys, DeleteOfTwoSelectedChartsIsOneUndoEntry) {
    std::vector<sim::ppt::ShapePtr> charts;
    for (double left : {50.0, 400.0}) {
        InsertOptions options;
        options.position = std::pair{left, 50.0};
        ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
        charts.push_back(slide1->shapes.back());
    }
    ASSERT_TRUE(install_overlay(app_obj.get()));
    app->user_select(*pres, charts);
    pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
    settle(20);
    ASSERT_EQ(selected_chart_keys().size(), 2u);
    press(kDelete);
    EXPECT_EQ(overlay_state_reply(app_obj.get())["overlay"]["last_sync_reason"], "key");
    settle(20);
    EXPECT_TRUE(app->presentations.front()->slides.front()->shapes.empty());
    EXPECT_TRUE(selected_chart_keys().empty());
    ASSERT_TRUE(app->undo());
    EXPECT_EQ(app->presentations.front()->slides.front()->shapes.size(), 2u);
}

// Ctrl+D on three charts: three copies 12 pt right and down, all three the
// overlay's selection with the first one primary, and a sync for them.
TEST_F(OverlayKeys, CtrlDOfThreeChartsSelectsTheThreeCopies) {
    std::vector<sim::ppt::ShapePtr> charts;
    for (double left : {40.0, 300.0, 560.0}) {
        InsertOptions options;
        options.position = std::pair{left, 50.0};
        ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
        charts.push_back(slide1->shapes.back());
    }
    ASSERT_TRUE(install_overlay(app_obj.get()));
    app->user_select(*pres, charts);
    pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
    settle(20);
    ASSERT_EQ(selected_chart_keys().size(), 3u);
    pw::InjectKey(pw::VK_CONTROL, true);
    press('D');
    pw::InjectKey(pw::VK_CONTROL, false);
    const Json o = overlay_state_reply(app_obj.get())["overlay"];
    EXPECT_EQ(o["last_key"]["key"], "ctrl_d");
    EXPECT_TRUE(o["last_key"]["error"].is_null()) << o["last_key"].dump();
    EXPECT_EQ(o["last_sync_reason"], "chart_key");
    ASSERT_EQ(slide1->shapes.size(), 6u);
    const std::vector<ChartKey> selected = selected_chart_keys();
    ASSERT_EQ(selected.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& copy = slide1->shapes[3 + i];
        EXPECT_EQ(selected[i].shape_id, copy->id);
        EXPECT_FLOAT_EQ(copy->left, charts[i]->left + 12);
        EXPECT_FLOAT_EQ(copy->top, charts[i]->top + 12);
    }
    std::optional<ChartKey> primary;
    with_overlay_state([&](OverlayState& s) { primary = s.primary_chart; });
    EXPECT_EQ(primary, selected.front());
}

// Ctrl+X on two charts cuts both in one clipboard operation, leaving the
// overlay without charts and the host without a selection; once the charts
// are gone, Ctrl+C has nothing to copy.
TEST_F(OverlayKeys, CutOfTwoChartsAndCopyOfChartsNoLongerThere) {
    std::vector<ChartKey> keys;
    for (double left : {50.0, 400.0}) {
        InsertOptions options;
        options.position = std::pair{left, 50.0};
        ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
        keys.push_back(*shape_chart_key(app->object_of(slide1->shapes.back()).get()));
    }
    ASSERT_TRUE(install_overlay(app_obj.get()));
    select_charts(keys);
    ASSERT_TRUE(copy_or_cut_selected_charts(app_obj.get(), keys, true).ok());
    EXPECT_EQ(app->clipboard.size(), 2u);
    EXPECT_TRUE(slide1->shapes.empty());
    EXPECT_TRUE(selected_chart_keys().empty());
    EXPECT_TRUE(pres->selection.empty());
    const auto copied = copy_or_cut_selected_charts(app_obj.get(), keys, false);
    ASSERT_FALSE(copied.ok());
    EXPECT_EQ(copied.error(), (OpError{"no_chart", "the selected charts are not on the slide"}));
}

TEST_F(OverlayKeys, ShapesOfTheSlideByTheirIds) {
    auto box = app->add_shape(*slide1, 1, 10, 10, 50, 20);
    auto found = find_slide_shape_by_id(app_obj.get(), box->id);
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(dispatch_get_f64(found.value().get(), "Id").value(), double(box->id));
    const auto missing = find_slide_shape_by_id(app_obj.get(), box->id + 100);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), (OpError{"no_shape", "shape " + std::to_string(box->id + 100) + " is not on the slide"}));
}

}  // namespace
}  // namespace kg::addin::testing
