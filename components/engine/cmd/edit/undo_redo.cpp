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

struct Placed {
    Selection selection;               // the active sheet's
    std::vector<Selection> remembered; // the other sheets'
};

// The selections the sheets show once the entry's workbook is put back in
// place of the document's. The active sheet the entry's command had shows
// the command's selection (from before it on an undo, the one it left on a
// redo), whatever was selected on it since. Every other sheet shows what it
// showed when the document left that workbook, save that a sheet found in
// both that shows another selection now than when the document came to its
// workbook was selected since, and keeps that one wherever it goes: the
// sheet active at the undo too, unless the command had set its selection
// (a deleted sheet's neighbour shows A1), which goes with the command.
Placed selections_for(const OpenWorkbook& doc, const UndoEntry& entry) {
    const Workbook& now = *doc.workbook;
    const Workbook& restored = *entry.workbook;
    const auto remembered = [](const std::vector<Selection>& list, std::size_t i) {
        return i < list.size() ? list[i] : Selection::one_cell({0, 0});
    };
    const std::uint32_t active = restored.active_sheet;
    const bool commands_sheet = active == entry.selection_sheet;
    Placed placed{commands_sheet ? entry.selection : remembered(entry.sheet_selections, active),
                  entry.sheet_selections};
    std::vector<Selection>& kept = placed.remembered;
    const std::vector<Selection> shown = doc.shown_sheet_selections();
    const std::vector<std::optional<std::size_t>> to = sheet_places_after(now.sheets, restored.sheets);
    for (std::size_t i = 0; i < to.size(); ++i) {
        if (!to[i] || (commands_sheet && *to[i] == active)) continue;
        const Selection current = remembered(shown, i);
        if (current == remembered(entry.arrived_selections, i)) continue;
        if (kept.size() <= *to[i]) kept.resize(*to[i] + 1, Selection::one_cell({0, 0}));
        kept[*to[i]] = current;
        if (*to[i] == active) placed.selection = current;
    }
    return placed;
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
        Placed placed = selections_for(*doc, entry);
        // The entry made goes back to the workbook left, with the command's
        // selection on its side (the one from before it for the next undo,
        // the one it left for the next redo) and each sheet's as it shows
        // now: the active one's too where that sheet is not the command's
        // (another was made active since), so that it shows it again. And
        // with those placed now, to tell a selection made after this step.
        const Workbook& left = *doc->workbook;
        std::vector<Selection> leaving = left.active_sheet == entry.other_sheet
                                             ? doc->sheet_selections
                                             : doc->shown_sheet_selections();
        std::vector<Selection> arrived = shown_sheet_selections(placed.remembered, placed.selection, *entry.workbook);
        to.push_back(UndoEntry{entry.label, std::move(entry.other_selection), doc->workbook, entry.action,
                               std::move(leaving), doc->calc.circular_cells, entry.other_sheet,
                               std::move(entry.selection), entry.selection_sheet, std::move(arrived)});
        doc->workbook = std::move(entry.workbook);
        doc->selection = std::move(placed.selection);
        doc->sheet_selections = std::move(placed.remembered);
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
