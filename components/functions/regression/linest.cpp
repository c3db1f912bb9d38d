// LINEST, LOGEST, TREND and GROWTH over the shared least-squares fit.
#include <cmath>
#include <optional>
#include <vector>

#include "components/functions/regression/least_squares.h"
#include "components/functions/regression/regression_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

// A finite number, or a #NUM! cell.
Value cell(double x) { return std::isfinite(x) ? Value::number(x) : Value::error(CellError::Num); }

// The inputs and the fit of known_ys, known_xs (argument 1 when given) and
// the constant switch at argument const_at; logarithmic fits take ln y.
struct FitRun {
    RegressionInputs in;
    RegressionFit fit;
    bool with_constant = true;
};
ValueOr<FitRun> run_fit(FunctionArgs args, std::size_t const_at, bool logarithmic) {
    if (args.empty()) return CellError::Value;
    const Value* known_xs = arg_given(args, 1) ? &args[1].value : nullptr;
    auto in = regression_inputs(args[0].value, known_xs);
    if (!in.ok()) return in.error();
    FitRun run{std::move(in.value()), {}};
    if (logarithmic) {
        for (double& y : run.in.y) {
            if (!(y > 0)) return CellError::Num;
            y = std::log(y);
        }
        if (run.in.repeat.count != 0) {
            if (!(run.in.repeat.y > 0)) return CellError::Num;
            run.in.repeat.y = std::log(run.in.repeat.y);
        }
    }
    bool with_constant = true;
    if (arg_given(args, const_at)) {
        const ValueOr<bool> read = bool_arg(args, const_at);
        if (!read.ok()) return read.error();
        with_constant = read.value();
    }
    run.with_constant = with_constant;
    auto fit = least_squares(run.in.y, run.in.observations, run.in.k, with_constant, run.in.repeat);
    if (!fit.ok()) return fit.error();
    run.fit = std::move(fit.value());
    return run;
}

// Whole columns the fit cannot read over their areas in closed form (see
// regression_reads_areas), written out; none when there are none or they
// are too large to write out.
std::optional<std::vector<EvalArg>> written_out_inputs(FunctionArgs args) {
    if (args.empty()) return std::nullopt;
    const Value* known_xs = arg_given(args, 1) ? &args[1].value : nullptr;
    if (regression_reads_areas(args[0].value, known_xs)) return std::nullopt;
    return written_out_args(args);
}

Value estimate(FunctionArgs args, bool logarithmic) {
    if (const std::optional<std::vector<EvalArg>> full = written_out_inputs(args)) return estimate(*full, logarithmic);
    auto run = run_fit(args, 2, logarithmic);
    if (!run.ok()) return finish_result(run.error());
    bool stats = false;
    if (arg_given(args, 3)) {
        const ValueOr<bool> read = bool_arg(args, 3);
        if (!read.ok()) return finish_result(read.error());
        stats = read.value();
    }
    const RegressionFit& fit = run.value().fit;
    const std::size_t k = run.value().in.k;
    const std::size_t cols = k + 1;
    const bool with_constant = run.value().with_constant;
    const auto shown = [logarithmic](double x) { return cell(logarithmic ? std::exp(x) : x); };
    std::vector<Value> cells;
    for (std::size_t c = 0; c < k; ++c) cells.push_back(shown(fit.m[k - 1 - c]));
    cells.push_back(shown(fit.b));
    if (!stats) return array_result(1, cols, std::move(cells));
    for (std::size_t c = 0; c < k; ++c) cells.push_back(cell(fit.se[k - 1 - c]));
    cells.push_back(with_constant ? cell(fit.se_b) : Value::error(CellError::NA));
    const Value rows[3][2] = {
        {fit.r2_valid ? cell(fit.r2) : Value::error(CellError::Num),
         fit.se_y_valid ? cell(fit.se_y) : Value::error(CellError::Num)},
        {fit.f_valid ? cell(fit.f) : Value::error(CellError::Num), cell(fit.df)},
        {cell(fit.ss_reg), cell(fit.ss_resid)},
    };
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < cols; ++c) cells.push_back(c < 2 ? row[c] : Value::error(CellError::NA));
    }
    return array_result(5, cols, std::move(cells));
}

// The block of values with the cells past it, all `fill`, over a
// rows x cols area.
Value with_tail(Value block, std::uint64_t rows, std::uint64_t cols, Value fill) {
    if (!block.is_array()) return block;
    Array out = block.as_array();
    out.tail = ArrayTail{rows, cols, std::move(fill)};
    return value_from_array(std::move(out));
}

Value fitted_values(FunctionArgs args, bool logarithmic) {
    if (const std::optional<std::vector<EvalArg>> full = written_out_inputs(args))
        return fitted_values(*full, logarithmic);
    auto run = run_fit(args, 3, logarithmic);
    if (!run.ok()) return finish_result(run.error());
    const RegressionInputs& in = run.value().in;
    const bool cut_new_xs =
        arg_given(args, 2) && args[2].value.is_array() && array_tail_cells(args[2].value.as_array()) != 0;
    const RegressionFit& fit = run.value().fit;
    const auto value_at = [&](const std::vector<double>& v) {
        double y = fit.b;
        for (std::size_t j = 0; j < std::min(in.k, v.size()); ++j) y += fit.m[j] * v[j];
        return cell(logarithmic ? std::exp(y) : y);
    };
    std::vector<Value> cells;
    if (!arg_given(args, 2)) {
        for (const auto& observation : in.observations) cells.push_back(value_at(observation));
        if (in.repeat.count == 0) return array_result(in.y_rows, in.y_cols, std::move(cells));
        if (in.repeat.step != 0) {
            // A counting predictor fits another value on every row: the
            // result is as large as the area.
            if (in.y_rows * in.y_cols > kMaxArrayCells) return finish_result(CellError::Num);
            for (double j = 0; j < in.repeat.count; ++j) cells.push_back(value_at({in.repeat.x[0] + j * in.repeat.step}));
            return array_result(in.y_rows, in.y_cols, std::move(cells));
        }
        // The observations past the blocks fit one value: the result's tail.
        const std::uint64_t read = in.observations.size();
        Value block = in.y_is_row ? array_result(1, read, std::move(cells)) : array_result(read, 1, std::move(cells));
        return with_tail(std::move(block), in.y_rows, in.y_cols, value_at(in.repeat.x));
    }
    const SharedArray new_xs = array_arg(args[2].value);
    const Array& x = *new_xs;
    std::optional<CellError> error;
    const auto number = [&](const Value& v) {
        if (!v.is_number()) error = v.is_error() ? v.as_error() : CellError::Value;
        return !error;
    };
    walk_array_runs(x, number, [&](const Value& fill, std::uint64_t) { return number(fill); });
    if (error) return finish_result(*error);
    if (x.data.size() != x.rows * x.cols) return finish_result(CellError::Ref);
    if (in.k == 1) {
        for (const Value& v : x.data) cells.push_back(value_at({v.as_number()}));
        Value block = array_result(x.rows, x.cols, std::move(cells));
        if (!cut_new_xs) return block;
        const auto [rows, cols] = array_grid_shape(x);
        return with_tail(std::move(block), rows, cols, value_at({x.tail.fill.as_number()}));
    }
    // Several predictors: one vector per column of new_xs (known_ys a row) or
    // per row, over the area a whole column stands for; the vectors past its
    // block are all its fill, one value of the result's tail.
    const bool by_column = in.y_is_row;
    const auto [x_rows, x_cols] = array_grid_shape(x);
    if ((by_column ? x_rows : x_cols) != in.k) return finish_result(CellError::Ref);
    const std::uint64_t vectors = by_column ? x_cols : x_rows;
    const std::uint64_t held = cut_new_xs ? std::min(vectors, by_column ? x.cols : x.rows) : vectors;
    std::vector<double> v(in.k);
    for (std::uint64_t i = 0; i < held; ++i) {
        for (std::size_t j = 0; j < in.k; ++j)
            v[j] = array_get_grid(x, by_column ? j : i, by_column ? i : j).as_number();
        cells.push_back(value_at(v));
    }
    Value block = by_column ? array_result(1, held, std::move(cells)) : array_result(held, 1, std::move(cells));
    if (held == vectors) return block;
    v.assign(in.k, x.tail.fill.as_number());
    return with_tail(std::move(block), by_column ? 1 : vectors, by_column ? vectors : 1, value_at(v));
}

}  // namespace

Value fn_linest(FunctionArgs args, FunctionContext&) { return estimate(args, false); }
Value fn_logest(FunctionArgs args, FunctionContext&) { return estimate(args, true); }
Value fn_trend(FunctionArgs args, FunctionContext&) { return fitted_values(args, false); }
Value fn_growth(FunctionArgs args, FunctionContext&) { return fitted_values(args, true); }

}  // namespace kg::sheet
