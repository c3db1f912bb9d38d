// Shared steps of the dynamic array functions: reading whole arrays, index
// lists and sizes, building results from row lists, row identities for
// de-duplication and grouping, and the order of sort keys.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "components/core/value.h"
#include "components/functions/function_call.h"
#include "components/functions/util/args.h"

namespace kg::sheet::dynamic {

// A list of rows, each a list of values; rows may differ in length.
using RowList = std::vector<std::vector<Value>>;

// Argument i as an array the function may change: missing #VALUE!, an Error
// value that error, a scalar (Empty too) one row of one value. The data list
// always holds rows x cols values.
ValueOr<Array> owned_array_arg(FunctionArgs args, std::size_t i);
// None when missing or omitted; otherwise owned_array_arg.
ValueOr<std::optional<Array>> optional_array_arg(FunctionArgs args, std::size_t i);
// None when missing or omitted; otherwise number_arg truncated toward zero;
// NaN, infinite or a magnitude above 1e15 #NUM!.
ValueOr<std::optional<std::int64_t>> optional_integer_arg(FunctionArgs args, std::size_t i);
// Every value of the argument in row-major order as a whole number (Empty 0);
// an error ends the list with that error; NaN, infinite or a magnitude above
// 1e15 #VALUE!.
ValueOr<std::vector<std::int64_t>> index_list_arg(const Value& value);
// The rows and columns of SEQUENCE and RANDARRAY (default 1 each): negative,
// NaN, infinite or subnormal #VALUE!; 0 #CALC!; beyond the sheet or
// kMaxArrayCells #NUM!.
ValueOr<ArrayDims> size_args(FunctionArgs args);
// FILTER's include flag: Empty FALSE, numbers TRUE unless 0, Bool itself,
// Text #VALUE!, errors themselves.
ValueOr<bool> filter_flag(const Value& value);

// Row lists as one array, shorter rows filled with pad: no rows or width 0
// #CALC!; more than kMaxArrayCells cells #NUM!.
Value rows_to_array(const RowList& rows, const Value& pad);
// The rows of an array as a row list.
RowList array_rows(const Array& array);
// The value transposed when it is an array (a tail with it).
Value transpose_value(const Value& value);

// Whole columns and rows (arrays with a tail, see ArrayTail).
// Whether argument i is an array standing for a larger area than its block.
bool cut_arg(FunctionArgs args, std::size_t i);
// Whether an argument from `first` on is such an array.
bool cut_from(FunctionArgs args, std::size_t first);
// The most cells of a result built from a whole column's block that is
// written out in full: it spills as it stands (TAKE(A:A, 5) shows five
// cells). A larger one keeps the cells past its block as its tail.
inline constexpr std::uint64_t kMaxWrittenOutResultCells = 65'536;
// A result of rows x cols cells whose block (at its top left) is `block` and
// whose other cells are `fill`: a plain array where the block is all of it
// or the result has at most kMaxWrittenOutResultCells cells. No cells
// #CALC!; more than kMaxArrayCells #NUM!, as the result written out.
Value tailed_result(Array block, std::uint64_t rows, std::uint64_t cols, const Value& fill);
// The argument holding `array` in place of its value; its count of cells cut
// off is kept where the array keeps a tail (a transposed one), else zero.
EvalArg arg_with_array(const EvalArg& arg, Array array);
// The arguments with every array turned rows for columns: a whole-row call
// made of the function's whole-column form (its result turned back).
std::vector<EvalArg> args_transposed(FunctionArgs args);
// Array element (r, c); the data list of an owned array is always complete.
inline const Value& at(const Array& a, std::uint64_t r, std::uint64_t c) { return a.data[r * a.cols + c]; }

// The identity of a row of values: numbers exactly, texts ignoring case; the
// number 1, the text "1" and TRUE differ.
std::string row_key(std::span<const Value> values);

// Compares two rows' key lists: ascending keys in sorting order (Empty last,
// errors equal); a descending key (direction < 0) reverses that, except that
// Empty still comes last.
// One key of that comparison.
Ordering compare_sort_key(const Value& a, const Value& b, int direction);
Ordering compare_sort_keys(std::span<const Value> a, std::span<const Value> b, std::span<const int> directions);

// The rows of an array ordered stably by keys: keys[k][r] is key k of row r.
Array sort_rows(const Array& array, const std::vector<std::vector<Value>>& keys, const std::vector<int>& directions);

}  // namespace kg::sheet::dynamic
