/*
 * Turns cell values into Complex numbers, does arithmetic on them and writes them back as text.
 * Input comes in through read_complex_arg or parse_complex_value, which cuts a text into a real
 * and an imaginary piece and gives the pieces that hold digits to parse_plain_number. Results
 * leave through format_complex, which rounds both parts before it chooses how to write them.
 * Failures travel as a CellError inside ValueOr, so a caller must test a result before using its
 * number.
 */
#include "components/functions/engineering/complex_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "components/functions/util/args.h"

namespace kg::sheet {

std::optional<double> parse_plain_number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E')) return std::nullopt;
    // Optional sign, digits with at most one point, an optional exponent.
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') ++i;
    // The digits are read from here without their sign, which the return puts back: "-.5e2" is
    // read as "0.5e2", giving 50, and comes out as -50.
    const std::size_t mantissa = i;
    bool point = false, digit = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            if (point) return std::nullopt;
            point = true;
        } else if (text[i] >= '0' && text[i] <= '9') {
            digit = true;
        } else {
            return std::nullopt;
        }
    }
    // Refuses a lone sign or point and "e5". It also ensures that normal is not empty when front()
    // is called on it.
    if (!digit) return std::nullopt;
    if (i < text.size()) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (i == text.size()) return std::nullopt;
        for (; i < text.size(); ++i)
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    // from_chars takes no '+' and no leading point without a digit before it
    // in every form, so read a normalised copy.
    std::string normal(text.substr(mantissa));
    if (normal.front() == '.') normal.insert(normal.begin(), '0');
    double x = 0;
    const auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), x);
    // A number beyond the range of a double, such as 1e999, is no number here, and
    // parse_complex_value turns that into #NUM!.
    if (ec != std::errc() || end != normal.data() + normal.size() || !std::isfinite(x)) return std::nullopt;
    return text.front() == '-' ? -x : x;
}

ValueOr<Complex> parse_complex_value(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Empty: return Complex{};
        case ValueKind::Number: return Complex{value.as_number(), 0, -1};
        case ValueKind::Bool: return CellError::Value;
        case ValueKind::Error: return value.as_error();
        case ValueKind::Array: return parse_complex_value(value_to_scalar(value));
        case ValueKind::Text: break;
    }
    const std::string& s = value.as_text();
    if (s.empty()) return Complex{};
    const char last = s.back();
    if (last != 'i' && last != 'j') {
        const auto real = parse_plain_number(s);
        if (!real) return CellError::Num;
        return Complex{*real, 0, -1};
    }
    const std::string_view t = std::string_view(s).substr(0, s.size() - 1);
    Complex z{0, 0, last};
    // The unit alone, "i" or "j", means a coefficient of 1.
    if (t.empty()) {
        z.im = 1;
        return z;
    }
    std::size_t split = 0;  // 0: no split point (position 0 never splits)
    // Runs from the right so that the last sign outside an exponent parts the pieces: "1e+2-3e-1i"
    // skips the minus after the e and splits into "1e+2" and "-3e-1". A sign at position 0 belongs
    // to the only piece, so "-4i" stays whole.
    for (std::size_t i = t.size() - 1; i >= 1; --i) {
        if ((t[i] == '+' || t[i] == '-') && t[i - 1] != 'e' && t[i - 1] != 'E') {
            split = i;
            break;
        }
    }
    std::string_view imaginary = t;
    if (split > 0) {
        const auto real = parse_plain_number(t.substr(0, split));
        if (!real) return CellError::Num;
        z.re = *real;
        imaginary = t.substr(split);
    }
    // A sign with no digits stands for 1 or -1, as in "3+i"; parse_plain_number would refuse it.
    if (imaginary == "+") z.im = 1;
    else if (imaginary == "-") z.im = -1;
    else if (const auto im = parse_plain_number(imaginary)) z.im = *im;
    else return CellError::Num;
    return z;
}

ValueOr<Complex> read_complex_arg(FunctionArgs args, std::size_t i) {
    return parse_complex_value(i < args.size() ? value_to_scalar(args[i].value) : Value());
}

double round_to_15_digits(double x) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%.14e", x);
    if (n <= 0 || n >= static_cast<int>(sizeof buffer)) return x;
    double y = 0;
    const auto [end, ec] = std::from_chars(buffer, buffer + n, y);
    // Falls back to x when the rounded text cannot be read back. The largest double rounds up to
    // 1.79769313486232e+308, which is out of range.
    return ec == std::errc() && end == buffer + n ? y : x;
}

Value format_complex(double re, double im, int suffix) {
    if (!std::isfinite(re) || !std::isfinite(im)) return Value::error(CellError::Num);
    // Rounding must come before the tests on 0, 1 and -1: an im of 0.9999999999999999 becomes 1
    // and is written "i".
    re = round_to_15_digits(re);
    im = round_to_15_digits(im);
    if (im == 0) return text_value(format_number_general(re));
    std::string text;
    if (re != 0) {
        text = format_number_general(re);
        // A negative im brings its own minus sign, so only a positive one needs a joining sign.
        if (im > 0) text += '+';
    }
    if (im == -1) text += '-';
    else if (im != 1) text += format_number_general(im);
    // The suffix is written as it is, so a caller with a nonzero im must pass 'i' or 'j', not the
    // -1 of a Complex without a unit.
    text += static_cast<char>(suffix);
    return text_value(std::move(text));
}

// The results of these operations carry the suffix of a; that of b is ignored, so mixed units are
// for the caller to handle.
Complex complex_add(const Complex& a, const Complex& b) { return {a.re + b.re, a.im + b.im, a.suffix}; }
Complex complex_sub(const Complex& a, const Complex& b) { return {a.re - b.re, a.im - b.im, a.suffix}; }
Complex complex_mul(const Complex& a, const Complex& b) {
    return {a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im, a.suffix};
}

ValueOr<Complex> complex_div(const Complex& a, const Complex& b) {
    // Multiplies by the conjugate of b: (1+2i)/(3+4i) has d = 25 and gives 11/25 and 2/25, or
    // 0.44+0.08i.
    const double d = b.im * b.im + b.re * b.re;
    if (d == 0) return CellError::Num;
    return Complex{(a.im * b.im + a.re * b.re) / d, (a.im * b.re - a.re * b.im) / d, a.suffix};
}

ValueOr<Complex> complex_power_polar(double re, double im, double p) {
    if (re == 0 && im == 0) {
        if (p > 0) return Complex{};
        return CellError::Num;
    }
    const double r = std::hypot(re, im);
    // The angle lies between -pi and pi, which picks the principal root: -4 to the power 0.5 has r
    // = 4 and t = pi, giving 2i up to rounding, not -2i.
    const double t = std::atan2(im, re);
    return Complex{std::cos(t * p) * std::pow(r, p), std::sin(t * p) * std::pow(r, p), -1};
}

}  // namespace kg::sheet
