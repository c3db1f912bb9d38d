// Implementations of the engineering functions; the registry rows are in
// engineering_rows.cpp.
#pragma once

#include "components/functions/function_call.h"

namespace kg::sheet {

// The functions from here to fn_oct2hex share two paths in radix.cpp, one for sources written as
// digits and one for decimal sources. Those that end in 2dec take a single argument; the others
// take an optional number of places. All declarations in this header keep one signature, because
// kRows stores the functions as pointers of one type.
Value fn_bin2dec(FunctionArgs args, FunctionContext& context);
Value fn_bin2hex(FunctionArgs args, FunctionContext& context);
Value fn_bin2oct(FunctionArgs args, FunctionContext& context);
Value fn_dec2bin(FunctionArgs args, FunctionContext& context);
Value fn_dec2hex(FunctionArgs args, FunctionContext& context);
Value fn_dec2oct(FunctionArgs args, FunctionContext& context);
Value fn_hex2bin(FunctionArgs args, FunctionContext& context);
Value fn_hex2dec(FunctionArgs args, FunctionContext& context);
Value fn_hex2oct(FunctionArgs args, FunctionContext& context);
Value fn_oct2bin(FunctionArgs args, FunctionContext& context);
Value fn_oct2dec(FunctionArgs args, FunctionContext& context);
Value fn_oct2hex(FunctionArgs args, FunctionContext& context);
// The five bit functions each take exactly two arguments, by their rows.
Value fn_bitand(FunctionArgs args, FunctionContext& context);
Value fn_bitor(FunctionArgs args, FunctionContext& context);
Value fn_bitxor(FunctionArgs args, FunctionContext& context);
Value fn_bitlshift(FunctionArgs args, FunctionContext& context);
Value fn_bitrshift(FunctionArgs args, FunctionContext& context);
// For fn_delta and fn_gestep a missing second number counts as 0.
Value fn_delta(FunctionArgs args, FunctionContext& context);
Value fn_gestep(FunctionArgs args, FunctionContext& context);
// With one limit the integral starts at 0; with two it runs from the first to the second.
Value fn_erf(FunctionArgs args, FunctionContext& context);
Value fn_erf_precise(FunctionArgs args, FunctionContext& context);
// Serves two rows, ERFC and ERFC.PRECISE, so a change here alters both.
Value fn_erfc(FunctionArgs args, FunctionContext& context);
Value fn_besselj(FunctionArgs args, FunctionContext& context);
Value fn_bessely(FunctionArgs args, FunctionContext& context);
Value fn_besseli(FunctionArgs args, FunctionContext& context);
Value fn_besselk(FunctionArgs args, FunctionContext& context);
// The only function of the complex group whose row accepts a third argument, the optional suffix.
Value fn_complex(FunctionArgs args, FunctionContext& context);
Value fn_imabs(FunctionArgs args, FunctionContext& context);
Value fn_imaginary(FunctionArgs args, FunctionContext& context);
Value fn_imreal(FunctionArgs args, FunctionContext& context);
Value fn_imargument(FunctionArgs args, FunctionContext& context);
Value fn_imconjugate(FunctionArgs args, FunctionContext& context);
Value fn_imcos(FunctionArgs args, FunctionContext& context);
Value fn_imcosh(FunctionArgs args, FunctionContext& context);
Value fn_imcot(FunctionArgs args, FunctionContext& context);
Value fn_imcsc(FunctionArgs args, FunctionContext& context);
Value fn_imcsch(FunctionArgs args, FunctionContext& context);
Value fn_imdiv(FunctionArgs args, FunctionContext& context);
Value fn_imexp(FunctionArgs args, FunctionContext& context);
Value fn_imln(FunctionArgs args, FunctionContext& context);
Value fn_imlog10(FunctionArgs args, FunctionContext& context);
Value fn_imlog2(FunctionArgs args, FunctionContext& context);
Value fn_impower(FunctionArgs args, FunctionContext& context);
// Registered with fn_imsum as taking whole arguments in unlimited number, unlike the other
// functions here, whose rows ask for scalars.
Value fn_improduct(FunctionArgs args, FunctionContext& context);
Value fn_imsec(FunctionArgs args, FunctionContext& context);
Value fn_imsech(FunctionArgs args, FunctionContext& context);
Value fn_imsin(FunctionArgs args, FunctionContext& context);
Value fn_imsinh(FunctionArgs args, FunctionContext& context);
Value fn_imsqrt(FunctionArgs args, FunctionContext& context);
Value fn_imsub(FunctionArgs args, FunctionContext& context);
Value fn_imsum(FunctionArgs args, FunctionContext& context);
Value fn_imtan(FunctionArgs args, FunctionContext& context);
// Needs all three arguments, and answers #N/A when the units are unknown or do not belong
// together.
Value fn_convert(FunctionArgs args, FunctionContext& context);

}  // namespace kg::sheet
