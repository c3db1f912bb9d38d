// The insert module's conditional-format routines: adding one rule built
// from the `rule` argument, clearing rules from ranges or a whole sheet, and
// listing, deleting and reordering a sheet's rules.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_home_conditional_format(Engine& engine, kg::Json args);
CmdResult cmd_home_clear_rules(Engine& engine, kg::Json args);
CmdResult cmd_home_manage_rules(Engine& engine, kg::Json args);
// What `home.manageRules` with {} answers for the active sheet ({"rules":
// [{"ranges", "rule"}, ...]} in priority order), read without running the
// command: a window that shows the list every frame leaves no trace in the
// command log.
CmdResult manage_rules_list(const Engine& engine);

// The stored rule the `rule` argument describes (any JSON value; keys are
// read only from an object).
kg::Result<CfRule, CmdError> cf_rule_from_arg(const kg::Json& rule);

// A cell-value rule's value as formula text: a number or a text starting
// with "=" is a formula (its leading "=" removed), anything else a string
// literal with its quotes doubled.
std::string cf_rule_formula_text(std::string_view typed);
// A failure to read the rule arguments as the command's invalid-parameters error.
CmdError cf_args_error(std::string message);
// Defaults of rules that name none: the colour scale's three colours
// (F8696B lowest, FFEB84 middle, 63BE7B highest), "today", "3TrafficLights1".
std::array<Color, 3> cf_default_color_scale();
std::string_view cf_default_time_period();
std::string_view cf_default_icon_set();

}  // namespace kg::sheet
