/*
 * Maps a style name to dash lengths and a line width to a head length, without any shared state.
 */
#include "src-pptx-com-addin/engine/annotations/line_styles.h"

#include <cmath>

namespace kg::chart::annotations {

std::optional<std::vector<double>> dash_pattern_for_line_style(std::string_view style) {
    if (style == "dashed") return std::vector<double>{4, 4};
    if (style == "dotted") return std::vector<double>{1, 3};
    if (style == "densely-dashed") return std::vector<double>{2, 2};
    if (style == "dash-dot") return std::vector<double>{8, 4, 2, 4};
    return std::nullopt;
}

double arrow_head_length(double line_width) {
    // Width 2 gives 6.9; a NaN width gives 6, as fmax ignores NaN.
    return std::fmin(8.0, std::fmax(6.0, 0.7 * line_width + 5.5));
}

}  // namespace kg::chart::annotations
