// The FORECAST.ETS model: options, the prepared history on its timeline,
// season detection and the additive (AAA) exponential-smoothing fit.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "components/core/value.h"
#include "components/functions/forecast/timeline.h"
#include "components/functions/function_call.h"

namespace kg::sheet {

enum class SeasonMode { Auto, None, Fixed };
enum class DataCompletion { Interpolate, Zeros };
enum class ForecastAggregation { Average, Count, CountA, Max, Median, Min, Sum };

struct ForecastOptions {
    SeasonMode season = SeasonMode::Auto;
    std::size_t season_length = 0;  // Fixed only
    DataCompletion completion = DataCompletion::Interpolate;
    ForecastAggregation aggregation = ForecastAggregation::Average;
};

struct ForecastSeries {
    std::vector<double> y;  // one value per timeline step from the earliest
    Timeline timeline;
    double step_size = 0;
    std::size_t season = 0;  // 0: no season
};

struct EtsFit {
    std::vector<double> seasonal;
    double level = 0;
    double trend = 0;
    double sse = 0;
    std::vector<double> errors;
    double alpha = 0;
    double beta = 0;
    double gamma = 0;
    std::size_t m = 0;
    std::size_t n = 0;
};

// The optional arguments at the given indices (none: the function has no
// seasonality argument).
ValueOr<ForecastOptions> read_forecast_options(FunctionArgs args, std::optional<std::size_t> seasonality,
                                               std::size_t data_completion, std::size_t aggregation);
ValueOr<ForecastSeries> prepare_forecast_series(FunctionArgs args, std::size_t values, std::size_t timeline,
                                                const ForecastOptions& options, FunctionContext& context);
// The lag of the highest autocorrelation peak of the detrended series, or 0.
std::size_t detect_season(const std::vector<double>& y);
// Steps h >= 0 from the last timeline point to the target; #NUM! before it.
ValueOr<double> forecast_step(const ForecastSeries& series, double target);
EtsFit fit_ets(const std::vector<double>& y, std::size_t m);

}  // namespace kg::sheet
