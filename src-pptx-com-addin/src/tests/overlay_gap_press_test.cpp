// The overlay's road of a press between a chart's parts: its mouse hook
// notes a press whose topmost shape is a native chart, the release asks for
// the gap selection (the overlay is posted +13), and the handler makes the
// selection meant when the host selected nothing for the press.
#include <gtest/gtest.h>

#include "sim/ppt/app_windows.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/press_between_parts.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/tests/overlay_deck_fixture.h"

namespace kg::addin::testing {
namespace {

namespace pw = platform::window;

class GapPress : public OverlayDeck {
protected:
    // The hook's two calls for a press at one slide point and its release at another.
    void press(double x, double y, double to_x, double to_y) {
        note_gap_press(app->slide_pane, sim::ppt::slide_to_screen(*app, x, y));
        note_gap_release(sim::ppt::slide_to_screen(*app, to_x, to_y));
        pw::PumpMessages();
    }
};

TEST_F(GapPress, AReleaseThatTheHostAnsweredWithNothingSelectedMakesTheSelectionMeant) {
    InsertOptions options;
    options.position = std::pair{100.0, 50.0};
    ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
    auto chart = slide1->shapes.back();
    // Two small squares on top of the chart, and a text box beside it.
    auto a = app->add_shape(*slide1, sim::ppt::msoAutoShape, 200, 100, 20, 20);
    auto b = app->add_shape(*slide1, sim::ppt::msoAutoShape, 250, 100, 20, 20);
    ASSERT_TRUE(install_overlay(app_obj.get()));
    clear_selected_charts();
    app->user_select(*pres, {});

    // A click in the chart's box: the chart, through the overlay.
    press(300, 250, 300, 250);
    ASSERT_EQ(selected_chart_keys().size(), 1u);
    EXPECT_EQ(selected_chart_keys()[0].shape_id, chart->id);
    EXPECT_TRUE(pres->selection.empty());

    // A drag from the chart's box over both squares: exactly those two.
    clear_selected_charts();
    press(120, 60, 300, 200);
    EXPECT_EQ(pres->selection, (std::vector<sim::ppt::ShapePtr>{a, b}));
    EXPECT_TRUE(selected_chart_keys().empty());

    // The host's own hit selected something (the press hit a part): it stands.
    app->user_select(*pres, {b});
    press(300, 250, 300, 250);
    EXPECT_EQ(pres->selection, std::vector<sim::ppt::ShapePtr>{b});
    EXPECT_TRUE(selected_chart_keys().empty());

    // A press beside every chart is not noted: its release posts nothing.
    app->user_select(*pres, {});
    pw::PumpMessages();  // the host's selection event
    note_gap_press(app->slide_pane, sim::ppt::slide_to_screen(*app, 900, 500));
    note_gap_release(sim::ppt::slide_to_screen(*app, 900, 500));
    EXPECT_EQ(pw::QueuedMessages(), 0u);
}

}  // namespace
}  // namespace kg::addin::testing
