// Small conversions the toolbar's actions make on chosen values: a dash
// array's line-style name, a level line's range axis, a value carried from
// one value axis to the other, and an axis object moved to another side.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "base/json.h"

namespace kg::addin {

// "10,2,5,2" "dash-dot"; "10,5" and "5,5" "dashed"; "2,2"
// "densely-dashed"; anything else "solid".
std::string_view dash_style_name(std::string_view dash);
// "secondaryRange" for exactly that text, else "primaryRange".
std::string_view range_axis_name(const Json& value);

// Primary minimum and maximum, then secondary minimum and maximum.
struct AxisRanges {
    double primary_min = 0, primary_max = 0, secondary_min = 0, secondary_max = 0;
};
// v mapped linearly from the range of `from_axis` ("primaryRange", or any
// other name for the secondary axis) onto the other; and whether the
// result is finite.
std::pair<bool, double> convert_between_axes(std::string_view from_axis, const AxisRanges& ranges, double v);

// A copy of the axis with "position" the side, and its title's id (when it
// has at least one "-") ending in the side instead.
Json relocate_axis(const Json& axis, std::string_view side);

}  // namespace kg::addin
