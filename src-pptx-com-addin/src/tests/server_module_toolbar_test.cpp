// The module toolbar window against the simulated application: the user
// selects a chart, the overlay asks for its toolbar, and the toolbar window
// shows the kit's painted toolbar above the chart (its frame compared with a
// golden picture up to anti-aliasing); the toolbar hides when the
// selection goes. KG_KIT_GOLDEN_UPDATE=1 writes the golden picture anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "base/file_replace.h"
#include "platform/sim/ppt/app_windows.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/server/module_toolbar.h"
#include "src-pptx-com-addin/src/tests/overlay_deck_fixture.h"
#include "toolkit/image/image_files.h"
#include "toolkit/tests/golden_pictures.h"

namespace kg::addin::testing {
namespace {

namespace pw = platform::window;

class ModuleToolbar : public OverlayDeck {
protected:
    void TearDown() override {
        destroy_module_toolbar();
        OverlayDeck::TearDown();
    }
    pw::Hwnd toolbar_window() {
        for (pw::Hwnd h : pw::ThreadWindows(pw::GetCurrentThreadId()))
            if (pw::GetClassName(h) == "KorvagraphToolbar") return h;
        return 0;
    }
    void settle() {
        pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
        clock_.advance_ms(20);
        pw::PumpMessages();
    }
};

TEST_F(ModuleToolbar, SelectingAChartShowsItsPaintedToolbarAboveTheChart) {
    InsertOptions options;
    options.position = std::pair{100.0, 120.0};
    ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
    auto chart = slide1->shapes.back();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    ASSERT_TRUE(install_module_toolbar());
    const pw::Hwnd toolbar = toolbar_window();
    ASSERT_NE(toolbar, 0u);
    EXPECT_FALSE(pw::IsWindowVisible(toolbar));
    // Not laid out yet: presses go through to the host.
    EXPECT_EQ(pw::SendMessage(toolbar, pw::WM_NCHITTEST, 0, pw::PackPoint({10, 10})), pw::HTTRANSPARENT);
    EXPECT_EQ(pw::SendMessage(toolbar, pw::WM_MOUSEACTIVATE, 0, 0), pw::MA_NOACTIVATE);

    app->user_select(*pres, {chart});
    settle();
    ASSERT_TRUE(pw::IsWindowVisible(toolbar));
    const pw::Rect at = *pw::GetWindowRect(toolbar);
    const pw::Rect chart_at = *pw::GetWindowRect(overlay_hwnd());
    // Above the chart: the toolbar's body (12 px in from its frame for the
    // shadow) ends 8 px over the chart's frame, its left edge on the frame's
    // unless that would take it past the application window's right edge.
    const pw::Point frame_top_left = sim::ppt::slide_to_screen(*app, 100, 120);
    const pw::Rect main = *pw::GetWindowRect(app->main_window);
    EXPECT_EQ(at.left + 12, std::min(frame_top_left.x, main.right - (at.right - at.left) + 12));
    EXPECT_LE(at.right, main.right);
    EXPECT_EQ(at.bottom - 12 + 8, frame_top_left.y);
    EXPECT_LT(at.bottom, chart_at.bottom);
    // Only the body takes presses: its left and top edges are in, the
    // shadow around it and its right and bottom edges are not.
    auto hit = [&](std::int32_t x, std::int32_t y) { return pw::SendMessage(toolbar, pw::WM_NCHITTEST, 0, pw::PackPoint({x, y})); };
    EXPECT_EQ(hit(at.left + 12, at.top + 12), pw::HTCLIENT);
    EXPECT_EQ(hit(at.left + 11, at.top + 12), pw::HTTRANSPARENT);
    EXPECT_EQ(hit(at.left + 12, at.bottom - 12), pw::HTTRANSPARENT);
    EXPECT_EQ(hit(at.left + 12, at.bottom - 13), pw::HTCLIENT);

    auto frame = pw::LayeredFrameOf(toolbar);
    ASSERT_TRUE(frame);
    toolkit::Image image{frame->width, frame->height, frame->pixels};
    auto png = toolkit::write_png(image);
    ASSERT_TRUE(png.ok());
    ASSERT_TRUE(replace_file("module_toolbar.png", *png).ok());  // to look at
    const std::string golden = std::string(KG_TEST_DATA_DIR) + "/golden/module_toolbar.png";
    if (std::getenv("KG_KIT_GOLDEN_UPDATE")) {
        ASSERT_TRUE(replace_file(golden, *png).ok());
    } else {
        const toolkit::Image expected = toolkit::read_golden(golden);
        ASSERT_GT(expected.width, 0) << "missing golden picture";
        EXPECT_EQ(toolkit::mismatch(image, expected), "");
    }

    // A press on the bare slide ends the selection: the toolbar hides.
    const pw::Point bare = sim::ppt::slide_to_screen(*app, 700, 500);
    pw::InjectMouse(pw::WM_LBUTTONDOWN, bare);
    pw::InjectMouse(pw::WM_LBUTTONUP, bare);
    pw::PumpMessages();
    EXPECT_TRUE(selected_chart_keys().empty());
    EXPECT_FALSE(pw::IsWindowVisible(toolbar));
}

}  // namespace
}  // namespace kg::addin::testing
