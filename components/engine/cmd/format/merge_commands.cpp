// The merge commands: Merge & Center, Merge Across, Merge Cells and
// Unmerge. A merge keeps its top-left cell's content and empties the other
// cells (their styles stay); every merge overlapping a selected range is
// removed first, so merges never overlap. Merge & Center unmerges instead
// when every selected range already is exactly a merge.
#include <algorithm>
#include <string_view>

#include "components/engine/cmd/format/format_commands.h"
#include "components/engine/cmd/format/style_application.h"
#include "components/engine/cmd/support/cells/cell_scans.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/style_derivations.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Rectangles above this many cells are merged without emptying their cells.
constexpr std::uint64_t kMaxCellsEmptied = 1'000'000;

enum class MergeMode : std::uint8_t { Center, Across, Cells, Unmerge };

// The rectangle's cells other than its anchor cover a cell of a multi-cell
// array formula other than the formula's own cell. The array's other cells
// are not stored, so the transaction's check cannot see them emptied.
bool empties_part_of_array(const Sheet& sheet, const RangeRef& rect) {
    for (const auto& [anchor, extent] : sheet.spill_anchors) {
        (void)extent;
        const Cell* owner = sheet.cells.get(anchor.row, anchor.col);
        if (owner == nullptr || !owner->formula || !owner->formula->array) continue;
        const RangeRef& array = *owner->formula->array;
        const std::optional<RangeRef> common = range_intersection(array, rect);
        if (!common) continue;
        std::uint64_t spared = 0;
        if (common->contains(rect.start)) ++spared;
        if (common->contains(array.start) && array.start != rect.start) ++spared;
        if (common->row_count() * common->col_count() > spared) return true;
    }
    return false;
}

std::optional<CmdError> empty_rectangle(Sheet& sheet, std::uint32_t s, const RangeRef& rect,
                                        std::vector<ChangedCell>& pending) {
    if (empties_part_of_array(sheet, rect)) return CmdError::msg("You can't change part of an array.");
    if (!first_other_cell(sheet, rect, rect.start)) return std::nullopt;  // only the anchor is stored
    std::vector<PlacedCell> stored;
    sheet.cells.for_each_in_range(rect, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
        if (row != rect.start.row || col != rect.start.col) stored.push_back(PlacedCell{row, col, Cell{Value(), nullptr, cell.style}});
        return true;
    });
    for (PlacedCell& placed : stored) {
        set_cell_at(sheet, placed.row, placed.col, std::move(placed.cell));
        pending.push_back(ChangedCell{s, placed.row, placed.col});
    }
    return std::nullopt;
}

// The merge transaction: every merge overlapping a selected range removed,
// then (but for unmerging) the new merges made and their other cells emptied.
CmdResult edit_txn_merge_cells(Engine& engine, const std::vector<RangeRef>& ranges, std::uint32_t s, MergeMode mode) {
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        std::vector<RangeRef> affected = ranges;
        std::vector<ChangedCell> pending;
        for (const RangeRef& range : ranges) {
            auto writable = sheet_by_index_or_err(ctx.workbook, s);
            if (!writable.ok()) return std::move(writable).error();
            Sheet& sheet = **writable;
            const std::vector<RangeRef> overlapping = merges_overlapping(sheet.merges, range);
            affected.insert(affected.end(), overlapping.begin(), overlapping.end());
            std::erase_if(sheet.merges, [&](const RangeRef& m) { return range_intersection(m, range).has_value(); });
            if (mode == MergeMode::Unmerge) continue;
            if (mode == MergeMode::Across) {
                if (range.start.col == range.end.col) continue;
                for (std::uint32_t row = range.start.row;; ++row) {
                    const RangeRef line{{row, range.start.col}, {row, range.end.col}};
                    sheet.merges.push_back(line);
                    if (line.col_count() <= kMaxCellsEmptied) {
                        if (auto refused = empty_rectangle(sheet, s, line, pending)) return std::move(*refused);
                    }
                    if (row == range.end.row) break;
                }
                continue;
            }
            if (range.start != range.end) sheet.merges.push_back(range);
            if (range.row_count() * range.col_count() <= kMaxCellsEmptied) {
                if (auto refused = empty_rectangle(sheet, s, range, pending)) return std::move(*refused);
            }
        }
        // The cells of every affected rectangle and the spilled arrays over
        // them are recalculated; so is every cell from A1 to the rectangle's
        // corner when one there shows #SPILL!, as a merge changed may have
        // blocked or freed its array's place.
        if (s < ctx.workbook.sheet_count()) {
            const Sheet& sheet = ctx.workbook.sheet(s);
            for (const RangeRef& rect : affected) {
                for (const auto& [anchor, extent] : sheet.spill_anchors) {
                    if (range_intersection(extent, rect)) pending.push_back(ChangedCell{s, anchor.row, anchor.col});
                }
                const RangeRef upto{{0, 0}, rect.end};
                const RangeRef& recalculated = first_spill_error_cell(sheet, upto) ? upto : rect;
                sheet.cells.for_each_in_range(recalculated, [&](std::uint32_t row, std::uint32_t col, const Cell&) {
                    pending.push_back(ChangedCell{s, row, col});
                    return true;
                });
            }
        }
        std::sort(pending.begin(), pending.end());
        pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
        ctx.changed_cells.insert(ctx.changed_cells.end(), pending.begin(), pending.end());
        return kg::Json();
    });
}

// Every range is exactly one of the sheet's merges.
bool all_exactly_merged(const Engine& engine, std::uint32_t s, const std::vector<RangeRef>& ranges) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr || s >= doc->workbook->sheet_count()) return false;
    const std::vector<RangeRef>& merges = doc->workbook->sheet(s).merges;
    return std::all_of(ranges.begin(), ranges.end(), [&](const RangeRef& r) {
        return std::find(merges.begin(), merges.end(), r) != merges.end();
    });
}

// The merge step: the sheet and ranges read, a protected sheet that does not
// allow formatting cells refused before anything changes (merging and
// unmerging are formatting), then the merge itself.
CmdResult merge_cells_checked(Engine& engine, const kg::Json& args, MergeMode mode) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto ranges = arg_ranges(engine, args);
    if (!ranges.ok()) return std::move(ranges).error();
    if (engine.active_document() == nullptr) return CmdError::no_workbook();
    if (auto refusal = formatting_refusal(engine, *sheet)) return std::move(*refusal);
    return edit_txn_merge_cells(engine, *ranges, *sheet, mode);
}

CmdResult cmd_home_merge(Engine& engine, const kg::Json& args, MergeMode mode) {
    // Merge & Center on ranges that are each merged already unmerges them,
    // without centring.
    if (mode == MergeMode::Center) {
        auto sheet = arg_sheet_index(engine, args);
        auto ranges = arg_ranges(engine, args);
        if (sheet.ok() && ranges.ok() && all_exactly_merged(engine, *sheet, *ranges)) mode = MergeMode::Unmerge;
    }
    auto merged = merge_cells_checked(engine, args, mode);
    if (!merged.ok() || mode != MergeMode::Center) return merged;
    return format_selection(engine, args, [](StyleTable& t, std::uint32_t id) { return derive_style_merge(t, id); });
}

}  // namespace

CmdResult cmd_home_merge_center(Engine& engine, kg::Json args) { return cmd_home_merge(engine, args, MergeMode::Center); }
CmdResult cmd_home_merge_across(Engine& engine, kg::Json args) { return cmd_home_merge(engine, args, MergeMode::Across); }
CmdResult cmd_home_merge_cells(Engine& engine, kg::Json args) { return cmd_home_merge(engine, args, MergeMode::Cells); }
CmdResult cmd_home_unmerge_cells(Engine& engine, kg::Json args) {
    return cmd_home_merge(engine, args, MergeMode::Unmerge);
}

}  // namespace kg::sheet
