// Handle drags on the overlay window against the simulated application: the
// value axis' top end of a stacked bar dragged upwards leaves a custom
// maximum, a level line dragged moves its value, each drag is one undo
// entry, a press on a handle that never leaves the threshold writes nothing
// and a lost capture cancels.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "sim/ppt/app_windows.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/overlay/overlay_drag.h"
#include "src-pptx-com-addin/src/overlay/state_snapshot.h"
#include "src-pptx-com-addin/src/overlay/slide_actions_com.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/src/tests/overlay_deck_fixture.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/handle_drag_steps.h"

namespace kg::addin::testing {
namespace {

namespace pw = platform::window;

// Puts one selected chart under an installed overlay before each test. The order in SetUp matters:
// the chart must exist before it can be selected, and the overlay must be installed before its
// state can be synced.
class OverlayDrag : public OverlayDeck {
protected:
    void SetUp() override {
        OverlayDeck::SetUp();
        InsertOptions options;
        options.position = std::pair{100.0, 50.0};
        Json doc = *chart::default_document_for_type("stackedBar");
        // The known starting value, 20, is what the level line test compares the dragged value and
        // the report's start with.
        doc["annotations"]["levelLines"] = Json{{"goal", Json{{"value", 20}}}};
        options.document = doc;
        ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
        ASSERT_TRUE(install_overlay(app_obj.get()));
        app->user_select(*pres, {slide1->shapes.back()});
        // Syncing directly fills the model at once, so a test can ask for handles without first
        // waiting for the message loop to do it.
        with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    }
    // Parses the tag afresh on each call, so a value taken before a drag stays as it was and can
    // be compared with the one after. It relies on the chart being the last shape on the slide,
    // also after a redraw.
    Json document() { return *parse_json(slide1->shapes.back()->tags.get("KGNATIVEDOC")); }
    // The value handles of the shown chart (level lines, then the axis'
    // ends), in slide points.
    std::vector<overlay::HandleTarget> targets() {
        std::vector<overlay::HandleTarget> out;
        with_overlay_state([&](OverlayState& s) {
            // With no model the list stays empty, and the tests then stop at their assertion that
            // a handle was found.
            if (!s.model || !s.model->model) return;
            out = overlay::level_line_targets(*s.model->model);
            for (overlay::HandleTarget& t : overlay::axis_bound_targets(*s.model->model)) out.push_back(std::move(t));
        });
        return out;
    }
    static bool drag_running() {
        bool running = false;
        with_overlay_state([&](OverlayState& s) { running = overlay_drag_running(s); });
        return running;
    }
    double axis_max() {
        // NaN stands for a chart without a layout; the caller checks for a finite number before it
        // compares, since each comparison with NaN would be false.
        double v = NAN;
        with_overlay_state([&](OverlayState& s) {
            if (s.model && s.model->model && s.model->model->layout) v = s.model->model->layout->value_scale.max;
        });
        return v;
    }
    // The left button pressed at `from`, moved in `steps` steps by (dx, dy)
    // slide points and released there.
    void drag(overlay::OverlayPoint from, double dx, double dy, int steps) {
        // Messages are pumped after each injected event, so the overlay has handled the press
        // before the first move arrives, and each move before the next.
        pw::InjectMouse(pw::WM_LBUTTONDOWN, sim::ppt::slide_to_screen(*app, from.x, from.y));
        pw::PumpMessages();
        for (int i = 1; i <= steps; ++i) {
            // Positions are fractions of the whole way: with dy = -60 and 6 steps the moves go to
            // -10, -20 and so on to -60. The last move and the release share one point, so the
            // release adds no further travel.
            pw::InjectMouse(pw::WM_MOUSEMOVE, sim::ppt::slide_to_screen(*app, from.x + dx * i / steps, from.y + dy * i / steps));
            pw::PumpMessages();
        }
        pw::InjectMouse(pw::WM_LBUTTONUP, sim::ppt::slide_to_screen(*app, from.x + dx, from.y + dy));
        pw::PumpMessages();
    }
};

TEST_F(OverlayDrag, TheTopOfTheValueAxisDraggedUpLeavesACustomMaximumInOneUndoEntry) {
    const double before = axis_max();
    ASSERT_TRUE(std::isfinite(before));
    std::optional<overlay::AxisBoundTarget> top;
    // The handles include the level line and both ends of the axis, so the type and the is_max
    // flag together pick out the upper end.
    for (const auto& t : targets())
        if (auto* b = std::get_if<overlay::AxisBoundTarget>(&t); b && b->is_max) top = *b;
    ASSERT_TRUE(top);
    // Over the handle the cursor says which way it goes.
    const pw::Point over = sim::ppt::slide_to_screen(*app, top->at.x, top->at.y);
    std::optional<std::uint32_t> cursor;
    with_overlay_state([&](OverlayState& s) { cursor = overlay_drag_cursor(s, over); });
    EXPECT_EQ(cursor, pw::IDC_SIZENS);
    // Forty pixels off in both directions the overlay has no cursor of its own to offer, which is
    // told apart from an arrow by the empty optional.
    with_overlay_state([&](OverlayState& s) { cursor = overlay_drag_cursor(s, {over.x + 40, over.y + 40}); });
    EXPECT_EQ(cursor, std::nullopt);

    const auto undo = app->undo_entries_started;
    drag(top->at, 0, -60, 6);
    const Json doc = document();
    const Json& max = doc["axes"]["left"]["labels"]["customMax"];
    ASSERT_TRUE(max.is_number()) << doc["axes"]["left"]["labels"].dump();
    EXPECT_GT(max.get<double>(), before);
    // Six moves and a release still open a single entry, so one undo takes back the whole drag.
    EXPECT_EQ(app->undo_entries_started, undo + 1);
    auto report = last_overlay_drag_for_tests();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->kind, "axis_bounds");
    EXPECT_TRUE(report->committed);
    // The reported end has to be the very number stored in the document, not a separately rounded
    // one.
    EXPECT_EQ(report->end, max.get<double>());
    EXPECT_EQ(axis_max(), max.get<double>()) << "the overlay shows the redrawn chart";
    EXPECT_FALSE(drag_running());
    // The snapshot's last commit is the drag's: its writes, and how long
    // until the overlay showed the chart again.
    const Json commit = overlay_state_reply(app_obj.get())["overlay"]["last_commit"];
    EXPECT_EQ(commit["kind"], "axis_bounds") << commit.dump();
    EXPECT_EQ(commit["to"], max.get<double>());
    EXPECT_FALSE(commit["writes"].empty());
    EXPECT_TRUE(commit["error"].is_null());
    ASSERT_TRUE(commit["reshown_ms"].is_number());
    // The time until the chart is shown again includes the write, so it can never be the shorter
    // of the two.
    EXPECT_GE(commit["reshown_ms"].get<double>(), commit["write_ms"].get<double>());
    EXPECT_EQ(commit, report->commit) << "one record, in the drag's report too";
    // The report goes with the overlay: a new one starts without it.
    destroy_overlay();
    // Checked both after the removal and after the new install, so neither step may keep or bring
    // back the old report.
    EXPECT_FALSE(last_overlay_drag_for_tests());
    ASSERT_TRUE(install_overlay(app_obj.get()));
    EXPECT_FALSE(last_overlay_drag_for_tests());
}

TEST_F(OverlayDrag, TheDragKeepsItsPathUpTo512Frames) {
    std::optional<overlay::AxisBoundTarget> top;
    for (const auto& t : targets())
        if (auto* b = std::get_if<overlay::AxisBoundTarget>(&t); b && b->is_max) top = *b;
    ASSERT_TRUE(top);
    const pw::Point press = sim::ppt::slide_to_screen(*app, top->at.x, top->at.y);
    // The steps are injected one by one here because samples have to be added between the move and
    // the release, which the drag helper leaves no room for.
    pw::InjectMouse(pw::WM_LBUTTONDOWN, press);
    pw::PumpMessages();
    pw::InjectMouse(pw::WM_MOUSEMOVE, {press.x, press.y - 60});
    pw::PumpMessages();
    // Needed before the loop below, since samples are taken only while a drag is running.
    ASSERT_TRUE(drag_running());
    // The effect step's samples beyond the first move: the 513th and later
    // are dropped.
    with_overlay_state([&](OverlayState& s) {
        // The pointer move already holds the first place, so 511 of these 600 samples fit and 89
        // are dropped.
        for (int i = 0; i < 600; ++i) overlay::append_drag_sample(s.controller, {true, press.x, press.y - 61 - i, 1, 5}, 6);
    });
    pw::InjectMouse(pw::WM_LBUTTONUP, {press.x, press.y - 60});
    pw::PumpMessages();
    const auto report = last_overlay_drag_for_tests();
    ASSERT_TRUE(report);
    ASSERT_EQ(report->trail.size(), overlay::kDragTrailLimit);
    EXPECT_EQ(report->trail[0].x, press.x);
    EXPECT_EQ(report->trail[0].y, press.y - 60) << "the first frame is the pointer move's";
    EXPECT_GT(report->trail[0].value, report->start) << "up the axis: a larger maximum";
    EXPECT_EQ(report->trail[1].y, press.y - 61);
    // The last kept sample has i = 510, at 61 + 510 = 571 px above the press; the formula gives
    // the same, -61 - 512 + 2. Keeping the newest samples instead would end at i = 599.
    EXPECT_EQ(report->trail.back().y, press.y - 61 - int(overlay::kDragTrailLimit) + 2);
    // Without a running drag a sample is dropped.
    with_overlay_state([&](OverlayState& s) { overlay::append_drag_sample(s.controller, {true, 0, 0, 0, 0}, 0); });
    // The stray sample must not start a drag either.
    EXPECT_FALSE(drag_running());
}

TEST_F(OverlayDrag, ThePlatformMarksTheSpacingHintSeenInTheHomeFolder) {
    ComOverlayPlatform platform;
    EXPECT_EQ(platform.now_ms(), pw::message_clock_now_ms());
    const auto marker = spacing_hint_marker_path();
    ASSERT_TRUE(marker);
    // Removing the whole folder, not just the marker, forces the call below to create both. A
    // folder that does not exist is no error here.
    std::filesystem::remove_all(marker->parent_path());
    // The calls go through the base class, so they check what the interface offers and not only
    // the concrete type.
    OverlayPlatform& face = platform;
    face.mark_spacing_hint_seen();  // the folder is made
    std::ifstream in(*marker);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "1");
    // An id for which no notice is held gives an empty optional.
    EXPECT_EQ(face.conversion_notice("pptcom:x"), std::nullopt);
}

TEST_F(OverlayDrag, ALevelLineDraggedDownTakesTheValueUnderThePointer) {
    std::optional<overlay::LevelLineTarget> line;
    for (const auto& t : targets())
        if (auto* l = std::get_if<overlay::LevelLineTarget>(&t)) line = *l;
    ASSERT_TRUE(line);
    EXPECT_EQ(line->line_id, "goal");
    const auto undo = app->undo_entries_started;
    // The press lands in the middle of the line's box, and the pointer then goes down 40 points in
    // four moves of 10.
    drag({line->box.x + line->box.width / 2, line->box.y + line->box.height / 2}, 0, 40, 4);
    const Json value = document()["annotations"]["levelLines"]["goal"]["value"];
    ASSERT_TRUE(value.is_number());
    EXPECT_LT(value.get<double>(), 20) << "down the value axis: a smaller value";
    EXPECT_EQ(app->undo_entries_started, undo + 1);
    ASSERT_TRUE(last_overlay_drag_for_tests());
    EXPECT_EQ(last_overlay_drag_for_tests()->kind, "level_line");
    // The report keeps the value from before the drag, although the document already holds the new
    // one.
    EXPECT_EQ(last_overlay_drag_for_tests()->start, 20);
}

TEST_F(OverlayDrag, APressThatStaysInsideTheThresholdWritesNothing) {
    std::optional<overlay::AxisBoundTarget> top;
    for (const auto& t : targets())
        if (auto* b = std::get_if<overlay::AxisBoundTarget>(&t); b && b->is_max) top = *b;
    ASSERT_TRUE(top);
    const Json before = document();
    const auto undo = app->undo_entries_started;
    drag(top->at, 0, -2, 1);  // 2 points at 1 px per point: inside the 4-pixel box
    EXPECT_EQ(document(), before);
    // Checked apart from the document, because an undo entry could be opened without any change
    // being written.
    EXPECT_EQ(app->undo_entries_started, undo);
}

TEST_F(OverlayDrag, ALostCaptureCancelsTheDragWithoutWriting) {
    std::optional<overlay::AxisBoundTarget> top;
    for (const auto& t : targets())
        if (auto* b = std::get_if<overlay::AxisBoundTarget>(&t); b && b->is_max) top = *b;
    ASSERT_TRUE(top);
    const Json before = document();
    // The drag helper would release the button at the end, while this drag has to be broken off
    // with the button still down.
    pw::InjectMouse(pw::WM_LBUTTONDOWN, sim::ppt::slide_to_screen(*app, top->at.x, top->at.y));
    pw::PumpMessages();
    pw::InjectMouse(pw::WM_MOUSEMOVE, sim::ppt::slide_to_screen(*app, top->at.x, top->at.y - 50));
    pw::PumpMessages();
    EXPECT_TRUE(drag_running());
    // Stands for another window taking the mouse away. The drag ends once the messages are pumped.
    pw::ReleaseCapture();
    pw::PumpMessages();
    EXPECT_FALSE(drag_running());
    // The button comes up only after the cancel, and this late release must not commit the
    // position the drag had reached.
    pw::InjectMouse(pw::WM_LBUTTONUP, sim::ppt::slide_to_screen(*app, top->at.x, top->at.y - 50));
    pw::PumpMessages();
    EXPECT_EQ(document(), before);
}

TEST_F(OverlayDrag, EscapeDropsARunningDrag) {
    std::optional<overlay::AxisBoundTarget> top;
    for (const auto& t : targets())
        if (auto* b = std::get_if<overlay::AxisBoundTarget>(&t); b && b->is_max) top = *b;
    ASSERT_TRUE(top);
    const Json before = document();
    // Keys go to the window with the focus, here the application's slide pane, so Escape has to
    // reach the drag although the overlay does not have the focus.
    pw::SetFocus(app->slide_pane);
    pw::InjectMouse(pw::WM_LBUTTONDOWN, sim::ppt::slide_to_screen(*app, top->at.x, top->at.y));
    pw::PumpMessages();
    pw::InjectMouse(pw::WM_MOUSEMOVE, sim::ppt::slide_to_screen(*app, top->at.x, top->at.y - 50));
    pw::PumpMessages();
    ASSERT_TRUE(drag_running());
    pw::InjectKey(pw::VK_ESCAPE, true);
    pw::InjectKey(pw::VK_ESCAPE, false);
    pw::PumpMessages();
    EXPECT_FALSE(drag_running());
    // As with a lost capture, the release that follows the cancel has to leave the document alone.
    pw::InjectMouse(pw::WM_LBUTTONUP, sim::ppt::slide_to_screen(*app, top->at.x, top->at.y - 50));
    pw::PumpMessages();
    EXPECT_EQ(document(), before);
    ASSERT_TRUE(last_overlay_drag_for_tests());
    // A cancelled drag still leaves a report, marked by both the error text and the flag, so it
    // can be told from a drag that never began.
    EXPECT_EQ(last_overlay_drag_for_tests()->error, "cancelled");
    EXPECT_TRUE(last_overlay_drag_for_tests()->cancelled);
    // The snapshot's record of it: cancelled, with the handle's side.
    const Json last = overlay_state_reply(app_obj.get())["overlay"]["last_drag"];
    EXPECT_EQ(last["cancelled"], true) << last.dump();
    EXPECT_EQ(last["side"], "max");
    // The record has a column entry for this drag too, but it is null for an end of the axis.
    EXPECT_TRUE(last["column"].is_null());
    // Nothing was committed.
    EXPECT_TRUE(overlay_state_reply(app_obj.get())["overlay"]["last_commit"].is_null());
}

}  // namespace
}  // namespace kg::addin::testing
