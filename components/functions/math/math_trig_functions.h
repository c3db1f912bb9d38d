// Implementations of the math table's rounding, integer, counting, power,
// logarithm, trigonometric, matrix, numeral-system and random functions; the
// registry rows are in math_trig_rows.cpp.
#pragma once

#include "components/functions/function_call.h"

namespace kg::sheet {

// Rounding (rounding.cpp) and rounding to a multiple (multiples.cpp).
Value fn_round(FunctionArgs args, FunctionContext& context);
// The functions registered as rows share this signature, because each row stores its function in
// the same field.
Value fn_roundup(FunctionArgs args, FunctionContext& context);
// ROUNDDOWN's row requires 2 arguments but TRUNC's accepts 1, so num_digits may be absent here.
Value fn_rounddown(FunctionArgs args, FunctionContext& context);  // also TRUNC
Value fn_mround(FunctionArgs args, FunctionContext& context);
Value fn_int(FunctionArgs args, FunctionContext& context);
Value fn_even(FunctionArgs args, FunctionContext& context);
Value fn_odd(FunctionArgs args, FunctionContext& context);
Value fn_ceiling(FunctionArgs args, FunctionContext& context);
Value fn_floor(FunctionArgs args, FunctionContext& context);
// Its row accepts 1 to 3 arguments, so both significance and mode may be absent.
Value fn_ceiling_math(FunctionArgs args, FunctionContext& context);
Value fn_floor_math(FunctionArgs args, FunctionContext& context);
Value fn_ceiling_precise(FunctionArgs args, FunctionContext& context);  // also ISO.CEILING
Value fn_floor_precise(FunctionArgs args, FunctionContext& context);

// Remainders and signs (integer_parts.cpp).
Value fn_mod(FunctionArgs args, FunctionContext& context);
// MOD of two numbers: the remainder with the divisor's sign (#DIV/0! for a
// zero divisor), before finish_result.
ValueOr<double> mod_remainder(double number, double divisor);
// Rounds the quotient to 15 significant digits before truncating: 0.3 / 0.1 is 2.9999999999999996
// in doubles and would otherwise give 2, not 3. Truncation goes toward zero while mod_remainder
// uses the floor, so for -7 and 2 QUOTIENT is -3 but MOD is 1, and -3 * 2 + 1 is not -7.
Value fn_quotient(FunctionArgs args, FunctionContext& context);
Value fn_abs(FunctionArgs args, FunctionContext& context);
// Negative zero gives 0, since it is neither above nor below zero.
Value fn_sign(FunctionArgs args, FunctionContext& context);

// Counting and number theory (combinatorics.cpp).
Value fn_fact(FunctionArgs args, FunctionContext& context);
Value fn_factdouble(FunctionArgs args, FunctionContext& context);
Value fn_combin(FunctionArgs args, FunctionContext& context);
Value fn_combina(FunctionArgs args, FunctionContext& context);
Value fn_permut(FunctionArgs args, FunctionContext& context);
Value fn_permutationa(FunctionArgs args, FunctionContext& context);
Value fn_multinomial(FunctionArgs args, FunctionContext& context);
Value fn_gcd(FunctionArgs args, FunctionContext& context);
Value fn_lcm(FunctionArgs args, FunctionContext& context);

// Roots, powers, logarithms and the power series (powers.cpp).
Value fn_sqrt(FunctionArgs args, FunctionContext& context);
Value fn_sqrtpi(FunctionArgs args, FunctionContext& context);
Value fn_power(FunctionArgs args, FunctionContext& context);
Value fn_exp(FunctionArgs args, FunctionContext& context);
Value fn_ln(FunctionArgs args, FunctionContext& context);
Value fn_log(FunctionArgs args, FunctionContext& context);
Value fn_log10(FunctionArgs args, FunctionContext& context);
Value fn_pi(FunctionArgs args, FunctionContext& context);
// The coefficients are the fourth argument and the only one of kind Whole.
Value fn_seriessum(FunctionArgs args, FunctionContext& context);

// Circular and hyperbolic functions and angle conversions (trig.cpp).
Value fn_sin(FunctionArgs args, FunctionContext& context);
Value fn_cos(FunctionArgs args, FunctionContext& context);
Value fn_tan(FunctionArgs args, FunctionContext& context);
Value fn_asin(FunctionArgs args, FunctionContext& context);
Value fn_acos(FunctionArgs args, FunctionContext& context);
Value fn_atan(FunctionArgs args, FunctionContext& context);
// Takes x before y, the reverse of std::atan2(y, x): ATAN2(0, 1) is pi/2.
Value fn_atan2(FunctionArgs args, FunctionContext& context);
Value fn_sinh(FunctionArgs args, FunctionContext& context);
Value fn_cosh(FunctionArgs args, FunctionContext& context);
Value fn_tanh(FunctionArgs args, FunctionContext& context);
Value fn_asinh(FunctionArgs args, FunctionContext& context);
Value fn_acosh(FunctionArgs args, FunctionContext& context);
Value fn_atanh(FunctionArgs args, FunctionContext& context);
Value fn_cot(FunctionArgs args, FunctionContext& context);
Value fn_coth(FunctionArgs args, FunctionContext& context);
Value fn_csc(FunctionArgs args, FunctionContext& context);
Value fn_csch(FunctionArgs args, FunctionContext& context);
Value fn_sec(FunctionArgs args, FunctionContext& context);
Value fn_sech(FunctionArgs args, FunctionContext& context);
// The result lies in 0 to pi, so ACOT(-1) is 3*pi/4, where atan(1/x) would give -pi/4.
Value fn_acot(FunctionArgs args, FunctionContext& context);
Value fn_acoth(FunctionArgs args, FunctionContext& context);
Value fn_degrees(FunctionArgs args, FunctionContext& context);
Value fn_radians(FunctionArgs args, FunctionContext& context);

// Matrices (matrix.cpp).
Value fn_mmult(FunctionArgs args, FunctionContext& context);
// Eliminates below each pivot and multiplies the pivots, changing sign at each row swap: {0,1;2,3}
// swaps once and gives -(2 * 1) = -2. A column with no nonzero pivot gives 0. A non-square
// argument is #VALUE!, one over 2,000 rows #NUM!.
Value fn_mdeterm(FunctionArgs args, FunctionContext& context);
// Applies the same row operations to the matrix and to an identity matrix, which becomes the
// inverse. A pivot not above 1e-15 times the largest element counts as singular: {1,2;2,4} leaves
// a second pivot of 0 and returns #NUM!.
Value fn_minverse(FunctionArgs args, FunctionContext& context);
// Truncates the dimension first, so 2.9 gives a 2 x 2 matrix.
Value fn_munit(FunctionArgs args, FunctionContext& context);

// Numeral systems (numerals.cpp) and random numbers (random.cpp).
Value fn_roman(FunctionArgs args, FunctionContext& context);
Value fn_arabic(FunctionArgs args, FunctionContext& context);
Value fn_base(FunctionArgs args, FunctionContext& context);
Value fn_decimal(FunctionArgs args, FunctionContext& context);
// Its row allows no arguments, so there is no args[0] to read.
Value fn_rand(FunctionArgs args, FunctionContext& context);
Value fn_randbetween(FunctionArgs args, FunctionContext& context);

}  // namespace kg::sheet
