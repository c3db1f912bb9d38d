// A pressed chart dragged over the slide on the overlay controller: the
// drag threshold, the snapped and axis-locked offset, the copy keys (the
// snap targets asked again when the copy mode changes), the host's move or
// copy on release with its report and the chart to select next, and the
// cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/pointer/chart_move_gesture.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_press.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/tests/overlay_controller_fixture.h"

namespace kg::addin::overlay {
namespace {

using controller_fixture::controller_for;
using controller_fixture::controller_model;
using controller_fixture::FakeSlideHost;

const ChartTarget kOwn{"c1", {1, 7}, {}};

// A slide of 960 × 540 points with one other shape; records what the
// move asks of it.
struct MoveHost : FakeSlideHost {
    std::vector<std::vector<std::string>> snap_asks;
    std::vector<std::pair<std::vector<std::string>, OverlayPoint>> moves, copies;
    std::optional<Error> fail;
    std::vector<ChartTarget> new_shapes{{"c9", {1, 20}, {}}};
    std::vector<std::string> previewable;
    GestureSnapTargets snap_targets(const std::vector<std::string>& leave_out) override {
        snap_asks.push_back(leave_out);
        GestureSnapTargets t;
        t.settings.area_width = 960;
        t.settings.area_height = 540;
        t.others = {{600, 200, 100, 100}};
        return t;
    }
    std::optional<ChartPreview> load_chart_preview(const std::string& key) override {
        for (const std::string& k : previewable)
            if (k == key) return ChartPreview{key, Json::object(), {}, nullptr, 200, 100};
        return std::nullopt;
    }
    Result<Json> move_charts(const std::vector<std::string>& keys, double dx, double dy) override {
        moves.push_back({keys, {dx, dy}});
        if (fail) return *fail;
        return Json{{"charts", Json::array({Json{{"chart_ref", "pptcom:c1"}}})}, {"by_pt", Json::array({dx, dy})}};
    }
    Result<ChartCopyOutcome> copy_charts(const std::vector<std::string>& keys, double dx, double dy) override {
        copies.push_back({keys, {dx, dy}});
        if (fail) return *fail;
        Json list = Json::array();
        for (const ChartTarget& t : new_shapes) list.push_back(Json{{"chart_ref", "pptcom:" + t.key}});
        return ChartCopyOutcome{new_shapes, Json{{"copies", list}, {"by_pt", Json::array({dx, dy})}}};
    }
};

// The overlay's chart (a 400 × 300 frame at the origin, one pixel per
// point) engaged and pressed at (100, 150) with the keys `held`.
struct MoveFixture {
    MoveHost host;
    OverlayController c;
    std::uint32_t held = 0;
    std::vector<std::string> log;
    explicit MoveFixture(std::uint32_t press_keys = 0) : c(controller_for(controller_model())) {
        c.slide_host = &host;
        c.hooks.modifiers_at = [this](std::int32_t, std::int32_t) { return held; };
        c.hooks.log = [this](std::string_view line) { log.emplace_back(line); };
        arm_chart_press(c, kOwn, 100, 150, press_keys);
    }
    void drag(std::int32_t x, std::int32_t y) { (void)drag_pressed_chart(c, x, y); }
};

TEST(OverlayChartMoveGesture, PressBecomesAMovePastTheDragThreshold) {
    struct Case {
        std::pair<std::int32_t, std::int32_t> threshold;
        std::int32_t dx, dy;
        bool moves;
    } cases[] = {
        {{4, 4}, 4, 0, true},   // exactly the threshold in x starts it
        {{4, 4}, 0, -4, true},
        {{4, 4}, 3, 3, false},  // one short either way stays a click
        {{6, 2}, 5, 1, false},
        {{6, 2}, 0, 2, true},
    };
    for (const Case& k : cases) {
        MoveFixture f;
        f.c.hooks.drag_threshold = [&](std::int32_t, std::int32_t) { return k.threshold; };
        EXPECT_EQ(drag_pressed_chart(f.c, 100 + k.dx, 150 + k.dy), k.moves) << k.dx << "," << k.dy;
        EXPECT_EQ(f.c.chart_move, k.moves ? ChartMoveState::Moving : ChartMoveState::Pressed);
        EXPECT_EQ(f.c.running_move.has_value(), k.moves);
        if (k.moves) {
            EXPECT_EQ(f.c.capture_request, 1);
            EXPECT_TRUE(f.c.drag_began);
            EXPECT_EQ(f.c.running_move->moves, 1u);
        }
    }
    // A press on a chart that is not engaged, or another chart, never moves.
    MoveFixture off;
    off.c.placement.view.engaged = false;
    EXPECT_FALSE(drag_pressed_chart(off.c, 150, 150));
    MoveFixture other;
    other.c.chart_press->chart.identity = {1, 9};
    EXPECT_FALSE(drag_pressed_chart(other.c, 150, 150));
}

TEST(OverlayChartMoveGesture, OffsetSnapsLocksToAnAxisAndStopsSnappingWithAlt) {
    struct Case {
        const char* name;
        std::uint32_t keys;
        std::int32_t x, y;
        OverlayPoint offset;
        bool snap_off;
    } cases[] = {
        // The frame's left edge 3 points right of the slide's snaps back to it.
        {"snapped to the slide edge", 0, 103, 200, {0, 50}, false},
        {"Alt: no snapping", kAlt, 103, 200, {3, 50}, true},
        // Shift keeps the larger travel: 30 right and 10 down moves along x.
        {"Shift lock", kShift, 130, 160, {30, 0}, false},
        {"Shift lock, vertical", kShift, 110, 220, {0, 70}, false},
    };
    for (const Case& k : cases) {
        MoveFixture f;
        f.held = k.keys;
        f.drag(k.x, k.y);
        ASSERT_TRUE(f.c.running_move) << k.name;
        const ChartMove& m = *f.c.running_move;
        EXPECT_NEAR(m.offset_pt.x, k.offset.x, 1e-9) << k.name;
        EXPECT_NEAR(m.offset_pt.y, k.offset.y, 1e-9) << k.name;
        EXPECT_EQ(m.snap_off, k.snap_off) << k.name;
        EXPECT_EQ(m.shift, (k.keys & kShift) != 0) << k.name;
        EXPECT_EQ(m.last_px[0], k.x);
        EXPECT_EQ(m.last_px[1], k.y);
    }
}

TEST(OverlayChartMoveGesture, CopyKeysChangeTheModeAtPointerMovesAndAskSnapTargetsAgain) {
    MoveFixture f;
    f.drag(150, 200);
    ASSERT_EQ(f.host.snap_asks.size(), 1u);
    EXPECT_EQ(f.host.snap_asks[0], std::vector<std::string>{"c1"});  // a move leaves itself out
    EXPECT_FALSE(f.c.running_move->copy);
    EXPECT_EQ(f.c.cursor_request, 1);

    // Ctrl pressed alone: the offset is taken again, the mode stays.
    f.held = kCtrl;
    move_chart(f.c, 150, 200, f.held, false);
    EXPECT_FALSE(f.c.running_move->copy);
    EXPECT_EQ(f.c.running_move->moves, 1u);
    EXPECT_EQ(f.host.snap_asks.size(), 1u);

    // At the next pointer move it copies: the original may be snapped to.
    f.drag(160, 200);
    EXPECT_TRUE(f.c.running_move->copy);
    EXPECT_EQ(f.c.running_move->moves, 2u);
    ASSERT_EQ(f.host.snap_asks.size(), 2u);
    EXPECT_TRUE(f.host.snap_asks[1].empty());
    // The cursor follows the mode the move had before this step.
    EXPECT_EQ(f.c.cursor_request, 1);
    f.drag(161, 200);
    EXPECT_EQ(f.c.cursor_request, 0);

    // Ctrl let go: a move again, the moved chart left out once more.
    f.held = 0;
    f.drag(162, 200);
    EXPECT_FALSE(f.c.running_move->copy);
    ASSERT_EQ(f.host.snap_asks.size(), 3u);
    EXPECT_EQ(f.host.snap_asks[2], std::vector<std::string>{"c1"});
}

TEST(OverlayChartMoveGesture, CtrlAtThePressCopiesEvenOnAHandleAndCompanionsMoveAlong) {
    // Ctrl held at the press: the copy flag is set and the snap targets
    // are asked with no exclusions.
    MoveFixture copy(kCtrl);
    copy.held = kCtrl;
    EXPECT_TRUE(copy.c.chart_press->copy);
    copy.drag(150, 150);
    ASSERT_TRUE(copy.c.running_move);
    EXPECT_TRUE(copy.c.running_move->copy);
    EXPECT_TRUE(copy.host.snap_asks.at(0).empty());

    // A companion moves with the chart, has its preview from the host and
    // is left out of the snap targets.
    MoveFixture along;
    along.c.companions = {{"c2", {500, 0, 200, 100}}};
    along.host.previewable = {"c2"};
    along.drag(150, 150);
    ASSERT_TRUE(along.c.running_move);
    EXPECT_EQ(moved_chart_keys(*along.c.running_move), (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(along.host.snap_asks.at(0), (std::vector<std::string>{"c1", "c2"}));
    ASSERT_TRUE(along.c.blueprint);
    EXPECT_EQ(along.c.blueprint->previews.back().chart_key, "c2");
    EXPECT_EQ(along.c.blueprint->layouts, along.c.blueprint->previews.size());
    finish_chart_move(along.c);
    ASSERT_EQ(along.host.moves.size(), 1u);
    EXPECT_EQ(along.host.moves[0].first, (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(along.c.last_move_result["charts"], 2);
    EXPECT_FALSE(along.c.blueprint);
}

TEST(OverlayChartMoveGesture, ReleaseMovesOrCopiesThroughTheHostWithItsReport) {
    struct Case {
        const char* name;
        std::uint32_t press_keys;
        std::int32_t x, y;  // the last pointer place; the press was at (100, 150)
        bool fail;
        std::size_t new_shapes;
        std::size_t host_moves, host_copies;
        Json result;  // null: none in the report
        std::optional<PendingSelect> select;
        std::optional<std::string> event;
    } cases[] = {
        {"move", 0, 150, 110, false, 1, 1, 0,
         Json{{"chart_ref", "pptcom:c1"}, {"charts", Json::array({Json{{"chart_ref", "pptcom:c1"}}})},
              {"by_pt", Json::array({50, -40})}},
         PendingSelect{"c1", "chart_move"}, std::nullopt},
        // Back to the press: nothing is written, nothing selected.
        {"unchanged", 0, 100, 150, false, 1, 0, 0, "unchanged", std::nullopt, std::nullopt},
        {"failed move still reselects", 0, 150, 110, true, 1, 1, 0, nullptr, PendingSelect{"c1", "chart_move"},
         std::nullopt},
        // A copy back at the press still copies.
        {"copy at no offset", kCtrl, 100, 150, false, 1, 0, 1,
         Json{{"chart_ref", "pptcom:c9"}, {"copies", Json::array({Json{{"chart_ref", "pptcom:c9"}}})},
              {"by_pt", Json::array({0, 0})}},
         PendingSelect{"pptcom:c9", "chart_copy"}, std::nullopt},
        {"copy with no new shape", kCtrl, 150, 110, false, 0, 0, 1,
         Json{{"copies", Json::array()}, {"by_pt", Json::array({50, -40})}}, std::nullopt, "chart_copy"},
        {"failed copy", kCtrl, 150, 110, true, 1, 0, 1, nullptr, std::nullopt, std::nullopt},
    };
    for (const Case& k : cases) {
        MoveFixture f(k.press_keys);
        f.held = k.press_keys;
        f.host.fail = k.fail ? std::optional(Error{"busy", "the slide is busy"}) : std::nullopt;
        f.host.new_shapes.resize(k.new_shapes, ChartTarget{"c9", {1, 20}, {}});
        f.drag(160, 160);
        move_chart(f.c, k.x, k.y, f.held, true);
        f.c.needs_repaint = f.c.result_pending = false;
        finish_chart_move(f.c);
        const Json& r = f.c.last_move_result;
        EXPECT_EQ(f.c.chart_move, ChartMoveState::None) << k.name;
        EXPECT_FALSE(f.c.running_move) << k.name;
        EXPECT_EQ(f.c.capture_request, 0) << k.name;
        EXPECT_EQ(f.host.moves.size(), k.host_moves) << k.name;
        EXPECT_EQ(f.host.copies.size(), k.host_copies) << k.name;
        EXPECT_EQ(r.value("result", Json(nullptr)), k.result) << k.name;
        EXPECT_EQ(r["cancelled"], false) << k.name;
        EXPECT_EQ(r["charts"], 1) << k.name;
        EXPECT_EQ(r["moves"], 2) << k.name;
        EXPECT_EQ(r["copy"], k.press_keys != 0) << k.name;
        EXPECT_EQ(r["press_pt"], Json::array({100, 150})) << k.name;
        EXPECT_EQ(r["release_px"], Json::array({k.x, k.y})) << k.name;
        EXPECT_EQ(r["offset_pt"], Json::array({k.x - 100, k.y - 150})) << k.name;
        EXPECT_EQ(r.contains("write_ms"), k.host_moves + k.host_copies > 0) << k.name;
        EXPECT_EQ(r.contains("error"), k.fail) << k.name;
        EXPECT_EQ(f.log.size(), k.fail ? 1u : 0u) << k.name;
        if (k.fail) {
            EXPECT_EQ(f.log[0], std::string(k.press_keys ? "chart copy" : "chart move") +
                                    " failed: the slide is busy (busy)");
        }
        EXPECT_EQ(f.c.pending_select, k.select) << k.name;
        EXPECT_EQ(f.c.pending_event, k.event) << k.name;
        // Only the cases that select nothing ask for a repaint themselves.
        EXPECT_EQ(f.c.needs_repaint, !k.select && !k.event) << k.name;
    }
}

TEST(OverlayChartMoveGesture, CancelLeavesASmallResultAndAPressOnlyIsDropped) {
    MoveFixture pressed;
    pressed.c.last_move_result = Json{{"earlier", true}};
    cancel_chart_move(pressed.c);
    EXPECT_EQ(pressed.c.chart_move, ChartMoveState::None);
    EXPECT_EQ(pressed.c.last_move_result, (Json{{"earlier", true}}));
    finish_chart_move(pressed.c);  // a release after it reports nothing either
    EXPECT_EQ(pressed.c.last_move_result, (Json{{"earlier", true}}));

    MoveFixture moving;
    moving.drag(150, 150);
    moving.drag(160, 150);
    moving.drag(170, 150);
    cancel_chart_move(moving.c);
    EXPECT_EQ(moving.c.last_move_result, (Json{{"cancelled", true}, {"moves", 3}}));
    EXPECT_FALSE(moving.c.running_move);
    EXPECT_FALSE(moving.c.blueprint);
    EXPECT_TRUE(moving.host.moves.empty());
    EXPECT_FALSE(drag_pressed_chart(moving.c, 180, 150));
}

}  // namespace
}  // namespace kg::addin::overlay
