// The insert module's routines for hyperlinks and symbols: insert.link,
// link.open and insert.symbol. The module's catalog binds them to their ids;
// nothing outside the module includes this header.
#pragma once

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_insert_link(Engine& engine, kg::Json args);
CmdResult cmd_link_open(Engine& engine, kg::Json args);
CmdResult cmd_insert_symbol(Engine& engine, kg::Json args);

}  // namespace kg::sheet
