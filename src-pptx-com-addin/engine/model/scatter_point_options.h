// The per-point options of a scatter or bubble chart (`scatter`) read once. A
// value of the wrong type counts as absent; the step that uses it applies its
// default.
//
//   key                                   field               when absent (at the use)
//   overrides.<i>.color, shape            markers[i]          the legend colour; the series shape
//   overrides.<i>.stroke, strokeWidth     markers[i]          the series outline (bubbles: white, 1)
//   dataLabels.overrides[i] or .<i>       labels[i]           the shared data label options
//   labelContent                          label_x, _y, _size  the name only (not an array: no numbers)
//   categoryVisibility.<category>         hidden_categories   shown (only false hides)
//
// `overrides` counts only as an object; `dataLabels.overrides` as an array
// (the entry at the point's index) or an object (the member named by the
// index in decimal).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/label_placement_options.h"

namespace kg::chart {

// `scatter.overrides.<i>`: one point's marker.
struct ScatterMarkerOverride {
    std::optional<std::string> color;
    std::optional<std::string> shape;
    std::optional<std::string> stroke;
    std::optional<double> stroke_width;
};

// One point's entry of `scatter.dataLabels.overrides`.
struct ScatterLabelOverride {
    bool hidden = false;                          // `visible` is false
    std::optional<double> font_size;              // points
    std::optional<std::string> font_family;
    bool font_color_given = false;                // `fontColor` present and not null, of any type
    std::optional<std::string> font_color;        // `fontColor` when a text
    std::optional<std::string> background_color;  // `backgroundColor` when a text
    ManualPlacement manual_placement;             // `manualPlacement`
};

struct ScatterPointOptions {
    std::map<std::string, ScatterMarkerOverride, std::less<>> markers;  // by the point index as text
    std::map<std::string, ScatterLabelOverride, std::less<>> labels;    // by the point index as text
    // The number parts `labelContent` names (an array; its other entries are
    // ignored).
    bool label_x = false, label_y = false, label_size = false;
    std::set<std::string, std::less<>> hidden_categories;

    // The point's overrides; every default when it has none.
    const ScatterMarkerOverride& marker(std::size_t index) const;
    const ScatterLabelOverride& label(std::size_t index) const;
    bool category_shown(std::string_view category) const { return !hidden_categories.contains(category); }
};

ScatterPointOptions read_scatter_point_options(const Json& document);

}  // namespace kg::chart
