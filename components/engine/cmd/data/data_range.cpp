/*
 * Settles which cells a list command works on, and answers the questions that follow: whether the
 * top row is a header, which column an argument means, and whether sheet protection forbids the
 * action. The functions keep no state and only read the engine's active document. A command
 * resolves its range first, since header detection and numeric column arguments are both relative
 * to that range.
 */
#include "components/engine/cmd/data/data_range.h"

#include <algorithm>

#include "components/engine/cmd/support/cells/region.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/protection.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {

kg::Result<RangeRef, CmdError> resolve_data_range(const Engine& engine, const kg::Json& args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    // An explicit range wins over everything else, but only after the check for a workbook and a
    // valid active sheet, so a successful result also tells the caller that both exist.
    if (args.is_object() && args.contains("range")) return arg_single_range(engine, args);
    const Sheet& sheet = doc->workbook->sheet(doc->workbook->active_sheet);
    const CellRef active = doc->selection.active_cell;
    if (const Table* table = find_table_at(sheet, active.row, active.col)) return table_filter_range(*table);
    // With several selected ranges the last one counts. Cutting it to the used range keeps a
    // whole-column selection small: B:B on a sheet used in A1:D20 becomes B1:B20. A selection
    // wholly outside the used range comes back uncut.
    const RangeRef primary = doc->selection.ranges.empty() ? RangeRef::cell(active) : doc->selection.ranges.back();
    if (primary.start != primary.end) {
        const std::optional<RangeRef> used = sheet_used_range(sheet);
        if (!used) return RangeRef::cell(active);
        if (const std::optional<RangeRef> cut = range_intersection(primary, *used)) return *cut;
        return primary;
    }
    return current_region(sheet, active.row, active.col);
}

bool detect_header_row(const Workbook& workbook, const Sheet& sheet, const RangeRef& range) {
    if (const Table* table = find_table_at(sheet, range.start.row, range.start.col)) return table->header_row;
    if (range.start.row == range.end.row) return false;
    const std::uint32_t r0 = range.start.row;
    const std::uint32_t r1 = r0 + 1;
    const auto bold = [&](std::uint32_t row, std::uint32_t col) {
        return workbook.styles.get(effective_style_id(sheet, row, col)).font.bold;
    };
    for (std::uint64_t c = range.start.col; c <= range.end.col; ++c) {
        const auto col = static_cast<std::uint32_t>(c);
        const Value top = cell_value_at(sheet, r0, col);
        const Value below = cell_value_at(sheet, r1, col);
        // Text over an empty cell proves nothing, so that column falls through to the bold test.
        if (top.is_text() && !below.is_text() && !below.is_empty()) return true;
        if (bold(r0, col) != bold(r1, col)) return true;
    }
    return false;
}

std::optional<std::uint32_t> column_arg(const kg::Json& value, std::uint32_t first) {
    if (value.is_string()) {
        std::string_view text = value.get_ref<const std::string&>();
        while (!text.empty() && text.front() == '$') text.remove_prefix(1);
        return parse_column_letters(text);
    }
    if (value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0)) {
        const std::uint64_t offset = value.get<std::uint64_t>();
        // The offset is tested alone first, so the sum cannot wrap. With `first` 2, offset 1 gives
        // column 3.
        if (offset > kLastCol || first + offset > kLastCol) return std::nullopt;
        return static_cast<std::uint32_t>(first + offset);
    }
    return std::nullopt;
}

std::optional<CmdError> protection_refusal(const Engine& engine, ListAction action) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return std::nullopt;
    const std::optional<SheetProtection>& protection = doc->workbook->sheet(doc->workbook->active_sheet).protection;
    if (!protection) return std::nullopt;
    // SetAutoFilter falls through to false, so any protection refuses it.
    const bool allowed = action == ListAction::Sort            ? protection->sort
                         : action == ListAction::UseAutoFilter ? protection->autofilter
                                                               : false;
    if (allowed) return std::nullopt;
    return CmdError::msg("The cell or chart you're trying to change is on a protected sheet.");
}

}  // namespace kg::sheet
