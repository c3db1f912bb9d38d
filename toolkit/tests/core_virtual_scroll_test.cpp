// The virtual scroll area from scripted input: the wheel both ways, the bars'
// thumbs and tracks, and the visible ranges it hands the caller, up to the
// end of a sheet of 1,048,576 rows and 16,384 columns.
#include <gtest/gtest.h>

#include "toolkit/core/virtual_scroll.h"
#include "toolkit/tests/core_test_support.h"

namespace kg::toolkit {
namespace {

// A 320 x 200 window with one area filling it, over a grid of rows and columns.
struct GridWindow : TestWindow {
    SizeTable rows, cols;
    ScrollView view;
    std::uint64_t laid_out = 0;  // cells the caller was asked for, last frame
    std::function<void(VirtualScrollArea&)> configure = [](VirtualScrollArea&) {};
    GridWindow(std::uint64_t nrows, std::uint64_t ncols) : rows(nrows, 20), cols(ncols, 64) {
        app = [this](Context& c) {
            Ui ui(c, LayerId::background(), Id::make("root"), c.screen_rect());
            VirtualScrollArea area("grid");
            area.rows(rows).cols(cols);
            configure(area);
            area.show(ui, [&](Ui&, const ScrollView& v) {
                view = v;
                laid_out = v.rows.size() * v.cols.size();
            });
        };
    }
    const WidgetRecord& bar(const FullOutput& out, const std::string& name) {
        const WidgetRecord* r = find_widget(out, "grid " + name);
        EXPECT_NE(r, nullptr) << name;
        static const WidgetRecord none;
        return r ? *r : none;
    }
};

WheelEvent wheel_by(double dx, double dy, Modifiers m = {}) { return {{dx, dy}, m}; }

// One wheel turn and the offset it leaves.
struct WheelStep {
    WheelEvent wheel;
    Point offset;
};

TEST(CoreVirtualScroll, WheelScrollsBothWays) {
    GridWindow g(1000, 100);
    g.frame({PointerMoved{{100, 100}}});
    EXPECT_EQ(g.view.offset, (Point{0, 0}));
    // The viewport leaves room for both bars: 320 - 10 wide, 200 - 10 high.
    EXPECT_EQ(g.view.viewport, (Rect{0, 0, 310, 190}));
    EXPECT_EQ(g.view.rows, (SizeTable::Range{0, 10}));  // 190 / 20 = 9.5 rows
    EXPECT_EQ(g.view.cols, (SizeTable::Range{0, 5}));   // 310 / 64 = 4.8 columns
    const WheelStep steps[] = {
        {wheel_by(0, -40), {0, 40}},                   // down a notch
        {wheel_by(0, -400, {.shift = true}), {400, 40}},  // Shift: sideways
        {wheel_by(40, 0), {360, 40}},                  // a horizontal wheel
        {wheel_by(0, 1000), {360, 0}},                 // never above the top
        {wheel_by(-1e9, -1e9), {100 * 64 - 310, 1000 * 20 - 190}},  // nor past the end
    };
    for (const WheelStep& s : steps) {
        g.frame({s.wheel});
        EXPECT_EQ(g.view.offset, s.offset);
    }
    EXPECT_EQ(g.view.rows, (SizeTable::Range{990, 1000}));
    EXPECT_EQ(g.view.cols, (SizeTable::Range{95, 100}));
    // The pointer outside the area: the wheel is not its.
    g.frame({PointerGone{}, wheel_by(0, 400)});
    EXPECT_EQ(g.view.offset.y, 1000 * 20 - 190);
}

TEST(CoreVirtualScroll, ThumbDragFollowsThePointerAndTrackPressPages) {
    GridWindow g(1000, 3);  // no horizontal bar: three columns fit
    FullOutput out = g.frame();
    EXPECT_EQ(find_widget(out, "grid horizontal"), nullptr);
    const Rect track = g.bar(out, "vertical").rect;
    EXPECT_EQ(track, (Rect{312, 0, 8, 200}));
    // The thumb: 200 x 200 / 20,000 is under the least length, 16 points.
    const double room = 200 - 16, max = 1000 * 20 - 200;
    const Point grip{316, 8};
    g.frame({PointerMoved{grip}, press(grip)});
    g.frame({PointerMoved{{316, 8 + room / 2}}});
    EXPECT_DOUBLE_EQ(g.view.offset.y, max / 2);
    g.frame({PointerMoved{{316, 8 + room + 50}}});  // past the track's end
    EXPECT_EQ(g.view.offset.y, max);
    EXPECT_EQ(g.view.rows.last, 1000u);
    g.frame({release({316, 8 + room + 50})});
    // A press above the thumb pages up by the viewport once.
    g.frame({PointerMoved{{316, 20}}, press({316, 20})});
    EXPECT_EQ(g.view.offset.y, max - 200);
    g.frame({PointerMoved{{316, 22}}});
    EXPECT_EQ(g.view.offset.y, max - 200);
    g.frame({release({316, 22})});
    // The thumb's far edge is track: a press there pages, just inside it grabs.
    for (const auto& [at, offset] : {std::pair{16.0, 200.0}, {15.5, 0.0}}) {
        GridWindow fresh(1000, 3);
        fresh.frame();
        fresh.frame({PointerMoved{{316, at}}, press({316, at})});
        EXPECT_EQ(fresh.view.offset.y, offset) << at;
    }
}

// 20-point rows and 64-point columns in 320 x 200: a bar shows when the
// content is longer than its side, less the other bar when that one shows.
TEST(CoreVirtualScroll, EachBarTakesRoomFromTheOther) {
    const struct {
        std::uint64_t rows, cols;
        bool vertical, horizontal;
    } table[] = {
        {10, 5, false, false},  // 200 x 320: fits exactly
        {10, 6, true, true},    // 384 wide: the horizontal bar leaves 190 for 200 of rows
        {9, 6, false, true},    // 180 high fits over the horizontal bar
        {11, 5, true, true},    // 220 high: the vertical bar leaves 310 for 320 of columns
        {11, 4, true, false},   // 256 wide fits beside it
    };
    for (const auto& row : table) {
        GridWindow g(row.rows, row.cols);
        const FullOutput out = g.frame();
        EXPECT_EQ(find_widget(out, "grid vertical") != nullptr, row.vertical) << row.rows << "x" << row.cols;
        EXPECT_EQ(find_widget(out, "grid horizontal") != nullptr, row.horizontal) << row.rows << "x" << row.cols;
        EXPECT_EQ(g.view.viewport, (Rect{0, 0, row.vertical ? 310.0 : 320.0, row.horizontal ? 190.0 : 200.0}))
            << row.rows << "x" << row.cols;
    }
}

TEST(CoreVirtualScroll, SheetOfAMillionRowsScrollsToItsEnd) {
    GridWindow g(1'048'576, 16'384);
    g.rows.set_size(10, 200);      // a few rows and columns of their own size
    g.rows.set_size(777'777, 0);
    g.cols.set_size(16'383, 120);
    FullOutput out = g.frame();
    const Rect v = g.bar(out, "vertical").rect, h = g.bar(out, "horizontal").rect;
    // Both thumbs dragged to their tracks' ends and beyond.
    g.frame({PointerMoved{{v.x + 4, 8}}, press({v.x + 4, 8})});
    g.frame({PointerMoved{{v.x + 4, 199}}});
    g.frame({release({v.x + 4, 199})});
    g.frame({PointerMoved{{8, h.y + 4}}, press({8, h.y + 4})});
    g.frame({PointerMoved{{319, h.y + 4}}});
    out = g.frame({release({319, h.y + 4})});
    const double total_h = 1'048'576.0 * 20 + (200 - 20) - 20, total_w = 16'384.0 * 64 + (120 - 64);
    EXPECT_EQ(g.view.content, (Size{total_w, total_h}));
    EXPECT_EQ(g.view.offset, (Point{total_w - 310, total_h - 190}));
    EXPECT_EQ(g.view.rows.last, 1'048'576u);
    EXPECT_EQ(g.view.cols.last, 16'384u);
    // The last row ends on the viewport's bottom, exactly, on screen.
    EXPECT_EQ(g.view.to_screen({0, g.rows.position(1'048'575) + 20}).y, 190);
    EXPECT_EQ(g.view.to_screen({g.cols.position(16'383) + 120, 0}).x, 310);
    // Only what shows is laid out: as many cells at the end as at the top.
    EXPECT_EQ(g.laid_out, 10u * 4);  // 190 / 20 rows; 310 = 120 + 190 of 64-point columns
    EXPECT_EQ(find_widget(out, "grid")->info->value, "1048322,20971490");
}

TEST(CoreVirtualScroll, RevealAndOffsetsFromTheCaller) {
    GridWindow g(1000, 100);
    std::optional<Rect> reveal;
    std::optional<double> set_x;
    g.configure = [&](VirtualScrollArea& a) {
        if (reveal) a.reveal(*reveal);
        if (set_x) a.scroll_offset_x(*set_x);
    };
    reveal = Rect{64 * 10, 20 * 500, 64, 20};
    g.frame();
    EXPECT_EQ(g.view.offset, (Point{64 * 11 - 310, 20 * 501 - 190}));
    reveal = Rect{0, 20 * 2, 64, 20};
    g.frame();
    EXPECT_EQ(g.view.offset, (Point{0, 40}));
    reveal.reset();
    set_x = 500;
    g.frame();
    EXPECT_EQ(g.view.offset, (Point{500, 40}));
    set_x = 1e12;  // clamped to the content; NaN counts as the start
    g.frame();
    EXPECT_EQ(g.view.offset.x, g.view.content.width - g.view.viewport.width);
    set_x = -50;
    g.frame();
    EXPECT_EQ(g.view.offset.x, 0);
    set_x = 500;
    g.frame();
    set_x = std::nan("");
    g.frame();
    EXPECT_EQ(g.view.offset.x, 0);
}

TEST(CoreVirtualScroll, ASidewaysRowTakesTheVerticalWheelSideways) {
    // A hundred columns, and rows enough to scroll down too: the vertical
    // wheel still moves the view sideways only.
    GridWindow g(50, 100);
    g.configure = [](VirtualScrollArea& a) { a.wheel_sideways(); };
    g.frame({PointerMoved{{100, 10}}});
    const WheelStep steps[] = {
        {wheel_by(0, -40), {40, 0}},   // down a notch: to the right
        {wheel_by(30, 0), {10, 0}},    // a horizontal wheel as ever
        {wheel_by(0, 100), {0, 0}},    // never before the start
    };
    for (const WheelStep& s : steps) {
        g.frame({s.wheel});
        EXPECT_EQ(g.view.offset, s.offset);
    }
}

TEST(CoreVirtualScroll, HiddenBarsLeaveTheWholeAreaToTheViewAndTheWheelStillScrolls) {
    GridWindow g(1, 100);
    g.configure = [](VirtualScrollArea& a) { a.wheel_sideways().hide_bars(); };
    FullOutput out = g.frame({PointerMoved{{100, 10}}});
    EXPECT_EQ(find_widget(out, "grid horizontal"), nullptr);
    EXPECT_EQ(g.view.viewport, (Rect{0, 0, 320, 200}));
    g.frame({wheel_by(0, -40)});
    EXPECT_EQ(g.view.offset, (Point{40, 0}));
}

TEST(CoreVirtualScroll, ContentSmallerThanTheAreaShowsNoBars) {
    GridWindow g(3, 2);
    FullOutput out = g.frame({PointerMoved{{50, 50}}, wheel_by(-100, -100)});
    EXPECT_EQ(find_widget(out, "grid vertical"), nullptr);
    EXPECT_EQ(find_widget(out, "grid horizontal"), nullptr);
    EXPECT_EQ(g.view.viewport, (Rect{0, 0, 320, 200}));
    EXPECT_EQ(g.view.offset, (Point{0, 0}));
    EXPECT_EQ(g.view.rows, (SizeTable::Range{0, 3}));
    GridWindow empty(0, 0);
    empty.frame();
    EXPECT_TRUE(empty.view.rows.empty());
    EXPECT_TRUE(empty.view.cols.empty());
}

}  // namespace
}  // namespace kg::toolkit
