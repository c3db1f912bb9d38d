// Gradient fills and dash patterns of series areas and lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

namespace kg::chart {

// A two-colour gradient: (top colour, bottom colour), canonical texts.
using GradientFill = std::pair<std::string, std::string>;

// The gradient of an area fill, from its fill options:
//   fillType            absent, not a string or "solid" -> none (solid fill)
//   gradientTarget      "black" -> #000000, "transparent" -> the base colour,
//                       anything else -> white (default "white")
//   fillOpacityTop      default 0.35, applied to the base colour
//   fillOpacityBottom   default 0.05, applied to the target colour
// None also when either colour is unusable.
std::optional<GradientFill> fill_style(const Json& options, std::string_view base_color);

// A dash text such as "4,2" or "4 2" as multiples of the stroke width
// ("4,2" at width 2 gives [2, 1]). Pieces that do not parse are skipped. None
// (a solid line) for no numbers or a width that is not above 0.
std::optional<std::vector<double>> parse_dash_array(std::optional<std::string_view> text,
                                                    double stroke_width);

}  // namespace kg::chart
