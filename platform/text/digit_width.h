// The widest digit of an installed font: spreadsheet files give column
// widths in characters of it (the Normal font's maximum digit width).
#pragma once

#include <optional>
#include <string_view>

namespace kg::platform::text {

// The largest advance of the digits 0 to 9 of the family's upright regular
// face at an em size in pixels (unrounded). The family as named when it is
// installed, else its installed metric-compatible twin (Calibri → Carlito,
// Arial → Liberation Sans, ... as `kMetricCompatibleFaces`); none when
// neither is installed, or the face cannot be read. No other stand-in:
// a generic face's digits are not the named font's.
std::optional<double> max_digit_advance(std::string_view family, double size_pixels);

}  // namespace kg::platform::text
