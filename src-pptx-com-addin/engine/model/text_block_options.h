// A text block of the chart read once: the title, subtitle and footnote, and
// the title of an axis (`axes.<side>.axisTitle`). A value of the wrong type
// counts as absent; each reader applies its own default.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"

namespace kg::chart {

struct TextBlockOptions {
    bool visible = false;                    // `visible` is exactly true
    std::optional<std::string> text;         // `text` when a text (chart-text markup)
    std::optional<double> font_size;         // `fontSize` when a number (points)
    std::optional<std::string> font_family;  // `fontFamily` when a text
    std::optional<double> spacing_edge;      // `spacing.edge` when a number (em, toward the canvas edge)
    std::optional<double> spacing_inner;     // `spacing.inner` when a number (em, toward the plot)
    std::optional<double> rotation;          // `rotation` when a number (degrees; axis titles)
    // `maxLines` when a whole number of JSON integer type, not negative (2.0
    // and "2" count as absent); 0 without a cap (axis titles).
    std::uint64_t max_lines = 0;

    // Visible with a non-empty text.
    bool shown() const { return visible && text && !text->empty(); }
    // The size em spacing is counted in: `fontSize`, 12 without one.
    double em_font_size() const { return font_size.value_or(12.0); }
};

// Reads a block object; null or a non-object gives every default.
TextBlockOptions read_text_block_options(const Json& block);

}  // namespace kg::chart
