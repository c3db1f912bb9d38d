// The gaps of the docked elements as the laid-out chart has them: one
// target per docked element (title, subtitle, footnote, legend, axis
// titles) with its edge gap (toward the canvas edge) and inner gap (toward
// the plot) read from the layout's per-side dock lists and padding tables,
// their automatic sizes, and the gap two stacked elements share. Also the
// band rectangles, the handle beside the element, the clip of a band
// against its element and the hatch lines that fill a band.
//
// All lengths are chart pixels unless a name says slide points (one pixel
// is 0.75 point); font sizes are points.
//
//   top:    | titleTopPadding | title | titleBottomPadding | subtitleTopPadding | subtitle | ... plot
//                 edge band               inner band ─┬─ edge band of the subtitle
//                                                     └ one shared band when the two are stacked
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/geometry/edge_band.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/geometry/side.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_view.h"

namespace kg::addin::overlay {

// What the spacing targets read of a laid-out chart: the four settled
// bands (each one side's dock list, `parts`, and padding table, `entries`),
// the plot frame and the chart size. A copy, made once per layout.
struct SpacingDockLayout {
    chart::PerSide<chart::EdgeBand> bands;
    chart::Rect plot;
    double width = 0, height = 0;
};

// The positions in [from, to) of the docked parts whose side text equals
// `side` byte for byte (the targets docked on one side, as the merge of
// shared gaps walks them).
std::vector<std::size_t> docked_parts_on_side(const std::vector<std::string>& part_sides, std::string_view side,
                                              std::size_t from, std::size_t to);

SpacingDockLayout spacing_dock_layout(const chart::ChartLayout& layout);

// The gap two docked elements stacked on one side share; the outer one is
// nearer the chart edge.
struct SharedGap {
    std::optional<double> outer_font, inner_font;  // points
    std::string outer_name, inner_name;            // target names
    double outer_default_inner = 0;                // the outer's own automatic inner gap
    friend bool operator==(const SharedGap&, const SharedGap&) = default;
};

// One band of a target: where it starts from its side's chart edge, its
// size and its automatic size.
struct SpacingBand {
    double position = 0, size = 0, default_gap = 0;
    std::optional<SharedGap> link;
    friend bool operator==(const SpacingBand&, const SpacingBand&) = default;
};

struct DockedSpacingTarget {
    std::optional<double> font;  // points
    std::string name;            // "title", "legend", "axisTitle:left", ...
    std::string side;            // "top", "bottom", "left", "right"
    std::string group_key;       // the element's entry in the dock list
    std::string edge_padding, inner_padding;
    SpacingBand edge, inner;
    double plot_extent = 0;  // across the dock: the plot height on top or bottom, else its width
    double chart_width = 0, chart_height = 0;
    double plot_left = 0, plot_top = 0, plot_right = 0, plot_bottom = 0;
    friend bool operator==(const DockedSpacingTarget&, const DockedSpacingTarget&) = default;

    // "edge" picks the edge band, any other key the inner one.
    const SpacingBand& band(std::string_view key) const { return key == "edge" ? edge : inner; }
};

// The target of one of the eight names; none when the element is not shown
// (a title without text, a free legend), its group is not in its side's
// padding table, or the inner padding is missing.
std::optional<DockedSpacingTarget> build_spacing_target(const Json& document, const SpacingDockLayout& layout,
                                                        std::string_view name);
// The record of the docked text named `target` (a title, subtitle,
// footnote, legend or axis title) among the settled `records`, read for one
// of its two gaps (`side`: "edge" or "inner"); none when the text has no
// record or the side names no gap.
std::optional<DockedSpacingTarget> spacing_reading(const std::vector<DockedSpacingTarget>& records,
                                                   std::string_view target, std::string_view side);
// The readings of those (target, side) pairs that have one, in pair order.
std::vector<DockedSpacingTarget> spacing_records(const std::vector<DockedSpacingTarget>& records,
                                                 const std::vector<std::pair<std::string, std::string>>& pairs);
// The targets that exist, in target order, stacked neighbours linked
// through one shared band.
std::vector<DockedSpacingTarget> build_spacing_targets(const Json& document, const SpacingDockLayout& layout);

chart::Rect spacing_band_rect(const DockedSpacingTarget& target, std::string_view key);
// The handle on the band's line that faces the plot, beside the element
// (`s`: the interface scale).
OverlayPoint spacing_handle_position(std::string_view side, const chart::Rect& band, const chart::Rect& element,
                                     double width, double height, double s);
// The band without the part along the dock direction that the element covers.
chart::Rect clip_spacing_band(std::string_view side, bool is_inner, const chart::Rect& band,
                              const chart::Rect& element);

// A band and its handle in slide points, from the element's box and the
// chart's origin in slide points.
struct SpacingBandGeometry {
    chart::Rect band;
    OverlayPoint handle;
};
SpacingBandGeometry spacing_band_geometry(const DockedSpacingTarget& target, std::string_view key,
                                          const chart::Rect& element_pt, OverlayPoint origin_pt, double s);

// Diagonal lines x + y = f, `spacing` apart, cut to the rectangle.
struct HatchLine {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const HatchLine&, const HatchLine&) = default;
};
std::vector<HatchLine> hatch_lines(float left, float top, float right, float bottom, float spacing);

}  // namespace kg::addin::overlay
