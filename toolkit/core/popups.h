// Pop-ups inside pop-ups: submenus that open to the right of their entry, a
// colour palette and a searchable list that open below a button, each one on
// its own layer above the pop-up it was opened from. Several stay open at
// once (`Memory::popups`, outermost first); Escape closes the innermost, Left
// closes a submenu, a click closes every pop-up it is outside of (a click in
// a submenu keeps the menus it came from open), and choosing a menu entry
// closes them all.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/containers.h"

namespace kg::toolkit {

// A menu's entries in a column of the menu's width (separators span it,
// entries fill it).
inline constexpr double kMenuWidth = 210;
void menu_column(Ui& menu, const std::function<void(Ui&)>& add);
// A column of `width` inside a pop-up: its separators and wrapped text span
// that width, not the room to the screen's edge.
void fixed_width_column(Ui& popup, double width, const std::function<void(Ui&)>& add);

// An entry of a menu that opens a submenu to its right: when the pointer
// rests on it, on a click, or on Right while it is hovered or focused. Left
// (in the submenu) and Escape close the submenu; moving onto another entry
// of the menu closes it. True while the submenu is open.
bool submenu_button(Ui& ui, const std::string& text, const std::function<void(Ui&)>& add);

// A swatch of the chosen colour that opens a palette below it (a grid of
// `columns` swatches); a click on a swatch chooses its colour (`changed`)
// and closes the palette only, so a palette in a menu leaves the menu open.
Response color_palette_button(Ui& ui, std::string_view id_salt, Color& color, const std::vector<Color>& palette,
                              int columns = 6);

// A button showing the chosen item that opens a list below it with a search
// field on top (focused when it opens): the list shows the items containing
// the search text (letter case ignored); a click, or Enter for the first one
// shown, chooses an item and closes the list. An index past the items shows
// nothing chosen.
Response searchable_list(Ui& ui, std::string_view id_salt, std::size_t& selected,
                         const std::vector<std::string>& items, double width = 160);

// Whether `text` contains `query`, ASCII letter case ignored (an empty query
// is in every text).
bool contains_ignoring_case(std::string_view text, std::string_view query);

}  // namespace kg::toolkit
