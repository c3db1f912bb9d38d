// The overlay's last hit-test check: whether a screen point lies in the
// overlay's active rectangle (the shown chart's frame on the screen).
#pragma once

#include <cstdint>
#include <optional>

#include "base/geometry.h"

namespace kg::addin::overlay {

// False unless the overlay is shown and has an active rectangle; then the
// point, as 32-bit floats, is inside when left <= x < right and top <= y <
// bottom.
bool point_in_active_rect(bool shown, const std::optional<BoxF>& active, std::int32_t x, std::int32_t y);

}  // namespace kg::addin::overlay
