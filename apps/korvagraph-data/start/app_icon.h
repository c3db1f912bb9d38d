// The program's window icon: the logo (a sheet with a bar chart) at 256 x 256,
// drawn with the toolkit's painter (the same picture on every machine).
#pragma once

#include <memory>

#include "toolkit/image/image.h"

namespace kg::data {

// None when the painter cannot draw it (the window then has no icon of its own).
std::shared_ptr<const toolkit::Image> app_icon();

}  // namespace kg::data
