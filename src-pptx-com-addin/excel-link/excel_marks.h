// Inside the spreadsheet application: the linked ranges of the active sheet
// marked over the grid. Four layered popup windows owned by the
// application's main window (the marks, the badge on one range, its resize
// and move handles), redrawn by a 150 ms timer from the window's geometry
// (zoom, panes, visible ranges); a press on a handle drags the range to a
// new place or size, a click on the badge opens its menu (turn the series,
// unlink). And the keyboard hook of the add-in's popups. Everything runs on
// the application's UI thread; the state lives in one cell of that thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/excel-link/excel_side.h"
#include "src-pptx-com-addin/ui/kit/draw_list.h"
#include "src-pptx-com-addin/ui/kit/frame_cache.h"
#include "src-pptx-com-addin/ui/kit/kit_painter.h"

namespace kg::addin::excel {

inline constexpr std::string_view kXlBadgeWindowClass = "KorvagraphXlBadge";
inline constexpr std::string_view kXlResizeWindowClass = "KorvagraphXlHandleNW";
inline constexpr std::string_view kXlMoveWindowClass = "KorvagraphXlMove";
inline constexpr std::uintptr_t kExcelMarksTimer = 1;
inline constexpr std::uint32_t kExcelMarksTimerMs = 150;

// A window's place in screen pixels and whether it shows; the third slot
// holds the badge range's cells instead (first row, first column, last row,
// last column, 1-based).
struct MarkPlacement {
    bool shown = false;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const MarkPlacement&, const MarkPlacement&) = default;
};

struct MarksDrag {
    std::string link_id;
    std::int32_t anchor_row = 0, anchor_column = 0;
    bool move = false;
    std::int32_t offset_x = 0, offset_y = 0;  // moving only
    std::int32_t first_row = 0, first_column = 0, last_row = 0, last_column = 0;
};

struct MarksPreview {
    std::string link_id;
    ComPtr<IDispatch> range;
};

struct ExcelMarksState {
    // Painters of the marks, badge, resize and move windows (absent when
    // no fonts could be loaded: that window stays unpainted).
    std::unique_ptr<kit::KitPainter> marks_painter, badge_painter, resize_painter, move_painter;
    // Each window's last picture: a repaint paints only what changed.
    LayeredFrameCache marks_frames, badge_frames, resize_frames, move_frames;
    std::optional<MarksDrag> drag;
    std::optional<MarksPreview> preview;
    std::array<std::int32_t, 4> drawn_bounds{};
    std::optional<kit::DrawList> drawn;
    std::optional<MarkPlacement> badge;  // the badge rectangle last drawn
    std::optional<std::string> badge_link;
    ComPtr<IDispatch> excel;
    platform::window::Hwnd excel_window = 0;
    platform::window::Hwnd marks_window = 0, badge_window = 0, resize_window = 0, move_window = 0;
    std::array<MarkPlacement, 3> slots;  // resize handle, move handle, the badge range's cells
};

// What the add-in's other layers lend the marks: whether the user is signed
// in (the ribbon's check; marks show only then) and the kit's menu popup
// (the item chosen, or none). Empty hooks: signed in, no menu.
struct ExcelMarksHooks {
    std::function<bool()> signed_in;
    std::function<std::optional<std::size_t>(const std::string& title, const std::vector<std::string>& items,
                                             platform::window::Rect anchor, double scale, platform::window::Hwnd owner)>
        run_menu;
};
ExcelMarksHooks& excel_marks_hooks();  // this thread's

// The marks cell: a fresh record replaces (and drops) the one there.
void store_excel_marks_state(std::unique_ptr<ExcelMarksState> state);
// The badge's menu target: its link id, a new reference to the
// application, the marks window and the menu's place (the badge's
// bottom-left corner); none without a record or a badge.
struct ExcelMarksMenuTarget {
    std::string link_id;
    ComPtr<IDispatch> excel;
    platform::window::Hwnd marks_window = 0;
    double x = 0, y = 0;
    platform::window::Rect badge;
};
std::optional<ExcelMarksMenuTarget> excel_marks_menu_target();
// Runs `body` with the cell's record unless the cell is empty or already in
// use; false when it did not run.
bool with_excel_marks_state(const std::function<void(ExcelMarksState&)>& body);

// On connection: the windows, painters and timer, stored as a fresh record
// (nothing when the marks window cannot be made). On disconnection: the
// record dropped, the timer stopped, the windows destroyed.
void create_excel_marks_window(IDispatch* excel);
void close_excel_marks_windows();

void refresh_excel_marks(ExcelMarksState& state);
void hide_excel_marks(ExcelMarksState& state);
platform::window::LResult excel_marks_window_proc(platform::window::Hwnd window, std::uint32_t message,
                                                  platform::window::WParam wparam, platform::window::LParam lparam);
void excel_mark_handle_press(ExcelMarksState& state, platform::window::Hwnd window);
void excel_range_at_point(ExcelMarksState& state);
ExcelResult<void> commit_excel_range_move(ExcelMarksState& state);
void excel_linked_range_menu();

// The kit's keyboard hook: while a kit popup runs, every key event of the
// thread is swallowed and each key-down posted to the popup's window
// (WM_APP+0x4D, wParam the key, lParam 1 for Shift + 2 for Alt + 4 for
// Ctrl).
inline constexpr std::uint32_t kKitPopupKeyMessage = platform::window::WM_APP + 0x4D;
struct KitKeyboardHook {
    bool installed = false;
    platform::window::HookHandle hook = 0;
    platform::window::Hwnd previous_key_window = 0;
};
KitKeyboardHook install_kit_keyboard_hook(platform::window::Hwnd key_window);
platform::window::LResult kit_keyboard_hook_proc(int code, platform::window::WParam wparam,
                                                 platform::window::LParam lparam);
// This thread's key window (the popup that gets the keys; 0: none) and the
// pass-through flag (set by a popup that lets keys go to the host).
platform::window::Hwnd& kit_popup_hwnd_slot();
bool& kit_keys_pass_through();
struct KitHookDiagnostics {
    std::uint64_t calls = 0, key_downs = 0;
    platform::window::WParam last_key = 0;
};
KitHookDiagnostics& kit_hook_diagnostics();
// The hook's counters as the module toolbar's snapshot shows them:
// {"seen": every call, "routed": the key-downs sent to a popup, "last_vk",
//  "routing": whether a popup takes the keys now}.
Json kit_hook_counters_json();

}  // namespace kg::addin::excel
