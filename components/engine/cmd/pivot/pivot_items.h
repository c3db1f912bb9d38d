// How source values become report items, how items are ordered and how a
// value cell's values are summarised: the building blocks the report build
// drives for every row and column field and every value field.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/result.h"
#include "components/core/value.h"
#include "components/model/workbook/pivots.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// Item classes, in report order.
enum class PivotItemClass : std::uint8_t { Number = 0, Text = 1, Bool = 2, Error = 3, Blank = 4 };

// One distinct item of one field.
struct PivotItem {
    std::string label_text;
    std::string label_lower;  // full Unicode lower case of label_text, for ordering
    Value label;              // what a label cell shows
    double sort_number = 0;
    std::uint64_t first_seen = 0;  // the first source record that produced it
    bool date_group = false;       // a date group rather than a plain number (class Number)
    PivotItemClass item_class = PivotItemClass::Blank;
};

// A string hash that also takes a string_view, so that a lookup makes no copy.
struct PivotTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// The distinct items of one field, in creation order (an item's index is
// its place here), with the key map that merges equal values. A table
// serves one field: its date group and number format stay the same for
// every value interned, so a number's bits and an exact text each stand
// for one item, found again without the item's key made again (a
// formatted date group, a lower-cased text).
struct PivotItemTable {
    std::vector<PivotItem> items;
    std::unordered_map<std::string, std::uint32_t> index;
    std::unordered_map<std::uint64_t, std::uint32_t> by_number;
    std::unordered_map<std::string, std::uint32_t, PivotTextHash, std::equal_to<>> by_text;
};

// The position of the first name equal to `name` ignoring ASCII case.
std::optional<std::size_t> position_ci_pivot(const std::vector<std::string>& names, std::string_view name);

// (key text, item) of one source value of a field.
std::pair<std::string, PivotItem> make_pivot_item(const Workbook& workbook, const Value& value, PivotDateGroup group,
                                                  std::string_view number_format, std::uint64_t first_seen);
std::uint32_t intern_pivot_item(PivotItemTable& table, const Workbook& workbook, const Value& value,
                                PivotDateGroup group, std::string_view number_format, std::uint64_t first_seen);

// Class, then sort number (total order of doubles), then lower-cased label.
Ordering compare_pivot_items(const PivotItem& a, const PivotItem& b);
// Item indices of `table` ordered by the field's sort (stable).
void sort_pivot_item_indices(std::vector<std::uint32_t>& indices, const PivotItemTable& table, PivotSort sort);
// The items of a row or column field in the order it shows them: by its
// sort, and without one the labels of its manual order first, in that
// order (letter case ignored), the others after them as first met.
void order_pivot_item_indices(std::vector<std::uint32_t>& indices, const PivotItemTable& table, const PivotField& field);
// The name a field shows in the report: its own, else its source column's.
const std::string& pivot_field_caption(const PivotField& field);

// A copy of a source column's number-format code; "General" when the
// index is beyond the list or the column has none.
std::string source_column_format(std::size_t column, std::span<const std::string> formats);

// The labels of the distinct items of one source field, ascending, at most
// `limit`; the walk stops once more than 100,000 items are collected.
struct PivotSource;
std::vector<std::string> pivot_field_items(const Workbook& workbook, const PivotSource& source, std::size_t field,
                                           PivotDateGroup group, std::size_t limit);

// The running summary of one value cell.
struct PivotAccumulator {
    std::uint64_t count = 0;    // non-empty values
    std::uint64_t numbers = 0;  // Number values
    double sum = 0;
    double product = 0;
    double min = 0;
    double max = 0;
    double mean = 0;  // Welford
    double m2 = 0;
    std::uint8_t first_error = 255;  // CellError code; 255 = none
};

void accumulate_value(PivotAccumulator& acc, const Value& value);
// What a new row or column key of a report starts with: one empty
// accumulator per slot (the value fields, then the sums riding along).
std::vector<PivotAccumulator> new_group_accumulator(std::size_t slots);
// A grouped item's number as its label: decimal, "-" when negative.
std::string int_label(std::int32_t n);
Value finish_aggregate(const PivotAccumulator& acc, PivotFunc func);

// The grid of a computed report: rows of equal width with a role per row.
struct ReportCell {
    std::optional<std::string> number_format;
    Value value;
    std::uint8_t role = 0;
    std::uint8_t flag = 0;
};
struct ReportGrid {
    std::size_t width = 0;
    std::vector<std::vector<ReportCell>> rows;
    std::vector<std::uint8_t> row_roles;
};
// The new row's index, or "The PivotTable report is too large." past
// 2,000,000 cells (a zero-width row counts as one) or 1,048,576 rows.
kg::Result<std::size_t, std::string> push_report_row(ReportGrid& grid, std::uint8_t role);
// Writes outside the grid are dropped.
void set_report_cell(ReportGrid& grid, std::size_t row, std::size_t col, Value value,
                     std::optional<std::string> number_format, std::uint8_t role, std::uint8_t flag);

}  // namespace kg::sheet
