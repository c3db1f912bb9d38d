// The insert module's conditional-format routines: adding one rule built
// from the `rule` argument, clearing rules from ranges or a whole sheet, and
// listing, deleting and reordering a sheet's rules.
#pragma once

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"
#include "components/engine/workbook/validations_cond_formats.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_home_conditional_format(Engine& engine, kg::Json args);
CmdResult cmd_home_clear_rules(Engine& engine, kg::Json args);
CmdResult cmd_home_manage_rules(Engine& engine, kg::Json args);

// The stored rule the `rule` argument describes (any JSON value; keys are
// read only from an object).
kg::Result<CfRule, CmdError> cf_rule_from_arg(const kg::Json& rule);

}  // namespace kg::sheet
