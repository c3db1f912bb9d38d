// The watch window: a list of cell texts kept in the `_zr_watch` store,
// written straight into the document (no undo entry, no recalculation; undo
// and redo carry the list along), answered with each cell's value.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "components/engine/cmd/extra/formulas_extra_commands.h"
#include "components/engine/cmd/support/names/hidden_stores.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

std::vector<std::string> watched_texts(const Workbook& workbook) {
    std::vector<std::string> list;
    const kg::Json stored = read_hidden_json_store(workbook, kWatchStore);
    if (!stored.is_array()) return list;
    for (const kg::Json& item : stored) {
        if (item.is_string()) list.push_back(item.get<std::string>());
    }
    return list;
}

// The sheet named before the last "!" (else the active sheet) and the one
// cell after it (else A1).
kg::Json watched_cell_json(const Workbook& wb, const std::string& text) {
    const auto [name, address] = split_sheet_qualified_ref(text);
    std::size_t sheet = wb.active_sheet;
    if (name) sheet = sheet_index_by_name(wb, *name).value_or(wb.active_sheet);
    const auto parsed = parse_cell_ref_a1(address);
    const CellRef at = parsed && parsed->rest.empty() ? CellRef{parsed->row, parsed->col} : CellRef{0, 0};
    kg::Json value(nullptr);
    kg::Json formula(nullptr);
    if (sheet < wb.sheet_count()) {
        const Sheet& s = wb.sheet(sheet);
        value = value_display_text(cell_value_at(s, at.row, at.col));
        if (const Cell* cell = s.cells.get(at.row, at.col); cell != nullptr && cell->formula) {
            formula = "=" + cell->formula->text;
        }
    }
    return kg::Json{{"cell", text}, {"value", std::move(value)}, {"formula", std::move(formula)}};
}

}  // namespace

CmdResult cmd_formulas_watch_window(Engine& engine, kg::Json args) {
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    std::vector<std::string> list = watched_texts(*doc->workbook);
    const auto add = arg_str(args, "add");
    const auto remove = arg_str(args, "remove");
    if (add && std::find(list.begin(), list.end(), *add) == list.end()) list.emplace_back(*add);
    if (remove) std::erase(list, std::string(*remove));
    if (add || remove) {
        // The list is saved with the workbook, so the window counts as
        // changed afterwards.
        auto copy = std::make_shared<Workbook>(clone_workbook(*doc->workbook));
        write_hidden_json_store(*copy, kWatchStore, kg::Json(list));
        doc->workbook = std::move(copy);
    }
    kg::Json out = kg::Json::array();
    for (const std::string& text : list) out.push_back(watched_cell_json(*doc->workbook, text));
    return out;
}

}  // namespace kg::sheet
