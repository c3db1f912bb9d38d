// A chart drawing turned into element shape specs on the slide: one spec
// per drawn element (paths with several outlines give one freeform each),
// placed with the canvas's top-left corner at (left, top).
#pragma once

#include <string_view>
#include <vector>

#include "engine/drawing/chart_drawing.h"
#include "src/render/shape_spec.h"

namespace kg::addin {

std::vector<ShapeSpec> shape_specs_of_drawing(const engine::ChartDrawing& drawing, double left, double top);

// "#RRGGBB" as the host's RGB value (red in the low byte); 0 for other text.
std::int32_t rgb_of_hex(std::string_view hex);

}  // namespace kg::addin
