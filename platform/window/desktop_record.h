// One window as this user's other processes see it: the record a process
// keeps for each window it makes known beyond itself (`desktop.h`), and its
// one-line text. The text is another process's, so it is read strictly and
// bounded: one line of known fields in their order, nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/windows.h"

namespace kg::platform::window {

struct DesktopRecord {
    Hwnd hwnd = 0;
    std::uint32_t process_id = 0;
    // When the process started (clock ticks since boot, as the kernel
    // counts them): a pid used again by a later process is not the same
    // process.
    std::uint64_t process_start = 0;
    Hwnd owner = 0;  // 0: none
    bool visible = false;
    bool minimized = false;
    // The window's outer rectangle in screen pixels (left and top may be
    // negative on a monitor left of or above the primary one).
    Rect rect;
    friend bool operator==(const DesktopRecord&, const DesktopRecord&) = default;
};

// The longest record text that is read.
inline constexpr std::size_t kDesktopRecordMaxBytes = 256;

// "kg-window 2 hwnd=<hex> pid=<decimal> start=<decimal> owner=<hex>
// visible=<0|1> minimized=<0|1> left=<signed> top=<signed> right=<signed>
// bottom=<signed>" and a line feed.
std::string desktop_record_text(const DesktopRecord& record);
// None for anything but a text `desktop_record_text` writes (a window
// handle 0 or a process id 0 included).
std::optional<DesktopRecord> parse_desktop_record(std::string_view text);

}  // namespace kg::platform::window
