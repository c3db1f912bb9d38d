// Panels whose width the user drags, windows moved by their title bar, and
// where window commands put the headless window on the desktop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "toolkit/core/movable.h"
#include "toolkit/tests/core_test_support.h"

namespace kg::toolkit {
namespace {

// Presses at `from`, moves in steps to `to` and releases there.
void drag(TestWindow& w, Point from, Point to) {
    w.frame({PointerMoved{from}});
    w.frame({press(from)});
    for (int i = 1; i <= 4; ++i)
        w.frame({PointerMoved{{from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4}}});
    w.frame({release(to)});
    w.frame();
}

double width_of(const FullOutput& out, const std::string& panel) {
    const WidgetRecord* r = find_widget(out, panel);
    return r ? r->rect.width : -1;
}

TEST(CoreMovable, SidePanelWidthFollowsItsDraggedEdgeWithinItsRangePerId) {
    TestWindow w;
    w.window.resize(640, 300, 1);
    w.app = [](Context& ctx) {
        SidePanel::left("tree").resizable(true).default_width(150).width_range(100, 260).show(ctx, [](Ui&) {});
        SidePanel::right("props").resizable(true).default_width(120).width_range(80, 200).show(ctx, [](Ui&) {});
        CentralPanel().show(ctx, [](Ui&) {});
    };
    FullOutput out = w.frame();
    EXPECT_EQ(width_of(out, "tree"), 150);
    EXPECT_EQ(width_of(out, "props"), 120);
    // The edge shows the resize cursor; dragging it sets the width.
    out = w.frame({PointerMoved{{150, 100}}});
    EXPECT_EQ(out.cursor_icon, CursorIcon::ResizeHorizontal);
    drag(w, {150, 100}, {210, 120});
    out = w.frame({PointerMoved{{400, 100}}});
    EXPECT_EQ(width_of(out, "tree"), 210);
    EXPECT_EQ(width_of(out, "props"), 120);  // the other panel keeps its own width
    EXPECT_EQ(out.cursor_icon, CursorIcon::Default);
    // Past its bounds the width stops at them, each way.
    const struct {
        Point from, to;
        const char* panel;
        double width;
    } cases[] = {
        {{210, 100}, {600, 100}, "tree", 260},
        {{260, 100}, {10, 100}, "tree", 100},
        {{520, 100}, {300, 100}, "props", 200},
        {{440, 100}, {630, 100}, "props", 80},
    };
    for (const auto& c : cases) {
        drag(w, c.from, c.to);
        EXPECT_EQ(width_of(w.frame(), c.panel), c.width) << c.panel << " to " << c.to.x;
    }
    // The central panel has what is left.
    EXPECT_EQ(width_of(w.frame(), "central_panel"), 640 - 100 - 80);
}

TEST(CoreMovable, WindowMovesByItsTitleBarStaysOnScreenAndRisesWhenPressed) {
    TestWindow w;
    w.window.resize(400, 300, 1);
    int clicks = 0;
    w.app = [&](Context& ctx) {
        CentralPanel().show(ctx, [](Ui&) {});
        Window("Back").default_pos({60, 60}).content_width(160).show(ctx, [](Ui& ui) { ui.label("Under"); });
        Window("Options").default_pos({20, 20}).content_width(160).show(ctx, [&](Ui& ui) {
            if (ui.button("Apply").clicked()) ++clicks;
        });
    };
    const auto rect_of = [&](const std::string& name) {
        const FullOutput out = w.frame();
        const WidgetRecord* r = nullptr;
        for (const WidgetRecord& rec : out.widgets)
            if (rec.info && rec.info->label == name && rec.info->type == WidgetType::Area) r = &rec;
        EXPECT_NE(r, nullptr) << name;
        return r ? r->rect : Rect{};
    };
    w.frame();
    const Rect start = rect_of("Options");
    EXPECT_EQ(start.left(), 20);
    // Dragging the title moves the window by the pointer's way.
    const Point title{start.left() + 40, start.top() + 14};
    drag(w, title, {title.x + 50, title.y + 30});
    Rect moved = rect_of("Options");
    EXPECT_EQ(moved.left(), 70);
    EXPECT_EQ(moved.top(), start.top() + 30);
    // Dragging its content does not move it.
    const WidgetRecord* apply = find_widget(w.frame(), "Apply");
    ASSERT_NE(apply, nullptr);
    const Point on_apply = centre(apply->rect);
    drag(w, on_apply, {on_apply.x + 40, on_apply.y});
    EXPECT_EQ(rect_of("Options").left(), 70);
    // Far past an edge it stops with the whole window on the screen.
    drag(w, {moved.left() + 40, moved.top() + 14}, {900, 900});
    moved = rect_of("Options");
    EXPECT_EQ(moved.right(), 400);
    EXPECT_EQ(moved.bottom(), 300);
    drag(w, {moved.left() + 40, moved.top() + 14}, {-500, -500});
    EXPECT_EQ(rect_of("Options").left(), 0);
    EXPECT_EQ(rect_of("Options").top(), 0);

    // "Options" was shown last, so it lies above "Back"; a press on "Back" raises it.
    const auto layers = [&] { return w.frame().layers; };
    const auto above = [&](const std::vector<LayerId>& order, const char* a, const char* b) {
        const auto at = [&](const char* n) { return std::find(order.begin(), order.end(), Window(n).layer()); };
        return at(a) > at(b);
    };
    EXPECT_TRUE(above(layers(), "Options", "Back"));
    const Rect back = rect_of("Back");
    const Point on_back{back.right() - 5, back.bottom() - 5};
    w.frame({PointerMoved{on_back}});
    w.frame({press(on_back), release(on_back)});
    EXPECT_TRUE(above(layers(), "Back", "Options"));
}

TEST(CoreMovable, HeadlessWindowKeepsWhereCommandsPutItOnTheDesktop) {
    platform::TestClock clock;
    HeadlessWindow window(test_fonts(), clock, {200, 100, 2, Color::rgb(0xFFFFFF)});
    std::vector<ViewportCommand> commands;
    const auto app = [&](Context& ctx) {
        for (const ViewportCommand& c : commands) ctx.send_viewport_cmd(c);
    };
    EXPECT_TRUE(window.visible());
    commands = {ViewportCommand::show(false), ViewportCommand::outer_position({30, 40}),
                ViewportCommand::outer_size({150, 90}), ViewportCommand::raise()};
    ASSERT_TRUE(window.run_frame({}, app, false).ok());
    EXPECT_FALSE(window.visible());
    EXPECT_EQ(window.outer_position(), (Point{30, 40}));
    // Sizes are points of the display: twice as many pixels at a scale of 2.
    EXPECT_EQ(window.outer_size(), (Size{150, 90}));
    EXPECT_EQ(window.width(), 300);
    EXPECT_EQ(window.raise_count(), 1);
    commands = {ViewportCommand::show(true), ViewportCommand::outer_position({std::nan(""), 5})};
    ASSERT_TRUE(window.run_frame({}, app, false).ok());
    EXPECT_TRUE(window.visible());
    EXPECT_EQ(window.outer_position(), (Point{30, 40}));  // a position that is no number is ignored
    // A title bar's drag moves by offsets; a double click toggles maximised.
    commands = {ViewportCommand::move_by({12, -4}), ViewportCommand::toggle_maximized()};
    ASSERT_TRUE(window.run_frame({}, app, false).ok());
    EXPECT_EQ(window.outer_position(), (Point{42, 36}));
    EXPECT_TRUE(window.maximized());
    commands = {ViewportCommand::toggle_maximized()};
    ASSERT_TRUE(window.run_frame({}, app, false).ok());
    EXPECT_FALSE(window.maximized());
}

}  // namespace
}  // namespace kg::toolkit
