// The command modules' catalogs: each lists its module's commands in menu
// order, with labels, shortcuts, menu paths, argument help, enabled check
// and flags. The registry joins them in a fixed order.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "components/engine/lib/registry.h"

namespace kg::sheet {

enum class Enabled : std::uint8_t { OpenWorkbook, Always, CanUndo, CanRedo, ClipboardNotEmpty, HasComments };

// One catalog row as written in the module's table. `shortcut` null: none;
// `menu` the path's entries joined with "|" ("" for none).
struct CatalogRow {
    const char* id;
    const char* label;
    const char* shortcut;
    const char* menu;
    const char* params;
    Enabled enabled;
    bool logged;
    bool undoable;
};

// Specs of the rows, each bound to its handler when the command's routine
// is built (find_command_handler), else left without one.
std::vector<CommandSpec> specs_from_rows(std::span<const CatalogRow> rows);

// The handler of a command whose routine is built; null otherwise.
CommandHandler find_command_handler(std::string_view id);

std::vector<CommandSpec> file_command_catalog();
std::vector<CommandSpec> edit_command_catalog();
std::vector<CommandSpec> format_command_catalog();
std::vector<CommandSpec> sheet_command_catalog();
std::vector<CommandSpec> insert_command_catalog();
std::vector<CommandSpec> data_command_catalog();
std::vector<CommandSpec> formulas_command_catalog();
std::vector<CommandSpec> review_command_catalog();
std::vector<CommandSpec> view_command_catalog();
std::vector<CommandSpec> inspect_command_catalog();
std::vector<CommandSpec> extra_command_catalog();
std::vector<CommandSpec> draw_command_catalog();
std::vector<CommandSpec> spelling_command_catalog();
std::vector<CommandSpec> solver_command_catalog();
std::vector<CommandSpec> pivot_command_catalog();
std::vector<CommandSpec> slicer_command_catalog();
std::vector<CommandSpec> whatif_command_catalog();
std::vector<CommandSpec> forecast_command_catalog();
std::vector<CommandSpec> analysis_command_catalog();
std::vector<CommandSpec> print_command_catalog();

}  // namespace kg::sheet
