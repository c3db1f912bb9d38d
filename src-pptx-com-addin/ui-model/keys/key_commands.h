// What a key does on the slide overlay, as values: the keys the overlay
// takes from the host, the chart keys of selected charts, the run of arrow
// keys that shares one undo entry, and the object Tab moves to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kg::addin {

// Virtual-key codes the overlay looks at.
namespace vk {
inline constexpr std::uint32_t back = 0x08, tab = 0x09, enter = 0x0D, escape = 0x1B;
inline constexpr std::uint32_t end = 0x23, home = 0x24;
inline constexpr std::uint32_t left = 0x25, up = 0x26, right = 0x27, down = 0x28;
inline constexpr std::uint32_t del = 0x2E;
}  // namespace vk

inline bool is_arrow_key(std::uint32_t key) { return key >= vk::left && key <= vk::down; }

// A key offered to the overlay before the host sees it.
enum class OverlayKeyKind {
    none,        // the host gets it
    delete_key,  // Delete, Backspace: the selected elements (or charts)
    escape,      // the overlay's cancel
    select_all,  // Ctrl+A
    arrow,       // nudge, or resize with Shift
    tab,         // the next (Shift: previous) object of the slide
    clipboard,   // Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+D
};

struct KeyModifiers {
    bool ctrl = false, shift = false, alt = false;
};

OverlayKeyKind overlay_key_kind(std::uint32_t key, KeyModifiers mods);

// A chart key on the selected charts as a whole (the chart-key message).
enum class ChartKeyAction { none, delete_charts, nudge, resize, copy, cut, paste, duplicate };
ChartKeyAction chart_key_action(std::uint32_t key, bool ctrl, bool shift);
std::string_view chart_key_action_name(ChartKeyAction action);

// Arrow keys at most 600 ms apart, with no other undo entry started
// between them, share one undo entry.
inline constexpr double kArrowSeriesMs = 600;
bool continues_arrow_series(std::uint32_t key, std::uint64_t undo_count, std::uint64_t last_key_undo_count,
                            double now_ms, double last_arrow_ms);

// The position Tab moves to among `count` objects in slide order from the
// current one (none, or not among them: the first forwards, the last
// backwards); wraps at both ends. None for an empty list.
std::optional<std::size_t> next_tab_position(std::size_t count, std::optional<std::size_t> current, bool backwards);

}  // namespace kg::addin
