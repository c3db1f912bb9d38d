// Net present values and internal rates of return of periodic and dated cash
// flows: NPV, XNPV, IRR, XIRR and MIRR.
#include <cmath>
#include <utility>
#include <vector>

#include "components/functions/financial/financial_args.h"
#include "components/functions/financial/financial_functions.h"
#include "components/functions/financial/rate_solver.h"

namespace kg::sheet {

namespace {

struct DatedFlow {
    double value;
    double day;  // days after the first flow's date
};

// The value-and-date pairs of XNPV and XIRR.
ValueOr<std::vector<DatedFlow>> dated_flows(const Value& values_arg, const Value& dates_arg) {
    const SharedArray values = array_arg(values_arg);
    const SharedArray dates = array_arg(dates_arg);
    if (values->data.size() != dates->data.size()) return CellError::Num;
    std::vector<DatedFlow> flows;
    std::vector<double> days;
    for (std::size_t i = 0; i < values->data.size(); ++i) {
        const Value& v = values->data[i];
        if (v.is_error()) return v.as_error();
        if (!v.is_number()) return CellError::Value;
        const Value& d = dates->data[i];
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
        flows.push_back({v.as_number(), std::trunc(day)});
    }
    if (flows.empty()) return CellError::Num;
    const double base = flows.front().day;
    for (DatedFlow& flow : flows) {
        if (!(flow.day >= 0) || flow.day < base) return CellError::Num;
        flow.day -= base;
    }
    return flows;
}

double dated_value(const std::vector<DatedFlow>& flows, double rate) {
    double sum = 0;
    for (const DatedFlow& flow : flows) sum += flow.value / std::pow(1 + rate, flow.day / 365);
    return sum;
}

bool changes_sign(const std::vector<double>& values) {
    bool positive = false, negative = false;
    for (double v : values) {
        positive = positive || v > 0;
        negative = negative || v < 0;
    }
    return positive && negative;
}

// One Newton step on the solver's root with the exact derivative of the
// periodic net present value: the solver's central-difference steps stop a
// few units in the last place short of the root. The step is kept only when
// it lands above -1 on a value at least as close to zero.
double refine_periodic_root(const std::vector<double>& flows, double x) {
    const auto npv_and_slope = [&flows](double rate) {
        double sum = 0, slope = 0;
        for (std::size_t i = 0; i < flows.size(); ++i) {
            const double n = static_cast<double>(i);
            sum += flows[i] / std::pow(1 + rate, n);
            slope -= n * flows[i] / std::pow(1 + rate, n + 1);
        }
        return std::pair{sum, slope};
    };
    const auto [at, slope] = npv_and_slope(x);
    if (at == 0 || slope == 0 || !std::isfinite(slope)) return x;
    const double next = x - at / slope;
    if (!(next > -1) || !std::isfinite(next)) return x;
    const double at_next = npv_and_slope(next).first;
    return std::fabs(at_next) <= std::fabs(at) ? next : x;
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
    const auto values = value_numbers(args[0].value);
    if (!values.ok()) return finish_result(values.error());
    const ValueOr<double> guess = number_arg_or(args, 1, 0.1);
    if (!guess.ok()) return finish_result(guess.error());
    const std::vector<double>& flows = values.value();
    if (!changes_sign(flows)) return finish_result(CellError::Num);
    const auto npv = [&flows](double x) {
        double sum = 0;
        for (std::size_t i = 0; i < flows.size(); ++i) sum += flows[i] / std::pow(1 + x, static_cast<double>(i));
        return sum;
    };
    const ValueOr<double> rate = solve_rate(npv, guess.value());
    return rate.ok() ? financial_result(refine_periodic_root(flows, rate.value())) : finish_result(rate.error());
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
    return rate.ok() ? financial_result(rate.value()) : finish_result(rate.error());
}

Value fn_mirr(FunctionArgs args, FunctionContext&) {
    const auto values = value_numbers(args[0].value);
    if (!values.ok()) return finish_result(values.error());
    const ValueOr<double> finance_rate = number_arg(args, 1);
    if (!finance_rate.ok()) return finish_result(finance_rate.error());
    const ValueOr<double> reinvest_rate = number_arg(args, 2);
    if (!reinvest_rate.ok()) return finish_result(reinvest_rate.error());
    const double finance = finance_rate.value(), reinvest = reinvest_rate.value();
    const std::vector<double>& flows = values.value();
    if (flows.size() < 2) return finish_result(CellError::Div0);
    double positive = 0, negative = 0;
    for (std::size_t i = 0; i < flows.size(); ++i) {
        const double at = static_cast<double>(i);
        if (flows[i] > 0) positive += flows[i] / std::pow(1 + reinvest, at);
        else if (flows[i] < 0) negative += flows[i] / std::pow(1 + finance, at);
    }
    if (negative == 0) return finish_result(CellError::Div0);
    const double n = static_cast<double>(flows.size());
    return financial_result(std::pow(std::pow(1 + reinvest, n - 1) * (-positive / negative), 1 / (n - 1)) - 1);
}

}  // namespace kg::sheet
