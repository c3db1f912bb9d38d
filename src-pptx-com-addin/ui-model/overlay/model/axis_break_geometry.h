// A value axis' breaks as the overlay moves and resizes them: the breaks
// read from the document (`axes.<side>.breaks`), where the axis runs and its
// scale, the values a dragged break snaps to (the data marks' edges), the
// conversions between values and offsets across breaks, the glyphs drawn
// at a break's edges and its three handle points. Chart pixels; "along" is
// the axis direction, "cross" the other one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"

namespace kg::addin::overlay {

struct AxisBreakItem {
    std::string style;            // "slashPair" without one
    std::size_t array_index = 0;  // the entry's place in `axes.<side>.breaks`
    double domain_start = 0, domain_end = 0;
};

struct AxisBreakGeometry {
    std::string side;
    std::vector<chart::AxisBreak> scale_breaks;  // the laid-out scale's
    std::vector<AxisBreakItem> items;            // the document's readable entries
    std::vector<double> snap_values;             // ascending
    double along_origin = 0, along_length = 0;   // a vertical axis' origin is its top
    double cross_origin = 0, cross_extent = 0;
    double domain_start = 0, domain_end = 0;
    bool horizontal = false;
};

// None unless `domainStart` and `domainEnd` are numbers.
std::optional<AxisBreakItem> read_axis_break(const Json& entry, std::size_t array_index);
// The readable entries of a `breaks` array, each with its place in it.
std::vector<AxisBreakItem> axis_break_records(const Json& entries);

// The geometry of the laid-out value axis: the plot's edge along the axis,
// a cross band of the plot and 6 px on the axis side, the scale's breaks and
// domain, and the snap values: 0 and the values at the data marks' edges
// (`elements` offset by the chart's origin in slide points), outside the
// breaks, sorted, closer than a millionth of the domain merged, and near
// integers rounded.
AxisBreakGeometry axis_break_geometry(const Json& document, const chart::ChartLayout& layout,
                                      const std::vector<OverlayElement>& elements, double origin_x,
                                      double origin_y, std::vector<AxisBreakItem> items);
// The same with the document's breaks; none when the scale has no break or
// the document no `breaks` array.
std::optional<AxisBreakGeometry> axis_break_geometry_from_document(const Json& document,
                                                                   const chart::ChartLayout& layout,
                                                                   const std::vector<OverlayElement>& elements,
                                                                   double origin_x, double origin_y);

// The item read from the entry at `array_index` of `breaks`; null when that
// entry did not read.
const AxisBreakItem* axis_break_item(const AxisBreakGeometry& geometry, std::size_t array_index);

// The pixel of a value along the axis.
double break_value_to_pixel(const AxisBreakGeometry& geometry, double value);
// The value at an offset along an axis of length `length` from `domain_start`
// to `domain_end` with these breaks: an offset in a break's gap gives the
// nearer end (the far end at the middle); offsets beyond the ends give the
// ends.
double break_pixel_to_value(double domain_start, double domain_end, const std::vector<chart::AxisBreak>& breaks,
                            double offset, double length);

// The position among the geometry's items of the break an
// "axisBreak-<n>[-...]" id names (n: an optional "+" and digits): the
// first item whose start equals the n-th scale break's within 1e-9, else
// the first whose range overlaps it.
std::optional<std::size_t> axis_break_index_of_id(std::string_view id, const AxisBreakGeometry& geometry);
// A copy of the document without the entry at `position` of
// `axes.<side>.breaks`.
Json remove_axis_break(const Json& document, std::string_view side, std::size_t position);

// The mark at a break's edge at `along` across the band from `cross_origin`
// over `cross_extent`: a slanted stroke ("slashPair") or a wave of
// amplitude 2 and wavelength 14 px (at most kMaxAxisBreakGlyphSegments).
inline constexpr std::size_t kMaxAxisBreakGlyphSegments = 4096;
std::vector<OverlayPoint> axis_break_glyph(std::string_view style, double cross_origin, double cross_extent,
                                           bool horizontal, double along);

struct AxisBreakHandleLayout {
    std::vector<OverlayPoint> start_glyph, end_glyph;
    OverlayPoint start_handle, end_handle, move_handle;
};
// The glyphs at the break's edges (its own, or `span` while it is dragged)
// and its start, end and move handles; none without an item of that index.
std::optional<AxisBreakHandleLayout> axis_break_handle_layout(const AxisBreakGeometry& geometry,
                                                              std::size_t array_index,
                                                              std::optional<std::pair<double, double>> span);

// The first `count` items of both lists equal (a NaN never matches); false
// when a list is shorter.
bool axis_break_items_equal(const std::vector<AxisBreakItem>& a, const std::vector<AxisBreakItem>& b,
                            std::size_t count);
// Two geometries equal field by field.
bool axis_break_geometries_equal(const AxisBreakGeometry& a, const AxisBreakGeometry& b);

}  // namespace kg::addin::overlay
