/*
 * Applies a style change to a selection, the change being a function that turns an old style id
 * into a new one. format_selection reads the sheet and ranges from the arguments, checks
 * protection, and passes them to edit_txn_format_cells, which handles all ranges in one
 * transaction. Whole columns and rows change their line styles and the cells stored in them; other
 * ranges are changed cell by cell. The ranges share one table of remapped ids.
 * edit_txn_format_cells does not check protection itself, so code that calls it directly has to
 * ask formatting_refusal first.
 */
#include "components/engine/cmd/format/style_application.h"

#include <unordered_map>

#include "components/engine/cmd/support/styles/style_args.h"
#include "components/engine/io/json_values.h"
#include "components/engine/io/style_from_json.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr const char* kProtectedSheetText = "The cell or chart you're trying to change is on a protected sheet.";

// Old style id -> new style id for one run: each distinct old style is
// derived and interned once.
class StyleRemap {
public:
    // Both arguments are kept by reference and must outlive the remap.
    StyleRemap(StyleTable& table, const StyleDerivation& derive) : table_(table), derive_(derive) {}
    // The result is reused for each later cell with the same old style, so a derivation may depend
    // on the style but not on the cell's position.
    std::uint32_t operator()(std::uint32_t old_id) {
        auto [it, vacant] = style_remap_entry(map_, old_id);
        if (vacant) it->second = derive_(table_, old_id);
        return it->second;
    }

private:
    StyleTable& table_;
    const StyleDerivation& derive_;
    StyleRemapTable map_;
};

// Formats a bounded range through each cell's effective style. Its rows are queued for refitting
// even if no style changes, but a range taller than kMaxRowsRefitted queues none.
std::optional<CmdError> format_ordinary_range(EditContext& ctx, std::uint32_t s, const RangeRef& range,
                                              StyleRemap& remap) {
    if (range.row_count() <= kMaxRowsRefitted) {
        for (std::uint32_t row = range.start.row; row <= range.end.row; ++row) ctx.rows_to_fit.push_back(RowToFit{s, row});
    }
    // For a sheet index out of range, cells count as style 0, and the first change then goes to
    // sheet_by_index_or_err, whose error is returned.
    const bool have_sheet = s < ctx.workbook.sheet_count();
    Sheet* target = nullptr;  // taken for writing at the first change
    for (std::uint32_t row = range.start.row; row <= range.end.row; ++row) {
        for (std::uint32_t col = range.start.col; col <= range.end.col; ++col) {
            // Once the sheet is taken for writing, styles are read from that same sheet, so
            // earlier writes are seen. A cell in two overlapping ranges is thus derived twice, the
            // second time from its new style.
            const std::uint32_t old_id =
                !have_sheet ? 0 : effective_style_id(target != nullptr ? *target : ctx.workbook.sheet(s), row, col);
            const std::uint32_t new_id = remap(old_id);
            if (new_id == old_id) continue;
            if (target == nullptr) {
                auto writable = sheet_by_index_or_err(ctx.workbook, s);
                if (!writable.ok()) return std::move(writable).error();
                target = *writable;
            }
            set_cell_style_at(*target, row, col, new_id);
        }
    }
    return std::nullopt;
}

// Formats whole columns or rows without visiting their empty cells. Stored cells carry a style of
// their own, so changing the line style alone would not reach them.
std::optional<CmdError> format_whole_lines(EditContext& ctx, std::uint32_t s, const RangeRef& range, bool columns,
                                           StyleRemap& remap) {
    auto writable = sheet_by_index_or_err(ctx.workbook, s);
    if (!writable.ok()) return std::move(writable).error();
    Sheet& sheet = **writable;
    LineMap& lines = columns ? sheet.cols : sheet.rows;
    const std::uint32_t first = columns ? range.start.col : range.start.row;
    const std::uint32_t last = columns ? range.end.col : range.end.row;
    // The end test follows the body, so the last line is included and the index is not advanced
    // past it. A line without a style starts from style 0.
    for (std::uint32_t i = first;; ++i) {
        LineInfo& info = lines[i];
        info.style = remap(info.style.value_or(0));
        if (i == last) break;
    }
    // The positions and styles are collected first, because set_cell_style_at would otherwise
    // change the cells while they are being walked. The copies leave the value empty, as only the
    // style is used.
    std::vector<PlacedCell> stored;
    sheet.cells.for_each_in_range(range, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
        stored.push_back(PlacedCell{row, col, Cell{Value(), nullptr, cell.style}});
        return true;
    });
    for (const PlacedCell& placed : stored) {
        set_cell_style_at(sheet, placed.row, placed.col, remap(placed.cell.style));
        // Only rows with stored cells are queued, once per cell, so a row with three stored cells
        // appears three times.
        ctx.rows_to_fit.push_back(RowToFit{s, placed.row});
    }
    return std::nullopt;
}

}  // namespace

// Returns the slot for an old id, and true if it was just added; the caller must then replace its
// placeholder 0. Growing the table can invalidate iterators from earlier calls, so use each one
// before asking for the next.
std::pair<StyleRemapTable::iterator, bool> style_remap_entry(StyleRemapTable& table, std::uint32_t old_id) {
    const auto found = table.find(old_id);
    if (found != table.end()) return {found, false};
    // Room for one more first, so that filling the slot never rehashes.
    if (static_cast<float>(table.size() + 1) > static_cast<float>(table.bucket_count()) * table.max_load_factor()) {
        table.reserve(table.size() + 1);
    }
    return {table.try_emplace(old_id, 0).first, true};
}

CmdResult edit_txn_format_cells(Engine& engine, const std::vector<RangeRef>& ranges, std::uint32_t sheet,
                               const StyleDerivation& derive, const WorkbookChange& also_change) {
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        StyleRemap remap(ctx.workbook.styles, derive);
        for (const RangeRef& range : ranges) {
            std::optional<CmdError> failed;
            // Columns are tested first, so a range that counts as both whole columns and whole
            // rows is formatted by columns.
            if (range.is_whole_columns()) {
                failed = format_whole_lines(ctx, sheet, range, true, remap);
            } else if (range.is_whole_rows()) {
                failed = format_whole_lines(ctx, sheet, range, false, remap);
            } else {
                // The limit applies to each range, not to their sum, and a range of exactly that
                // many cells is still accepted.
                if (range.row_count() * range.col_count() > kMaxCellsFormattedOneByOne)
                    return CmdError::invalid_params("format", "selection too large to format cell by cell");
                failed = format_ordinary_range(ctx, sheet, range, remap);
            }
            if (failed) return std::move(*failed);
        }
        // Runs inside the same transaction, after all ranges have succeeded; a failed range
        // returns before it.
        if (also_change) also_change(ctx.workbook);
        return kg::Json();
    });
}

// An empty result means formatting may go ahead. A sheet index out of range also gives an empty
// result, so it is left to the later steps to reject.
std::optional<CmdError> formatting_refusal(const Engine& engine, std::uint32_t sheet) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    if (sheet < wb.sheet_count()) {
        const auto& protection = wb.sheet(sheet).protection;
        if (protection && !protection->format_cells) return CmdError::msg(kProtectedSheetText);
    }
    return std::nullopt;
}

// The first failure is the one reported, in the order sheet, ranges, protection.
kg::Result<FormatTarget, CmdError> format_target(const Engine& engine, const kg::Json& args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto ranges = arg_ranges(engine, args);
    if (!ranges.ok()) return std::move(ranges).error();
    if (auto refusal = formatting_refusal(engine, *sheet)) return std::move(*refusal);
    return FormatTarget{*sheet, std::move(*ranges)};
}

CmdResult format_selection(Engine& engine, const kg::Json& args, const StyleDerivation& derive,
                           const WorkbookChange& also_change) {
    auto target = format_target(engine, args);
    if (!target.ok()) return std::move(target).error();
    return edit_txn_format_cells(engine, target->ranges, target->sheet, derive, also_change);
}

kg::Result<Style, CmdError> active_cell_style(const Engine& engine) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    if (wb.active_sheet >= wb.sheet_count()) return CmdError::no_workbook();
    const CellRef at = doc->selection.active_cell;
    return wb.styles.get(effective_style_id(wb.sheet(wb.active_sheet), at.row, at.col));
}

// The patch is laid over the style's JSON form, and the result is read back as a style. If it
// cannot be read, the style stays as it was and no error is reported.
std::uint32_t derive_style_format_cells(StyleTable& table, std::uint32_t id, const kg::Json& patch) {
    return table.derive_style(id, [&patch](Style& style) {
        auto merged = io::style_from_json_value(json_deep_merge(io::style_to_json(style), patch));
        if (merged.ok()) style = std::move(*merged);
    });
}

}  // namespace kg::sheet
