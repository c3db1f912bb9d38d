// Records of the add-in's own small windows, as values: the control
// records and toolbar groups the module toolbar reports, colour swatch
// entries, settings rows, the busy spinner's arc, menu row kinds, the Tab
// order of the settings window's focus and the update check's status
// message.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "base/json.h"

namespace kg::addin {

// A control's (or swatch's) rectangle in window pixels, by its four edges.
using ControlBox = kg::Box;

// Rounded to the nearest integer, saturated to 32 bits; NaN gives 0.
std::int32_t round_px(double v);

// {id, name, enabled, pressed (null without a pressed state), rect_px};
// the rectangle moved by the window's origin on the screen, zero when the
// control has none.
struct ControlItem {
    std::string id, name;
    bool enabled = true;
    std::optional<bool> pressed;
    std::optional<ControlBox> rect;
};
Json control_record(const ControlItem& control, double origin_x, double origin_y);
Json toolbar_group_record(std::string_view title, const std::vector<ControlItem>& controls, double origin_x,
                          double origin_y);
// {name, colour, rect_px} with the edges rounded.
Json colour_entry_record(std::string_view name, std::string_view colour, const ControlBox& rect);

// The settings row at index n: left 8, top 56 + 36 n, right 160, bottom
// 88 + 36 n.
std::array<std::int32_t, 4> settings_row_rect(std::size_t n);

// The busy spinner's arc: for each step i from `first` to `last`, angle
// i / 24 × 1.5π + start, the point centre + radius × (cos, sin) in single
// precision.
std::vector<std::array<float, 2>> spinner_points(int first, int last, double start_angle, double cx, double cy,
                                                 double radius);

// A focus stop of the settings window: kind 0 stops match by sub-kind too,
// kind 8 stops by number, the others by kind alone; kind 255 is none.
struct FocusTarget {
    std::uint8_t kind = 255, sub_kind = 0;
    std::uint64_t number = 0;
};
bool same_focus_target(const FocusTarget& a, const FocusTarget& b);

// Tab (Shift+Tab: backwards) from `focus` in `order`: the new focus (none
// for an empty order) and the index of the layout control carrying it.
struct FocusStep {
    FocusTarget focus;
    std::optional<std::size_t> control;
};
FocusStep cycle_settings_focus(const std::vector<FocusTarget>& order, const FocusTarget& focus, bool backwards,
                               const std::vector<FocusTarget>& layout);

// The update check's status record and the three texts it shows.
struct UpdateStatus {
    bool checking = false;
    std::string message;
};
void set_update_message(UpdateStatus& status, std::string text);
void set_restart_failed_message(UpdateStatus& status);
void set_check_not_started_message(UpdateStatus& status, std::string_view error);

}  // namespace kg::addin
