// The read-only pivot commands: every PivotTable of the workbook, and one
// PivotTable with the fields of its source and where each is placed.
#include <array>
#include <string>

#include "base/unicode_text.h"
#include "components/engine/cmd/pivot/pivot_commands.h"
#include "components/engine/cmd/pivot/pivot_items.h"
#include "components/engine/cmd/pivot/pivot_source.h"
#include "components/engine/io/command_json.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet {
namespace {

// These tables are indexed by the numeric value of their enum, so a new or moved enumerator needs
// the same change here, or the JSON reports the wrong word.
constexpr std::array<const char*, 3> kSortNames = {"asc", "desc", "none"};
constexpr std::array<const char*, 5> kGroupNames = {"none", "years", "quarters", "months", "days"};
constexpr std::array<const char*, 11> kFuncNames = {"sum", "count",     "average", "max", "min", "product",
                                                    "countNumbers", "stdDev", "stdDevP", "var", "varP"};
constexpr std::array<const char*, 6> kShowAsNames = {"normal",            "percentOfGrandTotal",
                                                     "percentOfColumnTotal", "percentOfRowTotal",
                                                     "runningTotal",      "rank"};
constexpr std::array<const char*, 3> kLayoutNames = {"compact", "outline", "tabular"};

// A value past the end of the table falls back to the first name, so an unknown layout is reported
// as compact and an unknown function as sum.
template <std::size_t N, typename E>
const char* enum_name(const std::array<const char*, N>& names, E value) {
    const auto i = static_cast<std::size_t>(value);
    return i < N ? names[i] : names[0];
}

// Rows and columns share this shape. The collapsed entry is an array even when no item is
// collapsed, so readers need not handle null.
kg::Json axis_fields_json(const std::vector<PivotField>& fields) {
    kg::Json list = kg::Json::array();
    for (const PivotField& f : fields) {
        kg::Json collapsed = kg::Json::array();
        for (const std::string& item : f.collapsed_items) collapsed.push_back(io::json_string_value_from_ref(item));
        list.push_back(kg::Json{{"field", f.source_col},
                                {"sort", enum_name(kSortNames, f.sort)},
                                {"group", enum_name(kGroupNames, f.date_group)},
                                {"collapsed", std::move(collapsed)}});
    }
    return list;
}

// Field names are compared without regard to ASCII case, so Region and region are the same field;
// the other lookups below follow the same rule.
bool on_axis(const std::vector<PivotField>& fields, std::string_view name) {
    for (const PivotField& f : fields) {
        if (ascii_iequals(f.source_col, name)) return true;
    }
    return false;
}

bool row_or_column_field(const PivotTable& pivot, std::string_view name) {
    return on_axis(pivot.rows, name) || on_axis(pivot.columns, name);
}

bool value_field(const PivotTable& pivot, std::string_view name) {
    for (const PivotValue& v : pivot.values) {
        if (ascii_iequals(v.source_col, name)) return true;
    }
    return false;
}

// Matches on the presence of a filter entry, whether or not it has a selection.
bool filter_field(const PivotTable& pivot, std::string_view name) {
    for (const PivotFilter& f : pivot.filters) {
        if (ascii_iequals(f.source_col, name)) return true;
    }
    return false;
}

// Reads the table's own setting only. Subtotals being off wins over their position, so
// subtotals_top has no effect on the answer then.
const char* subtotals_name(const PivotTable& pivot) {
    if (!pivot.subtotals) return "none";
    return pivot.subtotals_top ? "top" : "bottom";
}

}  // namespace

kg::Json pivot_row_fields_json(const std::vector<PivotField>& rows) { return axis_fields_json(rows); }

kg::Json pivot_column_fields_json(const std::vector<PivotField>& columns) { return axis_fields_json(columns); }

kg::Json pivot_value_fields_json(const std::vector<PivotValue>& values) {
    kg::Json list = kg::Json::array();
    for (const PivotValue& v : values) {
        list.push_back(kg::Json{{"field", v.source_col},
                                {"func", enum_name(kFuncNames, v.func)},
                                {"name", v.name},
                                {"showAs", enum_name(kShowAsNames, v.show_as)},
                                {"numberFormat", io::json_from_opt_string(v.number_format)}});
    }
    return list;
}

// Takes the whole table, not just its filters, because the report flag depends on what stands on
// the row and column axes.
kg::Json pivot_filter_fields_json(const PivotTable& pivot) {
    kg::Json list = kg::Json::array();
    for (const PivotFilter& f : pivot.filters) {
        // Null says the filter has no selection, while an empty array says there is a selection
        // that holds no labels; the two must stay distinct.
        kg::Json selected = nullptr;
        if (f.selected) {
            selected = kg::Json::array();
            for (const std::string& label : *f.selected) selected.push_back(label);
        }
        // A filter counts as a report filter only when its field is on neither axis. A filter on a
        // row field narrows that field's items and gets false.
        list.push_back(kg::Json{{"field", f.source_col},
                                {"selected", std::move(selected)},
                                {"report", !row_or_column_field(pivot, f.source_col)}});
    }
    return list;
}

kg::Json pivot_calc_fields_json(const std::vector<PivotCalcField>& fields) {
    kg::Json list = kg::Json::array();
    for (const PivotCalcField& c : fields) list.push_back(kg::Json{{"name", c.name}, {"formula", c.formula}});
    return list;
}

// The sheet index is the sheet that holds the table; an index past the last sheet gives an empty
// name instead of failing. The range is null while no report range is recorded, and valuesPosition
// is null when no position is set.
kg::Json describe_pivot_table(const Workbook& workbook, std::uint32_t sheet, const PivotTable& pivot) {
    return kg::Json{
        {"id", pivot.id},
        {"name", pivot.name},
        {"sheet", sheet < workbook.sheet_count() ? workbook.sheet(sheet).name : std::string()},
        {"anchor", cell_ref_to_a1(pivot.anchor)},
        {"range", pivot.last_range ? kg::Json(range_ref_to_a1(*pivot.last_range)) : kg::Json(nullptr)},
        {"source", pivot.source},
        {"rows", pivot_row_fields_json(pivot.rows)},
        {"columns", pivot_column_fields_json(pivot.columns)},
        {"values", pivot_value_fields_json(pivot.values)},
        {"filters", pivot_filter_fields_json(pivot)},
        {"layout", enum_name(kLayoutNames, pivot.layout)},
        {"grandTotalsRows", pivot.grand_totals_rows},
        {"grandTotalsCols", pivot.grand_totals_cols},
        {"subtotals", subtotals_name(pivot)},
        {"style", pivot.style},
        {"showHeaders", pivot.show_headers},
        {"calculatedFields", pivot_calc_fields_json(pivot.calculated_fields)},
        {"valuesOnRows", pivot.values_on_rows},
        {"valuesPosition", pivot.values_position ? kg::Json(*pivot.values_position) : kg::Json(nullptr)},
    };
}

// Returns one entry per source column, in source order. The column index ties the name to its type
// flags and to its items, so names must not be reordered or skipped here.
std::vector<kg::Json> pivot_source_field_entries(const Workbook& workbook, const PivotSource& source,
                                                 const PivotTable& pivot) {
    constexpr std::size_t kSamples = 5;
    std::vector<kg::Json> entries;
    entries.reserve(source.names.size());
    for (std::size_t i = 0; i < source.names.size(); ++i) {
        const std::string& name = source.names[i];
        kg::Json samples = kg::Json::array();
        // The labels belong to a temporary list that lives until the loop ends, so they can be
        // moved out instead of copied.
        for (std::string& label : pivot_field_items(workbook, source, i, PivotDateGroup::None, kSamples)) {
            samples.push_back(std::move(label));
        }
        const bool rows = on_axis(pivot.rows, name);
        const bool columns = on_axis(pivot.columns, name);
        // A field can stand in several areas, for example rows and values together. Filters is
        // added only for a field on neither axis, which matches the report flag of the filter
        // list: a row field with a filter gives just rows.
        kg::Json areas = kg::Json::array();
        if (rows) areas.push_back("rows");
        if (columns) areas.push_back("columns");
        if (value_field(pivot, name)) areas.push_back("values");
        if (!rows && !columns && filter_field(pivot, name)) areas.push_back("filters");
        // The type flags may be shorter than the list of names; a column beyond their end is
        // reported as neither numeric nor date.
        entries.push_back(kg::Json{{"name", name},
                                   {"numeric", i < source.numeric.size() && source.numeric[i]},
                                   {"date", i < source.dates.size() && source.dates[i]},
                                   {"samples", std::move(samples)},
                                   {"areas", std::move(areas)}});
    }
    return entries;
}

// Walks the sheets in workbook order and reads no source data, so a table whose source cannot be
// read is still listed. A workbook without PivotTables gives an empty array.
CmdResult cmd_pivot_list(Engine& engine, kg::Json /*args*/) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    kg::Json list = kg::Json::array();
    for (std::uint32_t s = 0; s < wb.sheet_count(); ++s) {
        for (const PivotTable& pivot : wb.sheet(s).pivots) list.push_back(describe_pivot_table(wb, s, pivot));
    }
    return list;
}

// Describes one table and adds its fields. Failing to find the table is a command error, but
// failing to read its source is not: the answer then still holds the description and the
// calculated fields, with an error text inside it.
CmdResult cmd_pivot_fields(Engine& engine, kg::Json args) {
    const auto found = resolve_pivot_arg(engine, args);
    if (!found) return found.error();
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    const PivotAddress at = *found;
    // The address is tested again before it is used as an index, so the element access below stays
    // in range whatever the lookup returned.
    if (at.sheet >= wb.sheet_count() || at.index >= wb.sheet(at.sheet).pivots.size()) {
        return CmdError::msg("There's no such PivotTable.");
    }
    const PivotTable& pivot = wb.sheet(at.sheet).pivots[at.index];
    kg::Json answer = describe_pivot_table(wb, at.sheet, pivot);
    kg::Json fields = kg::Json::array();
    // The result is kept, since it decides twice: whether source columns are listed, and whether
    // the answer ends with records or error.
    const auto source = read_pivot_source(wb, pivot.source, at.sheet);
    if (source) {
        for (kg::Json& entry : pivot_source_field_entries(wb, *source, pivot)) fields.push_back(std::move(entry));
    }
    // Calculated fields follow the source columns and do not depend on the source having been
    // read. They are looked up among the values only, carry no samples, and are marked by two
    // extra keys, calculated and formula.
    for (const PivotCalcField& c : pivot.calculated_fields) {
        kg::Json areas = kg::Json::array();
        if (value_field(pivot, c.name)) areas.push_back("values");
        fields.push_back(kg::Json{{"name", c.name},
                                  {"numeric", true},
                                  {"date", false},
                                  {"samples", kg::Json::array()},
                                  {"areas", std::move(areas)},
                                  {"calculated", true},
                                  {"formula", c.formula}});
    }
    answer["fields"] = std::move(fields);
    // The answer has either a record count or an error, never both, so a client can test for the
    // error key.
    if (source) {
        answer["records"] = source->records.size();
    } else {
        answer["error"] = source.error();
    }
    return answer;
}

}  // namespace kg::sheet
