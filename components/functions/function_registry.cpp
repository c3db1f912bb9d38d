/*
 * Merges the function families' static tables into one catalogue sorted by place and finds
 * descriptors in it by name. The catalogue is built on first use and is constant afterwards, so
 * lookups share it without locking. A lookup tries the name as written when it already has key
 * form; otherwise it first builds a normalised key, which costs a string. Both routes search the
 * same index, whose values are positions in the descriptor list.
 */
#include "components/functions/function_registry.h"

#include <algorithm>
#include <array>

#include "base/ascii_text.h"
#include "components/functions/function_tables.h"
#include "components/functions/util/unicode_text.h"

namespace kg::sheet {

using namespace unicode;

std::string_view function_category_name(FunctionCategory category) {
    // Indexed by the enum's numeric value, so the order here must match FunctionCategory; a value
    // past the end yields "Unknown".
    static constexpr std::array<std::string_view, 14> kNames = {
        "Financial",   "Logical",     "Text",     "DateTime",      "Lookup",
        "MathTrig",    "Statistical", "Engineering", "Information", "Database",
        "Compatibility", "Web",       "Cube",     "AddIn"};
    const auto i = static_cast<std::size_t>(category);
    return i < kNames.size() ? kNames[i] : std::string_view("Unknown");
}

namespace {

FunctionRegistry build_registry() {
    const std::span<const FunctionRow> tables[] = {
        math_sum_rows(),
        math_trig_rows(),
        text_rows(),
        date_rows(),
        lookup_rows(),
        dynamic_rows(),
        logical_info_rows(),
        statistics_rows(),
        distribution_rows(),
        regression_rows(),
        forecast_rows(),
        financial_rows(),
        engineering_rows(),
        database_rows(),
    };
    std::vector<FunctionRow> rows;
    for (const auto& table : tables) rows.insert(rows.end(), table.begin(), table.end());
    // Rows with equal places keep the order of the tables above, so that order also decides which
    // of them is indexed first.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const FunctionRow& a, const FunctionRow& b) { return a.place < b.place; });

    FunctionRegistry registry;
    registry.descriptors.reserve(rows.size());
    for (const auto& row : rows) registry.descriptors.push_back(row.descriptor);
    // The index stores positions in the sorted list, so descriptors must not be reordered after
    // this loop.
    registry.index.reserve(registry.descriptors.size());
    for (std::size_t i = 0; i < registry.descriptors.size(); ++i)
        registry.index.emplace(registry.descriptors[i].name, i);  // keeps the first
    return registry;
}

}  // namespace

const FunctionRegistry& function_registry() {
    // A function-local static is initialised exactly once; concurrent first
    // callers wait for the build to finish.
    static const FunctionRegistry registry = build_registry();
    return registry;
}

std::string function_lookup_key(std::string_view name) {
    std::string key = ascii_upper(trim_unicode_space(name));
    std::size_t start = 0;
    // Prefixes can be stacked: "_xlfn._xlws.sort" is upper-cased first, then start moves 0, 6, 12
    // and "SORT" remains. start never exceeds the size, so the unsigned subtraction cannot wrap; a
    // bare prefix leaves an empty key.
    while (key.size() - start >= 6 &&
           (key.compare(start, 6, "_XLFN.") == 0 || key.compare(start, 6, "_XLWS.") == 0))
        start += 6;
    key.erase(0, start);
    return key;
}

namespace {

// A name already in its lookup form: capitals, digits, dots and underscores,
// not starting with "_" (so without a prefix to drop), nothing to trim.
bool is_lookup_key(std::string_view name) {
    // False only sends the name down the slower route; it does not mean the name is unknown.
    if (name.empty() || name.front() == '_') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
    });
}

}  // namespace

const FunctionDescriptor* find_function_descriptor(std::string_view name) {
    const FunctionRegistry& registry = function_registry();
    // A formula names its functions in capitals: looked up as written,
    // without making a key.
    if (is_lookup_key(name)) {
        const auto it = registry.index.find(name);
        // The pointer leads into the static registry, so callers don't own it; null means no such
        // function.
        return it == registry.index.end() ? nullptr : &registry.descriptors[it->second];
    }
    const std::string key = function_lookup_key(name);
    const auto it = registry.index.find(key);
    return it == registry.index.end() ? nullptr : &registry.descriptors[it->second];
}

}  // namespace kg::sheet
