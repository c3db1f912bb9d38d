// Windows, messages, hooks and layered frames: the part of the system's
// window manager the add-in's overlay and its tests need, as one in-process
// host. Names follow the system's calls they stand for.
//
// - Windows: handles with a class name, a title, styles, a parent (child
//   windows) or an owner (top-level windows), a screen rectangle, a DPI and
//   the thread that created them. Top-level windows keep a z-order (the
//   newest on top; `BringWindowToTop` moves one up).
//   Handles carry the process's id, so that a published window (one other
//   processes see, `desktop.h`) is found by its handle in any of them.
// - Messages: one queue per thread. `PostMessage` queues a message for the
//   window's thread and records who posted it (process and thread), as the
//   system knows; `PostMessageAs` lets a test play another sender.
//   `SendMessage` calls the procedure at once on the window's own thread.
//   `PumpMessages` turns due window timers into WM_TIMER and dispatches the
//   calling thread's queue; `CurrentMessageSender` names the sender of the
//   message being dispatched.
// - Window timers run on the message clock (`set_message_clock`).
// - Hooks of a thread (mouse, keyboard) see injected input before any window
//   does; the newest hook runs first and a non-zero answer swallows the input.
//   WinEvent hooks are told of window events (`NotifyWinEvent`).
// - Input of the user's hand (`InjectMouse`, `InjectKey`): hooks first, then
//   the window under the pointer (or the capture) gets the mouse message in
//   client coordinates. A layered window answering WM_NCHITTEST with
//   HTTRANSPARENT lets the point through to the window below.
// - Layered windows: `UpdateLayeredWindow` places the window and copies the
//   frame it is handed into its own (premultiplied BGRA, rows top-down),
//   read back with `LayeredFrameOf`; a dirty rectangle copies only that
//   part over the frame shown.
//
// A shared library: the program and the add-in library it loads see the same
// windows and queues, as they do on the system.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/geometry.h"

namespace kg::platform::window {

using Hwnd = std::uintptr_t;  // 0: no window
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// Messages.
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_SETCURSOR = 0x0020;
inline constexpr std::uint32_t WM_MOUSEACTIVATE = 0x0021;
inline constexpr std::uint32_t WM_GETOBJECT = 0x003D;  // lParam UiaRootObjectId: the window's UI Automation root
inline constexpr std::uint32_t WM_NCHITTEST = 0x0084;
inline constexpr std::uint32_t WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr std::uint32_t WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr std::uint32_t WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102;
inline constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr std::uint32_t WM_SYSCHAR = 0x0106;
inline constexpr std::uint32_t WM_TIMER = 0x0113;
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr std::uint32_t WM_CAPTURECHANGED = 0x0215;
inline constexpr std::uint32_t WM_MOUSELEAVE = 0x02A3;
inline constexpr std::uint32_t WM_APP = 0x8000;

// The parent of a message-only window: it receives posted and sent messages
// and timers but is never shown, is in no z-order and is found by no point.
inline constexpr Hwnd HWND_MESSAGE = Hwnd(-3);

inline constexpr LResult HTTRANSPARENT = -1;
inline constexpr LResult HTCLIENT = 1;
inline constexpr LResult MA_NOACTIVATE = 3;
inline constexpr int HC_ACTION = 0;

// Styles.
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_POPUP = 0x80000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008;
inline constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr std::uint32_t WS_EX_LAYERED = 0x00080000;
inline constexpr std::uint32_t WS_EX_NOACTIVATE = 0x08000000;

// Virtual keys the stand-in's callers name.
inline constexpr std::uint32_t VK_LBUTTON = 0x01;
inline constexpr std::uint32_t VK_SHIFT = 0x10;
inline constexpr std::uint32_t VK_CONTROL = 0x11;
inline constexpr std::uint32_t VK_MENU = 0x12;
inline constexpr std::uint32_t VK_ESCAPE = 0x1B;

// WinEvent object ids: a window itself, and the caret and cursor.
inline constexpr std::int32_t OBJID_WINDOW = 0;
inline constexpr std::int32_t OBJID_CARET = -8;
inline constexpr std::int32_t OBJID_CURSOR = -9;
// WinEvent events.
inline constexpr std::uint32_t EVENT_SYSTEM_FOREGROUND = 0x0003;
inline constexpr std::uint32_t EVENT_SYSTEM_MOVESIZEEND = 0x000B;
inline constexpr std::uint32_t EVENT_SYSTEM_SCROLLINGEND = 0x0013;
inline constexpr std::uint32_t EVENT_SYSTEM_MINIMIZESTART = 0x0016;
inline constexpr std::uint32_t EVENT_SYSTEM_MINIMIZEEND = 0x0017;
inline constexpr std::uint32_t EVENT_OBJECT_SHOW = 0x8002;
inline constexpr std::uint32_t EVENT_OBJECT_HIDE = 0x8003;
inline constexpr std::uint32_t EVENT_OBJECT_REORDER = 0x8004;
inline constexpr std::uint32_t EVENT_OBJECT_FOCUS = 0x8005;
inline constexpr std::uint32_t EVENT_OBJECT_SELECTION = 0x8006;
inline constexpr std::uint32_t EVENT_OBJECT_SELECTIONADD = 0x8007;
inline constexpr std::uint32_t EVENT_OBJECT_SELECTIONREMOVE = 0x8008;
inline constexpr std::uint32_t EVENT_OBJECT_SELECTIONWITHIN = 0x8009;
inline constexpr std::uint32_t EVENT_OBJECT_STATECHANGE = 0x800A;
inline constexpr std::uint32_t EVENT_OBJECT_LOCATIONCHANGE = 0x800B;
inline constexpr std::uint32_t EVENT_OBJECT_NAMECHANGE = 0x800C;
inline constexpr std::uint32_t EVENT_OBJECT_VALUECHANGE = 0x800E;

// System cursors.
inline constexpr std::uint32_t IDC_ARROW = 32512;
inline constexpr std::uint32_t IDC_IBEAM = 32513;
inline constexpr std::uint32_t IDC_WAIT = 32514;
inline constexpr std::uint32_t IDC_SIZENWSE = 32642;
inline constexpr std::uint32_t IDC_SIZENESW = 32643;
inline constexpr std::uint32_t IDC_SIZEWE = 32644;
inline constexpr std::uint32_t IDC_SIZENS = 32645;
inline constexpr std::uint32_t IDC_SIZEALL = 32646;
inline constexpr std::uint32_t IDC_HAND = 32649;

// A window rectangle by its edges and a point, in whole pixels.
using Rect = kg::BoxI;
using Point = kg::PointI;

// Client coordinates packed as the mouse messages carry them (low word x,
// high word y) and back, each word sign-extended.
LParam PackPoint(Point p);
Point UnpackPoint(LParam l);

using WindowProc = std::function<LResult(Hwnd, std::uint32_t msg, WParam, LParam)>;

struct WindowDesc {
    std::string class_name;
    std::string title;
    std::uint32_t style = 0;
    std::uint32_t ex_style = 0;
    Rect rect;        // screen pixels
    Hwnd parent = 0;  // with WS_CHILD
    Hwnd owner = 0;   // a top-level window's owner
    std::int32_t dpi = 96;
    WindowProc proc;  // none: every message gets the default answer
    // 0: a window of the calling process; else the process that owns it
    // (simulators and tests stand in for another program's window).
    std::uint32_t process_id = 0;
};

// Ids of processes and threads as the system numbers them.
std::uint32_t GetCurrentProcessId();
std::uint32_t GetCurrentThreadId();

// A new window of the calling thread; 0 when the parent or owner is no
// window (a parent of HWND_MESSAGE makes a message-only window) or the class
// name is empty.
Hwnd CreateWindow(const WindowDesc& desc);
// Destroys the window and its children (WM_DESTROY to each, children
// first), their timers and queued messages. False for no window.
bool DestroyWindow(Hwnd hwnd);
// A window of this process, or a published one of another live process
// of the user (desktop.h).
bool IsWindow(Hwnd hwnd);
// Makes a top-level window known to the user's other processes, as every
// window is on the system: they find it by its handle (IsWindow, GetOwner,
// IsWindowVisible, IsIconic, GetWindowThreadProcessId), and its record
// follows its owner, showing and minimising until it is destroyed. False
// for no top-level window or a record that could not be written.
bool PublishWindow(Hwnd hwnd);
std::string GetClassName(Hwnd hwnd);
std::string GetWindowText(Hwnd hwnd);
bool SetWindowText(Hwnd hwnd, std::string text);
Hwnd GetParent(Hwnd hwnd);
// The owner (GetWindow with GW_OWNER); 0 for none or no window.
Hwnd GetOwner(Hwnd hwnd);
// A window of this process takes an owner (SetWindowLongPtr with
// GWLP_HWNDPARENT): 0 for none, a window of this process or a published
// one of another. False for no window here or an owner that is no window.
bool SetOwner(Hwnd hwnd, Hwnd owner);
// True when `child` is a descendant of `parent` (not the window itself).
bool IsChild(Hwnd parent, Hwnd child);
std::vector<Hwnd> ChildWindows(Hwnd parent);
// The top-level windows of a thread, top of the z-order first.
std::vector<Hwnd> ThreadWindows(std::uint32_t thread_id);
// Every top-level window of the desktop, top of the z-order first (as
// EnumWindows visits them).
std::vector<Hwnd> EnumWindows();
// The process and thread that created the window; none for no window.
std::optional<std::pair<std::uint32_t, std::uint32_t>> GetWindowThreadProcessId(Hwnd hwnd);

std::uint32_t GetStyle(Hwnd hwnd);
std::uint32_t GetExStyle(Hwnd hwnd);
bool SetStyle(Hwnd hwnd, std::uint32_t style);
// Visible: the window and every parent have WS_VISIBLE.
bool IsWindowVisible(Hwnd hwnd);
bool IsWindowEnabled(Hwnd hwnd);
bool IsIconic(Hwnd hwnd);
// Shows or hides (WS_VISIBLE); whether it was visible before.
bool ShowWindow(Hwnd hwnd, bool show);
bool EnableWindow(Hwnd hwnd, bool enable);

// The window's rectangle as the calling thread sees it: in physical
// pixels for a thread that is per-monitor DPI aware; else scaled from the
// window's DPI to the thread's view of it (96 for a DPI-unaware thread, the
// system DPI for a system-aware one), as the system virtualizes it.
std::optional<Rect> GetWindowRect(Hwnd hwnd);
bool SetWindowRect(Hwnd hwnd, Rect rect);  // physical pixels; moves children along
// The window's DPI by its own awareness (the creating thread's at
// creation): its monitor's for a per-monitor aware window, the system DPI
// for a system-aware one, 96 for an unaware one; 0 for no window.
std::int32_t GetDpiForWindow(Hwnd hwnd);

// DPI awareness contexts (the system's DPI_AWARENESS_CONTEXT handles),
// one per thread. A thread that never set one has the process default,
// which is per-monitor aware version 2 (PowerPoint's) until a test sets it.
using DpiAwarenessContext = std::intptr_t;
inline constexpr DpiAwarenessContext DPI_AWARENESS_CONTEXT_UNAWARE = -1;
inline constexpr DpiAwarenessContext DPI_AWARENESS_CONTEXT_SYSTEM_AWARE = -2;
inline constexpr DpiAwarenessContext DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE = -3;
inline constexpr DpiAwarenessContext DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 = -4;
inline constexpr DpiAwarenessContext DPI_AWARENESS_CONTEXT_UNAWARE_GDISCALED = -5;
// Sets the calling thread's context and gives the previous one; an unknown
// value changes nothing and gives 0 (NULL), as the system does.
DpiAwarenessContext SetThreadDpiAwarenessContext(DpiAwarenessContext context);
DpiAwarenessContext GetThreadDpiAwarenessContext();
// The context a window was created under; 0 for no window.
DpiAwarenessContext GetWindowDpiAwarenessContext(Hwnd hwnd);
// The window moved to a monitor of another DPI (tests; its rectangle stays).
bool SetWindowDpi(Hwnd hwnd, std::int32_t dpi);
// Tests: the process default and the system DPI (96 until set).
void SetProcessDefaultDpiAwareness(DpiAwarenessContext context);
std::int32_t GetDpiForSystem();
void SetSystemDpi(std::int32_t dpi);

// The calling thread in a context for a scope: set at construction, the
// previous one put back at destruction, whichever way the scope is left.
class DpiAwarenessScope {
public:
    explicit DpiAwarenessScope(DpiAwarenessContext context) : previous_(SetThreadDpiAwarenessContext(context)) {}
    ~DpiAwarenessScope() {
        if (previous_ != 0) SetThreadDpiAwarenessContext(previous_);
    }
    DpiAwarenessScope(const DpiAwarenessScope&) = delete;
    DpiAwarenessScope& operator=(const DpiAwarenessScope&) = delete;

private:
    DpiAwarenessContext previous_;
};
// The client area: (0, 0, width, height) of the window. The stand-in draws
// no frames, so the client area is the whole window rectangle (a negative
// width or height gives 0). None for no window.
std::optional<Rect> GetClientRect(Hwnd hwnd);
// A client point on the screen; none for no window.
std::optional<Point> ClientToScreen(Hwnd hwnd, Point p);
// Every descendant of the window (children, their children ...), depth
// first in creation order, as EnumChildWindows visits them; empty for no
// window or 0.
std::vector<Hwnd> EnumChildWindows(Hwnd parent);
// The root of a window's parent chain (GetAncestor with GA_ROOT): the
// top-level window that holds it, itself for a top-level window; 0 for no
// window.
Hwnd GetAncestorRoot(Hwnd hwnd);

// System metrics at a DPI: the width of a vertical scroll bar and the
// height of a horizontal one, 17 pixels at 96 DPI, scaled by dpi / 96
// (rounded half up, as MulDiv rounds); 0 for any other index or a DPI
// below 1.
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
std::int32_t GetSystemMetricsForDpi(int index, std::int32_t dpi);
// The user's system settings, as the control panel keeps them (tests change
// them; `ResetWindowSystem` puts the defaults back).
// GetSystemMetrics at 96 DPI: the double-click rectangle (4 x 4), the drag
// rectangle (4 x 4) and the scroll bars (17); 0 for any other index.
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;
std::int32_t GetSystemMetrics(int index);
void SetSystemMetric(int index, std::int32_t value);
// 500 ms until set.
std::uint32_t GetDoubleClickTime();
void SetDoubleClickTime(std::uint32_t ms);
// SystemParametersInfo(SPI_GETHIGHCONTRAST): whether high contrast is on
// (HCF_HIGHCONTRASTON); none when the call fails. Off until set.
std::optional<bool> GetHighContrastOn();
void SetHighContrast(std::optional<bool> on);
// SystemParametersInfo(SPI_GETCLIENTAREAANIMATION): whether animations
// inside windows are on; none when the call fails. On until set.
std::optional<bool> GetClientAreaAnimation();
void SetClientAreaAnimation(std::optional<bool> on);
// System colours as COLORREF (0x00BBGGRR): the window, its text, the
// highlight, the highlighted text and grey text; 0 for any other index.
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_GRAYTEXT = 17;
std::uint32_t GetSysColor(int index);
void SetSysColor(int index, std::uint32_t colorref);
bool BringWindowToTop(Hwnd hwnd);
// The deepest visible window under the point, top of the z-order first;
// layered windows and tooltips are asked WM_NCHITTEST (on their thread, at
// once) and skipped when they answer HTTRANSPARENT. Disabled windows count.
Hwnd WindowFromPoint(Point p);

Hwnd GetForegroundWindow();
void SetForegroundWindow(Hwnd hwnd);  // 0: a window of another program is in front
Hwnd GetFocus();
void SetFocus(Hwnd hwnd);
Hwnd GetCapture();
// The window that had the capture gets WM_CAPTURECHANGED (lParam: the new
// capture window) when another one takes it.
void SetCapture(Hwnd hwnd);
void ReleaseCapture();

// Messages.
struct Sender {
    std::uint32_t process_id = 0;
    std::uint32_t thread_id = 0;
    friend bool operator==(const Sender&, const Sender&) = default;
};
struct Msg {
    Hwnd hwnd = 0;
    std::uint32_t message = 0;
    WParam wparam = 0;
    LParam lparam = 0;
    double time_ms = 0;
    Sender sender;
    // The modifier keys (Shift, Ctrl, Alt) as they were when an input
    // message was queued: GetKeyState answers them while it is dispatched.
    std::optional<std::array<bool, 3>> modifiers;
};
// False when the window does not exist.
bool PostMessage(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam);
// A post as another process or thread made it (tests of who may post what).
bool PostMessageAs(Sender sender, Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam);
// Calls the procedure now when the window is the calling thread's; 0 otherwise.
LResult SendMessage(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam);
// The calling thread's first queued message within [min, max] (both 0: any)
// for `hwnd` (0: any window); removed with `remove`.
std::optional<Msg> PeekMessage(Hwnd hwnd, std::uint32_t min, std::uint32_t max, bool remove);
LResult DispatchMessage(const Msg& msg);
// Posts WM_TIMER for the due window timers of the calling thread, then
// dispatches its queue until it is empty (at most `limit` messages, so that a
// procedure that keeps posting cannot hang the caller); how many ran.
int PumpMessages(int limit = 10000);
std::size_t QueuedMessages();  // the calling thread's
// A modal loop's GetMessage (a popup's own loop): the calling thread's next
// message, after its due timers have posted theirs and the clock's workers
// have settled. With an empty queue the thread's input source is asked for
// the user's next input (a tool that plays the user runs its next action);
// none when it has none (the desktop has no more input for the loop: it
// ends as if dismissed). Without a source an empty queue gives none.
std::optional<Msg> GetModalMessage();
using ModalInputSource = std::function<bool()>;  // false: no more input
// This thread's source (an empty one: none).
void set_modal_input_source(ModalInputSource source);
// This thread's source as set (empty while it runs: a loop it opens gets none).
ModalInputSource current_modal_input_source();
// The source is giving a modal loop its next input: the input's messages
// are the loop's to take (a player of the user must not dispatch them).
bool ModalInputRunning();
// The sender of the message this thread is dispatching; the thread itself
// outside a dispatch and for sent messages.
Sender CurrentMessageSender();

// Window timers: WM_TIMER with the id every `ms`, until killed.
bool SetWindowTimer(Hwnd hwnd, std::uintptr_t id, std::uint32_t ms);
bool KillWindowTimer(Hwnd hwnd, std::uintptr_t id);
bool HasWindowTimer(Hwnd hwnd, std::uintptr_t id);

// Hooks of the calling thread.
// `character` stands for a message hook watching the typed characters
// (WM_CHAR) of the thread's windows.
enum class HookKind { mouse, keyboard, character, call_wnd_proc_ret };
struct MouseHookInfo {
    Point pt;
    Hwnd hwnd = 0;  // the window the message goes to
};
// After a window procedure answered a message sent to it: the message, its
// parameters, the window and the answer.
struct CallWndProcRetInfo {
    LResult result = 0;
    LParam lparam = 0;
    WParam wparam = 0;
    std::uint32_t message = 0;
    Hwnd hwnd = 0;
};
// Mouse hooks get (HC_ACTION, message, &MouseHookInfo); keyboard hooks
// (HC_ACTION, virtual key, lParam with bit 31 set on release); character
// hooks (HC_ACTION, the code point, 0); call-window-procedure-return hooks
// (HC_ACTION, 0, &CallWndProcRetInfo) after every SendMessage, each of them
// (their answer is not used).
using HookProc = std::function<LResult(int code, WParam, LParam)>;
using HookHandle = std::uintptr_t;
HookHandle SetWindowsHook(HookKind kind, HookProc proc);
bool UnhookWindowsHook(HookHandle hook);
using WinEventProc = std::function<void(std::uint32_t event, Hwnd hwnd, std::int32_t object_id)>;
HookHandle SetWinEventHook(WinEventProc proc);
bool UnhookWinEvent(HookHandle hook);
// Tells this thread's WinEvent hooks of an event.
void NotifyWinEvent(std::uint32_t event, Hwnd hwnd, std::int32_t object_id);

// The user's hand. Mouse: WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP,
// WM_LBUTTONDBLCLK, WM_RBUTTONDOWN or WM_RBUTTONUP at a screen point; the
// pointer moves there, the buttons' state follows, the hooks run and, unless
// one swallowed it, the message is queued for the capture or the window
// under the point. The window it went to; 0 when swallowed or none.
Hwnd InjectMouse(std::uint32_t message, Point pt);
// A key pressed or released: the key state follows, the hooks run, and
// WM_KEYDOWN / WM_KEYUP is queued for the focus window unless swallowed.
// True when it reached a window's queue.
bool InjectKey(std::uint32_t vk, bool down);
// A character typed (what the key presses of a keyboard layout make): the
// character hooks run, and WM_CHAR is queued for the focus window unless
// one swallowed it. True when it reached a window's queue.
bool InjectChar(char32_t c);
// Down. As the system's, synchronous with the input: while a key or
// character message is dispatched, Shift, Ctrl and Alt are as they were
// when it was queued (a loop that takes its input late still reads a
// Ctrl+Left as one); elsewhere the keys as injected.
bool GetKeyState(std::uint32_t vk);
// The key's physical state: as the keys were last injected.
bool GetAsyncKeyState(std::uint32_t vk);
// The time (message clock) the message being dispatched was posted; the
// clock's time outside a dispatch.
double GetMessageTime();
Point GetCursorPos();
void SetCursorPos(Point p);
void SetCursor(std::uint32_t cursor_id);
std::uint32_t GetCursor();  // the last one set; IDC_ARROW at start

// Layered windows.
struct LayeredFrame {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // premultiplied 0xAARRGGBB, rows top-down
};
// A frame to present, in the caller's memory (read during the call only),
// and the part of it that changed since the frame the window shows (frame
// pixels; none: all of it).
struct LayeredFrameView {
    std::int32_t width = 0, height = 0;
    std::span<const std::uint32_t> pixels;  // as in LayeredFrame
    std::optional<Rect> dirty;
};
// Places the window at `rect` and presents the frame (its size must be the
// rectangle's): the window copies it into the frame it keeps, with a dirty
// rectangle only that part over the frame it showed (a frame of another
// size is copied whole); false for no layered window or a size mismatch.
bool UpdateLayeredWindow(Hwnd hwnd, Rect rect, const LayeredFrameView& frame);
std::optional<LayeredFrame> LayeredFrameOf(Hwnd hwnd);

// Drops every window (without WM_DESTROY), queue, timer of a window and
// hook, and resets input state (tests that start afresh).
void ResetWindowSystem();

}  // namespace kg::platform::window
