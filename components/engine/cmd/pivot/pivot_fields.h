// Placing fields in a PivotTable's areas (rows, columns, values, filters)
// by the rules every pivot command shares, and the field lists of
// insert.pivotTable. Works on the PivotTable record and the field facts of
// its source; the report is built elsewhere (pivot_report.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/unicode_text.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/workbook/pivots.h"

namespace kg::sheet {

// What the field rules need of a pivot source: one unique name per source
// column, left to right, and per column whether it is numeric (some value,
// every value a number) and whether it holds dates (numeric with a date or
// time format).
struct PivotSourceFields {
    std::vector<std::string> names;
    std::vector<bool> numeric;
    std::vector<bool> dates;
};

enum class PivotArea : std::uint8_t { Rows, Columns, Values, Filters };

// Removes every entry (value or filter) whose `source_col` equals `name`,
// ASCII case-insensitively; the others keep their order.
template <class Entry>
void remove_pivot_entries_named(std::vector<Entry>& list, std::string_view name) {
    std::erase_if(list, [&](const Entry& e) { return kg::ascii_iequals(e.source_col, name); });
}
// The same for filter entries without a selection only.
inline void remove_pivot_entries_named_plain(std::vector<PivotFilter>& list, std::string_view name) {
    std::erase_if(list, [&](const PivotFilter& f) { return kg::ascii_iequals(f.source_col, name) && !f.selected; });
}
// The `date_group` of the field's first entry among the row fields, else
// among the column fields (ASCII case-insensitive); none on neither axis.
std::optional<PivotDateGroup> field_date_group_by_name(const PivotTable& pivot, std::string_view name);
// Some entry's `source_col` equals `name`, ASCII case-insensitively.
template <class Entry>
bool pivot_name_list_contains_ci(const std::vector<Entry>& list, std::string_view name) {
    return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return kg::ascii_iequals(e.source_col, name); });
}

// The first of base + n for n in [first, end) that no value field but
// `except` shows as its name (ASCII case ignored); none when all are taken.
std::optional<std::string> unique_value_field_name(std::string_view base, std::uint32_t first, std::uint32_t end,
                                                   std::span<const PivotValue> values, std::optional<std::size_t> except);

// "sum", "count"/"counta", "average"/"avg"/"mean", ... (ASCII case-insensitive).
std::optional<PivotFunc> parse_pivot_func(std::string_view text);
// "year(s)", "quarter(s)", "month(s)", "day(s)"; "none"/"ungroup" give None;
// anything else is unknown.
std::optional<PivotDateGroup> parse_date_group(std::string_view text);
// "Sum of Sales", "StdDevp of Sales", ...
std::string default_value_caption(PivotFunc func, std::string_view field);
// The caption, or the caption with 2, 3, ... 9999 appended, so no other
// value field (the one at `skip` aside) has it.
std::string unique_value_caption(const PivotTable& pivot, const std::string& caption,
                                 std::optional<std::size_t> skip = std::nullopt);
// The first calculated field whose name equals the trimmed name, ignoring
// ASCII case.
const PivotCalcField* lookup_calc_field(const PivotTable& pivot, std::string_view name);
// The source's own spelling of a field (ASCII case-insensitive), or a
// calculated field's name when no source field has it.
kg::Result<std::string, CmdError> resolve_pivot_field_name(std::string_view command, const PivotTable& pivot,
                                                           const PivotSourceFields& source, std::string_view name);

struct PivotFieldRequest {
    std::string name;
    PivotArea area = PivotArea::Rows;
    std::optional<PivotFunc> func;
    std::optional<std::string> caption;
    std::optional<std::uint32_t> position;
};
// Places the field (moving it when it stands in another axis list); the
// command id names the parameter of its invalid-parameter errors.
kg::Result<bool, CmdError> add_pivot_field(std::string_view command, PivotTable& pivot,
                                           const PivotSourceFields& source, const PivotFieldRequest& request);

// One area's list of insert.pivotTable: names, or {field, func?, name?,
// group?}; a date grouping applies to rows and columns of date fields.
kg::Result<bool, CmdError> parse_pivot_table_args(PivotTable& pivot, const PivotSourceFields& source,
                                                  std::string_view area, const kg::Json& list);

// Inserts into a rows or columns list at the position (appended when there
// is none or it is past the end), keeping the values pseudo-field where it
// stood relative to the other fields.
void insert_axis_entry(PivotTable& pivot, std::vector<PivotField>& list, PivotField field,
                       std::optional<std::uint32_t> position);
// Removes list[at] (a rows or columns list of the PivotTable), keeping the
// values pseudo-field's position in that list where it stood.
void remove_axis_entry(PivotTable& pivot, std::vector<PivotField>& list, std::size_t at);
// Takes the field out of one area: rows and columns by field (with its item
// selections), values by caption else by field, filters by field when it is
// on neither axis. "`x` isn't in the rows area" otherwise.
// Gives back the removed entry's source field name.
kg::Result<std::string, CmdError> take_area_field(std::string_view command, PivotTable& pivot, std::string_view name,
                                                  PivotArea area);

}  // namespace kg::sheet
