// Rate conversions (EFFECT, NOMINAL, PDURATION, RRI), ISPMT, FVSCHEDULE and
// the fractional price notation (DOLLARDE, DOLLARFR).
#include <cmath>
#include <cstdint>
#include <optional>

#include "components/functions/financial/financial_args.h"
#include "components/functions/financial/financial_functions.h"

namespace kg::sheet {

namespace {

// DOLLARDE and DOLLARFR: the dollar value and the fraction.
Value price_notation(FunctionArgs args, bool to_decimal) {
    double v[2];
    if (auto error = read_financial(args, 2, {}, v)) return finish_result(*error);
    const double x = v[0], f = std::trunc(v[1]);
    if (f < 0) return finish_result(CellError::Num);
    if (!(f >= 1)) return finish_result(CellError::Div0);
    const double e = std::pow(10.0, std::ceil(std::log10(f)));
    const double i = std::trunc(x);
    return financial_result(to_decimal ? i + (x - i) * e / f : i + (x - i) * f / e);
}

}  // namespace

Value fn_effect(FunctionArgs args, FunctionContext&) {
    double v[2];  // nominal_rate, npery
    if (auto error = read_financial(args, 2, {}, v)) return finish_result(*error);
    const double nominal = v[0], npery = std::trunc(v[1]);
    if (!(nominal > 0) || !(npery >= 1)) return finish_result(CellError::Num);
    return financial_result(growth(nominal / npery, npery).q_minus_1);
}

Value fn_nominal(FunctionArgs args, FunctionContext&) {
    double v[2];  // effect_rate, npery
    if (auto error = read_financial(args, 2, {}, v)) return finish_result(*error);
    const double effect = v[0], npery = std::trunc(v[1]);
    if (!(effect > 0) || !(npery >= 1)) return finish_result(CellError::Num);
    return financial_result(growth(effect, 1 / npery).q_minus_1 * npery);
}

Value fn_pduration(FunctionArgs args, FunctionContext&) {
    double v[3];  // rate, pv, fv
    if (auto error = read_financial(args, 3, {}, v)) return finish_result(*error);
    if (!(v[0] > 0) || !(v[1] > 0) || !(v[2] > 0)) return finish_result(CellError::Num);
    // ln(fv / pv) through log1p, so that a target near the start keeps its digits.
    return financial_result(std::log1p((v[2] - v[1]) / v[1]) / std::log1p(v[0]));
}

Value fn_rri(FunctionArgs args, FunctionContext&) {
    double v[3];  // nper, pv, fv
    if (auto error = read_financial(args, 3, {}, v)) return finish_result(*error);
    if (!(v[0] > 0) || v[1] == 0) return finish_result(CellError::Num);
    // (fv / pv)^(1 / nper) - 1 without the cancellation of a ratio near 1.
    return financial_result(growth((v[2] - v[1]) / v[1], 1 / v[0]).q_minus_1);
}

Value fn_ispmt(FunctionArgs args, FunctionContext&) {
    double v[4];  // rate, per, nper, pv
    if (auto error = read_financial(args, 4, {}, v)) return finish_result(*error);
    if (v[2] == 0) return finish_result(CellError::Div0);
    return financial_result(v[0] * v[3] * (v[1] / v[2] - 1));
}

Value fn_fvschedule(FunctionArgs args, FunctionContext&) {
    const ValueOr<double> principal = number_arg(args, 0);
    if (!principal.ok()) return finish_result(principal.error());
    double value = principal.value();
    std::optional<CellError> error;
    // A rate applied `count` times (the cells past a whole column's block
    // are one run of their fill); a blank compounds by nothing.
    const auto apply = [&](const Value& rate, std::uint64_t count, bool) {
        switch (rate.kind()) {
            case ValueKind::Number:
                value *= count == 1 ? 1 + rate.as_number() : std::pow(1 + rate.as_number(), static_cast<double>(count));
                return true;
            case ValueKind::Empty: return true;
            case ValueKind::Error: error = rate.as_error(); return false;
            default: error = CellError::Value; return false;
        }
    };
    if (!flatten_args(args.subspan(1), apply)) return finish_result(*error);
    return financial_result(value);
}

Value fn_dollarde(FunctionArgs args, FunctionContext&) { return price_notation(args, true); }
Value fn_dollarfr(FunctionArgs args, FunctionContext&) { return price_notation(args, false); }

}  // namespace kg::sheet
