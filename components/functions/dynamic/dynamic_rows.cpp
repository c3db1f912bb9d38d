// Registry rows of the dynamic array table (places 312-330).
#include "components/functions/dynamic/dynamic_functions.h"
#include "components/functions/function_tables.h"

namespace kg::sheet {

namespace {

using arg_kinds::kWhole;

// Shared by the rows that take their cells from arrays handed to them; SEQUENCE and RANDARRAY are
// the two exceptions.
constexpr auto kLookup = FunctionCategory::Lookup;
// For SEQUENCE and RANDARRAY, which compute their cells from a size and a few numbers and read no
// source array.
constexpr auto kMath = FunctionCategory::MathTrig;
// Marks the rows whose last argument may repeat. Their implementations must cope with a list of
// any length: choose_rows, for one, walks from index 1 up to args.size().
constexpr std::size_t kAny = kUnlimitedArgs;

// The two counts in a row must agree with its signature text: FILTER shows two required arguments
// and one in brackets, hence 2 and 3; PIVOTBY shows four and seven, hence 4 and 11. A function
// does not report surplus arguments itself (fn_sequence reads nothing past its fourth), so a
// maximum set too high would let extra ones pass unnoticed. A required place may still be left
// blank inside the function: TAKE with rows omitted keeps all rows, because optional_integer_arg
// then yields none.
constexpr FunctionRow kDynamicRows[] = {
    {312, {"FILTER", kWhole, "FILTER(array, include, [if_empty])", "Keeps the rows or columns of an array whose include flag is TRUE.", 2, 3, fn_filter, kLookup, 0}},
    {313, {"SORT", kWhole, "SORT(array, [sort_index], [sort_order], [by_col])", "Sorts the rows (or columns) of an array by one or more of its columns.", 1, 4, fn_sort, kLookup, 0}},
    {314, {"SORTBY", kWhole, "SORTBY(array, by_array1, [sort_order1], ...)", "Sorts an array by the values of other arrays of matching size.", 2, kAny, fn_sortby, kLookup, 0}},
    {315, {"UNIQUE", kWhole, "UNIQUE(array, [by_col], [exactly_once])", "Returns the distinct rows or columns of an array.", 1, 3, fn_unique, kLookup, 0}},
    {316, {"SEQUENCE", kWhole, "SEQUENCE(rows, [columns], [start], [step])", "Builds an array of evenly stepped numbers.", 1, 4, fn_sequence, kMath, 0}},
    {317, {"RANDARRAY", kWhole, "RANDARRAY([rows], [columns], [min], [max], [whole_number])", "Builds an array of random numbers in a range.", 0, 5, fn_randarray, kMath, 1}},
    {318, {"VSTACK", kWhole, "VSTACK(array1, [array2], ...)", "Stacks arrays on top of each other.", 1, kAny, fn_vstack, kLookup, 0}},
    {319, {"HSTACK", kWhole, "HSTACK(array1, [array2], ...)", "Places arrays side by side.", 1, kAny, fn_hstack, kLookup, 0}},
    {320, {"TOROW", kWhole, "TOROW(array, [ignore], [scan_by_column])", "Flattens an array into a single row, optionally skipping blanks or errors.", 1, 3, fn_torow, kLookup, 0}},
    {321, {"TOCOL", kWhole, "TOCOL(array, [ignore], [scan_by_column])", "Flattens an array into a single column, optionally skipping blanks or errors.", 1, 3, fn_tocol, kLookup, 0}},
    {322, {"WRAPROWS", kWhole, "WRAPROWS(vector, wrap_count, [pad_with])", "Breaks a row or column into rows of the given length.", 2, 3, fn_wraprows, kLookup, 0}},
    {323, {"WRAPCOLS", kWhole, "WRAPCOLS(vector, wrap_count, [pad_with])", "Breaks a row or column into columns of the given length.", 2, 3, fn_wrapcols, kLookup, 0}},
    {324, {"TAKE", kWhole, "TAKE(array, rows, [columns])", "Keeps rows or columns from the start (or end) of an array.", 2, 3, fn_take, kLookup, 0}},
    {325, {"DROP", kWhole, "DROP(array, rows, [columns])", "Removes rows or columns from the start (or end) of an array.", 2, 3, fn_drop, kLookup, 0}},
    {326, {"CHOOSEROWS", kWhole, "CHOOSEROWS(array, row_num1, [row_num2], ...)", "Picks rows of an array by position (negative counts from the end).", 2, kAny, fn_chooserows, kLookup, 0}},
    {327, {"CHOOSECOLS", kWhole, "CHOOSECOLS(array, col_num1, [col_num2], ...)", "Picks columns of an array by position (negative counts from the end).", 2, kAny, fn_choosecols, kLookup, 0}},
    {328, {"EXPAND", kWhole, "EXPAND(array, rows, [columns], [pad_with])", "Grows an array to the given size, filling new cells with a pad value.", 2, 4, fn_expand, kLookup, 0}},
    {329, {"GROUPBY", kWhole, "GROUPBY(row_fields, values, function, [field_headers], [total_depth], [sort_order], [filter_array], [field_relationship])", "Groups rows by key fields and aggregates the values of each group.", 3, 8, fn_groupby, kLookup, 0}},
    {330, {"PIVOTBY", kWhole, "PIVOTBY(row_fields, col_fields, values, function, [field_headers], [row_total_depth], [row_sort_order], [col_total_depth], [col_sort_order], [filter_array], [relative_to])", "Builds a summary table grouping values by row and column fields.", 4, 11, fn_pivotby, kLookup, 0}},
};

}  // namespace

// The table is private to its source file, and this span is the way to reach it. The table has
// static storage, so the span stays valid for the whole run, and its length comes from the array
// itself: a new row needs no count changed.
std::span<const FunctionRow> dynamic_rows() { return kDynamicRows; }

}  // namespace kg::sheet
