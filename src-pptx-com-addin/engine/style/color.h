// Colour readers: every colour that leaves the engine is "#" and six
// upper-case hexadecimal digits ("#1E90FF"). The readers never fail: an
// unusable colour gives none and the caller draws no paint or falls back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/style/palette_color.h"

namespace kg::chart {

// Accepted forms (after trimming Unicode white space):
//   "black", "white" (any letter case)   -> "#000000", "#FFFFFF"
//   rgb(r, g, b) / rgba(r, g, b, a)      channels rounded half away from zero and
//                                        clamped to 0..255; the alpha is not read
//   #rgb, #rrggbb                        upper-cased, short form doubled
// Anything else (other names, #rgba, #rrggbbaa, ...) gives none.
std::optional<std::string> normalize_color(std::string_view text);

// The channel bytes of the text between the brackets of rgb() / rgba(): at
// most the first three comma-separated pieces, each trimmed, read as a
// decimal number, rounded half away from zero and clamped to 0..255. None
// when a piece read does not parse.
std::optional<std::vector<std::uint8_t>> rgb_component(std::string_view body);

// The colour blended toward white: each channel c becomes
// round(c * a + (1 - a) * 255) with a = opacity clamped to [0, 1].
std::optional<std::string> parse_color_with_opacity(std::string_view text, double opacity);

// The canonical colour tagged with its series-palette slot (flag 0 when it is
// no palette colour); none for an unusable colour.
std::optional<PaletteColor> match_palette_color(std::string_view text);

// The fill of a shape: "transparent", "none", an unusable colour and an rgba()
// alpha of 0 or less give none (no fill). The alpha is rgba()'s fourth
// component clamped to [0, 1], else 1.
std::optional<FillColor> parse_fill_color(std::string_view text);

// "#RRGGBB" of three channels, each clamped to 0..255 (NaN gives 0).
std::string color_text_from_channels(double r, double g, double b);

}  // namespace kg::chart
