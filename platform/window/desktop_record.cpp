/*
 * Turns a window record into its one line of text and back. The parser walks a view from the
 * front: each helper checks one field, cuts it off and leaves the view at the next, so the fields
 * must be taken in the order they are written. The first failure refuses the whole text.
 */
#include "platform/window/desktop_record.h"

#include <charconv>
#include <cstdio>
#include <type_traits>

namespace kg::platform::window {

namespace {

constexpr std::string_view kRecordHead = "kg-window 2 ";

std::string hex_of(std::uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(v));
    return text;
}

// Takes "<name>=<number>" and the separator after it from the front of
// `text`: lower-case hexadecimal or decimal digits only, no sign but a
// leading '-' of a signed number, no overflow.
template <class T>
bool take_field(std::string_view& text, std::string_view name, int base, char separator, T& out) {
    // The size test comes first so that the index at name.size() stays inside the view.
    if (text.substr(0, name.size()) != name || text.size() <= name.size() || text[name.size()] != '=') return false;
    text.remove_prefix(name.size() + 1);
    const std::size_t end = text.find(separator);
    // A number needs its separator, so a text cut off in the middle of a field is refused.
    if (end == std::string_view::npos || end == 0) return false;
    const std::size_t digits = std::is_signed_v<T> && text[0] == '-' ? 1 : 0;
    if (digits == end) return false;
    // from_chars alone would also take upper-case hexadecimal digits.
    for (char c : text.substr(digits, end - digits))
        if (!((c >= '0' && c <= '9') || (base == 16 && c >= 'a' && c <= 'f'))) return false;
    // Overflow ends here: pid=4294967296 is all digits but does not fit 32 bits.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + end, out, base);
    if (ec != std::errc() || ptr != text.data() + end) return false;
    text.remove_prefix(end + 1);
    return true;
}

bool take_flag(std::string_view& text, std::string_view name, char separator, bool& out) {
    unsigned v = 0;
    // A number such as 2 is refused and leaves `out` unchanged.
    if (!take_field(text, name, 10, separator, v) || v > 1) return false;
    out = v == 1;
    return true;
}

}  // namespace

std::string desktop_record_text(const DesktopRecord& r) {
    return std::string(kRecordHead) + "hwnd=" + hex_of(r.hwnd) + " pid=" + std::to_string(r.process_id) +
           " start=" + std::to_string(r.process_start) + " owner=" + hex_of(r.owner) +
           " visible=" + (r.visible ? "1" : "0") + " minimized=" + (r.minimized ? "1" : "0") +
           " left=" + std::to_string(r.rect.left) + " top=" + std::to_string(r.rect.top) +
           " right=" + std::to_string(r.rect.right) + " bottom=" + std::to_string(r.rect.bottom) + "\n";
}

std::optional<DesktopRecord> parse_desktop_record(std::string_view text) {
    // The file reader asks for one byte more than the bound, so an overlong file arrives as 257
    // bytes and is refused here instead of being parsed cut short.
    if (text.size() > kDesktopRecordMaxBytes || text.substr(0, kRecordHead.size()) != kRecordHead) return std::nullopt;
    text.remove_prefix(kRecordHead.size());
    DesktopRecord r;
    if (!take_field(text, "hwnd", 16, ' ', r.hwnd) || !take_field(text, "pid", 10, ' ', r.process_id) ||
        !take_field(text, "start", 10, ' ', r.process_start) || !take_field(text, "owner", 16, ' ', r.owner) ||
        !take_flag(text, "visible", ' ', r.visible) || !take_flag(text, "minimized", ' ', r.minimized) ||
        !take_field(text, "left", 10, ' ', r.rect.left) || !take_field(text, "top", 10, ' ', r.rect.top) ||
        !take_field(text, "right", 10, ' ', r.rect.right) || !take_field(text, "bottom", 10, '\n', r.rect.bottom) ||
        !text.empty() || r.hwnd == 0 || r.process_id == 0)
        return std::nullopt;
    return r;
}

}  // namespace kg::platform::window
