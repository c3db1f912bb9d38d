// Colour texts of toolbars and popups in the two forms they are compared
// and painted with: the canonical "#RRGGBB" text (equality of colours is
// equality of these texts) and four float channels.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

namespace kg::addin::popups {

// "#" and six upper-case hexadecimal digits of a "#rgb", "#rrggbb",
// "rgb(r, g, b)" or "rgba(r, g, b, a)" text (trimmed; channels rounded half
// away from zero and clamped to 0..255); none for any other text, colour
// names included.
std::optional<std::string> normalize_color_text(std::string_view text);

// The normalised colour texts of every entry's value, in order; none as a
// whole when a value is no text or no colour.
std::optional<std::vector<std::string>> color_texts_all(const std::vector<std::pair<std::string, Json>>& entries);

// (r, g, b, 1) in 0..1 of six hexadecimal digits after any number of
// leading "#"; none for any other text.
std::optional<std::array<float, 4>> hex_color_to_rgba(std::string_view text);

}  // namespace kg::addin::popups
