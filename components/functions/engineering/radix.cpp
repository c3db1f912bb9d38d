// Conversions between binary, octal, decimal and hexadecimal text: BIN2DEC
// ... OCT2HEX. Binary, octal and hexadecimal numbers of ten digits are two's
// complement numbers of 10, 30 and 40 bits.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "base/hex_digit.h"
#include "components/functions/engineering/engineering_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

// The bits held by ten digits: 1, 3 or 4 bits a digit for radix 2, 8 and 16. Any radix other than
// 2 and 8 is taken as 16.
int width_of(int radix) { return radix == 2 ? 10 : radix == 8 ? 30 : 40; }

std::string radix_digits(std::uint64_t value, int radix) {
    // The loop below would leave zero as an empty text.
    if (value == 0) return "0";
    std::string digits;
    while (value > 0) {
        // Remainders come lowest digit first, so each goes in front: 10 in radix 2 yields 0, 1, 0,
        // 1 and reads "1010".
        digits.insert(digits.begin(), "0123456789ABCDEF"[value % static_cast<std::uint64_t>(radix)]);
        value /= static_cast<std::uint64_t>(radix);
    }
    return digits;
}

// The optional places argument: none when absent or omitted.
ValueOr<std::optional<double>> read_places_arg(FunctionArgs args) {
    // A blank left in the call counts as absent, but a reference to an empty cell is read as a
    // number by number_arg.
    if (args.size() < 2 || (args[1].value.is_empty() && !args[1].from_reference)) return std::optional<double>();
    const ValueOr<double> places = number_arg(args, 1);
    if (!places.ok()) return places.error();
    return std::optional<double>(places.value());
}

Value format_radix(std::int64_t v, int radix, std::optional<double> places) {
    // Half the count of values that fit: for radix 2 it is 512, so v must lie from -512 to 511.
    const std::int64_t half = std::int64_t{1} << (width_of(radix) - 1);
    if (v < -half || v >= half) return Value::error(CellError::Num);
    // Adding 2 * half gives the two's complement pattern: -1 in radix 2 becomes 1023,
    // "1111111111". Such a pattern always fills ten digits, so places is not looked at for
    // negative numbers.
    if (v < 0) return text_value(radix_digits(static_cast<std::uint64_t>(v + 2 * half), radix));
    std::string digits = radix_digits(static_cast<std::uint64_t>(v), radix);
    if (places) {
        const double p = std::trunc(*places);
        // Written as a negated range so that NaN fails too. Too few places for the digits is an
        // error rather than a cut, which also keeps the subtraction below from wrapping.
        if (!(p >= 1 && p <= 10) || p < static_cast<double>(digits.size())) return Value::error(CellError::Num);
        digits.insert(0, static_cast<std::size_t>(p) - digits.size(), '0');
    }
    return text_value(std::move(digits));
}

// The digit text of the first argument of a conversion from radix `from`.
ValueOr<std::string> source_digits(FunctionArgs args) {
    const Value value = args.empty() ? Value() : value_to_scalar(args[0].value);
    switch (value.kind()) {
        // No digits at all, which convert_from_radix reads as 0.
        case ValueKind::Empty: return std::string();
        case ValueKind::Number: {
            const double x = value.as_number();
            // A number stands for its written digits, so 101 given to BIN2DEC means binary 101. A
            // sign or a fraction has no place among them.
            if (!(x >= 0) || std::floor(x) != x) return CellError::Num;
            return format_number_general(x);
        }
        case ValueKind::Bool: return CellError::Value;
        case ValueKind::Error: return value.as_error();
        default: return value_to_text_or_error(value);
    }
}

Value convert_from_radix(FunctionArgs args, int from, int to) {
    const ValueOr<std::string> text = source_digits(args);
    if (!text.ok()) return finish_result(text.error());
    const std::string& digits = text.value();
    // Ten digits stay below 2^40 even in radix 16, so the sum in the loop cannot overflow.
    if (digits.size() > 10) return finish_result(CellError::Num);
    std::int64_t value = 0;
    for (char c : digits) {
        const int d = hex_digit_value(c).value_or(16);  // 16 is past every base's digits
        if (d >= from) return finish_result(CellError::Num);
        value = value * from + d;
    }
    const int width = width_of(from);
    // Ten digits with the top bit set are negative: binary 1111111111 is 1023 - 1024 = -1, while
    // 111111111, with nine digits, is 511.
    if (digits.size() == 10 && value >= (std::int64_t{1} << (width - 1))) value -= std::int64_t{1} << width;
    // Decimal results leave before the places are read, as their functions take no such argument.
    if (to == 10) return finish_result(Value::number(static_cast<double>(value)));
    const auto places = read_places_arg(args);
    if (!places.ok()) return finish_result(places.error());
    return finish_result(format_radix(value, to, places.value()));
}

Value convert_decimal_to_radix(FunctionArgs args, int to) {
    const Value value = args.empty() ? Value() : value_to_scalar(args[0].value);
    if (value.is_bool()) return finish_result(CellError::Value);
    const ValueOr<double> number = value_to_number(value, DateSystem::D1900);
    if (!number.ok()) return finish_result(number.error());
    const double x = std::trunc(number.value());
    // Must come before the cast to an integer, which is undefined for a double out of range; NaN
    // fails here as well. The narrower limit of each radix is checked in format_radix.
    if (!(std::fabs(x) <= 1e15)) return finish_result(CellError::Num);
    const auto places = read_places_arg(args);
    if (!places.ok()) return finish_result(places.error());
    return finish_result(format_radix(static_cast<std::int64_t>(x), to, places.value()));
}

}  // namespace

// These wrappers only fix the two radixes; a target of 10 selects the plain number result.
Value fn_bin2dec(FunctionArgs args, FunctionContext&) { return convert_from_radix(args, 2, 10); }
Value fn_bin2hex(FunctionArgs args, FunctionContext&) { return convert_from_radix(args, 2, 16); }
Value fn_bin2oct(FunctionArgs args, FunctionContext&) { return convert_from_radix(args, 2, 8); }
// The DEC2 functions take the other path because their argument is a value that may be negative or
// have a fraction, not a row of digits: -1.9 is cut to -1.
Value fn_dec2bin(FunctionArgs args, FunctionContext&) { return convert_decimal_to_radix(args, 2); }
Value fn_dec2hex(FunctionArgs args, FunctionContext&) { return convert_decimal_to_radix(args, 16); }
Value fn_dec2oct(FunctionArgs args, FunctionContext&) { return convert_decimal_to_radix(args, 8); }
Value fn_hex2bin(FunctionArgs args, FunctionContext&) { return convert_from_radix(args, 16, 2); }
Value fn_hex2dec(FunctionArgs args, FunctionContext&) { return convert_from_radix(args, 16, 10); }
Value fn_hex2oct(FunctionArgs args, FunctionContext&) { return convert_from_radix(args, 16, 8); }
Value fn_oct2bin(FunctionArgs args, FunctionContext&) { return convert_from_radix(args, 8, 2); }
Value fn_oct2dec(FunctionArgs args, FunctionContext&) { return convert_from_radix(args, 8, 10); }
Value fn_oct2hex(FunctionArgs args, FunctionContext&) { return convert_from_radix(args, 8, 16); }

}  // namespace kg::sheet
