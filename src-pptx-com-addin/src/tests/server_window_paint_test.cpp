// The one paint step of the layered windows: presented, or one WARN line
// with the window's name and why; nothing without a painter. And the
// add-in settings file's text, read with a bound.
#include <gtest/gtest.h>

#include <fstream>

#include "src-pptx-com-addin/host/env.h"
#include "src-pptx-com-addin/src/server/window_paint.h"
#include "src-pptx-com-addin/host/tests/log_fixture.h"

namespace kg::addin {
namespace {

namespace pw = platform::window;

class WindowPaint : public testing::LogHome {
protected:
    void SetUp() override {
        LogHome::SetUp();
        pw::ResetWindowSystem();
        pw::WindowDesc d;
        d.class_name = "KorvagraphSettings";
        d.style = pw::WS_POPUP;
        d.ex_style = pw::WS_EX_LAYERED;
        window_ = pw::CreateWindow(d);
        auto painter = kit::KitPainter::create();
        ASSERT_TRUE(painter);
        painter_ = std::move(*painter);
    }
    void TearDown() override {
        pw::ResetWindowSystem();
        LogHome::TearDown();
    }
    pw::Hwnd window_ = 0;
    std::unique_ptr<kit::KitPainter> painter_;
    LayeredFrameCache frames_;
};

TEST_F(WindowPaint, PresentsAndShowsOrLogsOneLinePerFailure) {
    const pw::Rect rect{100, 50, 140, 80};
    EXPECT_TRUE(paint_window_content("settings", painter_.get(), frames_, window_, rect, {}, true));
    EXPECT_TRUE(pw::IsWindowVisible(window_));
    const auto frame = pw::LayeredFrameOf(window_);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 40);
    EXPECT_EQ(pw::GetWindowRect(window_), rect);
    EXPECT_TRUE(log_lines().empty());

    // No painter: nothing drawn, nothing logged.
    EXPECT_FALSE(paint_window_content("kit panel", nullptr, frames_, window_, rect, {}, true));
    EXPECT_TRUE(log_lines().empty());
    // A refused frame and a picture too large to paint: one line each.
    EXPECT_FALSE(paint_window_content("kit panel", painter_.get(), frames_, 0, rect, {}, true));
    EXPECT_FALSE(paint_window_content("settings", painter_.get(), frames_, window_, pw::Rect{0, 0, 200000, 200000}, {}, true));
    const std::vector<std::string> lines = log_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "WARN kit panel: drawing failed (the layered window refused the frame)");
    EXPECT_TRUE(lines[1].starts_with("WARN settings: drawing failed (")) << lines[1];
    // The window keeps its last picture.
    EXPECT_EQ(pw::LayeredFrameOf(window_)->width, 40);
}

TEST_F(WindowPaint, SettingsTextIsReadUpToOneMebibyte) {
    EXPECT_EQ(addin_settings_file(), dir_ / "pptx-com-addin.json");
    EXPECT_EQ(read_addin_settings_text(), std::nullopt);  // no file yet
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "pptx-com-addin.json") << R"({"toolbar_layout": "list"})";
    EXPECT_EQ(read_addin_settings_text(), R"({"toolbar_layout": "list"})");
    std::ofstream(dir_ / "pptx-com-addin.json") << std::string((1 << 20) + 1, ' ');
    EXPECT_EQ(read_addin_settings_text(), std::nullopt);
    // A FIFO in its place is no settings file: refused, not waited on.
    std::filesystem::remove(dir_ / "pptx-com-addin.json");
    ASSERT_EQ(::mkfifo((dir_ / "pptx-com-addin.json").c_str(), 0600), 0);
    EXPECT_EQ(read_addin_settings_text(), std::nullopt);
}

}  // namespace
}  // namespace kg::addin
