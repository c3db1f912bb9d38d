// The fonts of the free text boxes (`multilines` items), read once. A value
// of the wrong type counts as absent; the drawing of a box applies 11 pt,
// "Arial" and "left". An item's whole text style stays in the document
// (free_text_style).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace kg::engine {

struct FreeTextStyle {
    std::optional<std::string> id;           // `id` when a text
    std::optional<double> font_size;         // `fontSize` when a number (points)
    std::optional<std::string> font_family;  // `fontFamily` when a text
    std::optional<std::string> text_align;   // `textAlign` when a text
    std::size_t index = 0;                   // its place in `multilines` (its text style: free_text_style)
};

struct FreeTextStyles {
    std::vector<FreeTextStyle> items;  // every item of `multilines` when an array, in order

    // The first item with the id; none when no item has it.
    const FreeTextStyle* find(std::string_view id) const;
};

FreeTextStyles read_free_text_styles(const Json& document);

}  // namespace kg::engine
