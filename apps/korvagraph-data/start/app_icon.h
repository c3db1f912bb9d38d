// The program's window icon: the logo (a sheet with a bar chart) at 256 x 256,
// drawn with the toolkit's painter (the same picture on every machine).
#pragma once

#include <memory>

#include "toolkit/fonts/font_set.h"
#include "toolkit/image/image.h"

namespace kg::data {

// Drawn with the window's font set (no text is drawn; the painter wants
// one). None when the painter cannot draw it (the window then has no icon
// of its own).
std::shared_ptr<const toolkit::Image> app_icon(std::shared_ptr<toolkit::FontSet> fonts);

}  // namespace kg::data
