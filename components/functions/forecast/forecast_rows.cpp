// Registry rows of the forecast table (registry places 224-227).
#include "components/functions/forecast/forecast_functions.h"
#include "components/functions/function_tables.h"

namespace kg::sheet {

namespace {

using enum ArgKind;

constexpr auto kStat = FunctionCategory::Statistical;

// target scalar; values and timeline whole; the rest scalar.
constexpr ArgKind kTargetKinds[] = {Scalar, Whole, Whole, Scalar};
// values and timeline whole; the rest scalar.
constexpr ArgKind kHistoryKinds[] = {Whole, Whole, Scalar};

// The optional arguments' order in each signature must match the indexes hard-coded in the
// function: fn_forecast_ets reads its options at 3, 4 and 5, while the confidence level moves them
// to 4, 5 and 6 in fn_forecast_ets_confint. The two numbers after the description are the fewest
// and most arguments, so changing a signature means changing them too. The last entry of a kinds
// array stands for the remaining arguments.
constexpr FunctionRow kForecastRows[] = {
    {224, {"FORECAST.ETS", kTargetKinds, "FORECAST.ETS(target_date, values, timeline, [seasonality], [data_completion], [aggregation])", "Forecasts a value by additive (AAA) exponential smoothing.", 3, 6, fn_forecast_ets, kStat, 0}},
    {225, {"FORECAST.ETS.CONFINT", kTargetKinds, "FORECAST.ETS.CONFINT(target_date, values, timeline, [confidence_level], [seasonality], [data_completion], [aggregation])", "Half-width of the confidence interval around a FORECAST.ETS value.", 3, 7, fn_forecast_ets_confint, kStat, 0}},
    {226, {"FORECAST.ETS.SEASONALITY", kHistoryKinds, "FORECAST.ETS.SEASONALITY(values, timeline, [data_completion], [aggregation])", "Length of the repeating pattern detected in a time series.", 2, 4, fn_forecast_ets_seasonality, kStat, 0}},
    {227, {"FORECAST.ETS.STAT", kHistoryKinds, "FORECAST.ETS.STAT(values, timeline, statistic_type, [seasonality], [data_completion], [aggregation])", "A statistic of the FORECAST.ETS model: 1 alpha, 2 beta, 3 gamma, 4 MASE, 5 SMAPE, 6 MAE, 7 RMSE, 8 step size.", 3, 6, fn_forecast_ets_stat, kStat, 0}},
};

}  // namespace

// The span points into a constexpr array of static storage, so it stays valid after the call.
std::span<const FunctionRow> forecast_rows() { return kForecastRows; }

}  // namespace kg::sheet
