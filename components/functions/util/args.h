// Argument readers, number collectors and result writers: how every function
// family reads its evaluated arguments and writes its result.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "components/core/value.h"
#include "components/functions/function_call.h"

namespace kg::sheet {

// ---- Argument readers ---------------------------------------------------------
// i is 0-based; argument i is missing when i >= args.size(). Each reader
// reduces an array to its top-left element first.

// A number: texts read as typed entries (1900 dates), TRUE 1, FALSE 0, Empty
// 0, errors passed on, other text #VALUE!. Missing: #VALUE!.
ValueOr<double> number_arg(std::span<const EvalArg> args, std::size_t i);
// As number_arg; missing gives the default (an omitted argument inside the
// list is not missing: it reads as 0).
ValueOr<double> number_arg_or(std::span<const EvalArg> args, std::size_t i, double fallback);
// number_arg truncated toward zero; NaN, infinities and magnitudes above 2^53
// give #NUM!.
ValueOr<std::int64_t> integer_arg(std::span<const EvalArg> args, std::size_t i);
// A 0/1 flag: missing 0; integer_arg; other numbers #VALUE!.
ValueOr<int> zero_one_arg(std::span<const EvalArg> args, std::size_t i);
// A text: numbers in General form, TRUE/FALSE, Empty "". Missing: #VALUE!.
ValueOr<std::string> text_arg(std::span<const EvalArg> args, std::size_t i);
// A truth value: numbers other than 0, "TRUE"/"FALSE" in any case, Empty
// FALSE, other text #VALUE!. Missing: #VALUE!.
ValueOr<bool> bool_arg(std::span<const EvalArg> args, std::size_t i);
ValueOr<bool> bool_arg_or(std::span<const EvalArg> args, std::size_t i, bool fallback);
// An Array value as it is (shared, not copied); any other value as a 1 x 1 array.
SharedArray array_arg(const Value& value);

// True when argument i was written: present, and not Empty unless it came
// from a reference.
bool arg_given(std::span<const EvalArg> args, std::size_t i);

// ---- Number collectors ----------------------------------------------------------
// Arguments in order, arrays in row-major order; the first error met is the result.

// An array that stands for a whole column or row holds its block only (see
// ArrayTail); every cell past the block holds the tail's fill, and an error
// there is met as the cells' order meets it. The collectors count them as
// runs of one number (NumberRuns); those that return a plain list leave the
// numbers past the blocks out.

// A number that stands `count` times in the list (the cells past a block),
// where the list's order meets it: after the first `at` single numbers.
struct RepeatedNumber {
    double value = 0;
    std::uint64_t count = 0;
    std::size_t at = 0;
};
// A list of numbers, the numbers past the blocks counted, never written out
// one by one.
struct NumberRuns {
    std::vector<double> numbers;
    std::vector<RepeatedNumber> repeats;
    // How many numbers the list holds.
    double size() const;
    bool empty() const { return size() == 0; }
};
// Calls f(value, count) for every number of the list, a run once with its
// count (a double), the single numbers first: for the statistics that do
// not depend on the list's order.
template <class F>
void for_each_number(const NumberRuns& x, F f) {
    for (double v : x.numbers) f(v, 1.0);
    for (const RepeatedNumber& r : x.repeats) f(r.value, static_cast<double>(r.count));
}
// Calls f(value, count) for every number in the list's order, a run once.
template <class F>
void for_each_number_in_order(const NumberRuns& x, F f) {
    // The single numbers in slices between the runs (held in order of
    // their place), so that a list without runs is one plain loop.
    std::size_t i = 0;
    const std::size_t n = x.numbers.size();
    for (const RepeatedNumber& r : x.repeats) {
        for (const std::size_t end = std::min(r.at, n); i < end; ++i) f(x.numbers[i], 1.0);
        f(r.value, static_cast<double>(r.count));
    }
    for (; i < n; ++i) f(x.numbers[i], 1.0);
}
// Numbers always; inside arrays only Number elements; a scalar Text or Bool is
// converted when typed or computed and skipped when it came from a cell;
// Empty skipped; unreadable typed text #VALUE!.
ValueOr<NumberRuns> collect_numbers(std::span<const EvalArg> args);
// Also counts truth values (1/0) and text: referenced or array text as 0,
// typed text converted. Empty skipped.
ValueOr<NumberRuns> collect_numbers_a(std::span<const EvalArg> args);
// Adds an array's Number elements to the list (with `with_text_and_truths`
// also truth values as 1/0 and text as 0), the cells past its block as one
// run; the first error met is returned and ends the walk.
std::optional<CellError> add_array_numbers(const Array& array, NumberRuns& into, bool with_text_and_truths = false);
// Walks the cells of an array in row-major order over the rectangle it
// stands for, the cells past its block in runs: `cell(value)` for each
// element of the block and `run(fill, count)` for each stretch of cells past
// it, where the grid's order meets it (after each of the block's rows when
// the tail adds columns, the last of them joined with the rows below the
// block; after the whole block otherwise). Each call returns false to stop
// the walk, and the walk then returns false.
// walk_array_runs over a tail with bands (see ArrayTail), in the grid's
// order: bands of rows give a run for the rest of each of the block's rows
// and one for each band's rows below it; bands of columns a run for each
// band's stretch of every row.
template <class Cell, class Run>
bool walk_banded_runs(const Array& array, Cell& cell, Run& run) {
    const ArrayTail& t = array.tail;
    // The cells of row r from column `from` to the end of the rectangle.
    const auto rest_of_row = [&](std::uint64_t r, std::uint64_t from) {
        if (t.bands_by_row) return from >= t.cols || run(array_fill_at(array, r, from), t.cols - from);
        std::uint64_t start = 0;
        for (const TailBand& band : t.bands) {
            const std::uint64_t first = std::max(start, from);
            if (first < band.end && !run(band.fill, band.end - first)) return false;
            start = band.end;
        }
        return true;
    };
    std::uint64_t i = 0;
    for (std::uint64_t r = 0; r < array.rows; ++r) {
        for (std::uint64_t c = 0; c < array.cols; ++c)
            if (!cell(array.data[i++])) return false;
        if (!rest_of_row(r, array.cols)) return false;
    }
    if (!t.bands_by_row) {
        for (std::uint64_t r = array.rows; r < t.rows; ++r)
            if (!rest_of_row(r, 0)) return false;
        return true;
    }
    std::uint64_t start = 0;
    for (const TailBand& band : t.bands) {
        const std::uint64_t first = std::max(start, array.rows);
        if (first < band.end && !run(band.fill, (band.end - first) * t.cols)) return false;
        start = band.end;
    }
    return true;
}

template <class Cell, class Run>
bool walk_array_runs(const Array& array, Cell cell, Run run) {
    if (array_tail_cells(array) == 0) {
        for (const Value& element : array.data)
            if (!cell(element)) return false;
        return true;
    }
    if (array_has_bands(array)) return walk_banded_runs(array, cell, run);
    // A tail means the block holds every cell it claims (see array_has_tail).
    const std::uint64_t right = array.tail.cols - array.cols;
    const std::uint64_t below = (array.tail.rows - array.rows) * array.tail.cols;
    std::uint64_t i = 0;
    for (std::uint64_t r = 0; r < array.rows; ++r) {
        for (std::uint64_t c = 0; c < array.cols; ++c)
            if (!cell(array.data[i++])) return false;
        const std::uint64_t past = r + 1 == array.rows ? right + below : right;
        if (past != 0 && !run(array.tail.fill, past)) return false;
    }
    return true;
}
// A stretch of rows (or columns) of the cells past the blocks of arrays of
// one block and one grid (see ArrayTail) in which every array reads one
// fill: lines `start` to before `end`, `cells` cells past the blocks.
struct PastStretch {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint64_t cells = 0;
    bool by_row = true;
};
// The stretches in order (rows or columns ascending): one where no array
// has bands, the ends of every array's bands where they all run one way;
// nothing where bands run both ways. Every array has a tail, the first
// array's block and grid those of all.
std::optional<std::vector<PastStretch>> past_stretches(std::span<const Array* const> arrays);
// The fill the array reads over the stretch.
const Value& stretch_fill(const Array& array, const PastStretch& stretch);

// One value: Empty none, a Number itself, an array its Number elements (the
// numbers past its block counted as runs), Text and Bool converted.
ValueOr<NumberRuns> value_numbers(const Value& value);
// An argument's numbers so: a text or truth value a cell reference gives is
// a cell of a range (a one-cell range arrives as its value), skipped as the
// range's cells are.
ValueOr<NumberRuns> value_numbers(const EvalArg& arg);
// Every array argument's elements and every other argument's value, in
// order, nothing skipped or converted: `visit(value, count, in_array)` for
// each, the cells past an array's block as one call with their count
// (`in_array` tells an array's element from an argument's own value). A
// call that returns false stops the walk, which then returns false.
template <class Visit>
bool flatten_args(std::span<const EvalArg> args, Visit visit) {
    for (const EvalArg& arg : args) {
        if (arg.value.is_array()) {
            const auto element = [&](const Value& v, std::uint64_t count) { return visit(v, count, true); };
            if (!walk_array_runs(arg.value.as_array(), [&](const Value& v) { return element(v, 1); }, element))
                return false;
        } else if (!visit(arg.value, 1, false)) {
            return false;
        }
    }
    return true;
}

// ---- Result writers ---------------------------------------------------------------
// Applied to every result: an error becomes its value; NaN and infinities
// #NUM!; -0 becomes 0; a text of 32,768 or more characters #VALUE!.
Value finish_result(Value result);
Value finish_result(CellError error);
Value finish_result(const ValueOr<double>& result);

// A row-major list as an array result: more than kMaxArrayCells cells #NUM!;
// no rows, no columns or a list of another length #CALC!.
Value array_result(std::uint64_t rows, std::uint64_t cols, std::vector<Value> values);

struct ArrayDims {
    std::uint64_t rows = 0;
    std::uint64_t cols = 0;
};
// The size of an array to build: NaN, infinite or below 1 #VALUE!; truncated;
// more than 1,048,576 rows, 16,384 columns or kMaxArrayCells cells #NUM!.
ValueOr<ArrayDims> array_dims(double rows, double cols);

// An owned text as a Text value.
Value text_value(std::string text);

// Longest text result, in characters.
inline constexpr std::size_t kMaxTextResult = 32'767;

}  // namespace kg::sheet
