// COMPLEX and the IM functions over the complex text form.
#include <cmath>
#include <cstdint>
#include <optional>

#include "components/functions/engineering/complex_text.h"
#include "components/functions/engineering/engineering_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

// Worksheet arguments are parsed into a Complex of real part, imaginary part and unit letter,
// computed on, and formatted back to text. A suffix of -1 means that no unit was named, and it
// becomes i only when the result is formatted. One-argument functions pass a small callback to
// unary or real_valued, two-argument ones go through binary_op, and sums and products run through
// fold. The callbacks work on the bare parts; the wrappers carry the unit and turn errors into
// results.
int suffix_or_i(int suffix) { return suffix == -1 ? 'i' : suffix; }

using Unary = ValueOr<Complex> (*)(double x, double y);

// One complex argument through f; the result keeps the input's unit.
Value unary(FunctionArgs args, Unary f) {
    // The callback's own suffix is ignored: the result takes the unit read here, so a value
    // written with j is answered with j.
    const auto z = read_complex_arg(args, 0);
    if (!z.ok()) return finish_result(z.error());
    const auto w = f(z.value().re, z.value().im);
    if (!w.ok()) return finish_result(w.error());
    return finish_result(format_complex(w.value().re, w.value().im, suffix_or_i(z.value().suffix)));
}

// One complex argument to a Number.
Value real_valued(FunctionArgs args, double (*f)(double x, double y)) {
    const auto z = read_complex_arg(args, 0);
    if (!z.ok()) return finish_result(z.error());
    return finish_result(Value::number(f(z.value().re, z.value().im)));
}

// These four split the function of x + iy into real and imaginary parts by the addition theorems;
// sin(x + iy) is sin x cosh y + i cos x sinh y. Tangents, secants and their relatives are
// quotients of them.
Complex sin_of(double x, double y) { return {std::sin(x) * std::cosh(y), std::cos(x) * std::sinh(y)}; }
Complex cos_of(double x, double y) { return {std::cos(x) * std::cosh(y), -std::sin(x) * std::sinh(y)}; }
Complex sinh_of(double x, double y) { return {std::sinh(x) * std::cos(y), std::cosh(x) * std::sin(y)}; }
Complex cosh_of(double x, double y) { return {std::cosh(x) * std::cos(y), std::sinh(x) * std::sin(y)}; }
// Serves as the numerator of reciprocals and as the starting value of products. Its -1 suffix
// names no unit.
const Complex kOne{1, 0, -1};

// The logarithm is ln|z| + i * angle, and dividing both parts by ln b changes the base to b. With
// base 10, z = 100 gives 2 + 0i. Zero has no logarithm and would send minus infinity into the
// result, so it is refused first. atan2 picks the angle between -pi and pi.
ValueOr<Complex> log_scaled(double x, double y, double divisor) {
    if (x == 0 && y == 0) return CellError::Num;
    return Complex{std::log(std::hypot(x, y)) / divisor, std::atan2(y, x) / divisor, -1};
}

// A suffix seen so far and a new one: the first named wins; two different
// named ones clash.
bool merge_suffix(int& seen, int next) {
    if (next == -1) return true;
    if (seen == -1) {
        seen = next;
        return true;
    }
    return seen == next;
}

Value binary_op(FunctionArgs args, bool divide) {
    const auto a = read_complex_arg(args, 0);
    if (!a.ok()) return finish_result(a.error());
    const auto b = read_complex_arg(args, 1);
    if (!b.ok()) return finish_result(b.error());
    int suffix = a.value().suffix;
    // Units are compared before the arithmetic, so a clash reports Value even where the division
    // would fail as well.
    if (!merge_suffix(suffix, b.value().suffix)) return finish_result(CellError::Value);
    Complex r;
    if (divide) {
        const auto q = complex_div(a.value(), b.value());
        if (!q.ok()) return finish_result(q.error());
        r = q.value();
    } else {
        r = complex_sub(a.value(), b.value());
    }
    // The unit comes from the merged suffix, not from r, so it does not matter what the arithmetic
    // leaves there.
    return finish_result(format_complex(r.re, r.im, suffix_or_i(suffix)));
}

// start must be the neutral element of the operation, 0 for a sum and 1 for a product; it is also
// the result when every element is skipped. total, suffix and error are shared with the lambdas
// below, and a false return asks the walk to stop.
Value fold(FunctionArgs args, Complex start, bool multiply) {
    Complex total = start;
    int suffix = -1;
    std::optional<CellError> error;
    // A number met `count` times (the cells past a whole column's block are
    // one run of their fill): added as count times it, multiplied in as its
    // power by repeated squaring.
    const auto take = [&](const Value& v, std::uint64_t count) {
        const auto z = parse_complex_value(v);
        if (!z.ok()) {
            error = z.error();
            return false;
        }
        if (!merge_suffix(suffix, z.value().suffix)) {
            error = CellError::Value;
            return false;
        }
        // The common single value avoids the scaling and the squaring loop.
        if (count == 1) {
            total = multiply ? complex_mul(total, z.value()) : complex_add(total, z.value());
        } else if (!multiply) {
            const double n = static_cast<double>(count);
            Complex times = z.value();
            times.re *= n;
            times.im *= n;
            total = complex_add(total, times);
        } else {
            Complex base = z.value();
            // Walks the bits of count from the lowest. For count = 5, binary 101, total takes z,
            // then base becomes z^2 and z^4, and total takes z^4, which makes z^5.
            for (std::uint64_t n = count; n != 0; n >>= 1) {
                if (n & 1) total = complex_mul(total, base);
                // Skipped after the last bit, where the square would go unused.
                if (n > 1) base = complex_mul(base, base);
            }
        }
        return true;
    };
    // An Empty element of an array is skipped; an Empty argument is parsed.
    const auto visit = [&](const Value& v, std::uint64_t count, bool in_array) {
        // The in_array test comes first, so an empty element never reaches take and can neither
        // fail to parse nor affect the unit.
        return (in_array && v.is_empty()) || take(v, count);
    };
    if (!flatten_args(args, visit)) return finish_result(*error);
    return finish_result(format_complex(total.re, total.im, suffix_or_i(suffix)));
}

}  // namespace

Value fn_complex(FunctionArgs args, FunctionContext&) {
    const ValueOr<double> re = number_arg(args, 0);
    if (!re.ok()) return finish_result(re.error());
    const ValueOr<double> im = number_arg(args, 1);
    if (!im.ok()) return finish_result(im.error());
    int suffix = 'i';
    // A missing third argument, or one left empty in the call itself, keeps i. A reference to an
    // empty cell does not count as left out and goes through text_arg.
    if (args.size() >= 3 && !(args[2].value.is_empty() && !args[2].from_reference)) {
        const ValueOr<std::string> text = text_arg(args, 2);
        if (!text.ok()) return finish_result(text.error());
        // The comparison is case-sensitive: j and i are accepted, J gives Value.
        if (text.value() == "j") suffix = 'j';
        else if (!text.value().empty() && text.value() != "i") return finish_result(CellError::Value);
    }
    return finish_result(format_complex(re.value(), im.value(), suffix));
}

Value fn_imabs(FunctionArgs args, FunctionContext&) {
    return real_valued(args, [](double x, double y) { return std::hypot(x, y); });
}
Value fn_imaginary(FunctionArgs args, FunctionContext&) {
    return real_valued(args, [](double, double y) { return y; });
}
Value fn_imreal(FunctionArgs args, FunctionContext&) {
    return real_valued(args, [](double x, double) { return x; });
}
// Written out instead of using real_valued, whose callback returns a plain double and cannot
// report an error. atan2(0, 0) would quietly give 0, so zero is tested for and answered with Div0.
Value fn_imargument(FunctionArgs args, FunctionContext&) {
    const auto z = read_complex_arg(args, 0);
    if (!z.ok()) return finish_result(z.error());
    if (z.value().re == 0 && z.value().im == 0) return finish_result(CellError::Div0);
    return finish_result(Value::number(std::atan2(z.value().im, z.value().re)));
}
Value fn_imconjugate(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x, double y) { return ValueOr<Complex>(Complex{x, -y, -1}); });
}
Value fn_imsin(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x, double y) { return ValueOr<Complex>(sin_of(x, y)); });
}
Value fn_imcos(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x, double y) { return ValueOr<Complex>(cos_of(x, y)); });
}
// The quotient of the two helpers; an error from complex_div travels through unary to the cell.
// The other quotient functions below work the same way.
Value fn_imtan(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x, double y) { return complex_div(sin_of(x, y), cos_of(x, y)); });
}
Value fn_imcot(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x, double y) { return complex_div(cos_of(x, y), sin_of(x, y)); });
}
Value fn_imsec(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x, double y) { return complex_div(kOne, cos_of(x, y)); });
}
Value fn_imcsc(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x, double y) { return complex_div(kOne, sin_of(x, y)); });
}
Value fn_imsinh(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x, double y) { return ValueOr<Complex>(sinh_of(x, y)); });
}
Value fn_imcosh(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x, double y) { return ValueOr<Complex>(cosh_of(x, y)); });
}
Value fn_imsech(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x, double y) { return complex_div(kOne, cosh_of(x, y)); });
}
Value fn_imcsch(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x, double y) { return complex_div(kOne, sinh_of(x, y)); });
}
// e^(x + iy) is e^x (cos y + i sin y): x sets the length and y, in radians, the angle.
Value fn_imexp(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x, double y) {
        return ValueOr<Complex>(Complex{std::exp(x) * std::cos(y), std::exp(x) * std::sin(y), -1});
    });
}
Value fn_imln(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x, double y) { return log_scaled(x, y, 1); });
}
// The divisor is the natural logarithm of 10; IMLOG2 passes that of 2.
Value fn_imlog10(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x, double y) { return log_scaled(x, y, 2.302585092994046); });
}
Value fn_imlog2(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x, double y) { return log_scaled(x, y, 0.6931471805599453); });
}
// The square root is the power 0.5 in polar form, so zero is left to complex_power_polar.
Value fn_imsqrt(FunctionArgs args, FunctionContext&) {
    return unary(args, [](double x, double y) { return complex_power_polar(x, y, 0.5); });
}

Value fn_impower(FunctionArgs args, FunctionContext&) {
    const auto z = read_complex_arg(args, 0);
    if (!z.ok()) return finish_result(z.error());
    const ValueOr<double> power = number_arg(args, 1);
    if (!power.ok()) return finish_result(power.error());
    const double x = z.value().re, y = z.value().im, p = power.value();
    const int suffix = suffix_or_i(z.value().suffix);
    // Small whole powers are multiplied out, which avoids the rounding of the angle and its sine
    // and cosine. Zero is excluded because a negative power would divide by it, so it takes the
    // polar path for every p. The bound of 64 limits the loop and keeps the cast to int in range.
    if (std::floor(p) == p && std::fabs(p) <= 64 && !(x == 0 && y == 0)) {
        Complex w = kOne;
        // Both parts are computed from the old w before the assignment replaces it. For 1 + i
        // squared, w goes from 1 to 1 + i to exactly 0 + 2i. With p = 0 the loop does not run and
        // the result is 1.
        for (int i = 0; i < static_cast<int>(std::fabs(p)); ++i) w = {x * w.re - y * w.im, w.im * x + w.re * y, -1};
        // A negative power is the reciprocal of the positive one: |p| factors are multiplied
        // first, then a single division follows.
        if (p < 0) {
            const auto inverse = complex_div(kOne, w);
            if (!inverse.ok()) return finish_result(inverse.error());
            w = inverse.value();
        }
        return finish_result(format_complex(w.re, w.im, suffix));
    }
    const auto w = complex_power_polar(x, y, p);
    if (!w.ok()) return finish_result(w.error());
    return finish_result(format_complex(w.value().re, w.value().im, suffix));
}

Value fn_imsub(FunctionArgs args, FunctionContext&) { return binary_op(args, false); }
Value fn_imdiv(FunctionArgs args, FunctionContext&) { return binary_op(args, true); }
Value fn_imsum(FunctionArgs args, FunctionContext&) { return fold(args, Complex{0, 0, -1}, false); }
Value fn_improduct(FunctionArgs args, FunctionContext&) { return fold(args, kOne, true); }

}  // namespace kg::sheet
