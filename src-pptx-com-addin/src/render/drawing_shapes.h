// A chart drawing turned into element shape descriptions on the slide: one shape description
// per drawn element (paths with several outlines give one freeform each),
// placed with the canvas's top-left corner at (left, top).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/plan/text_fit.h"
#include "src-pptx-com-addin/src/render/shape_plan.h"

namespace kg::addin {

std::vector<ShapeSpec> shape_specs_of_drawing(const chart::ChartDrawing& drawing, double left, double top);

using plan::upright_turn;

// The host's RGB value (red in the low byte) as "#RRGGBB", upper case.
std::string hex_of_rgb(std::int32_t rgb);

}  // namespace kg::addin
