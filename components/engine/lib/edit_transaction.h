// The edit transaction: every command that changes a workbook runs its
// change as a body on a private copy of the active document's workbook.
// After the body come the table-header refresh, the protection and array
// checks, recalculation and row fitting; only then does the copy replace
// the document's workbook. A failure at any step leaves the document's
// workbook, selection and calculation state as they were.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/json.h"
#include "components/calc/recalc/dependency_graph.h"
#include "components/engine/lib/cmd_error.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet {

struct ChangedCell {
    std::uint32_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    friend auto operator<=>(const ChangedCell&, const ChangedCell&) = default;
};

struct RowToFit {
    std::uint32_t sheet = 0;
    std::uint32_t row = 0;
    friend auto operator<=>(const RowToFit&, const RowToFit&) = default;
};

// What a body works on. The workbook shares every sheet with the document's
// until the body writes it (Workbook::sheet_mut copies that one sheet).
struct EditContext {
    Workbook workbook;
    std::vector<ChangedCell> changed_cells;
    std::vector<RowToFit> rows_to_fit;
    Selection selection;               // the document's, to change as the command selects
    bool full_recalc = false;          // the change reaches formulas beyond the changed cells
    bool allow_locked_edits = false;   // cells move wholesale: skip the locked-cell check
    // With full_recalc: the change was only these row and column moves (with
    // every formula rewritten to follow them) and the changed cells, so the
    // recalculation may follow the moves instead of starting afresh.
    std::vector<LineMove> line_moves;
    // Sheets whose columns the edit inserted, deleted or moved, each cell
    // with its column: no cell's width changed there, so no row is fitted
    // for the column records that changed places.
    std::vector<std::uint32_t> moved_column_sheets;
    // The changed cells only moved with their columns, each keeping its
    // text, style and column width: they are listed for the recalculation
    // and the table headers, but their rows keep their heights (a height
    // read from a file included).
    bool changed_cells_keep_row_heights = false;
    // Areas whose cells the edit moved to other rows or columns (as they
    // stand after it): a formula there whose value follows its own place
    // (COLUMN(), ROW(), CELL("address")) may show another text once
    // recalculated, and the row of one whose shown text changed is fitted
    // again.
    std::vector<Area> moved_cell_areas;
    // With full_recalc: beside the changed cells the change only hid,
    // showed or resized rows or changed which hidden rows count as filtered
    // out (a filter or slicer step, rows hidden or resized by hand, an
    // outline step on rows, a table's filter taken away), so the
    // recalculation may take only the formulas that read which rows show
    // (recalc_after_rows_shown) instead of every formula.
    bool only_rows_shown = false;
};

using EditBody = std::function<CmdResult(EditContext&)>;

// Edits of more changed cells than this fit no rows automatically.
inline constexpr std::size_t kMaxAutoFitCells = 200'000;

// A program asked to stop (a close signal: base/stop_request.h) commits no
// edit: a body that ends early at a budget point of its loop (a paste's
// cells, a sort's steps), or whose recalculation the stop cut short, leaves
// the document as it was, and the command fails with kEditStoppedText.
CmdResult run_edit_transaction(Engine& engine, const EditBody& body);
inline constexpr std::string_view kEditStoppedText = "Nothing was changed: the program is closing.";
CmdError edit_stopped();

// An edit of the workbook's active sheet: `body` gets the edit and the
// sheet, and gives the command's result.
using ActiveSheetBody = std::function<CmdResult(EditContext&, Sheet&)>;
CmdResult edit_active_sheet(Engine& engine, const ActiveSheetBody& body);

// The workbook record copied with its sheets shared.
Workbook clone_workbook(const Workbook& workbook);
// One sheet record copied with its cell bands shared.
std::shared_ptr<Sheet> clone_sheet_cmd(const Sheet& sheet);

// "2.5ms", "840µs", "1.000213s", "950ns": the largest unit whose whole part
// is at least 1, the remainder's digits without trailing zeros.
std::string format_elapsed(std::uint64_t nanoseconds);

}  // namespace kg::sheet
