// The colour palette pop-up of the fill and font colour menus: the no-colour
// entry, the theme colours in six rows (each colour, then lighter and darker
// tints) and the row of ten standard colours, with a keyboard cursor over
// the whole grid.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

inline constexpr std::array<std::string_view, 10> kStandardColours = {
    "#C00000", "#FF0000", "#FFC000", "#FFFF00", "#92D050", "#00B050", "#00B0F0", "#0070C0", "#002060", "#7030A0"};

// The palette's keyboard cursor; row 6 is the standard row.
struct PaletteCursor {
    bool present = false;
    int row = 0;
    int column = 0;
};

// The ten swatches (16 x 14) in a row; a click sets `output` to the colour's
// text. The swatch under the pointer or the cursor is outlined in #E87D2B.
void standard_colour_row(toolkit::Ui& ui, std::span<const std::string_view> colours, const PaletteCursor& cursor,
                         std::optional<std::string>& output);

// The whole pop-up body: "none" for the no-colour entry (labelled
// `no_colour_text`), else "#RRGGBB"; nothing while nothing is chosen.
std::optional<std::string> color_palette_popup(toolkit::Ui& ui, const std::array<std::uint32_t, 12>& theme,
                                               const std::string& no_colour_text);

// An opaque colour of a "#RRGGBB" text under the built-in theme; none when
// the text does not parse.
std::optional<toolkit::Color> colour_of_hex(std::string_view text);

}  // namespace kg::sheet::ui
