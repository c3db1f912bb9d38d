// Creating PivotTables: insert.pivotTable (from a source range or table, on
// a new sheet or at a cell, with its fields placed in the same edit),
// table.summarizePivot (the same with a table as the source) and the
// recommended layouts of insert.recommendedPivotTables.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/unicode_text.h"
#include "components/engine/cmd/pivot/pivot_commands.h"
#include "components/engine/cmd/pivot/pivot_destination.h"
#include "components/engine/cmd/pivot/pivot_fields.h"
#include "components/engine/cmd/pivot/pivot_placement.h"
#include "components/engine/cmd/pivot/pivot_source.h"
#include "components/engine/cmd/support/charts/chart_series.h"
#include "components/engine/cmd/support/names/default_names.h"
#include "components/engine/io/command_json.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// A string as a one-element list, an array as its elements, else nothing.
kg::Json json_value_as_list(const kg::Json& args, std::string_view key) {
    // Gives an empty array for an absent key and for a value of another kind (null, number,
    // boolean, object), so a caller reads an omitted area and an unusable one alike, as no fields.
    // "rows": "Region" gives ["Region"].
    if (!args.is_object()) return kg::Json::array();
    const auto it = args.find(key);
    if (it == args.end()) return kg::Json::array();
    if (it->is_string()) return kg::Json::array({*it});
    if (it->is_array()) return *it;
    return kg::Json::array();
}

}  // namespace

bool pivot_name_in_use(const Workbook& workbook, std::string_view name) {
    for (const SharedSheet& sheet : workbook.sheets) {
        for (const PivotTable& p : sheet->pivots) {
            if (ascii_iequals(p.name, name)) return true;
        }
    }
    return false;
}


// Reads and checks the destination, source and name against the open workbook before any edit
// starts, then builds the PivotTable, stores it and writes its report inside one edit transaction.
// The saved selections of the sheets belong to the open document and not to the edited workbook,
// so they are adjusted outside the transaction.
CmdResult cmd_insert_pivot_table(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    // Read first because the protection check needs to know whether a sheet will be added. A bad
    // destination is not reported yet: its error is held until the source and the name have passed
    // their own checks.
    const auto destination = read_pivot_destination(wb, wb.active_sheet, args);
    // Two layers are tested here: the result must have succeeded, and the optional inside it must
    // be empty, which stands for a new sheet.
    const bool to_new_sheet = destination.ok() && !*destination;
    if (wb.protected_structure && to_new_sheet) return CmdError::msg("The workbook is protected and cannot be changed.");

    const auto source_text = resolve_pivot_source(engine, args);
    if (!source_text) return source_text.error();
    const auto source = read_pivot_source(wb, *source_text, wb.active_sheet);
    if (!source) return CmdError::msg(source.error());

    std::string name;
    // A blank name counts as none and gets the next default one. A given name is stored trimmed ("
    // Sales " becomes "Sales") and is refused when taken, not numbered to make it unique.
    if (const auto given = arg_str(args, "name"); given && !trim_unicode_space(*given).empty()) {
        name = std::string(trim_unicode_space(*given));
        if (pivot_name_in_use(wb, name)) return CmdError::msg("A PivotTable with that name already exists.");
    } else {
        name = next_pivot_table_name(wb);
    }
    if (!destination) return destination.error();
    const bool replace = pivot_replace_arg(args);
    const PivotSourceFields fields{source->names, source->numeric, source->dates};
    // The areas are filled in this order during the edit, and the first list that fails ends the
    // command with its error.
    const std::pair<const char*, kg::Json> lists[] = {
        {"rows", json_value_as_list(args, "rows")},
        {"columns", json_value_as_list(args, "columns")},
        {"values", json_value_as_list(args, "values")},
        {"filters", json_value_as_list(args, "filters")},
    };

    // Set inside the edit only when a sheet is added, and read after it to decide whether the
    // saved selections need a new entry.
    std::optional<std::size_t> inserted_at;
    // A PivotTable on a new sheet makes it active: the sheet left keeps its selection.
    if (!*destination) engine.active_document()->remember_active_selection();
    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        Workbook& w = ctx.workbook;
        PivotTable pivot = new_pivot_table();
        pivot.id = next_pivot_table_id(w);
        pivot.name = name;
        pivot.source = *source_text;
        std::uint32_t target = 0;
        if (!*destination) {
            // The new sheet takes the active sheet's index and pushes that sheet and the later
            // ones up by one. With sheet 2 of 5 active, the new sheet becomes 2 and the old one 3.
            // The active index itself is left alone, so it now points at the new sheet. The cap
            // keeps the insertion point within the list.
            const std::size_t at = std::min<std::size_t>(w.active_sheet, w.sheet_count());
            w.sheets.insert(w.sheets.begin() + static_cast<std::ptrdiff_t>(at),
                            std::make_shared<const Sheet>(new_sheet(unused_sheet_name(w))));
            // A sheet-scoped name holds its sheet's index, so it has to follow the shift or it
            // would belong to the wrong sheet. After an insertion at 1, the scopes 0, 1 and 2
            // become 0, 2 and 3. Names without a scope are not touched.
            for (DefinedName& d : w.names.edit()) {
                if (d.scope && *d.scope >= at) ++*d.scope;
            }
            inserted_at = at;
            target = static_cast<std::uint32_t>(at);
            // Rows and columns count from 0, so the report starts at A3.
            pivot.anchor = CellRef{2, 0};
        } else {
            target = (*destination)->sheet;
            pivot.anchor = (*destination)->cell;
        }
        // The fields are placed while the PivotTable is still a local value, so a field that is
        // refused returns before any sheet's list holds it.
        for (const auto& [area, list] : lists) {
            if (auto added = parse_pivot_table_args(pivot, fields, area, list); !added) return added.error();
        }
        Sheet* sheet = w.sheet_mut(target);
        if (sheet == nullptr) return no_such_sheet_error();
        // The report writer finds the PivotTable by sheet and index, so it must be in the list
        // before the report is written. The local `pivot` is moved from here and must not be read
        // again.
        sheet->pivots.push_back(std::move(pivot));
        const std::size_t index = sheet->pivots.size() - 1;
        const auto written = write_pivot_report(w, target, index, replace);
        if (!written) return CmdError::msg(written.error());
        // Looked up again after the write, so the selection and the reply describe the PivotTable
        // as it stands once its report exists.
        const PivotTable& placed = w.sheet(target).pivots[index];
        ctx.selection = Selection::one_cell(placed.anchor);
        ctx.full_recalc = true;
        kg::Json names = kg::Json::array();
        for (const std::string& n : source->names) names.push_back(io::json_string_value_from_ref(n));
        return kg::Json{{"id", placed.id},
                        {"name", placed.name},
                        {"sheet", w.sheet(target).name},
                        {"anchor", cell_ref_to_a1(placed.anchor)},
                        {"range", range_ref_to_a1(*written)},
                        {"source", placed.source},
                        {"fields", std::move(names)}};
    });
    // The saved selections run parallel to the sheets, so a sheet added in the middle needs an
    // entry at the same index, or the later sheets would take their neighbour's selection. This
    // waits for success because a failed command adds no sheet. When the list is shorter than the
    // index, the entry goes at its end.
    if (done.ok() && inserted_at) {
        std::vector<Selection>& saved = engine.active_document()->sheet_selections;
        saved.insert(saved.begin() + static_cast<std::ptrdiff_t>(std::min(*inserted_at, saved.size())),
                     Selection::one_cell({0, 0}));
    }
    return done;
}

// Settles on one table, then hands the call to cmd_insert_pivot_table with that table's name as
// `source`. The other arguments, such as the destination and the field lists, go along with it.
CmdResult cmd_table_summarize_pivot(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    std::optional<std::string> table;
    // A `table` that names no table does not fall back to the active cell: `table` stays empty and
    // the command answers that it is unavailable. The active cell is consulted only when the
    // argument is not given.
    if (const auto given = arg_str(args, "table")) {
        if (const auto found = find_table_by_name(wb, *given))
            table = wb.sheet(found->first).tables[found->second].name;
    } else if (wb.active_sheet < wb.sheet_count()) {
        const CellRef active = doc->selection.active_cell;
        if (const Table* t = find_table_at(wb.sheet(wb.active_sheet), active.row, active.col)) table = t->name;
    }
    if (!table) return CmdError::unavailable("table.summarizePivot", "select a cell in a table");
    kg::Json forwarded = args_with_key(args, "source", *table);
    forwarded.erase("table");
    return cmd_insert_pivot_table(engine, std::move(forwarded));
}

namespace {

// The rules can yield six layouts for one source, so this limit does take effect: with two
// categories, two measures and a date, the sixth one, the average, is dropped.
constexpr std::size_t kMaxSuggestions = 5;

// Past the limit a suggestion is silently ignored, so the order of the calls is the order of
// preference. `index` is the entry's place in the list, which is the number that `apply` later
// refers to.
void push_pivot_recommendation(kg::Json& list, std::string title, kg::Json rows, kg::Json columns, kg::Json values) {
    if (list.size() >= kMaxSuggestions) return;
    list.push_back(kg::Json{{"index", list.size()},
                            {"title", std::move(title)},
                            {"rows", std::move(rows)},
                            {"columns", std::move(columns)},
                            {"values", std::move(values)}});
}

kg::Json value_field_entry(const std::string& field, const char* func) { return kg::Json{{"field", field}, {"func", func}}; }

}  // namespace

// Sorts the source columns into categories, measures and dates, then tries fixed rules in order,
// each using the first one or two names of a list. With neither a category nor a measure the
// result is an empty array.
kg::Json recommend_pivot_tables(const Workbook& workbook, const PivotSource& source) {
    std::vector<std::string> categories, measures, dates;
    for (std::size_t i = 0; i < source.names.size(); ++i) {
        // The flag lists may be shorter than the names; a column without a flag counts as neither
        // numeric nor a date.
        const bool numeric = i < source.numeric.size() && source.numeric[i];
        const bool date = i < source.dates.size() && source.dates[i];
        // The lists can overlap. A non-numeric date column that passes the candidate test is both
        // a category and a date, a numeric date is only a date, and a text column with too many
        // distinct items lands in no list.
        if (!numeric && is_row_field_candidate(workbook, source, i, {})) categories.push_back(source.names[i]);
        if (numeric && !date) measures.push_back(source.names[i]);
        if (date) dates.push_back(source.names[i]);
    }
    // Starts from an explicit array, so a call without items gives [] and not null. The items are
    // copied because the elements of an initializer list are const.
    const auto list_of = [](std::initializer_list<kg::Json> items) {
        kg::Json list = kg::Json::array();
        for (const kg::Json& item : items) list.push_back(item);
        return list;
    };
    kg::Json out = kg::Json::array();
    const std::size_t c = categories.size(), n = measures.size();
    // For the categories Region and Product, the measures Sales and Cost and a date column, the
    // list becomes: Sales by Region, Sales by Region and Product, Sales by quarter, Sales and Cost
    // by Region, and the count of Region. Each condition also guards the indexing in its own rule.
    if (c >= 1 && n >= 1)
        push_pivot_recommendation(out, "Sum of " + measures[0] + " by " + categories[0], list_of({categories[0]}), list_of({}),
                        list_of({value_field_entry(measures[0], "sum")}));
    if (c >= 2 && n >= 1)
        push_pivot_recommendation(out, "Sum of " + measures[0] + " by " + categories[0] + " and " + categories[1],
                        list_of({categories[0]}), list_of({categories[1]}), list_of({value_field_entry(measures[0], "sum")}));
    if (!dates.empty() && n >= 1)
        push_pivot_recommendation(out, "Sum of " + measures[0] + " by " + dates[0] + " (quarters)",
                        list_of({kg::Json{{"field", dates[0]}, {"group", "quarters"}}}), list_of({}),
                        list_of({value_field_entry(measures[0], "sum")}));
    if (c >= 1 && n >= 2)
        push_pivot_recommendation(out, "Sum of " + measures[0] + " and " + measures[1] + " by " + categories[0],
                        list_of({categories[0]}), list_of({}),
                        list_of({value_field_entry(measures[0], "sum"), value_field_entry(measures[1], "sum")}));
    // Needs no measure, so a source with only text columns still gets one suggestion.
    if (c >= 1)
        push_pivot_recommendation(out, "Count of " + categories[0] + " by " + categories[0], list_of({categories[0]}), list_of({}),
                        list_of({value_field_entry(categories[0], "count")}));
    if (c >= 2 && n >= 1)
        push_pivot_recommendation(out, "Average of " + measures[0] + " by " + categories[1], list_of({categories[1]}), list_of({}),
                        list_of({value_field_entry(measures[0], "average")}));
    // The fallback for a source with measures alone: a single total without row or column fields.
    if (c == 0 && dates.empty() && n >= 1)
        push_pivot_recommendation(out, "Sum of " + measures[0], list_of({}), list_of({}), list_of({value_field_entry(measures[0], "sum")}));
    return out;
}

// Without a usable `apply` this only lists the suggestions and changes nothing. With one it
// creates that layout. The suggestions are worked out anew on every call, so an index refers to
// the source as it reads now, not to a list returned earlier.
CmdResult cmd_insert_recommended_pivot_tables(Engine& engine, kg::Json args) {
    const auto source_text = resolve_pivot_source(engine, args);
    if (!source_text) return source_text.error();
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    const auto source = read_pivot_source(wb, *source_text, wb.active_sheet);
    if (!source) return CmdError::msg(source.error());
    kg::Json suggestions = recommend_pivot_tables(wb, *source);
    const kg::Json* apply = nullptr;
    if (args.is_object()) {
        // A negative, fractional or text `apply` is treated as absent and gives the list. The
        // pointer refers into `args`, which therefore has to stay in place until the number is
        // read.
        if (const auto it = args.find("apply"); it != args.end() && it->is_number_integer() && *it >= 0) apply = &*it;
    }
    if (apply == nullptr) return kg::Json{{"source", *source_text}, {"suggestions", std::move(suggestions)}};
    const auto chosen = apply->get<std::uint64_t>();
    if (chosen >= suggestions.size())
        return CmdError::invalid_params("insert.recommendedPivotTables", "no suggestion with that index");
    const kg::Json& suggestion = suggestions[static_cast<std::size_t>(chosen)];
    // The suggestion's fields and the call's own destination, copied.
    kg::Json forwarded{{"source", *source_text}};
    // Returns nothing on success and the error on failure, so each caller below can stop at the
    // first value that does not copy.
    const auto copy_into = [&](const char* key, const kg::Json& value) -> std::optional<CmdError> {
        auto copy = io::json_value_to_value(value);
        if (!copy.ok()) return CmdError::internal("insert.recommendedPivotTables", copy.error().message);
        forwarded[key] = std::move(*copy);
        return std::nullopt;
    };
    for (const char* key : {"rows", "columns", "values"}) {
        if (auto failed = copy_into(key, suggestion[key])) return std::move(*failed);
    }
    // `apply` was found, so `args` is known to be an object here. The call's other arguments, such
    // as `name`, are not passed on, and the new PivotTable gets a default name.
    for (const char* key : {"destination", "replace"}) {
        const auto it = args.find(key);
        if (it == args.end()) continue;
        if (auto failed = copy_into(key, *it)) return std::move(*failed);
    }
    CmdResult created = cmd_insert_pivot_table(engine, std::move(forwarded));
    if (!created) return created;
    kg::Json result = std::move(*created);
    // `suggestion` still refers into `suggestions`, which is moved away only on the listing path
    // that returned earlier.
    result["suggestion"] = suggestion;
    return result;
}

}  // namespace kg::sheet
