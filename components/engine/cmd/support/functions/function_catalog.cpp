/*
 * Merges two sources into one list of JSON rows. Registry descriptors are copied into entries and
 * turned into JSON objects in registry order; the evaluator table then adds the names the registry
 * did not supply, and the result is sorted by name. Both sources go through the same
 * entry-to-object function, so a picker sees one row shape whichever source a function came from.
 * Nothing is cached: each call to the list function rebuilds the rows.
 */
#include "components/engine/cmd/support/functions/function_catalog.h"

#include <algorithm>

#include "components/functions/function_registry.h"

namespace kg::sheet {
namespace {

// The fields are plain pointers to string literals, which lets the table below be constexpr; they
// become owned strings only when a row is added to the list.
struct EvaluatorFunction {
    const char* name;
    const char* category;
    const char* signature;
    const char* description;
};

// Functions the formula evaluator answers itself (they read references,
// names or lambdas): listed even where the registry has no row for them.
constexpr EvaluatorFunction kEvaluatorFunctions[] = {
    {"IF", "Logical", "IF(logical_test, [value_if_true], [value_if_false])", "Returns one value if a condition is true and another if it's false."},
    {"IFS", "Logical", "IFS(test1, value1, ...)", "Returns the value of the first true condition."},
    {"IFERROR", "Logical", "IFERROR(value, value_if_error)", "Returns a fallback when a value is an error."},
    {"IFNA", "Logical", "IFNA(value, value_if_na)", "Returns a fallback when a value is #N/A."},
    {"CHOOSE", "Lookup", "CHOOSE(index_num, value1, [value2], ...)", "Picks a value from a list by position."},
    {"SWITCH", "Logical", "SWITCH(expression, value1, result1, ..., [default])", "Matches a value against a list of cases."},
    {"ROW", "Lookup", "ROW([reference])", "Row number of a reference."},
    {"COLUMN", "Lookup", "COLUMN([reference])", "Column number of a reference."},
    {"ROWS", "Lookup", "ROWS(array)", "Number of rows in a reference or array."},
    {"COLUMNS", "Lookup", "COLUMNS(array)", "Number of columns in a reference or array."},
    {"OFFSET", "Lookup", "OFFSET(reference, rows, cols, [height], [width])", "A reference shifted from a starting point."},
    {"INDIRECT", "Lookup", "INDIRECT(ref_text, [a1])", "The reference named by a text string."},
    {"INDEX", "Lookup", "INDEX(array, row_num, [column_num], [area_num])", "The value or reference at a position."},
    {"SUBTOTAL", "MathTrig", "SUBTOTAL(function_num, ref1, ...)", "A subtotal that can skip hidden rows."},
    {"AGGREGATE", "MathTrig", "AGGREGATE(function_num, options, ref1, ...)", "An aggregate that can skip hidden rows and errors."},
    {"TEXT", "Text", "TEXT(value, format_text)", "Formats a number as text."},
    {"LET", "Logical", "LET(name1, value1, ..., calculation)", "Names intermediate results."},
    {"LAMBDA", "Logical", "LAMBDA([parameter1, ...], calculation)", "Creates a reusable custom function."},
    {"MAP", "Logical", "MAP(array1, ..., lambda)", "Applies a LAMBDA to each value."},
    {"REDUCE", "Logical", "REDUCE(initial_value, array, lambda)", "Accumulates an array into one value."},
    {"SCAN", "Logical", "SCAN(initial_value, array, lambda)", "Running accumulation of an array."},
    {"BYROW", "Logical", "BYROW(array, lambda)", "Applies a LAMBDA to each row."},
    {"BYCOL", "Logical", "BYCOL(array, lambda)", "Applies a LAMBDA to each column."},
    {"MAKEARRAY", "Logical", "MAKEARRAY(rows, cols, lambda)", "Builds an array from a LAMBDA."},
    {"CELL", "Information", "CELL(info_type, [reference])", "Information about a cell."},
    {"ISREF", "Information", "ISREF(value)", "TRUE for references."},
    {"ISFORMULA", "Information", "ISFORMULA(reference)", "TRUE when the cell has a formula."},
    {"FORMULATEXT", "Lookup", "FORMULATEXT(reference)", "The formula of a cell as text."},
    {"SHEET", "Information", "SHEET([value])", "Sheet number."},
    {"SHEETS", "Information", "SHEETS([reference])", "Number of sheets."},
    {"AREAS", "Lookup", "AREAS(reference)", "Number of areas in a reference."},
    {"TRIMRANGE", "Lookup", "TRIMRANGE(range, [trim_rows], [trim_cols])", "A range or array without its blank outer rows and columns."},
    {"ISOMITTED", "Information", "ISOMITTED(argument)", "TRUE when a LAMBDA argument was left out."},
};

// Copies each descriptor's texts into owned strings, turning the category value into its name
// text. No descriptor is skipped or merged, so the result has one entry per descriptor.
std::vector<FunctionCatalogEntry> function_catalog_registry_entries(const FunctionRegistry& registry) {
    std::vector<FunctionCatalogEntry> entries;
    for (const FunctionDescriptor& d : registry.descriptors) {
        entries.push_back({std::string(d.name), std::string(function_category_name(d.category)),
                           std::string(d.signature), std::string(d.description)});
    }
    return entries;
}

}  // namespace

kg::Json function_catalog_rows_json(const FunctionRegistry& registry) {
    // Starting from an explicit array keeps the result an empty array, not null, when the registry
    // has no descriptors.
    kg::Json rows = kg::Json::array();
    for (const FunctionCatalogEntry& e : function_catalog_registry_entries(registry)) rows.push_back(function_catalog_entry_json(e));
    return rows;
}

std::vector<kg::Json> list_function_catalog() {
    const kg::Json rows = function_catalog_rows_json(function_registry());
    std::vector<kg::Json> entries(rows.begin(), rows.end());
    // Returns a reference into the row, so comparisons copy no strings. It needs a string under
    // "name" in each row, which function_catalog_entry_json supplies.
    const auto name_of = [](const kg::Json& e) -> const std::string& { return e.at("name").get_ref<const std::string&>(); };
    // Taken before the loop adds anything, so the duplicate check looks at registry rows alone and
    // does not grow with the rows appended here.
    const std::size_t registered = entries.size();
    for (const EvaluatorFunction& f : kEvaluatorFunctions) {
        // Recomputed on each pass because push_back may reallocate the vector and invalidate an
        // iterator kept from the pass before.
        const auto end = entries.begin() + static_cast<std::ptrdiff_t>(registered);
        // The registry wins: if it already has "IF", the table's row is skipped and the registry's
        // category, signature and description are shown. The comparison is exact, case included.
        if (std::none_of(entries.begin(), end, [&](const kg::Json& e) { return name_of(e) == f.name; }))
            entries.push_back(function_catalog_entry_json({f.name, f.category, f.signature, f.description}));
    }
    // Byte order puts "IF" before "IFERROR", and "IFNA" before "IFS". Stability keeps registry
    // rows that share a name in registry order.
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const kg::Json& a, const kg::Json& b) { return name_of(a) < name_of(b); });
    return entries;
}

kg::Json function_catalog_entry_json(const FunctionCatalogEntry& e) {
    return kg::Json{{"category", e.category}, {"description", e.description}, {"name", e.name}, {"signature", e.signature}};
}

}  // namespace kg::sheet
