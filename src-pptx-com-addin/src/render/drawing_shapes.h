// A chart drawing turned into the element shapes of a native chart: the
// render plan by the rules of the shapes on slides (bare element ids, one
// freeform per outline; plan::stored_deck_plan_options), placed with the
// canvas's top-left corner at (left, top), its data labels capped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/plan/text_fit.h"
#include "src-pptx-com-addin/src/render/shape_plan.h"

namespace kg::addin {

// The plan before its text boxes are measured and its clean-up passes run:
// built, then capped where the engine did not cap its data labels (an INFO
// log line "data labels capped: <kept> of <total> drawn" either way).
std::vector<ShapeSpec> capped_render_plan(const chart::ChartDrawing& drawing, double left, double top);

using plan::upright_turn;

}  // namespace kg::addin
