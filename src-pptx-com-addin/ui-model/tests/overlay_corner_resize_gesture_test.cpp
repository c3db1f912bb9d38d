// A chart resized by a grip on the overlay controller: the start record, a
// frame grip's and a plot grip's steps, the release refitting the charts
// through the slide host with its report, and the cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint/chart_blueprint.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/corner_resize_gesture.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/tests/overlay_controller_fixture.h"

namespace kg::addin::overlay {
namespace {

using controller_fixture::controller_for;
using controller_fixture::controller_model;
using controller_fixture::FakeSlideHost;

struct ResizeHost : FakeSlideHost {
    std::vector<std::vector<RefitRequest>> refits;
    std::vector<std::vector<std::string>> snap_asks;
    std::optional<Error> fail;
    // The charts the host reads for a preview; each read takes 7 ms of
    // `clock` when one is given.
    std::vector<std::string> previewable;
    double* clock = nullptr;
    // A chart that draws, for previews laid out again; else an empty one.
    std::optional<ChartBlueprint> drawn;
    std::optional<ChartPreview> load_chart_preview(const std::string& key) override {
        if (std::find(previewable.begin(), previewable.end(), key) == previewable.end()) return std::nullopt;
        if (clock) *clock += 7;
        if (drawn) return ChartPreview{key, drawn->document, {}, drawn->drawing, 400, 300};
        return ChartPreview{key, Json::object(), {}, nullptr, 400, 300};
    }
    Json answer = Json{{"charts", Json::array({Json{{"chart_ref", "pptcom:c1"}}})}};
    GestureSnapTargets snap_targets(const std::vector<std::string>& leave_out) override {
        snap_asks.push_back(leave_out);
        GestureSnapTargets t;
        t.settings.area_width = 960;
        t.settings.area_height = 540;
        return t;
    }
    Result<Json> refit_charts(const std::vector<RefitRequest>& entries) override {
        refits.push_back(entries);
        if (fail) return *fail;
        return answer;
    }
};

// The fixture's chart (frame 400 × 300 at the origin, one pixel per point)
// pressed on a grip.
struct ResizeFixture {
    ResizeHost host;
    OverlayController c;
    std::uint32_t held = 0;
    std::vector<std::string> log;
    explicit ResizeFixture(std::shared_ptr<OverlayModel> model = controller_model()) : c(controller_for(std::move(model))) {
        c.slide_host = &host;
        c.hooks.modifiers_at = [this](std::int32_t, std::int32_t) { return held; };
        c.hooks.log = [this](std::string_view line) { log.emplace_back(line); };
    }
    bool press(std::uint8_t corner, ResizeGrip::Box which, std::int32_t x, std::int32_t y) {
        return start_corner_resize_at_grip(c, ResizeGrip{"c1", {0, 0, 400, 300}, {double(x), double(y)}, which, corner},
                                           x, y);
    }
    void move(std::int32_t x, std::int32_t y) {
        move_corner_resize(c, x, y, held);
        if (c.corner_resize) c.corner_resize->moves += 1;
    }
};

TEST(OverlayCornerResize, StartRecordsTheFrameAndAnImmediateReleaseIsUnchanged) {
    ResizeFixture f;
    ASSERT_TRUE(f.press(3, ResizeGrip::Box::Frame, 400, 300));
    ASSERT_TRUE(f.c.corner_resize);
    const CornerResizeState& r = *f.c.corner_resize;
    EXPECT_EQ(r.from, (chart::Rect{0, 0, 400, 300}));
    EXPECT_EQ(r.to, r.from);
    EXPECT_EQ(r.frame_box, r.from);
    EXPECT_EQ(r.grab, (OverlayPoint{400, 300}));
    EXPECT_EQ(r.frame_margins, (std::array<double, 4>{40, 20, 20, 30}));
    EXPECT_EQ(f.host.snap_asks.at(0), std::vector<std::string>{"c1"});
    EXPECT_FALSE(f.c.blueprint);  // the host reads no chart: no preview, the resize still runs
    EXPECT_EQ(f.c.capture_request, 1);
    finish_corner_resize(f.c);
    EXPECT_FALSE(f.c.corner_resize);
    EXPECT_TRUE(f.host.refits.empty());
    EXPECT_EQ(f.c.last_resize_result["result"], "unchanged");
    EXPECT_FALSE(f.c.last_resize_result.contains("write_ms"));
    EXPECT_FALSE(f.c.pending_select);
    EXPECT_EQ(f.c.timer_requests.back(), (TimerRequest{kResizeRelayoutTimerId, 0, 0}));
}

// The start's preview record: every chart the host reads (the pressed one
// first, then the others resized along), the time reading them took as its
// first layout time, and that record in the release's report.
TEST(OverlayCornerResize, StartRecordsThePreviewsAndTheTimeTheirFirstLayoutTook) {
    struct Case {
        const char* name;
        std::vector<std::string> previewable;
        std::uint32_t layouts;
        double layout_ms;
    };
    const Case cases[] = {
        {"both charts read", {"c1", "c2"}, 2, 14},
        {"only the other chart read", {"c2"}, 1, 7},
    };
    for (const Case& k : cases) {
        ResizeFixture f;
        double clock = 1000;
        f.c.hooks.now_ms = [&clock] { return clock; };
        f.host.clock = &clock;
        f.host.previewable = k.previewable;
        f.c.companions = {{"c2", {500, 0, 200, 100}}};
        ASSERT_TRUE(f.press(3, ResizeGrip::Box::Frame, 400, 300)) << k.name;
        ASSERT_TRUE(f.c.blueprint) << k.name;
        const BlueprintStats& b = *f.c.blueprint;
        ASSERT_EQ(b.previews.size(), k.previewable.size()) << k.name;
        EXPECT_EQ(b.previews.front().chart_key, k.previewable.front()) << k.name;
        EXPECT_EQ(b.layouts, k.layouts) << k.name;
        EXPECT_EQ(b.last_layout_ms, k.layout_ms) << k.name;
        EXPECT_EQ(b.max_layout_ms, k.layout_ms) << k.name;
        EXPECT_EQ(b.total_layout_ms, k.layout_ms) << k.name;
        EXPECT_EQ(b.layout_at_ms, 1000 + k.layout_ms) << k.name << ": when the record was made";
        EXPECT_EQ(b.builds + b.paints, 0u);
        EXPECT_FALSE(b.pending);
        finish_corner_resize(f.c);
        const Json& report = f.c.last_resize_result["blueprint"];
        EXPECT_EQ(report["charts"], k.previewable.size()) << k.name;
        EXPECT_EQ(report["layouts"], k.layouts) << k.name;
        EXPECT_EQ(report["last_layout_ms"], k.layout_ms) << k.name;
        EXPECT_EQ(report["mean_layout_ms"], k.layout_ms / k.layouts) << k.name;
    }
}

// The previews are laid out again at the sizes the charts have now: the
// pressed chart at its frame's, each chart resized along at its own.
TEST(OverlayCornerResize, PreviewsAreLaidOutAtEachChartsNewSize) {
    ResizeFixture f;
    Result<ChartBlueprint> loaded = load_chart_document(*chart::default_document_for_type("stackedBar"));
    ASSERT_TRUE(loaded.ok());
    f.host.drawn = std::move(loaded.value());
    f.host.previewable = {"c1", "c2"};
    f.c.companions = {{"c2", {500, 0, 200, 100}}};
    ASSERT_TRUE(f.press(3, ResizeGrip::Box::Frame, 400, 300));
    f.move(450, 330);
    run_resize_relayout(f.c);  // the postponed relayout, past the budget
    ASSERT_TRUE(f.c.blueprint);
    const std::vector<ChartPreview>& p = f.c.blueprint->previews;
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].chart_key, "c1");
    EXPECT_EQ(p[0].width_pt, 450);
    EXPECT_EQ(p[0].height_pt, 330);
    EXPECT_EQ(p[1].chart_key, "c2");
    EXPECT_EQ(p[1].width_pt, 250);
    EXPECT_EQ(p[1].height_pt, 130);
    EXPECT_TRUE(f.log.empty());
}

TEST(OverlayCornerResize, ReleaseRefitsThroughTheHostWithItsReport) {
    struct Case {
        const char* name;
        std::uint8_t corner;
        std::uint32_t keys;
        std::int32_t x, y;  // the pointer's last place
        chart::Rect to;
        bool fail;
    } cases[] = {
        {"right grip", 7, 0, 430, 150, {0, 0, 430, 300}, false},
        // Ctrl doubles the travel about the centre.
        {"right grip centred", 7, kCtrl, 410, 150, {-10, 0, 420, 300}, false},
        // Shift on a corner keeps the aspect: the larger ratio wins.
        {"corner with aspect", 3, kShift, 600, 330, {0, 0, 600, 450}, false},
        {"failed refit", 5, 0, 200, 350, {0, 0, 400, 350}, true},
    };
    for (const Case& k : cases) {
        ResizeFixture f;
        f.held = k.keys;
        const std::int32_t px = k.corner == 7 ? 400 : k.corner == 5 ? 200 : 400;
        const std::int32_t py = k.corner == 7 ? 150 : 300;
        ASSERT_TRUE(f.press(k.corner, ResizeGrip::Box::Frame, px, py)) << k.name;
        f.host.fail = k.fail ? std::optional(Error{"busy", "the slide is busy"}) : std::nullopt;
        f.move((px + k.x) / 2, (py + k.y) / 2);
        f.move(k.x, k.y);
        EXPECT_EQ(f.c.corner_resize->to, k.to) << k.name;
        finish_corner_resize(f.c);
        ASSERT_EQ(f.host.refits.size(), 1u) << k.name;
        EXPECT_EQ(f.host.refits[0], (std::vector<RefitRequest>{{"c1", k.to}})) << k.name;
        const Json& r = f.c.last_resize_result;
        EXPECT_EQ(r["corner"], std::string(resize_corner_name(k.corner))) << k.name;
        EXPECT_EQ(r["moves"], 2) << k.name;
        EXPECT_EQ(r["cancelled"], false);
        EXPECT_EQ(r["from_pt"], (Json{{"left", 0}, {"top", 0}, {"width", 400}, {"height", 300}}));
        EXPECT_EQ(r["charts"].size(), 1u);
        EXPECT_EQ(r["charts"][0]["to_pt"]["width"], k.to.width);
        EXPECT_TRUE(r.contains("write_ms"));
        EXPECT_EQ(r.contains("error"), k.fail) << k.name;
        const Json written = Json{{"chart_ref", "pptcom:c1"}};
        EXPECT_EQ(r.value("result", Json(nullptr)), k.fail ? Json(nullptr) : written) << k.name;
        EXPECT_EQ(f.log.size(), k.fail ? 1u : 0u);
        // Reselected whatever the outcome.
        EXPECT_EQ(f.c.pending_select, (PendingSelect{"c1", "corner_resize"})) << k.name;
    }
}

TEST(OverlayCornerResize, PlotGripSelectsThePlotAreaAndTheFrameFollows) {
    // Without plot insets nothing starts, but the plot area is selected.
    auto bare = controller_model();
    bare->has_plot_insets = false;
    ResizeFixture none(bare);
    EXPECT_FALSE(none.press(3, ResizeGrip::Box::InnerPlot, 380, 270));
    EXPECT_FALSE(none.c.corner_resize);
    EXPECT_TRUE(plot_area_selected(none.c));

    ResizeFixture f;
    ASSERT_TRUE(f.press(3, ResizeGrip::Box::InnerPlot, 380, 270));
    EXPECT_TRUE(plot_area_selected(f.c));
    EXPECT_EQ(f.c.corner_resize->plot_from, (chart::Rect{40, 20, 340, 250}));
    f.move(420, 300);
    // The plot box grows by the pointer's travel; the frame keeps its margins around it.
    EXPECT_EQ(f.c.corner_resize->plot_to, (chart::Rect{40, 20, 380, 280}));
    EXPECT_EQ(f.c.corner_resize->to, (chart::Rect{0, 0, 440, 330}));
    finish_corner_resize(f.c);
    const Json& inner = f.c.last_resize_result["inner_plot"];
    EXPECT_EQ(inner["plot_to_pt"], (Json{{"left", 40}, {"top", 20}, {"width", 380}, {"height", 280}}));
    EXPECT_EQ(inner["settles"], 0);  // no preview to settle against
}

TEST(OverlayCornerResize, CancelReportsTheGripAndMoves) {
    ResizeFixture f;
    ASSERT_TRUE(f.press(0, ResizeGrip::Box::Frame, 0, 0));
    for (int i = 1; i <= 7; ++i) f.move(-i, -i);
    cancel_corner_resize(f.c);
    EXPECT_EQ(f.c.last_resize_result, (Json{{"cancelled", true}, {"corner", "top_left"}, {"moves", 7}}));
    EXPECT_FALSE(f.c.corner_resize);
    EXPECT_TRUE(f.host.refits.empty());
    cancel_corner_resize(f.c);  // nothing runs: the result stays
    EXPECT_EQ(f.c.last_resize_result["moves"], 7);
}

}  // namespace
}  // namespace kg::addin::overlay
