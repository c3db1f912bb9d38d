// The AutoFilter of a sheet at work: which data rows its criteria keep (the
// filtered state of a row is only its hidden flag), one custom condition,
// and the check list of a column's distinct values that the filter
// drop-down shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/core/value.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// Hides the data rows of the sheet's AutoFilter that fail a criterion and
// shows the others; rows outside its range keep their state. Colour and
// icon filters read the cells as the grid draws them, conditional formats
// included; a dynamic filter keeps the bounds of the period it was applied
// with. Nothing when the sheet is past the end or has no AutoFilter. The
// rows that hold nothing a criterion reads are blank, decided as one: a
// whole column's filter costs what its columns hold, not its length.
void apply_autofilter(Workbook& workbook, std::uint32_t sheet);

// The dynamic filter a saved type name stands for ("today", "thisMonth",
// "Q1", "M12", "null"; "aboveAverage" and "belowAverage" are the average
// filters), a period counted from today bounded as of now, as Apply keeps
// it. None for any other name.
std::optional<FilterCriterion> dynamic_filter_named(std::string_view name, DateSystem system);

// One condition of a custom criterion: "=", "<>" (with wildcards), "<",
// ">", "<=", ">=", "beginsWith", "endsWith", "contains", "notContains";
// any other operator holds. A numeric operand compares with numbers only.
bool eval_filter_condition(const Value& value, std::string_view shown, std::string_view op, std::string_view operand,
                           DateSystem dates);

// The same condition with its operand read once, for all the cells of a
// column: the cell's shown text is made only for the cells whose answer
// depends on it (a number against a numeric operand does not).
struct ColumnFilterCondition {
    std::string_view op;
    std::string_view operand;
    std::optional<double> number;  // the operand read as a number
};
ColumnFilterCondition read_filter_condition(std::string_view op, std::string_view operand, DateSystem dates);
// False when eval_filter_condition gives this value the same answer
// whatever its shown text.
bool filter_condition_reads_shown(const ColumnFilterCondition& condition, const Value& value);
bool eval_filter_condition(const ColumnFilterCondition& condition, const Value& value, std::string_view shown);

// The day a listed value shows: a number its cell formats as a date.
struct FilterDay {
    std::int32_t year = 0, month = 0, day = 0;
    friend bool operator==(const FilterDay&, const FilterDay&) = default;
};
struct FilterItem {
    std::string text;
    bool checked = true;
    std::optional<FilterDay> date = std::nullopt;  // the value is a date: a filter keeps it by its day
    friend bool operator==(const FilterItem&, const FilterItem&) = default;
};
// The distinct values of a sheet column within the AutoFilter's data rows
// (at most 1,000,000 rows): numbers in order, then texts regardless of
// case, booleans, errors, and "(Blanks)" last; checked as the column's
// value criterion allows, a number formatted as a date with its day (the
// first row's format for the value). Empty without an AutoFilter. Reads
// the column's stored and spilled cells only: a whole column's filter over
// a short list costs what the list holds.
std::vector<FilterItem> filter_column_items(const Workbook& workbook, std::uint32_t sheet, std::uint32_t col);

}  // namespace kg::sheet
