// The built-in width estimate: fixed per-character advance tables, so it gives
// the same answer on every machine. A build without a host measurer (the MCP
// server) measures with it.
#pragma once

#include <string_view>

namespace kg::chart::text {

// Width in pixels of `text` at `size_px`:
//   factor x size_px x (sum of advances / 1000)
// Advances are thousandths of an em: an ASCII table for U+0020..U+007E, 584 for
// U+2212 (minus sign), 556 for anything else. The family "arial" (any letter
// case) adds kerning for adjacent pairs; "inter" scales by 1.07.
double estimate_text_width(std::string_view text, double size_px, std::string_view family);

// True when `pair` decodes to exactly two characters, `first` then `second`.
bool kern_pair_matches(std::string_view pair, char32_t first, char32_t second);

}  // namespace kg::chart::text
