// The program's logo: a sheet with a green header band, grid lines and three
// bars, drawn as vectors at any size (the window icon uses it at 256 pixels),
// and the 64 x 64 picture of it built into the program that the data sheet's
// title row shows.
#pragma once

#include <memory>
#include <optional>

#include "toolkit/core/context.h"
#include "toolkit/image/image.h"
#include "toolkit/paint/paint_list.h"

namespace kg::sheet::ui {

// The logo's shapes in a square of `size` pixels from (0, 0).
toolkit::PaintList app_logo_shapes(double size);

// The built-in 64 x 64 PNG of the logo ("icons/data/app_logo.png").
std::string_view app_logo_png();

// The logo's picture for painting, decoded once per context and kept in its
// memory under "hub_datasheet_logo"; none when the PNG does not decode (then
// nothing is kept and the next call tries again).
std::optional<std::shared_ptr<const toolkit::Image>> app_logo(toolkit::Context& ctx);

}  // namespace kg::sheet::ui
