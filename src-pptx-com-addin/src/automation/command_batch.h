// RunCommands: a list of 1 to 100 small edits on one slide, run in order
// inside one undo entry. Every name is checked before anything changes; a
// failing command ends the batch and leaves the commands before it (and
// what it did itself before failing) inside that one entry, so one Ctrl+Z
// takes the batch back. Families: "format." (text_format_commands.cpp),
// "shape." and "arrange." (shape_commands.cpp), "table.", "transition.",
// "design." and "animation." (table_show_commands.cpp).
#pragma once

#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

inline constexpr std::size_t kMaxCommands = 100;

bool is_command_name(std::string_view name);

OpResult<Json> run_command_batch(IDispatch* application, const Json& args);

// The command's target shapes: "ids" (shape ids), else the selected shapes
// of this slide.
OpResult<std::vector<ComPtr<IDispatch>>> resolve_command_shapes(IDispatch* application, IDispatch* slide,
                                                                const Json& args);

// One command of a family, on its shapes.
OpResult<Json> run_shape_command(std::string_view name, const std::vector<ComPtr<IDispatch>>& shapes, const Json& args);
OpResult<Json> run_arrange_command(std::string_view name, IDispatch* slide, const std::vector<ComPtr<IDispatch>>& shapes,
                                   const Json& args);
// A "table." command on the table shape "id" of the slide.
OpResult<Json> run_table_command(std::string_view name, IDispatch* slide, const Json& args);
// "transition.", "design.background" and "animation." on the slide.
OpResult<Json> run_slide_show_command(std::string_view name, IDispatch* application, IDispatch* slide,
                                      const Json& args);
OpResult<Json> run_format_command(std::string_view name, const std::vector<ComPtr<IDispatch>>& shapes, const Json& args);

}  // namespace kg::addin
