// edit.undo and edit.redo: swapping whole shared workbook versions between
// the document and its history; nothing is replayed or recalculated.
#include "components/calc/recalc/dependency_graph.h"
#include "components/core/value.h"
#include "components/engine/cmd/edit/edit_commands.h"
#include "components/engine/cmd/support/names/hidden_stores.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet {
namespace {

enum class Direction : std::uint8_t { Undo, Redo };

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
        // the workbook: the entry taken gives its own back, the entry made
        // keeps those now.
        Selection kept = dir == Direction::Undo ? entry.selection : doc->selection;
        to.push_back(UndoEntry{entry.label, std::move(kept), doc->workbook, entry.action, doc->sheet_selections,
                               doc->calc.circular_cells});
        doc->workbook = std::move(entry.workbook);
        doc->selection = std::move(entry.selection);
        doc->sheet_selections = std::move(entry.sheet_selections);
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
