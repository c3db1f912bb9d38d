// Registry rows of the math table's rounding, counting, power, logarithm,
// trigonometric, matrix, numeral-system and random functions (places 9-78).
#include "components/functions/function_tables.h"
#include "components/functions/math/math_trig_functions.h"

namespace kg::sheet {

namespace {

using enum ArgKind;
using arg_kinds::kScalar;
using arg_kinds::kWhole;

// SERIESSUM is the one row here that mixes kinds, so neither kScalar nor kWhole fits it. The first
// three arguments are single numbers and the fourth is the whole set of coefficients, which the
// series needs together: SERIESSUM(2, 0, 1, {1,2,3}) is 1*2^0 + 2*2^1 + 3*2^2 = 17. The entries
// follow the argument order in the syntax text, and there are four because the row's minimum and
// maximum are both 4. A change to the arguments has to be made in all these places.
constexpr ArgKind kSeriesSumKinds[] = {Scalar, Scalar, Scalar, Whole};

// The same category as kMath in math_rows.cpp, under another name. Both constants sit in an
// unnamed namespace inside kg::sheet, so equal names would be a redefinition if the two sources
// were ever compiled as one translation unit. The same holds for kMathTrigStat, kMathTrigAny and
// kMathTrigRows beside kStat, kAny and kRows.
constexpr auto kMathTrigMath = FunctionCategory::MathTrig;
// Used by PERMUT and PERMUTATIONA alone. COMBIN and COMBINA are declared in the same group of the
// header but are listed under kMathTrigMath, so the category follows the row and not the source
// file of the function.
constexpr auto kMathTrigStat = FunctionCategory::Statistical;
constexpr auto kCompat = FunctionCategory::Compatibility;
// The upper bound for GCD, LCM and MULTINOMIAL, whose lower bound is 1. The "..." in their syntax
// text is only for display; this value is what leaves the count open. These rows use kWhole for
// all their arguments, so they need no table by position such as kIfsKinds in math_rows.cpp.
constexpr std::size_t kMathTrigAny = kUnlimitedArgs;

// Within a row the two counts after the description are the minimum and maximum number of
// arguments, and they have to agree with the brackets in the syntax text: LOG(number, [base]) has
// 1 and 2, CEILING.MATH with two optional arguments 1 and 3. Both counts are plain numbers matched
// by position, so swapping them would still compile. Two functions serve two rows each:
// fn_rounddown for ROUNDDOWN and TRUNC, fn_ceiling_precise for CEILING.PRECISE and ISO.CEILING; a
// change to either reaches both names. The last value is 1 for RAND and RANDBETWEEN and 0 in the
// other rows.
constexpr FunctionRow kMathTrigRows[] = {
    {9, {"ROUND", kScalar, "ROUND(number, num_digits)", "Rounds a number to a given number of digits, halves away from zero.", 2, 2, fn_round, kMathTrigMath, 0}},
    {10, {"ROUNDUP", kScalar, "ROUNDUP(number, num_digits)", "Rounds a number away from zero to a given number of digits.", 2, 2, fn_roundup, kMathTrigMath, 0}},
    {11, {"ROUNDDOWN", kScalar, "ROUNDDOWN(number, num_digits)", "Rounds a number toward zero to a given number of digits.", 2, 2, fn_rounddown, kMathTrigMath, 0}},
    {12, {"MROUND", kScalar, "MROUND(number, multiple)", "Rounds a number to the nearest multiple.", 2, 2, fn_mround, kMathTrigMath, 0}},
    {13, {"CEILING", kScalar, "CEILING(number, significance)", "Rounds a number up to a multiple of significance.", 2, 2, fn_ceiling, kCompat, 0}},
    {14, {"CEILING.MATH", kScalar, "CEILING.MATH(number, [significance], [mode])", "Rounds a number up to the nearest integer or multiple.", 1, 3, fn_ceiling_math, kMathTrigMath, 0}},
    {15, {"CEILING.PRECISE", kScalar, "CEILING.PRECISE(number, [significance])", "Rounds a number toward positive infinity to a multiple.", 1, 2, fn_ceiling_precise, kMathTrigMath, 0}},
    {16, {"ISO.CEILING", kScalar, "ISO.CEILING(number, [significance])", "Rounds a number toward positive infinity to a multiple.", 1, 2, fn_ceiling_precise, kMathTrigMath, 0}},
    {17, {"FLOOR", kScalar, "FLOOR(number, significance)", "Rounds a number down to a multiple of significance.", 2, 2, fn_floor, kCompat, 0}},
    {18, {"FLOOR.MATH", kScalar, "FLOOR.MATH(number, [significance], [mode])", "Rounds a number down to the nearest integer or multiple.", 1, 3, fn_floor_math, kMathTrigMath, 0}},
    {19, {"FLOOR.PRECISE", kScalar, "FLOOR.PRECISE(number, [significance])", "Rounds a number toward negative infinity to a multiple.", 1, 2, fn_floor_precise, kMathTrigMath, 0}},
    {20, {"INT", kScalar, "INT(number)", "Rounds a number down to the nearest integer.", 1, 1, fn_int, kMathTrigMath, 0}},
    {21, {"TRUNC", kScalar, "TRUNC(number, [num_digits])", "Cuts off the fractional part of a number at the given digits.", 1, 2, fn_rounddown, kMathTrigMath, 0}},
    {22, {"MOD", kScalar, "MOD(number, divisor)", "Remainder of a division, with the sign of the divisor.", 2, 2, fn_mod, kMathTrigMath, 0}},
    {23, {"QUOTIENT", kScalar, "QUOTIENT(numerator, denominator)", "Integer part of a division.", 2, 2, fn_quotient, kMathTrigMath, 0}},
    {24, {"ABS", kScalar, "ABS(number)", "Absolute value of a number.", 1, 1, fn_abs, kMathTrigMath, 0}},
    {25, {"SIGN", kScalar, "SIGN(number)", "1 for positive, -1 for negative and 0 for zero.", 1, 1, fn_sign, kMathTrigMath, 0}},
    {26, {"SQRT", kScalar, "SQRT(number)", "Positive square root.", 1, 1, fn_sqrt, kMathTrigMath, 0}},
    {27, {"SQRTPI", kScalar, "SQRTPI(number)", "Square root of the number times pi.", 1, 1, fn_sqrtpi, kMathTrigMath, 0}},
    {28, {"POWER", kScalar, "POWER(number, power)", "Raises a number to a power.", 2, 2, fn_power, kMathTrigMath, 0}},
    {29, {"EXP", kScalar, "EXP(number)", "e raised to the given power.", 1, 1, fn_exp, kMathTrigMath, 0}},
    {30, {"LN", kScalar, "LN(number)", "Natural logarithm.", 1, 1, fn_ln, kMathTrigMath, 0}},
    {31, {"LOG", kScalar, "LOG(number, [base])", "Logarithm to the given base (10 by default).", 1, 2, fn_log, kMathTrigMath, 0}},
    {32, {"LOG10", kScalar, "LOG10(number)", "Base-10 logarithm.", 1, 1, fn_log10, kMathTrigMath, 0}},
    {33, {"PI", kScalar, "PI()", "The constant pi to 15 digits.", 0, 0, fn_pi, kMathTrigMath, 0}},
    {34, {"RAND", kScalar, "RAND()", "A random number between 0 and 1, recalculated every time.", 0, 0, fn_rand, kMathTrigMath, 1}},
    {35, {"RANDBETWEEN", kScalar, "RANDBETWEEN(bottom, top)", "A random integer between two bounds, inclusive.", 2, 2, fn_randbetween, kMathTrigMath, 1}},
    {36, {"FACT", kScalar, "FACT(number)", "Factorial of a number.", 1, 1, fn_fact, kMathTrigMath, 0}},
    {37, {"FACTDOUBLE", kScalar, "FACTDOUBLE(number)", "Double factorial of a number.", 1, 1, fn_factdouble, kMathTrigMath, 0}},
    {38, {"COMBIN", kScalar, "COMBIN(number, number_chosen)", "Number of combinations without repetition.", 2, 2, fn_combin, kMathTrigMath, 0}},
    {39, {"COMBINA", kScalar, "COMBINA(number, number_chosen)", "Number of combinations with repetition.", 2, 2, fn_combina, kMathTrigMath, 0}},
    {40, {"PERMUT", kScalar, "PERMUT(number, number_chosen)", "Number of ordered selections without repetition.", 2, 2, fn_permut, kMathTrigStat, 0}},
    {41, {"PERMUTATIONA", kScalar, "PERMUTATIONA(number, number_chosen)", "Number of ordered selections with repetition.", 2, 2, fn_permutationa, kMathTrigStat, 0}},
    {42, {"GCD", kWhole, "GCD(number1, [number2], ...)", "Greatest common divisor of integers.", 1, kMathTrigAny, fn_gcd, kMathTrigMath, 0}},
    {43, {"LCM", kWhole, "LCM(number1, [number2], ...)", "Least common multiple of integers.", 1, kMathTrigAny, fn_lcm, kMathTrigMath, 0}},
    {44, {"EVEN", kScalar, "EVEN(number)", "Rounds away from zero to the nearest even integer.", 1, 1, fn_even, kMathTrigMath, 0}},
    {45, {"ODD", kScalar, "ODD(number)", "Rounds away from zero to the nearest odd integer.", 1, 1, fn_odd, kMathTrigMath, 0}},
    {46, {"SIN", kScalar, "SIN(number)", "Sine of an angle in radians.", 1, 1, fn_sin, kMathTrigMath, 0}},
    {47, {"COS", kScalar, "COS(number)", "Cosine of an angle in radians.", 1, 1, fn_cos, kMathTrigMath, 0}},
    {48, {"TAN", kScalar, "TAN(number)", "Tangent of an angle in radians.", 1, 1, fn_tan, kMathTrigMath, 0}},
    {49, {"ASIN", kScalar, "ASIN(number)", "Arcsine in radians.", 1, 1, fn_asin, kMathTrigMath, 0}},
    {50, {"ACOS", kScalar, "ACOS(number)", "Arccosine in radians.", 1, 1, fn_acos, kMathTrigMath, 0}},
    {51, {"ATAN", kScalar, "ATAN(number)", "Arctangent in radians.", 1, 1, fn_atan, kMathTrigMath, 0}},
    {52, {"ATAN2", kScalar, "ATAN2(x_num, y_num)", "Angle of the point (x, y) from the x-axis in radians.", 2, 2, fn_atan2, kMathTrigMath, 0}},
    {53, {"SINH", kScalar, "SINH(number)", "Hyperbolic sine.", 1, 1, fn_sinh, kMathTrigMath, 0}},
    {54, {"COSH", kScalar, "COSH(number)", "Hyperbolic cosine.", 1, 1, fn_cosh, kMathTrigMath, 0}},
    {55, {"TANH", kScalar, "TANH(number)", "Hyperbolic tangent.", 1, 1, fn_tanh, kMathTrigMath, 0}},
    {56, {"ASINH", kScalar, "ASINH(number)", "Inverse hyperbolic sine.", 1, 1, fn_asinh, kMathTrigMath, 0}},
    {57, {"ACOSH", kScalar, "ACOSH(number)", "Inverse hyperbolic cosine.", 1, 1, fn_acosh, kMathTrigMath, 0}},
    {58, {"ATANH", kScalar, "ATANH(number)", "Inverse hyperbolic tangent.", 1, 1, fn_atanh, kMathTrigMath, 0}},
    {59, {"COT", kScalar, "COT(number)", "Cotangent of an angle in radians.", 1, 1, fn_cot, kMathTrigMath, 0}},
    {60, {"COTH", kScalar, "COTH(number)", "Hyperbolic cotangent.", 1, 1, fn_coth, kMathTrigMath, 0}},
    {61, {"CSC", kScalar, "CSC(number)", "Cosecant of an angle in radians.", 1, 1, fn_csc, kMathTrigMath, 0}},
    {62, {"CSCH", kScalar, "CSCH(number)", "Hyperbolic cosecant.", 1, 1, fn_csch, kMathTrigMath, 0}},
    {63, {"SEC", kScalar, "SEC(number)", "Secant of an angle in radians.", 1, 1, fn_sec, kMathTrigMath, 0}},
    {64, {"SECH", kScalar, "SECH(number)", "Hyperbolic secant.", 1, 1, fn_sech, kMathTrigMath, 0}},
    {65, {"ACOT", kScalar, "ACOT(number)", "Arccotangent in radians (0 to pi).", 1, 1, fn_acot, kMathTrigMath, 0}},
    {66, {"ACOTH", kScalar, "ACOTH(number)", "Inverse hyperbolic cotangent.", 1, 1, fn_acoth, kMathTrigMath, 0}},
    {67, {"DEGREES", kScalar, "DEGREES(angle)", "Converts radians to degrees.", 1, 1, fn_degrees, kMathTrigMath, 0}},
    {68, {"RADIANS", kScalar, "RADIANS(angle)", "Converts degrees to radians.", 1, 1, fn_radians, kMathTrigMath, 0}},
    {69, {"ROMAN", kScalar, "ROMAN(number, [form])", "Converts a number to Roman numerals in one of five styles.", 1, 2, fn_roman, kMathTrigMath, 0}},
    {70, {"ARABIC", kScalar, "ARABIC(text)", "Converts Roman numerals to a number.", 1, 1, fn_arabic, kMathTrigMath, 0}},
    {71, {"BASE", kScalar, "BASE(number, radix, [min_length])", "Writes a number in another base, padded with zeros.", 2, 3, fn_base, kMathTrigMath, 0}},
    {72, {"DECIMAL", kScalar, "DECIMAL(text, radix)", "Reads text in a given base as a number.", 2, 2, fn_decimal, kMathTrigMath, 0}},
    {73, {"MMULT", kWhole, "MMULT(array1, array2)", "Matrix product of two arrays.", 2, 2, fn_mmult, kMathTrigMath, 0}},
    {74, {"MDETERM", kWhole, "MDETERM(array)", "Determinant of a square matrix.", 1, 1, fn_mdeterm, kMathTrigMath, 0}},
    {75, {"MINVERSE", kWhole, "MINVERSE(array)", "Inverse of a square matrix.", 1, 1, fn_minverse, kMathTrigMath, 0}},
    {76, {"MUNIT", kScalar, "MUNIT(dimension)", "Identity matrix of the given size.", 1, 1, fn_munit, kMathTrigMath, 0}},
    {77, {"SERIESSUM", kSeriesSumKinds, "SERIESSUM(x, n, m, coefficients)", "Sum of a power series.", 4, 4, fn_seriessum, kMathTrigMath, 0}},
    {78, {"MULTINOMIAL", kWhole, "MULTINOMIAL(number1, [number2], ...)", "Ratio of the factorial of a sum to the product of factorials.", 1, kMathTrigAny, fn_multinomial, kMathTrigMath, 0}},
};

}  // namespace

// The table has internal linkage, so other sources reach it through this function. The span does
// not own the rows; it stays valid because the array is a namespace-scope constant that lives as
// long as the program. Its length is taken from the array, at present 70 rows for places 9-78.
// Together with the 16 rows of math_sum_rows they cover 1-86 with no place used twice, so a row
// added to one table must not take a number from the other.
std::span<const FunctionRow> math_trig_rows() { return kMathTrigRows; }

}  // namespace kg::sheet
