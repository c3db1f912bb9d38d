// Pivot tables: source, fields, values, filters and layout.
// Plain values: copying one copies all its texts, lists and bytes. Field
// names and enumerator names are the spellings saved workbooks use;
// enumerators are listed in code order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/model/workbook/style.h"

namespace kg::sheet {

enum class PivotSort : std::uint8_t { Asc, Desc, None };
enum class PivotDateGroup : std::uint8_t { None, Years, Quarters, Months, Days };
enum class PivotFunc : std::uint8_t { Sum, Count, Average, Max, Min, Product, CountNumbers, StdDev, StdDevP, Var, VarP };
enum class PivotShowAs : std::uint8_t { Normal, PercentOfGrandTotal, PercentOfColumnTotal, PercentOfRowTotal, RunningTotal, Rank };
enum class PivotLayout : std::uint8_t { Compact, Outline, Tabular };

struct PivotField {
    std::string source_col;
    PivotSort sort = PivotSort::Asc;
    PivotDateGroup date_group = PivotDateGroup::None;
    std::vector<std::string> collapsed_items;
    // The name the report shows for the field; empty: its source column's.
    std::string name = {};
    // Item labels in the order the user put them (a manual order, with no
    // sort): they come first, in this order, the other items after them.
    std::vector<std::string> item_order = {};
    // The field's own subtotals where the table's setting does not hold:
    // automatic ones on or off, or (when `subtotal_funcs` is not empty) one
    // subtotal for each function listed, in place of the automatic one.
    std::optional<bool> subtotals = std::nullopt;
    std::vector<PivotFunc> subtotal_funcs = {};
};

struct PivotValue {
    std::string source_col;
    PivotFunc func = PivotFunc::Sum;
    std::string name;
    PivotShowAs show_as = PivotShowAs::Normal;
    std::optional<std::string> number_format;
};

struct PivotFilter {
    std::string source_col;
    std::optional<std::vector<std::string>> selected;
    // The name the report shows for a filter field; empty: its source
    // column's.
    std::string name = {};
};

struct PivotCalcField {
    std::string name;
    std::string formula;
};

struct PivotTable {
    std::uint32_t id = 0;
    std::string name = "PivotTable1";
    std::string source;
    CellRef anchor;  // the output's top-left cell
    std::vector<PivotField> rows, columns;
    std::vector<PivotValue> values;
    std::vector<PivotFilter> filters;
    PivotLayout layout = PivotLayout::Compact;
    bool grand_totals_rows = true;
    bool grand_totals_cols = true;
    bool subtotals = true;
    bool subtotals_top = true;
    std::string style = "PivotStyleLight16";
    bool show_headers = true;
    std::optional<RangeRef> last_range;
    std::vector<PivotCalcField> calculated_fields;
    bool values_on_rows = false;
    std::optional<std::uint64_t> values_position;
};

// A pivot table with the defaults of a new one.
PivotTable new_pivot_table();

// Whether a row or column field shows subtotals, by its own setting or
// else the table's; with functions listed, those.
bool pivot_field_has_subtotals(const PivotTable& pivot, const PivotField& field);

}  // namespace kg::sheet
