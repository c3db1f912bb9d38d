// The kinds of drag a handle starts, their fixed names (carried in drag
// results and reports) and the cursor a handle target shows under the
// pointer. The kind numbers follow the handle target kinds except that both
// axis-break targets start kind 14 and a shaded region starts kind 15.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "src-pptx-com-addin/ui-model/overlay/targets/handle_target.h"

namespace kg::addin::overlay {

enum class DragKind : std::uint8_t {
    BarGap = 0,
    AxisTickInterval = 1,
    AxisBounds = 2,
    LegendDock = 3,
    LabelPlacement = 4,
    DockedSpacing = 5,
    BarCornerRadius = 6,
    Annotation = 7,
    Pie = 8,
    ScatterResize = 9,
    PieLabelPlacement = 10,
    TextBoxMove = 11,
    TextBoxWidth = 12,
    LevelLine = 13,
    AxisBreak = 14,
    ShadedRegion = 15,
};

// Every drag name, in the order they are stored.
inline constexpr std::array<std::string_view, 26> kDragKindNames = {
    "bar_gap",          "axis_tick_interval", "axis_bounds",          "legend_dock",     "label_placement",
    "docked_spacing",   "bar_corner_radius",  "arrow_end",            "level_arrow_anchor", "level_arrow_spine",
    "difference_connector", "difference_label", "cagr_end",           "cagr_both",       "pie_inner_radius",
    "pie_outer_radius", "pie_explode",        "scatter_resize",       "pie_label_placement", "text_box_move",
    "text_box_width",   "level_line",         "level_line_label",     "axis_break_move", "axis_break_edge",
    "shaded_region"};

// What picks one name among a kind's several: the annotation sub-kind
// (0 to 4) and its document path, the pie mode (0 inner, 1 outer, 2 explode),
// the level line's label flag, the axis break's edge byte (2: a whole move).
struct DragNameChoice {
    std::uint8_t annotation_sub = 0;
    std::string_view annotation_path = {};
    std::uint8_t pie_mode = 0;
    bool level_label = false;
    std::uint8_t break_edge = 0;
};
std::string_view drag_kind_name(DragKind kind, const DragNameChoice& choice = {});

// The drag kind a pressed target starts.
DragKind drag_kind_of_target(const HandleTarget& target);

// "ns", "ew", "nwse", "nesw", "move", or empty (no cursor: a shaded
// region's body).
std::string_view cursor_for_target(const HandleTarget& target);

// The cursor of a pie slice's handle by the slice's angles (radians): its
// mid-angle turned a quarter back, in octants from "ew".
std::string_view pie_slice_cursor(double start_angle, double end_angle);

}  // namespace kg::addin::overlay
