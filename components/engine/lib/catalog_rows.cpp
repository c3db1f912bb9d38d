/*
 * Builds the registry's command specs from a constant table, one per row in table order, choosing
 * the check function for each enabled value and cutting the menu text into its entries.
 */
#include "components/engine/lib/catalog_rows.h"

#include <string>

namespace kg::sheet {
namespace {

EnabledCheck enabled_check_of(Enabled e) {
    switch (e) {
    case Enabled::Always: return always_enabled;
    case Enabled::CanUndo: return can_undo;
    case Enabled::CanRedo: return can_redo;
    case Enabled::ClipboardNotEmpty: return clipboard_not_empty;
    case Enabled::HasComments: return has_comments;
    // Leaves the switch to share the return below, so a value outside the enum also requires an
    // open workbook.
    case Enabled::OpenWorkbook: break;
    }
    return require_open_workbook;
}

std::vector<std::string> split_menu_path(std::string_view joined) {
    std::vector<std::string> out;
    // "File|Export" gives two entries and an empty text none; a trailing bar adds no empty entry.
    while (!joined.empty()) {
        const std::size_t bar = joined.find('|');
        out.emplace_back(joined.substr(0, bar));
        if (bar == std::string_view::npos) break;
        joined.remove_prefix(bar + 1);
    }
    return out;
}

}  // namespace

std::vector<CommandSpec> specs_from_rows(std::span<const CatalogRow> rows) {
    std::vector<CommandSpec> out;
    out.reserve(rows.size());
    for (const CatalogRow& row : rows) {
        CommandSpec spec;
        // A string cannot be made from a null pointer, so a null shortcut leaves the spec's
        // default.
        if (row.shortcut != nullptr) spec.shortcut = row.shortcut;
        spec.id = row.id;
        spec.label = row.label;
        spec.menu = split_menu_path(row.menu);
        spec.params = row.params;
        spec.enabled = enabled_check_of(row.enabled);
        spec.handler = row.handler;
        spec.logged = row.logged;
        spec.undoable = row.undoable;
        spec.inner_steps = row.inner_steps;
        out.push_back(std::move(spec));
    }
    return out;
}

}  // namespace kg::sheet
