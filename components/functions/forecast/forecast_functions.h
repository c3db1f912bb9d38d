// Implementations of the FORECAST.ETS functions; the registry rows are in
// forecast_rows.cpp.
#pragma once

#include "components/functions/function_call.h"

namespace kg::sheet {

Value fn_forecast_ets(FunctionArgs args, FunctionContext& context);
Value fn_forecast_ets_confint(FunctionArgs args, FunctionContext& context);
Value fn_forecast_ets_seasonality(FunctionArgs args, FunctionContext& context);
Value fn_forecast_ets_stat(FunctionArgs args, FunctionContext& context);

}  // namespace kg::sheet
