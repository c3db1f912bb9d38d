// The insert module's routines for cell notes and threaded comments: new,
// reply, resolve, delete, show or hide. A note and a comment are one record
// (Comment), told apart by `threaded`. The module's catalog binds them to
// their ids; nothing outside the module includes this header.
#pragma once

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_review_new_note(Engine& engine, kg::Json args);
CmdResult cmd_review_new_comment(Engine& engine, kg::Json args);
CmdResult cmd_review_reply_comment(Engine& engine, kg::Json args);
CmdResult cmd_review_resolve_comment(Engine& engine, kg::Json args);
CmdResult cmd_review_delete_comment(Engine& engine, kg::Json args);
CmdResult cmd_review_show_note(Engine& engine, kg::Json args);

}  // namespace kg::sheet
