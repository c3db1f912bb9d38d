// The chart drawing of a stored document. build_chart_drawing is the one
// place that asks the chart engine for a drawing.
#pragma once

#include <string>

#include "base/json.h"
#include "base/result.h"
#include "engine/drawing/chart_drawing.h"
#include "src/native/op_error.h"

namespace kg::addin {

// The engine's drawing of a document, or the engine's message.
Result<engine::ChartDrawing, std::string> build_chart_drawing(const Json& document);

// The drawing for a native chart; "unsupported_chart" with the engine's
// message when it cannot be drawn.
OpResult<engine::ChartDrawing> build_native_chart_drawing(const Json& document);

}  // namespace kg::addin
