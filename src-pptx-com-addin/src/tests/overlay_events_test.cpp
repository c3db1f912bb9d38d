// The host's application events on the overlay: the sink advised at
// installation hears the host's events and posts each to the overlay
// window, goes with the overlay, and frees the add-in's windows from
// their owners when a presentation closes; a save with the overlay busy
// and no edit running stores and logs nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "sim/ppt/app_windows.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/overlay/application_events.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/tests/overlay_deck_fixture.h"

namespace kg::addin::testing {
namespace {

namespace pw = platform::window;

class OverlayEvents : public OverlayDeck {
protected:
    std::uint64_t events() {
        std::uint64_t n = 0;
        with_overlay_state([&](OverlayState& s) { n = s.events; });
        return n;
    }
};

TEST_F(OverlayEvents, TheSinkHearsTheHostsEventsUntilTheOverlayGoes) {
    InsertOptions options;
    options.position = std::pair{100.0, 50.0};
    ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
    ASSERT_TRUE(install_overlay(app_obj.get()));
    EXPECT_EQ(app->application_events->size(), 1u);
    const std::uint64_t before = events();
    app->user_select(*pres, {slide1->shapes.back()});  // WindowSelectionChange
    pw::PumpMessages();
    EXPECT_EQ(events(), before + 1);
    EXPECT_EQ(selected_chart_keys().size(), 1u) << "the event's follow step took the chart over";

    // With the overlay busy and no edit running a save stores and logs nothing.
    const auto lines = log_lines().size();
    with_overlay_state([&](OverlayState&) { app->fire_application_event(kEventPresentationBeforeSave); });
    auto now = log_lines();
    EXPECT_TRUE(std::none_of(now.begin() + std::ptrdiff_t(lines), now.end(),
                             [](const std::string& l) { return l.find("text edit") != std::string::npos; }));

    destroy_overlay();
    EXPECT_EQ(app->application_events->size(), 0u) << "the sink is unadvised with the overlay";
    app->fire_application_event(kEventWindowSelectionChange);  // nobody listens: harmless
    pw::PumpMessages();
}

TEST_F(OverlayEvents, AClosingPresentationFreesTheAddinsWindowsFromTheirOwners) {
    ASSERT_TRUE(install_overlay(app_obj.get()));
    auto owned = [&](const std::string& cls) {
        pw::WindowDesc d;
        d.class_name = cls;
        d.owner = app->main_window;
        return pw::CreateWindow(d);
    };
    const pw::Hwnd ours = owned("KorvagraphSettings"), theirs = owned("OtherOwnedWindow");
    for (platform::com::DISPID id : {kEventPresentationClose, kEventWindowDeactivate, kEventPresentationBeforeClose}) {
        SCOPED_TRACE(id);
        pw::SetOwner(ours, app->main_window);
        app->fire_application_event(id);
        EXPECT_EQ(pw::GetOwner(ours), 0u);
        EXPECT_EQ(pw::GetOwner(theirs), app->main_window);
    }
    pw::SetOwner(ours, app->main_window);
    app->fire_application_event(kEventPresentationBeforeSave);
    EXPECT_EQ(pw::GetOwner(ours), app->main_window) << "a save keeps the owners";
    pw::DestroyWindow(ours);
    pw::DestroyWindow(theirs);
}

// The cursor hook after the host's pane chose its cursor: between a chart
// and the legend placed outside it the arrow, elsewhere the host's own.
TEST_F(OverlayEvents, TheStretchBetweenAChartAndItsOutsideLegendShowsTheArrow) {
    InsertOptions options;
    options.position = std::pair{100.0, 50.0};
    ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
    auto group = slide1->shapes.back();
    float frame_right = 0;
    int moved = 0;
    for (auto& item : group->items) {
        if (item->name == "frame") frame_right = item->left + item->width;
        if (item->name.starts_with("legend")) {
            app->move_shape(*item, 200, 0);
            ++moved;
        }
    }
    ASSERT_GT(moved, 0) << "the default chart has a legend";
    ASSERT_GT(frame_right, 0.0f);
    app->refresh_group_frame(group.get());
    ASSERT_TRUE(install_overlay(app_obj.get()));
    pw::PumpMessages();
    const float mid = float(group->top + group->height / 2);
    const struct {
        double x, y;
        std::uint32_t cursor;
    } cases[] = {
        {frame_right + 60.0, mid, pw::IDC_ARROW},          // between the chart and its legend
        {frame_right - 100.0, mid, pw::IDC_SIZEALL},       // on the chart: the host's move cursor
        {double(group->left + group->width) + 40, mid, pw::IDC_ARROW},  // bare slide
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        pw::InjectMouse(pw::WM_MOUSEMOVE, sim::ppt::slide_to_screen(*app, c.x, c.y));
        pw::PumpMessages();
        EXPECT_EQ(pw::GetCursor(), c.cursor);
    }
}

}  // namespace
}  // namespace kg::addin::testing
