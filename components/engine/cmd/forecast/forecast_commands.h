// The forecast module's routine: the forecast sheet. Nothing outside the
// module includes this header: other code runs it through execute_command.
#pragma once

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_data_forecast_sheet(Engine& engine, kg::Json args);

}  // namespace kg::sheet
