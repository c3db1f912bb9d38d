// SUMIFS, COUNTIFS, AVERAGEIFS, MAXIFS and MINIFS: criteria ranges of one
// shape narrow a mask (from the lists of the ranges' indexes where the
// caller keeps them, see CriteriaIndex); the aggregated range is read where
// the mask holds, in ascending position either way.
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "components/functions/criteria/criteria_index.h"
#include "components/functions/criteria/criterion.h"
#include "components/functions/function_call.h"
#include "components/functions/math/math_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

constexpr std::uint64_t kMaxRangeCells = 16'000'000;

struct Mask {
    std::uint64_t rows = 0;
    std::uint64_t cols = 0;
    // Where every criterion holds: a flag per cell, or, when indexes of the
    // criteria ranges answered (`listed`), the positions in ascending order.
    std::vector<std::uint8_t> set;
    bool listed = false;
    std::vector<std::uint32_t> hits;
    // The stretches of cells past the blocks of whole columns lined up (see
    // ifs_in_closed_form) and whether every criterion takes their fills.
    std::vector<PastStretch> past;
    std::vector<std::uint8_t> past_set;

    std::uint64_t count() const {
        return listed ? hits.size() : static_cast<std::uint64_t>(std::count(set.begin(), set.end(), std::uint8_t{1}));
    }
    // Calls f(p) for each position p < n where the mask holds, ascending.
    template <typename F>
    bool each_hit(std::size_t n, F&& f) const {
        if (listed) {
            for (const std::uint32_t p : hits) {
                if (p >= n) break;
                if (!f(std::size_t{p})) return false;
            }
            return true;
        }
        for (std::size_t p = 0; p < std::min(n, set.size()); ++p)
            if (set[p] && !f(p)) return false;
        return true;
    }
};

// The ranges the closed form reads: argument 0 and the criteria ranges from
// `first_pair`, those that are arrays.
std::vector<const Array*> closed_form_ranges(FunctionArgs args, std::size_t first_pair) {
    std::vector<const Array*> out;
    const auto add = [&](const Value& v) {
        if (v.is_array()) out.push_back(&v.as_array());
    };
    add(args[0].value);
    for (std::size_t i = first_pair; i < args.size(); i += 2) add(args[i].value);
    return out;
}

// Whether the walk counts the cells of whole columns (arrays with a tail,
// see ArrayTail) past their blocks without writing them out: no range has a
// tail, or every range (argument 0 and the criteria ranges from
// `first_pair`) stands for the same area with the same block, which the
// call path lines up. A fill error of argument 0 is left to the written-out
// walk where cells past the block come between block rows.
bool ifs_in_closed_form(FunctionArgs args, std::size_t first_pair) {
    const auto tail = [&](std::size_t i) { return args[i].value.is_array() && array_has_tail(args[i].value.as_array()); };
    bool any = tail(0), all = tail(0);
    for (std::size_t i = first_pair; i < args.size(); i += 2) {
        any = any || tail(i);
        all = all && tail(i);
    }
    if (!any) return true;
    if (!all) return false;
    const Array& first = args[0].value.as_array();
    for (std::size_t i = first_pair; i < args.size(); i += 2) {
        const Array& a = args[i].value.as_array();
        if (array_grid_shape(a) != array_grid_shape(first) || a.rows != first.rows || a.cols != first.cols) return false;
    }
    return past_stretches(closed_form_ranges(args, first_pair)).has_value();
}

// Whether every criteria range from `first_pair` stands for an area of
// argument 0's shape (a single value for one cell), read from the shapes
// alone: a mismatch answers #VALUE! before any argument is written out.
bool ifs_shapes_agree(FunctionArgs args, std::size_t first_pair) {
    const auto shape = [&](std::size_t i) {
        const Value& v = args[i].value;
        return v.is_array() ? array_grid_shape(v.as_array()) : std::pair<std::uint64_t, std::uint64_t>{1, 1};
    };
    for (std::size_t i = first_pair; i < args.size(); i += 2)
        if (shape(i) != shape(0)) return false;
    return true;
}

// Keeps the positions of `hits` that `list` holds (both ascending).
void keep_listed(std::vector<std::uint32_t>& hits, std::span<const std::uint32_t> list) {
    std::size_t kept = 0;
    auto from = list.begin();
    for (const std::uint32_t p : hits) {
        from = std::lower_bound(from, list.end(), p);
        if (from == list.end()) break;
        if (*from == p) hits[kept++] = p;
    }
    hits.resize(kept);
}

// Builds the mask of the (range, criterion) pairs that start at `first_pair`;
// the first argument fixes its shape. Criteria a kept range's index answers
// give their cells' lists, intersected smallest first; the other criteria
// are then tested on the positions left alone. Without an index every
// criterion tests every cell.
ValueOr<Mask> build_mask(FunctionArgs args, std::size_t first_pair, FunctionContext& context) {
    if (args.empty()) return CellError::Value;
    const SharedArray shape = array_arg(args[0].value);
    if (args.size() <= first_pair || (args.size() - first_pair) % 2 != 0) return CellError::Value;

    // Ranges never arrive with more cells than the evaluator reads from a
    // sheet; a larger claimed shape is refused instead of allocated.
    if (shape->rows != 0 && shape->cols > kMaxRangeCells / shape->rows) return CellError::Num;
    Mask mask;
    mask.rows = shape->rows;
    mask.cols = shape->cols;
    const std::size_t cells = static_cast<std::size_t>(mask.rows * mask.cols);
    const bool one_pair = args.size() - first_pair == 2;
    // The closed form's stretches (ifs_in_closed_form holds when the
    // first range has a tail).
    if (array_has_tail(*shape))
        if (auto stretches = past_stretches(closed_form_ranges(args, first_pair))) {
            mask.past = std::move(*stretches);
            mask.past_set.assign(mask.past.size(), 1);
        }
    struct Pair {
        SharedArray range;
        Criterion criterion;
        std::span<const std::uint32_t> listed;
        bool indexed = false;
    };
    std::vector<Pair> pairs;
    pairs.reserve((args.size() - first_pair) / 2);
    for (std::size_t i = first_pair; i < args.size(); i += 2) {
        SharedArray range = array_arg(args[i].value);
        if (range->rows != mask.rows || range->cols != mask.cols) return CellError::Value;
        const Value criterion_value = value_to_scalar(args[i + 1].value);
        Criterion criterion;
        if (one_pair) {
            auto strict = criterion_from_value_strict(criterion_value);
            if (!strict.ok()) return strict.error();
            criterion = std::move(strict.value());
        } else {
            criterion = criterion_from_value_cut(criterion_value);
        }
        for (std::size_t k = 0; k < mask.past.size(); ++k)
            if (mask.past_set[k])
                mask.past_set[k] = array_has_tail(*range) && criterion_matches(criterion, stretch_fill(*range, mask.past[k]));
        pairs.push_back(Pair{std::move(range), std::move(criterion), {}, false});
    }

    std::vector<std::vector<std::uint32_t>> scratch(pairs.size());
    std::vector<const Pair*> indexed;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        Pair& pair = pairs[k];
        const auto listed = indexed_criterion_cells(*pair.range, pair.criterion, context, scratch[k]);
        if (!listed) continue;
        pair.listed = *listed;
        pair.indexed = true;
        indexed.push_back(&pair);
    }
    if (indexed.empty()) {
        mask.set.assign(cells, 1);
        for (const Pair& pair : pairs) {
            const std::size_t n = std::min(pair.range->data.size(), mask.set.size());
            for (std::size_t p = 0; p < n; ++p)
                if (mask.set[p] && !criterion_matches(pair.criterion, pair.range->data[p])) mask.set[p] = 0;
        }
        return mask;
    }
    std::stable_sort(indexed.begin(), indexed.end(),
                     [](const Pair* a, const Pair* b) { return a->listed.size() < b->listed.size(); });
    mask.listed = true;
    mask.hits.assign(indexed.front()->listed.begin(), indexed.front()->listed.end());
    for (std::size_t k = 1; k < indexed.size() && !mask.hits.empty(); ++k) keep_listed(mask.hits, indexed[k]->listed);
    for (const Pair& pair : pairs) {
        if (pair.indexed) continue;
        context.charge_partial_walk(*pair.range, mask.hits.size() + 1);
        if (mask.hits.empty()) continue;
        const auto& data = pair.range->data;
        std::size_t kept = 0;
        for (const std::uint32_t p : mask.hits)
            if (p >= data.size() || criterion_matches(pair.criterion, data[p])) mask.hits[kept++] = p;
        mask.hits.resize(kept);
    }
    return mask;
}

// The numbers where the mask holds: those of the blocks, and the number
// each stretch of cells past the blocks gives, with their count.
struct PastNumber {
    double value = 0;
    std::uint64_t count = 0;
};

struct MaskedNumbers {
    std::vector<double> numbers;
    std::vector<PastNumber> past;
    std::uint64_t past_count = 0;
    bool empty() const { return numbers.empty() && past_count == 0; }
};

// The numbers of the aggregated range (argument 0) where the mask holds; an
// error there ends the walk.
ValueOr<MaskedNumbers> masked_numbers(FunctionArgs args, FunctionContext& context) {
    if (!args.empty() && !ifs_shapes_agree(args, 1)) return CellError::Value;
    if (!args.empty() && !ifs_in_closed_form(args, 1)) {
        std::optional<std::vector<EvalArg>> plain;
        if (const std::optional<CellError> error = written_out_bands(nullptr, args, plain)) return *error;
        if (plain) return masked_numbers(*plain, context);
        if (const std::optional<std::vector<EvalArg>> full = written_out_args(args)) return masked_numbers(*full, context);
    }
    auto mask = build_mask(args, 1, context);
    if (!mask.ok()) return mask.error();
    const SharedArray values = array_arg(args[0].value);
    // With the cells listed, only those of the aggregated range are read.
    if (mask.value().listed) context.charge_partial_walk(*values, mask.value().hits.size() + 1);
    // The first error in the grid's order ends the walk: an error past the
    // blocks where their cells come between block rows is left to the
    // written-out walk; below the blocks the stretches come in that order
    // (rows one after another, or columns across each row below).
    std::vector<const Value*> fills;
    for (std::size_t k = 0; k < mask.value().past.size(); ++k) {
        const PastStretch& stretch = mask.value().past[k];
        const Value* v = mask.value().past_set[k] && stretch.cells != 0 ? &stretch_fill(*values, stretch) : nullptr;
        if (v && v->is_error() && values->tail.cols != values->cols) {
            std::optional<std::vector<EvalArg>> plain;
            if (const std::optional<CellError> error = written_out_bands(nullptr, args, plain)) return *error;
            if (plain) return masked_numbers(*plain, context);
            if (const std::optional<std::vector<EvalArg>> full = written_out_args(args)) return masked_numbers(*full, context);
        }
        fills.push_back(v);
    }
    MaskedNumbers out;
    std::optional<CellError> error;
    mask.value().each_hit(values->data.size(), [&](std::size_t p) {
        const Value& v = values->data[p];
        if (v.is_number()) out.numbers.push_back(v.as_number());
        else if (v.is_error()) error = v.as_error();
        return !error;
    });
    if (error) return *error;
    for (std::size_t k = 0; k < fills.size(); ++k) {
        const Value* v = fills[k];
        if (v == nullptr) continue;
        if (v->is_error()) return v->as_error();
        if (v->is_number()) {
            out.past.push_back(PastNumber{v->as_number(), mask.value().past[k].cells});
            out.past_count += mask.value().past[k].cells;
        }
    }
    return out;
}

// MAXIFS (largest) or MINIFS: the extreme of the numbers the criteria keep,
// those past the blocks included; 0 when they keep none.
Value extreme_ifs(FunctionArgs args, FunctionContext& context, bool largest) {
    const auto numbers = masked_numbers(args, context);
    if (!numbers.ok()) return finish_result(numbers.error());
    const MaskedNumbers& m = numbers.value();
    if (m.empty()) return Value::number(0.0);
    double best = m.past.empty() ? m.numbers.front() : m.past.front().value;
    const auto keep = [&](double x) { best = largest ? std::max(best, x) : std::min(best, x); };
    for (double x : m.numbers) keep(x);
    for (const PastNumber& p : m.past) keep(p.value);
    return finish_result(Value::number(best));
}

}  // namespace

std::optional<std::span<const std::uint32_t>> indexed_criterion_cells(const Array& range, const Criterion& criterion,
                                                                      FunctionContext& context,
                                                                      std::vector<std::uint32_t>& scratch) {
    // An index lists positions of the range's own cells: it stands for the
    // walk only where they are the grid's block one for one.
    if (range.data.size() != range.rows * range.cols) return std::nullopt;
    const std::optional<CriterionKind> kind = CriteriaIndex::kind_for(criterion);
    if (!kind) return std::nullopt;
    const CriteriaIndex* index = context.criteria_index(range, *kind);
    if (index == nullptr || index->kind() != *kind) return std::nullopt;
    const std::span<const std::uint32_t> listed = index->matches(criterion, scratch);
    // The lookup, not a walk of every cell, is the work done on the range.
    context.charge_partial_walk(range, listed.size() + 1);
    return listed;
}

Value fn_countifs(FunctionArgs args, FunctionContext& context) {
    if (!args.empty() && !ifs_shapes_agree(args, 0)) return finish_result(CellError::Value);
    if (!args.empty() && !ifs_in_closed_form(args, 0)) {
        std::optional<std::vector<EvalArg>> plain;
        if (const std::optional<CellError> error = written_out_bands(nullptr, args, plain)) return finish_result(*error);
        if (plain) return fn_countifs(*plain, context);
        if (const std::optional<std::vector<EvalArg>> full = written_out_args(args)) return fn_countifs(*full, context);
    }
    const auto mask = build_mask(args, 0, context);
    if (!mask.ok()) return finish_result(mask.error());
    std::uint64_t count = mask.value().count();
    // The cells of whole columns or rows past the used extent are empty: they
    // count when every range lost the same cells and every criterion takes
    // an empty cell.
    bool past_set = false;
    for (std::size_t k = 0; k < mask.value().past.size(); ++k)
        if (mask.value().past_set[k]) {
            count += mask.value().past[k].cells;
            past_set = true;
        }
    const std::uint64_t cut = past_set || array_has_tail(*array_arg(args[0].value)) ? 0 : args[0].cut_blanks;
    bool blanks_count = cut > 0;
    for (std::size_t i = 0; blanks_count && i + 1 < args.size(); i += 2) {
        blanks_count = args[i].cut_blanks == cut &&
                       criterion_matches(criterion_from_value_cut(value_to_scalar(args[i + 1].value)), Value());
    }
    if (blanks_count) count += cut;
    return finish_result(Value::number(static_cast<double>(count)));
}

Value fn_sumifs(FunctionArgs args, FunctionContext& context) {
    const auto numbers = masked_numbers(args, context);
    if (!numbers.ok()) return finish_result(numbers.error());
    double sum = 0.0;
    for (double x : numbers.value().numbers) sum += x;
    for (const PastNumber& p : numbers.value().past) sum += p.value * static_cast<double>(p.count);
    return finish_result(Value::number(sum));
}

Value fn_averageifs(FunctionArgs args, FunctionContext& context) {
    const auto numbers = masked_numbers(args, context);
    if (!numbers.ok()) return finish_result(numbers.error());
    const MaskedNumbers& m = numbers.value();
    if (m.empty()) return finish_result(CellError::Div0);
    double sum = 0.0;
    for (double x : m.numbers) sum += x;
    for (const PastNumber& p : m.past) sum += p.value * static_cast<double>(p.count);
    return finish_result(Value::number(sum / (static_cast<double>(m.numbers.size()) + static_cast<double>(m.past_count))));
}

Value fn_maxifs(FunctionArgs args, FunctionContext& context) { return extreme_ifs(args, context, true); }

Value fn_minifs(FunctionArgs args, FunctionContext& context) { return extreme_ifs(args, context, false); }

}  // namespace kg::sheet
