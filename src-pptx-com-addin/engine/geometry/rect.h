// The rectangle and size in pixels every layout step, block, bar and box is
// measured in: the program's one rectangle (top-left corner and extent; y
// grows downwards as on the canvas) and size.
#pragma once

#include "base/geometry.h"

namespace kg::chart {

using kg::Rect;
using kg::Size;

}  // namespace kg::chart
