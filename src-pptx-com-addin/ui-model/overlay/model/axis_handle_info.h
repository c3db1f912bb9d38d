// What the overlay knows of a value axis before it draws or grabs its
// handles: its side, its line in chart pixels, its laid-out range and the
// bound and interval settings of the document; one record for the primary
// value axis and one for the secondary axis (or, without one, the value
// axis along the bottom). The selection's axis decides which record the
// axis handles and the axis eye use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/handles/axis_bound.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"

namespace kg::addin::overlay {

struct AxisHandleInfo {
    // Under `axes.<side>.labels`: numbers only (a custom interval falls
    // back on the layout's tick step when positive).
    std::optional<double> preferred_interval, custom_interval, custom_min, custom_max;
    std::string side;  // "left", "right", "top" or "bottom"
    // The axis line (chart pixels): a horizontal axis' left x and length,
    // a vertical axis' top y and bottom y.
    double line_start = 0, line_extent = 0;
    // The laid-out range and where it lies along the line.
    handles::AxisGeometry geometry;
    // Pixels along the axis its ticks are placed in (the plot's extent less
    // the chart paddings' requests) and the room one tick label needs along
    // it: 1.2 label heights on a vertical axis; on a horizontal one 1.2
    // times the widest of its minimum, middle and maximum labels as
    // formatted and measured (1.2 label heights when none is wider than 0).
    double available_length = 0;
    double label_slot = 0;
    chart::ChartTypeFlags type_flags;  // what the tick steps weigh of the chart type
    // The ticks the axis gets over its range for that length and slot.
    std::vector<double> ticks;
    // The chart type offers bound handles on this axis
    // (`range_axis_draggable` of the chart type and the axis id; never the
    // secondary axis of a combo chart).
    bool draggable = false;
    // The maximum the max-responds probe writes: the laid-out maximum plus
    // two of the layout's tick steps; none without a positive step.
    std::optional<double> probe_max;
};

// Whether raising the axis' maximum changes the laid-out chart: the
// document with `customMax` at the record's probe maximum (the guarded
// custom-bound write) is drawn and compared element by element with the
// drawing of the document itself. False when the write is refused or
// either drawing fails. Two drawings: the overlay model asks through its
// cache (`axis_max_responds` of overlay_model.h), once, when a drag or a
// report first wants it.
bool probe_axis_max_responds(const Json& document, const AxisHandleInfo& info);

// The tick steps a drag of the axis' interval offers, for its available
// length and label slot.
std::vector<double> axis_tick_choices(const AxisHandleInfo& info);

// The primary value axis, on the side the document binds it to; none
// without its "axisLine-<side>" element.
std::optional<AxisHandleInfo> axis_handles_primary_range(const Json& document, const chart::ChartLayout& layout,
                                                         const std::vector<OverlayElement>& elements, double left_pt,
                                                         double top_pt);
// The secondary value axis: the first of right, left, top, bottom whose
// `axes.<side>.id` is "secondaryRange"; none without a secondary scale or
// its axis line.
std::optional<AxisHandleInfo> axis_handles_secondary_range(const Json& document, const chart::ChartLayout& layout,
                                                           const std::vector<OverlayElement>& elements,
                                                           double left_pt, double top_pt);
// The value axis along the bottom (a horizontal chart), its minimum
// lowered to 0 when above it; none without "axisLine-bottom".
std::optional<AxisHandleInfo> axis_handles_by_side(const Json& document, const chart::ChartLayout& layout,
                                                   const std::vector<OverlayElement>& elements, double left_pt,
                                                   double top_pt);

}  // namespace kg::addin::overlay
