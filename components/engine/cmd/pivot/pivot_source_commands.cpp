// Which source a command names (`source`/`range`, else the table or region
// at the selection), and pointing a PivotTable at another source.
#include <string>

#include "base/unicode_text.h"
#include "components/engine/cmd/pivot/pivot_commands.h"
#include "components/engine/cmd/pivot/pivot_fields.h"
#include "components/engine/cmd/pivot/pivot_items.h"
#include "components/engine/cmd/pivot/pivot_placement.h"
#include "components/engine/cmd/pivot/pivot_source.h"
#include "components/engine/cmd/support/cells/region.h"
#include "components/engine/cmd/support/charts/chart_series.h"
#include "components/engine/cmd/support/names/name_text.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Writes the active sheet's name into the text, because the text is later read with the
// PivotTable's own sheet as default, which may be another one. The active sheet index must be
// valid.
std::string qualified_range(const Workbook& wb, const RangeRef& range) {
    return series_range_text(quote_sheet_name_for_ref(wb.sheet(wb.active_sheet).name), range);
}

// Removes the fields of one axis list that the new source lacks, each
// name appended to `dropped` (the value level's position follows).
void keep_pivot_fields_in_source(PivotTable& pivot, std::vector<PivotField>& fields,
                              const std::vector<std::string>& names, kg::Json& dropped) {
    // The index advances only past a kept field. With A, B, C against a source of A and C, B is
    // removed at index 1 and C is then checked at that same index. `fields` must be one of the
    // lists of `pivot` itself.
    for (std::size_t i = 0; i < fields.size();) {
        if (position_ci_pivot(names, fields[i].source_col)) {
            ++i;
            continue;
        }
        // Recorded before the removal, while the entry still exists.
        dropped.push_back(fields[i].source_col);
        remove_axis_entry(pivot, fields, i);
    }
}

// The same for the value and filter entries.
template <class Entry>
void keep_pivot_fields_in_source(std::vector<Entry>& entries, const std::vector<std::string>& names, kg::Json& dropped) {
    // The predicate runs once per entry, so each removed entry is reported exactly once.
    std::erase_if(entries, [&](const Entry& e) {
        if (position_ci_pivot(names, e.source_col)) return false;
        dropped.push_back(e.source_col);
        return true;
    });
}

}  // namespace

// Returns text, not a rectangle, and doesn't check that it resolves; read_pivot_source does that.
// `source` wins over `range`, and blank text counts as not given and falls through to the
// selection.
kg::Result<std::string, CmdError> resolve_pivot_source(const Engine& engine, const kg::Json& args) {
    auto given = arg_str(args, "source");
    if (!given) given = arg_str(args, "range");
    const OpenWorkbook* doc = engine.active_document();
    if (given) {
        std::string_view text = trim_unicode_space(*given);
        if (!text.empty()) {
            if (doc == nullptr) return CmdError::no_workbook();
            while (!text.empty() && text.front() == '=') text.remove_prefix(1);
            const Workbook& wb = *doc->workbook;
            if (text.find('!') != std::string_view::npos) return std::string(text);
            // A bare range such as A1:C9 is tied to the active sheet here. Anything else without a
            // sheet, such as a table name or a defined name, is passed on unchanged.
            if (const auto range = parse_range_ref(text); range && wb.active_sheet < wb.sheet_count()) {
                return qualified_range(wb, *range);
            }
            return std::string(text);
        }
    }
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    if (wb.active_sheet >= wb.sheet_count()) return CmdError::no_workbook();
    const Sheet& sheet = wb.sheet(wb.active_sheet);
    const CellRef active = doc->selection.active_cell;
    for (const Table& table : sheet.tables) {
        // The name is returned and not the range, so each later read takes the table's extent at
        // that time.
        if (table.range.contains(active)) return table.name;
    }
    const RangeRef selected = primary_range(doc->selection);
    RangeRef candidate = selected;
    // A selection of several cells is taken as chosen, less the part outside the used cells:
    // A1:C100 on a sheet used in A1:B10 gives A1:B10. Without any overlap it stays whole. A single
    // cell stands for the region around it.
    if (selected.row_count() > 1 || selected.col_count() > 1) {
        if (const auto used = sheet_used_range(sheet)) {
            if (const auto both = range_intersection(*used, selected)) candidate = *both;
        }
    } else {
        candidate = current_region(sheet, active.row, active.col);
    }
    if (candidate.row_count() == 1 && candidate.col_count() == 1 &&
        cell_value_at(sheet, candidate.start.row, candidate.start.col).is_empty()) {
        return CmdError::msg("The reference isn't valid. Select a cell in a range with labeled columns, or pass `source`.");
    }
    return qualified_range(wb, candidate);
}

namespace {

// The edit body of pivot.changeSource: the fields the new source lacks
// dropped, the source replaced and the report written again.
CmdResult edit_txn_pivot_change_source(EditContext& ctx, const PivotAddress& at, const std::string& text,
                                       const std::vector<std::string>& names, bool replace) {
    Workbook& wb = ctx.workbook;
    // The address was resolved before the edit began, so it is tested against the workbook being
    // edited.
    if (at.sheet >= wb.sheet_count() || at.index >= wb.sheet(at.sheet).pivots.size()) {
        return CmdError::msg("There's no such PivotTable.");
    }
    // Fields are dropped from a copy, so the stored definition changes in one step, once all four
    // lists fit the new source.
    PivotTable copy = wb.sheet(at.sheet).pivots[at.index];
    if (const auto current = read_pivot_source(wb, copy.source, at.sheet); !current) {
        return CmdError::msg(current.error());
    }
    copy.source = text;
    kg::Json dropped = kg::Json::array();
    keep_pivot_fields_in_source(copy, copy.rows, names, dropped);
    keep_pivot_fields_in_source(copy, copy.columns, names, dropped);
    keep_pivot_fields_in_source(copy.values, names, dropped);
    keep_pivot_fields_in_source(copy.filters, names, dropped);
    auto sheet = sheet_by_index_or_err(wb, at.sheet);
    if (!sheet) return sheet.error();
    (*sheet)->pivots[at.index] = std::move(copy);
    // Gets only the PivotTable's address, so the new definition has to be stored before this call.
    const auto written = write_pivot_report(wb, at.sheet, at.index, replace);
    if (!written) return CmdError::msg(written.error());
    ctx.full_recalc = true;
    return kg::Json{{"source", text}, {"dropped", std::move(dropped)}, {"range", range_ref_to_a1(*written)}};
}

}  // namespace

CmdResult cmd_pivot_change_source(Engine& engine, kg::Json args) {
    constexpr std::string_view kCommand = "pivot.changeSource";
    // Without either argument resolve_pivot_source would fall back to the selection, and the
    // PivotTable would be pointed at whatever surrounds the active cell.
    if (!arg_str(args, "source") && !arg_str(args, "range")) {
        return CmdError::invalid_params(kCommand, "missing `source`");
    }
    const auto text = resolve_pivot_source(engine, args);
    if (!text) return text.error();
    const auto at = resolve_pivot_arg(engine, args);
    if (!at) return at.error();
    // Read before the edit starts, so a source that can't be used is refused without opening a
    // transaction. It also supplies the field names that decide what is dropped. The default sheet
    // is the PivotTable's, not the active one.
    const auto fresh = read_pivot_source(*engine.active_document()->workbook, *text, at->sheet);
    if (!fresh) return CmdError::msg(fresh.error());
    const bool replace = pivot_replace_arg(args);
    return run_edit_transaction(engine,
                                [&](EditContext& ctx) { return edit_txn_pivot_change_source(ctx, *at, *text, fresh->names, replace); });
}

}  // namespace kg::sheet
