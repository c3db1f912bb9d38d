/*
 * Keeps an in-memory desktop of windows, message queues, hooks, timers and input state, and
 * answers the window calls from it. Posted messages go to the queue of the window's thread, where
 * PumpMessages or GetModalMessage takes them and DispatchMessage runs the window's procedure;
 * SendMessage runs it directly, on the window's own thread only. Injected input updates the key or
 * pointer state, passes the hooks and is then posted. One mutex guards the shared state and is
 * released before procedures and hooks run, so these may call back in. Published top-level windows
 * also have desktop records, through which several calls answer for windows of other processes.
 */
#include "platform/window/windows.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>

#include "platform/window/desktop.h"
#include "platform/window/message_loop.h"
#include "platform/window/tooltip.h"

namespace kg::platform::window {

namespace {

// One window of this process. `desc.rect` is in screen coordinates for child windows too, which is
// why SetWindowRect has to shift the descendants when a parent moves.
struct Window {
    WindowDesc desc;
    std::uint32_t thread_id = 0;
    std::optional<LayeredFrame> frame;
    // Fixed when the window is created, from the creating thread's context; a later change of the
    // thread's or the process's context leaves it as it is.
    DpiAwarenessContext awareness = DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2;
    bool published = false;  // other processes see it (desktop.h)
};

struct Hook {
    HookHandle handle = 0;
    HookKind kind = HookKind::mouse;
    std::uint32_t thread_id = 0;
    HookProc proc;
};
struct EventHook {
    HookHandle handle = 0;
    std::uint32_t thread_id = 0;
    WinEventProc proc;
};

// The process id sits above the low 24 bits of a handle. For process 1000 (0x3E8) the first handle
// is 0x3E8010010, and shifting it right by 24 gives 1000 again.
constexpr int kHandleProcessShift = 24;
// Linux's largest process id.
constexpr std::uint32_t kMaxProcessId = 1u << 22;

// Process-wide state. Procedures and hooks are never called under the lock:
// they may create windows, post and send.
struct System {
    std::mutex mutex;
    // Handles only grow, so the map's order is the order of creation. EnumChildWindows and
    // deepest_at rely on that.
    std::map<Hwnd, Window> windows;
    // Holds just the windows without a parent. Each entry must also be in `windows`, since readers
    // look it up with `at`, which throws for a missing key; the two are therefore changed under
    // one lock.
    std::vector<Hwnd> z_order;  // top-level windows, top first
    // Keyed by the numbers GetCurrentThreadId gives out, not by the kernel's thread ids.
    std::map<std::uint32_t, std::deque<Msg>> queues;
    // Newest first, the order in which run_hooks calls them.
    std::vector<Hook> hooks;
    std::vector<EventHook> event_hooks;
    // Handles carry the process's id, so that no two live processes give
    // out the same one (a published window is found by it).
    Hwnd next_hwnd = (Hwnd(::getpid()) << kHandleProcessShift) + 0x10010;
    HookHandle next_hook = 1;
    Hwnd foreground = 0, focus = 0, capture = 0;
    Point cursor_pos;
    std::uint32_t cursor = IDC_ARROW;
    // By virtual key code; a key with no entry is up.
    std::map<std::uint32_t, bool> keys;
    // The user's settings.
    std::map<int, std::int32_t> metrics;
    std::uint32_t double_click_ms = 500;
    std::optional<bool> high_contrast = false;
    std::optional<bool> client_area_animation = true;
    std::map<int, std::uint32_t> colors;
    DpiAwarenessContext default_awareness = DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2;
    std::int32_t system_dpi = 96;
};

// The calling thread's own context; none: the process default.
thread_local std::optional<DpiAwarenessContext> t_dpi_awareness;

bool known_awareness(DpiAwarenessContext c) { return c <= -1 && c >= -5; }
// Such a context sees each window at the window's own DPI, so nothing is scaled for it.
bool per_monitor_awareness(DpiAwarenessContext c) {
    return c == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE || c == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2;
}
// The DPI a context sees a window of `dpi` at.
std::int32_t awareness_view_dpi(DpiAwarenessContext c, std::int32_t dpi, std::int32_t system_dpi) {
    // With a window at 144 and a system DPI of 120, a per-monitor context sees 144, a system-aware
    // one 120, and the remaining ones 96.
    if (per_monitor_awareness(c)) return dpi;
    return c == DPI_AWARENESS_CONTEXT_SYSTEM_AWARE ? system_dpi : 96;
}
// MulDiv's rounding: halves away from zero.
std::int32_t awareness_scale(std::int32_t v, std::int32_t num, std::int32_t den) {
    if (den <= 0) return v;
    // The product is taken in 64 bits, as two 32-bit factors can overflow 32. Half the divisor is
    // added away from zero before the truncating division: 3 * 96 / 192 is 1.5 and gives (288 +
    // 96) / 192 = 2, and -3 gives -2.
    const std::int64_t p = std::int64_t(v) * num;
    const std::int64_t q = (p >= 0 ? p + den / 2 : p - den / 2) / den;
    return std::int32_t(std::clamp<std::int64_t>(q, INT32_MIN, INT32_MAX));
}

std::int32_t default_system_metric(int index) {
    switch (index) {
        case SM_CXVSCROLL:
        case SM_CYHSCROLL: return 17;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
        case SM_CXDRAG:
        case SM_CYDRAG: return 4;
        default: return 0;
    }
}

std::uint32_t default_sys_color(int index) {
    switch (index) {
        case COLOR_WINDOW: return 0xFFFFFF;
        case COLOR_WINDOWTEXT: return 0x000000;
        case COLOR_HIGHLIGHT: return 0xD77800;
        case COLOR_HIGHLIGHTTEXT: return 0xFFFFFF;
        case COLOR_GRAYTEXT: return 0x6D6D6D;
        default: return 0;
    }
}

// Built on first use, so code that runs during static initialization can already call in.
System& sys() {
    static System s;
    return s;
}

std::atomic<std::uint32_t> g_next_thread{1};

// The record other processes see of a published window; none for another.
std::optional<DesktopRecord> published_record_locked(const System& s, Hwnd hwnd) {
    // The caller holds the system mutex. The process's start time is read at the first published
    // window and kept for the process's life; a failed read is kept as 0.
    auto it = s.windows.find(hwnd);
    if (it == s.windows.end() || !it->second.published) return std::nullopt;
    static const std::uint64_t start = process_start_time(std::uint32_t(::getpid())).value_or(0);
    const WindowDesc& d = it->second.desc;
    return DesktopRecord{.hwnd = hwnd,
                         .process_id = std::uint32_t(::getpid()),
                         .process_start = start,
                         .owner = d.owner,
                         .visible = (d.style & WS_VISIBLE) != 0,
                         .minimized = (d.style & WS_MINIMIZE) != 0,
                         .rect = d.rect};
}
// Record writes and removals, one at a time, outside the host's lock (a
// file write is no work to hold it for): each write takes the window's
// state as it is then, so the last write holds the newest, and a window
// destroyed is removed after any write of it.
std::mutex g_publish_lock;

// Writes the window's record as it is now; false for a window not
// published or a record not written.
bool republish(Hwnd hwnd) {
    // The order of locks is this one first, then the system mutex. A caller must hold neither:
    // both are non-recursive, and taking them the other way round could deadlock with another
    // thread.
    std::lock_guard held(g_publish_lock);
    std::optional<DesktopRecord> record;
    {
        System& s = sys();
        std::lock_guard lock(s.mutex);
        record = published_record_locked(s, hwnd);
    }
    return record && write_desktop_record(*record).ok();
}

void withdraw_published(const std::vector<Hwnd>& windows) {
    if (windows.empty()) return;
    // The callers erase the windows before they come here. A republish that was waiting for this
    // lock then finds no window and writes nothing, so the removed record does not come back.
    std::lock_guard held(g_publish_lock);
    for (Hwnd h : windows) remove_desktop_record(h);
}

// Window timers ride on the thread timers of the message loop: the timer's
// procedure posts WM_TIMER to the window.
struct WindowTimer {
    Hwnd hwnd = 0;
    std::uintptr_t id = 0;
};
std::map<TimerId, WindowTimer>& window_timers() {
    // Per thread: a timer is listed, found and killed on the thread that set it.
    thread_local std::map<TimerId, WindowTimer> t;
    return t;
}

void post_window_timer(TimerId timer) {
    auto& timers = window_timers();
    auto it = timers.find(timer);
    if (it == timers.end()) return;
    // A copy, so nothing below depends on the map entry staying in place.
    const WindowTimer wt = it->second;
    // One WM_TIMER at a time per timer, as the system coalesces them.
    {
        // The scan has its own scope because PostMessage takes the same mutex, which a thread must
        // not lock twice.
        System& s = sys();
        std::lock_guard lock(s.mutex);
        for (const Msg& m : s.queues[GetCurrentThreadId()])
            if (m.hwnd == wt.hwnd && m.message == WM_TIMER && m.wparam == wt.id) return;
    }
    PostMessage(wt.hwnd, WM_TIMER, wt.id, 0);
}

// The sender of the message being handled, empty outside of one. SendMessage and DispatchMessage
// save it and put it back, so that nested messages leave the outer one's sender intact.
thread_local std::optional<Sender> t_dispatching;
thread_local std::optional<double> t_dispatching_time;  // the posting time of the message dispatched
thread_local std::optional<std::array<bool, 3>> t_dispatching_modifiers;  // of the input message dispatched

bool is_descendant(const System& s, Hwnd parent, Hwnd child) {
    // Walks up from the child, so a window is not its own descendant. The bound of 64 steps ends
    // the walk even if the parent links form a ring.
    for (int depth = 0; depth < 64; ++depth) {
        auto it = s.windows.find(child);
        if (it == s.windows.end()) return false;
        const Hwnd up = it->second.desc.parent;
        if (up == 0) return false;
        if (up == parent) return true;
        child = up;
    }
    return false;
}

bool visible_locked(const System& s, Hwnd hwnd) {
    // A window shows only if it and each of its ancestors has WS_VISIBLE. One below HWND_MESSAGE
    // counts as hidden, because that parent has no entry in the map.
    for (int depth = 0; depth < 64 && hwnd; ++depth) {
        auto it = s.windows.find(hwnd);
        if (it == s.windows.end() || !(it->second.desc.style & WS_VISIBLE)) return false;
        hwnd = it->second.desc.parent;
    }
    return true;
}

// The right and bottom edges are outside: a rect from 0 to 10 contains 9 but not 10, so two
// windows side by side share no point.
bool contains(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

LResult call_proc(Hwnd hwnd, std::uint32_t message, WParam w, LParam l) {
    // The procedure is copied out and run with the lock released, so it may create, send, or
    // destroy its own window while it runs.
    WindowProc proc;
    {
        System& s = sys();
        std::lock_guard lock(s.mutex);
        auto it = s.windows.find(hwnd);
        if (it == s.windows.end()) return 0;
        proc = it->second.desc.proc;
    }
    // A window without a procedure still takes the mouse: it answers HTCLIENT to the hit test and
    // 0 to the rest.
    if (!proc) return message == WM_NCHITTEST ? HTCLIENT : 0;
    return proc(hwnd, message, w, l);
}

bool post_as(Sender sender, Hwnd hwnd, std::uint32_t message, WParam w, LParam l) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    auto it = s.windows.find(hwnd);
    if (it == s.windows.end()) return false;
    // The message goes to the queue of the thread that created the window, whichever thread posts.
    // Its modifiers stay empty, which makes GetKeyState read the present key state while it is
    // handled.
    s.queues[it->second.thread_id].push_back(
        Msg{.hwnd = hwnd,
            .message = message,
            .wparam = w,
            .lparam = l,
            .time_ms = message_clock_now_ms(),
            .sender = sender,
            .modifiers = std::nullopt});
    return true;
}

// An input message, queued with the modifier keys as they are now.
bool post_input(Hwnd hwnd, std::uint32_t message, WParam w, LParam l) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    auto it = s.windows.find(hwnd);
    if (it == s.windows.end()) return false;
    // The order Shift, Control, Alt in the array below must match the indexes GetKeyState reads.
    auto down = [&](std::uint32_t vk) {
        auto k = s.keys.find(vk);
        return k != s.keys.end() && k->second;
    };
    s.queues[it->second.thread_id].push_back(Msg{.hwnd = hwnd,
                                                 .message = message,
                                                 .wparam = w,
                                                 .lparam = l,
                                                 .time_ms = message_clock_now_ms(),
                                                 .sender = Sender{GetCurrentProcessId(), GetCurrentThreadId()},
                                                 .modifiers = std::array<bool, 3>{down(VK_SHIFT), down(VK_CONTROL), down(VK_MENU)}});
    return true;
}

// The window a point goes to, among `candidates` (top first) and their children.
Hwnd deepest_at(Hwnd top, Point p) {
    for (int depth = 0; depth < 64; ++depth) {
        Hwnd next = 0;
        {
            System& s = sys();
            std::lock_guard lock(s.mutex);
            // Goes down one level per round and locks anew for each. No break at the first match:
            // later entries are newer windows, and the last one that contains the point is kept.
            for (auto& [h, w] : s.windows) {
                if (w.desc.parent != top || !(w.desc.style & WS_VISIBLE) || !contains(w.desc.rect, p)) continue;
                next = h;  // the newest child wins, as the last created lies on top
            }
        }
        if (!next) return top;
        top = next;
    }
    return top;
}

}  // namespace

LParam PackPoint(Point p) {
    // Each coordinate is cut to 16 bits before it is joined, so that a negative x does not spill
    // into the high word. (-2, 5) becomes 0x0005FFFE, and UnpackPoint turns 0xFFFE back into -2.
    // Values outside -32768 to 32767 wrap.
    return LParam((std::uint32_t(std::uint16_t(p.x)) | (std::uint32_t(std::uint16_t(p.y)) << 16)));
}

Point UnpackPoint(LParam l) {
    const auto v = std::uint32_t(l);
    return Point{std::int16_t(v & 0xFFFF), std::int16_t(v >> 16)};
}

std::uint32_t GetCurrentProcessId() { return std::uint32_t(::getpid()); }

std::uint32_t GetCurrentThreadId() {
    // Numbers start at 1 and a thread keeps its own for life. That leaves 0 free for
    // GetWindowThreadProcessId to report a thread of another process.
    thread_local const std::uint32_t id = g_next_thread.fetch_add(1);
    return id;
}

Hwnd CreateWindow(const WindowDesc& desc) {
    if (desc.class_name.empty()) return 0;
    // The system's own classes bring their procedure.
    const bool tooltip = desc.class_name == TOOLTIPS_CLASS && !desc.proc;
    Hwnd h = 0;
    {
        System& s = sys();
        std::lock_guard lock(s.mutex);
        // Parent and owner must be windows of this process; HWND_MESSAGE passes as a parent
        // although it is no entry of the map. A failed check returns before a handle is used up.
        if (desc.parent && desc.parent != HWND_MESSAGE && !s.windows.contains(desc.parent)) return 0;
        if (desc.owner && !s.windows.contains(desc.owner)) return 0;
        h = s.next_hwnd;
        s.next_hwnd += 4;
        Window& w = s.windows[h] = Window{.desc = desc, .thread_id = GetCurrentThreadId(), .frame = std::nullopt,
                                          .awareness = t_dpi_awareness.value_or(s.default_awareness)};
        if (tooltip) w.desc.proc = detail::tooltip_window_proc();
        // Windows with a parent stay out of the z-order, message-only ones included, so
        // EnumWindows, ThreadWindows and WindowFromPoint do not start from them.
        if (!desc.parent) s.z_order.insert(s.z_order.begin(), h);
    }
    // Done after the lock is released, when the window can already be found by its handle.
    if (tooltip) detail::register_tooltip(h);
    return h;
}

bool DestroyWindow(Hwnd hwnd) {
    std::vector<Hwnd> order;  // children first
    {
        System& s = sys();
        std::lock_guard lock(s.mutex);
        if (!s.windows.contains(hwnd)) return false;
        // Collects a parent before its children and reverses the list at the end. For A with child
        // B and grandchild C it gathers A, B, C and destroys C, B, A. Only parent links are
        // followed, so owned windows stay.
        std::vector<Hwnd> stack{hwnd};
        while (!stack.empty()) {
            const Hwnd h = stack.back();
            stack.pop_back();
            order.push_back(h);
            for (auto& [c, w] : s.windows)
                if (w.desc.parent == h) stack.push_back(c);
        }
        std::reverse(order.begin(), order.end());
    }
    // All the collected windows still exist during this pass, so a procedure can still query its
    // parent or its children. The procedures are called directly, without SendMessage's thread
    // check and its hooks.
    for (Hwnd h : order) call_proc(h, WM_DESTROY, 0, 0);
    // Ids are gathered first, since erasing inside the loop over the same map would invalidate its
    // iterator.
    std::vector<TimerId> dead_timers;
    for (auto& [tid, wt] : window_timers())
        if (std::find(order.begin(), order.end(), wt.hwnd) != order.end()) dead_timers.push_back(tid);
    for (TimerId t : dead_timers) {
        KillTimer(t);
        window_timers().erase(t);
    }
    std::vector<Hwnd> published;
    {
        System& s = sys();
        std::lock_guard lock(s.mutex);
        for (Hwnd h : order) {
            // Noted before the entry goes: the published flag is lost with it, and the records are
            // removed only after the lock is released.
            if (auto it = s.windows.find(h); it != s.windows.end() && it->second.published) published.push_back(h);
            s.windows.erase(h);
            std::erase(s.z_order, h);
            if (s.focus == h) s.focus = 0;
            if (s.capture == h) s.capture = 0;
            if (s.foreground == h) s.foreground = 0;
            // Cleared from the queues of all threads, so no later dispatch gets a message for the
            // dead handle, including those its procedure posted during WM_DESTROY.
            for (auto& [t, q] : s.queues) std::erase_if(q, [h](const Msg& m) { return m.hwnd == h; });
        }
    }
    withdraw_published(published);
    return true;
}

// Runs `f` on the window under the lock; `fallback` for no window.
template <typename T, typename F>
T with_window(Hwnd hwnd, T fallback, F f) {
    // `f` runs with the mutex held, so it must not call a function that locks it again, such as
    // IsWindow or republish. Callers that need one do it after this returns.
    System& s = sys();
    std::lock_guard lock(s.mutex);
    auto it = s.windows.find(hwnd);
    if (it == s.windows.end()) return fallback;
    return f(s, it->second);
}

bool IsWindow(Hwnd hwnd) {
    {
        System& s = sys();
        std::lock_guard lock(s.mutex);
        if (s.windows.contains(hwnd)) return true;
    }
    // A handle unknown here may be a published window of another process. The record is looked up
    // with the lock released.
    return find_desktop_record(hwnd).has_value();
}

std::uint32_t handle_process(Hwnd hwnd) {
    // Undoes the shift that built the handle. A result above the largest process id cannot come
    // from such a handle and gives 0.
    const Hwnd pid = hwnd >> kHandleProcessShift;
    return pid <= kMaxProcessId ? std::uint32_t(pid) : 0;
}

bool PublishWindow(Hwnd hwnd) {
    static std::once_flag swept;
    // Runs once per process, before its first window is published.
    std::call_once(swept, [] { (void)sweep_desktop_records(); });
    {
        System& s = sys();
        std::lock_guard lock(s.mutex);
        auto it = s.windows.find(hwnd);
        // Only top-level windows can be published; a child, or a message-only window, is refused.
        if (it == s.windows.end() || it->second.desc.parent) return false;
        // Stays set even if the write below fails, so the next change that calls republish tries
        // the record again.
        it->second.published = true;
    }
    return republish(hwnd);
}
std::string GetClassName(Hwnd hwnd) {
    return with_window(hwnd, std::string(), [](System&, Window& w) { return w.desc.class_name; });
}
std::string GetWindowText(Hwnd hwnd) {
    return with_window(hwnd, std::string(), [](System&, Window& w) { return w.desc.title; });
}
// The title is not part of a desktop record, so a published window needs no new write here. The
// same holds for the disabled bit in EnableWindow.
bool SetWindowText(Hwnd hwnd, std::string text) {
    return with_window(hwnd, false, [&](System&, Window& w) {
        w.desc.title = std::move(text);
        return true;
    });
}
Hwnd GetParent(Hwnd hwnd) { return with_window(hwnd, Hwnd(0), [](System&, Window& w) { return w.desc.parent; }); }
// A window of another process answers from its record.
Hwnd GetOwner(Hwnd hwnd) {
    // The optional keeps two cases apart: a window of this process without an owner answers 0 at
    // once, and only a handle unknown here goes on to the records.
    if (auto owner = with_window(hwnd, std::optional<Hwnd>(), [](System&, Window& w) { return std::optional(w.desc.owner); }))
        return *owner;
    const auto record = find_desktop_record(hwnd);
    return record ? record->owner : 0;
}
bool SetOwner(Hwnd hwnd, Hwnd owner) {
    // An owner of another process is looked up before the lock is taken.
    const bool remote_owner = owner != 0 && find_desktop_record(owner).has_value();
    const bool set = with_window(hwnd, false, [&](System& s, Window& w) {
        // An owner of 0 clears the link. Otherwise it must be a window here or one found in the
        // records.
        if (owner && !remote_owner && !s.windows.contains(owner)) return false;
        w.desc.owner = owner;
        return true;
    });
    // Called after with_window has released the mutex, which republish takes itself. For a window
    // that is not published it does nothing.
    if (set) republish(hwnd);
    return set;
}
std::uint32_t GetStyle(Hwnd hwnd) { return with_window(hwnd, 0u, [](System&, Window& w) { return w.desc.style; }); }
std::uint32_t GetExStyle(Hwnd hwnd) { return with_window(hwnd, 0u, [](System&, Window& w) { return w.desc.ex_style; }); }
// Replaces the whole style. The record carries the visible and minimized bits, so it has to be
// written again.
bool SetStyle(Hwnd hwnd, std::uint32_t style) {
    const bool set = with_window(hwnd, false, [&](System&, Window& w) {
        w.desc.style = style;
        return true;
    });
    if (set) republish(hwnd);
    return set;
}
bool IsWindowEnabled(Hwnd hwnd) {
    return with_window(hwnd, false, [](System&, Window& w) { return !(w.desc.style & WS_DISABLED); });
}
bool IsIconic(Hwnd hwnd) {
    if (auto iconic = with_window(hwnd, std::optional<bool>(),
                                  [](System&, Window& w) { return std::optional((w.desc.style & WS_MINIMIZE) != 0); }))
        return *iconic;
    const auto record = find_desktop_record(hwnd);
    return record && record->minimized;
}
bool ShowWindow(Hwnd hwnd, bool show) {
    bool changed = false;
    // Returns the earlier state, not success: false means the window was hidden or does not exist.
    // Showing a window already shown writes no record.
    const bool was_shown = with_window(hwnd, false, [&](System&, Window& w) {
        const bool was = (w.desc.style & WS_VISIBLE) != 0;
        w.desc.style = show ? (w.desc.style | WS_VISIBLE) : (w.desc.style & ~WS_VISIBLE);
        changed = was != show;
        return was;
    });
    if (changed) republish(hwnd);
    return was_shown;
}
bool EnableWindow(Hwnd hwnd, bool enable) {
    return with_window(hwnd, false, [&](System&, Window& w) {
        w.desc.style = enable ? (w.desc.style & ~WS_DISABLED) : (w.desc.style | WS_DISABLED);
        return true;
    });
}
// A window of another process answers from its record, in the screen
// pixels its process wrote.
std::optional<Rect> GetWindowRect(Hwnd hwnd) {
    using Answer = std::optional<std::optional<Rect>>;
    // Scaled to the context of the calling thread, not of the window. For a window at 144 DPI with
    // its left edge at 150, a thread whose view is 96 gets 150 * 96 / 144 = 100. The nested
    // optional tells "no window here" from an answer.
    if (auto own = with_window(hwnd, Answer(), [](System& s, Window& w) {
            const Rect r = w.desc.rect;
            const std::int32_t view = awareness_view_dpi(t_dpi_awareness.value_or(s.default_awareness), w.desc.dpi, s.system_dpi);
            if (view == w.desc.dpi) return Answer(r);
            return Answer(Rect{awareness_scale(r.left, view, w.desc.dpi), awareness_scale(r.top, view, w.desc.dpi),
                               awareness_scale(r.right, view, w.desc.dpi), awareness_scale(r.bottom, view, w.desc.dpi)});
        }))
        return *own;
    const auto record = find_desktop_record(hwnd);
    if (!record) return std::nullopt;
    return record->rect;
}
std::int32_t GetDpiForWindow(Hwnd hwnd) {
    // Unlike GetWindowRect, this uses the context stored in the window, so the calling thread
    // makes no difference.
    return with_window(hwnd, 0, [](System& s, Window& w) { return awareness_view_dpi(w.awareness, w.desc.dpi, s.system_dpi); });
}

bool SetWindowDpi(Hwnd hwnd, std::int32_t dpi) {
    if (dpi <= 0) return false;
    return with_window(hwnd, false, [dpi](System&, Window& w) {
        w.desc.dpi = dpi;
        return true;
    });
}

DpiAwarenessContext SetThreadDpiAwarenessContext(DpiAwarenessContext context) {
    // An unknown context changes nothing and returns 0. Otherwise the result is the context in
    // force before, which is the process default if the thread had set none; restoring it later
    // pins that value to the thread.
    if (!known_awareness(context)) return 0;
    const DpiAwarenessContext previous = GetThreadDpiAwarenessContext();
    t_dpi_awareness = context;
    return previous;
}
DpiAwarenessContext GetThreadDpiAwarenessContext() {
    if (t_dpi_awareness) return *t_dpi_awareness;
    System& s = sys();
    std::lock_guard lock(s.mutex);
    return s.default_awareness;
}
DpiAwarenessContext GetWindowDpiAwarenessContext(Hwnd hwnd) {
    return with_window(hwnd, DpiAwarenessContext(0), [](System&, Window& w) { return w.awareness; });
}
void SetProcessDefaultDpiAwareness(DpiAwarenessContext context) {
    if (!known_awareness(context)) return;
    System& s = sys();
    std::lock_guard lock(s.mutex);
    // Reaches threads without a context of their own and windows created from now on.
    s.default_awareness = context;
}
std::int32_t GetDpiForSystem() {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    return s.system_dpi;
}
void SetSystemDpi(std::int32_t dpi) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    if (dpi > 0) s.system_dpi = dpi;
}
std::optional<std::pair<std::uint32_t, std::uint32_t>> GetWindowThreadProcessId(Hwnd hwnd) {
    using Ids = std::optional<std::pair<std::uint32_t, std::uint32_t>>;
    if (auto ids = with_window(hwnd, Ids(), [](System&, Window& w) {
            // A process id given in the description wins over the real one.
            return Ids(std::pair{w.desc.process_id != 0 ? w.desc.process_id : GetCurrentProcessId(), w.thread_id});
        }))
        return ids;
    // Another process's thread is not numbered here.
    if (const auto record = find_desktop_record(hwnd)) return Ids(std::pair{record->process_id, 0u});
    return std::nullopt;
}

std::optional<Rect> GetClientRect(Hwnd hwnd) {
    return with_window(hwnd, std::optional<Rect>(), [](System&, Window& w) {
        // Windows have no frame here, so the client area is the whole rect moved to the origin. An
        // inverted rect gives a size of 0. No DPI scaling is applied.
        const Rect& r = w.desc.rect;
        return std::optional<Rect>(Rect{0, 0, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top)});
    });
}

std::optional<Point> ClientToScreen(Hwnd hwnd, Point p) {
    return with_window(hwnd, std::optional<Point>(), [p](System&, Window& w) {
        return std::optional<Point>(Point{w.desc.rect.left + p.x, w.desc.rect.top + p.y});
    });
}

std::vector<Hwnd> EnumChildWindows(Hwnd parent) {
    std::vector<Hwnd> out;
    if (!parent) return out;
    System& s = sys();
    std::lock_guard lock(s.mutex);
    if (!s.windows.contains(parent)) return out;
    // Depth first: each window's children (in creation order) follow it.
    std::vector<Hwnd> stack{parent};
    std::vector<Hwnd> children;
    while (!stack.empty()) {
        const Hwnd at = stack.back();
        stack.pop_back();
        if (at != parent) out.push_back(at);
        children.clear();
        for (auto& [h, w] : s.windows)
            if (w.desc.parent == at) children.push_back(h);
        // Pushed in reverse so that the oldest child is popped first. With children 1 and 2 of the
        // parent and 3 below 1, the result is 1, 3, 2.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return out;
}

Hwnd GetAncestorRoot(Hwnd hwnd) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    for (int depth = 0; depth < 64; ++depth) {
        auto it = s.windows.find(hwnd);
        // Also the end of the walk for a message-only window: HWND_MESSAGE has no entry, so the
        // answer is 0.
        if (it == s.windows.end()) return 0;
        if (it->second.desc.parent == 0) return hwnd;
        hwnd = it->second.desc.parent;
    }
    return 0;
}

std::int32_t GetSystemMetricsForDpi(int index, std::int32_t dpi) {
    if ((index != SM_CXVSCROLL && index != SM_CYHSCROLL) || dpi < 1) return 0;
    // Scales the 17 pixels at 96 DPI, rounding half up: at 144 it is (2448 + 48) / 96 = 26. Values
    // set with SetSystemMetric are not consulted.
    return std::int32_t((17LL * dpi + 48) / 96);
}

std::int32_t GetSystemMetrics(int index) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    auto it = s.metrics.find(index);
    // A value that was set wins, even if it is 0; the default serves only an index without an
    // entry.
    return it != s.metrics.end() ? it->second : default_system_metric(index);
}
void SetSystemMetric(int index, std::int32_t value) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    s.metrics[index] = value;
}
std::uint32_t GetDoubleClickTime() {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    return s.double_click_ms;
}
void SetDoubleClickTime(std::uint32_t ms) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    s.double_click_ms = ms;
}
std::optional<bool> GetHighContrastOn() {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    return s.high_contrast;
}
void SetHighContrast(std::optional<bool> on) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    s.high_contrast = on;
}
std::optional<bool> GetClientAreaAnimation() {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    return s.client_area_animation;
}
void SetClientAreaAnimation(std::optional<bool> on) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    s.client_area_animation = on;
}
std::uint32_t GetSysColor(int index) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    auto it = s.colors.find(index);
    return it != s.colors.end() ? it->second : default_sys_color(index);
}
void SetSysColor(int index, std::uint32_t colorref) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    // Keeps the three color bytes and drops the top one: 0xFF112233 is stored as 0x112233.
    s.colors[index] = colorref & 0xFFFFFF;
}

bool SetWindowRect(Hwnd hwnd, Rect rect) {
    bool changed = false;
    {
        System& s = sys();
        std::lock_guard lock(s.mutex);
        auto it = s.windows.find(hwnd);
        if (it == s.windows.end()) return false;
        // The shift must be taken before the rect is overwritten. If the left edge goes from 10 to
        // 25, a child at 12 moves to 27. A change of size alone moves no descendant.
        const std::int32_t dx = rect.left - it->second.desc.rect.left, dy = rect.top - it->second.desc.rect.top;
        changed = it->second.desc.rect != rect;
        it->second.desc.rect = rect;
        if (dx != 0 || dy != 0)
            for (auto& [h, w] : s.windows)
                if (is_descendant(s, hwnd, h)) w.desc.rect = {w.desc.rect.left + dx, w.desc.rect.top + dy,
                                                             w.desc.rect.right + dx, w.desc.rect.bottom + dy};
    }
    // A published window's record follows its place (a child is in no record).
    if (changed) republish(hwnd);
    return true;
}

bool IsWindowVisible(Hwnd hwnd) {
    {
        System& s = sys();
        std::lock_guard lock(s.mutex);
        // A window of this process needs its ancestors visible too, while a record gives just the
        // one flag its process wrote.
        if (s.windows.contains(hwnd)) return visible_locked(s, hwnd);
    }
    const auto record = find_desktop_record(hwnd);
    return record && record->visible;
}

bool IsChild(Hwnd parent, Hwnd child) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    return is_descendant(s, parent, child);
}

std::vector<Hwnd> ChildWindows(Hwnd parent) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    std::vector<Hwnd> out;
    // Direct children only. Top-level windows have parent 0, so without the second test asking for
    // 0 would list them all.
    for (auto& [h, w] : s.windows)
        if (w.desc.parent == parent && parent != 0) out.push_back(h);
    return out;
}

std::vector<Hwnd> ThreadWindows(std::uint32_t thread_id) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    std::vector<Hwnd> out;
    for (Hwnd h : s.z_order)
        if (s.windows.at(h).thread_id == thread_id) out.push_back(h);
    return out;
}

std::vector<Hwnd> EnumWindows() {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    return s.z_order;
}

bool BringWindowToTop(Hwnd hwnd) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    auto it = std::find(s.z_order.begin(), s.z_order.end(), hwnd);
    // A child window is not in the z-order, so it fails here like an unknown handle.
    if (it == s.z_order.end()) return false;
    s.z_order.erase(it);
    s.z_order.insert(s.z_order.begin(), hwnd);
    return true;
}

Hwnd WindowFromPoint(Point p) {
    std::vector<std::pair<Hwnd, bool>> tops;  // visible top-levels under the point, top first; asked to hit-test
    {
        System& s = sys();
        std::lock_guard lock(s.mutex);
        for (Hwnd h : s.z_order) {
            const Window& w = s.windows.at(h);
            if ((w.desc.style & WS_VISIBLE) && contains(w.desc.rect, p))
                tops.emplace_back(h, (w.desc.ex_style & WS_EX_LAYERED) != 0 || w.desc.class_name == TOOLTIPS_CLASS);
        }
    }
    // Hit tests run procedures, so the candidates were copied out under the lock first. Only
    // layered windows and tooltips are asked; one that answers HTTRANSPARENT lets the point
    // through to the next window below. The others take it unasked.
    for (auto [h, layered] : tops) {
        if (layered && call_proc(h, WM_NCHITTEST, 0, PackPoint(p)) == HTTRANSPARENT) continue;
        return deepest_at(h, p);
    }
    return 0;
}

Hwnd GetForegroundWindow() {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    return s.foreground;
}
void SetForegroundWindow(Hwnd hwnd) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    // Stored as given: the handle is not checked and no message is sent. SetFocus does the same.
    s.foreground = hwnd;
}
Hwnd GetFocus() {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    return s.focus;
}
void SetFocus(Hwnd hwnd) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    s.focus = hwnd;
}
Hwnd GetCapture() {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    return s.capture;
}
void SetCapture(Hwnd hwnd) {
    Hwnd had = 0;
    {
        System& s = sys();
        std::lock_guard lock(s.mutex);
        // The new capture is in place before the old window hears of the loss, so a GetCapture in
        // its procedure gives the new holder. Setting the same window again sends nothing.
        had = s.capture;
        s.capture = hwnd;
    }
    // As on Windows, the window that loses the capture hears of it (lParam:
    // the window that takes it).
    if (had && had != hwnd) SendMessage(had, WM_CAPTURECHANGED, 0, LParam(static_cast<std::intptr_t>(hwnd)));
}
void ReleaseCapture() {
    Hwnd had = 0;
    {
        System& s = sys();
        std::lock_guard lock(s.mutex);
        // Cleared first, so a procedure that calls ReleaseCapture again from WM_CAPTURECHANGED
        // finds nothing to release and does not recurse.
        had = s.capture;
        s.capture = 0;
    }
    if (had) SendMessage(had, WM_CAPTURECHANGED, 0, 0);
}

bool PostMessage(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
    return post_as(Sender{GetCurrentProcessId(), GetCurrentThreadId()}, hwnd, message, wparam, lparam);
}

bool PostMessageAs(Sender sender, Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
    return post_as(sender, hwnd, message, wparam, lparam);
}

LResult SendMessage(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
    {
        System& s = sys();
        std::lock_guard lock(s.mutex);
        auto it = s.windows.find(hwnd);
        // Works only for windows of the calling thread. Another thread's window, like an unknown
        // handle, gives 0 without its procedure being run.
        if (it == s.windows.end() || it->second.thread_id != GetCurrentThreadId()) return 0;
    }
    // Only the sender is replaced. GetMessageTime and GetKeyState go on answering for the posted
    // message being dispatched, if there is one.
    const std::optional<Sender> outer = t_dispatching;
    t_dispatching = Sender{GetCurrentProcessId(), GetCurrentThreadId()};
    const LResult r = call_proc(hwnd, message, wparam, lparam);
    t_dispatching = outer;
    std::vector<HookProc> after;
    {
        System& s = sys();
        std::lock_guard lock(s.mutex);
        // Read after the procedure has run, so a hook it sets is called and one it removes is not.
        for (const Hook& h : s.hooks)
            if (h.kind == HookKind::call_wnd_proc_ret && h.thread_id == GetCurrentThreadId()) after.push_back(h.proc);
    }
    // Lives on this stack frame: a hook may use the pointer only during its call.
    CallWndProcRetInfo info{r, lparam, wparam, message, hwnd};
    for (auto& p : after) (void)p(HC_ACTION, 0, reinterpret_cast<LParam>(&info));
    return r;
}

std::optional<Msg> PeekMessage(Hwnd hwnd, std::uint32_t min, std::uint32_t max, bool remove) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    auto& q = s.queues[GetCurrentThreadId()];
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (hwnd && it->hwnd != hwnd) continue;
        // Both bounds 0 means no filter; otherwise both ends are included, so WM_TIMER for both
        // takes timer messages only. The first match in posting order is returned, and messages
        // passed over stay queued.
        if ((min || max) && (it->message < min || it->message > max)) continue;
        Msg m = *it;
        if (remove) q.erase(it);
        return m;
    }
    return std::nullopt;
}

LResult DispatchMessage(const Msg& msg) {
    const std::optional<Sender> outer = t_dispatching;
    const std::optional<double> outer_time = t_dispatching_time;
    const std::optional<std::array<bool, 3>> outer_modifiers = t_dispatching_modifiers;
    // GetKeyState, GetMessageTime and CurrentMessageSender read these while the procedure runs.
    // The outer values come back afterwards, also after an exception, because a procedure may
    // itself run a message loop.
    t_dispatching = msg.sender;
    t_dispatching_time = msg.time_ms;
    t_dispatching_modifiers = msg.modifiers;
    LResult r = 0;
    try {
        r = call_proc(msg.hwnd, msg.message, msg.wparam, msg.lparam);
    } catch (...) {
        // A procedure's failure is its own, as the system drops it.
    }
    t_dispatching = outer;
    t_dispatching_time = outer_time;
    t_dispatching_modifiers = outer_modifiers;
    return r;
}

int PumpMessages(int limit) {
    // Once per call, even with a limit of 0. A timer that falls due while messages are running
    // waits for the next call.
    run_due_timers();
    int ran = 0;
    // The limit ends the loop when procedures keep posting new messages. Fewer messages run than
    // the limit means the queue was empty.
    while (ran < limit) {
        // Background threads that post here finish what the clock's time
        // asks of them first (on a clock moved by hand; at once otherwise).
        message_clock().settle_workers();
        auto m = PeekMessage(0, 0, 0, true);
        if (!m) break;
        DispatchMessage(*m);
        ++ran;
    }
    return ran;
}

namespace {
ModalInputSource& modal_input_source() {
    thread_local ModalInputSource source;
    return source;
}
int& modal_input_depth() {
    // A count rather than a flag, so that an inner source that ends does not make
    // ModalInputRunning false for the outer one still running.
    thread_local int depth = 0;
    return depth;
}
}  // namespace

bool ModalInputRunning() { return modal_input_depth() > 0; }

void set_modal_input_source(ModalInputSource source) { modal_input_source() = std::move(source); }

ModalInputSource current_modal_input_source() { return modal_input_source(); }

std::optional<Msg> GetModalMessage() {
    // Bounded: a source that keeps answering without giving input ends too.
    for (int asked = 0; asked < 100000; ++asked) {
        // Repeated in each round, so timers that the source's input makes due can post before the
        // queue is read again.
        run_due_timers();
        message_clock().settle_workers();
        if (auto m = PeekMessage(0, 0, 0, true)) return m;
        ModalInputSource& source = modal_input_source();
        // Without a source an empty queue ends the loop at once, as there is nothing that could
        // fill it.
        if (!source) return std::nullopt;
        // Taken out while it runs: an input that opens another loop gets none.
        ModalInputSource running = std::exchange(source, {});
        ++modal_input_depth();
        const bool more = running();
        --modal_input_depth();
        source = std::move(running);
        // False from the source means it has no more input. True sends the loop back to the queue,
        // even if nothing was posted.
        if (!more) return std::nullopt;
    }
    return std::nullopt;
}

std::size_t QueuedMessages() {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    // Counts the calling thread's queue only.
    return s.queues[GetCurrentThreadId()].size();
}

Sender CurrentMessageSender() { return t_dispatching.value_or(Sender{GetCurrentProcessId(), GetCurrentThreadId()}); }

bool SetWindowTimer(Hwnd hwnd, std::uintptr_t id, std::uint32_t ms) {
    if (!IsWindow(hwnd)) return false;
    KillWindowTimer(hwnd, id);  // setting it again restarts it
    // An interval of 0 is raised to 1 ms. The timer belongs to the calling thread, and
    // post_window_timer finds the window again through the map entry made next.
    const TimerId t = SetTimer(std::max<std::uint32_t>(ms, 1), post_window_timer);
    window_timers()[t] = WindowTimer{hwnd, id};
    return true;
}

bool KillWindowTimer(Hwnd hwnd, std::uintptr_t id) {
    auto& timers = window_timers();
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->second.hwnd != hwnd || it->second.id != id) continue;
        KillTimer(it->first);
        timers.erase(it);
        System& s = sys();
        std::lock_guard lock(s.mutex);
        // A tick already queued is dropped as well, so the procedure hears nothing from this timer
        // once it is killed.
        std::erase_if(s.queues[GetCurrentThreadId()],
                      [&](const Msg& m) { return m.hwnd == hwnd && m.message == WM_TIMER && m.wparam == id; });
        return true;
    }
    return false;
}

bool HasWindowTimer(Hwnd hwnd, std::uintptr_t id) {
    for (auto& [t, wt] : window_timers())
        if (wt.hwnd == hwnd && wt.id == id) return true;
    return false;
}

HookHandle SetWindowsHook(HookKind kind, HookProc proc) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    const HookHandle h = s.next_hook++;
    // At the front, so newer hooks run before older ones. The hook is tied to the calling thread
    // and sees only what happens on it.
    s.hooks.insert(s.hooks.begin(), Hook{h, kind, GetCurrentThreadId(), std::move(proc)});
    return h;
}

bool UnhookWindowsHook(HookHandle hook) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    return std::erase_if(s.hooks, [hook](const Hook& h) { return h.handle == hook; }) > 0;
}

HookHandle SetWinEventHook(WinEventProc proc) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    // Shares the counter with SetWindowsHook, so a handle never belongs to both kinds.
    const HookHandle h = s.next_hook++;
    s.event_hooks.push_back(EventHook{h, GetCurrentThreadId(), std::move(proc)});
    return h;
}

bool UnhookWinEvent(HookHandle hook) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    return std::erase_if(s.event_hooks, [hook](const EventHook& h) { return h.handle == hook; }) > 0;
}

void NotifyWinEvent(std::uint32_t event, Hwnd hwnd, std::int32_t object_id) {
    std::vector<WinEventProc> procs;
    {
        System& s = sys();
        std::lock_guard lock(s.mutex);
        for (const EventHook& h : s.event_hooks)
            if (h.thread_id == GetCurrentThreadId()) procs.push_back(h.proc);
    }
    // Called on the copies, oldest first and with the lock released, so a procedure may unhook
    // itself here.
    for (auto& p : procs) p(event, hwnd, object_id);
}

namespace {

// Runs this thread's hooks of a kind, newest first; true when one swallowed.
bool run_hooks(HookKind kind, WParam w, LParam l) {
    std::vector<HookProc> procs;
    {
        System& s = sys();
        std::lock_guard lock(s.mutex);
        for (const Hook& h : s.hooks)
            if (h.kind == kind && h.thread_id == GetCurrentThreadId()) procs.push_back(h.proc);
    }
    // The first nonzero answer stops the older hooks. The list was copied before, so a hook
    // removed by an earlier one in this round is still called.
    for (auto& p : procs)
        if (p(HC_ACTION, w, l) != 0) return true;
    return false;
}

}  // namespace

Hwnd InjectMouse(std::uint32_t message, Point pt) {
    {
        System& s = sys();
        std::lock_guard lock(s.mutex);
        // The pointer and button state change before the hooks run, and stay changed if a hook
        // swallows the message.
        s.cursor_pos = pt;
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) s.keys[VK_LBUTTON] = true;
        if (message == WM_LBUTTONUP) s.keys[VK_LBUTTON] = false;
    }
    // The capturing window gets the mouse wherever the pointer is. The hooks run even without a
    // target and then see 0.
    Hwnd target = GetCapture();
    if (!target) target = WindowFromPoint(pt);
    MouseHookInfo info{pt, target};
    if (run_hooks(HookKind::mouse, message, reinterpret_cast<LParam>(&info))) return 0;
    if (!target) return 0;
    // The window under the pointer chooses the cursor first (the stand-in's
    // windows have no frame: every point is in a client area).
    if (!GetCapture())
        SendMessage(target, WM_SETCURSOR, target, LParam(HTCLIENT) | (LParam(message & 0xFFFF) << 16));
    // The message carries client coordinates: the point (110, 60) over a window at (100, 50) is
    // posted as (10, 10).
    const Rect r = GetWindowRect(target).value_or(Rect{});
    PostMessage(target, message, 0, PackPoint(Point{pt.x - r.left, pt.y - r.top}));
    return target;
}

bool InjectKey(std::uint32_t vk, bool down) {
    {
        System& s = sys();
        std::lock_guard lock(s.mutex);
        s.keys[vk] = down;
    }
    // On release, bits 30 and 31 say that the key was down and is now going up; the low word is a
    // repeat count of 1.
    const LParam l = down ? 1 : LParam(std::uint32_t(0xC0000001));
    // As with the mouse, the key state above stays changed when a hook swallows the key. False
    // also means that no window has the focus.
    if (run_hooks(HookKind::keyboard, vk, l)) return false;
    const Hwnd focus = GetFocus();
    return focus && post_input(focus, down ? WM_KEYDOWN : WM_KEYUP, vk, l);
}

bool InjectChar(char32_t c) {
    if (run_hooks(HookKind::character, WParam(c), 0)) return false;
    const Hwnd focus = GetFocus();
    // The whole code point goes in one message: U+1F600 arrives as 0x1F600, not as two surrogates.
    return focus && post_input(focus, WM_CHAR, WParam(c), 0);
}

bool GetAsyncKeyState(std::uint32_t vk) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    auto it = s.keys.find(vk);
    return it != s.keys.end() && it->second;
}

bool GetKeyState(std::uint32_t vk) {
    // For the three modifiers the answer is the state when the input was queued. If Shift is
    // released after a key is injected but before it is dispatched, its procedure still sees Shift
    // down. Other keys give the present state.
    if (t_dispatching_modifiers) {
        if (vk == VK_SHIFT) return (*t_dispatching_modifiers)[0];
        if (vk == VK_CONTROL) return (*t_dispatching_modifiers)[1];
        if (vk == VK_MENU) return (*t_dispatching_modifiers)[2];
    }
    return GetAsyncKeyState(vk);
}

// Outside a dispatch there is no posting time, so the clock's present time serves.
double GetMessageTime() { return t_dispatching_time.value_or(message_clock_now_ms()); }

Point GetCursorPos() {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    return s.cursor_pos;
}
void SetCursorPos(Point p) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    s.cursor_pos = p;
}
void SetCursor(std::uint32_t cursor_id) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    s.cursor = cursor_id;
}
std::uint32_t GetCursor() {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    return s.cursor;
}

bool UpdateLayeredWindow(Hwnd hwnd, Rect rect, const LayeredFrameView& frame) {
    // Computed in 64 bits, as the difference of two extreme 32-bit edges would overflow. The
    // checks come before any change, so a refused frame leaves the window as it was.
    const std::int64_t w = std::int64_t(rect.right) - rect.left, h = std::int64_t(rect.bottom) - rect.top;
    if (w != frame.width || h != frame.height || w < 0 || h < 0 || std::int64_t(frame.pixels.size()) != w * h)
        return false;
    System& s = sys();
    std::lock_guard lock(s.mutex);
    auto it = s.windows.find(hwnd);
    if (it == s.windows.end() || !(it->second.desc.ex_style & WS_EX_LAYERED)) return false;
    it->second.desc.rect = rect;
    std::optional<LayeredFrame>& kept = it->second.frame;
    // A dirty rect is usable only on top of a kept frame of the same size. Without one, the pixels
    // outside it would be unknown, so the whole frame is copied.
    if (!frame.dirty || !kept || kept->width != frame.width || kept->height != frame.height) {
        if (!kept) kept.emplace();
        kept->width = frame.width;
        kept->height = frame.height;
        kept->pixels.assign(frame.pixels.begin(), frame.pixels.end());
        return true;
    }
    // Clamped to the frame, so a dirty rect reaching past an edge copies just the part inside. An
    // empty or inverted one copies nothing, and the window still takes its new rect.
    const auto left = std::size_t(std::clamp<std::int64_t>(frame.dirty->left, 0, w));
    const auto right = std::size_t(std::clamp<std::int64_t>(frame.dirty->right, 0, w));
    const auto top = std::clamp<std::int64_t>(frame.dirty->top, 0, h);
    const auto bottom = std::clamp<std::int64_t>(frame.dirty->bottom, 0, h);
    for (std::int64_t y = top; y < bottom && left < right; ++y) {
        const std::size_t row = std::size_t(y) * std::size_t(w);
        // Pixels lie row by row: at width 100, row 2 from column 10 starts at index 210, in the
        // source and the kept frame alike.
        std::copy(frame.pixels.begin() + std::ptrdiff_t(row + left), frame.pixels.begin() + std::ptrdiff_t(row + right),
                  kept->pixels.begin() + std::ptrdiff_t(row + left));
    }
    return true;
}

std::optional<LayeredFrame> LayeredFrameOf(Hwnd hwnd) {
    System& s = sys();
    std::lock_guard lock(s.mutex);
    auto it = s.windows.find(hwnd);
    if (it == s.windows.end()) return std::nullopt;
    // A copy, which later updates do not touch. None stands for an unknown window as well as for
    // one without a frame.
    return it->second.frame;
}

void ResetWindowSystem() {
    // Window timers and the DPI context are per thread, so only the calling thread's are cleared.
    for (auto& [t, wt] : window_timers()) KillTimer(t);
    window_timers().clear();
    // Procedures are not told: their owners may be gone already.
    std::vector<Hwnd> published;
    {
        System& s = sys();
        std::lock_guard lock(s.mutex);
        for (const auto& [h, w] : s.windows)
            if (w.published) published.push_back(h);
        s.windows.clear();
        s.z_order.clear();
    }
    // Between the two locked parts, because it takes the publish lock, which must come before the
    // system mutex.
    withdraw_published(published);
    System& s = sys();
    std::lock_guard lock(s.mutex);
    // The handle and hook counters are left running, so a handle kept from before the reset does
    // not name a window or hook made after it.
    s.queues.clear();
    s.hooks.clear();
    s.event_hooks.clear();
    s.foreground = s.focus = s.capture = 0;
    s.cursor_pos = {};
    s.cursor = IDC_ARROW;
    s.keys.clear();
    s.metrics.clear();
    s.double_click_ms = 500;
    s.high_contrast = false;
    s.client_area_animation = true;
    s.colors.clear();
    s.default_awareness = DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2;
    s.system_dpi = 96;
    t_dpi_awareness.reset();
}

}  // namespace kg::platform::window
