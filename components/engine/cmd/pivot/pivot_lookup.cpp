// Finding the PivotTable a pivot command works on, and the `replace`
// argument every report-writing command reads.
#include <algorithm>
#include <limits>
#include <string>

#include "base/unicode_text.h"
#include "components/engine/cmd/pivot/pivot_commands.h"
#include "components/engine/cmd/pivot/pivot_items.h"
#include "components/engine/cmd/pivot/pivot_source.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet {
namespace {

// Whether `wanted` names `pivot`: a text by name (ASCII case folding only,
// no trimming), a non-negative integer by id; anything else names nothing.
bool pivot_matches(const PivotTable& pivot, const kg::Json& wanted) {
    if (wanted.is_string()) return ascii_iequals(pivot.name, wanted.get_ref<const std::string&>());
    // Unsigned numbers are tested first, so ids above the signed range still compare correctly. A
    // signed number is checked for being negative before the cast, which would otherwise turn -1
    // into 18446744073709551615.
    if (wanted.is_number_unsigned()) return wanted.get<std::uint64_t>() == pivot.id;
    if (wanted.is_number_integer()) {
        const std::int64_t n = wanted.get<std::int64_t>();
        return n >= 0 && static_cast<std::uint64_t>(n) == pivot.id;
    }
    return false;
}

// Names can repeat; the first match in the sheet's own order wins.
std::optional<std::size_t> find_on_sheet(const Sheet& sheet, const kg::Json& wanted) {
    for (std::size_t i = 0; i < sheet.pivots.size(); ++i) {
        if (pivot_matches(sheet.pivots[i], wanted)) return i;
    }
    return std::nullopt;
}

}  // namespace

// An explicit argument is searched for on the active sheet first and then on the others in
// workbook order, so a duplicate name resolves to the table nearest the user. A missing or null
// argument falls back to the selection, and then only the active sheet counts.
kg::Result<PivotAddress, CmdError> resolve_pivot_arg(const Engine& engine, const kg::Json& args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    const std::uint32_t active = wb.active_sheet;
    const auto given = args.is_object() ? args.find("pivot") : args.end();
    if (args.is_object() && given != args.end() && !given->is_null()) {
        const kg::Json& wanted = *given;
        if (active < wb.sheet_count()) {
            if (const auto at = find_on_sheet(wb.sheet(active), wanted)) return PivotAddress{active, *at};
        }
        for (std::uint32_t s = 0; s < wb.sheet_count(); ++s) {
            if (s == active) continue;
            if (const auto at = find_on_sheet(wb.sheet(s), wanted)) return PivotAddress{s, *at};
        }
        // Text appears in the message as it was given; other values are shown as compact JSON, so
        // a number or an object is readable too.
        const std::string shown = wanted.is_string() ? wanted.get<std::string>() : dump_compact(wanted);
        return CmdError::invalid_params_owned("pivot", "no PivotTable `" + shown + "`");
    }
    if (active >= wb.sheet_count()) return CmdError::no_workbook();
    const std::vector<PivotTable>& pivots = wb.sheet(active).pivots;
    if (pivots.empty()) return CmdError::unavailable({}, "select a cell in a PivotTable (or pass `pivot`)");
    const CellRef cell = doc->selection.active_cell;
    for (std::size_t i = 0; i < pivots.size(); ++i) {
        if (pivots[i].last_range && pivots[i].last_range->contains(cell)) return PivotAddress{active, i};
    }
    // The active cell lies in no recorded report range, so the last table on the sheet is taken.
    return PivotAddress{active, pivots.size() - 1};
}

// Only a JSON true counts. The number 1, the text true and a missing key all mean no, so nothing
// is overwritten by a loosely typed argument.
bool pivot_replace_arg(const kg::Json& args) {
    if (!args.is_object()) return false;
    const auto it = args.find("replace");
    return it != args.end() && it->is_boolean() && it->get<bool>();
}

bool name_equals(std::string_view candidate, std::string_view wanted) { return candidate == wanted; }

// Judges whether a column is useful for grouping rows: it needs at least one item and no more than
// 1000.
bool is_row_field_candidate(const Workbook& workbook, const PivotSource& source, std::size_t column,
                            const std::vector<bool>& excluded) {
    constexpr std::size_t kMaxCategoryItems = 1000;
    if (column < excluded.size() && excluded[column]) return false;
    // One item more than the limit is requested, so a column with exactly 1000 items can be told
    // from one with more.
    const std::size_t items =
        pivot_field_items(workbook, source, column, PivotDateGroup::None, kMaxCategoryItems + 1).size();
    const std::size_t records = std::max<std::size_t>(1, source.records.size());
    // From three records on, some item must repeat: 5 items in 5 records are refused, as each
    // group would hold one record. With 2 records, 2 items are accepted.
    return items >= 1 && items <= kMaxCategoryItems && (records < 3 || items < records);
}

CmdError no_such_sheet_error() { return CmdError::msg("There's no such sheet."); }

}  // namespace kg::sheet
