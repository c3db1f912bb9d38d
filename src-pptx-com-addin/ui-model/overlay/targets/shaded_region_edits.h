// Shaded regions edited on the slide: the selected regions moved by one
// arrow key, the texts of region bounds (readouts and menus), a category
// bound's place among the snap choices, and the bands and grips of a
// region's edges.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region_context.h"
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region_editing.h"
#include "src-pptx-com-addin/handles/frame_handles.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin::overlay {

namespace sr = chart::shaded_regions;

// An arrow key on selected regions: not handled (no selected region: the
// key goes on), nothing to do (already at the axis end), or the command.
struct NotHandled {};
using RegionNudge = std::variant<std::monostate, NotHandled, EditCommand>;

RegionNudge nudge_shaded_regions_command(const Json& document, const chart::ChartLayout& layout,
                                         const std::vector<std::string>& selected_ids, std::uint32_t key_code,
                                         bool large_step);
// One region moved by whole steps along the categories and the values;
// none when it does not move.
std::optional<EditCommand> shaded_region_nudge_command(const Json& document, const chart::ChartLayout& layout,
                                                       int category_steps, int value_steps, bool large_step,
                                                       const std::string& region_id, const sr::ShadedRegion& region);

// The text of a category bound: a value's short form, an axis end, the
// matching choice's label (empty when none matches).
std::string shaded_region_bound_label(const sr::RegionXEdge& bound,
                                      const std::optional<std::vector<sr::CategoryAnchor>>& choices);
// The names of the categories whose positions (the first at index
// `first_index`) lie within half a category of the range min..max: name i,
// or "Category i+1" past the names and for an empty name; nothing without
// a range.
std::vector<std::string> category_labels_in_range(const std::vector<double>& positions, std::size_t first_index,
                                                  const std::optional<std::pair<double, double>>& range,
                                                  const std::vector<std::string>& names);
// The bound's choice, else the choice nearest where it lies.
std::optional<std::size_t> shaded_region_bound_index(const std::vector<sr::CategoryAnchor>& choices,
                                                     const sr::RegionXEdge& bound, const chart::ChartLayout& layout);
// The same with the category bands already taken from the layout.
std::optional<std::size_t> shaded_region_bound_index(const std::vector<sr::CategoryAnchor>& choices,
                                                     const sr::RegionXEdge& bound,
                                                     const std::optional<sr::CategoryBands>& bands);

struct LevelLineLabelItem {
    std::string id;
    std::string label;
    std::uint8_t range_axis = 0;  // 1: the secondary value axis
};
// "Level line <label>" for a bound on a level line, the value's short form
// or an axis end otherwise.
std::string value_bound_label(const std::vector<LevelLineLabelItem>& items, const sr::RegionYEdge& bound,
                              std::uint8_t range_axis);

// The strip a region's edge is grabbed by (8 px across) and its grip (at
// most 24 px long, 4 px across); edges 0 and 1 the category bounds, 2 and 3
// the value bounds.
struct EdgeHandle {
    handles::PixelBox band, grip;  // left, top, right, bottom (pixels)
    std::uint8_t edge = 0;
    std::uint8_t vertical = 0;
};
std::vector<EdgeHandle> shaded_region_edge_handles(const chart::ChartLayout& layout, const sr::ShadedRegion& region);
// The same on a context already taken from the layout.
std::vector<EdgeHandle> shaded_region_edge_handles(const sr::ShadedRegionContext& context,
                                                   const sr::ShadedRegion& region);

// The value bounds moved by `delta` on a scale from lo to hi (numbers kept
// inside it, axis ends and level lines stay); the category bounds of a
// numeric category axis likewise.
std::pair<sr::RegionXEdge, sr::RegionXEdge> shift_numeric_category_bounds(const sr::RegionXEdge& from,
                                                                          const sr::RegionXEdge& to, double delta,
                                                                          double lo, double hi);

}  // namespace kg::addin::overlay
