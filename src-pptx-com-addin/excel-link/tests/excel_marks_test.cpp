// The linked ranges marked over the simulated spreadsheet application's
// grid: the marks, badge and handle windows placed from the window's
// geometry, the labels following the orientation, scrolled and other-sheet
// ranges, the handle drags writing the link's name anew (and refusing a
// single cell), the badge's menu, and the popups' keyboard hook; a change
// repaints only its region.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "sim/excel/model.h"
#include "platform/window/message_box.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/excel-link/excel_marks.h"
#include "src-pptx-com-addin/host/tests/log_fixture.h"
#include "toolkit/image/image_files.h"

namespace kg::addin::excel {
namespace {

namespace fs = std::filesystem;
namespace win = platform::window;

class ExcelMarks : public testing::LogHome {
protected:
    void SetUp() override {
        LogHome::SetUp();
        xl = sim::excel::SimExcel::create(clock_);
        xl->publish();
        fs::create_directories(dir_);
        path_ = (dir_ / "book.xlsx").string();
        fs::copy_file(fs::path(KG_TEST_DATA_DIR) / "calc_linked_book.xlsx", path_);
        auto wb = xl->open_workbook(path_);
        ASSERT_TRUE(wb) << wb.error().message;
        app = xl->application();
        book = list_running_workbooks().at(0).workbook;
        // Data!B2:D4 feeds a chart; the active cell is inside it.
        ASSERT_TRUE(write_link_name(book.get(), "L1", SheetRange{"Data", 1, 1, 3, 3}));
        xl->select(0, 1, 1, 1, 1);
        excel_marks_hooks() = {};
        create_excel_marks_window(app.get());
        (void)win::take_message_boxes();
    }
    void TearDown() override {
        close_excel_marks_windows();
        excel_marks_hooks() = {};
        book = nullptr;
        app = nullptr;
        xl->quit();
        xl.reset();
        LogHome::TearDown();
    }
    // What one timer tick leaves.
    ExcelMarksState& tick() {
        win::SendMessage(state().marks_window, win::WM_TIMER, kExcelMarksTimer, 0);
        return state();
    }
    ExcelMarksState& state() {
        ExcelMarksState* out = nullptr;
        EXPECT_TRUE(with_excel_marks_state([&](ExcelMarksState& s) { out = &s; }));
        return *out;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        if (state().drawn)
            for (const auto& shape : *state().drawn) {
                if (auto* t = std::get_if<kit::TextShape>(&shape)) out.push_back("top " + t->text);
                if (auto* v = std::get_if<kit::VerticalTextShape>(&shape)) out.push_back("side " + v->text);
            }
        return out;
    }
    bool has_log_line(const std::string& line) {
        const auto lines = log_lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::string link_refers_to() {
        auto names = list_workbook_names(book.get());
        for (const auto& [name, refers_to] : *names)
            if (name == "_kgLink_L1") return refers_to;
        return "";
    }
    // The user's hand on a handle window: press at its middle, drag to a
    // screen point, release there.
    void drag(win::Hwnd handle, win::Point to) {
        const win::Rect r = *win::GetWindowRect(handle);
        win::InjectMouse(win::WM_LBUTTONDOWN, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        win::PumpMessages();
        win::InjectMouse(win::WM_MOUSEMOVE, to);
        win::PumpMessages();
        win::InjectMouse(win::WM_LBUTTONUP, to);
        win::PumpMessages();
    }
    // The middle of a cell (1-based) on the screen.
    win::Point cell_point(int row, int column) {
        const double k = xl->pixels_per_point();
        return {int(30 + (column - 0.5) * 48 * k), int(180 + (row - 0.5) * 15 * k)};
    }

    std::shared_ptr<sim::excel::SimExcel> xl;
    ComPtr<IDispatch> app, book;
    std::string path_;
};

TEST_F(ExcelMarks, MarksTheLinkedRangeWithItsBadgeAndHandles) {
    ExcelMarksState& s = tick();
    // B2:D4 at 4/3 pixels a point from the grid's corner (30, 180): 94, 200 to 286, 260.
    EXPECT_TRUE(win::IsWindowVisible(s.marks_window));
    EXPECT_EQ(*win::GetWindowRect(s.marks_window), (win::Rect{75, 181, 289, 263}));
    EXPECT_EQ(*win::GetWindowRect(s.badge_window), (win::Rect{97, 203, 131, 221}));
    EXPECT_EQ(s.badge_link, "L1");
    EXPECT_EQ(s.slots[0], (MarkPlacement{true, 268, 242, 290, 264}));
    EXPECT_EQ(s.slots[1], (MarkPlacement{true, 76, 182, 94, 200}));
    EXPECT_EQ(s.slots[2], (MarkPlacement{true, 2, 2, 4, 4}));
    EXPECT_TRUE(win::IsWindowVisible(s.resize_window));
    EXPECT_TRUE(win::IsWindowVisible(s.move_window));
    EXPECT_EQ(texts(), (std::vector<std::string>{"top X-LABELS  \u2192", "side \u2190  SERIES"}));
    const auto menu = excel_marks_menu_target();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->link_id, "L1");
    EXPECT_EQ(menu->y, 221);

    if (const char* out = std::getenv("KG_EXCEL_MARKS_PNG")) {
        // The windows composed over a white grid, for people to look at.
        toolkit::Image image = toolkit::Image::filled(320, 280, 0xFFFFFFFFu);
        for (win::Hwnd h : {s.marks_window, s.badge_window, s.resize_window, s.move_window}) {
            const auto frame = win::LayeredFrameOf(h);
            const win::Rect r = *win::GetWindowRect(h);
            ASSERT_TRUE(frame);
            for (int y = 0; y < frame->height; ++y)
                for (int x = 0; x < frame->width; ++x) {
                    const std::uint32_t p = frame->pixels[std::size_t(y) * frame->width + x];
                    const int X = r.left + x, Y = r.top + y;
                    if (X < 0 || Y < 0 || X >= image.width || Y >= image.height) continue;
                    const std::uint32_t a = p >> 24, under = image.at(X, Y);
                    auto mix = [&](int shift) {
                        return (((p >> shift) & 255) + ((under >> shift) & 255) * (255 - a) / 255) & 255;
                    };
                    image.at(X, Y) = 0xFF000000u | (mix(16) << 16) | (mix(8) << 8) | mix(0);
                }
        }
        std::ofstream(out, std::ios::binary) << *toolkit::write_png(image);
    }

    // Nothing changed: nothing is painted again.
    const auto frame = win::LayeredFrameOf(s.marks_window);
    tick();
    EXPECT_EQ(win::LayeredFrameOf(s.marks_window)->pixels, frame->pixels);

    // Series in columns: the labels swap within one tick.
    xl->select(0, 1, 1, 1, 1);
    ASSERT_TRUE(write_link_orientation_name(book.get(), "L1", LinkOrientation::Columns));
    tick();
    EXPECT_EQ(texts(), (std::vector<std::string>{"top SERIES  \u2192", "side \u2190  X-LABELS"}));
}

TEST_F(ExcelMarks, ScrolledOtherSheetSignedOutAndBusy) {
    // The top-left corner scrolled out of view: only the visible frame, no bands, labels, badge or grip.
    xl->scroll_row = 2;
    ExcelMarksState& s = tick();
    ASSERT_TRUE(s.drawn);
    EXPECT_TRUE(texts().empty());
    EXPECT_FALSE(s.badge_link);
    EXPECT_FALSE(win::IsWindowVisible(s.badge_window));
    EXPECT_FALSE(win::IsWindowVisible(s.move_window));
    EXPECT_TRUE(win::IsWindowVisible(s.resize_window));
    xl->scroll_row = 0;
    tick();
    EXPECT_EQ(s.badge_link, "L1");

    // Busy (a dialog open): the marks stay as they are.
    xl->ready = false;
    xl->scroll_row = 2;
    tick();
    EXPECT_EQ(s.badge_link, "L1");
    xl->ready = true;
    xl->scroll_row = 0;

    // Signed out: everything hides.
    excel_marks_hooks().signed_in = [] { return false; };
    tick();
    EXPECT_FALSE(win::IsWindowVisible(s.marks_window));
    EXPECT_FALSE(win::IsWindowVisible(s.badge_window));
    excel_marks_hooks().signed_in = {};

    // A range on another sheet is not drawn; going to its sheet draws it.
    sheet::Sheet other;
    other.name = "Other";
    const std::size_t second = xl->workbooks[0]->book.push_sheet(std::move(other));
    xl->select(second, 0, 0, 0, 0);
    tick();
    EXPECT_FALSE(win::IsWindowVisible(s.marks_window));
    xl->select(0, 0, 0, 0, 0);
    tick();
    EXPECT_TRUE(win::IsWindowVisible(s.marks_window));
}

// A change repaints only the region it touched, and leaves the bytes a
// whole paint of the same marks has. Scrolled so that neither range shows
// its top-left corner (frames only: a turned label repaints the whole
// window), a second range holds the window's place while the first grows
// by a row.
TEST_F(ExcelMarks, AChangeRepaintsItsRegionToTheBytesOfAWholePaint) {
    ASSERT_TRUE(write_link_name(book.get(), "L2", SheetRange{"Data", 1, 5, 7, 7}));  // F2:H8
    xl->scroll_row = 2;
    ExcelMarksState& s = tick();
    ASSERT_TRUE(s.drawn);
    ASSERT_TRUE(texts().empty());
    const win::Rect at = *win::GetWindowRect(s.marks_window);
    ASSERT_TRUE(write_link_name(book.get(), "L1", SheetRange{"Data", 1, 1, 4, 3}));  // B2:D5
    tick();
    ASSERT_EQ(*win::GetWindowRect(s.marks_window), at) << "the window kept its place";
    const std::uint64_t whole = std::uint64_t(at.right - at.left) * std::uint64_t(at.bottom - at.top);
    EXPECT_GT(s.marks_frames.stats().pixels, 0u);
    EXPECT_LT(s.marks_frames.stats().pixels, whole) << "a region, not the frame";
    const auto partial = win::LayeredFrameOf(s.marks_window);
    s.marks_frames.drop();
    s.drawn.reset();
    tick();
    EXPECT_EQ(s.marks_frames.stats().pixels, whole);
    const auto full = win::LayeredFrameOf(s.marks_window);
    ASSERT_TRUE(partial && full);
    EXPECT_TRUE(partial->pixels == full->pixels);
}

TEST_F(ExcelMarks, FrozenRowsDrawTheFramePartsInEveryPaneTheyCross) {
    // Rows 1 and 2 frozen: the range's top-left corner lies in the frozen
    // pane (bands, labels, badge there), its lower part in the pane below
    // (frame pieces, the resize handle).
    xl->frozen_rows = 2;
    ExcelMarksState& s = tick();
    ASSERT_TRUE(s.drawn);
    std::vector<std::size_t> frames;
    for (const auto& shape : *s.drawn)
        if (auto* p = std::get_if<kit::PathShape>(&shape); p && p->figures.size() != 2) frames.push_back(p->figures.size());
    EXPECT_EQ(frames, (std::vector<std::size_t>{3, 3}));  // top, left, right above; bottom, left, right below
    EXPECT_EQ(texts().size(), 2u);
    EXPECT_EQ(s.badge_link, "L1");
    EXPECT_EQ(s.slots[0], (MarkPlacement{true, 268, 242, 290, 264}));
}

TEST_F(ExcelMarks, HandleDragsWriteTheLinkAnewOrExplainWhyNot) {
    ExcelMarksState& s = tick();
    // Resize: from the top-left cell to the cell under the pointer.
    drag(s.resize_window, cell_point(8, 6));
    EXPECT_EQ(link_refers_to(), "=Data!$B$2:$F$8");
    EXPECT_TRUE(has_log_line("INFO excel: L1 resized to Data!B2:F8"));
    tick();
    EXPECT_EQ(s.slots[2], (MarkPlacement{true, 2, 2, 8, 6}));

    // Down to one cell: refused, the range stays.
    drag(s.resize_window, cell_point(2, 2));
    const auto boxes = win::take_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "A chart needs more than one cell; the range stays as it was.");
    EXPECT_EQ(link_refers_to(), "=Data!$B$2:$F$8");

    // Move: the size stays; towards the corner it stops at row 1, column 1.
    tick();
    const win::Rect grip = *win::GetWindowRect(s.move_window);
    const win::Point middle{(grip.left + grip.right) / 2, (grip.top + grip.bottom) / 2};
    drag(s.move_window, {middle.x + int(48 * xl->pixels_per_point()), middle.y + int(30 * xl->pixels_per_point())});
    EXPECT_EQ(link_refers_to(), "=Data!$C$4:$G$10");
    EXPECT_TRUE(has_log_line("INFO excel: L1 moved to Data!C4:G10"));
    tick();
    drag(s.move_window, {31, 181});  // the probe lands in A1
    EXPECT_EQ(link_refers_to(), "=Data!$A$1:$E$7");
}

TEST_F(ExcelMarks, BadgeMenuTurnsTheSeriesOrUnlinks) {
    ExcelMarksState& s = tick();
    std::vector<std::string> shown;
    std::optional<std::size_t> pick = 0;
    excel_marks_hooks().run_menu = [&](const std::string& title, const std::vector<std::string>& items, win::Rect anchor,
                                       double, win::Hwnd) {
        shown = items;
        shown.insert(shown.begin(), title + " at " + std::to_string(anchor.left) + "," + std::to_string(anchor.bottom));
        return pick;
    };
    const win::Rect badge = *win::GetWindowRect(s.badge_window);
    const win::Point at{badge.left + 5, badge.top + 5};
    win::InjectMouse(win::WM_LBUTTONDOWN, at);
    win::InjectMouse(win::WM_LBUTTONUP, at);
    win::PumpMessages();
    EXPECT_EQ(shown, (std::vector<std::string>{"Linked range at 97,221", "Transpose: series in columns", "Unlink"}));
    EXPECT_EQ(read_link_orientation_name(book.get(), "L1"), LinkOrientation::Columns);
    EXPECT_TRUE(has_log_line("INFO excel: L1 series now in columns"));

    pick = 1;
    win::InjectMouse(win::WM_LBUTTONDOWN, at);
    win::InjectMouse(win::WM_LBUTTONUP, at);
    win::PumpMessages();
    EXPECT_EQ(shown[1], "Transpose: series in rows");
    EXPECT_EQ(link_refers_to(), "");
    tick();
    EXPECT_FALSE(win::IsWindowVisible(s.marks_window));
}

TEST_F(ExcelMarks, PopupKeyboardHookSendsKeyDownsToThePopupAndSwallowsAll) {
    win::WindowDesc popup;
    popup.class_name = "KitPopup";
    std::vector<std::pair<win::WParam, win::LParam>> got;
    popup.proc = [&](win::Hwnd, std::uint32_t msg, win::WParam w, win::LParam l) -> win::LResult {
        if (msg == kKitPopupKeyMessage) got.emplace_back(w, l);
        return 0;
    };
    const win::Hwnd window = win::CreateWindow(popup);
    win::SetFocus(window);
    const KitKeyboardHook hook = install_kit_keyboard_hook(window);
    ASSERT_TRUE(hook.installed);
    EXPECT_FALSE(win::InjectKey(win::VK_SHIFT, true));
    EXPECT_FALSE(win::InjectKey('A', true));
    EXPECT_FALSE(win::InjectKey('A', false));
    (void)win::InjectKey(win::VK_SHIFT, false);
    // Ctrl rides along too: the popup tells the host's Undo key by it.
    (void)win::InjectKey(win::VK_CONTROL, true);
    EXPECT_FALSE(win::InjectKey('Z', true));
    (void)win::InjectKey(win::VK_CONTROL, false);
    kit_keys_pass_through() = true;
    EXPECT_TRUE(win::InjectKey('B', true));
    kit_keys_pass_through() = false;
    win::PumpMessages();
    EXPECT_EQ(got, (std::vector<std::pair<win::WParam, win::LParam>>{
                       {win::VK_SHIFT, 1}, {'A', 1}, {win::VK_CONTROL, 4}, {'Z', 4}}));
    win::UnhookWindowsHook(hook.hook);
    kit_popup_hwnd_slot() = hook.previous_key_window;
    win::DestroyWindow(window);
}

}  // namespace
}  // namespace kg::addin::excel
