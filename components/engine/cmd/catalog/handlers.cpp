/*
 * Maps command ids to the routines that carry them out, through a constant table searched from top
 * to bottom. A new routine becomes reachable by id once it has a row here.
 */
#include "components/engine/cmd/catalog/handlers.h"

#include "components/engine/cmd/catalog/catalogs.h"

namespace kg::sheet {
namespace {

struct HandlerRow {
    std::string_view id;
    CommandHandler handler;
};

constexpr HandlerRow kBuiltHandlers[] = {
    {"cell.set", cmd_cell_set},
    {"range.setValues", cmd_range_set_values},
    {"edit.undo", cmd_edit_undo},
    {"edit.redo", cmd_edit_redo},
    {"file.new", cmd_file_new},
    {"window.activate", cmd_window_activate},
    {"home.insertRows", cmd_home_insert_rows},
    {"home.insertColumns", cmd_home_insert_columns},
    {"home.deleteRows", cmd_home_delete_rows},
    {"home.deleteColumns", cmd_home_delete_columns},
    {"sheet.next", cmd_sheet_next},
    {"sheet.previous", cmd_sheet_previous},
    {"app.commands", cmd_app_commands},
    {"document.inspect", cmd_document_inspect},
    {"history.list", cmd_history_list},
    {"cell.get", cmd_cell_get},
};

}  // namespace

// The id must match a row exactly, including upper and lower case, and the first match wins.
CommandHandler find_command_handler(std::string_view id) {
    for (const HandlerRow& row : kBuiltHandlers) {
        if (row.id == id) return row.handler;
    }
    // Null is an ordinary answer for an id without a row, so callers must test the result before
    // calling it.
    return nullptr;
}

}  // namespace kg::sheet
