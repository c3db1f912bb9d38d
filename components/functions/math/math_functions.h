// Implementations of the math table's sums, products and conditional
// aggregates; the registry rows are in math_rows.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "components/functions/function_call.h"

namespace kg::sheet {

struct Criterion;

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

// The positions of the range's cells the criterion matches, ascending, from
// the caller's index of the range (FunctionContext::criteria_index); none
// when the caller has none and each cell is to be tested. `scratch` may
// hold the positions.
std::optional<std::span<const std::uint32_t>> indexed_criterion_cells(const Array& range, const Criterion& criterion,
                                                                      FunctionContext& context,
                                                                      std::vector<std::uint32_t>& scratch);

}  // namespace kg::sheet
