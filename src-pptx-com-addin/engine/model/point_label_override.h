// One point's override of its data label (the `dataLabel` object of a bar,
// Mekko or waterfall segment, or an area point's entry), read where the label
// is made: the override objects are found by the chart type's own path. A
// value of the wrong type counts as absent.
#pragma once

#include <optional>
#include <string>

#include "base/json.h"

namespace kg::chart {

struct PointLabelOverride {
    std::optional<bool> visible;             // `visible` when a boolean
    std::optional<std::string> text_label;   // `textLabel` when a text: the label's own name
    // The text style members a point may change, when texts.
    std::optional<std::string> font_weight, font_style, text_decoration;
};

PointLabelOverride read_point_label_override(const Json& own);

// A copy of the labels' shared style object with the point's font members
// (fontWeight, fontStyle, textDecoration) put over it; a shared style of
// another type counts as an empty object.
Json label_style_with_override(const Json& shared, const PointLabelOverride& point);

}  // namespace kg::chart
