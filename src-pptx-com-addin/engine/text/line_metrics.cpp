/*
 * Picks line ratios by family name and turns them into whole-pixel line heights.
 */
#include "src-pptx-com-addin/engine/text/line_metrics.h"

#include <cmath>

#include "base/unicode_text.h"

namespace kg::chart::text {

FontLineRatios font_line_ratios(std::string_view family) {
    if (family.empty()) return {1.0791, 0.251, 0};
    if (ascii_iequals(family, "inter")) return {0.96875, 0.24145, 0};
    if (ascii_iequals(family, "segoe ui") || ascii_iequals(family, "system-ui")) return {1.0791, 0.251, 0};
    return {0.9053, 0.2119, 0.0327};
}

double ascent_ratio(std::string_view family) { return ascii_iequals(family, "inter") ? 0.969 : 0.905; }

double text_line_height(double size, std::string_view family) {
    const FontLineRatios r = font_line_ratios(family);
    // Each part is rounded by itself: Arial at 16 gives 14.48 and 3.39, so 14 + 3 = 17, where
    // rounding the sum 17.88 would give 18.
    return std::floor(r.ascent * size + 0.5) + std::floor(r.descent * size + 0.5);
}

}  // namespace kg::chart::text
