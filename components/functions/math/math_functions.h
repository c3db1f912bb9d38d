// Implementations of the math table's sums, products and conditional
// aggregates; the registry rows are in math_rows.cpp.
#pragma once

#include <span>

#include "functions/function_call.h"

namespace cellforge {

using Args = std::span<const EvalArg>;

Value fn_sum(Args args, FunctionContext& context);
Value fn_sumsq(Args args, FunctionContext& context);
Value fn_product(Args args, FunctionContext& context);
Value fn_percentof(Args args, FunctionContext& context);
Value fn_sumproduct(Args args, FunctionContext& context);
Value fn_sumx2my2(Args args, FunctionContext& context);
Value fn_sumx2py2(Args args, FunctionContext& context);
Value fn_sumxmy2(Args args, FunctionContext& context);
Value fn_sumif(Args args, FunctionContext& context);
Value fn_countif(Args args, FunctionContext& context);
Value fn_averageif(Args args, FunctionContext& context);
Value fn_sumifs(Args args, FunctionContext& context);
Value fn_countifs(Args args, FunctionContext& context);
Value fn_averageifs(Args args, FunctionContext& context);
Value fn_maxifs(Args args, FunctionContext& context);
Value fn_minifs(Args args, FunctionContext& context);

}  // namespace cellforge
