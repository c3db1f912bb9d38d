// What the add-in's overlay, menus and drag handles use to edit shaded
// regions on the slide: snapping a dragged edge, the region that adding at
// the pointer creates, and moving a region by round values or by whole
// categories. Nothing here changes the document; callers write the results
// back with shaded_region_to_json.
//
// Round values come from the nice step of an axis range r: f = |r| / 5,
// p = 10^floor(log10 f), step = 10p, 5p, 2p or p as f / p reaches 7.07, 3.16,
// 1.41 or not; values snap to q = step / 5 and keep d = max(0, 1 -
// floor(log10 q)) decimals. On 0..100: step 20, q 4, 37.2 snaps to 36.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/shaded_regions/shaded_region.h"
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region_context.h"

namespace kg::chart::shaded_regions {

enum class RegionEdgeKind : std::uint8_t { XFrom = 0, XTo = 1, YFrom = 2, YTo = 3, None = 4 };

// One snap position along the category axis.
struct CategoryAnchor {
    std::string label;
    RegionXEdge edge;
    double pixel = 0;
    friend bool operator==(const CategoryAnchor&, const CategoryAnchor&) = default;
};

enum class SnapKind : std::uint8_t { CategoryAnchor = 0, AxisEnd = 1, LevelLine = 2, DataValue = 3, ValueStep = 4 };

// A dragged edge after snapping: the text beside the handle, the edge to
// write (y_edge for y edges, x_edge for x edges), where it now lies.
struct RegionEdgeSnap {
    std::string label;
    std::optional<RegionYEdge> y_edge;
    std::optional<RegionXEdge> x_edge;
    double pixel = 0;
    SnapKind kind = SnapKind::ValueStep;
    friend bool operator==(const RegionEdgeSnap&, const RegionEdgeSnap&) = default;
};

// The nice step of a range; step 1 for a NaN, infinite or zero range.
struct RegionValueStep {
    double step = 1;
    double quantum = 0.2;  // q = step / 5
    int decimals = 1;      // d
};
RegionValueStep region_value_step(double range);

// The pixel of one edge of the region, when the region has that part and
// the edge resolves.
std::optional<double> shaded_region_edge_coordinate(const ShadedRegionContext& context, const ShadedRegion& region,
                                                    RegionEdgeKind kind);
// A category edge's pixel clamped into the category span; an end edge's
// pixel; none for a value edge or no bands.
std::optional<double> clamped_category_position(const RegionXEdge& edge, const CategoryBands& bands);
// "Start of axis", then "Before <name>" and "<name>" per category, "After
// <last name>", "End of axis"; names beyond the labels are "Category <i+1>".
std::vector<CategoryAnchor> category_anchor_choices(const CategoryBands& bands,
                                                    const std::vector<std::string>& labels);
// Index of the anchor nearest the pointer (the first on ties); none for none.
std::optional<std::size_t> nearest_item_by_value(const std::vector<CategoryAnchor>& anchors, double pixel);
// The value rounded to the quantum of the range (b - a), then to its
// decimals, then clamped between a and b.
double snap_to_value_step(double value, double a, double b);
// 0, 1 or 2 decimals by magnitude (>= 100, >= 10, else), trailing zeros
// dropped, thousands grouped with commas: 1234.5 gives "1,235".
std::string format_value_short(double value);

// The dragged edge snapped within 6 px to an axis end, a level line (y
// edges), a data value, else stepped to a round value; category edges snap
// to the nearest category anchor.
std::optional<RegionEdgeSnap> snap_region_edge(const ShadedRegionContext& context, const ShadedRegion& region,
                                               RegionEdgeKind kind, double pointer);
// The region that adding at the pointer creates in the mode "categories"
// (the nearest category's band), "values" (from the pointer's value up to the
// axis end) or "area" (one step square around the pointer, scatter charts).
std::optional<ShadedRegion> new_shaded_region_at(const ShadedRegionContext& context, std::string_view mode,
                                                 double pointer_x, double pointer_y);
// The value edges among the two moved by the delta rounded to the quantum of
// (hi - lo) and clamped so they stay in [lo, hi]; other edges unchanged.
std::pair<RegionYEdge, RegionYEdge> move_value_edges(const RegionYEdge& from, const RegionYEdge& to, double delta,
                                                     double lo, double hi);
// The edges of the anchors at the two indexes moved by whole categories
// (the delta made even), never onto or past the axis-end anchors, which
// themselves stay. None for an empty list, indexes outside it, or no inner
// index.
std::optional<std::pair<RegionXEdge, RegionXEdge>> move_category_anchors(const std::vector<CategoryAnchor>& anchors,
                                                                         std::size_t from_index, std::size_t to_index,
                                                                         double delta);

}  // namespace kg::chart::shaded_regions
