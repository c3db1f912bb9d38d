// Complex numbers as they travel between cells: text such as 3+4i or 2.5-j,
// or plain numbers. Parsing, formatting and the arithmetic the IM functions
// share.
#pragma once

#include <optional>
#include <string_view>

#include "components/core/value.h"
#include "components/functions/function_call.h"

namespace kg::sheet {

struct Complex {
    double re = 0;
    double im = 0;
    int suffix = -1;  // 'i', 'j', or -1 when the input named no unit
};

// Empty and "" are 0; a Number is real; a Bool #VALUE!; an error itself; an
// array its first element; text in the complex form, else #NUM!.
ValueOr<Complex> parse_complex_value(const Value& value);
// Argument i as a scalar (missing: Empty), parsed.
ValueOr<Complex> read_complex_arg(FunctionArgs args, std::size_t i);
// A strict decimal number: digits, one point, an optional exponent, no spaces.
std::optional<double> parse_plain_number(std::string_view text);
// x through its 15-significant-digit scientific text.
double round_to_15_digits(double x);
// The text form: 5, 2i, 3+i, -i, 3-2.5j; non-finite parts #NUM!.
Value format_complex(double re, double im, int suffix);

Complex complex_add(const Complex& a, const Complex& b);
Complex complex_sub(const Complex& a, const Complex& b);
Complex complex_mul(const Complex& a, const Complex& b);
// #NUM! when the divisor's squared modulus is 0.
ValueOr<Complex> complex_div(const Complex& a, const Complex& b);
// r^p (cos tp, sin tp); 0 to a power that is not positive #NUM!.
ValueOr<Complex> complex_power_polar(double re, double im, double p);

}  // namespace kg::sheet
