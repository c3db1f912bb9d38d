// Font line metrics: the ratios that turn a font size into a line height,
// and the ascent that places a label's box about its baseline.
//
//   family (ASCII case ignored)   ascent    descent   line gap
//   "" (empty)                    1.0791    0.251     0
//   "inter"                       0.96875   0.24145   0
//   "segoe ui", "system-ui"       1.0791    0.251     0
//   any other                     0.9053    0.2119    0.0327
#pragma once

#include <string_view>

namespace kg::chart::text {

struct FontLineRatios {
    double ascent = 0;
    double descent = 0;
    double line_gap = 0;
};

FontLineRatios font_line_ratios(std::string_view family);

// A font's ascent as a share of its size where a label is placed about its
// baseline (axis, total and data labels): 0.969 for "inter" (ASCII case
// ignored), else 0.905. The shorter figures of the labels' placement rules,
// not the line ratios above.
double ascent_ratio(std::string_view family);

// round(ascent x size) + round(descent x size) with round(x) = floor(x + 0.5);
// the line gap is not included. `size` is in pixels.
double text_line_height(double size, std::string_view family);

}  // namespace kg::chart::text
