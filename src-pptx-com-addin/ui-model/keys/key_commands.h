// What a key does on the slide overlay, as values: the keys the overlay
// takes from the host, the chart keys of selected charts, the run of arrow
// keys that shares one undo entry, and the object Tab moves to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/slide_interfaces.h"

namespace kg::addin {

// Virtual-key codes the overlay looks at.
namespace vk {
inline constexpr std::uint32_t back = 0x08, tab = 0x09, enter = 0x0D, escape = 0x1B;
inline constexpr std::uint32_t end = 0x23, home = 0x24;
inline constexpr std::uint32_t left = 0x25, up = 0x26, right = 0x27, down = 0x28;
inline constexpr std::uint32_t del = 0x2E;
}  // namespace vk

inline bool is_arrow_key(std::uint32_t key) { return key >= vk::left && key <= vk::down; }

struct KeyModifiers {
    bool ctrl = false, shift = false, alt = false;
};

// A chart key on the selected charts as a whole (the chart-key message).
enum class ChartKeyAction { none, delete_charts, nudge, resize, copy, cut, paste, duplicate };
ChartKeyAction chart_key_action(std::uint32_t key, bool ctrl, bool shift);

// Arrow keys at most 600 ms apart, with no other undo entry started
// between them, share one undo entry.
inline constexpr double kArrowSeriesMs = 600;
bool continues_arrow_series(std::uint32_t key, std::uint64_t undo_count, std::uint64_t last_key_undo_count,
                            double now_ms, double last_arrow_ms);

// The position Tab moves to among `count` objects in slide order from the
// current one (none, or not among them: the first forwards, the last
// backwards); wraps at both ends. None for an empty list.
std::optional<std::size_t> next_tab_position(std::size_t count, std::optional<std::size_t> current, bool backwards);

// Where Tab goes: a native chart the overlay selects itself, or another
// shape the host selects.
struct TabTarget {
    bool native_chart = false;
    std::int64_t slide_id = 0;  // native charts
    std::int64_t shape_key = 0;
    std::size_t index = 0;  // other shapes: the place in the slide's list
    friend bool operator==(const TabTarget&, const TabTarget&) = default;
};
// From the last selected chart (else the host's single selected shape) to
// the next shape of the slide (previous when backwards); none when the
// slide's shapes cannot be listed or there are none.
std::optional<TabTarget> tab_target(SlideActions& host, const std::vector<std::int64_t>& selected_chart_keys,
                                    bool backwards);

// The signed distance in points an arrow key moves the selection: one
// screen pixel, or to the next line of the slide's grid (lines through the
// slide's centre every `grid` points) when snapping is on and the step is
// not fine.
double nudge_distance(const std::vector<chart::Rect>& rects, bool horizontal, bool forward, bool fine, bool snap_on,
                      double grid, double slide_width, double slide_height, double px_per_pt_x, double px_per_pt_y);
// Shift+arrow: each rectangle grown or shrunk along the axis by 10 % (1 %
// when fine), never below 36 points, about its centre.
std::vector<chart::Rect> resize_by_key(const std::vector<chart::Rect>& rects, bool horizontal, bool grow, bool fine);
// Ctrl+D: the charts duplicated 12 points right and 12 points down.
inline constexpr double kDuplicateOffsetPt = 12;
Result<ChartCopies> duplicate_charts(SlideActions& host, const std::vector<ChartKey>& chart_keys);

}  // namespace kg::addin
