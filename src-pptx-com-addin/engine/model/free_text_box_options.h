// The free text boxes (`multilines`), read once: each item's id, text,
// anchor, font, alignment and width. A value of the wrong type counts as
// absent; the geometry applies its defaults (`free_text_box_geometry`), the
// drawing 11 pt, "Arial" and "left". An item's whole text style stays in the
// document (free_text_style, by the item's index).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace kg::chart {

struct FreeTextBoxOptions {
    std::optional<std::string> id;           // `id` when a text
    bool hidden = false;                     // `visible` is exactly false
    std::optional<std::string> text;         // `text` when a text (chart-text markup)
    std::optional<double> left;              // `leftXPercentage` when a number (a fraction)
    std::optional<double> top;               // `topYPercentage` when a number (a fraction)
    bool full_chart = false;                 // `positionRelativeTo` is "fullChart"
    std::optional<double> font_size;         // `fontSize` when a number (points)
    std::optional<std::string> font_family;  // `fontFamily` when a text
    std::optional<std::string> text_align;   // `textAlign` when a text
    std::optional<double> width;             // `width` when a number (pixels)
    std::size_t index = 0;                   // its place in `multilines`

    // Drawn: not hidden, with a non-empty text.
    bool drawn() const { return !hidden && text && !text->empty(); }
};

// One item; a non-object gives every default.
FreeTextBoxOptions read_free_text_box(const Json& item, std::size_t index = 0);
// Every item of `multilines` in order; empty when it is not an array.
std::vector<FreeTextBoxOptions> read_free_text_boxes(const Json& document);
// The first item with the id; none when no item has it.
const FreeTextBoxOptions* find_free_text_box(const std::vector<FreeTextBoxOptions>& boxes, std::string_view id);

}  // namespace kg::chart
