// Keys on selected charts (Tab order, nudges snapped to the slide grid,
// key resizes, duplicates) and drag commit reports, against a fake host.
#include <gtest/gtest.h>

#include <cmath>

#include "src-pptx-com-addin/ui-model/keys/key_commands.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/commit_report.h"
#include "src-pptx-com-addin/ui-model/tests/unused_slide_actions.h"

namespace kg::addin {
namespace {

// The slide as these tests set it up; the actions they do not use fail.
struct FakeSlideActions : UnusedSlideActions {
    // The tests put the slide's shapes here in Tab order, or an Error for a slide that cannot be
    // listed. The start value is an empty list, which is a success and not a failure.
    Result<SlideShapes> shapes = SlideShapes{};
    std::optional<std::int64_t> selected;
    // Both write methods return this one answer. Its reference chart-2 differs from the chart-1
    // the tests pass in, so a report that took the reference from the wrong side would show.
    Result<ChartWriteAnswer> answer = ChartWriteAnswer{"chart-2", Json{{"shapes", 3}}};
    std::vector<DocumentWrite> written;
    // Stays empty until set_chart_property is called, which lets a test tell that a region command
    // reached the host.
    std::optional<EditCommand> region;
    std::vector<ChartKey> duplicated;
    double dx = 0, dy = 0;

    Result<ChartWriteAnswer> set_chart_properties(const std::string&, const std::vector<DocumentWrite>& w) override {
        written = w;
        return answer;
    }
    Result<ChartWriteAnswer> set_chart_property(const std::string&, const EditCommand& g) override {
        region = g;
        return answer;
    }
    Result<SlideShapes> list_slide_charts() override { return shapes; }
    std::optional<std::int64_t> single_selected_shape_id() override { return selected; }
    Result<ChartCopies> duplicate_charts(const std::vector<ChartKey>& keys, double x, double y) override {
        duplicated = keys;
        dx = x;
        dy = y;
        return ChartCopies{};
    }
};

// tab_target asks the host for the slide's shapes, finds the current selection among them and
// steps one shape on or back. Shape 11 has no chart reference but is still a stop: its target
// holds false and slide 0, where those of charts 10 and 12 hold true and slide 7.
TEST(ChartKeys, TabWalksTheSlideAndWraps) {
    FakeSlideActions host;
    host.shapes = SlideShapes{7, {{10, "c1"}, {11, std::nullopt}, {12, "c2"}}};
    struct Case {
        std::vector<std::int64_t> charts;
        std::optional<std::int64_t> selected;
        bool backwards;
        // With charts 10 and 12 selected and the host on 11, Shift+Tab gives 11, one step back
        // from 12. Starting from the host's 11 would give 10 instead.
        TabTarget target;
    } cases[] = {
        {{12}, std::nullopt, false, {true, 7, 10, 0}},           // the last wraps to the first
        {{10}, std::nullopt, true, {true, 7, 12, 0}},            // Shift+Tab from the first
        {{}, std::nullopt, false, {true, 7, 10, 0}},             // nothing selected: the first
        {{}, std::nullopt, true, {true, 7, 12, 0}},              // ... or the last
        {{}, 10, false, {false, 0, 11, 1}},                      // the host's selection counts
        {{10, 12}, 11, true, {false, 0, 11, 1}},                 // the last selected chart wins
        {{99}, std::nullopt, false, {true, 7, 10, 0}},           // not on the slide
    };
    for (const Case& c : cases) {
        // Set for each case, the empty ones too, or a selection left from an earlier case would
        // stand in for none.
        host.selected = c.selected;
        EXPECT_EQ(tab_target(host, c.charts, c.backwards), c.target);
    }
    // An empty slide and a failed listing both end in no target.
    host.shapes = SlideShapes{7, {}};
    EXPECT_FALSE(tab_target(host, {}, false));
    host.shapes = Error{"com_error", "no slide"};
    EXPECT_FALSE(tab_target(host, {}, false));
}

// The edge that leads is the one snapped: right or bottom going forward, left or top going back.
// From 489.995 the line at 490 is 0.005 away, less than a pixel of 0.5, so the step goes on to
// 500, which is 10.005.
TEST(ChartKeys, NudgesSnapToTheGridUnlessFine) {
    const std::vector<chart::Rect> right_edge{{389.995, 0, 100, 50}};  // right edge 489.995
    struct Case {
        bool forward, fine, snap;
        double grid, distance;
    } cases[] = {
        {true, false, true, 10, 10.005},   // 490 counts as reached
        {false, false, true, 10, -9.995},  // low edge 389.995 to 380
        {true, true, true, 10, 0.5},       // fine: one pixel, never snapped
        {true, false, false, 10, 0.5},
        {false, false, true, 0.1, -0.5},   // no usable grid
    };
    // The last two arguments are the scales across and down. They differ so that a mix-up shows: a
    // pixel across is 1/2 = 0.5, while the other axis would give 0.25.
    for (const Case& c : cases)
        EXPECT_NEAR(nudge_distance(right_edge, true, c.forward, c.fine, c.snap, c.grid, 960, 540, 2, 4), c.distance, 1e-9)
            << c.forward << c.fine << c.snap;
    // An edge already on a line moves a whole step; a step below a pixel adds one.
    EXPECT_NEAR(nudge_distance({{0, 170, 10, 100}}, false, true, false, true, 10, 960, 540, 2, 1), 10, 1e-9);
    // The bottom edge is at 269.5, only 0.5 short of 270, and a pixel down is 1 here. The short
    // step gains a whole grid step: 0.5 + 10.
    EXPECT_NEAR(nudge_distance({{0, 169.5, 10, 100}}, false, true, false, true, 10, 960, 540, 2, 1), 10.5, 1e-9);
    // A scale of 0 across still gives a finite distance.
    EXPECT_NEAR(nudge_distance({{0, 0, 10, 10}}, true, true, false, false, 10, 960, 540, 0, 1), 100, 1e-9);
}

// A plain key changes the size by 10 and a fine one by 1, half on each side. Width 38 would fall
// to 28 but stops at 36, and x then moves by half of the 2 taken off, not by half of 10, or the
// centre would shift.
TEST(ChartKeys, KeyResizesKeepTheCentreAndAFloor) {
    struct Case {
        chart::Rect in;
        bool horizontal, grow, fine;
        chart::Rect out;
    } cases[] = {
        {{0, 0, 38, 50}, true, false, false, {1, 0, 36, 50}},
        {{100, 0, 100, 50}, true, true, false, {95, 0, 110, 50}},
        {{0, 10, 50, 100}, false, true, true, {0, 9.5, 50, 101}},
    };
    for (const Case& c : cases) {
        const auto out = resize_by_key({c.in}, c.horizontal, c.grow, c.fine);
        // The lines below read out[0], so a wrong count has to end the test here.
        ASSERT_EQ(out.size(), 1u);
        EXPECT_NEAR(out[0].x, c.out.x, 1e-9);
        EXPECT_NEAR(out[0].y, c.out.y, 1e-9);
        EXPECT_NEAR(out[0].width, c.out.width, 1e-9);
        EXPECT_NEAR(out[0].height, c.out.height, 1e-9);
    }
    FakeSlideActions host;
    const std::vector<ChartKey> keys{{"deck", 2, 4}, {"deck", 2, 5}};
    EXPECT_TRUE(duplicate_charts(host, keys).ok());
    EXPECT_EQ(host.duplicated, keys);
    // Copies are asked for 12 to the right and 12 down, so they do not cover their originals
    // exactly.
    EXPECT_EQ(host.dx, 12);
    EXPECT_EQ(host.dy, 12);
}

// A region drag sends one ready command through set_chart_property, so its report has no list of
// writes and no from or to value.
TEST(CommitReports, ASuccessfulRegionCommitAndTheReshowReference) {
    FakeSlideActions host;
    std::optional<std::string> reshow;
    const EditCommand g = make_change_property_command("annotations.shadedRegions.r", Json{{"y", {{"from", 1}}}});
    const CommitReport r = commit_shaded_region_drag(host, "chart-1", reshow, g);
    EXPECT_TRUE(r.writes.empty());
    // NaN compares unequal even to itself, so isnan is the check that works.
    EXPECT_TRUE(std::isnan(r.from) && std::isnan(r.to));
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.kind, "shaded_region");
    EXPECT_EQ(r.chart_ref, "chart-2");
    EXPECT_GE(r.write_ms, 0);
    ASSERT_TRUE(host.region);
    EXPECT_EQ(host.region->writes, g.writes);
    EXPECT_FALSE(reshow) << "an empty reference stays empty";
    const Json j = commit_report_json(r);
    // JSON has no NaN; the missing number becomes null.
    EXPECT_TRUE(j["from"].is_null());
    EXPECT_EQ(j["drawn"]["shapes"], 3);
    // Once a reference is held, a successful commit replaces it with the one from the host's
    // answer, here chart-2.
    reshow = "chart-1";
    (void)commit_drag_writes(host, "chart-1", reshow, "bar_gap", {{"bar.padding", 0.4}}, 0.3, 0.4);
    EXPECT_EQ(reshow, "chart-2");
    EXPECT_EQ(host.written, (std::vector<DocumentWrite>{{"bar.padding", 0.4}}));
}

TEST(CommitReports, AFailedCommitIsLoggedAndKeepsTheReshowReference) {
    FakeSlideActions host;
    host.answer = Error{"E_FAIL", "the chart is locked"};
    std::optional<std::string> reshow = "chart-1";
    // No platform here: its warning goes to the standard error.
    ::testing::internal::CaptureStderr();
    // The commit has to run between the start of the capture and the call that ends it, or its
    // warning is not in the text compared below.
    const CommitReport r = commit_drag_writes(host, "chart-1", reshow, "bar_gap", {{"bar.padding", 0.4}}, 0.3, 0.4);
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.error, "the chart is locked (E_FAIL)");
    // A failed answer brings no new reference, so the report names the chart that was passed in.
    EXPECT_EQ(r.chart_ref, "chart-1");
    EXPECT_GE(r.write_ms, 0);
    EXPECT_EQ(reshow, "chart-1");
    // The whole captured text is compared, so a second message or a missing line end fails too.
    EXPECT_EQ(logged, "bar_gap: the change was not written: the chart is locked (E_FAIL)\n");
    EXPECT_EQ(commit_report_json(r)["error"], "the chart is locked (E_FAIL)");
}

}  // namespace
}  // namespace kg::addin
