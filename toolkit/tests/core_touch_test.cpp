// Fingers to the pointer and the touch gestures: taps click, a finger that
// moves drags, one held still is a long touch (by the window's clock: the
// test moves it), a second finger makes neither.
#include <gtest/gtest.h>

#include "toolkit/tests/core_test_support.h"

namespace kg::toolkit {
namespace {

struct TouchedWidget : TestWindow {
    Response last;
    bool touching = false, several = false;
    TouchedWidget() {
        app = [this](Context& ctx) {
            last = ctx.interact({10, 10, 100, 40}, Id::make("target"), Sense::click_and_drag(), LayerId::background());
            touching = ctx.input().touch_active();
            several = ctx.input().multi_touch();
        };
    }
};

struct Want {
    bool clicked = false, secondary = false, long_touched = false, drag_started = false, dragged = false;
    bool touching = false, several = false;
    friend bool operator==(const Want&, const Want&) = default;
};

TouchEvent finger(TouchPhase phase, Point at, std::uint64_t id = 1) { return {id, phase, at}; }

TEST(CoreTouch, FingersClickDragAndLongTouch) {
    const Point in{50, 30}, wobble{55, 33}, far{80, 40}, out{200, 150};
    using P = TouchPhase;
    struct Step {
        double advance_ms;
        std::vector<Event> events;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;  // the last frame is checked
        Want want;
    };
    const std::vector<Case> cases = {
        {"a tap clicks", {{16, {finger(P::Down, in)}}, {100, {finger(P::Up, in)}}}, {.clicked = true}},
        {"a tap that wobbles within the slop clicks",
         {{16, {finger(P::Down, in)}}, {16, {finger(P::Move, wobble)}}, {16, {finger(P::Up, wobble)}}},
         {.clicked = true}},
        {"held still, no long touch before its time", {{16, {finger(P::Down, in)}}, {400, {}}}, {.touching = true}},
        {"held still for half a second: a long touch", {{16, {finger(P::Down, in)}}, {500, {}}},
         {.long_touched = true, .touching = true}},
        {"the long touch is once", {{16, {finger(P::Down, in)}}, {500, {}}, {16, {}}}, {.touching = true}},
        {"the release after a long touch clicks nothing",
         {{16, {finger(P::Down, in)}}, {500, {}}, {16, {finger(P::Up, in)}}},
         {}},
        {"a finger that moves drags and is never a long touch",
         {{16, {finger(P::Down, in)}}, {16, {finger(P::Move, far)}}, {600, {}}},
         {.dragged = true, .touching = true}},
        {"the drag starts when the finger leaves the slop", {{16, {finger(P::Down, in)}}, {16, {finger(P::Move, far)}}},
         {.drag_started = true, .dragged = true, .touching = true}},
        {"a second finger: no tap, no long touch",
         {{16, {finger(P::Down, in)}}, {16, {finger(P::Down, far, 2)}}, {600, {}}},
         {.touching = true, .several = true}},
        {"a long touch elsewhere is not this widget's", {{16, {finger(P::Down, out)}}, {500, {}}}, {.touching = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TouchedWidget w;
        w.frame();
        for (const Step& s : c.steps) w.frame(s.events, s.advance_ms);
        const Want got{w.last.clicked(),      w.last.secondary_clicked(), w.last.long_touched(), w.last.drag_started(),
                       w.last.dragged(),      w.touching,                 w.several};
        EXPECT_EQ(got, c.want) << "clicked " << got.clicked << " long " << got.long_touched << " drag_started "
                               << got.drag_started << " dragged " << got.dragged << " touching " << got.touching
                               << " several " << got.several;
    }
}

// A finger held still asks for the frame in which it becomes a long touch.
TEST(CoreTouch, AStillFingerAsksForTheFrameOfItsLongTouch) {
    TouchGestures g;
    EXPECT_EQ(g.long_touch_due(0), std::nullopt);
    g.take(finger(TouchPhase::Down, {5, 5}), 10.0);
    EXPECT_EQ(*g.long_touch_due(10.25), 0.25);
    g.end_events(10.25);
    EXPECT_EQ(g.long_touch(), std::nullopt);
    g.end_events(10.5);
    EXPECT_EQ(g.long_touch(), (Point{5, 5}));
    EXPECT_EQ(g.long_touch_due(10.75), std::nullopt);
    // A finger lifted unknown, or a repeated down, changes nothing.
    EXPECT_TRUE(g.take(finger(TouchPhase::Up, {5, 5}, 9), 11).empty());
    EXPECT_TRUE(g.take(finger(TouchPhase::Down, {6, 6}), 11).empty());
    // Fingers put down and never lifted are followed up to ten.
    for (std::uint64_t id = 100; id < 200; ++id) g.take(finger(TouchPhase::Down, {1, 1}, id), 12);
    EXPECT_TRUE(g.multi_touch());
    for (std::uint64_t id = 100; id < 109; ++id) g.take(finger(TouchPhase::Up, {1, 1}, id), 13);
    g.take(finger(TouchPhase::Up, {5, 5}), 13);
    EXPECT_FALSE(g.touch_active());
}

// Two fingers pinch: moving apart or together zooms by the ratio of their
// distances, about the point between them; the frame's zoom is the product.
TEST(CoreTouch, TwoFingersPinchToZoomAboutTheirMiddle) {
    using P = TouchPhase;
    struct Zoomed : TestWindow {
        double zoom = 1;
        std::optional<Point> hover;
        Zoomed() {
            app = [this](Context& ctx) {
                zoom = ctx.input().pinch_zoom();
                hover = ctx.input().hover_pos();
            };
        }
    } w;
    w.frame();
    w.frame({finger(P::Down, {100, 100}, 1), finger(P::Down, {200, 100}, 2)});
    EXPECT_EQ(w.zoom, 1);
    w.frame({finger(P::Move, {250, 100}, 2)});  // 100 apart, then 150
    EXPECT_DOUBLE_EQ(w.zoom, 1.5);
    EXPECT_EQ(w.hover, (Point{175, 100}));
    w.frame({finger(P::Move, {125, 100}, 1), finger(P::Move, {200, 100}, 2)});  // 150, 125, then 75
    EXPECT_DOUBLE_EQ(w.zoom, 0.5);
    // One finger over the other gives no ratio; a third finger pinches nothing.
    w.frame({finger(P::Move, {197, 100}, 1)});
    EXPECT_EQ(w.zoom, 1);
    w.frame({finger(P::Down, {300, 300}, 3)});
    w.frame({finger(P::Move, {400, 400}, 3)});
    EXPECT_EQ(w.zoom, 1);
    // Lifted fingers end it: one finger alone drags again, no zoom.
    w.frame({finger(P::Up, {197, 100}, 1), finger(P::Up, {400, 400}, 3)});
    w.frame({finger(P::Move, {100, 100}, 2)});
    EXPECT_EQ(w.zoom, 1);
}

}  // namespace
}  // namespace kg::toolkit
