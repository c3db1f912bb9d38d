// The review module's read-only reports: workbook statistics and the
// accessibility check.
#pragma once

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_review_workbook_statistics(Engine& engine, kg::Json args);
CmdResult cmd_review_check_accessibility(Engine& engine, kg::Json args);

}  // namespace kg::sheet
