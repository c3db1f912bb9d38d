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

// The selections the other sheets remember once the entry's workbook is put
// back in place of the document's: those kept with it, save that a sheet
// found in both that shows another selection now than when the document
// came to its workbook was selected since, and keeps that one wherever it
// goes; the sheet active now too, whose selection the command may have set
// itself (a deleted sheet's neighbour shows A1), which goes with the
// command. `places` gives each sheet of the document's workbook its place in
// the entry's. The active sheet of the entry's workbook shows the entry's
// selection.
std::vector<Selection> selections_for(const OpenWorkbook& doc, const UndoEntry& entry,
                                      const std::vector<std::optional<std::size_t>>& places) {
    const auto remembered = [](const std::vector<Selection>& list, std::size_t i) {
        return i < list.size() ? list[i] : Selection::one_cell({0, 0});
    };
    std::vector<Selection> kept = entry.sheet_selections;
    const std::vector<Selection> shown = doc.shown_sheet_selections();
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (!places[i] || *places[i] == entry.workbook->active_sheet) continue;
        const Selection current = remembered(shown, i);
        if (current == remembered(entry.arrived_selections, i)) continue;
        if (kept.size() <= *places[i]) kept.resize(*places[i] + 1, Selection::one_cell({0, 0}));
        kept[*places[i]] = current;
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
        const Workbook& now = *doc->workbook;
        const Workbook& restored = *entry.workbook;
        const std::vector<std::optional<std::size_t>> places = sheet_places_after(now.sheets, restored.sheets);
        std::vector<Selection> remembered = selections_for(*doc, entry, places);
        // Undo keeps the undone command's earlier selection for a redo and
        // redo gives the next undo the selection current now, each to show
        // on the active sheet of the workbook left. The earlier selection
        // was taken on the active sheet of the workbook put back; where the
        // workbook left has another active (the command inserted, copied,
        // moved or deleted a sheet, or another was made active since), it
        // belongs to no sheet the redo shows, and that sheet keeps its own.
        const bool same_active = now.active_sheet < places.size() &&
                                 places[now.active_sheet] == std::optional<std::size_t>(restored.active_sheet);
        Selection kept = dir == Direction::Undo && same_active ? entry.selection : doc->selection;
        // The other sheets' remembered selections and the cycles the
        // calculation met go with the workbook; the entry made keeps those
        // now, and the selections shown once this step is done, to tell a
        // sheet selected after it.
        std::vector<Selection> arrived = shown_sheet_selections(remembered, entry.selection, restored);
        // What the entry made holds beside the workbook put back: a redo
        // entry's for its own sake, an undo entry's for the history's
        // memory bound.
        const std::size_t held = approx_bytes_not_in(now, restored);
        to.push_back(UndoEntry{entry.label, std::move(kept), doc->workbook, entry.action, doc->sheet_selections,
                               doc->calc.circular_cells, std::move(arrived), held});
        // A workbook from before the open's full calculation ended is
        // calculated again once it is back (the calculation was made to give
        // way before this step, so the one left is marked the same).
        to.back().values_due = doc->values_unsettled();
        doc->recalc_due = entry.values_due;
        // Cells left to the worker were the workbook's that goes.
        doc->cells_due.clear();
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
