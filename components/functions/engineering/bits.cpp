// BITAND, BITOR, BITXOR, BITLSHIFT and BITRSHIFT over whole numbers below 2^48.
#include <cmath>
#include <cstdint>

#include "components/functions/engineering/engineering_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

// Operands are checked as doubles, converted to 64-bit integers, combined or shifted, and returned
// as doubles. Because operands and results stay below 2^48, both conversions are exact. Both shift
// functions share bit_shift, where the sign of the amount picks the direction.
constexpr std::uint64_t kLimit = std::uint64_t{1} << 48;

// The tests come before the cast because converting a negative or too large double to an unsigned
// integer is undefined. NaN fails the first test; 2.5 and 2^48 also give Num.
ValueOr<std::uint64_t> read_bit_operand(FunctionArgs args, std::size_t i) {
    const ValueOr<double> x = number_arg(args, i);
    if (!x.ok()) return x.error();
    const double n = x.value();
    if (!(n >= 0) || std::floor(n) != n || n >= static_cast<double>(kLimit)) return CellError::Num;
    return static_cast<std::uint64_t>(n);
}

enum class BitOp { And, Or, Xor };

// Results need no range check: no bit above the 48 allowed ones can appear from operands that lack
// it.
Value bitwise(FunctionArgs args, BitOp op) {
    const auto a = read_bit_operand(args, 0);
    if (!a.ok()) return finish_result(a.error());
    const auto b = read_bit_operand(args, 1);
    if (!b.ok()) return finish_result(b.error());
    const std::uint64_t x = a.value(), y = b.value();
    const std::uint64_t r = op == BitOp::And ? (x & y) : op == BitOp::Or ? (x | y) : (x ^ y);
    return finish_result(Value::number(static_cast<double>(r)));
}

// A right shift is a left shift by the negated amount, so BITRSHIFT(13, 2) has s = -2 and gives 3,
// and BITRSHIFT(5, -2) shifts left and gives 20.
Value bit_shift(FunctionArgs args, bool left) {
    const auto number = read_bit_operand(args, 0);
    if (!number.ok()) return finish_result(number.error());
    const ValueOr<double> amount = number_arg(args, 1);
    if (!amount.ok()) return finish_result(amount.error());
    const double shift = std::trunc(amount.value());
    // Limiting the amount to 53 keeps the int cast in range and the later >> below the 64-bit
    // width. The fraction is dropped first, so 53.9 passes.
    if (!(std::fabs(shift) <= 53)) return finish_result(CellError::Num);
    const int s = static_cast<int>(left ? shift : -shift);
    const std::uint64_t n = number.value();
    if (s < 0) return finish_result(Value::number(static_cast<double>(n >> -s)));
    // n << s stays below 2^48 exactly when n does not exceed (2^48 - 1) >> s.
    if (s >= 48 ? n != 0 : n > ((kLimit - 1) >> s)) return finish_result(CellError::Num);
    return finish_result(Value::number(static_cast<double>(s >= 48 ? 0 : n << s)));
}

}  // namespace

Value fn_bitand(FunctionArgs args, FunctionContext&) { return bitwise(args, BitOp::And); }
Value fn_bitor(FunctionArgs args, FunctionContext&) { return bitwise(args, BitOp::Or); }
Value fn_bitxor(FunctionArgs args, FunctionContext&) { return bitwise(args, BitOp::Xor); }
Value fn_bitlshift(FunctionArgs args, FunctionContext&) { return bit_shift(args, true); }
Value fn_bitrshift(FunctionArgs args, FunctionContext&) { return bit_shift(args, false); }

}  // namespace kg::sheet
