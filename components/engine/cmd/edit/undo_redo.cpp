// edit.undo and edit.redo: swapping whole shared workbook versions between
// the document and its history; nothing is replayed or recalculated.
#include "components/calc/recalc/dependency_graph.h"
#include "components/core/value.h"
#include "components/engine/cmd/edit/edit_commands.h"
#include "components/engine/cmd/support/names/hidden_stores.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_places.h"

namespace kg::sheet {
namespace {

enum class Direction : std::uint8_t { Undo, Redo };

// The selections the other sheets remember once `restored` is put back in
// place of the document's workbook: those kept with it, save that a sheet
// found in both keeps the one it was left with since (a selection made on
// it after the command stays with it, wherever the sheet goes). The active
// sheets' are the entry's: the command may have set the one now (a deleted
// sheet's neighbour shows A1), and the sheet put back active shows the
// selection kept with it.
std::vector<Selection> selections_for(const OpenWorkbook& doc, const Workbook& restored, std::vector<Selection> kept) {
    const Workbook& now = *doc.workbook;
    const auto remembered = [](const std::vector<Selection>& list, std::size_t i) {
        return i < list.size() ? list[i] : Selection::one_cell({0, 0});
    };
    const std::vector<std::optional<std::size_t>> to = sheet_places_after(now.sheets, restored.sheets);
    for (std::size_t i = 0; i < to.size(); ++i) {
        if (!to[i] || *to[i] == restored.active_sheet || i == now.active_sheet) continue;
        const Selection current = remembered(doc.sheet_selections, i);
        if (current == remembered(kept, *to[i])) continue;
        if (kept.size() <= *to[i]) kept.resize(*to[i] + 1, Selection::one_cell({0, 0}));
        kept[*to[i]] = current;
    }
    return kept;
}

CmdResult step_history(Engine& engine, const kg::Json& args, Direction dir) {
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    std::uint32_t steps = arg_u32(args, "steps").value_or(1);
    if (steps == 0) steps = 1;
    std::vector<UndoEntry>& from = dir == Direction::Undo ? doc->undo : doc->redo;
    std::vector<UndoEntry>& to = dir == Direction::Undo ? doc->redo : doc->undo;
    std::string label;
    const SharedWorkbook before = doc->workbook;
    for (std::uint32_t i = 0; i < steps && !from.empty(); ++i) {
        UndoEntry entry = std::move(from.back());
        from.pop_back();
        // Undo keeps the undone command's earlier selection for a redo; redo
        // gives the next undo the selection current now. The other sheets'
        // remembered selections and the cycles the calculation met go with
        // the workbook: the entry taken gives its own back (each sheet still
        // there keeping its own), the entry made keeps those now.
        Selection kept = dir == Direction::Undo ? entry.selection : doc->selection;
        to.push_back(UndoEntry{entry.label, std::move(kept), doc->workbook, entry.action, doc->sheet_selections,
                               doc->calc.circular_cells});
        std::vector<Selection> remembered = selections_for(*doc, *entry.workbook, std::move(entry.sheet_selections));
        doc->workbook = std::move(entry.workbook);
        doc->selection = std::move(entry.selection);
        doc->sheet_selections = std::move(remembered);
        doc->calc.circular_cells = std::move(entry.circular_cells);
        label = std::move(entry.label);
    }
    if (doc->workbook != before) {
        carry_watch_store(*before, doc->workbook);
        carry_custom_views_store(*before, doc->workbook);
    }
    rebuild_dependency_graph(doc->calc.graph, *doc->workbook);
    ++doc->edit_count;
    return kg::Json{{dir == Direction::Undo ? "undone" : "redone", label}};
}

}  // namespace

CmdResult cmd_edit_undo(Engine& engine, kg::Json args) { return step_history(engine, args, Direction::Undo); }
CmdResult cmd_edit_redo(Engine& engine, kg::Json args) { return step_history(engine, args, Direction::Redo); }

}  // namespace kg::sheet
