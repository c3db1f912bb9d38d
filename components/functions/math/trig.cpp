// The circular and hyperbolic functions, their reciprocals and inverses, and
// DEGREES and RADIANS.
#include <cmath>
#include <numbers>

#include "components/functions/math/math_trig_functions.h"
#include "components/functions/math/number_calls.h"

namespace kg::sheet {

namespace {

using math_calls::binary;
using math_calls::unary;

// Beyond 2^27 radians the circular functions have lost their meaning.
constexpr double kAngleLimit = 134217728.0;

// f(x) for |x| < 2^27, else #NUM!.
template <class F>
Value circular(FunctionArgs args, F f) {
    // `f` is captured by reference, so this lambda is only good for the duration of the call.
    return unary(args, [&f](double x) -> ValueOr<double> {
        // The limit itself is refused: 134217728 gives #NUM!, while 134217727.5 still reaches `f`.
        if (std::fabs(x) >= kAngleLimit) return CellError::Num;
        return f(x);
    });
}

// A reciprocal function 1 / f(x) with the angle limit and, when `pole`, #DIV/0! at 0.
template <class F>
Value reciprocal(FunctionArgs args, bool pole, F f) {
    // The limit holds for the hyperbolic reciprocals too, although their values would still be
    // well defined beyond it.
    return unary(args, [&f, pole](double x) -> ValueOr<double> {
        if (std::fabs(x) >= kAngleLimit) return CellError::Num;
        // Without this test the division would give an infinity. Only an exact zero counts: sin of
        // the double nearest pi is about 1.2e-16, so CSC there is a huge finite number, not an
        // error.
        if (pole && x == 0) return CellError::Div0;
        return 1.0 / f(x);
    });
}

}  // namespace

Value fn_sin(FunctionArgs args, FunctionContext&) { return circular(args, [](double x) { return std::sin(x); }); }
Value fn_cos(FunctionArgs args, FunctionContext&) { return circular(args, [](double x) { return std::cos(x); }); }
Value fn_tan(FunctionArgs args, FunctionContext&) { return circular(args, [](double x) { return std::tan(x); }); }

Value fn_asin(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) -> ValueOr<double> {
        // Both ends of the range are allowed; beyond them std::asin would return NaN instead of an
        // error value.
        if (std::fabs(x) > 1) return CellError::Num;
        return std::asin(x);
    });
}

Value fn_acos(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) -> ValueOr<double> {
        if (std::fabs(x) > 1) return CellError::Num;
        return std::acos(x);
    });
}

Value fn_atan(FunctionArgs args, FunctionContext&) { return unary(args, [](double x) { return std::atan(x); }); }

Value fn_atan2(FunctionArgs args, FunctionContext&) {
    // The formula passes x before y, the reverse of std::atan2, hence the swap below: (0, 1) gives
    // pi/2 and (1, 0) gives 0.
    return binary(args, [](double x, double y) -> ValueOr<double> {
        // std::atan2 would answer 0 for two zeros, so the undefined angle has to be caught first.
        if (x == 0 && y == 0) return CellError::Div0;
        return std::atan2(y, x);
    });
}

Value fn_sinh(FunctionArgs args, FunctionContext&) { return unary(args, [](double x) { return std::sinh(x); }); }
Value fn_cosh(FunctionArgs args, FunctionContext&) { return unary(args, [](double x) { return std::cosh(x); }); }
Value fn_tanh(FunctionArgs args, FunctionContext&) { return unary(args, [](double x) { return std::tanh(x); }); }
Value fn_asinh(FunctionArgs args, FunctionContext&) { return unary(args, [](double x) { return std::asinh(x); }); }

Value fn_acosh(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) -> ValueOr<double> {
        if (x < 1) return CellError::Num;
        return std::acosh(x);
    });
}

Value fn_atanh(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) -> ValueOr<double> {
        // The ends are excluded: 1 would divide by zero below, and -1 would take the logarithm of
        // 0.
        if (std::fabs(x) >= 1) return CellError::Num;
        // This is half of ln((1 + x) / (1 - x)), with the quotient less 1 passed to log1p to keep
        // precision for x near 0. For x = 0.5 it is 0.5 * ln(1 + 2), about 0.5493.
        return 0.5 * std::log1p(2 * x / (1 - x));
    });
}

Value fn_cot(FunctionArgs args, FunctionContext&) {
    return reciprocal(args, true, [](double x) { return std::tan(x); });
}
Value fn_csc(FunctionArgs args, FunctionContext&) {
    return reciprocal(args, true, [](double x) { return std::sin(x); });
}
// No pole test, since cos(0) is 1; SECH passes false for the same reason.
Value fn_sec(FunctionArgs args, FunctionContext&) {
    return reciprocal(args, false, [](double x) { return std::cos(x); });
}
Value fn_coth(FunctionArgs args, FunctionContext&) {
    return reciprocal(args, true, [](double x) { return std::tanh(x); });
}
Value fn_csch(FunctionArgs args, FunctionContext&) {
    return reciprocal(args, true, [](double x) { return std::sinh(x); });
}
Value fn_sech(FunctionArgs args, FunctionContext&) {
    return reciprocal(args, false, [](double x) { return std::cosh(x); });
}

Value fn_acot(FunctionArgs args, FunctionContext&) {
    // Subtracting from pi/2 keeps results between 0 and pi and needs no division at 0. For -1 it
    // gives 3pi/4, where atan(1 / x) would give -pi/4.
    return unary(args, [](double x) { return 1.5707963267948966 - std::atan(x); });
}

Value fn_acoth(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) -> ValueOr<double> {
        if (std::fabs(x) <= 1) return CellError::Num;
        // For x below -1 both parts of the quotient are negative, so the logarithm's argument
        // stays positive: -2 gives (-1) / (-3), and the result is about -0.5493.
        return 0.5 * std::log((1 + x) / (x - 1));
    });
}

Value fn_degrees(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) { return (x * 180) / std::numbers::pi; });
}

Value fn_radians(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x) { return (x * std::numbers::pi) / 180; });
}

}  // namespace kg::sheet
