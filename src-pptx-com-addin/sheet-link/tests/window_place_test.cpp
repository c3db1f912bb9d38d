#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/window/monitors.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/sheet-link/window_place.h"
#include "src-pptx-com-addin/host/tests/log_fixture.h"

namespace kg::addin::sheet {
namespace {

namespace pw = platform::window;

using kg::sheet::link::WindowPlace;

class WindowPlaceFile : public testing::LogHome {
protected:
    void TearDown() override {
        pw::SetMonitors({pw::MonitorInfo{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}});
        for (pw::Hwnd h : windows_) pw::DestroyWindow(h);
        LogHome::TearDown();
    }
    pw::Hwnd window(pw::Rect rect, std::int32_t dpi = 96) {
        pw::WindowDesc desc;
        desc.class_name = "PPTFrameClass";
        desc.rect = rect;
        desc.dpi = dpi;
        windows_.push_back(pw::CreateWindow(desc));
        return windows_.back();
    }
    std::vector<pw::Hwnd> windows_;
};

TEST_F(WindowPlaceFile, OnlyFourIntegersOfAUsableSizeOnAMonitorArePlaces) {
    pw::SetMonitors({pw::MonitorInfo{{-1920, 0, 0, 1080}, {-1920, 0, 0, 1040}},
                     pw::MonitorInfo{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}});
    EXPECT_EQ(window_place_from_text(R"({"place":[-1800,100,1000,700]})"), (WindowPlace{-1800, 100, 1000, 700}));
    EXPECT_EQ(window_place_from_text(R"({"place":[0,0,320,240],"other":1})"), (WindowPlace{0, 0, 320, 240}));
    for (const char* text : {R"({"place":[0,0,319,500]})", R"({"place":[0,0,500,239]})", R"({"place":[0,0,800,600,1]})",
                             R"({"place":[0,0,800]})", R"({"place":"0,0,800,600"})", R"({"place":[0,0,800.5,600]})",
                             R"({"place":[0,0,-800,600]})", R"([1])", "not json", R"({})"})
        EXPECT_FALSE(window_place_from_text(text)) << text;
    // The left monitor is unplugged: the same file gives none.
    pw::SetMonitors({pw::MonitorInfo{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}});
    EXPECT_FALSE(window_place_from_text(R"({"place":[-1800,100,1000,700]})"));
}

TEST_F(WindowPlaceFile, FirstPlacesAreCentredInsideTheWorkArea) {
    EXPECT_EQ(first_data_sheet_window_place(0), (WindowPlace{320, 130, 1280, 820}));
    // Over PowerPoint's window, pushed inside the work area.
    EXPECT_EQ(first_data_sheet_window_place(window({1000, 600, 1900, 1100})), (WindowPlace{640, 220, 1280, 820}));
    // At 144 DPI the size is min(1280 x 1.5, 94 % of the work area).
    const WindowPlace big = first_data_sheet_window_place(window({0, 0, 1920, 1040}, 144));
    EXPECT_EQ(big[2], 1805);
    EXPECT_EQ(big[3], 978);
}

TEST_F(WindowPlaceFile, AClosedWindowsPlaceIsRememberedExactly) {
    const pw::Hwnd w = window({100, 80, 1380, 900});
    remember_data_sheet_window_place(w);
    std::ifstream in(*data_sheet_window_path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), R"({"place":[100,80,1280,820]})");
    EXPECT_EQ(read_remembered_window_place(), (WindowPlace{100, 80, 1280, 820}));
    // A window parked off screen leaves the file as it is.
    remember_data_sheet_window_place(window({-32000, -32000, -31800, -31900}));
    EXPECT_EQ(read_remembered_window_place(), (WindowPlace{100, 80, 1280, 820}));
}

}  // namespace
}  // namespace kg::addin::sheet
