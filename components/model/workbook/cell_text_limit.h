// The most a cell's text holds when it comes in from outside (a file read,
// a paste, a typed or sent value): 32,767 characters, counted in UTF-16 code
// units as the workbook formats count them. A longer text is cut there, and
// whoever brought it tells the user.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kg::sheet {

inline constexpr std::size_t kMaxCellTextChars = 32'767;
// A text over this many bytes may be over the limit; under it never is
// (a UTF-16 code unit takes at most three bytes of UTF-8).
inline constexpr std::size_t kMaxCellTextBytes = 3 * kMaxCellTextChars;

// Cuts the text to the limit at a character's boundary (a character above
// U+FFFF that would end past it goes too); true when it was cut.
bool cut_cell_text(std::string& text);

// "N cell(s) held more than 32,767 characters; each was cut to 32,767."
std::string cut_cells_message(std::size_t cells);

}  // namespace kg::sheet
