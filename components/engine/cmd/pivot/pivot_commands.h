// The pivot module's routines and the lookups they share. Each routine takes
// the engine and the arguments (an object); the module's catalog binds them
// to their ids. Nothing outside the module includes this header except its
// tests: other code runs a command through execute_command.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/workbook/pivots.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

class Engine;
struct PivotSource;

// Where a PivotTable lives: its sheet and its place in that sheet's list.
struct PivotAddress {
    std::uint32_t sheet = 0;
    std::size_t index = 0;
};

// The PivotTable a command works on. `pivot` (a name, ASCII
// case-insensitive, or a non-negative integer id) is looked for on the
// active sheet first, then on the others in order; without it, the first
// PivotTable of the active sheet whose report holds the active cell, else
// the last one of that sheet. Reads only `pivot`; changes nothing.
kg::Result<PivotAddress, CmdError> resolve_pivot_arg(const Engine& engine, const kg::Json& args);

// The `replace` argument of the commands that write a report: only JSON true
// counts.
bool pivot_replace_arg(const kg::Json& args);

// The JSON lists of a PivotTable's fields: rows and columns as {field,
// sort, group, collapsed}; values as {field, func, name, showAs,
// numberFormat (null without one)}; filters as {field, selected (null
// without a selection), report (false for an item filter of a row or
// column field)}; calculated fields as {name, formula}.
kg::Json pivot_row_fields_json(const std::vector<PivotField>& rows);
kg::Json pivot_column_fields_json(const std::vector<PivotField>& columns);
kg::Json pivot_value_fields_json(const std::vector<PivotValue>& values);
kg::Json pivot_filter_fields_json(const PivotTable& pivot);
kg::Json pivot_calc_fields_json(const std::vector<PivotCalcField>& fields);
// The JSON description of one PivotTable for the listing commands; a sheet
// index past the sheets gives an empty sheet name.
kg::Json describe_pivot_table(const Workbook& workbook, std::uint32_t sheet, const PivotTable& pivot);
// One entry per source field: name, numeric, date, up to five samples and
// the areas that use it.
std::vector<kg::Json> pivot_source_field_entries(const Workbook& workbook, const PivotSource& source,
                                                 const PivotTable& pivot);

struct EditContext;
struct Chart;

// What rewriting one PivotTable inside an edit gives: the range written and
// the number of source records read.
struct RewrittenPivot {
    RangeRef range;
    std::size_t records = 0;
};
// The steps every command that changes one PivotTable shares: the
// PivotTable must still be there and its source readable; `change` (may be
// empty) edits a copy given the source read, which is stored back unless it
// fails; the report is rewritten and a full recalculation asked for.
using PivotChange = std::function<kg::Result<bool, CmdError>(PivotTable&, const PivotSource&)>;
kg::Result<RewrittenPivot, CmdError> rewrite_pivot_in_edit(EditContext& ctx, PivotAddress at, bool replace,
                                                           const PivotChange& change);

// Whether the chart follows the PivotTable `pivot_name` of sheet
// `sheet_name`; a chart without a PivotTable binding follows none.
bool chart_uses_pivot_source(std::string_view sheet_name, std::string_view pivot_name, const Chart& chart);

// The source text a command names: `source` (else `range`) trimmed, leading
// "=" removed, a bare A1 range qualified with the active sheet; without one,
// the table at the active cell, else the selection cut to the used range or
// the current region of the active cell.
kg::Result<std::string, CmdError> resolve_pivot_source(const Engine& engine, const kg::Json& args);

// Exact, case-sensitive name comparison: same length, same bytes.
bool name_equals(std::string_view candidate, std::string_view wanted);
// Whether a source column can stand as a row category in a suggested
// PivotTable: not excluded (a flag per column, missing flags count as not
// excluded), between 1 and 1,000 distinct items, and fewer items than
// records unless there are fewer than three records.
bool is_row_field_candidate(const Workbook& workbook, const PivotSource& source, std::size_t column,
                            const std::vector<bool>& excluded);

enum class PivotArea : std::uint8_t;
// "rows"/"row", "columns"/"column"/"cols", "values"/"value"/"data",
// "filters"/"filter" (ASCII case-insensitive, not trimmed).
kg::Result<PivotArea, CmdError> parse_pivot_area(std::string_view command, std::optional<std::string_view> text);

// "There's no such sheet.": a PivotTable's sheet is gone.
CmdError no_such_sheet_error();

CmdResult cmd_pivot_list(Engine& engine, kg::Json args);
CmdResult cmd_pivot_fields(Engine& engine, kg::Json args);
CmdResult cmd_pivot_refresh(Engine& engine, kg::Json args);
CmdResult cmd_pivot_change_source(Engine& engine, kg::Json args);
CmdResult cmd_pivot_add_field(Engine& engine, kg::Json args);
CmdResult cmd_pivot_remove_field(Engine& engine, kg::Json args);
CmdResult cmd_pivot_move_field(Engine& engine, kg::Json args);
CmdResult cmd_pivot_value_settings(Engine& engine, kg::Json args);
// Adds, changes or deletes a calculated field; without `name` asks for the dialog.
CmdResult cmd_pivot_calculated_field(Engine& engine, kg::Json args);

// Whether a PivotTable on any sheet has the name (ASCII case-insensitive).
bool pivot_name_in_use(const Workbook& workbook, std::string_view name);
// The first of PivotTable1, PivotTable2, ... that no PivotTable has.
CmdResult cmd_insert_pivot_table(Engine& engine, kg::Json args);
CmdResult cmd_table_summarize_pivot(Engine& engine, kg::Json args);
// At most five suggested layouts of a source, by fixed rules over its
// category, measure and date fields.
kg::Json recommend_pivot_tables(const Workbook& workbook, const PivotSource& source);
CmdResult cmd_insert_recommended_pivot_tables(Engine& engine, kg::Json args);
// A chart bound to a PivotTable's report (its series follow every report write).
CmdResult cmd_insert_pivot_chart(Engine& engine, kg::Json args);
CmdResult cmd_data_refresh_all(Engine& engine, kg::Json args);
CmdResult cmd_pivot_delete(Engine& engine, kg::Json args);
// pivot.layout, pivot.reportLayout and pivot.style.
CmdResult cmd_pivot_layout(Engine& engine, kg::Json args);
CmdResult cmd_pivot_grand_totals(Engine& engine, kg::Json args);
CmdResult cmd_pivot_subtotals(Engine& engine, kg::Json args);

// One selected item of pivot.filter as an item label: null "(blank)", a
// string its text, anything else its compact JSON text (12 gives "12").
std::string filter_item_label(const kg::Json& item);
// The item commands: order, date grouping, item filter and collapsed items
// of one row or column field.
CmdResult cmd_pivot_sort(Engine& engine, kg::Json args);
CmdResult cmd_pivot_group(Engine& engine, kg::Json args);
CmdResult cmd_pivot_filter(Engine& engine, kg::Json args);
CmdResult cmd_pivot_collapse(Engine& engine, kg::Json args);

}  // namespace kg::sheet
