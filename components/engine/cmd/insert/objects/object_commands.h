// The insert module's routines for drawing objects: pictures (floating or in a
// cell), shapes, icons and text boxes, and moving, deleting and re-anchoring
// an object. The module's catalog binds them to their ids; nothing outside
// the module includes this header.
#pragma once

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_insert_picture(Engine& engine, kg::Json args);
CmdResult cmd_insert_shape(Engine& engine, kg::Json args);
CmdResult cmd_insert_icons(Engine& engine, kg::Json args);
CmdResult cmd_insert_text_box(Engine& engine, kg::Json args);
CmdResult cmd_shape_set_text(Engine& engine, kg::Json args);
CmdResult cmd_object_delete(Engine& engine, kg::Json args);
CmdResult cmd_object_move(Engine& engine, kg::Json args);
CmdResult cmd_object_set_anchor_mode(Engine& engine, kg::Json args);

}  // namespace kg::sheet
