// GROUPBY and PIVOTBY: rows grouped by key fields (and, for PIVOTBY, by
// column fields), each group's values aggregated, with header and total rows.
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <vector>

#include "components/functions/dynamic/dynamic_functions.h"
#include "components/functions/dynamic/dynamic_support.h"
#include "components/functions/function_call.h"
#include "components/functions/statistics/list_stats.h"
#include "components/functions/util/unicode_text.h"

namespace kg::sheet {

using namespace dynamic;

namespace {

// Builds a summary table from parallel arrays of key fields and values, working on row indices
// rather than copies of the rows. Both entry points go through over_cut_rows, which shortens or
// writes out arguments that carry a tail and then runs groupby_rows or pivotby_rows. Those read
// their arguments in order, get labels and surviving rows from prepare_summary_table, get sorted
// groups from distinct_sorted_keys, and call group_aggregate for the value cells. Header and
// filtered rows drop out once, in kept_rows, and totals are aggregated again from source rows, not
// from group results.
enum Aggregation : int { kSum, kAverage, kCount, kCountA, kMax, kMin, kProduct, kMedian, kStdevS, kStdevP, kVarS, kVarP };

// Accepts a number or a name. An error in the argument is passed on as it is, and any other kind
// of value is #VALUE!. Numbers are truncated first, so 9.7 becomes 9 and means kSum.
ValueOr<int> aggregate_code(const Value& original) {
    const Value v = value_to_scalar(original);
    if (v.is_error()) return v.as_error();
    if (v.is_number()) {
        const double n = std::trunc(v.as_number());
        struct Pair {
            double number;
            int code;
        };
        // Codes 101 to 111 give the same aggregates as 1 to 11, so 109 sums just as 9 does. 12 has
        // no such twin, so 112 matches nothing and ends as #VALUE!.
        static constexpr Pair kNumbers[] = {{9, kSum},    {109, kSum},     {1, kAverage}, {101, kAverage}, {2, kCount},
                                            {102, kCount}, {3, kCountA},   {103, kCountA}, {4, kMax},       {104, kMax},
                                            {5, kMin},    {105, kMin},     {6, kProduct}, {106, kProduct}, {12, kMedian},
                                            {7, kStdevS}, {107, kStdevS},  {8, kStdevP},  {108, kStdevP},  {10, kVarS},
                                            {110, kVarS}, {11, kVarP},     {111, kVarP}};
        for (const Pair& p : kNumbers)
            if (p.number == n) return p.code;
        return CellError::Value;
    }
    if (!v.is_text()) return CellError::Value;
    // Upper-casing comes before the prefix test, so the prefix is found in either case: "
    // _xlfn.stdev.s " is trimmed, raised and cut to "STDEV.S", which gives kStdevS.
    std::string name = ascii_upper(trim_unicode_space(v.as_text()));
    if (name.starts_with("_XLFN.")) name.erase(0, 6);
    struct Named {
        std::string_view name;
        int code;
    };
    // The undotted STDEV and VAR are the sample forms, like STDEV.S and VAR.S; a trailing P
    // selects the population forms.
    static constexpr Named kNames[] = {{"SUM", kSum},       {"AVERAGE", kAverage}, {"COUNT", kCount},
                                       {"COUNTA", kCountA}, {"MAX", kMax},         {"MIN", kMin},
                                       {"PRODUCT", kProduct}, {"MEDIAN", kMedian}, {"STDEV", kStdevS},
                                       {"STDEV.S", kStdevS}, {"STDEVP", kStdevP},  {"STDEV.P", kStdevP},
                                       {"VAR", kVarS},      {"VAR.S", kVarS},      {"VARP", kVarP},
                                       {"VAR.P", kVarP}};
    for (const Named& n : kNames)
        if (n.name == name) return n.code;
    return CellError::Value;
}

// One value column over the given rows of `values`.
Value group_aggregate(int code, const Array& values, std::uint64_t column, const std::vector<std::size_t>& rows) {
    // Only numeric cells reach xs; text, booleans and blanks are passed over, so an aggregate can
    // face an empty list even when the group has rows.
    std::vector<double> xs;
    double count_a = 0;
    // Held back rather than returned at once, because the two counts ignore errors. The first
    // error in the order of `rows` is the one reported.
    std::optional<CellError> error;
    for (const std::size_t r : rows) {
        const Value& v = at(values, r, column);
        if (!v.is_empty()) ++count_a;
        if (v.is_number()) xs.push_back(v.as_number());
        if (v.is_error() && !error) error = v.as_error();
    }
    // Both counts must answer before the error check. For the cells 5, #N/A and "x", COUNTA gives
    // 3 and COUNT gives 1, while the other aggregates give #N/A.
    if (code == kCountA) return Value::number(count_a);
    if (code == kCount) return Value::number(static_cast<double>(xs.size()));
    if (error) return Value::error(*error);
    const double n = static_cast<double>(xs.size());
    // Negative zero is the neutral start for floating-point addition: -0.0 + x is x even when x is
    // -0.0, whereas starting from 0.0 would lose that sign.
    double sum = -0.0;
    for (const double x : xs) sum += x;
    switch (code) {
        case kSum: return finish_result(Value::number(sum));
        case kAverage: return xs.empty() ? Value::error(CellError::Div0) : finish_result(Value::number(sum / n));
        // The empty check must come first, since max_element on an empty range returns the end,
        // which can't be dereferenced. Maximum, minimum and product of no numbers are 0, unlike
        // the average, which is #DIV/0!.
        case kMax: return xs.empty() ? Value::number(0) : finish_result(Value::number(*std::max_element(xs.begin(), xs.end())));
        case kMin: return xs.empty() ? Value::number(0) : finish_result(Value::number(*std::min_element(xs.begin(), xs.end())));
        case kProduct: {
            if (xs.empty()) return Value::number(0);
            double p = 1;
            for (const double x : xs) p *= x;
            return finish_result(Value::number(p));
        }
        case kMedian: {
            if (xs.empty()) return Value::error(CellError::Num);
            std::sort(xs.begin(), xs.end());
            // With 1, 3, 8, 10, m is 2 and the result is (3 + 8) / 2 = 5.5; with three numbers m
            // is 1, the middle one. The sort may reorder xs because the list is local to this
            // call.
            const std::size_t m = xs.size() / 2;
            return finish_result(Value::number(xs.size() % 2 ? xs[m] : (xs[m - 1] + xs[m]) / 2));
        }
        case kStdevS:
        case kVarS: {
            // The sample forms divide by n - 1, so a single number is refused as well as none; the
            // population forms below need just one.
            if (xs.size() <= 1) return Value::error(CellError::Div0);
            const double var = squared_deviations(xs) / (n - 1);
            return finish_result(Value::number(code == kVarS ? var : std::sqrt(var)));
        }
        case kStdevP:
        case kVarP: {
            if (xs.empty()) return Value::error(CellError::Div0);
            const double var = squared_deviations(xs) / n;
            return finish_result(Value::number(code == kVarP ? var : std::sqrt(var)));
        }
    }
    return Value::error(CellError::Value);
}

// kept_rows holds row numbers of the original arrays, with a header row still counted, so the same
// index works in the keys and the values. key_labels runs through the key arrays in the order they
// were passed.
struct SummaryTable {
    std::vector<Value> key_labels;
    std::vector<Value> value_labels;
    std::vector<std::size_t> kept_rows;
    bool show_headers = false;
};

// A row of no columns counts as all text. The caller must make sure that the row exists.
bool all_text(const Array& a, std::uint64_t row) {
    for (std::uint64_t c = 0; c < a.cols; ++c)
        if (!at(a, row, c).is_text()) return false;
    return true;
}

ValueOr<SummaryTable> prepare_summary_table(const std::vector<const Array*>& keys, const Array& values,
                                            std::optional<std::int64_t> field_headers,
                                            const std::optional<Array>& filter) {
    // Equal heights let one row index address every key array and the values.
    for (const Array* k : keys)
        if (k->rows != values.rows) return CellError::Value;
    SummaryTable t;
    bool header = false;
    if (!field_headers) {
        // With no setting given, a header is inferred from the values alone: "Sales" above 10 is a
        // header, "Sales" above "North" is not. The row count is tested first so that row 1 is
        // read only if it exists.
        header = values.rows > 1 && all_text(values, 0) && !all_text(values, 1);
        t.show_headers = header;
    } else {
        // Two separate questions are answered here: whether row 0 is a header, and whether labels
        // are shown. 1 drops the header row without showing it, 2 shows made-up labels over data
        // that has no header, and 3 does both with the real labels.
        switch (*field_headers) {
            case 0: break;
            case 1: header = true; break;
            case 2: t.show_headers = true; break;
            case 3: header = t.show_headers = true; break;
            default: return CellError::Value;
        }
    }
    // The counter runs on across key arrays: two row fields and one column field without a header
    // become "Field 1", "Field 2" and "Field 3".
    std::size_t field = 0;
    for (const Array* k : keys)
        for (std::uint64_t c = 0; c < k->cols; ++c, ++field)
            t.key_labels.push_back(header ? at(*k, 0, c) : Value::text("Field " + std::to_string(field + 1)));
    for (std::uint64_t c = 0; c < values.cols; ++c)
        t.value_labels.push_back(header ? at(values, 0, c) : Value::text("Value " + std::to_string(c + 1)));
    for (std::uint64_t r = header ? 1 : 0; r < values.rows; ++r) {
        if (filter) {
            // The filter is indexed by the original row number, so with a header its first entry
            // belongs to the header row and is never read. Rows past the filter's end are judged
            // as an empty value.
            const Value flag_value = r < filter->data.size() ? filter->data[r] : Value();
            const auto flag = filter_flag(flag_value);
            if (!flag.ok()) return flag.error();
            if (!flag.value()) continue;
        }
        t.kept_rows.push_back(r);
    }
    return t;
}

// Distinct key rows in group order, and for each kept row its group.
struct Groups {
    std::vector<std::vector<Value>> keys;       // in group order
    std::vector<std::size_t> group_of_kept;     // per kept row, its group index
    std::vector<std::vector<std::size_t>> rows; // per group, its rows of `values`
};

// Keys are numbered in order of first appearance, those numbers are sorted, and each kept row is
// then mapped to its sorted group. A group exists only because some kept row has its key, so no
// group is without rows.
Groups distinct_sorted_keys(const Array& key_array, const std::vector<std::size_t>& kept, std::int64_t sort_order) {
    std::vector<std::vector<Value>> first_keys;
    std::vector<std::size_t> first_index_of_kept;
    std::unordered_map<std::string, std::size_t> index;
    for (const std::size_t r : kept) {
        const std::span<const Value> row = std::span<const Value>(key_array.data).subspan(r * key_array.cols, key_array.cols);
        // The current size is the number a new key would get; a key already present keeps its
        // earlier number, and only a fresh one is stored.
        const auto [it, fresh] = index.emplace(row_key(row), first_keys.size());
        if (fresh) first_keys.emplace_back(row.begin(), row.end());
        first_index_of_kept.push_back(it->second);
    }
    std::vector<std::size_t> order(first_keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const std::int64_t cols = static_cast<std::int64_t>(key_array.cols);
    // The sign is the direction and the size the 1-based key column: -2 puts the second column
    // first, descending. 0 or a column out of range means no leading column.
    const std::int64_t lead = (sort_order != 0 && std::llabs(sort_order) <= cols) ? sort_order : 0;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (lead != 0) {
            const std::size_t c = static_cast<std::size_t>(std::llabs(lead) - 1);
            const Ordering o = compare_sort_key(first_keys[a][c], first_keys[b][c], lead < 0 ? -1 : 1);
            if (o != Ordering::Equal) return o == Ordering::Less;
        }
        // Reached without a leading column or when it ties; the whole key then decides, so groups
        // that share the leading value still get a defined order.
        return compare_sort_keys(first_keys[a], first_keys[b], {}) == Ordering::Less;
    });
    // Inverse of `order`: if order is {2, 0, 1}, position is {1, 2, 0}, so the key seen first
    // lands in group 1.
    std::vector<std::size_t> position(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) position[order[i]] = i;
    Groups g;
    g.rows.resize(order.size());
    // Moving the keys out has to wait until sorting is over, because the comparison reads
    // first_keys.
    for (const std::size_t i : order) g.keys.push_back(std::move(first_keys[i]));
    for (std::size_t k = 0; k < kept.size(); ++k) {
        g.group_of_kept.push_back(position[first_index_of_kept[k]]);
        g.rows[g.group_of_kept.back()].push_back(kept[k]);
    }
    return g;
}

// A position beyond the key columns becomes 0, which distinct_sorted_keys takes as no leading
// column. With two key columns, -2 stays and -3 turns into 0.
std::int64_t sort_within(std::int64_t order, std::uint64_t key_cols) {
    return std::llabs(order) <= static_cast<std::int64_t>(key_cols) ? order : 0;
}

// Reads the optional integers in order; the first error wins.
ValueOr<std::vector<std::optional<std::int64_t>>> optional_integers(FunctionArgs args, std::size_t first,
                                                                    std::size_t count) {
    // Gets one slot per argument, filled or not, so callers can pick settings by fixed position.
    std::vector<std::optional<std::int64_t>> out;
    for (std::size_t i = first; i < first + count; ++i) {
        const auto n = optional_integer_arg(args, i);
        if (!n.ok()) return n.error();
        out.push_back(n.value());
    }
    return out;
}

Value groupby_rows(FunctionArgs args, FunctionContext&) {
    auto fields = owned_array_arg(args, 0);
    if (!fields.ok()) return Value::error(fields.error());
    auto values = owned_array_arg(args, 1);
    if (!values.ok()) return Value::error(values.error());
    // Checked after the first two arguments are read, so an error in the fields or values wins
    // over a missing function.
    if (args.size() < 3) return Value::error(CellError::Value);
    const auto code = aggregate_code(args[2].value);
    if (!code.ok()) return Value::error(code.error());
    const auto ints = optional_integers(args, 3, 3);
    if (!ints.ok()) return Value::error(ints.error());
    const std::optional<std::int64_t> field_headers = ints.value()[0];
    const std::int64_t total_depth = ints.value()[1].value_or(1);
    const std::int64_t sort_order = ints.value()[2].value_or(1);
    const auto filter = optional_array_arg(args, 6);
    if (!filter.ok()) return Value::error(filter.error());

    const Array& keys = fields.value();
    const Array& vals = values.value();
    const auto table = prepare_summary_table({&keys}, vals, field_headers, filter.value());
    if (!table.ok()) return Value::error(table.error());
    const SummaryTable& t = table.value();
    const Groups groups = distinct_sorted_keys(keys, t.kept_rows, sort_within(sort_order, keys.cols));

    RowList body;
    for (std::size_t g = 0; g < groups.keys.size(); ++g) {
        std::vector<Value> row = groups.keys[g];
        for (std::uint64_t c = 0; c < vals.cols; ++c) row.push_back(group_aggregate(code.value(), vals, c, groups.rows[g]));
        body.push_back(std::move(row));
    }
    // A position past the keys sorts by an aggregate: with two key columns and one value column,
    // -3 orders by body column index 2, descending. The sort is stable, so groups with equal
    // aggregates stay in key order.
    const std::uint64_t position = static_cast<std::uint64_t>(std::llabs(sort_order));
    if (position > keys.cols && position <= keys.cols + vals.cols) {
        const int direction = sort_order < 0 ? -1 : 1;
        std::stable_sort(body.begin(), body.end(), [&](const auto& a, const auto& b) {
            return compare_sort_key(a[position - 1], b[position - 1], direction) == Ordering::Less;
        });
    }
    std::vector<Value> total(keys.cols);
    if (!total.empty()) total[0] = Value::text("Total");
    // Aggregated over all kept rows, since combining group results would be wrong for some
    // functions: groups {1, 2, 3} and {10} average 2 and 10, but the total is 16 / 4 = 4, not 6.
    for (std::uint64_t c = 0; c < vals.cols; ++c) total.push_back(group_aggregate(code.value(), vals, c, t.kept_rows));

    RowList rows;
    if (t.show_headers) {
        std::vector<Value> header = t.key_labels;
        header.insert(header.end(), t.value_labels.begin(), t.value_labels.end());
        rows.push_back(std::move(header));
    }
    // The sign places the total row: negative above the groups, positive below, zero none.
    if (total_depth < 0) rows.push_back(total);
    for (auto& row : body) rows.push_back(std::move(row));
    if (total_depth > 0) rows.push_back(std::move(total));
    return rows_to_array(rows, Value());
}

Value pivotby_rows(FunctionArgs args, FunctionContext&) {
    auto row_fields = owned_array_arg(args, 0);
    if (!row_fields.ok()) return Value::error(row_fields.error());
    auto col_fields = owned_array_arg(args, 1);
    if (!col_fields.ok()) return Value::error(col_fields.error());
    auto values = owned_array_arg(args, 2);
    if (!values.ok()) return Value::error(values.error());
    if (args.size() < 4) return Value::error(CellError::Value);
    const auto code = aggregate_code(args[3].value);
    if (!code.ok()) return Value::error(code.error());
    const auto ints = optional_integers(args, 4, 5);
    if (!ints.ok()) return Value::error(ints.error());
    const std::optional<std::int64_t> field_headers = ints.value()[0];
    const std::int64_t row_total = ints.value()[1].value_or(1);
    const std::int64_t row_sort = ints.value()[2].value_or(1);
    const std::int64_t col_total = ints.value()[3].value_or(1);
    const std::int64_t col_sort = ints.value()[4].value_or(1);
    const auto filter = optional_array_arg(args, 9);
    if (!filter.ok()) return Value::error(filter.error());

    const Array& rk = row_fields.value();
    const Array& ck = col_fields.value();
    const Array& vals = values.value();
    // The row fields go first, which is why the first rk.cols entries of key_labels are theirs.
    const auto table = prepare_summary_table({&rk, &ck}, vals, field_headers, filter.value());
    if (!table.ok()) return Value::error(table.error());
    const SummaryTable& t = table.value();
    // Both groupings use the same kept_rows, so entry k of either group_of_kept speaks of the same
    // source row.
    const Groups row_groups = distinct_sorted_keys(rk, t.kept_rows, sort_within(row_sort, rk.cols));
    const Groups col_groups = distinct_sorted_keys(ck, t.kept_rows, sort_within(col_sort, ck.cols));

    // Rows of each (row group, column group); none stands for the total.
    using Cell = std::pair<std::optional<std::size_t>, std::optional<std::size_t>>;
    // Each kept row is filed four times: under its cell, its row total, its column total and the
    // grand total. Combinations that never occur get no entry.
    std::map<Cell, std::vector<std::size_t>> buckets;
    for (std::size_t k = 0; k < t.kept_rows.size(); ++k) {
        const std::size_t rg = row_groups.group_of_kept[k], cg = col_groups.group_of_kept[k];
        const std::size_t r = t.kept_rows[k];
        buckets[{rg, cg}].push_back(r);
        buckets[{rg, std::nullopt}].push_back(r);
        buckets[{std::nullopt, cg}].push_back(r);
        buckets[{std::nullopt, std::nullopt}].push_back(r);
    }

    std::vector<std::optional<std::size_t>> columns;
    if (col_total < 0) columns.push_back(std::nullopt);
    for (std::size_t g = 0; g < col_groups.keys.size(); ++g) columns.push_back(g);
    if (col_total > 0) columns.push_back(std::nullopt);
    std::vector<std::optional<std::size_t>> body_rows;
    if (row_total < 0) body_rows.push_back(std::nullopt);
    for (std::size_t g = 0; g < row_groups.keys.size(); ++g) body_rows.push_back(g);
    if (row_total > 0) body_rows.push_back(std::nullopt);

    const std::uint64_t J = rk.cols, V = vals.cols;
    // Several value columns need the label row even with headers off, or their columns could not
    // be told apart.
    const bool label_row = V > 1 || t.show_headers;
    // With one row field, two value columns, three column groups and a total, the width is 1 + 2 *
    // 4 = 9. Each side is tested before the product, so an oversized side is refused without
    // multiplying.
    const std::uint64_t width = J + V * columns.size();
    const std::uint64_t height = body_rows.size() + ck.cols + (label_row ? 1 : 0);
    if (width > kMaxArrayCells || height > kMaxArrayCells || width * height > kMaxArrayCells)
        return Value::error(CellError::Num);

    RowList rows;
    // One heading row per column field, starting with blanks over the row keys. A key is repeated
    // for each value column, and "Total" stands on the first level only.
    for (std::uint64_t level = 0; level < ck.cols; ++level) {
        std::vector<Value> row(J);
        for (const auto& col : columns) {
            const Value v = col ? col_groups.keys[*col][level] : (level == 0 ? Value::text("Total") : Value());
            for (std::uint64_t i = 0; i < V; ++i) row.push_back(v);
        }
        rows.push_back(std::move(row));
    }
    if (label_row) {
        std::vector<Value> row = t.show_headers ? std::vector<Value>(t.key_labels.begin(), t.key_labels.begin() + J)
                                                : std::vector<Value>(J);
        for (std::size_t i = 0; i < columns.size(); ++i) row.insert(row.end(), t.value_labels.begin(), t.value_labels.end());
        rows.push_back(std::move(row));
    }
    for (const auto& rg : body_rows) {
        std::vector<Value> row;
        if (rg) {
            row = row_groups.keys[*rg];
        } else {
            row.resize(J);
            if (J > 0) row[0] = Value::text("Total");
        }
        for (const auto& cg : columns) {
            // A missing combination is left blank. Aggregating an empty list instead would show 0
            // for a sum or #DIV/0! for an average.
            const auto it = buckets.find({rg, cg});
            for (std::uint64_t c = 0; c < V; ++c)
                row.push_back(it == buckets.end() ? Value() : group_aggregate(code.value(), vals, c, it->second));
        }
        rows.push_back(std::move(row));
    }
    return rows_to_array(rows, Value());
}

// GROUPBY and PIVOTBY over whole columns of one area (see ArrayTail) whose
// values past the blocks are empty: the rows past the blocks are one row
// repeated, and an empty value adds nothing to any aggregate, so one such
// row groups and aggregates as all of them do. Every array argument must be
// such a column (or one value); other shapes are written out.
Value over_cut_rows(FunctionArgs args, std::size_t values_at, FunctionImpl run, FunctionContext& context) {
    bool any = false;
    std::uint64_t grid = 0, block = 0;
    // Only the values need an empty fill; the key columns may have another, which then forms part
    // of the repeated row's key.
    bool fits = cut_arg(args, values_at) && args[values_at].value.as_array().tail.fill.is_empty();
    for (std::size_t i = 0; i < args.size() && fits; ++i) {
        const Value& v = args[i].value;
        if (!v.is_array()) continue;
        const Array& a = v.as_array();
        if (!cut_arg(args, i)) {
            // A plain array of more than one cell has a height of its own that would not match the
            // shortened columns, so it rules out the shortcut.
            fits = a.rows * a.cols <= 1;
            continue;
        }
        if (any && a.tail.rows != grid) fits = false;
        any = true;
        grid = a.tail.rows;
        block = std::max(block, a.rows);
        fits = fits && a.cols == a.tail.cols;
    }
    // At least one row must lie past the tallest block, or there is no repeated row to stand for
    // the rest.
    if (any && fits && block < grid) {
        std::vector<EvalArg> lines(args.begin(), args.end());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!cut_arg(args, i)) continue;
            const Array& a = args[i].value.as_array();
            // Every column is grown to the same height, so the equal-height check still passes:
            // blocks of 3 and 5 rows both become 6. The tail is then cleared, so the array ends at
            // that one extra row.
            Array one_more = array_grown(a, block + 1, a.cols);
            one_more.tail = ArrayTail{};
            lines[i] = arg_with_array(args[i], std::move(one_more));
        }
        return run(lines, context);
    }
    if (cut_from(args, 0))
        if (const std::optional<std::vector<EvalArg>> full = written_out_args(args)) return run(*full, context);
    return run(args, context);
}

}  // namespace

// The number is the position of the values argument, whose fill over_cut_rows tests: 1 here, and 2
// for PIVOTBY, where the column fields come before it.
Value fn_groupby(FunctionArgs args, FunctionContext& context) { return over_cut_rows(args, 1, groupby_rows, context); }
Value fn_pivotby(FunctionArgs args, FunctionContext& context) { return over_cut_rows(args, 2, pivotby_rows, context); }

}  // namespace kg::sheet
