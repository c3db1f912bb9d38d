// The `labels` options of a category axis that the label fitting reads.
// A number option counts only when it is a JSON number; anything else takes
// the default.
//
//   key                      default                           meaning
//   fontSize                 0                                 points; measured at x 1.333 px
//   fontFamily               "Arial"
//   fitMechanism             none                              "wrap", "rotation", "alternating", "none"
//   maxWidthPaddingFactor    1                                 share of a slot a label may use
//   effectivePaddingFactor   0.99                              second share of the budget
//   minRotationAngleDegrees  25
//   maxRotationAngleDegrees  60
//   stackingOffset           floor(1.1 px + 0.5) x 1.05        0 means 20
//   stackingLevels           3                                 rounded, clamped to 2..4
//   wrapMaxLines             5                                 a number > 0, truncated
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "base/json.h"

namespace kg::chart {

// Measuring size of a label font size in points.
inline constexpr double kLabelPxPerPoint = 1.333;

struct CategoryLabelOptions {
    double font_size = 0;  // points
    double px = 0;         // font_size x 1.333
    std::string family = "Arial";
    std::optional<std::string> fit_mechanism;  // present only when a text
    double max_width_padding_factor = 1;
    double effective_padding_factor = 0.99;
    double min_rotation = 25;
    double max_rotation = 60;
    double stacking_offset = 0;
    std::size_t stacking_levels = 3;
    std::size_t wrap_max_lines = 5;
};

// Reads a `labels` object (null or a non-object gives every default).
CategoryLabelOptions read_category_label_options(const Json& labels);

// The `wrapMaxLines` rule alone: a number > 0 truncated to a whole number,
// else 5.
std::size_t wrap_max_lines_of(const Json& labels);

}  // namespace kg::chart
