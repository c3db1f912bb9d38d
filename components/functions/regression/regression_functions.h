// Implementations of correlation, the least-squares line, the hypothesis
// tests, the confidence half-widths and the LINEST family; the registry rows
// are in regression_rows.cpp.
#pragma once

#include "components/functions/function_call.h"

namespace kg::sheet {

// Answers both CORREL and PEARSON, so a change reaches both names.
Value fn_correl(FunctionArgs args, FunctionContext& context);
Value fn_rsq(FunctionArgs args, FunctionContext& context);
Value fn_slope(FunctionArgs args, FunctionContext& context);
Value fn_intercept(FunctionArgs args, FunctionContext& context);
Value fn_steyx(FunctionArgs args, FunctionContext& context);
// The point x comes first, ahead of known_ys and known_xs.
Value fn_forecast_linear(FunctionArgs args, FunctionContext& context);
Value fn_covariance_p(FunctionArgs args, FunctionContext& context);
Value fn_covariance_s(FunctionArgs args, FunctionContext& context);
Value fn_t_test(FunctionArgs args, FunctionContext& context);
Value fn_chisq_test(FunctionArgs args, FunctionContext& context);
Value fn_f_test(FunctionArgs args, FunctionContext& context);
Value fn_confidence_norm(FunctionArgs args, FunctionContext& context);
Value fn_confidence_t(FunctionArgs args, FunctionContext& context);
// Registered with two or three arguments: sigma may be absent.
Value fn_z_test(FunctionArgs args, FunctionContext& context);
// This and the next three accept one to four arguments, so known_ys alone is a valid call. The
// last two places differ: new_xs and const for TREND and GROWTH, const and stats for LINEST and
// LOGEST.
Value fn_trend(FunctionArgs args, FunctionContext& context);
Value fn_growth(FunctionArgs args, FunctionContext& context);
Value fn_linest(FunctionArgs args, FunctionContext& context);
Value fn_logest(FunctionArgs args, FunctionContext& context);

}  // namespace kg::sheet
