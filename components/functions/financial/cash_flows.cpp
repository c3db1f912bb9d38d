// Net present values and internal rates of return of periodic and dated cash
// flows: NPV, XNPV, IRR, XIRR and MIRR.
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "components/functions/financial/financial_args.h"
#include "components/functions/financial/financial_functions.h"
#include "components/functions/financial/rate_solver.h"
#include "components/functions/util/paired_numbers.h"

namespace kg::sheet {

namespace {

struct DatedFlow {
    double value;
    double day;  // days after the first flow's date
    double count = 1;  // equal flows on one date: the cells past two whole columns' blocks
};

// The value-and-date pairs of XNPV and XIRR, paired by flat position over
// the areas whole columns stand for; the pairs past both blocks are one
// flow counted.
ValueOr<std::vector<DatedFlow>> dated_flows(const Value& values_arg, const Value& dates_arg) {
    const SharedArray values = array_arg(values_arg);
    const SharedArray dates = array_arg(dates_arg);
    if (flat_cell_count(*values) != flat_cell_count(*dates)) return CellError::Num;
    std::vector<DatedFlow> flows;
    const std::optional<CellError> error =
        walk_cell_pairs(*values, *dates, [&](const Value& v, const Value& d, std::uint64_t count) -> std::optional<CellError> {
            if (v.is_error()) return v.as_error();
            if (!v.is_number()) return CellError::Value;
            if (d.is_error()) return d.as_error();
            double day = 0;
            if (d.is_number()) {
                day = d.as_number();
            } else if (d.is_text()) {
                const ValueOr<double> read = value_to_number(d, DateSystem::D1900);
                if (!read.ok()) return read.error();
                day = read.value();
            } else {
                return CellError::Value;
            }
            flows.push_back({v.as_number(), std::trunc(day), static_cast<double>(count)});
            return std::nullopt;
        });
    if (error) return *error;
    if (flows.empty()) return CellError::Num;
    const double base = flows.front().day;
    for (DatedFlow& flow : flows) {
        if (!(flow.day >= 0) || flow.day < base) return CellError::Num;
        flow.day -= base;
    }
    return flows;
}

// The dated net present value at rate x and its slope, each flow v t years
// on adding -t v (1 + x)^-(t + 1).
RateValue dated_value_and_slope(const std::vector<DatedFlow>& flows, double x) {
    RateValue out;
    for (const DatedFlow& flow : flows) {
        const double years = flow.day / 365;
        const double discounted = flow.value / std::pow(1 + x, years);
        out.value += flow.count == 1 ? discounted : flow.count * discounted;
        out.slope -= flow.count * years * discounted / (1 + x);
    }
    return out;
}

double dated_value(const std::vector<DatedFlow>& flows, double rate) { return dated_value_and_slope(flows, rate).value; }

bool changes_sign(const std::vector<double>& values) {
    bool positive = false, negative = false;
    for (double v : values) {
        positive = positive || v > 0;
        negative = negative || v < 0;
    }
    return positive && negative;
}

bool changes_sign(const NumberRuns& flows) {
    bool positive = false, negative = false;
    for_each_number(flows, [&](double v, double) {
        positive = positive || v > 0;
        negative = negative || v < 0;
    });
    return positive && negative;
}

// The sum of (1 + x)^-j for j in 0..n-1, through expm1 and log1p so that a
// rate near 0 keeps its digits.
double discount_sum(double x, double n) {
    if (x == 0) return n;
    if (1 + x > 0) return -std::expm1(-n * std::log1p(x)) * (1 + x) / x;
    return (1 - std::pow(1 + x, -n)) * (1 + x) / x;
}

// The net present value at rate x of flows at periods 0, 1, 2, ... and its
// slope; a run of n equal flows c from period k (the cells past a whole
// column's block) adds c (1 + x)^-k times the sum of (1 + x)^-j for j below
// n, and its slope in closed form, at the cost of one flow.
RateValue periodic_value(const NumberRuns& flows, double x) {
    RateValue out;
    double period = 0;
    for_each_number_in_order(flows, [&](double c, double n) {
        if (n == 1) {
            out.value += c / std::pow(1 + x, period);
            out.slope -= period * c / std::pow(1 + x, period + 1);
        } else if (c != 0) {
            const double q = 1 / (1 + x);
            const double at = std::pow(1 + x, -period);
            const double s = discount_sum(x, n);
            // The sum of j q^j for j in 0..n-1.
            const double u = x == 0 ? n * (n - 1) / 2
                                    : q * (1 - n * std::pow(q, n - 1) + (n - 1) * std::pow(q, n)) / ((1 - q) * (1 - q));
            out.value += c * at * s;
            out.slope -= c * at * q * (period * s + u);
        }
        period += n;
    });
    return out;
}

}  // namespace

Value fn_npv(FunctionArgs args, FunctionContext&) {
    const ValueOr<double> rate = number_arg(args, 0);
    if (!rate.ok()) return finish_result(rate.error());
    if (rate.value() == -1) return finish_result(CellError::Div0);
    const auto values = collect_numbers(args.subspan(1));
    if (!values.ok()) return finish_result(values.error());
    const double r = rate.value();
    double sum = 0, factor = 1;
    for_each_number_in_order(values.value(), [&](double v, double count) {
        if (count == 1) {
            factor *= 1 + r;
            sum += v / factor;
            return;
        }
        // The cells past a whole column's block: count periods of v, the
        // discount of each summed in closed form, sum of (1 + r)^-j for j in
        // 1..count, through expm1 and log1p so that a rate near 0 keeps its
        // digits.
        if (v != 0) {
            double discounts = count;
            if (r != 0 && 1 + r > 0) discounts = -std::expm1(-count * std::log1p(r)) / r;
            else if (r != 0) discounts = (1 - std::pow(1 + r, -count)) / r;
            sum += v * discounts / factor;
        }
        factor *= std::pow(1 + r, count);
    });
    return financial_result(sum);
}

Value fn_xnpv(FunctionArgs args, FunctionContext&) {
    const ValueOr<double> rate = number_arg(args, 0);
    if (!rate.ok()) return finish_result(rate.error());
    if (rate.value() <= -1) return finish_result(CellError::Num);
    const auto flows = dated_flows(args[1].value, args[2].value);
    if (!flows.ok()) return finish_result(flows.error());
    return financial_result(dated_value(flows.value(), rate.value()));
}

Value fn_irr(FunctionArgs args, FunctionContext&) {
    const auto values = value_numbers(args[0]);
    if (!values.ok()) return finish_result(values.error());
    const ValueOr<double> guess = number_arg_or(args, 1, 0.1);
    if (!guess.ok()) return finish_result(guess.error());
    const NumberRuns& flows = values.value();
    if (!changes_sign(flows)) return finish_result(CellError::Num);
    const auto npv = [&flows](double x) { return periodic_value(flows, x).value; };
    const ValueOr<double> rate = solve_rate(npv, guess.value());
    if (!rate.ok()) return finish_result(rate.error());
    return financial_result(refine_root([&flows](double x) { return periodic_value(flows, x); }, rate.value()));
}

Value fn_xirr(FunctionArgs args, FunctionContext&) {
    const auto flows = dated_flows(args[0].value, args[1].value);
    if (!flows.ok()) return finish_result(flows.error());
    const ValueOr<double> guess = number_arg_or(args, 2, 0.1);
    if (!guess.ok()) return finish_result(guess.error());
    std::vector<double> values;
    for (const DatedFlow& flow : flows.value()) values.push_back(flow.value);
    if (!changes_sign(values)) return finish_result(CellError::Num);
    const std::vector<DatedFlow>& dated = flows.value();
    const ValueOr<double> rate = solve_rate([&dated](double x) { return dated_value(dated, x); }, guess.value());
    if (!rate.ok()) return finish_result(rate.error());
    return financial_result(refine_root([&dated](double x) { return dated_value_and_slope(dated, x); }, rate.value()));
}

Value fn_mirr(FunctionArgs args, FunctionContext&) {
    const auto values = value_numbers(args[0]);
    if (!values.ok()) return finish_result(values.error());
    const ValueOr<double> finance_rate = number_arg(args, 1);
    if (!finance_rate.ok()) return finish_result(finance_rate.error());
    const ValueOr<double> reinvest_rate = number_arg(args, 2);
    if (!reinvest_rate.ok()) return finish_result(reinvest_rate.error());
    const double finance = finance_rate.value(), reinvest = reinvest_rate.value();
    const NumberRuns& flows = values.value();
    const double n = flows.size();
    if (n < 2) return finish_result(CellError::Div0);
    // The positive flows are grown to the last period at once, (1 +
    // reinvest)^(n-1) times their present value without discounting first
    // and growing back, which would cost the result's last digits. A run of
    // equal flows from period k is grown or discounted at once.
    double future = 0, negative = 0, period = 0;
    for_each_number_in_order(flows, [&](double c, double count) {
        if (c > 0) future += c * std::pow(1 + reinvest, n - 1 - period) * (count == 1 ? 1 : discount_sum(reinvest, count));
        else if (c < 0) negative += c / std::pow(1 + finance, period) * (count == 1 ? 1 : discount_sum(finance, count));
        period += count;
    });
    if (negative == 0) return finish_result(CellError::Div0);
    return financial_result(std::pow(-future / negative, 1 / (n - 1)) - 1);
}

}  // namespace kg::sheet
