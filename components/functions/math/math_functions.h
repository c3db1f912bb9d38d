// Implementations of the math table's sums, products and conditional
// aggregates; the registry rows are in math_rows.cpp.
#pragma once

#include <span>

#include "components/functions/function_call.h"

namespace kg::sheet {

Value fn_sum(FunctionArgs args, FunctionContext& context);
Value fn_sumsq(FunctionArgs args, FunctionContext& context);
Value fn_product(FunctionArgs args, FunctionContext& context);
Value fn_percentof(FunctionArgs args, FunctionContext& context);
Value fn_sumproduct(FunctionArgs args, FunctionContext& context);
Value fn_sumx2my2(FunctionArgs args, FunctionContext& context);
Value fn_sumx2py2(FunctionArgs args, FunctionContext& context);
Value fn_sumxmy2(FunctionArgs args, FunctionContext& context);
Value fn_sumif(FunctionArgs args, FunctionContext& context);
Value fn_countif(FunctionArgs args, FunctionContext& context);
Value fn_averageif(FunctionArgs args, FunctionContext& context);
Value fn_sumifs(FunctionArgs args, FunctionContext& context);
Value fn_countifs(FunctionArgs args, FunctionContext& context);
Value fn_averageifs(FunctionArgs args, FunctionContext& context);
Value fn_maxifs(FunctionArgs args, FunctionContext& context);
Value fn_minifs(FunctionArgs args, FunctionContext& context);

}  // namespace kg::sheet
