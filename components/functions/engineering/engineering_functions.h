// Implementations of the engineering functions; the registry rows are in
// engineering_rows.cpp.
#pragma once

#include "functions/function_call.h"

namespace cellforge {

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
Value fn_bitand(FunctionArgs args, FunctionContext& context);
Value fn_bitor(FunctionArgs args, FunctionContext& context);
Value fn_bitxor(FunctionArgs args, FunctionContext& context);
Value fn_bitlshift(FunctionArgs args, FunctionContext& context);
Value fn_bitrshift(FunctionArgs args, FunctionContext& context);
Value fn_delta(FunctionArgs args, FunctionContext& context);
Value fn_gestep(FunctionArgs args, FunctionContext& context);
Value fn_erf(FunctionArgs args, FunctionContext& context);
Value fn_erf_precise(FunctionArgs args, FunctionContext& context);
Value fn_erfc(FunctionArgs args, FunctionContext& context);
Value fn_besselj(FunctionArgs args, FunctionContext& context);
Value fn_bessely(FunctionArgs args, FunctionContext& context);
Value fn_besseli(FunctionArgs args, FunctionContext& context);
Value fn_besselk(FunctionArgs args, FunctionContext& context);

}  // namespace cellforge
