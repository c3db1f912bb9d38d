// eval_expr: one node at a time. Literals, array constants, the unary and
// binary operators, the reference operators and the dispatch to references,
// names and calls.
//
//   node        result
//   Number      numeric result of the literal
//   Text/Bool/Error   the literal
//   ArrayConst  Array, or #VALUE! when ragged or empty
//   Ref/Name/StructRef   eval_refs.cpp
//   Unary       trim, sign, percent, "@", "#"
//   Binary      0..11 values (chains unwound iteratively), 12..14 references
//   Func        eval_call.cpp; Call (a LAMBDA applied) needs a lambda callee
//   Missing     Empty;  Paren  the inner result unchanged
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "components/calc/eval/eval_internal.h"
#include "components/calc/eval/evaluator.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

namespace {

DateSystem expr_date_system(EvalContext& context) { return context.host.workbook().date_system; }

// ---- scalar and array combination ---------------------------------------------

Value combine_scalars(EvalContext& context, int op, const Value& left, const Value& right) {
    if (left.is_error()) return left;
    if (right.is_error()) return right;
    if (op <= 4) {
        const DateSystem ds = expr_date_system(context);
        const ValueOr<double> a = value_to_number(left, ds);
        if (!a.ok()) return Value::error(a.error());
        const ValueOr<double> b = value_to_number(right, ds);
        if (!b.ok()) return Value::error(b.error());
        const double x = a.value(), y = b.value();
        switch (op) {
        case 0: return numeric_result(x + y);
        case 1: return numeric_result(x - y);
        case 2: return numeric_result(x * y);
        case 3: return y == 0 ? Value::error(CellError::Div0) : numeric_result(x / y);
        default:
            if (x == 0 && y == 0) return Value::error(CellError::Num);
            if (x == 0 && y < 0) return Value::error(CellError::Div0);
            return numeric_result(std::pow(x, y));
        }
    }
    if (op == 5) {
        const ValueOr<std::string> a = value_to_text_or_error(left);
        if (!a.ok()) return Value::error(a.error());
        const ValueOr<std::string> b = value_to_text_or_error(right);
        if (!b.ok()) return Value::error(b.error());
        if (a.value().size() + b.value().size() > kMaxConcatBytes) return Value::error(CellError::Value);
        return Value::text(a.value() + b.value());
    }
    return comparison_result(op, compare_values(left, right));
}

// ---- unary operators -------------------------------------------------------------

Value apply_sign(EvalContext& context, UnaryOp op, const Value& v) {
    if (v.is_error()) return v;
    if (v.is_array()) {
        const Array& a = v.as_array();
        Array out{a.rows, a.cols, {}};
        out.data.reserve(a.data.size());
        for (const Value& e : a.data) out.data.push_back(apply_sign(context, op, e));
        if (array_has_tail(a)) {
            out.tail = a.tail;
            array_tail_map_fills(out.tail, [&](Value& fill) { fill = apply_sign(context, op, fill); });
        }
        return Value::array(std::move(out));
    }
    if (op == UnaryOp::Plus && v.is_text()) return v;
    const ValueOr<double> n = value_to_number(v, expr_date_system(context));
    if (!n.ok()) return Value::error(n.error());
    switch (op) {
    case UnaryOp::Neg: return numeric_result(-n.value());
    case UnaryOp::Percent: return numeric_result(n.value() / 100);
    default: return numeric_result(n.value());
    }
}

EvalResult implicit_intersection(EvalContext& context, const EvalResult& operand) {
    if (operand.is_lambda()) return operand;
    if (operand.is_value()) return value_to_scalar(operand.value());
    const AreaList& areas = operand.areas();
    if (areas.size() != 1) return EvalResult::error(CellError::Value);
    const Area& a = areas[0];
    std::uint32_t r = a.row1, c = a.col1;
    if (a.is_cell()) {
    } else if (a.col1 == a.col2) {
        if (context.row < a.row1 || context.row > a.row2) return EvalResult::error(CellError::Value);
        r = context.row;
    } else if (a.row1 == a.row2) {
        if (context.col < a.col1 || context.col > a.col2) return EvalResult::error(CellError::Value);
        c = context.col;
    } else {
        return EvalResult::error(CellError::Value);
    }
    return context.host.cell_value(a.sheet, r, c);
}

EvalResult spill_reference(EvalContext& context, const EvalResult& operand) {
    if (operand.is_error()) return operand;
    if (operand.is_reference() && operand.areas().size() == 1 && operand.areas()[0].is_cell()) {
        const Area& a = operand.areas()[0];
        if (std::optional<Area> spill = context.host.spill_range(a.sheet, a.row1, a.col1)) {
            return EvalResult::reference(*spill);
        }
    }
    return EvalResult::error(CellError::Ref);
}

EvalResult eval_unary(EvalContext& context, const ExprUnary& u) {
    switch (u.op) {
    case UnaryOp::TrimLeading:
        return trim_result(context, eval_expr(context, *u.operand), TrimFlags{true, false, true, false});
    case UnaryOp::TrimTrailing:
        return trim_result(context, eval_expr(context, *u.operand), TrimFlags{false, true, false, true});
    case UnaryOp::TrimAll:
        return trim_result(context, eval_expr(context, *u.operand), TrimFlags{true, true, true, true});
    case UnaryOp::ImplicitIntersection: return implicit_intersection(context, eval_expr(context, *u.operand));
    case UnaryOp::Spill: return spill_reference(context, eval_expr(context, *u.operand));
    default: return apply_sign(context, u.op, eval_to_value(context, *u.operand));
    }
}

// ---- reference operators -------------------------------------------------------------

EvalResult reference_operator(BinaryOp op, const EvalResult& left, const EvalResult& right) {
    if (!left.is_reference() || !right.is_reference()) {
        if (left.is_error()) return left;
        if (right.is_error()) return right;
        return EvalResult::error(CellError::Value);
    }
    const AreaList& l = left.areas();
    const AreaList& r = right.areas();
    if (op == BinaryOp::Union) {
        AreaList out = l;
        for (const Area& a : r) out.push_back(a);
        return out;
    }
    if (op == BinaryOp::Range) {
        if (l.empty() && r.empty()) return EvalResult::error(CellError::Ref);
        Area box = l.empty() ? r.front() : l.front();
        for (const AreaList* list : {&l, &r}) {
            for (const Area& a : *list) {
                if (a.sheet != box.sheet) return EvalResult::error(CellError::Value);
                box.row1 = std::min(box.row1, a.row1);
                box.col1 = std::min(box.col1, a.col1);
                box.row2 = std::max(box.row2, a.row2);
                box.col2 = std::max(box.col2, a.col2);
            }
        }
        return EvalResult::reference(box);
    }
    AreaList out;
    for (const Area& a : l) {
        for (const Area& b : r) {
            if (a.sheet != b.sheet) continue;
            if (std::optional<RangeRef> x = range_intersection(a.rect(), b.rect())) out.push_back(Area::of(a.sheet, *x));
        }
    }
    if (out.empty()) return EvalResult::error(CellError::Null);
    return out;
}

// Value operators 0..11 of a left-nested chain, without recursion on the left.
Value eval_operator_chain(EvalContext& context, const ExprBinary& top) {
    return fold_operator_chain(
        top, [&](const Expr& operand) { return eval_to_value(context, operand); },
        [&](int op, const Value& left, const Value& right) { return combine_values(context, op, left, right); });
}

EvalResult eval_array_const(EvalContext& context, const ExprArray& a) {
    const std::uint64_t rows = a.rows.size();
    const std::uint64_t cols = rows == 0 ? 0 : a.rows.front().size();
    Array out{rows, cols, {}};
    for (const std::vector<Expr>& row : a.rows) {
        for (const Expr& e : row) out.data.push_back(eval_to_value(context, e));
    }
    if (rows == 0 || cols == 0 || rows * cols != out.data.size()) return EvalResult::error(CellError::Value);
    return Value::array(std::move(out));
}

EvalResult eval_node(EvalContext& context, const Expr& expr) {
    switch (expr.kind()) {
    case ExprKind::Number: return numeric_result(expr.as<double>());
    case ExprKind::Text: return Value::text(expr.as<SharedText>());
    case ExprKind::Bool: return Value::boolean(expr.as<bool>());
    case ExprKind::Error: return Value::error(expr.as<CellError>());
    case ExprKind::ArrayConst: return eval_array_const(context, expr.as<ExprArray>());
    case ExprKind::Ref: return resolve_reference(context, expr.as<Reference>());
    case ExprKind::Name: return eval_name(context, expr.as<ExprName>().name);
    case ExprKind::StructRef: return eval_struct_ref(context, expr.as<StructuredRef>());
    case ExprKind::Unary: return eval_unary(context, expr.as<ExprUnary>());
    case ExprKind::Binary: {
        const ExprBinary& b = expr.as<ExprBinary>();
        if (static_cast<int>(b.op) <= 11) return eval_operator_chain(context, b);
        const EvalResult left = eval_expr(context, *b.left);
        const EvalResult right = eval_expr(context, *b.right);
        return reference_operator(b.op, left, right);
    }
    case ExprKind::Func: return eval_call(context, expr.as<ExprFunc>());
    case ExprKind::Call: {
        const ExprCall& call = expr.as<ExprCall>();
        const EvalResult callee = eval_expr(context, *call.callee);
        if (callee.is_lambda()) return call_lambda(context, callee.lambda(), call.args);
        if (callee.is_error()) return callee;
        return EvalResult::error(CellError::Value);
    }
    case ExprKind::Missing: return Value();
    case ExprKind::Paren: return eval_expr(context, *expr.as<ExprParen>().inner);
    }
    return EvalResult::error(CellError::Value);
}

}  // namespace

std::pair<std::uint64_t, std::uint64_t> value_shape(const Value& v) {
    if (v.is_array()) return {v.as_array().rows, v.as_array().cols};
    return {1, 1};
}

namespace {

// An array read over the rectangle it stands for, a dimension of one
// stretching along the other side's: the block's cell, the tail's fill past
// it, #N/A past the rectangle.
Value stretched_cell(const Array& array, std::pair<std::uint64_t, std::uint64_t> grid, std::uint64_t row,
                     std::uint64_t col) {
    return array_get_grid(array, grid.first == 1 ? 0 : row, grid.second == 1 ? 0 : col);
}

// How far one side's cells vary along a dimension of the result: a stretched
// dimension not at all (1), a block with a tail as far as its block, else as
// far as the array goes.
std::uint64_t varying_extent(std::uint64_t grid, std::uint64_t block, bool tail) {
    return grid == 1 ? 1 : tail ? block : grid;
}

// The rows x cols cells at(r, c) gives, row by row, each text charged as
// built; none once a charge is refused.
template <class At>
std::optional<Array> block_of_cells(EvalContext& context, std::uint64_t rows, std::uint64_t cols, const At& at) {
    Array out{rows, cols, {}};
    out.data.reserve(rows * cols);
    for (std::uint64_t r = 0; r < rows; ++r) {
        for (std::uint64_t c = 0; c < cols; ++c) {
            if (stop_seen_at_cell(context, out.data.size())) return std::nullopt;
            out.data.push_back(at(r, c));
            if (!charge_built_text(context, out.data.back())) return std::nullopt;
        }
    }
    return out;
}

// Whether every fill of a tail is charged as built text.
bool tail_fills_charged(EvalContext& context, ArrayTail& tail) {
    bool refused = false;
    array_tail_map_fills(tail, [&](Value& fill) { refused = refused || !charge_built_text(context, fill); });
    return !refused;
}

// Two areas of which each is the taller one way and the narrower the other
// (1:3&A:B), neither a single line nor banded: past their common corner one
// area or the other has ended, and the result keeps a block and a tail with
// bands where the cells past some block read one value per band
// (crossed_tail); none otherwise, or when the block passes the area limit.
template <class At>
std::optional<Value> crossed_areas(EvalContext& context, std::span<const Value* const> operands, const At& at) {
    const std::optional<CrossedShape> shape = crossed_tail_shape(operands);
    if (!shape) return std::nullopt;
    if (!charge_steps(context, shape->regions())) return Value::error(CellError::Calc);
    std::optional<CrossedTail> crossed = crossed_tail(*shape, kMaxAreaCells, at);
    if (!crossed) return std::nullopt;
    if (!charge_steps(context, crossed->rows * crossed->cols)) return Value::error(CellError::Calc);
    std::optional<Array> out = block_of_cells(context, crossed->rows, crossed->cols, at);
    if (!out || !tail_fills_charged(context, crossed->tail)) return Value::error(CellError::Calc);
    out->tail = std::move(crossed->tail);
    return Value::array(std::move(*out));
}

// Two arrays of which one or both stand for a larger area than they hold
// (whole columns or rows): they pair over the areas' sizes, a size of 1
// stretching and positions past a larger size giving #N/A. The result keeps
// a block and a tail when every cell past the block comes out one value,
// and is written out in full otherwise (within the area limit).
//
// Areas of different heights (or widths) along one dimension, and tails
// with bands, keep a block and a tail with a band per stretch where the
// cells past the block come out one value (see cellwise_tail_block): the
// rows of the shorter area's end read #N/A there, its other rows the fills
// joined, without writing the rows out.
Value combine_areas(EvalContext& context, int op, const Value& left, const Value& right) {
    const Array& a = left.as_array();
    const Array& b = right.as_array();
    const auto ga = array_grid_shape(a), gb = array_grid_shape(b);
    const std::uint64_t rows = std::max(ga.first, gb.first), cols = std::max(ga.second, gb.second);
    const auto at = [&](std::uint64_t r, std::uint64_t c) {
        return combine_scalars(context, op, stretched_cell(a, ga, r, c), stretched_cell(b, gb, r, c));
    };
    const bool ta = array_has_tail(a), tb = array_has_tail(b);
    const bool has_bands = array_has_bands(a) || array_has_bands(b);
    const Value* operands[] = {&left, &right};
    const bool banded = has_bands || ga != gb;
    if (const std::optional<CellwiseBlock> block = banded ? cellwise_tail_block(operands) : std::nullopt) {
        if (block->rows * block->cols > kMaxAreaCells) return Value::error(CellError::Num);
        if (!charge_steps(context, block->rows * block->cols + block->band_ends.size()))
            return Value::error(CellError::Calc);
        std::optional<Array> out = block_of_cells(context, block->rows, block->cols, at);
        if (!out) return Value::error(CellError::Calc);
        out->tail = cellwise_tail(*block, at);
        if (!tail_fills_charged(context, out->tail)) return Value::error(CellError::Calc);
        return Value::array(std::move(*out));
    }
    if (banded)
        if (std::optional<Value> crossed = crossed_areas(context, operands, at)) return std::move(*crossed);
    const std::uint64_t block_rows = std::min(
        rows, std::max(varying_extent(ga.first, a.rows, ta), varying_extent(gb.first, b.rows, tb)));
    const std::uint64_t block_cols = std::min(
        cols, std::max(varying_extent(ga.second, a.cols, ta), varying_extent(gb.second, b.cols, tb)));
    // Past the block each side reads one value along a line, unless its
    // area ends inside the result (a fill, then #N/A).
    const auto ends_inside = [](std::uint64_t grid, std::uint64_t size) { return grid != 1 && grid < size; };
    // A tail with bands reads more than one value past its block: written out.
    bool one_fill = !has_bands && (block_rows < rows || block_cols < cols) && block_rows * block_cols <= kMaxAreaCells &&
                    !(ta && (ends_inside(ga.first, rows) || ends_inside(ga.second, cols))) &&
                    !(tb && (ends_inside(gb.first, rows) || ends_inside(gb.second, cols)));
    std::optional<Value> fill;
    if (one_fill) {
        if (!charge_steps(context, block_rows + block_cols + 1)) return Value::error(CellError::Calc);
        fill = at(rows - 1, cols - 1);
        for (std::uint64_t c = 0; one_fill && block_rows < rows && c < block_cols; ++c)
            one_fill = values_equal(at(block_rows, c), *fill);
        for (std::uint64_t r = 0; one_fill && block_cols < cols && r < block_rows; ++r)
            one_fill = values_equal(at(r, block_cols), *fill);
    }
    const std::uint64_t out_rows = one_fill ? block_rows : rows, out_cols = one_fill ? block_cols : cols;
    if (out_rows * out_cols > kMaxAreaCells) return Value::error(CellError::Num);
    if (!charge_steps(context, out_rows * out_cols)) return Value::error(CellError::Calc);
    std::optional<Array> out = block_of_cells(context, out_rows, out_cols, at);
    if (!out) return Value::error(CellError::Calc);
    if (one_fill) {
        if (!charge_built_text(context, *fill)) return Value::error(CellError::Calc);
        out->tail = ArrayTail{rows, cols, std::move(*fill)};
    }
    return Value::array(std::move(*out));
}

}  // namespace

Value combine_values(EvalContext& context, int op, const Value& left, const Value& right) {
    if (left.is_array() && right.is_array()) {
        const Array& a = left.as_array();
        const Array& b = right.as_array();
        if (array_has_tail(a) || array_has_tail(b)) return combine_areas(context, op, left, right);
        // Other arrays meet as they are, a single row or column repeated.
        const std::uint64_t rows = std::max(a.rows, b.rows), cols = std::max(a.cols, b.cols);
        if (rows * cols > kMaxAreaCells) return Value::error(CellError::Num);
        if (!charge_steps(context, rows * cols)) return Value::error(CellError::Calc);
        std::optional<Array> out = block_of_cells(context, rows, cols, [&](std::uint64_t r, std::uint64_t c) {
            return combine_scalars(context, op, array_get_broadcast(a, r, c), array_get_broadcast(b, r, c));
        });
        if (!out) return Value::error(CellError::Calc);
        return Value::array(std::move(*out));
    }
    if (left.is_array() || right.is_array()) {
        const Array& a = left.is_array() ? left.as_array() : right.as_array();
        if (!charge_steps(context, a.data.size())) return Value::error(CellError::Calc);
        Array out{a.rows, a.cols, {}};
        out.data.reserve(a.data.size());
        for (const Value& e : a.data) {
            if (stop_seen_at_cell(context, out.data.size())) return Value::error(CellError::Calc);
            out.data.push_back(left.is_array() ? combine_scalars(context, op, e, right) : combine_scalars(context, op, left, e));
            if (!charge_built_text(context, out.data.back())) return Value::error(CellError::Calc);
        }
        if (array_has_tail(a)) {
            out.tail = a.tail;
            bool refused = false;
            array_tail_map_fills(out.tail, [&](Value& f) {
                f = left.is_array() ? combine_scalars(context, op, f, right) : combine_scalars(context, op, left, f);
                refused = refused || !charge_built_text(context, f);
            });
            if (refused) return Value::error(CellError::Calc);
        }
        return Value::array(std::move(out));
    }
    return combine_scalars(context, op, left, right);
}

EvalResult eval_expr(EvalContext& context, const Expr& expr) {
    if (context.depth >= kMaxEvalDepth || !charge_steps(context, 1)) return EvalResult::error(CellError::Calc);
    // The node's result is built in place of this call's (no move of it on
    // the way out); the depth is restored once it is made.
    struct EvalDepthStep {
        std::uint64_t& depth;
        ~EvalDepthStep() { --depth; }
    } step{++context.depth};
    return eval_node(context, expr);
}

Value eval_to_value(EvalContext& context, const Expr& expr) {
    // A reference to one cell of the formula's own sheet is read at once:
    // the step and depth checks of its node, then the read dereferencing its
    // area would make, without the area in between.
    if (expr.kind() == ExprKind::Ref) {
        const Reference& ref = expr.as<Reference>();
        const CellAddr* cell = std::get_if<CellAddr>(&ref.area);
        if (cell != nullptr && ref.sheet.is<SheetLocal>()) {
            if (context.depth >= kMaxEvalDepth || !charge_steps(context, 1)) return Value::error(CellError::Calc);
            return context.host.cell_value(context.sheet, cell->row, cell->col);
        }
    }
    return deref_result(context, eval_expr(context, expr));
}

}  // namespace kg::sheet
