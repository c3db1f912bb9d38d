// CEILING, FLOOR and their .MATH and .PRECISE forms: rounding to a multiple
// of a significance.
#include <cmath>

#include "components/functions/math/math_trig_functions.h"
#include "components/functions/math/number_calls.h"

namespace kg::sheet {

namespace {

using math_calls::binary;
using math_calls::without_noise;

// The legacy forms: the significance's sign must agree with a positive number.
ValueOr<double> legacy_multiple(double number, double significance, bool up) {
    if (!up && significance == 0) return number == 0 ? ValueOr<double>(0.0) : ValueOr<double>(CellError::Div0);
    if (number == 0 || significance == 0) return 0.0;
    if (number > 0 && significance < 0) return CellError::Num;
    const double q = without_noise(number / significance);
    return without_noise((up ? std::ceil(q) : std::floor(q)) * significance);
}

// The modern forms ignore the significance's sign; negative numbers round
// down when negative_floor is set and up otherwise.
double round_to_multiple(double x, double s, bool up, bool negative_floor) {
    if (x == 0 || s == 0) return 0.0;
    const double a = std::fabs(s);
    const double q = without_noise(x / a);
    const bool down = (x >= 0 && !up) || (x < 0 && negative_floor);
    return without_noise(a * (down ? std::floor(q) : std::ceil(q)));
}

// The significance of the modern forms: 1 when missing or left empty in the
// formula; a referenced empty cell reads as 0.
ValueOr<double> significance_arg(FunctionArgs args) {
    if (!arg_given(args, 1)) return 1.0;
    return number_arg(args, 1);
}

enum class Form { CeilingMath, FloorMath, CeilingPrecise, FloorPrecise };

Value modern(FunctionArgs args, Form form) {
    const ValueOr<double> x = number_arg(args, 0);
    if (!x.ok()) return finish_result(x.error());
    const ValueOr<double> s = significance_arg(args);
    if (!s.ok()) return finish_result(s.error());
    double mode = 0;
    if (form == Form::CeilingMath || form == Form::FloorMath) {
        const ValueOr<double> m = number_arg_or(args, 2, 0.0);
        if (!m.ok()) return finish_result(m.error());
        mode = m.value();
    }
    double r = 0;
    switch (form) {
        case Form::CeilingMath: r = round_to_multiple(x.value(), s.value(), true, mode != 0); break;
        case Form::FloorMath: r = round_to_multiple(x.value(), s.value(), false, mode == 0); break;
        case Form::CeilingPrecise: r = round_to_multiple(x.value(), s.value(), true, false); break;
        case Form::FloorPrecise: r = round_to_multiple(x.value(), s.value(), false, true); break;
    }
    return finish_result(Value::number(r));
}

}  // namespace

Value fn_ceiling(FunctionArgs args, FunctionContext&) {
    return binary(args, [](double n, double s) { return legacy_multiple(n, s, true); });
}

Value fn_floor(FunctionArgs args, FunctionContext&) {
    return binary(args, [](double n, double s) { return legacy_multiple(n, s, false); });
}

Value fn_ceiling_math(FunctionArgs args, FunctionContext&) { return modern(args, Form::CeilingMath); }
Value fn_floor_math(FunctionArgs args, FunctionContext&) { return modern(args, Form::FloorMath); }
Value fn_ceiling_precise(FunctionArgs args, FunctionContext&) { return modern(args, Form::CeilingPrecise); }
Value fn_floor_precise(FunctionArgs args, FunctionContext&) { return modern(args, Form::FloorPrecise); }

}  // namespace kg::sheet
