// The system's tooltip control (the common controls' class
// "tooltips_class32") as the window host keeps it: a window of that class
// made with `CreateWindow` (and no procedure of its own) answers the tooltip
// messages below through `SendMessage`, as the control does.
//
// - TTM_ADDTOOLW (lParam: ToolInfo*): adds a tool (its window and id, its
//   flags and text); TRUE, or FALSE for a bad ToolInfo.
// - TTM_UPDATETIPTEXTW (lParam: ToolInfo*): the tool of that window and id
//   takes the new text (shown at once when it is the tracked one).
// - TTM_TRACKPOSITION (lParam: screen x in the low word, y in the high word,
//   each sign-extended as `PackPoint` packs them): where a tracking tooltip
//   shows; with TTF_ABSOLUTE its top-left corner is that point.
// - TTM_TRACKACTIVATE (wParam TRUE or FALSE, lParam: ToolInfo*): starts or
//   stops tracking of that tool of the TTF_TRACK kind: the tooltip window
//   shows its text at the track position, or hides.
//
// The shown tooltip is a visible top-level window; it takes no mouse input
// (WM_NCHITTEST answers HTTRANSPARENT, so points go to the window below).
// The host draws no text: the window's size is a fixed estimate from the
// text's length. Texts are UTF-16 at this boundary, as the control's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/windows.h"

namespace kg::platform::window {

inline constexpr std::string_view TOOLTIPS_CLASS = "tooltips_class32";

inline constexpr std::uint32_t WM_USER = 0x0400;
inline constexpr std::uint32_t TTM_TRACKACTIVATE = WM_USER + 17;   // 0x411
inline constexpr std::uint32_t TTM_TRACKPOSITION = WM_USER + 18;   // 0x412
inline constexpr std::uint32_t TTM_ADDTOOLW = WM_USER + 50;        // 0x432
inline constexpr std::uint32_t TTM_DELTOOLW = WM_USER + 51;        // 0x433
inline constexpr std::uint32_t TTM_UPDATETIPTEXTW = WM_USER + 57;  // 0x439

// Window styles of the control.
inline constexpr std::uint32_t TTS_ALWAYSTIP = 0x01;
inline constexpr std::uint32_t TTS_NOPREFIX = 0x02;
// Tool flags.
inline constexpr std::uint32_t TTF_IDISHWND = 0x0001;
inline constexpr std::uint32_t TTF_SUBCLASS = 0x0010;
inline constexpr std::uint32_t TTF_TRACK = 0x0020;
inline constexpr std::uint32_t TTF_ABSOLUTE = 0x0080;

// The control's TOOLINFOW: `size` as the caller's structure declares it
// (0x48 for the full one; the control takes every size from its first
// version's, 0x2C, up). `text` may be null (no text); it is copied.
inline constexpr std::uint32_t TOOLINFOW_SIZE = 0x48;
inline constexpr std::uint32_t TTTOOLINFOW_V1_SIZE = 0x2C;
struct ToolInfo {
    std::uint32_t size = TOOLINFOW_SIZE;
    std::uint32_t flags = 0;
    Hwnd hwnd = 0;
    std::uintptr_t id = 0;
    Rect rect;
    const char16_t* text = nullptr;
};

// What a tooltip window holds, read back by tests: its tools, the tool it
// tracks (while shown) with that tool's text, and the track position.
struct TooltipView {
    std::size_t tools = 0;
    bool shown = false;
    Hwnd tool_hwnd = 0;
    std::uintptr_t tool_id = 0;
    std::u16string text;
    Point at;
};
// None for a window that is not a tooltip of this host.
std::optional<TooltipView> TooltipOf(Hwnd tooltip);

namespace detail {
// The class's procedure, which `CreateWindow` gives each new tooltip window,
// and the control's record it then makes for the window.
WindowProc tooltip_window_proc();
void register_tooltip(Hwnd hwnd);
}  // namespace detail

}  // namespace kg::platform::window
