// Registry rows of the engineering table: radix conversions and bit
// functions (places 425-441), CONVERT (442), DELTA, GESTEP and the error functions
// (443-448), the complex-number functions (449-474) and the Bessel
// functions (475-478).
#include "components/functions/engineering/engineering_functions.h"
#include "components/functions/function_tables.h"

namespace kg::sheet {

namespace {

using arg_kinds::kScalar;
using arg_kinds::kWhole;

// Short name that keeps each row of the table on one line. Every row carries it, so the whole
// table is filed under the one category, and a function meant for another category does not belong
// in this table.
constexpr auto kEng = FunctionCategory::Engineering;
// Stands in the place of the maximum argument count for the functions that take a list of any
// length. Only IMPRODUCT and IMSUM use it; both still have a minimum of 1, so a call with no
// argument does not fit their rows. The rows of the other functions give a fixed maximum, which
// equals the number of arguments shown in their syntax text.
constexpr std::size_t kAny = kUnlimitedArgs;

// Each row pairs a place with a function's name, argument kind, syntax, description, least and
// greatest argument count, implementation and category. The values are matched by position, so
// their order must not change. The places run from 425 to 478 without a gap or a repeat. The
// counts must agree with the syntax text: HEX2BIN(number, [places]) has 1 and 2, where the
// brackets mark the optional argument, and COMPLEX has 2 and 3. IMPRODUCT and IMSUM are the rows
// with kWhole, because they go through whole arguments; the others take kScalar. ERFC and
// ERFC.PRECISE share fn_erfc.
constexpr FunctionRow kRows[] = {
    {425, {"BIN2DEC", kScalar, "BIN2DEC(number)", "Converts a binary number to decimal.", 1, 1, fn_bin2dec, kEng, 0}},
    {426, {"BIN2HEX", kScalar, "BIN2HEX(number, [places])", "Converts a binary number to hexadecimal.", 1, 2, fn_bin2hex, kEng, 0}},
    {427, {"BIN2OCT", kScalar, "BIN2OCT(number, [places])", "Converts a binary number to octal.", 1, 2, fn_bin2oct, kEng, 0}},
    {428, {"DEC2BIN", kScalar, "DEC2BIN(number, [places])", "Converts a decimal number to binary.", 1, 2, fn_dec2bin, kEng, 0}},
    {429, {"DEC2HEX", kScalar, "DEC2HEX(number, [places])", "Converts a decimal number to hexadecimal.", 1, 2, fn_dec2hex, kEng, 0}},
    {430, {"DEC2OCT", kScalar, "DEC2OCT(number, [places])", "Converts a decimal number to octal.", 1, 2, fn_dec2oct, kEng, 0}},
    {431, {"HEX2BIN", kScalar, "HEX2BIN(number, [places])", "Converts a hexadecimal number to binary.", 1, 2, fn_hex2bin, kEng, 0}},
    {432, {"HEX2DEC", kScalar, "HEX2DEC(number)", "Converts a hexadecimal number to decimal.", 1, 1, fn_hex2dec, kEng, 0}},
    {433, {"HEX2OCT", kScalar, "HEX2OCT(number, [places])", "Converts a hexadecimal number to octal.", 1, 2, fn_hex2oct, kEng, 0}},
    {434, {"OCT2BIN", kScalar, "OCT2BIN(number, [places])", "Converts an octal number to binary.", 1, 2, fn_oct2bin, kEng, 0}},
    {435, {"OCT2DEC", kScalar, "OCT2DEC(number)", "Converts an octal number to decimal.", 1, 1, fn_oct2dec, kEng, 0}},
    {436, {"OCT2HEX", kScalar, "OCT2HEX(number, [places])", "Converts an octal number to hexadecimal.", 1, 2, fn_oct2hex, kEng, 0}},
    {437, {"BITAND", kScalar, "BITAND(number1, number2)", "Bitwise AND of two non-negative integers.", 2, 2, fn_bitand, kEng, 0}},
    {438, {"BITOR", kScalar, "BITOR(number1, number2)", "Bitwise OR of two non-negative integers.", 2, 2, fn_bitor, kEng, 0}},
    {439, {"BITXOR", kScalar, "BITXOR(number1, number2)", "Bitwise exclusive OR of two non-negative integers.", 2, 2, fn_bitxor, kEng, 0}},
    {440, {"BITLSHIFT", kScalar, "BITLSHIFT(number, shift_amount)", "Shifts the bits of a number left (right for negative shifts).", 2, 2, fn_bitlshift, kEng, 0}},
    {441, {"BITRSHIFT", kScalar, "BITRSHIFT(number, shift_amount)", "Shifts the bits of a number right (left for negative shifts).", 2, 2, fn_bitrshift, kEng, 0}},
    {442, {"CONVERT", kScalar, "CONVERT(number, from_unit, to_unit)", "Converts a measurement from one unit to another.", 3, 3, fn_convert, kEng, 0}},
    {443, {"DELTA", kScalar, "DELTA(number1, [number2])", "Returns 1 when two numbers are equal, otherwise 0.", 1, 2, fn_delta, kEng, 0}},
    {444, {"GESTEP", kScalar, "GESTEP(number, [step])", "Returns 1 when a number is at least the step, otherwise 0.", 1, 2, fn_gestep, kEng, 0}},
    {445, {"ERF", kScalar, "ERF(lower_limit, [upper_limit])", "Error function integrated from 0 to a limit, or between two limits.", 1, 2, fn_erf, kEng, 0}},
    {446, {"ERF.PRECISE", kScalar, "ERF.PRECISE(x)", "Error function integrated from 0 to x.", 1, 1, fn_erf_precise, kEng, 0}},
    {447, {"ERFC", kScalar, "ERFC(x)", "Complementary error function, 1 - ERF(x).", 1, 1, fn_erfc, kEng, 0}},
    {448, {"ERFC.PRECISE", kScalar, "ERFC.PRECISE(x)", "Complementary error function, 1 - ERF(x).", 1, 1, fn_erfc, kEng, 0}},
    {449, {"COMPLEX", kScalar, "COMPLEX(real_num, i_num, [suffix])", "Builds a complex number as text from real and imaginary parts.", 2, 3, fn_complex, kEng, 0}},
    {450, {"IMABS", kScalar, "IMABS(inumber)", "Absolute value (modulus) of a complex number.", 1, 1, fn_imabs, kEng, 0}},
    {451, {"IMAGINARY", kScalar, "IMAGINARY(inumber)", "Imaginary coefficient of a complex number.", 1, 1, fn_imaginary, kEng, 0}},
    {452, {"IMREAL", kScalar, "IMREAL(inumber)", "Real coefficient of a complex number.", 1, 1, fn_imreal, kEng, 0}},
    {453, {"IMARGUMENT", kScalar, "IMARGUMENT(inumber)", "Angle of a complex number in radians.", 1, 1, fn_imargument, kEng, 0}},
    {454, {"IMCONJUGATE", kScalar, "IMCONJUGATE(inumber)", "Complex conjugate of a complex number.", 1, 1, fn_imconjugate, kEng, 0}},
    {455, {"IMCOS", kScalar, "IMCOS(inumber)", "Cosine of a complex number.", 1, 1, fn_imcos, kEng, 0}},
    {456, {"IMCOSH", kScalar, "IMCOSH(inumber)", "Hyperbolic cosine of a complex number.", 1, 1, fn_imcosh, kEng, 0}},
    {457, {"IMCOT", kScalar, "IMCOT(inumber)", "Cotangent of a complex number.", 1, 1, fn_imcot, kEng, 0}},
    {458, {"IMCSC", kScalar, "IMCSC(inumber)", "Cosecant of a complex number.", 1, 1, fn_imcsc, kEng, 0}},
    {459, {"IMCSCH", kScalar, "IMCSCH(inumber)", "Hyperbolic cosecant of a complex number.", 1, 1, fn_imcsch, kEng, 0}},
    {460, {"IMDIV", kScalar, "IMDIV(inumber1, inumber2)", "Quotient of two complex numbers.", 2, 2, fn_imdiv, kEng, 0}},
    {461, {"IMEXP", kScalar, "IMEXP(inumber)", "Exponential of a complex number.", 1, 1, fn_imexp, kEng, 0}},
    {462, {"IMLN", kScalar, "IMLN(inumber)", "Natural logarithm of a complex number.", 1, 1, fn_imln, kEng, 0}},
    {463, {"IMLOG10", kScalar, "IMLOG10(inumber)", "Base-10 logarithm of a complex number.", 1, 1, fn_imlog10, kEng, 0}},
    {464, {"IMLOG2", kScalar, "IMLOG2(inumber)", "Base-2 logarithm of a complex number.", 1, 1, fn_imlog2, kEng, 0}},
    {465, {"IMPOWER", kScalar, "IMPOWER(inumber, number)", "Raises a complex number to a power.", 2, 2, fn_impower, kEng, 0}},
    {466, {"IMPRODUCT", kWhole, "IMPRODUCT(inumber1, [inumber2], ...)", "Product of complex numbers.", 1, kAny, fn_improduct, kEng, 0}},
    {467, {"IMSEC", kScalar, "IMSEC(inumber)", "Secant of a complex number.", 1, 1, fn_imsec, kEng, 0}},
    {468, {"IMSECH", kScalar, "IMSECH(inumber)", "Hyperbolic secant of a complex number.", 1, 1, fn_imsech, kEng, 0}},
    {469, {"IMSIN", kScalar, "IMSIN(inumber)", "Sine of a complex number.", 1, 1, fn_imsin, kEng, 0}},
    {470, {"IMSINH", kScalar, "IMSINH(inumber)", "Hyperbolic sine of a complex number.", 1, 1, fn_imsinh, kEng, 0}},
    {471, {"IMSQRT", kScalar, "IMSQRT(inumber)", "Square root of a complex number.", 1, 1, fn_imsqrt, kEng, 0}},
    {472, {"IMSUB", kScalar, "IMSUB(inumber1, inumber2)", "Difference of two complex numbers.", 2, 2, fn_imsub, kEng, 0}},
    {473, {"IMSUM", kWhole, "IMSUM(inumber1, [inumber2], ...)", "Sum of complex numbers.", 1, kAny, fn_imsum, kEng, 0}},
    {474, {"IMTAN", kScalar, "IMTAN(inumber)", "Tangent of a complex number.", 1, 1, fn_imtan, kEng, 0}},
    {475, {"BESSELJ", kScalar, "BESSELJ(x, n)", "Bessel function of the first kind, J_n(x).", 2, 2, fn_besselj, kEng, 0}},
    {476, {"BESSELY", kScalar, "BESSELY(x, n)", "Bessel function of the second kind, Y_n(x).", 2, 2, fn_bessely, kEng, 0}},
    {477, {"BESSELI", kScalar, "BESSELI(x, n)", "Modified Bessel function of the first kind, I_n(x).", 2, 2, fn_besseli, kEng, 0}},
    {478, {"BESSELK", kScalar, "BESSELK(x, n)", "Modified Bessel function of the second kind, K_n(x).", 2, 2, fn_besselk, kEng, 0}},
};

}  // namespace

// The way to the table from outside, since kRows sits in an unnamed namespace and cannot be named
// in another source file. The span is a view that copies no rows. It stays valid for the whole run
// because kRows has static storage, and as the array is constexpr it is ready before any dynamic
// initialisation, so other static objects may call this while they are being set up. The length
// comes from the array type: a row added to kRows is included with no count to update.
std::span<const FunctionRow> engineering_rows() { return kRows; }

}  // namespace kg::sheet
