/*
 * Reads a `labels` object into a record that starts out with its defaults, so a text or level
 * count that is absent or of the wrong type leaves its field untouched, while numbers name their
 * fallback at the call.
 */
#include "src-pptx-com-addin/engine/model/category_label_options.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

std::size_t wrap_max_lines_of(const Json& labels) {
    const std::optional<double> lines = json_number(json_member(labels, "wrapMaxLines"));
    // Converting a double too large for std::size_t with a plain cast is undefined, hence the
    // saturating one.
    if (lines && *lines > 0) return saturating_cast<std::size_t>(std::trunc(*lines));
    return 5;
}

CategoryLabelOptions read_category_label_options(const Json& labels) {
    CategoryLabelOptions options;
    auto number = [&](const char* key, double fallback) {
        return json_number(json_member(labels, key)).value_or(fallback);
    };
    options.font_size = number("fontSize", 0);
    options.px = options.font_size * kLabelPxPerPoint;
    if (const std::optional<std::string_view> family = json_text(json_member(labels, "fontFamily")))
        options.family = std::string(*family);
    if (const std::optional<std::string_view> fit = json_text(json_member(labels, "fitMechanism")))
        options.fit_mechanism = std::string(*fit);
    options.max_width_padding_factor = number("maxWidthPaddingFactor", 1);
    options.effective_padding_factor = number("effectivePaddingFactor", 0.99);
    options.min_rotation = number("minRotationAngleDegrees", 25);
    options.max_rotation = number("maxRotationAngleDegrees", 60);

    const std::optional<double> offset = json_number(json_member(labels, "stackingOffset"));
    // Needs px, so the font size must be read first: 12 pt gives px 15.996, floor(17.5956 + 0.5) =
    // 18, and an offset of 18.9.
    if (!offset) options.stacking_offset = std::floor(1.1 * options.px + 0.5) * 1.05;
    else options.stacking_offset = *offset == 0 ? 20 : *offset;

    // Rounded before clamping: 2.6 gives 3, and 7 gives 4.
    if (const std::optional<double> levels = json_number(json_member(labels, "stackingLevels")))
        options.stacking_levels = static_cast<std::size_t>(std::clamp(std::round(*levels), 2.0, 4.0));
    options.wrap_max_lines = wrap_max_lines_of(labels);
    return options;
}

}  // namespace kg::chart
