// Walking through threaded comments (visible sheets in tab order, each by
// row, then column; notes are skipped), the comments pane and show-all-notes
// flags (engine state: neither saved nor undone), and converting every note
// of the workbook into a threaded comment.
#include "components/engine/cmd/review/comments/comment_commands.h"

#include <algorithm>
#include <tuple>

#include "components/engine/cmd/support/cells/selection_merges.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet {
namespace {

using Place = std::pair<std::uint32_t, CellRef>;

// The walk changes the view directly: the active sheet and the selection,
// outside any transaction.
CmdResult walk_comments(Engine& engine, bool forward) {
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    // Both searches below are binary and compare the sheet index first, then the cell, so the list
    // has to arrive in that same order.
    const std::vector<Place> places = comment_walk_places(*doc->workbook);
    if (places.empty()) return CmdError::msg("There are no comments in this workbook.");
    const Place here{doc->workbook->active_sheet, doc->selection.active_cell};
    Place target;
    if (forward) {
        // upper_bound finds the first place strictly after the active cell, so a step from a
        // thread moves on instead of finding itself. With threads at First!B2, First!A3 and
        // Last!C1, a step from Last!C1 reaches the end and wraps to First!B2.
        const auto it = std::upper_bound(places.begin(), places.end(), here);
        target = it == places.end() ? places.front() : *it;
    } else {
        // lower_bound gives the first place not before the active cell, so the one ahead of it is
        // strictly earlier. At the front there is none, and the walk wraps to the last place.
        const auto it = std::lower_bound(places.begin(), places.end(), here);
        target = it == places.begin() ? places.back() : *std::prev(it);
    }
    doc->set_active_sheet(target.first);
    Selection selection = Selection::one_cell(target.second);
    // The merges are those of the target sheet: a thread at C1 inside C1:D2 selects the whole
    // block, while the reply still names C1.
    expand_selection_to_merges(selection, doc->workbook->sheet(target.first));
    doc->selection = std::move(selection);
    return kg::Json{{"sheet", doc->workbook->sheet(target.first).name}, {"cell", cell_ref_to_a1(target.second)}};
}

// The flag is changed in place through the reference. When `on` is missing or not a boolean it
// flips, and the reply carries the resulting state.
CmdResult set_flag(bool& flag, const kg::Json& args) {
    flag = arg_bool(args, "on").value_or(!flag);
    return kg::Json{{"on", flag}};
}

bool sheet_has_notes(const Sheet& sheet) {
    return std::any_of(sheet.comments.begin(), sheet.comments.end(), [](const auto& c) { return !c.second.threaded; });
}

}  // namespace

CmdResult cmd_review_previous_comment(Engine& engine, kg::Json) { return walk_comments(engine, false); }

CmdResult cmd_review_next_comment(Engine& engine, kg::Json) { return walk_comments(engine, true); }

CmdResult cmd_review_show_comments(Engine& engine, kg::Json args) { return set_flag(engine.show_comments, args); }

CmdResult cmd_review_show_all_notes(Engine& engine, kg::Json args) { return set_flag(engine.show_all_notes, args); }

CmdResult cmd_review_convert_to_comments(Engine& engine, kg::Json) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    std::vector<std::uint32_t> sheets;  // hidden sheets count too
    for (std::size_t i = 0; i < doc->workbook->sheets.size(); ++i)
        if (sheet_has_notes(*doc->workbook->sheets[i])) sheets.push_back(static_cast<std::uint32_t>(i));
    // Leaving here keeps a workbook without notes from gaining an undo step.
    if (sheets.empty()) return kg::Json{{"converted", 0}};
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        std::uint64_t converted = 0;
        for (const std::uint32_t index : sheets) {
            auto sheet = sheet_by_index_or_err(ctx.workbook, index);
            if (!sheet.ok()) return std::move(sheet).error();
            for (auto& [cell, comment] : (*sheet)->comments) {
                // Existing threads keep their `visible` setting and stay out of the count.
                if (comment.threaded) continue;
                comment.threaded = true;
                comment.visible = false;
                ++converted;
            }
        }
        return kg::Json{{"converted", converted}};
    });
}

}  // namespace kg::sheet
