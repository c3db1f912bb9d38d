// The overlay over the slide pane against the simulated application: who may
// post its private messages, the selection follower's take-over and
// keep-only, the hit geometry of the chart map, the map's JSON entry and the
// repaint regions of layered windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <tuple>

#include "platform/clock/clock.h"
#include "sim/ppt/app_windows.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"
#include "src-pptx-com-addin/host/modal_popup.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/timed_step.h"
#include "src-pptx-com-addin/src/native/chart_edits.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/native/scale_links.h"
#include "src-pptx-com-addin/src/overlay/chart_commands.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/src/overlay/chart_menu.h"
#include "src-pptx-com-addin/src/overlay/chart_menu_outcome.h"
#include "src-pptx-com-addin/src/overlay/controller_link.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_targets.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/hit_test.h"
#include "src-pptx-com-addin/src/overlay/match_size.h"
#include "src-pptx-com-addin/src/overlay/overlay_messages.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/ui-model/toolbar/popup_model.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/paint_item_shapes.h"
#include "src-pptx-com-addin/src/overlay/pointer_effects.h"
#include "src-pptx-com-addin/ui/kit/paint_regions.h"
#include "src-pptx-com-addin/src/overlay/press_between_parts.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/src/tests/overlay_deck_fixture.h"

namespace kg::addin::testing {
namespace {

namespace pw = platform::window;

class Overlay : public OverlayDeck {
protected:
    std::uint64_t syncs() {
        std::uint64_t n = 0;
        with_overlay_state([&](OverlayState& s) { n = s.syncs; });
        return n;
    }
    bool visible() {
        bool v = false;
        with_overlay_state([&](OverlayState& s) { v = s.visible; });
        return v;
    }
    // A default chart drawn by the add-in at 100, 50 pt (600 x 337.5 pt).
    sim::ppt::ShapePtr insert_chart() {
        InsertOptions options;
        options.position = std::pair{100.0, 50.0};
        auto r = insert_native_chart(app_obj.get(), options);
        EXPECT_TRUE(r.ok());
        return slide1->shapes.back();
    }
    // A stacked bar chart at (200, 120) whose legend is placed on the slide
    // at (10, 10), left of and above the chart's frame; none when the insert
    // fails.
    sim::ppt::ShapePtr insert_chart_with_legend_on_slide() {
        Json outside = *chart::default_document_for_type("stackedBar");
        outside["legend"]["position"] = "free";
        outside["legend"]["outsideChart"] = true;
        outside["legend"]["slideLeft"] = 10;
        outside["legend"]["slideTop"] = 10;
        InsertOptions options;
        options.position = std::pair{200.0, 120.0};
        options.document = outside;
        if (!insert_native_chart(app_obj.get(), options).ok()) return nullptr;
        return slide1->shapes.back();
    }
    // Elements of the shown chart, each hit at its centre: id and screen
    // point, at most `n` of them.
    std::vector<std::pair<std::string, pw::Point>> element_centres(std::size_t n) {
        std::vector<std::pair<std::string, pw::Point>> targets;
        with_overlay_state([&](OverlayState& s) {
            if (!s.model || !s.model->model) return;
            for (const auto& e : s.model->model->elements) {
                if (e.width < 8 || e.height < 8) continue;
                const double cx = e.x + e.width / 2, cy = e.y + e.height / 2;
                const auto* hit = overlay::element_at_point(s.model->model->elements, cx, cy);
                if (!hit || hit->id != e.id) continue;
                if (std::any_of(targets.begin(), targets.end(), [&](const auto& t) { return t.first == e.id; })) continue;
                targets.push_back({e.id, sim::ppt::slide_to_screen(*app, cx, cy)});
                if (targets.size() == n) break;
            }
        });
        return targets;
    }
    // A default chart selected by the user and shown, and two of its
    // elements (none without an overlay).
    std::vector<std::pair<std::string, pw::Point>> shown_chart_element_centres() {
        auto chart = insert_chart();
        if (!install_overlay(app_obj.get())) return {};
        app->user_select(*pres, {chart});
        with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
        return element_centres(2);
    }
    // Two charts drawn by the add-in, the second (a stacked bar) over the
    // first one's lower right part, and the overlay installed; none when
    // that failed.
    std::vector<sim::ppt::ShapePtr> insert_overlapping_charts() {
        auto first = insert_chart();
        const ChartFrame under = *read_chart_frame(app->object_of(first).get());
        Json small = *chart::default_document_for_type("stackedBar");
        small["canvas"] = Json{{"width", 400}, {"height", 300}};
        InsertOptions options;
        options.position = std::pair{under.left + under.width / 2, under.top + under.height / 2};
        options.document = small;
        if (!insert_native_chart(app_obj.get(), options).ok() || !install_overlay(app_obj.get())) return {};
        return {first, slide1->shapes.back()};
    }
    std::pair<double, double> chart_corner(const sim::ppt::ShapePtr& chart) {
        const ChartFrame f = *read_chart_frame(app->object_of(chart).get());
        return std::pair{f.left, f.top};
    }
    static std::optional<ChartKey> shown_chart_key() {
        std::optional<ChartKey> key;
        with_overlay_state([&](OverlayState& s) {
            if (s.model) key = s.model->chart;
        });
        return key;
    }
    static void inject_mouse(std::uint32_t m, pw::Point at) {
        pw::InjectMouse(m, at);
        pw::PumpMessages();
    }
    // A mouse message posted to the overlay's window at a screen point (in
    // its client pixels where the window stands now).
    static void post_to_overlay(std::uint32_t m, pw::Point at) {
        const pw::Rect window = *pw::GetWindowRect(overlay_hwnd());
        pw::PostMessage(overlay_hwnd(), m, 0, pw::PackPoint({at.x - window.left, at.y - window.top}));
        pw::PumpMessages();
    }
    // A point of the chart where the slide pane takes the press.
    std::optional<pw::Point> pane_point_on(const ChartKey& chart) {
        const pw::Rect pane = *pw::GetWindowRect(app->slide_pane);
        for (int y = pane.top; y < pane.bottom; y += 3)
            for (int x = pane.left; x < pane.right; x += 3) {
                const auto hit = chart_at_screen_point(app->slide_pane, {x, y});
                if (hit && hit->key == chart && pw::WindowFromPoint({x, y}) == app->slide_pane) return pw::Point{x, y};
            }
        return std::nullopt;
    }
    bool logged(std::string_view part) {
        auto lines = log_lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

TEST_F(Overlay, PrivateMessagesComeOnlyFromThisProcessAndThread) {
    auto chart = insert_chart();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    const pw::Hwnd hwnd = overlay_hwnd();
    pres->selection = {chart};  // selected without the host's event: only the messages below sync
    const std::uint64_t before = syncs();

    // Another program posts the input message: refused, no sync.
    pw::PostMessageAs(pw::Sender{pw::GetCurrentProcessId() + 1, 7}, hwnd, kOverlayInput, 0, 0);
    // Another thread of this process: refused too.
    std::thread([hwnd] { pw::PostMessage(hwnd, kOverlayInput, 0, 0); }).join();
    pw::PumpMessages();
    EXPECT_EQ(syncs(), before);
    EXPECT_FALSE(visible());
    EXPECT_TRUE(logged("WARN overlay: refused message 0x8002 from process"));

    // The overlay's own thread: the sync runs, takes the chart over and shows it.
    pw::PostMessage(hwnd, kOverlayInput, 0, 0);
    pw::PumpMessages();
    EXPECT_EQ(syncs(), before + 1);
    EXPECT_TRUE(visible());
    EXPECT_TRUE(pres->selection.empty());
    auto frame = pw::LayeredFrameOf(hwnd);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(std::any_of(frame->pixels.begin(), frame->pixels.end(), [](std::uint32_t p) { return (p >> 24) != 0; }));
}

TEST(OverlaySenders, WorkerMessagesMayComeFromOtherThreadsOfThisProcess) {
    const std::uint32_t me = pw::GetCurrentProcessId(), here = pw::GetCurrentThreadId();
    struct Case {
        std::uint32_t msg;
        pw::Sender sender;
        bool allowed;
    } cases[] = {
        {kOverlayInput, {me, here}, true},
        {kOverlayInput, {me, here + 1}, false},
        {kOverlayInput, {me + 1, here}, false},
        {kOverlaySheetChange, {me, here + 1}, true},
        {kOverlayExcelWatch, {me, here + 1}, true},
        {kOverlayExcelWatch, {me + 1, here + 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(overlay_message_sender_allowed(c.msg, c.sender), c.allowed) << std::hex << c.msg << " " << c.sender.process_id;
}

TEST_F(Overlay, FollowsTheSelectionAndHidesWhenThePressLeavesTheChart) {
    auto chart = insert_chart();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    app->user_select(*pres, {chart});
    // The host's selection event wakes the frame timer; its first tick syncs.
    pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
    clock_.advance_ms(20);
    pw::PumpMessages();
    EXPECT_TRUE(visible());
    ASSERT_EQ(selected_chart_keys().size(), 1u);
    EXPECT_EQ(selected_chart_keys()[0].shape_id, chart->id);
    // Where the frame is drawn: the group at 100, 50 pt, at 1 px per pt with
    // the slide's origin at 320, 230 px; the window reaches the grips' 16 px
    // beyond the frame, and 2 px more.
    const pw::Rect at = *pw::GetWindowRect(overlay_hwnd());
    EXPECT_EQ(at.left, 420 - 16 - 2);
    EXPECT_LE(at.top, 280 - 16 - 2);

    // A press on bare slide ends the overlay's selection.
    const pw::Point bare = sim::ppt::slide_to_screen(*app, 700, 450);
    pw::InjectMouse(pw::WM_LBUTTONDOWN, bare);
    pw::InjectMouse(pw::WM_LBUTTONUP, bare);
    pw::PumpMessages();
    EXPECT_TRUE(selected_chart_keys().empty());
    EXPECT_FALSE(visible());
}

TEST_F(Overlay, TheWindowReachesTheKnobsRingButItsEmptyMarginIsTheSlides) {
    auto chart = insert_chart();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    app->user_select(*pres, {chart});
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    ASSERT_TRUE(visible());
    // The frame runs from 420, 280 to 1020, 617.5 px; the orientation knob's
    // ring (radius 16 +- 7 px) stands on its top-right corner. Its outer
    // edge, 14 px right of and above the corner, lies beyond the painted
    // frame; a point 8 px left of the frame's left edge, away from its
    // grips, is empty margin.
    const pw::Point ring{1020 + 14, 280 - 14};
    const pw::Point margin{420 - 8, 340};
    const pw::Rect at = *pw::GetWindowRect(overlay_hwnd());
    for (const pw::Point& p : {ring, margin})
        EXPECT_TRUE(p.x >= at.left && p.x < at.right && p.y >= at.top && p.y < at.bottom) << p.x << ", " << p.y;
    EXPECT_EQ(pw::WindowFromPoint(ring), overlay_hwnd());
    const pw::Hwnd under_margin = pw::WindowFromPoint(margin);
    EXPECT_TRUE(under_margin == app->slide_pane || pw::IsChild(app->slide_pane, under_margin));
}

TEST_F(Overlay, TheShownChartFollowsAMoveAShapeAboveItAndItsDeletion) {
    auto chart = insert_chart();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    app->user_select(*pres, {chart});
    auto sync = [] { with_overlay_state([](OverlayState& s) { run_sync(s, "test"); }); };
    auto shown = [] {
        std::optional<RectPt> frame;
        with_overlay_state([&](OverlayState& s) {
            if (s.model) frame = s.model->frame;
        });
        return frame;
    };
    sync();
    ASSERT_EQ(shown(), (RectPt{100, 50, 600, 337.5}));
    const std::uint64_t scans = chart_map().scans;
    // Moved in the host: the same shapes, so the map refreshes its kept
    // entries, and the shown chart takes its place from them in that tick.
    app->user_move(chart, 40, 20);
    sync();
    EXPECT_EQ(shown(), (RectPt{140, 70, 600, 337.5}));
    EXPECT_EQ(chart_map().scans, scans);
    ASSERT_EQ(chart_map_json()["charts"].size(), 1u);
    EXPECT_EQ(chart_map_json()["charts"][0]["bounds_pt"]["left"], 140);
    // A box laid over the chart's middle: a full read, the box covers the
    // chart there and nowhere else.
    auto box = app->add_shape(*slide1, sim::ppt::msoAutoShape, 400, 200, 50, 50);
    sync();
    EXPECT_EQ(chart_map().scans, scans + 1);
    const ChartKey key = *chart_map().entries.front().key;
    EXPECT_TRUE(chart_covered_at_screen_point(sim::ppt::slide_to_screen(*app, 425, 225), key));
    EXPECT_FALSE(chart_covered_at_screen_point(sim::ppt::slide_to_screen(*app, 150, 100), key));
    EXPECT_TRUE(shown().has_value());
    // The chart deleted: gone from the map, and nothing shown.
    app->user_delete({chart});
    sync();
    EXPECT_TRUE(chart_map_json()["charts"].empty());
    EXPECT_FALSE(shown().has_value());
    EXPECT_FALSE(visible());
}

// The frame timer's tick reads the host every time but presents only when
// something it shows changed: a change in the host the add-in hears nothing
// of (no message runs between the ticks) and a notice's end show at the
// next tick all the same.
TEST_F(Overlay, TheFrameTickPresentsOnlyWhatChanged) {
    auto chart = insert_chart();
    auto other = insert_chart();
    app->user_move(other, 0, 400);
    ASSERT_TRUE(install_overlay(app_obj.get()));
    app->user_select(*pres, {chart});
    struct Seen {
        std::uint64_t syncs = 0, presenting = 0;
        std::optional<RectPt> frame;
        std::string chart_ref;
    };
    auto tick = [] {
        (void)handle_overlay_message(overlay_hwnd(), pw::WM_TIMER, kFrameTimer, 0);
        Seen seen;
        (void)read_overlay_state([&](const OverlayState& s) {
            seen = Seen{s.syncs, s.presenting_syncs, std::nullopt, ""};
            if (s.model) seen.frame = s.model->frame, seen.chart_ref = s.model->chart_ref;
        });
        return seen;
    };
    (void)tick();
    const Seen settled = tick();
    ASSERT_TRUE(settled.frame.has_value());
    for (int i = 0; i < 3; ++i) {
        const Seen idle = tick();
        EXPECT_EQ(idle.syncs, settled.syncs + std::uint64_t(i) + 1);
        EXPECT_EQ(idle.presenting, settled.presenting);
    }
    const std::string first_ref = settled.chart_ref;
    struct Change {
        const char* what;
        std::function<void()> make;
        std::function<bool(const Seen&)> shown;
    };
    const std::vector<Change> changes = {
        {"moved", [&] { app->user_move(chart, 40, 20); },
         [](const Seen& s) { return s.frame && s.frame->left == 140 && s.frame->top == 70; }},
        {"resized", [&] { app->user_resize(chart, 300, 200); },
         [](const Seen& s) { return s.frame && s.frame->width == 300 && s.frame->height == 200; }},
        {"notice", [&] { show_refused_change(first_ref, "the shape is locked"); },
         [&](const Seen&) { return refused_change_notice(first_ref).has_value(); }},
        {"notice ended", [&] { clock_.advance_ms(7000); },
         [&](const Seen&) { return !refused_change_notice(first_ref).has_value(); }},
        {"selection", [&] { app->user_select(*pres, {other}); },
         [&](const Seen& s) { return !s.chart_ref.empty() && s.chart_ref != first_ref; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const Seen before = tick();
        change.make();
        const Seen after = tick();
        EXPECT_EQ(after.presenting, before.presenting + 1);
        EXPECT_TRUE(change.shown(after));
        // Then still again (a new chart's reads settle within a tick).
        const Seen settled_again = (tick(), tick());
        EXPECT_EQ(tick().presenting, settled_again.presenting);
    }
}

TEST_F(Overlay, ACopyTheHostMadeGetsItsOwnRefAfterTheTickInTheHostsUndoEntry) {
    auto chart = insert_chart();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    const std::string ref = "pptcom:" + chart->tags.get("KGNATIVEID");
    // The host's own copy (tags and all), 10 pt right of and below it.
    auto copy = app->duplicate_shape(chart);
    const auto undo = app->undo_entries_started;
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    // The tick only noticed the copy: nothing of the host's changed yet.
    EXPECT_EQ(copy->tags.get("KGNATIVEID"), chart->tags.get("KGNATIVEID"));
    ASSERT_EQ(chart_map().copies.size(), 1u);
    EXPECT_EQ(chart_map().copies[0].shape_id, copy->id);
    EXPECT_EQ(chart_map().copies[0].dx, 10);
    EXPECT_EQ(chart_map().copies[0].dy, 10);
    pw::PumpMessages();
    // The copy (the higher shape id) has its own id; the original keeps its ref.
    EXPECT_EQ("pptcom:" + chart->tags.get("KGNATIVEID"), ref);
    const std::string renewed = "pptcom:" + copy->tags.get("KGNATIVEID");
    EXPECT_NE(renewed, ref);
    EXPECT_EQ(parse_json(copy->tags.get("KGNATIVEDOC"))->value("id", ""), copy->tags.get("KGNATIVEID"));
    EXPECT_TRUE(logged("INFO shape " + std::to_string(copy->id) + " is a copy of " + ref + "; it gets its own ref " +
                       renewed + " (0120)"));
    EXPECT_EQ(app->undo_entries_started, undo);
    EXPECT_TRUE(chart_map().copies.empty());
    const Json charts = chart_map_json()["charts"];
    ASSERT_EQ(charts.size(), 2u);
    EXPECT_NE(charts[0]["chart_ref"], charts[1]["chart_ref"]);
    // Read again from the top: no copies left.
    invalidate_chart_map();
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    EXPECT_TRUE(chart_map().copies.empty());
}

// A chart left with its link's range after its partner went (deleted in the
// host, outside the add-in), then copied by the host: the adopted copy joins
// the link it brought along, and the link is settled between the two, so
// both take the range of their own data, in the host's undo entry.
TEST_F(Overlay, AnAdoptedCopyJoinsTheScaleLinkItBroughtAlong) {
    auto insert = [&](double scale, double left) {
        Json doc = *chart::default_document_for_type("stackedBar");
        for (auto& row : doc["seriesData"])
            for (auto& cell : row)
                if (cell.is_number()) cell = cell.get<double>() * scale;
        doc["canvas"] = Json{{"width", 300}, {"height", 300}};
        InsertOptions options;
        options.document = doc;
        options.position = std::pair{left, 20.0};
        auto r = insert_native_chart(app_obj.get(), options);
        EXPECT_TRUE(r.ok());
        return r.ok() ? r->chart_ref : std::string();
    };
    auto group_of = [&](const std::string& ref) -> sim::ppt::ShapePtr {
        for (const auto& s : slide1->shapes)
            if ("pptcom:" + s->tags.get("KGNATIVEID") == ref) return s;
        return nullptr;
    };
    auto link_of = [](const sim::ppt::ShapePtr& group) { return parse_json(group->tags.get("KGNATIVEDOC"))->value("scaleLink", Json()); };
    const std::string small = insert(1, 20), big = insert(40, 360);
    ASSERT_TRUE(link_chart_scales(app_obj.get(), {small, big}).ok());
    const Json stale = link_of(group_of(small));
    ASSERT_TRUE(stale.is_object());
    app->user_delete({group_of(big)});
    ASSERT_TRUE(install_overlay(app_obj.get()));
    auto copy = app->duplicate_shape(group_of(small));
    const auto undo = app->undo_entries_started;
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    pw::PumpMessages();
    const std::string copy_ref = "pptcom:" + slide1->shapes.back()->tags.get("KGNATIVEID");
    ASSERT_NE(copy_ref, small) << "the copy has its own ref";
    const Json source_link = link_of(group_of(small)), copy_link = link_of(group_of(copy_ref));
    EXPECT_EQ(copy_link["id"], stale["id"]) << "the copy keeps the link";
    EXPECT_EQ(copy_link["range"], source_link["range"]);
    EXPECT_NE(source_link["range"], stale["range"]) << "the big chart's range is gone from the link";
    EXPECT_EQ(app->undo_entries_started, undo);
}

TEST_F(Overlay, MatchSizeGivesEveryHeldChartTheFirstOnesWidthHeightOrBoth) {
    auto first = insert_chart();
    Json small = *chart::default_document_for_type("stackedBar");
    small["canvas"] = Json{{"width", 400}, {"height", 300}};
    InsertOptions options;
    options.position = std::pair{20.0, 400.0};
    options.document = small;
    ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
    auto second = slide1->shapes.back();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    auto frame_of = [&](const sim::ppt::ShapePtr& group) {
        return *read_chart_frame(app->object_of(group).get());
    };
    auto match = [](MatchSizeMode mode) {
        std::optional<Json> record;
        with_overlay_state([&](OverlayState& s) { record = match_size(s, mode); });
        return record;
    };
    // One chart held: nothing happens.
    select_chart(*shape_chart_key(app->object_of(first).get()));
    EXPECT_FALSE(match(MatchSizeMode::width));
    const ChartFrame reference = frame_of(first), before = frame_of(second);
    ASSERT_NE(reference.width, before.width);
    ASSERT_NE(reference.height, before.height);
    select_charts({*shape_chart_key(app->object_of(first).get()), *shape_chart_key(app->object_of(second).get())});
    // Width only: the second chart takes the first one's width in one undo
    // entry, its place and height kept.
    const auto undo = app->undo_entries_started;
    const std::optional<Json> width = match(MatchSizeMode::width);
    ASSERT_TRUE(width);
    EXPECT_EQ((*width)["match"], "Width");
    EXPECT_EQ((*width)["changed"], 1);
    EXPECT_EQ((*width)["results"].size(), 1u);
    EXPECT_FALSE(width->contains("error"));
    EXPECT_EQ(app->undo_entries_started, undo + 1);
    second = slide1->shapes.back();
    const ChartFrame widened = frame_of(second);
    EXPECT_NEAR(widened.width, reference.width, 0.01);
    EXPECT_NEAR(widened.height, before.height, 0.01);
    EXPECT_NEAR(widened.left, before.left, 0.01);
    EXPECT_NEAR(widened.top, before.top, 0.01);
    // Both: the height follows; the width already matches. Asked again,
    // nothing changes and no undo entry starts.
    select_charts({*shape_chart_key(app->object_of(first).get()), *shape_chart_key(app->object_of(second).get())});
    EXPECT_EQ((*match(MatchSizeMode::both))["changed"], 1);
    second = slide1->shapes.back();
    EXPECT_NEAR(frame_of(second).height, reference.height, 0.01);
    select_charts({*shape_chart_key(app->object_of(first).get()), *shape_chart_key(app->object_of(second).get())});
    const auto settled = app->undo_entries_started;
    const std::optional<Json> again = match(MatchSizeMode::height);
    EXPECT_EQ((*again)["changed"], 0);
    EXPECT_FALSE(again->contains("results"));
    EXPECT_EQ(app->undo_entries_started, settled);
}

// Three charts of three sizes held: Same size gives both others the first
// one's width and height in one undo entry, each kept in its place.
TEST_F(Overlay, MatchSizeOfThreeChartsChangesEveryOtherChart) {
    auto first = insert_chart();
    for (const auto& [left, width, height] : {std::tuple{20.0, 400, 300}, std::tuple{500.0, 250, 420}}) {
        Json doc = *chart::default_document_for_type("stackedBar");
        doc["canvas"] = Json{{"width", width}, {"height", height}};
        InsertOptions options;
        options.position = std::pair{left, 400.0};
        options.document = doc;
        ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
    }
    ASSERT_TRUE(install_overlay(app_obj.get()));
    // The charts on the slide by their place, left to right.
    auto frames = [&] {
        std::vector<ChartFrame> out;
        for (const auto& shape : slide1->shapes)
            if (auto frame = read_chart_frame(app->object_of(shape).get())) out.push_back(*frame);
        std::sort(out.begin(), out.end(), [](const ChartFrame& a, const ChartFrame& b) { return a.left < b.left; });
        return out;
    };
    const std::vector<ChartFrame> before = frames();
    ASSERT_EQ(before.size(), 3u);
    const ChartFrame reference = before[1];  // the first chart, at 100 pt
    ASSERT_NEAR(reference.left, 100.0, 0.01);
    std::vector<ChartKey> keys;
    for (const auto& shape : slide1->shapes)
        if (auto key = shape_chart_key(app->object_of(shape).get())) keys.push_back(*key);
    ASSERT_EQ(keys.size(), 3u);
    ASSERT_EQ(*shape_chart_key(app->object_of(first).get()), keys.front());
    select_charts(keys);
    const auto undo = app->undo_entries_started;
    std::optional<Json> record;
    with_overlay_state([&](OverlayState& s) { record = match_size(s, MatchSizeMode::both); });
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["match"], "Both");
    EXPECT_EQ((*record)["changed"], 2);
    EXPECT_EQ((*record)["results"].size(), 2u);
    EXPECT_EQ(app->undo_entries_started, undo + 1);
    const std::vector<ChartFrame> after = frames();
    ASSERT_EQ(after.size(), 3u);
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(after[i].width, reference.width, 0.01);
        EXPECT_NEAR(after[i].height, reference.height, 0.01);
        EXPECT_NEAR(after[i].left, before[i].left, 0.01);
        EXPECT_NEAR(after[i].top, before[i].top, 0.01);
    }
}

TEST_F(Overlay, OnlyTheWindowsSelectionChangeEventFollowsAsASelectionChange) {
    auto chart = insert_chart();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    app->user_select(*pres, {chart});
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    ASSERT_EQ(selected_chart_keys().size(), 1u);
    // The step's own checks of an unchanged read, beside the sync's.
    auto self_checks = [] {
        const auto& steps = perf_table().steps;
        const auto at = steps.find("follow.self_check");
        return at == steps.end() ? std::uint64_t(0) : at->second.runs;
    };
    auto event = [&](pw::WParam id) {
        const std::uint64_t before = self_checks();
        pw::PostMessage(overlay_hwnd(), kOverlayEvent, id, 0);
        pw::PumpMessages();
        return self_checks() - before;
    };
    // The sync after the event checks as well: the event's own follow adds one.
    (void)event(2018);  // the first settles what the take-over left
    const std::uint64_t plain = event(2018), change = event(2001);
    EXPECT_EQ(plain, 1u);
    EXPECT_EQ(change, 2u);
}

TEST_F(Overlay, TheChartsFramesAreTheirFrameItemsNotTheirGroups) {
    // A legend placed outside the chart, left of it: the group reaches
    // beyond the chart's frame.
    auto wide = insert_chart_with_legend_on_slide();
    ASSERT_TRUE(wide);
    auto plain = insert_chart();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    auto frame_of = [&](const sim::ppt::ShapePtr& group) {
        const ChartFrame f = *read_chart_frame(app->object_of(group).get());
        return RectPt{f.left, f.top, f.width, f.height};
    };
    const RectPt frame = frame_of(wide);
    ASSERT_LT(wide->left + 20, frame.left) << "the legend lies outside the frame";
    const ChartKey keys[] = {*shape_chart_key(app->object_of(wide).get()), *shape_chart_key(app->object_of(plain).get())};
    // Shown alone, from the tick's fresh map and from a read of its own.
    for (bool fresh : {true, false}) {
        select_chart(keys[0]);
        if (fresh) invalidate_chart_map();
        with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
        with_overlay_state([&](OverlayState& s) {
            ASSERT_TRUE(s.model) << fresh;
            EXPECT_EQ(s.model->frame, frame) << fresh;
            EXPECT_EQ(s.model->model->left_pt, frame.left) << fresh;
            EXPECT_EQ(s.model->model->top_pt, frame.top) << fresh;
        });
    }
    // Held with another: every held chart's frame is its frame item.
    select_charts({keys[0], keys[1]});
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    with_overlay_state([&](OverlayState& s) {
        ASSERT_EQ(s.other_charts.size(), 2u);
        EXPECT_EQ(s.other_charts[0].frame, frame);
        EXPECT_EQ(s.other_charts[1].frame, frame_of(plain));
    });
}

TEST_F(Overlay, ARightPressOnTheLegendOutsideOpensItsMenuWhereverItIsReleased) {
    // The legend placed on the slide left of the chart: the slide pane takes
    // a press there, the mouse hook the chart's. Released over the overlay
    // (the pointer moved onto the chart meanwhile), the press's menu opens,
    // once; the next right-click, on the overlay alone, opens its own.
    auto chart = insert_chart_with_legend_on_slide();
    ASSERT_TRUE(chart);
    ASSERT_TRUE(install_overlay(app_obj.get()));
    app->user_select(*pres, {chart});
    // The first sync puts the legend's shapes at their slide place; the
    // one it asks for shows the chart as it then stands.
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    pw::PumpMessages();
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    const auto centres = element_centres(64);
    auto centre_of = [&](std::string_view prefix) -> std::optional<std::pair<std::string, pw::Point>> {
        for (const auto& c : centres)
            if (c.first.starts_with(prefix)) return c;
        return std::nullopt;
    };
    const auto legend = centre_of("legendText-"), bar = centre_of("segment-");
    ASSERT_TRUE(legend && bar);
    ASSERT_EQ(pw::WindowFromPoint(legend->second), app->slide_pane);
    ASSERT_EQ(pw::WindowFromPoint(bar->second), overlay_hwnd());
    std::vector<std::string> menus;
    set_overlay_menu_popup({[&](const OverlayPopupMenu&) -> std::optional<std::size_t> {
                                const Json menu = chart_menu_report();
                                menus.push_back(menu.value("element", Json("-")).is_string()
                                                    ? menu["element"].get<std::string>()
                                                    : std::string("(chart)"));
                                return std::nullopt;
                            },
                            {}});
    inject_mouse(pw::WM_MOUSEMOVE, legend->second);
    inject_mouse(pw::WM_RBUTTONDOWN, legend->second);
    inject_mouse(pw::WM_MOUSEMOVE, bar->second);
    inject_mouse(pw::WM_RBUTTONUP, bar->second);
    EXPECT_EQ(menus, (std::vector<std::string>{legend->first}));
    for (std::uint32_t m : {pw::WM_RBUTTONDOWN, pw::WM_RBUTTONUP}) inject_mouse(m, bar->second);
    EXPECT_EQ(menus, (std::vector<std::string>{legend->first, bar->first}));
}

TEST_F(Overlay, ARightClickOnSeveralHeldChartsOffersMatchSize) {
    auto first = insert_chart();
    Json small = *chart::default_document_for_type("stackedBar");
    small["canvas"] = Json{{"width", 400}, {"height", 300}};
    InsertOptions options;
    options.position = std::pair{20.0, 400.0};
    options.document = small;
    ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
    auto second = slide1->shapes.back();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    const double width = read_chart_frame(app->object_of(first).get())->width;
    // The kit's popup as the COM server lends it: what it was asked to show,
    // and the row the user picks (none: dismissed).
    struct Asked {
        std::string title;
        std::vector<std::string> labels;
        pw::Rect anchor;
        double scale = 0;
        pw::Hwnd owner = 0;
        bool modal = false;
    };
    std::vector<Asked> asked;
    std::optional<std::size_t> pick;
    set_overlay_menu_popup({[&](const OverlayPopupMenu& menu) {
                                std::vector<std::string> labels;
                                for (const auto& item : menu.items) labels.push_back(item.label);
                                asked.push_back({menu.title, labels, menu.anchor, menu.scale, menu.owner, modal_popup_flag_tls()});
                                return menu.title == "Match size" ? pick : std::nullopt;
                            },
                            {}});
    auto right_click = [&](const sim::ppt::ShapePtr& chart) {
        const ChartFrame f = *read_chart_frame(app->object_of(chart).get());
        const pw::Point at = sim::ppt::slide_to_screen(*app, f.left + 50, f.top + 50);
        for (std::uint32_t m : {pw::WM_MOUSEMOVE, pw::WM_RBUTTONDOWN, pw::WM_RBUTTONUP}) {
            pw::InjectMouse(m, at);
            pw::PumpMessages();
        }
        return at;
    };
    const ChartKey keys[] = {*shape_chart_key(app->object_of(first).get()), *shape_chart_key(app->object_of(second).get())};
    select_charts({keys[0], keys[1]});
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    // On the shown chart (the overlay's window) and on the other held chart
    // (the slide pane, through the mouse hook): the same popup at the press
    // point, owned by the host's main window; dismissed, nothing changes.
    const auto undo = app->undo_entries_started;
    const pw::Point on_shown = right_click(second), on_other = right_click(first);
    ASSERT_EQ(asked.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const pw::Point at = i == 0 ? on_shown : on_other;
        EXPECT_EQ(asked[i].title, "Match size");
        EXPECT_EQ(asked[i].labels, (std::vector<std::string>{"Same width", "Same height", "Same size"}));
        EXPECT_EQ(asked[i].anchor, (pw::Rect{at.x, at.y, at.x + 1, at.y + 1})) << i;
        EXPECT_EQ(asked[i].scale, 1);
        EXPECT_EQ(asked[i].owner, app->main_window);
        EXPECT_TRUE(asked[i].modal) << "the overlay leaves the popup the keys and the mouse";
    }
    EXPECT_EQ(app->undo_entries_started, undo);
    EXPECT_EQ(selected_chart_keys().size(), 2u);
    // "Same width" picked: both charts take the first one's width.
    pick = 0;
    right_click(second);
    ASSERT_EQ(asked.size(), 3u);
    Json resized;
    with_overlay_state([&](OverlayState& s) { resized = s.controller.last_resize_result; });
    EXPECT_EQ(resized["match"], "Width");
    EXPECT_EQ(resized["changed"], 1);
    EXPECT_NEAR(read_chart_frame(app->object_of(slide1->shapes.back()).get())->width, width, 0.01);
    // One chart held: a right-click opens the chart's own menu instead.
    select_charts({*shape_chart_key(app->object_of(first).get())});
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    right_click(first);
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[3].title, "Chart menu");
    EXPECT_TRUE(chart_menu_report().is_null()) << "closed with its popup";
    set_overlay_menu_popup({});
}

TEST_F(Overlay, APressOnAHeldChartNotShownMovesThemAllOrSelectsItAlone) {
    const std::vector<sim::ppt::ShapePtr> charts = insert_overlapping_charts();
    ASSERT_EQ(charts.size(), 2u);
    const sim::ppt::ShapePtr first = charts[0], second = charts[1];
    const ChartKey keys[] = {*shape_chart_key(app->object_of(first).get()), *shape_chart_key(app->object_of(second).get())};
    // On the slide pane (the mouse hook's): a press on the held chart not
    // shown makes it the chart shown, both stay held, and a travel of (20,
    // 10) pixels moves both charts by the same offset.
    select_charts({keys[0], keys[1]});
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    ASSERT_EQ(shown_chart_key(), keys[1]);
    std::optional<pw::Point> at = pane_point_on(keys[0]);
    ASSERT_TRUE(at);
    auto [x0, y0] = chart_corner(first);
    auto [x1, y1] = chart_corner(second);
    inject_mouse(pw::WM_MOUSEMOVE, *at);
    inject_mouse(pw::WM_LBUTTONDOWN, *at);
    EXPECT_EQ(shown_chart_key(), keys[0]) << "the pressed chart is the one shown";
    EXPECT_EQ(selected_chart_keys().size(), 2u) << "the press keeps both held";
    inject_mouse(pw::WM_MOUSEMOVE, {at->x + 10, at->y + 5});
    inject_mouse(pw::WM_MOUSEMOVE, {at->x + 20, at->y + 10});
    inject_mouse(pw::WM_LBUTTONUP, {at->x + 20, at->y + 10});
    const auto [u0, v0] = chart_corner(first);
    const auto [u1, v1] = chart_corner(second);
    EXPECT_GT(u0 - x0, 0);
    EXPECT_GT(v0 - y0, 0);
    EXPECT_NEAR(u1 - x1, u0 - x0, 0.01);
    EXPECT_NEAR(v1 - y1, v0 - y0, 0.01);
    clock_.advance_ms(1000);  // the next press is no double-click

    // On the overlay's window over it (the shown chart's grips and knobs
    // reach past its frame), and on the pane: a press that never travels
    // selects the pressed chart alone, and nothing moves.
    for (bool on_overlay : {true, false}) {
        SCOPED_TRACE(on_overlay ? "overlay window" : "slide pane");
        const ChartKey pressed = keys[on_overlay ? 1 : 0], other = keys[on_overlay ? 0 : 1];
        select_charts({pressed, other});
        with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
        ASSERT_EQ(shown_chart_key(), other);
        at = pane_point_on(pressed);
        ASSERT_TRUE(at);
        std::tie(x0, y0) = chart_corner(first);
        std::tie(x1, y1) = chart_corner(second);
        if (on_overlay) {
            post_to_overlay(pw::WM_LBUTTONDOWN, *at);
            EXPECT_EQ(shown_chart_key(), pressed);
            EXPECT_EQ(selected_chart_keys().size(), 2u);
            with_overlay_state([&](OverlayState& s) { EXPECT_EQ(s.controller.chart_move, overlay::ChartMoveState::Pressed); });
            post_to_overlay(pw::WM_LBUTTONUP, *at);
        } else {
            inject_mouse(pw::WM_LBUTTONDOWN, *at);
            inject_mouse(pw::WM_LBUTTONUP, *at);
        }
        with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
        EXPECT_EQ(selected_chart_keys(), (std::vector<ChartKey>{pressed}));
        EXPECT_EQ(shown_chart_key(), pressed);
        EXPECT_EQ(chart_corner(first), (std::pair{x0, y0}));
        EXPECT_EQ(chart_corner(second), (std::pair{x1, y1}));
        clock_.advance_ms(1000);
    }
}

TEST_F(Overlay, ACtrlOrShiftPressOnAHeldChartTogglesItOutOrMovesThemAll) {
    const std::vector<sim::ppt::ShapePtr> charts = insert_overlapping_charts();
    ASSERT_EQ(charts.size(), 2u);
    const ChartKey keys[] = {*shape_chart_key(app->object_of(charts[0]).get()),
                             *shape_chart_key(app->object_of(charts[1]).get())};
    auto corners = [&] { return std::pair{chart_corner(charts[0]), chart_corner(charts[1])}; };
    // The controller reads the keys of the simulated keyboard, as the
    // add-in's platform reads the system's.
    with_overlay_state([](OverlayState& s) {
        s.controller.hooks.modifiers_at = [](std::int32_t, std::int32_t) {
            return (pw::GetKeyState(pw::VK_CONTROL) ? overlay::kCtrl : 0u) |
                   (pw::GetKeyState(pw::VK_SHIFT) ? overlay::kShift : 0u);
        };
    });
    // The keys held down around `body`, let go after it.
    auto holding = [](std::uint32_t key, const std::function<void()>& body) {
        pw::InjectKey(key, true);
        body();
        pw::InjectKey(key, false);
        pw::PumpMessages();
    };
    // Released where it was pressed (on the slide pane through the mouse
    // hook, and on the overlay's window over it), with Ctrl or Shift held:
    // the pressed chart leaves the selection, the other stays held, nothing
    // moves or is written. The host saw neither the press nor the release
    // (its own press would have selected the pressed chart alone).
    struct Click {
        std::uint32_t key;
        bool on_overlay;
    } clicks[] = {{pw::VK_CONTROL, false}, {pw::VK_SHIFT, false}, {pw::VK_CONTROL, true}};
    for (const Click& k : clicks) {
        SCOPED_TRACE(std::string(k.key == pw::VK_CONTROL ? "ctrl" : "shift") + (k.on_overlay ? " on the overlay" : " on the pane"));
        const ChartKey pressed = keys[k.on_overlay ? 1 : 0], other = keys[k.on_overlay ? 0 : 1];
        select_charts({pressed, other});
        with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
        ASSERT_EQ(shown_chart_key(), other);
        const std::optional<pw::Point> at = pane_point_on(pressed);
        ASSERT_TRUE(at);
        const auto before = corners();
        const auto undo = app->undo_entries_started;
        holding(k.key, [&] {
            if (k.on_overlay) {
                post_to_overlay(pw::WM_LBUTTONDOWN, *at);
                post_to_overlay(pw::WM_LBUTTONUP, *at);
            } else {
                inject_mouse(pw::WM_LBUTTONDOWN, *at);
                inject_mouse(pw::WM_LBUTTONUP, *at);
            }
        });
        with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
        EXPECT_EQ(selected_chart_keys(), (std::vector<ChartKey>{other}));
        EXPECT_EQ(shown_chart_key(), other);
        EXPECT_EQ(corners(), before);
        EXPECT_EQ(app->undo_entries_started, undo);
        clock_.advance_ms(1000);  // the next press is no double-click
    }

    // A travel from the chart not shown (held with the shown one, or not
    // yet held: the press adds it): with Ctrl (the copy key) both charts are
    // copied, the originals staying; with Shift both move. Either is one
    // undo entry.
    struct Drag {
        std::uint32_t key;
        bool held, copy;
    } drags[] = {{pw::VK_CONTROL, true, true}, {pw::VK_SHIFT, true, false}, {pw::VK_CONTROL, false, true},
                 {pw::VK_SHIFT, false, false}};
    for (const Drag& d : drags) {
        SCOPED_TRACE(std::string(d.copy ? "ctrl" : "shift") + (d.held ? " on a held chart" : " adding a chart"));
        // The first chart clicked, then the second one added: it is shown.
        select_charts({keys[0]});
        with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
        select_charts(d.held ? std::vector<ChartKey>{keys[0], keys[1]} : std::vector<ChartKey>{keys[1]});
        with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
        ASSERT_EQ(shown_chart_key(), keys[1]);
        const std::optional<pw::Point> at = pane_point_on(keys[0]);
        ASSERT_TRUE(at);
        const auto before = corners();
        const std::size_t shapes = slide1->shapes.size();
        const auto undo = app->undo_entries_started;
        holding(d.key, [&] {
            inject_mouse(pw::WM_MOUSEMOVE, *at);
            inject_mouse(pw::WM_LBUTTONDOWN, *at);
            inject_mouse(pw::WM_MOUSEMOVE, {at->x + 10, at->y + 5});
            inject_mouse(pw::WM_MOUSEMOVE, {at->x + 20, at->y + 10});
            inject_mouse(pw::WM_LBUTTONUP, {at->x + 20, at->y + 10});
        });
        Json result;
        with_overlay_state([&](OverlayState& s) { result = s.controller.last_move_result; });
        EXPECT_EQ(result["copy"], d.copy) << result.dump();
        EXPECT_EQ(app->undo_entries_started, undo + 1);
        if (d.copy) {
            EXPECT_EQ(slide1->shapes.size(), shapes + 2);
            EXPECT_EQ(corners(), before);
        } else {
            EXPECT_EQ(slide1->shapes.size(), shapes);
            const auto after = corners();
            const double dx = after.first.first - before.first.first, dy = after.first.second - before.first.second;
            EXPECT_TRUE(dx > 0 || dy > 0);
            EXPECT_NEAR(after.second.first - before.second.first, dx, 0.01);
            EXPECT_NEAR(after.second.second - before.second.second, dy, 0.01);
        }
        clock_.advance_ms(1000);
    }
}

TEST_F(Overlay, WorksPerMonitorAwareWhateverTheCallersDpiContext) {
    // PowerPoint's windows on a 150 % monitor, its thread system aware at
    // 96 dpi just now (as a dialog of another add-in may leave it).
    for (pw::Hwnd h : {app->main_window, app->slide_pane}) pw::SetWindowDpi(h, 144);
    auto chart = insert_chart();
    const pw::DpiAwarenessScope caller(pw::DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
    ASSERT_TRUE(install_overlay(app_obj.get()));
    EXPECT_EQ(pw::GetThreadDpiAwarenessContext(), pw::DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
    EXPECT_EQ(pw::GetWindowDpiAwarenessContext(overlay_hwnd()), pw::DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    app->user_select(*pres, {chart});
    pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
    clock_.advance_ms(20);
    pw::PumpMessages();
    ASSERT_TRUE(visible());
    EXPECT_EQ(pw::GetThreadDpiAwarenessContext(), pw::DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
    // In physical pixels the frame lies where the chart's corner is on
    // screen, not at 96/144 of it: the window reaches 16 x 1.5 px out for
    // the grips and 3 px more (above, the orientation knob's ring reaches
    // further, and the slide pane's top edge clips it).
    const pw::DpiAwarenessScope physical(pw::DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const pw::Point corner = sim::ppt::slide_to_screen(*app, 100, 50);
    const pw::Rect at = *pw::GetWindowRect(overlay_hwnd());
    EXPECT_EQ(at.left, corner.x - 24 - 3);
    EXPECT_LE(at.top, corner.y - 20);
    EXPECT_GE(at.top, corner.y - 40);
}

TEST_F(Overlay, ChartsSelectedWithOtherShapesLeaveOnlyTheOthersSelected) {
    auto chart = add_chart(slide1, "c1");
    auto box = app->add_shape(*slide1, sim::ppt::msoTextBox, 600, 50, 100, 40);
    app->user_select(*pres, {chart, box});
    EXPECT_FALSE(follow_selection(app_obj.get(), true));
    ASSERT_EQ(pres->selection.size(), 1u);
    EXPECT_EQ(pres->selection[0], box);
    EXPECT_TRUE(selected_chart_keys().empty());
    EXPECT_TRUE(logged("INFO desync_fixed cause=mixed_selection charts=" + std::to_string(chart->id) + " fixed=false"));

    // Only the chart: taken over; the same read again changes nothing.
    app->user_select(*pres, {chart});
    EXPECT_TRUE(follow_selection(app_obj.get(), true));
    EXPECT_TRUE(pres->selection.empty());
    EXPECT_FALSE(follow_selection(app_obj.get(), true));
    EXPECT_EQ(selected_chart_keys().size(), 1u);
    reset_selection_follower();
}

TEST_F(Overlay, WakingWithoutAnOverlayDoesNothingAndTeardownTwiceIsHarmless) {
    wake_overlay();
    EXPECT_EQ(pw::QueuedMessages(), 0u);
    ASSERT_TRUE(install_overlay(app_obj.get()));
    wake_overlay();
    wake_overlay();
    EXPECT_TRUE(pw::HasWindowTimer(overlay_hwnd(), kFrameTimer));
    EXPECT_EQ(pw::pending_timers(), 1u);
    destroy_overlay();
    destroy_overlay();
    EXPECT_EQ(overlay_hwnd(), pw::Hwnd(0));
    EXPECT_EQ(pw::pending_timers(), 0u);
}

// A selected axis break is named by its place among the drawn breaks,
// which run in value order. An edit elsewhere or a move of the break
// itself (as its drag or an undo makes) keeps the selection; the other
// break moved past it, so that the place names that one, drops it, also
// through the sync after an edit, which puts back a selection it lost.
TEST_F(Overlay, ASelectedAxisBreakGoesOnceItsPlaceNamesAnotherBreak) {
    Json doc = *chart::default_document_for_type("stackedBar");  // values 0 to 40
    doc["axes"]["left"]["breaks"] =
        Json::parse(R"([{"domainStart": 1, "domainEnd": 2}, {"domainStart": 32, "domainEnd": 38}])");
    InsertOptions options;
    options.position = std::pair{100.0, 50.0};
    options.document = doc;
    const auto made = insert_native_chart(app_obj.get(), options);
    ASSERT_TRUE(made.ok());
    const std::string ref = made->chart_ref;
    ASSERT_TRUE(install_overlay(app_obj.get()));
    app->user_select(*pres, {slide1->shapes.back()});
    with_overlay_state([&](OverlayState& s) {
        run_sync(s, "test");
        s.selection = OverlaySelection{ref, "axisBreak-1-axis-mask"};
    });
    struct Step {
        const char* what;
        std::function<void(Json&)> edit;
        bool kept;
    };
    const Step steps[] = {
        {"an edit elsewhere", [](Json& d) { d["bar"]["padding"] = 0.5; }, true},
        {"the break itself moved", [](Json& d) { d["axes"]["left"]["breaks"][1]["domainStart"] = 33; }, true},
        {"the other break moved past it",
         [](Json& d) { d["axes"]["left"]["breaks"][0] = Json::parse(R"({"domainStart": 38.5, "domainEnd": 39.5})"); },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit(doc);
        ASSERT_TRUE(set_native_chart_document(app_obj.get(), ref, doc).ok());
        bool shown = false, kept = false;
        with_overlay_state([&](OverlayState& s) {
            request_sync(s, ref, "test");
            shown = s.model && s.model->model && s.model->model->axis_break;
            kept = s.selection.has_value();
        });
        ASSERT_TRUE(shown);
        EXPECT_EQ(kept, step.kept);
    }
}

TEST_F(Overlay, NothingShowsOverASlideShow) {
    auto chart = add_chart(slide1, "c1");
    ASSERT_TRUE(install_overlay(app_obj.get()));
    select_chart(ChartKey{pres->full_name(), slide1->slide_id, chart->id});
    app->slide_shows = 1;
    std::string reason;
    with_overlay_state([&](OverlayState& s) {
        run_sync(s, "test");
        reason = s.hidden_reason;
    });
    EXPECT_EQ(reason, "slide_show");
    EXPECT_FALSE(visible());
}

TEST_F(Overlay, TheOrientationArrowTurnsTheShownChartBackAndForth) {
    auto chart = insert_chart();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    run_orientation_arrow_command();  // nothing shown: nothing happens
    EXPECT_EQ(parse_json(slide1->shapes.back()->tags.get("KGNATIVEDOC"))->value("orientation", ""), "vertical");
    app->user_select(*pres, {chart});
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    ASSERT_EQ(selected_chart_keys().size(), 1u);
    for (const char* want : {"horizontal", "vertical"}) {
        with_overlay_state([](OverlayState& s) { s.controller.orientation_hover = true; });
        run_orientation_arrow_command();
        bool hot = true;
        with_overlay_state([&](OverlayState& s) { hot = s.controller.orientation_hover; });
        EXPECT_FALSE(hot) << "the arrow is no longer drawn hot";
        const Json doc = *parse_json(slide1->shapes.back()->tags.get("KGNATIVEDOC"));
        EXPECT_EQ(doc.value("orientation", ""), want);
        std::string shown;
        with_overlay_state([&](OverlayState& s) {
            if (s.model) shown = s.model->model->document.value("orientation", "");
        });
        EXPECT_EQ(shown, want) << "the overlay shows the turned chart (its group is a new one)";
    }
}

TEST_F(Overlay, ARightClickOpensTheChartMenuThroughItsMessage) {
    auto chart = insert_chart();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    const pw::Hwnd hwnd = overlay_hwnd();
    pw::PostMessage(hwnd, kOverlayRightClick, 0, 0);
    pw::PumpMessages();
    EXPECT_TRUE(logged("WARN overlay: right-click menu not shown (chart view false, press point false)"));
    app->user_select(*pres, {chart});
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    pw::PostMessage(hwnd, kOverlayRightClick, 0, 0);
    pw::PumpMessages();
    EXPECT_TRUE(logged("WARN overlay: right-click menu not shown (chart view true, press point false)"));
    EXPECT_TRUE(chart_menu_report().is_null());
    // The plot area stands for the chart: the chart's own menu opens in the
    // kit's popup, a context menu at the press point owned by the host's main
    // window, its rows the menu's; a row picked there is written to the
    // chart in one undo entry.
    const pw::Point at = sim::ppt::slide_to_screen(*app, 300, 200);
    std::optional<OverlayPopupMenu> shown;
    Json menu;
    bool modal = false;
    std::optional<std::string> wanted;
    set_overlay_menu_popup({[&](const OverlayPopupMenu& m) -> std::optional<std::size_t> {
                                shown = m;
                                menu = chart_menu_report();
                                modal = modal_popup_flag_tls();
                                for (std::size_t i = 0; i < m.items.size(); ++i)
                                    if (wanted && m.items[i].label == *wanted) return i;
                                return std::nullopt;
                            },
                            {}});
    with_overlay_state([&](OverlayState& s) { s.right_press = RightPress{at, "plotArea"}; });
    pw::PostMessage(hwnd, kOverlayRightClick, 0, 0);
    pw::PumpMessages();
    ASSERT_TRUE(shown && menu.is_object()) << menu.dump();
    EXPECT_TRUE(menu["element"].is_null()) << menu.dump();
    // What it is drawn for, as the host answers.
    const std::optional<std::uint32_t> theme = overlay::platform_office_ui_theme();
    EXPECT_EQ(menu.value("office_theme", Json("absent")), theme ? Json(*theme) : Json(nullptr)) << menu.dump();
    EXPECT_EQ(menu.value("high_contrast", Json("absent")), Json(overlay::platform_high_contrast_colors().has_value()));
    EXPECT_EQ(shown->title, "Chart menu");
    EXPECT_EQ(shown->anchor, (pw::Rect{at.x, at.y, at.x + 1, at.y + 1}));
    EXPECT_EQ(shown->open_point, at);
    EXPECT_EQ(shown->owner, app->main_window);
    EXPECT_TRUE(modal) << "the overlay leaves the popup the keys and the mouse";
    // The popup shows the menu's rows but a separator right before a header.
    const auto [popup_rows, positions] = toolbar::popup_rows_from_menu(menu["rows"].get<std::vector<Json>>());
    ASSERT_EQ(shown->items.size(), popup_rows.size());
    std::optional<std::string> enabled_row;
    for (std::size_t i = 0; i < shown->items.size(); ++i) {
        const Json& row = menu["rows"][positions[i]];
        EXPECT_EQ(shown->items[i].label, row.value("label", "")) << i;
        EXPECT_EQ(shown->items[i].enabled, row.value("enabled", false) && !row.value("header", false)) << i;
        if (shown->items[i].enabled && !enabled_row) enabled_row = shown->items[i].label;
    }
    bool consumed = false;
    with_overlay_state([&](OverlayState& s) { consumed = !s.right_press; });
    EXPECT_TRUE(consumed);
    EXPECT_TRUE(chart_menu_report().is_null()) << "dismissed: closed, nothing chosen";
    EXPECT_TRUE(last_chart_menu_choice().is_null());
    // How each handling ended: the keys every ending has, those of a shown
    // menu, and those of a written edit.
    auto keys_of = [](const Json& o) {
        std::vector<std::string> keys;
        if (o.is_object())
            for (auto it = o.begin(); it != o.end(); ++it) keys.push_back(it.key());
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    const Json dismissed = copy_chart_menu_outcome().value_or(nullptr);
    EXPECT_EQ(keys_of(dismissed),
              (std::vector<std::string>{"at_ms", "chart_ref", "chosen", "closed_ms", "key", "menu_id", "shown"}))
        << dismissed.dump();
    EXPECT_EQ(dismissed.value("shown", false), true);
    EXPECT_TRUE(dismissed["chosen"].is_null() && dismissed["key"].is_null()) << dismissed.dump();
    EXPECT_EQ(dismissed.value("chart_ref", ""), menu.value("chart_ref", "-"));
    ASSERT_TRUE(enabled_row);
    wanted = enabled_row;
    const auto undo = app->undo_entries_started;
    with_overlay_state([&](OverlayState& s) { s.right_press = RightPress{at, std::nullopt}; });
    pw::PostMessage(hwnd, kOverlayRightClick, 0, 0);
    pw::PumpMessages();
    const Json choice = last_chart_menu_choice();
    EXPECT_EQ(choice.value("label", ""), *enabled_row) << choice.dump();
    EXPECT_TRUE(choice["error"].is_null()) << choice.dump();
    EXPECT_EQ(app->undo_entries_started, undo + 1);
    const Json edited = copy_chart_menu_outcome().value_or(nullptr);
    EXPECT_EQ(keys_of(edited), (std::vector<std::string>{"at_ms", "chart_ref", "chosen", "closed_ms", "error", "key",
                                                         "menu_id", "route", "shown", "write_ms", "write_started_ms"}))
        << edited.dump();
    EXPECT_EQ(edited["chosen"].value("label", ""), *enabled_row) << edited.dump();
    EXPECT_TRUE(edited["error"].is_null() && edited["route"].is_string()) << edited.dump();
    EXPECT_GE(edited.value("write_started_ms", 0.0), edited.value("closed_ms", 1.0));
    EXPECT_GE(edited.value("closed_ms", 0.0), edited.value("at_ms", 1.0));
    set_overlay_menu_popup({});
}

TEST_F(Overlay, AReplayedPressEmptiesTheHostsSelectionFirst) {
    auto chart = insert_chart();
    auto box = app->add_shape(*slide1, sim::ppt::msoAutoShape, 700, 400, 50, 50);
    ASSERT_TRUE(install_overlay(app_obj.get()));
    select_charts({*shape_chart_key(app->object_of(chart).get())});
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    // The host still holds a shape when the kept press is replayed: it goes
    // before the press reaches the chart, which stays shown.
    pres->selection = {box};
    const pw::Point at = sim::ppt::slide_to_screen(*app, 300, 200);
    with_overlay_state([&](OverlayState& s) { s.replay_press = StoredPress{at}; });
    pw::PostMessage(overlay_hwnd(), kOverlayReplayPress, 0, 0);
    pw::PumpMessages();
    EXPECT_TRUE(pres->selection.empty());
    bool shown = false, taken = false;
    with_overlay_state([&](OverlayState& s) {
        shown = s.model && s.model->selected;
        taken = !s.replay_press;
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(taken);
    // A controller press that asks for the sync with the host's selection:
    // the effect step posts the same message.
    pres->selection = {box};
    with_overlay_state([](OverlayState& s) {
        s.controller.post_sync = true;
        apply_pointer_effects(s);
        EXPECT_FALSE(s.controller.post_sync);
    });
    pw::PumpMessages();
    EXPECT_TRUE(pres->selection.empty());
}

TEST_F(Overlay, AReplayedPressTakesTheKeysHeldAtIt) {
    const auto targets = shown_chart_element_centres();
    ASSERT_EQ(targets.size(), 2u);
    // One element clicked, then a press on the other kept and replayed when
    // no key is held any more: with Ctrl held at the press it adds to the
    // selection, without it replaces it.
    struct Case {
        std::uint32_t keys;
        std::vector<std::string> selected;
    } cases[] = {
        {0, {targets[1].first}},
        {overlay::kCtrl, {targets[0].first, targets[1].first}},
    };
    for (const Case& c : cases) {
        pw::InjectMouse(pw::WM_LBUTTONDOWN, targets[0].second);
        pw::InjectMouse(pw::WM_LBUTTONUP, targets[0].second);
        pw::PumpMessages();
        clock_.advance_ms(1000);  // no double-click
        with_overlay_state([&](OverlayState& s) { s.replay_press = StoredPress{targets[1].second, c.keys}; });
        pw::PostMessage(overlay_hwnd(), kOverlayReplayPress, 0, 0);
        pw::PumpMessages();
        pw::InjectMouse(pw::WM_LBUTTONUP, targets[1].second);
        pw::PumpMessages();
        std::vector<std::string> ids;
        with_overlay_state([&](OverlayState& s) {
            if (s.selection) ids = s.selection->ids();
        });
        std::sort(ids.begin(), ids.end());
        std::vector<std::string> expected = c.selected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ids, expected) << "keys " << c.keys;
        clock_.advance_ms(1000);
    }
}

TEST_F(Overlay, TheControllersChartTargetsStandAtTheChartsFrame) {
    auto chart = insert_chart();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    const ChartKey key = *shape_chart_key(app->object_of(chart).get());
    select_charts({key});
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    const ChartMap read = chart_map();
    auto entry = std::find_if(read.entries.begin(), read.entries.end(), [&](const ChartMapEntry& e) { return e.key == key; });
    ASSERT_NE(entry, read.entries.end());
    const RectPt group = entry->rect;
    // With a legend outside on the right the group reaches 120 pt beyond
    // the frame; without a readable frame the group stands for it.
    const RectPt inside{group.left, group.top, group.width - 120, group.height};
    struct Case {
        std::optional<RectPt> frame;
        RectPt box;
    } cases[] = {{inside, inside}, {std::nullopt, group}};
    for (const Case& c : cases) {
        ChartMap map = read;
        for (ChartMapEntry& e : map.entries)
            if (e.key == key) e.frame = c.frame;
        set_chart_map(map);
        const pw::Point centre = sim::ppt::slide_to_screen(*app, c.box.left + c.box.width / 2, c.box.top + c.box.height / 2);
        with_overlay_state([&](OverlayState& s) {
            place_overlay_controller(s);
            overlay::SlideHost& host = *s.controller.slide_host;
            const chart::Rect want{c.box.left, c.box.top, c.box.width, c.box.height};
            const auto held = host.selected_charts();
            ASSERT_EQ(held.size(), 1u);
            EXPECT_EQ(held[0].box, want) << (c.frame ? "frame" : "group");
            const auto under = host.chart_at_point(centre.x, centre.y, 0);
            ASSERT_TRUE(under);
            EXPECT_EQ(under->box, want) << (c.frame ? "frame" : "group");
            EXPECT_EQ(under->identity, held[0].identity);
        });
    }
}

TEST_F(Overlay, AStillPointerIsHoveredAgainOnInput) {
    const auto targets = shown_chart_element_centres();
    ASSERT_EQ(targets.size(), 2u);
    auto hovered = [] {
        std::optional<std::string> id;
        with_overlay_state([&](OverlayState& s) { id = s.controller.hovered_element_id; });
        return id;
    };
    // The pointer is somewhere else without a move reaching the overlay:
    // the input message's hover step, and the frame tick's, find what lies
    // there.
    for (const bool tick : {false, true}) {
        pw::InjectMouse(pw::WM_MOUSEMOVE, targets[0].second);
        pw::PumpMessages();
        ASSERT_EQ(hovered(), targets[0].first);
        pw::SetCursorPos(targets[1].second);
        if (tick) {
            keep_overlay_awake();
            clock_.advance_ms(20);
        } else {
            pw::PostMessage(overlay_hwnd(), kOverlayInput, 0, 0);
        }
        pw::PumpMessages();
        EXPECT_EQ(hovered(), targets[1].first) << (tick ? "frame tick" : "input");
    }
}

// A hover that moves repaints only the region it touched, and that region
// repaint leaves the bytes a whole new frame of the same state has.
TEST_F(Overlay, AMovedHoverRepaintsItsRegionToTheBytesOfAWholeFrame) {
    const auto targets = shown_chart_element_centres();
    ASSERT_EQ(targets.size(), 2u);
    const pw::Hwnd hwnd = overlay_hwnd();
    pw::InjectMouse(pw::WM_MOUSEMOVE, targets[0].second);
    pw::PumpMessages();
    const pw::Rect at = *pw::GetWindowRect(hwnd);
    pw::InjectMouse(pw::WM_MOUSEMOVE, targets[1].second);
    pw::PumpMessages();
    ASSERT_EQ(*pw::GetWindowRect(hwnd), at) << "the window kept its place";
    const std::uint64_t whole = std::uint64_t(at.right - at.left) * std::uint64_t(at.bottom - at.top);
    auto painted = [] {
        std::uint64_t pixels = 0;
        with_overlay_state([&](OverlayState& s) { pixels = s.frames.stats().pixels; });
        return pixels;
    };
    EXPECT_GT(painted(), 0u);
    EXPECT_LT(painted(), whole) << "a region, not the frame";
    const auto partial = pw::LayeredFrameOf(hwnd);
    // Hidden, the window is painted whole at the next paint.
    pw::ShowWindow(hwnd, false);
    with_overlay_state([](OverlayState& s) {
        s.painted_items.reset();
        present_overlay(s);
    });
    EXPECT_EQ(painted(), whole);
    const auto full = pw::LayeredFrameOf(hwnd);
    ASSERT_TRUE(partial && full);
    EXPECT_TRUE(partial->pixels == full->pixels);
}

TEST_F(Overlay, AnotherChartShownStartsWithNothingHovered) {
    // The same chart on both slides, at the same place.
    auto first = insert_chart();
    InsertOptions options;
    options.position = std::pair{100.0, 50.0};
    options.slide_index = 2;
    ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
    auto second = slide2->shapes.back();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    select_charts({*shape_chart_key(app->object_of(first).get())});
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    // The pointer on the first chart's empty plot area hovers it, and the
    // plot box's grips are pressable: its top-left corner takes a press.
    std::optional<pw::Point> empty, corner;
    with_overlay_state([&](OverlayState& s) {
        place_overlay_controller(s);
        const auto plot = overlay::inner_plot_box(s.controller);
        ASSERT_TRUE(plot);
        for (double f = 0.05; f < 1 && !empty; f += 0.05)
            if (overlay::is_plot_area_click(s.controller, plot->x + f * plot->width, plot->y + f * plot->height))
                empty = sim::ppt::slide_to_screen(*app, plot->x + f * plot->width, plot->y + f * plot->height);
        corner = sim::ppt::slide_to_screen(*app, plot->x, plot->y);
    });
    ASSERT_TRUE(empty && corner);
    pw::InjectMouse(pw::WM_MOUSEMOVE, *empty);
    pw::PumpMessages();
    auto inner_grip_at_corner = [&] {
        bool inner = false;
        with_overlay_state([&](OverlayState& s) {
            place_overlay_controller(s);
            const auto grip = overlay::resize_grip_at(s.controller, corner->x, corner->y);
            inner = grip && grip->which == overlay::ResizeGrip::Box::InnerPlot;
        });
        return inner;
    };
    with_overlay_state([](OverlayState& s) { EXPECT_EQ(s.controller.hovered_element_id, "plotArea"); });
    ASSERT_TRUE(inner_grip_at_corner());
    // The slide changes under the still pointer and the other chart is
    // shown: before any hover of its own, a press at the same corner finds
    // no plot grip the first chart's hover offered.
    pres->view_slide = 2;
    select_charts({*shape_chart_key(app->object_of(second).get())});
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    with_overlay_state([](OverlayState& s) {
        ASSERT_TRUE(s.model && s.model->selected);
        place_overlay_controller(s);
        EXPECT_FALSE(s.controller.hovered_element_id);
        EXPECT_FALSE(s.controller.pointer_over_chart);
    });
    EXPECT_FALSE(inner_grip_at_corner());
}

// The chart shown in the overlay: its key and chart_ref, or none.
std::optional<std::pair<ChartKey, std::string>> shown_chart() {
    std::optional<std::pair<ChartKey, std::string>> out;
    with_overlay_state([&](OverlayState& s) {
        if (s.model) out = std::pair{s.model->chart, s.model->chart_ref};
    });
    return out;
}

TEST_F(Overlay, ARegroupedChartOfUngroupedShapesBecomesTheSelection) {
    auto chart = insert_chart();
    const std::string ref = "pptcom:" + chart->tags.get("KGNATIVEID");
    ASSERT_TRUE(install_overlay(app_obj.get()));
    // The user ungroups the chart and selects its loose shapes: the sync's
    // group repair regroups and redraws them.
    auto loose = app->user_ungroup(chart);
    app->user_select(*pres, loose);
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    ASSERT_EQ(slide1->shapes.size(), 1u);
    const auto group = slide1->shapes[0];
    EXPECT_EQ(group->tags.get("KGNATIVE"), "1");
    EXPECT_TRUE(logged("INFO rebuilt \"" + ref + "\" from its document"));
    const ChartKey key{pres->full_name(), slide1->slide_id, group->id};
    EXPECT_EQ(selected_chart_keys(), std::vector<ChartKey>{key}) << "the follower holds the new group";
    EXPECT_TRUE(pres->selection.empty()) << "the host's selection is the add-in's own";
    auto shown = shown_chart();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->first, key);
    EXPECT_EQ(shown->second, ref);
    // The next tick sees an empty host selection and keeps the chart.
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    EXPECT_EQ(selected_chart_keys(), std::vector<ChartKey>{key});
}

// Two charts of different ranges linked: settling the link redraws them,
// and a chart whose redraw rebuilt its group stays selected on the new group.
TEST_F(Overlay, TheSelectionFollowsALinkedChartWhoseGroupWasRebuilt) {
    auto insert = [&](double scale, double left) {
        Json doc = *chart::default_document_for_type("stackedBar");
        for (auto& row : doc["seriesData"])
            for (auto& cell : row)
                if (cell.is_number()) cell = cell.get<double>() * scale;
        if (scale < 0) doc["seriesData"][1][1] = 0.5;  // the small chart reaches below zero and a little above
        doc["canvas"] = Json{{"width", 300}, {"height", 300}};
        InsertOptions options;
        options.document = doc;
        options.position = std::pair{left, 20.0};
        auto r = insert_native_chart(app_obj.get(), options);
        EXPECT_TRUE(r.ok());
        return r.ok() ? r->chart_ref : std::string();
    };
    auto group_of = [&](const std::string& ref) -> sim::ppt::ShapePtr {
        for (const auto& s : slide1->shapes)
            if ("pptcom:" + s->tags.get("KGNATIVEID") == ref) return s;
        return nullptr;
    };
    auto key_of = [&](const std::string& ref) { return ChartKey{pres->full_name(), slide1->slide_id, group_of(ref)->id}; };
    ASSERT_TRUE(install_overlay(app_obj.get()));
    // The small chart gains value-axis labels and is drawn in a new group;
    // the selected charts stay selected in their order, an unselected one
    // does not join them.
    struct Case {
        const char* name;
        bool small, big;
    } cases[] = {{"the rebuilt chart alone", true, false},
                 {"another chart", false, true},
                 {"both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& s : std::vector(slide1->shapes)) app->user_delete({s});
        const std::string small = insert(-0.1, 20), big = insert(40, 360);
        const auto small_before = group_of(small)->id;
        std::vector<std::string> selected;
        if (c.small) selected.push_back(small);
        if (c.big) selected.push_back(big);
        std::vector<ChartKey> held;
        for (const auto& ref : selected) held.push_back(key_of(ref));
        select_charts(held);
        ASSERT_TRUE(link_chart_scales(app_obj.get(), {small, big}).ok());
        ASSERT_NE(group_of(small)->id, small_before) << "the small chart's group was rebuilt";
        std::vector<ChartKey> want;
        for (const auto& ref : selected) want.push_back(key_of(ref));
        EXPECT_EQ(selected_chart_keys(), want);
        EXPECT_TRUE(pres->selection.empty());
        if (selected.size() == 1) {
            with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
            auto shown = shown_chart();
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->first, want[0]);
            EXPECT_EQ(shown->second, selected[0]);
        }
    }
}

// An edit that draws the selected chart into a new group (a menu choice
// that adds shapes) while the host's own selection is empty, as it is once
// the overlay has taken the chart: the follower holds the new group at once.
// The host clock stands still, so the chart map never re-reads the slide on
// its own and only the edit's follow-up can tell it of the new group.
TEST_F(Overlay, AnEditThatRebuildsTheSelectedChartsGroupKeepsItSelected) {
    platform::TestClock still;
    set_host_clock(&still);
    struct Restore {
        ~Restore() { set_host_clock(nullptr); }
    } restore;
    auto chart = insert_chart();
    const std::string ref = "pptcom:" + chart->tags.get("KGNATIVEID");
    ASSERT_TRUE(install_overlay(app_obj.get()));
    app->user_select(*pres, {chart});
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    ASSERT_TRUE(pres->selection.empty()) << "the overlay took the chart";
    const auto before = chart->id;
    ASSERT_TRUE(set_native_chart_property(app_obj.get(), ref, make_set_property_command("title.visible", true), false).ok());
    ASSERT_EQ(slide1->shapes.size(), 1u);
    ASSERT_NE(slide1->shapes[0]->id, before) << "the title was drawn into a new group";
    const ChartKey key{pres->full_name(), slide1->slide_id, slide1->shapes[0]->id};
    EXPECT_EQ(selected_chart_keys(), std::vector<ChartKey>{key});
    with_overlay_state([](OverlayState& s) { run_sync(s, "test"); });
    auto shown = shown_chart();
    ASSERT_TRUE(shown) << "the overlay still shows the chart";
    EXPECT_EQ(shown->first, key);
}

TEST(ChartMapGeometry, ATurnedOvalCoversOnlyInsideItsEllipse) {
    ChartMapEntry oval;
    oval.ellipse = true;
    oval.rotation = 45;
    oval.rect = RectPt{0, 0, 200, 100};
    EXPECT_TRUE(entry_contains_point(oval, 100, 50));
    // The long axis runs along the diagonal: 60 pt out along it is inside,
    // 60 pt out across it is not.
    const double d = 60 / std::sqrt(2.0);
    EXPECT_TRUE(entry_contains_point(oval, 100 + d, 50 + d));
    EXPECT_FALSE(entry_contains_point(oval, 100 + d, 50 - d));
    oval.rect.height = 0;
    EXPECT_FALSE(entry_contains_point(oval, 100, 50));
    ChartMapEntry hidden;
    hidden.rect = RectPt{0, 0, 10, 10};
    hidden.hidden = true;
    EXPECT_FALSE(entry_contains_point(hidden, 5, 5));
}

TEST(ChartMapJson, AnEntryInPointsAndPixels) {
    ChartMapEntry e;
    e.chart_ref = "pptcom:a";
    e.key = ChartKey{"deck", 256, 9};
    e.rect = RectPt{10.25, 20, 100, 50};
    auto j = chart_map_entry_json(e, ScreenMapping{200, 0, 1.5, 1});
    ASSERT_TRUE(j);
    EXPECT_EQ((*j)["bounds_px"]["left"], 215);
    EXPECT_EQ((*j)["bounds_px"]["right"], 366);
    EXPECT_EQ((*j)["parts_pt"], Json::array());
    EXPECT_EQ((*j)["shape_id"], 9);
    auto unmapped = chart_map_entry_json(e, std::nullopt);
    EXPECT_TRUE((*unmapped)["bounds_px"].is_null());
    EXPECT_EQ((*unmapped)["bounds_pt"]["left"], 10.25);
    ChartMapEntry plain;
    EXPECT_FALSE(chart_map_entry_json(plain, std::nullopt));
}

PaintItem item(double x0, double y0, double x1, double y1) {
    toolkit::RectShape r;
    r.rect = toolkit::Rect{x0, y0, x1 - x0, y1 - y0};
    r.fill = toolkit::Color::rgb(0x336699);
    return PaintItem{r, {float(x0), float(y0), float(x1), float(y1)}};
}

TEST(RepaintRegions, OnlyWhatAppearedOrWentIsRepainted) {
    const pw::Rect window{0, 0, 100, 100};
    const std::vector<PaintItem> ab{item(1, 1, 5, 5), item(10, 10, 20, 20)};
    const std::vector<PaintItem> ba{ab[1], ab[0]};
    EXPECT_EQ(changed_region(ab, ab, window), RepaintRegion{});
    EXPECT_EQ(changed_region(ab, ba, window), RepaintRegion{});
    EXPECT_EQ(changed_region({item(10, 10, 20, 20)}, {item(30, 10, 40, 20)}, window), (RepaintRegion{10, 10, 40, 20}));
    EXPECT_EQ(changed_region({}, {item(-5.5, 2.2, 8.1, 9.9)}, window), (RepaintRegion{0, 2, 9, 10}));
    EXPECT_EQ(changed_region({}, {item(50, 50, 180, 400)}, window), (RepaintRegion{50, 50, 100, 100}));
    // An item holding a NaN never equals itself: it always counts as changed.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PaintItem odd = item(3, 3, 6, 6);
    std::get<toolkit::RectShape>(odd.shape).rect.width = nan;
    EXPECT_EQ(changed_region({odd}, {odd}, window), (RepaintRegion{3, 3, 6, 6}));
    EXPECT_EQ(rects_region({{1, 2, 3, 4}}, {{5, 6, 7, 8}}, pw::Rect{1, 1, 11, 11}), (RepaintRegion{0, 1, 6, 7}));
}

TEST_F(Overlay, APressBetweenAChartsPartsSelectsWhatTheUserMeant) {
    // Below the chart (earlier in slide order): a text box, a small square,
    // one that reaches out of the drag below, and an invisible one.
    auto text_box = app->add_shape(*slide1, sim::ppt::msoTextBox, 150, 100, 50, 30);
    auto square = app->add_shape(*slide1, sim::ppt::msoAutoShape, 210, 120, 20, 20);
    auto wide = app->add_shape(*slide1, sim::ppt::msoAutoShape, 250, 150, 40, 40);
    auto hidden = app->add_shape(*slide1, sim::ppt::msoAutoShape, 300, 250, 40, 40);
    hidden->visible = false;
    auto chart = insert_chart();
    // The chart's one part: a bar at 400, 200 pt.
    ChartMap map;
    map.built = true;
    ChartMapEntry entry;
    entry.shape_id = chart->id;
    entry.key = ChartKey{"", slide1->slide_id, chart->id};
    entry.parts = {{400, 200, 50, 50}};
    map.entries.push_back(entry);
    set_chart_map(map);

    using Kind = GapPressRequest::Kind;
    const struct {
        GapPressRequest press;
        std::vector<sim::ppt::ShapePtr> selected;
        bool chart_taken;
    } cases[] = {
        {{Kind::point, 420, 220, 420, 220, true}, {}, true},           // on the bar: the chart, through the overlay
        {{Kind::point, 160, 110, 160, 110, true}, {text_box}, false},  // beside the bars, over the text box
        {{Kind::point, 650, 370, 650, 370, true}, {}, false},          // nothing underneath
        {{Kind::point, 320, 270, 320, 270, true}, {}, false},          // only the invisible shape underneath
        {{Kind::rectangle, 140, 90, 260, 170, true}, {text_box, square}, false},  // the wide one sticks out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.press.x << "," << c.press.y
                                          << (c.press.kind == Kind::rectangle ? " drag" : ""));
        clear_selected_charts();
        // Between the parts, PowerPoint's selection before the press does
        // not count.
        app->user_select(*pres, {wide});
        put_gap_press_request(c.press);
        select_at_gap_press(app_obj.get());
        EXPECT_EQ(pres->selection, c.selected);
        EXPECT_EQ(selected_chart_keys().size(), c.chart_taken ? 1u : 0u);
    }
    // Taken: a second run has nothing to do.
    app->user_select(*pres, {wide});
    select_at_gap_press(app_obj.get());
    EXPECT_EQ(pres->selection, std::vector<sim::ppt::ShapePtr>{wide});
}

TEST_F(Overlay, CtrlAInTheSlidePaneIsSwallowedOnlyWithChartsHeldAndNoModalPopup) {
    auto chart = insert_chart();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    pw::PumpMessages();
    // Ctrl+A pressed; true when the host's window got the A.
    auto ctrl_a = [] {
        pw::InjectKey(pw::VK_CONTROL, true);
        const bool reached = pw::InjectKey('A', true);
        pw::InjectKey('A', false);
        pw::InjectKey(pw::VK_CONTROL, false);
        pw::PumpMessages();
        return reached;
    };
    // Nothing held: the host selects all, and the overlay marks it; the
    // host's select-all that holds only the chart is dropped from its
    // selection without the overlay taking the chart.
    EXPECT_TRUE(ctrl_a());
    EXPECT_TRUE(selection_follower_snapshot().select_all_pending);
    app->user_select(*pres, {chart});
    pw::PumpMessages();
    EXPECT_TRUE(pres->selection.empty());
    EXPECT_TRUE(selected_chart_keys().empty());
    // A chart held by the overlay: swallowed.
    app->user_select(*pres, {chart});
    pw::PumpMessages();
    ASSERT_EQ(selected_chart_keys().size(), 1u);
    EXPECT_FALSE(ctrl_a());
    // While a modal popup of the add-in is open, keys and the mouse are its
    // own: Ctrl+A reaches the host and presses on the chart go through.
    const pw::Point middle =
        sim::ppt::slide_to_screen(*app, chart->left + chart->width / 2, chart->top + chart->height / 2);
    EXPECT_EQ(pw::SendMessage(overlay_hwnd(), pw::WM_NCHITTEST, 0, pw::PackPoint(middle)), pw::HTCLIENT);
    {
        const ModalPopupScope popup;
        EXPECT_TRUE(ctrl_a());
        EXPECT_EQ(pw::SendMessage(overlay_hwnd(), pw::WM_NCHITTEST, 0, pw::PackPoint(middle)), pw::HTTRANSPARENT);
    }
    EXPECT_FALSE(ctrl_a());
    // The focus outside the slide pane: the host's, without a mark.
    clear_selected_charts();
    reset_selection_follower();
    pw::SetFocus(app->thumbnail_pane);
    EXPECT_TRUE(ctrl_a());
    EXPECT_FALSE(selection_follower_snapshot().select_all_pending);
}

TEST(PressBetweenParts, PointsInBoxesCountTheirEdges) {
    const std::vector<RectPt> boxes = {{0, 0, 10, 10}, {20, 0, 5, 5}};
    EXPECT_TRUE(point_in_any_rect(boxes, 10, 10));
    EXPECT_TRUE(point_in_any_rect(boxes, 25, 0));
    EXPECT_FALSE(point_in_any_rect(boxes, 15, 5));
    EXPECT_FALSE(point_in_any_rect({}, 0, 0));
}

TEST(OverlayPaintItemShapes, TextInAFamilyThePainterLacksIsDrawnInItsFirst) {
    std::vector<toolkit::FontFamilySpec> families = toolkit::installed_font_families();
    ASSERT_FALSE(families.empty());
    families.resize(1);
    auto fonts = toolkit::FontSet::create(families);
    ASSERT_TRUE(fonts.ok());
    toolkit::Renderer painter(std::move(*fonts));
    const std::string own = painter.fonts().family_name(0);
    const overlay::PaintColour black{0, 0, 0, 1};
    const std::vector<overlay::PaintItem> items = {
        overlay::FontTextItem{"kept", own, black, 0, 0, 20, 12, 400, false},
        overlay::FontTextItem{"fallen back", "No Such Family", black, 0, 30, 20, 12, 400, false},
    };
    OverlayPaint out;
    add_paint_items(items, out, &painter);
    std::vector<std::string> drawn_families;
    for (const toolkit::Shape& shape : out.list.shapes)
        if (const auto* text = std::get_if<toolkit::TextShape>(&shape)) drawn_families.push_back(text->font.family);
    EXPECT_EQ(drawn_families, (std::vector<std::string>{own, ""}));
    // Without a painter the family is passed on as named.
    OverlayPaint bare;
    add_paint_items(items, bare);
    ASSERT_EQ(bare.list.shapes.size(), 2u);
    EXPECT_EQ(std::get<toolkit::TextShape>(bare.list.shapes[1]).font.family, "No Such Family");
}

}  // namespace
}  // namespace kg::addin::testing
