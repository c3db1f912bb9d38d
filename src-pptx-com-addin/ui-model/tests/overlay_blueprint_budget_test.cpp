// The resize preview's relayout budget: slow layouts wait 90 ms, fast ones
// run at once only after max(2 × their time, 4 ms), else after 12 ms;
// forced ones always run.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint/blueprint_budget.h"

namespace kg::addin::overlay {
namespace {

TEST(BlueprintBudget, WaitsByTheLastLayoutsTime) {
    const struct {
        const char* name;
        double last_ms;   // the last relayout took this long
        double since_ms;  // from its start to now
        bool pending;
        bool force;
        std::int32_t wait;
        bool pending_after;
    } cases[] = {
        {"slow: 90 ms", 30, 500, false, false, 90, true},
        {"slow and pending: the wait starts again", 25, 500, true, false, 90, true},
        {"24 ms is not slow", 24, 48, false, false, 0, false},
        {"fast, too soon: 12 ms", 3, 5.9, false, false, 12, true},
        {"fast, too soon, pending: the timer runs", 3, 5.9, true, false, -1, true},
        {"fast, twice its time passed", 3, 6, false, false, 0, false},
        {"very fast: at least 4 ms", 0, 3.9, false, false, 12, true},
        {"very fast after 4 ms", 0, 4, false, false, 0, false},
        {"forced ignores the budget", 30, 0, true, true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BlueprintStats b;
        note_blueprint_relayout(b, 1000, 1000 + c.last_ms);
        b.pending = c.pending;
        EXPECT_EQ(blueprint_relayout_wait(b, 1000 + c.since_ms, c.force), c.wait);
        EXPECT_EQ(b.pending, c.pending_after);
    }
}

TEST(BlueprintBudget, TheFirstRelayoutRunsAtOnceAndEachIsCounted) {
    BlueprintStats b;
    EXPECT_EQ(blueprint_relayout_wait(b, 0, false), 0);
    note_blueprint_relayout(b, 0, 10);
    b.pending = true;
    note_blueprint_relayout(b, 30, 32);
    EXPECT_EQ(b.layouts, 2u);
    EXPECT_EQ(b.last_layout_ms, 2);
    EXPECT_EQ(b.max_layout_ms, 10);
    EXPECT_EQ(b.total_layout_ms, 12);
    EXPECT_EQ(b.layout_at_ms, 30);
    EXPECT_FALSE(b.pending);
}

// Two previews laid out for 200 × 100 points; the clock steps 1 ms a read
// and a layout takes 10 ms.
struct RefreshFixture {
    BlueprintStats stats;
    double clock = 1000;
    std::vector<std::string> laid, logged;
    std::function<double()> now = [this] { return clock += 1; };
    PreviewRelayout relayout = [this](const ChartPreview& p, double w,
                                      double) -> Result<std::shared_ptr<const chart::ChartDrawing>> {
        laid.push_back(p.chart_key);
        clock += 10;
        if (w > 900) return Error{"layout_failed", "too wide"};
        return std::make_shared<const chart::ChartDrawing>();
    };
    std::function<void(const std::string&)> log = [this](const std::string& m) { logged.push_back(m); };
    RefreshFixture() {
        for (const char* key : {"a", "b"}) stats.previews.push_back(ChartPreview{key, {}, {}, nullptr, 200, 100});
    }
};

TEST(BlueprintBudget, RefreshLaysOutTheStalePreviewsFromTheFirstOn) {
    RefreshFixture f;
    // Within 0.05 points, and a preview nobody wants: nothing stale, nothing pending.
    f.stats.pending = true;
    BlueprintRefresh r = refresh_blueprint(f.stats, {{"a", 200.04, 99.96}}, false, f.now, f.relayout, f.log);
    EXPECT_FALSE(r.laid_out || r.timer_ms || f.stats.pending);
    EXPECT_TRUE(f.laid.empty());
    // "b" stale: laid out, "a" left; one layout of the whole pass (11 ms).
    r = refresh_blueprint(f.stats, {{"a", 200, 100}, {"b", 300, 100}}, false, f.now, f.relayout, f.log);
    EXPECT_TRUE(r.laid_out);
    EXPECT_EQ(f.laid, std::vector<std::string>{"b"});
    EXPECT_EQ(f.stats.previews[1].width_pt, 300);
    EXPECT_TRUE(f.stats.previews[1].drawing);
    EXPECT_EQ(f.stats.layouts, 1u);
    EXPECT_EQ(f.stats.last_layout_ms, 11);
    // Too soon after it (12 ms after the start of an 11 ms layout): postponed with a 12 ms timer.
    r = refresh_blueprint(f.stats, {{"a", 250, 100}, {"b", 300, 100}}, false, f.now, f.relayout, f.log);
    EXPECT_FALSE(r.laid_out);
    EXPECT_EQ(r.timer_ms, 12u);
    EXPECT_TRUE(f.stats.pending);
    // The timer's forced run; a failed layout is logged and keeps its preview.
    r = refresh_blueprint(f.stats, {{"a", 250, 100}, {"b", 1000, 100}}, true, f.now, f.relayout, f.log);
    EXPECT_TRUE(r.laid_out);
    EXPECT_EQ(f.stats.previews[0].width_pt, 250);
    EXPECT_EQ(f.stats.previews[1].width_pt, 300);
    EXPECT_EQ(f.logged, std::vector<std::string>{"blueprint: layout failed: too wide"});
    EXPECT_FALSE(f.stats.pending);
    EXPECT_EQ(f.stats.layouts, 2u);
    // A size not above 0 is no wanted size.
    f.laid.clear();
    r = refresh_blueprint(f.stats, {{"a", 0, 100}}, true, f.now, f.relayout, f.log);
    EXPECT_FALSE(r.laid_out);
    EXPECT_TRUE(f.laid.empty());
}

}  // namespace
}  // namespace kg::addin::overlay
