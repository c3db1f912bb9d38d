/*
 * Turns plain 64-bit window numbers into calls on the platform's window layer, with zero standing
 * for no window throughout. The number that publish_host_window returns is the one to pass to the
 * note, owner and withdraw calls. A move takes two steps: move_window only hands the place to the
 * registered mover, and note_host_window_place later records the rectangle the window really has.
 * The mover and its window are the only state kept here, and one mutex guards both.
 */
#include "apps/korvagraph-data/pptx_host/host_window.h"

#include <algorithm>
#include <mutex>

#include "apps/korvagraph-data/pptx_host/host_args.h"
#include "platform/window/desktop.h"
#include "platform/window/windows.h"

namespace kg::data::pptx {

namespace pw = platform::window;

namespace {
pw::Hwnd handle_of(std::int64_t window) { return static_cast<pw::Hwnd>(window); }

std::int32_t clamped(std::int64_t v) {
    return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// The program's own window and how it is moved (set once the toolkit's
// window is open; read on the link's reader thread).
std::mutex g_mover_lock;
// Read and written together with g_mover under the lock, so a mover is never paired with another
// window's number.
std::int64_t g_mover_window = 0;
std::function<void(const sheet::link::WindowPlace&)> g_mover;
}  // namespace

std::int64_t publish_host_window(const std::string& title, bool& published) {
    pw::WindowDesc desc;
    desc.class_name = "SDL_app";
    desc.title = title;
    desc.style = pw::WS_POPUP;
    desc.ex_style = pw::WS_EX_TOOLWINDOW;
    const pw::Hwnd hwnd = pw::CreateWindow(desc);
    // With a zero handle the publish call is skipped and `published` becomes false, so the
    // caller's flag is set on every path.
    published = hwnd != 0 && pw::PublishWindow(hwnd);
    return std::int64_t(hwnd);
}

void note_host_window_shown(std::int64_t window, bool shown) {
    // The stand-in writes its record again only for a showing that changed.
    if (window != 0) (void)pw::ShowWindow(handle_of(window), shown);
}

void note_host_window_place(std::int64_t window, const sheet::link::WindowPlace& place) {
    if (window == 0) return;
    // Width and height become right and bottom edges, summed in 64 bits so they cannot wrap: left
    // 100 and width 800 give 900, while left 2147483000 and width 1000 stop at 2147483647.
    const pw::Rect rect{place[0], place[1], clamped(std::int64_t(place[0]) + place[2]),
                        clamped(std::int64_t(place[1]) + place[3])};
    // The stand-in writes its record again only for a rectangle that changed.
    (void)pw::SetWindowRect(handle_of(window), rect);
}

void withdraw_host_window(std::int64_t window) {
    if (window != 0) pw::remove_desktop_record(handle_of(window));
}

bool window_is_visible(std::int64_t window) {
    return window != 0 && pw::IsWindow(handle_of(window)) && pw::IsWindowVisible(handle_of(window));
}

std::int64_t window_owner(std::int64_t window) {
    return window == 0 ? 0 : std::int64_t(pw::GetOwner(handle_of(window)));
}

bool window_is_minimized(std::int64_t window) { return window != 0 && pw::IsIconic(handle_of(window)); }

bool bring_window_to_front(std::int64_t window) {
    const pw::Hwnd handle = handle_of(window);
    if (handle == 0 || !pw::IsWindow(handle)) return false;
    const auto ids = pw::GetWindowThreadProcessId(handle);
    if (!ids || ids->first != pw::GetCurrentProcessId()) return false;
    pw::SetForegroundWindow(handle);
    return pw::GetForegroundWindow() == handle;
}

void set_own_window_mover(std::int64_t window, std::function<void(const sheet::link::WindowPlace&)> mover) {
    std::lock_guard held(g_mover_lock);
    g_mover_window = mover ? window : 0;
    g_mover = std::move(mover);
}

bool move_window(std::int64_t window, const sheet::link::WindowPlace& place) {
    if (window == 0 || !pw::IsWindow(handle_of(window))) return false;
    std::lock_guard held(g_mover_lock);
    if (window != g_mover_window || !g_mover) return false;
    // Runs with the lock held, so a mover must not call move_window or set_own_window_mover: the
    // mutex is not recursive.
    g_mover(place);
    return true;
}

bool set_window_owner(std::int64_t window, std::int64_t owner) {
    if (window == 0) return false;
    if (owner != 0 && !pw::IsWindow(handle_of(owner))) return false;
    (void)pw::SetOwner(handle_of(window), handle_of(owner));
    // Success is judged by reading the owner back, since the set call's own result is dropped;
    // with owner 0 this checks that none is left.
    return pw::GetOwner(handle_of(window)) == handle_of(owner);
}

std::optional<std::string> take_start_owner(std::int64_t window, std::int64_t owner) {
    if (owner == 0 || set_window_owner(window, owner)) return std::nullopt;
    return "pptx host: could not make window " + window_handle_hex(owner) + " the owner";
}

}  // namespace kg::data::pptx
