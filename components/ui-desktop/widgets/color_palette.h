// The colour palette inside the fill and font colour menus: a "none"
// button, six rows of ten theme colours (the colour itself, three lighter
// and two darker tints) and a row of ten standard colours, chosen by a
// click or with the arrow keys and Enter.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/core/input.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// The palette's keyboard cursor: rows 0-5 the theme rows, row 6 the
// standard colours; columns 0-9.
struct PaletteCursor {
    unsigned row = 0;
    unsigned column = 0;
    friend bool operator==(const PaletteCursor&, const PaletteCursor&) = default;
};

inline constexpr std::array<double, 6> kPaletteTints{0.0, 0.8, 0.6, 0.4, -0.25, -0.5};
inline constexpr std::array<const char*, 10> kStandardColors{"#C00000", "#FF0000", "#FFC000", "#FFFF00", "#92D050",
                                                             "#00B050", "#00B0F0", "#0070C0", "#002060", "#7030A0"};

// The arrow keys pressed in one frame.
struct ArrowKeys {
    bool up = false, down = false, left = false, right = false;
    bool any() const { return up || down || left || right; }
};
// Where the frame's arrow keys move the cursor: from none, Right starts at
// column 1, Left at column 9, Up or Down at column 0 (all in row 0); Up
// (else Down) moves a row and stops at the first and last rows, Left and
// Right move a column and wrap over the ten.
std::optional<PaletteCursor> palette_cursor_after_keys(std::optional<PaletteCursor> cursor, ArrowKeys keys);
// The colour under a cell, "#RRGGBB" in upper case: theme colour `column`
// (0xRRGGBB; past the twelve given: black) with the row's tint, or the
// standard colour's text in row 6.
std::string palette_color_text(const std::array<std::uint32_t, 12>& theme_colors, PaletteCursor cell);

// The row of ten standard colours (16 x 14 swatches, each named by its
// "#RRGGBB" text for accessibility); the swatch under the pointer or the
// cursor (row 6) is marked in #E87D2B one point outside it. A click sets
// `output` to the colour's text.
void standard_colour_row(toolkit::Ui& ui, std::optional<PaletteCursor> cursor, std::optional<std::string>& output);

// An opaque colour of a "#RRGGBB" text; none when the text does not parse.
std::optional<toolkit::Color> colour_of_hex(std::string_view text);

// Draws the palette into the caller's pop-up; the chosen colour ("#RRGGBB"
// or "none") in the frame of the choice. The cursor lives in the context's
// memory under the enclosing id and "__color_palette".
std::optional<std::string> color_palette_popup(toolkit::Ui& ui, const std::array<std::uint32_t, 12>& theme_colors,
                                               const std::string& none_label);
// The palette's buttons and swatches alone, for a place that keeps its
// arrow keys and Enter (a dialog's tab): the clicked colour, the cursor's
// cell marked.
std::optional<std::string> color_palette_grid(toolkit::Ui& ui, const std::array<std::uint32_t, 12>& theme_colors,
                                              const std::string& none_label, std::optional<PaletteCursor> cursor = std::nullopt);

}  // namespace kg::sheet::ui
