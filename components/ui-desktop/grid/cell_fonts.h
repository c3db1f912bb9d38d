// The family a styled cell text is drawn in: the family the font loader
// registered for exactly that face and style ("fnt:<face>:<b|n><i|n>"),
// else a generic family by the face's name ("mono", "serif", or "cell" with
// its bold and italic variants).
#pragma once

#include <string>
#include <string_view>

namespace kg::sheet::ui {

std::string cell_font_family(std::string_view face, bool bold, bool italic);
// The generic family alone, whatever the loader has registered.
std::string generic_cell_font_family(std::string_view face, bool bold, bool italic);

}  // namespace kg::sheet::ui
