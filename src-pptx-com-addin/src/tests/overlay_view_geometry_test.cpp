// Where the host shows the slide: the slide pane among the document's
// panes (or derived from the split bars), the points map, the rectangle
// rule, the page setup and the snap targets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/window/windows.h"
#include "sim/ppt/app_windows.h"
#include "src-pptx-com-addin/src/overlay/view_geometry.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"

namespace kg::addin::testing {
namespace {

namespace pw = platform::window;

// One window to create in the simulated window system. Only the class paneClassDC makes it a slide
// pane; other classes serve as containers or decoys.
struct PaneSpec {
    pw::Rect rect;
    bool visible = true;
    int parent = -1;  // index of an earlier pane-list window; -1 the document window
    const char* cls = "paneClassDC";
};

// Both are negative, so neither can be mistaken for an index into PaneCase::panes.
constexpr int kDocumentPane = -1, kNoPane = -2;

struct PaneCase {
    const char* name;
    std::vector<PaneSpec> panes;
    std::optional<pw::Point> point;
    WindowSplits splits;
    int expect;  // index of the pane, kDocumentPane (derived) or kNoPane
    // Compared only when expect is kDocumentPane; for a listed pane the expected rectangle is the
    // one in its own spec.
    pw::Rect expect_rect{};
};

// The window system is global state, so it is reset on both sides of a test and no window leaks
// into the next one.
struct FindPanes : ::testing::Test {
    void SetUp() override { pw::ResetWindowSystem(); }
    void TearDown() override { pw::ResetWindowSystem(); }
    static pw::Hwnd make(const char* cls, pw::Rect r, pw::Hwnd parent, bool visible = true) {
        pw::WindowDesc d;
        d.class_name = cls;
        // A parent of 0 makes a top-level window, without WS_CHILD.
        d.style = (visible ? pw::WS_VISIBLE : 0) | (parent ? pw::WS_CHILD : 0);
        d.rect = r;
        d.parent = parent;
        return pw::CreateWindow(d);
    }
};

TEST_F(FindPanes, TheSmallestPaneHoldingThePointElseTheLargestElseTheSplitBars) {
    const pw::Rect big{200, 100, 1000, 800}, small{300, 200, 600, 500}, other{600, 200, 900, 500};
    // The derived rectangles come from the document window 100, 50, 1100, 850. With splits 20 and
    // 70 the left edge is 100 + 20 % of 1000 = 300 and the bottom is 50 + 70 % of 800 - 17 = 593;
    // the right edge is 1100 - 17 = 1083. Splits of -5 and 250 count as 0 and 100, which gives 100
    // and 833. A first split of 100 puts the left edge at 1100, past the right one, so there is no
    // pane.
    const PaneCase cases[] = {
        {"both hold the point: the smaller", {{big}, {small}}, pw::Point{400, 300}, {}, 1},
        {"no point: the larger", {{big}, {small}}, std::nullopt, {}, 0},
        {"equal, no point: the later", {{small}, {small}}, std::nullopt, {}, 1},
        {"equal, both hold the point: the earlier", {{small}, {small}}, pw::Point{400, 300}, {}, 0},
        {"the point in neither: the largest", {{small}, {other}}, pw::Point{100, 60}, {}, 1},
        {"right and bottom are outside", {{big}, {small}}, pw::Point{600, 500}, {}, 0},
        {"a pane deeper down counts", {{big, true, -1, "grouping"}, {small, true, 0}}, std::nullopt, {}, 1},
        {"a hidden pane is not collected", {{big, false}, {small}}, std::nullopt, {}, 1},
        {"another class is not a pane", {{big, true, -1, "paneClassDCx"}, {small}}, std::nullopt, {}, 1},
        {"a pane of zero width never counts", {{{300, 200, 300, 500}}}, std::nullopt, {}, kNoPane},
        {"no pane: derived from the splits", {}, std::nullopt, {20, 70}, kDocumentPane, {300, 50, 1083, 593}},
        {"zero-width pane only: the splits", {{{300, 200, 300, 500}}}, std::nullopt, {20, 70}, kDocumentPane,
         {300, 50, 1083, 593}},
        {"thumbnails over the whole width", {}, std::nullopt, {100, 70}, kNoPane},
        {"no slide height", {}, std::nullopt, {20, 0}, kNoPane},
        {"splits out of range are limited", {}, std::nullopt, {-5, 250}, kDocumentPane, {100, 50, 1083, 833}},
        {"one split unknown", {}, std::nullopt, {20, std::nullopt}, kNoPane},
    };
    for (const PaneCase& c : cases) {
        // Each case starts without windows; otherwise the panes of the case before would still be
        // there to be found.
        pw::ResetWindowSystem();
        const pw::Hwnd main = make("PPTFrameClass", {0, 0, 1200, 900}, 0);
        const pw::Hwnd mdi = make("MDIClient", {100, 50, 1100, 850}, main);
        const pw::Hwnd document = make("mdiClass", {100, 50, 1100, 850}, mdi);
        // Filled in the order of the specs, so a parent index must point to an earlier entry.
        std::vector<pw::Hwnd> made;
        for (const PaneSpec& p : c.panes)
            made.push_back(make(p.cls, p.rect, p.parent < 0 ? document : made[std::size_t(p.parent)], p.visible));
        const std::optional<DocumentPane> pane = find_document_panes(main, c.point, c.splits);
        // Leaves before the checks below, which dereference the pane.
        if (c.expect == kNoPane) {
            EXPECT_FALSE(pane) << c.name;
            continue;
        }
        ASSERT_TRUE(pane) << c.name;
        if (c.expect == kDocumentPane) {
            EXPECT_EQ(pane->source, "document_split") << c.name;
            // A derived pane has no window of its own, so it carries the document window's handle
            // with a rectangle that covers only part of it.
            EXPECT_EQ(pane->hwnd, document) << c.name;
            EXPECT_EQ(pane->rect, c.expect_rect) << c.name;
        } else {
            EXPECT_EQ(pane->source, "paneClassDC") << c.name;
            EXPECT_EQ(pane->hwnd, made[std::size_t(c.expect)]) << c.name;
            EXPECT_EQ(pane->rect, c.panes[std::size_t(c.expect)].rect) << c.name;
        }
    }
}

// The split bars alone are not enough: an MDIClient without an mdiClass child gives neither a
// document window nor a derived pane.
TEST_F(FindPanes, NoDocumentWindowNoPane) {
    const pw::Hwnd main = make("PPTFrameClass", {0, 0, 1200, 900}, 0);
    const pw::Hwnd mdi = make("MDIClient", {100, 50, 1100, 850}, main);
    EXPECT_EQ(find_mdi_document_window(main), pw::Hwnd(0));
    EXPECT_FALSE(find_document_panes(main, std::nullopt, {20, 70}));
    const pw::Hwnd document = make("mdiClass", {100, 50, 1100, 850}, mdi);
    EXPECT_EQ(find_mdi_document_window(main), document);
    EXPECT_EQ(find_mdi_document_window(0), pw::Hwnd(0));
}

TEST(PointsMap, RectanglesFloorTheirStartAndCeilTheirEnd) {
    // The rectangles are left, top, width, height in points. For the first, the right edge is
    // 412.5 + 960 × 0.75 = 1132.5, rounded up to 1133, while the left edge 412.5 is rounded down
    // to 412, so the pixels cover the whole shape.
    const ScreenMapping m{412.5, 230.25, 0.75, 0.75};
    EXPECT_EQ(points_rect_to_pixels(m, {0, 0, 960, 540}), (pw::Rect{412, 230, 1133, 636}));
    EXPECT_EQ(points_rect_to_pixels(m, {100, 50, 400, 300}), (pw::Rect{487, 267, 788, 493}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN becomes 0, and since the right edge is computed from the left one, it is 0 as well.
    // Values beyond the 32-bit range stop at its limits, as the next two checks show.
    EXPECT_EQ(points_rect_to_pixels(m, {nan, 0, 1e30, 10}), (pw::Rect{0, 230, 0, 238}));
    EXPECT_EQ(points_rect_to_pixels(m, {-1e30, 0, 2e30, 10}).left, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(points_rect_to_pixels(m, {-1e30, 0, 2e30, 10}).right, std::numeric_limits<std::int32_t>::max());
}

using ViewGeometry = NativeDeck;

TEST_F(ViewGeometry, TheMapOfTheActiveWindowAndItsErrors) {
    sim::ppt::open_app_windows(*app);
    auto window = dispatch_get_object(app_obj.get(), "ActiveWindow");
    ASSERT_TRUE(window);
    // 75 % at 96 DPI: one pixel a point, the 960-point slide centred in the
    // 1200 × 700 pane at 200, 150.
    auto m = points_to_screen_pixels(window->get());
    // Two levels are checked: the call can fail with an error, and a successful call can still
    // hold no map.
    ASSERT_TRUE(m && *m);
    // The origin is 200 + (1200 - 960) / 2 = 320 and 150 + (700 - 540) / 2 = 230.
    EXPECT_EQ(**m, (ScreenMapping{320, 230, 1, 1}));
    sim::ppt::FaultRule fail;
    // A failure of the Y call alone fails the whole map, and the host's description must survive
    // in the error message.
    fail.member = "PointsToScreenPixelsY";
    fail.description = "Window is busy.";
    app->faults.push_back(fail);
    auto failed = points_to_screen_pixels(window->get());
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().message.find("Window is busy."), std::string::npos);
}

TEST_F(ViewGeometry, PageSetupSnapsOnlyWithTheGridOnAndWiderThanATenthOfAPoint) {
    struct Case {
        bool grid_on;
        float distance;
        bool snap;
        // Reported even when it is too small to snap. The last case expects double(0.05f) because
        // the float widened to double is not equal to 0.05.
        double read_distance;
    } cases[] = {
        {false, 6, false, 0},  // GridDistance is not read with the grid off
        {true, 6, true, 6},
        {true, 0.05f, false, double(0.05f)},
    };
    for (const Case& c : cases) {
        pres->snap_to_grid = c.grid_on;
        pres->grid_distance = c.distance;
        const PageSetupInfo info = read_slide_page_setup(app_obj.get());
        EXPECT_EQ(info.snap, c.snap) << c.distance;
        EXPECT_EQ(info.grid_distance, c.read_distance) << c.distance;
        EXPECT_EQ(info.slide_width, 960);
        EXPECT_EQ(info.slide_height, 540);
    }
    // 960 is also the default, so only a different width proves that the size is really read.
    pres->slide_width = 720;
    EXPECT_EQ(read_slide_page_setup(app_obj.get()).slide_width, 720);
    // A failed size read gives the defaults, snapping off.
    sim::ppt::FaultRule fail;
    fail.member = "SlideHeight";
    app->faults.push_back(fail);
    const PageSetupInfo failed = read_slide_page_setup(app_obj.get());
    EXPECT_FALSE(failed.snap);
    // The width is still 720 in the presentation: one failed read replaces both dimensions with
    // the defaults, not just the failed one.
    EXPECT_EQ(failed.slide_width, 960);
    EXPECT_EQ(failed.slide_height, 540);
}

TEST_F(ViewGeometry, SnapTargetsLeaveOutTheDraggedChartAndHiddenShapes) {
    add_chart(slide1, "dragged");
    auto other = add_chart(slide1, "other");
    // The 500 and 100 are an offset: the chart is read back at 600, 150 below.
    app->move_shape(*other, 500, 100);
    auto hidden = app->add_shape(*slide1, sim::ppt::msoAutoShape, 10, 10, 20, 20);
    hidden->visible = false;
    app->add_shape(*slide1, sim::ppt::msoAutoShape, 30, 40, 50, 60);
    pres->snap_to_grid = true;
    // Charts are left out by their id with the "pptcom:" prefix.
    const SnapTargets t = read_snap_targets(app_obj.get(), {"pptcom:dragged"});
    EXPECT_TRUE(t.snap);
    EXPECT_EQ(t.grid_distance, 6);
    EXPECT_EQ(t.slide_width, 960);
    EXPECT_EQ(t.slide_height, 540);
    // The comparison depends on order: shapes come in the order they were added to the slide.
    EXPECT_EQ(t.shapes, (std::vector<RectPt>{{600, 150, 400, 300}, {30, 40, 50, 60}}));
    // Without the viewed slide's shapes there are no targets at all.
    sim::ppt::FaultRule fail;
    fail.member = "Shapes";
    app->faults.push_back(fail);
    const SnapTargets empty = read_snap_targets(app_obj.get(), {});
    // The grid is still on in the presentation, yet nothing of it is reported. The slide size is 0
    // here too, unlike the 960 × 540 that a failed page setup read falls back to.
    EXPECT_FALSE(empty.snap);
    EXPECT_EQ(empty.grid_distance, 0);
    EXPECT_TRUE(empty.shapes.empty());
    EXPECT_EQ(empty.slide_width, 0);
}

}  // namespace
}  // namespace kg::addin::testing
