// The review module's routines for comments and notes: walking from thread to
// thread, the two display flags of the engine, and turning notes into
// threaded comments. The module's catalog binds them to their ids; nothing
// outside the module includes this header.
#pragma once

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_review_previous_comment(Engine& engine, kg::Json args);
CmdResult cmd_review_next_comment(Engine& engine, kg::Json args);
CmdResult cmd_review_show_comments(Engine& engine, kg::Json args);
CmdResult cmd_review_show_all_notes(Engine& engine, kg::Json args);
CmdResult cmd_review_convert_to_comments(Engine& engine, kg::Json args);

}  // namespace kg::sheet
