// The five clear commands: one body that differs by what it removes from
// the stored cells of each range (cut to the sheet's used rectangle, so a
// whole-column clear costs what the stored cells cost).
#include <algorithm>

#include "components/engine/cmd/edit/edit_commands.h"
#include "components/engine/cmd/support/cells/cell_object_moves.h"
#include "components/engine/cmd/support/cells/cell_scans.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/style_derivations.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Selects what clear_ranges removes. Comments and Hyperlinks leave the cells themselves as they
// are; All drops the cells too, ticked check boxes included.
enum class ClearKind : std::uint8_t { All, Contents, Comments, Hyperlinks, Formats };

constexpr std::string_view kCheckboxFormat = "checkbox";

// Gives nothing when the sheet has no used range or the range lies outside it; callers skip such a
// range.
std::optional<RangeRef> cleared_area(const Sheet& sheet, const RangeRef& range) {
    const std::optional<RangeRef> used = sheet_used_range(sheet);
    if (!used) return std::nullopt;
    return range_intersection(range, *used);
}

// A first clear of check boxes unchecks them; only when none is checked
// does a clear remove them. Decided once, over every range of the call.
bool any_checked_box(const Workbook& workbook, const Sheet& sheet, const std::vector<RangeRef>& ranges) {
    return std::any_of(ranges.begin(), ranges.end(), [&](const RangeRef& range) {
        const std::optional<RangeRef> area = cleared_area(sheet, range);
        return area && any_ticked_checkbox(sheet, workbook.styles, *area);
    });
}

// Shared by the five commands. For each range it copies the stored cells, alters the copies if
// contents are to go, writes them back, and then handles what the sheet keeps beside its cells.
CmdResult clear_ranges(Engine& engine, const kg::Json& args, ClearKind kind) {
    auto sheet_index = arg_sheet_index(engine, args);
    if (!sheet_index.ok()) return std::move(sheet_index).error();
    auto ranges_read = arg_ranges(engine, args);
    if (!ranges_read.ok()) return std::move(ranges_read).error();
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const std::uint32_t s = *sheet_index;
    const std::vector<RangeRef> ranges = std::move(*ranges_read);
    // Must be settled before the edit starts: with A1 ticked and B1 not, clearing both as separate
    // ranges unticks A1 and keeps the box in B1. Judged range by range, B1 would lose its box, and
    // a cell in two overlapping ranges would be unticked and then removed. The sheet count is
    // tested first, as the index may lie beyond it.
    const bool uncheck_only = kind == ClearKind::Contents && s < doc->workbook->sheet_count() &&
                              any_checked_box(*doc->workbook, doc->workbook->sheet(s), ranges);

    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        for (const RangeRef& range : ranges) {
            if (s >= ctx.workbook.sheet_count()) continue;
            // Worked out anew for each range, since clearing an earlier one may have shrunk the
            // used rectangle.
            const std::optional<RangeRef> found = cleared_area(ctx.workbook.sheet(s), range);
            if (!found) continue;
            const RangeRef area = *found;
            // Copies, so that the walk is over before the sheet is written to.
            std::vector<PlacedCell> cells;
            ctx.workbook.sheet(s).cells.for_each_in_range(area, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
                cells.push_back(PlacedCell{row, col, cell});
                // Every stored cell in the area is listed as changed, whichever kind of clear this
                // is.
                ctx.changed_cells.push_back(ChangedCell{s, row, col});
                return true;
            });
            if (kind == ClearKind::Contents) {
                for (PlacedCell& placed : cells) {
                    Cell& cell = placed.cell;
                    // Goes for check boxes too: one driven by a formula ends up as a plain false
                    // or as an empty cell.
                    cell.formula.reset();
                    const Style& style = ctx.workbook.styles.get(cell.style);
                    if (style.number_format() == kCheckboxFormat) {
                        if (uncheck_only) {
                            cell.value = Value::boolean(false);
                        } else {
                            cell.value = Value();
                            // The box is part of the cell's number format, so emptying the value
                            // alone would leave it; the cell moves to a style derived for
                            // clearing. `style` is not read after this call, which is handed the
                            // style table.
                            cell.style = derive_style_for_clear(ctx.workbook.styles, cell.style);
                        }
                    } else {
                        // An ordinary cell keeps its style and stays stored, just without value or
                        // formula.
                        cell.value = Value();
                    }
                }
            }
            auto writable = sheet_by_index_or_err(ctx.workbook, s);
            if (!writable.ok()) return std::move(writable).error();
            Sheet& sheet = **writable;
            for (PlacedCell& placed : cells) {
                switch (kind) {
                    case ClearKind::All:
                        remove_cell_and_picture(sheet, placed.row, placed.col);
                        break;
                    case ClearKind::Contents:
                        set_cell_at(sheet, placed.row, placed.col, std::move(placed.cell));
                        break;
                    case ClearKind::Formats:
                        // Only the style is reset, to id 0; the value and formula in the copy go
                        // back as they were.
                        placed.cell.style = 0;
                        sheet.cells.set(placed.row, placed.col, std::move(placed.cell));
                        break;
                    // Nothing to write back: these are held on the sheet apart from the cells and
                    // are erased by area below.
                    case ClearKind::Comments:
                    case ClearKind::Hyperlinks:
                        break;
                }
            }
            if (kind == ClearKind::Comments || kind == ClearKind::All) erase_cells_in(sheet.comments, area);
            if (kind == ClearKind::Hyperlinks || kind == ClearKind::All) erase_cells_in(sheet.hyperlinks, area);
            if (kind == ClearKind::Formats || kind == ClearKind::All) {
                const std::size_t before = sheet.merges.size();
                // Only merges lying wholly in the area go: clearing A1:C3 drops a merge of A1:B2
                // but keeps one of C3:D4.
                std::erase_if(sheet.merges, [&](const RangeRef& m) { return RangeRef::contains_range(area, m); });
                // A formula from A1 to the area's corner showing #SPILL! may
                // have been blocked by a merge removed: recalculate them all.
                const RangeRef upto{{0, 0}, area.end};
                // The size shows whether a merge went. If none did, or no spill error is found,
                // the wider walk is skipped and only the area's own cells are listed as changed.
                if (sheet.merges.size() != before && first_spill_error_cell(sheet, upto)) {
                    sheet.cells.for_each_in_range(upto, [&](std::uint32_t row, std::uint32_t col, const Cell&) {
                        ctx.changed_cells.push_back(ChangedCell{s, row, col});
                        return true;
                    });
                }
            }
        }
        return kg::Json(nullptr);
    });
}

}  // namespace

// The commands differ only in the kind they pass; arguments, errors and the null answer are the
// same for all five.
CmdResult cmd_edit_clear_all(Engine& engine, kg::Json args) { return clear_ranges(engine, args, ClearKind::All); }
CmdResult cmd_edit_clear_contents(Engine& engine, kg::Json args) {
    return clear_ranges(engine, args, ClearKind::Contents);
}
CmdResult cmd_edit_clear_comments(Engine& engine, kg::Json args) {
    return clear_ranges(engine, args, ClearKind::Comments);
}
CmdResult cmd_edit_clear_hyperlinks(Engine& engine, kg::Json args) {
    return clear_ranges(engine, args, ClearKind::Hyperlinks);
}
CmdResult cmd_edit_clear_formats(Engine& engine, kg::Json args) {
    return clear_ranges(engine, args, ClearKind::Formats);
}

}  // namespace kg::sheet
