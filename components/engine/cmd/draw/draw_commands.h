// The draw module's routines: the ink tools (pen, eraser, lasso), recording
// a freehand stroke as an ink shape and turning a stroke into the shape its
// outline suggests. Each takes the engine and the arguments (an object); the
// module's catalog binds them to their ids. Nothing outside the module
// includes this header.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

inline constexpr std::size_t kMaxStrokePoints = 20'000;

CmdResult cmd_draw_pen(Engine& engine, kg::Json args);
CmdResult cmd_draw_eraser(Engine& engine, kg::Json args);
CmdResult cmd_draw_lasso(Engine& engine, kg::Json args);
// {points: [[x, y], ...] in sheet pixels, color?, width?} → {shape: id}.
CmdResult cmd_draw_stroke(Engine& engine, kg::Json args);
// {id?} → {kind}: the stroke (default: the sheet's last) becomes a
// rectangle, ellipse, triangle or line in its own box.
CmdResult cmd_draw_ink_to_shape(Engine& engine, kg::Json args);

}  // namespace kg::sheet
