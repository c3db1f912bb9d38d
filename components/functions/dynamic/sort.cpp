// SORT, SORTBY and UNIQUE: stable orders of rows (or columns) and distinct rows.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>
#include <unordered_map>
#include <unordered_set>

#include "components/functions/dynamic/dynamic_functions.h"
#include "components/functions/dynamic/dynamic_support.h"
#include "components/functions/function_call.h"

namespace kg::sheet {

using namespace dynamic;

namespace {

// One sort_order / index entry as a direction: 1 or -1, else #VALUE!.
ValueOr<int> direction_of(std::int64_t n) {
    if (n != 1 && n != -1) return CellError::Value;
    return static_cast<int>(n);
}

Value finish_sorted(Array sorted, bool transposed) {
    if (sorted.rows == 0 || sorted.cols == 0) return Value::error(CellError::Calc);
    if (transposed) sorted = array_transpose(sorted);
    return array_result(sorted.rows, sorted.cols, std::move(sorted.data));
}

Value sort_block(FunctionArgs args) {
    auto array = owned_array_arg(args, 0);
    if (!array.ok()) return Value::error(array.error());
    const auto by_col = bool_arg_or(args, 3, false);
    if (!by_col.ok()) return Value::error(by_col.error());
    Array a = by_col.value() ? array_transpose(array.value()) : std::move(array.value());

    std::vector<std::int64_t> indices{1};
    if (arg_given(args, 1)) {
        auto list = index_list_arg(args[1].value);
        if (!list.ok()) return Value::error(list.error());
        indices = std::move(list.value());
    }
    std::vector<std::int64_t> orders{1};
    if (arg_given(args, 2)) {
        auto list = index_list_arg(args[2].value);
        if (!list.ok()) return Value::error(list.error());
        orders = std::move(list.value());
    }
    if (indices.empty()) return Value::error(CellError::Value);
    for (const std::int64_t i : indices)
        if (i < 1 || static_cast<std::uint64_t>(i) > a.cols) return Value::error(CellError::Value);
    std::vector<int> directions;
    for (const std::int64_t o : orders) {
        const auto d = direction_of(o);
        if (!d.ok()) return Value::error(d.error());
        directions.push_back(d.value());
    }
    if (!directions.empty() && directions.size() != 1 && directions.size() != indices.size())
        return Value::error(CellError::Value);
    if (directions.size() == 1) directions.assign(indices.size(), directions.front());

    std::vector<std::vector<Value>> keys(indices.size());
    for (std::size_t k = 0; k < indices.size(); ++k) {
        keys[k].reserve(a.rows);
        for (std::uint64_t r = 0; r < a.rows; ++r) keys[k].push_back(at(a, r, static_cast<std::uint64_t>(indices[k] - 1)));
    }
    return finish_sorted(sort_rows(a, keys, directions), by_col.value());
}

// SORT of rows read from whole columns: the rows past the block are one row
// of fills repeated, and a stable sort keeps them together. Sorting the block
// with one such row shows where they go; where that is the end, the result
// is that sort with the rest of them as its tail. None where they go
// elsewhere or the cut shape is another.
std::optional<Value> sort_cut_rows(FunctionArgs args) {
    const auto cut = [&](std::size_t i) {
        return i < args.size() && args[i].value.is_array() && array_has_tail(args[i].value.as_array());
    };
    if (!cut(0) || cut(1) || cut(2) || cut(3)) return std::nullopt;
    const auto by_col = bool_arg_or(args, 3, false);
    if (!by_col.ok() || by_col.value()) return std::nullopt;
    const Array& a = args[0].value.as_array();
    if (a.tail.cols != a.cols || a.tail.rows <= a.rows || a.cols == 0) return std::nullopt;
    Array one_more = array_grown(a, a.rows + 1, a.cols);
    one_more.tail = ArrayTail{};
    std::vector<EvalArg> block(args.begin(), args.end());
    block[0].value = Value::array(std::move(one_more));
    block[0].cut_blanks = 0;
    const Value sorted = sort_block(block);
    if (sorted.is_error()) return sorted;  // the arguments' fault, whatever the rows
    if (!sorted.is_array()) return std::nullopt;
    Array r = sorted.as_array();
    if (r.rows != a.rows + 1 || r.cols != a.cols || r.data.size() != r.rows * r.cols) return std::nullopt;
    for (std::uint64_t c = 0; c < r.cols; ++c)
        if (!values_equal(r.data[a.rows * r.cols + c], a.tail.fill)) return std::nullopt;
    r.tail = ArrayTail{a.tail.rows, a.cols, a.tail.fill};
    return Value::array(std::move(r));
}

// SORT of lines that run along a whole column's or row's cut (the columns
// of whole columns, the rows of whole rows): each line holds the fill past
// the block, so the lines trade places whole. The block grown to reach the
// sort keys, sorted, keeps the tail.
std::optional<Value> sort_cut_lines(FunctionArgs args) {
    if (!cut_arg(args, 0) || cut_from(args, 1)) return std::nullopt;
    const auto by_col = bool_arg_or(args, 3, false);
    if (!by_col.ok()) return std::nullopt;
    const Array& a = args[0].value.as_array();
    if (by_col.value() ? a.cols != a.tail.cols : a.rows != a.tail.rows) return std::nullopt;
    const std::uint64_t length = by_col.value() ? a.tail.rows : a.tail.cols;
    std::int64_t reach = 1;
    if (arg_given(args, 1)) {
        const auto list = index_list_arg(args[1].value);
        if (!list.ok() || list.value().empty()) return std::nullopt;
        for (const std::int64_t i : list.value()) {
            if (i < 1 || static_cast<std::uint64_t>(i) > length) return std::nullopt;  // the written-out sort's error
            reach = std::max(reach, i);
        }
    }
    const auto keys = static_cast<std::uint64_t>(reach);
    Array grown = by_col.value() ? array_grown(a, keys, a.cols) : array_grown(a, a.rows, keys);
    const ArrayTail tail = a.tail;
    grown.tail = ArrayTail{};
    std::vector<EvalArg> lines(args.begin(), args.end());
    lines[0] = arg_with_array(args[0], std::move(grown));
    const Value sorted = sort_block(lines);
    if (!sorted.is_array()) return sorted;
    return tailed_result(sorted.as_array(), tail.rows, tail.cols, tail.fill);
}

Value sortby_block(FunctionArgs args) {
    auto array = owned_array_arg(args, 0);
    if (!array.ok()) return Value::error(array.error());
    std::vector<Array> by;
    std::vector<int> directions;
    for (std::size_t i = 1; i < args.size(); i += 2) {
        auto b = owned_array_arg(args, i);
        if (!b.ok()) return Value::error(b.error());
        by.push_back(std::move(b.value()));
        int direction = 1;
        if (arg_given(args, i + 1)) {
            const auto n = number_arg(args, i + 1);
            if (!n.ok()) return Value::error(n.error());
            const double t = std::trunc(n.value());
            if (t != 1 && t != -1) return Value::error(CellError::Value);
            direction = static_cast<int>(t);
        }
        directions.push_back(direction);
    }
    if (by.empty()) return Value::error(CellError::Value);
    const Array& a = array.value();
    const Array& first = by.front();
    bool by_rows = false;
    if (first.cols == 1 && first.rows == a.rows) {
        by_rows = true;
    } else if (first.rows == 1 && first.cols == a.cols) {
        by_rows = false;
    } else if (first.rows == 1 && first.cols == 1 && a.cols == 1) {
        by_rows = false;
    } else {
        return Value::error(CellError::Value);
    }
    for (const Array& b : by) {
        const bool fits = by_rows ? (b.cols == 1 && b.rows == a.rows) : (b.rows == 1 && b.cols == a.cols);
        if (!fits) return Value::error(CellError::Value);
    }
    const Array rows = by_rows ? std::move(array.value()) : array_transpose(array.value());
    std::vector<std::vector<Value>> keys;
    keys.reserve(by.size());
    for (Array& b : by) keys.push_back(std::move(b.data));
    return finish_sorted(sort_rows(rows, keys, directions), !by_rows);
}

// SORTBY of a whole column by whole columns of its area (see ArrayTail): the
// rows past the blocks are one row of fills repeated, and a stable sort
// keeps them together. The blocks with one such row show where they go;
// where that is the end, the result is that sort with the rest of them as
// its tail. Whole rows sorted by whole rows are the same, transposed. None
// for other shapes or where the fills sort elsewhere.
std::optional<Value> sortby_cut(FunctionArgs args) {
    if (!cut_arg(args, 0)) return std::nullopt;
    for (std::size_t i = 2; i < args.size(); i += 2)
        if (cut_arg(args, i)) return std::nullopt;
    const Array& first = args[0].value.as_array();
    const bool by_rows = first.cols == first.tail.cols;
    if (!by_rows && first.rows != first.tail.rows) return std::nullopt;
    std::vector<EvalArg> lines(args.begin(), args.end());
    if (!by_rows)
        for (std::size_t i = 0; i < lines.size(); i += i == 0 ? 1 : 2)
            if (lines[i].value.is_array()) lines[i] = arg_with_array(lines[i], array_transpose(lines[i].value.as_array()));
    const Array& a = lines[0].value.as_array();
    std::uint64_t block = a.rows;
    for (std::size_t i = 1; i < lines.size(); i += 2) {
        if (!cut_arg(lines, i)) return std::nullopt;
        const Array& b = lines[i].value.as_array();
        if (b.cols != b.tail.cols || b.tail.rows != a.tail.rows) return std::nullopt;
        block = std::max(block, b.rows);
    }
    if (block >= a.tail.rows) return std::nullopt;
    const ArrayTail tail = a.tail;
    for (std::size_t i = 0; i < lines.size(); i += i == 0 ? 1 : 2) {
        const Array& x = lines[i].value.as_array();
        Array one_more = array_grown(x, block + 1, x.cols);
        one_more.tail = ArrayTail{};
        lines[i] = arg_with_array(lines[i], std::move(one_more));
    }
    const Value sorted = sortby_block(lines);
    if (sorted.is_error()) return sorted;  // the arguments' fault, whatever the rows
    if (!sorted.is_array()) return std::nullopt;
    Array r = sorted.as_array();
    if (r.rows != block + 1 || r.cols != tail.cols || r.data.size() != r.rows * r.cols) return std::nullopt;
    for (std::uint64_t c = 0; c < r.cols; ++c)
        if (!values_equal(r.data[block * r.cols + c], tail.fill)) return std::nullopt;
    const Value result = tailed_result(std::move(r), tail.rows, tail.cols, tail.fill);
    return by_rows ? result : transpose_value(result);
}

// SORT of a whole row's columns: the sort of its rows transposed.
std::optional<Value> sort_cut_columns(FunctionArgs args) {
    if (!cut_arg(args, 0) || cut_from(args, 1)) return std::nullopt;
    const auto by_col = bool_arg_or(args, 3, false);
    if (!by_col.ok() || !by_col.value()) return std::nullopt;
    std::vector<EvalArg> lines(args.begin(), args.end());
    lines[0] = arg_with_array(lines[0], array_transpose(lines[0].value.as_array()));
    lines[3] = EvalArg{Value::boolean(false)};
    std::optional<Value> v = sort_cut_rows(lines);
    if (v) v = transpose_value(*v);
    return v;
}

}  // namespace

Value fn_sortby(FunctionArgs args, FunctionContext&) {
    if (std::optional<Value> v = sortby_cut(args)) return std::move(*v);
    if (const std::optional<std::vector<EvalArg>> full = written_out_args(args)) return sortby_block(*full);
    return sortby_block(args);
}

Value fn_sort(FunctionArgs args, FunctionContext&) {
    if (std::optional<Value> v = sort_cut_rows(args)) return std::move(*v);
    if (std::optional<Value> v = sort_cut_columns(args)) return std::move(*v);
    if (std::optional<Value> v = sort_cut_lines(args)) return std::move(*v);
    if (const std::optional<std::vector<EvalArg>> full = written_out_args(args)) return sort_block(*full);
    return sort_block(args);
}

static Value unique_block(FunctionArgs args) {
    auto array = owned_array_arg(args, 0);
    if (!array.ok()) return Value::error(array.error());
    const auto by_col = bool_arg_or(args, 1, false);
    if (!by_col.ok()) return Value::error(by_col.error());
    const auto exactly_once = bool_arg_or(args, 2, false);
    if (!exactly_once.ok()) return Value::error(exactly_once.error());
    const Array a = by_col.value() ? array_transpose(array.value()) : std::move(array.value());

    std::vector<std::string> keys;
    keys.reserve(a.rows);
    std::unordered_map<std::string, std::size_t> counts;
    for (std::uint64_t r = 0; r < a.rows; ++r) {
        keys.push_back(row_key(std::span<const Value>(a.data).subspan(r * a.cols, a.cols)));
        ++counts[keys.back()];
    }
    RowList kept;
    std::unordered_set<std::string> seen;
    for (std::uint64_t r = 0; r < a.rows; ++r) {
        if (exactly_once.value() && counts[keys[r]] > 1) continue;
        if (!seen.insert(keys[r]).second) continue;
        const auto first = a.data.begin() + static_cast<std::ptrdiff_t>(r * a.cols);
        kept.emplace_back(first, first + static_cast<std::ptrdiff_t>(a.cols));
    }
    if (kept.empty()) return Value::error(CellError::Calc);
    const Value result = rows_to_array(kept, Value());
    return by_col.value() ? transpose_value(result) : result;
}

// UNIQUE of rows (or columns) read from whole columns (or rows): those past
// the block are one line of fills repeated, which counts as one distinct
// line, and as one seen more than once where there are two or more of them.
// The block with that many of them, at most two, gives the same answer.
Value fn_unique(FunctionArgs args, FunctionContext&) {
    const auto cut = [&](std::size_t i) {
        return i < args.size() && args[i].value.is_array() && array_has_tail(args[i].value.as_array());
    };
    const auto by_col = bool_arg_or(args, 1, false);
    if (cut(0) && !cut(1) && !cut(2) && by_col.ok()) {
        const Array& a = args[0].value.as_array();
        const bool lines_cut = by_col.value() ? a.tail.rows == a.rows && a.tail.cols > a.cols
                                              : a.tail.cols == a.cols && a.tail.rows > a.rows;
        if (lines_cut) {
            const std::uint64_t past = by_col.value() ? a.tail.cols - a.cols : a.tail.rows - a.rows;
            const std::uint64_t kept = std::min<std::uint64_t>(past, 2);
            Array block = by_col.value() ? array_grown(a, a.rows, a.cols + kept) : array_grown(a, a.rows + kept, a.cols);
            block.tail = ArrayTail{};
            std::vector<EvalArg> shorter(args.begin(), args.end());
            shorter[0].value = Value::array(std::move(block));
            shorter[0].cut_blanks = 0;
            return unique_block(shorter);
        }
    }
    if (const std::optional<std::vector<EvalArg>> full = written_out_args(args)) return unique_block(*full);
    return unique_block(args);
}

}  // namespace kg::sheet
