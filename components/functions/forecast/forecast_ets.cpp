// FORECAST.ETS, FORECAST.ETS.CONFINT, FORECAST.ETS.SEASONALITY and
// FORECAST.ETS.STAT over the prepared history and the fitted model.
#include <cmath>

#include "components/functions/distributions/distribution_kernels.h"
#include "components/functions/forecast/ets_model.h"
#include "components/functions/forecast/forecast_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

// The fitted model's forecast g >= 0 whole steps after the last point.
double forecast_at(const EtsFit& fit, double g) {
    double value = fit.level + g * fit.trend;
    if (fit.m > 0) {
        // Season slots repeat every m steps, so the slot is the target's index from the first
        // point, modulo m. With n = 10, m = 4 and g = 1 it is (9 + 1) mod 4 = 2. The remainder is
        // taken in floating point, so only a value below m is cast to an integer, however far the
        // target lies.
        const auto index = static_cast<std::size_t>(std::fmod(static_cast<double>(fit.n - 1) + g, static_cast<double>(fit.m)));
        value += fit.seasonal[index];
    }
    return value;
}

}  // namespace

// Arguments are checked in order and the first error is returned, so the model is fitted only once
// the target is known to lie at or after the end of the history.
Value fn_forecast_ets(FunctionArgs args, FunctionContext& context) {
    const ValueOr<double> target = number_arg(args, 0);
    if (!target.ok()) return finish_result(target.error());
    const auto options = read_forecast_options(args, 3, 4, 5);
    if (!options.ok()) return finish_result(options.error());
    const auto series = prepare_forecast_series(args, 1, 2, options.value(), context);
    if (!series.ok()) return finish_result(series.error());
    const auto h = forecast_step(series.value(), target.value());
    if (!h.ok()) return finish_result(h.error());
    const EtsFit fit = fit_ets(series.value().y, series.value().season);
    const double g = std::floor(h.value());
    const double at = forecast_at(fit, g);
    if (h.value() == g) return finish_result(Value::number(at));
    // A target between two steps is read off the straight line joining the two whole-step
    // forecasts. For h = 2.25 that is the forecast at 2 plus 0.25 of the change from 2 to 3, so
    // the seasonal part is blended as well.
    return finish_result(Value::number(at + (h.value() - g) * (forecast_at(fit, g + 1) - at)));
}

Value fn_forecast_ets_confint(FunctionArgs args, FunctionContext& context) {
    const ValueOr<double> target = number_arg(args, 0);
    if (!target.ok()) return finish_result(target.error());
    double confidence = 0.95;
    if (arg_given(args, 3)) {
        const ValueOr<double> read = number_arg(args, 3);
        if (!read.ok()) return finish_result(read.error());
        confidence = read.value();
    }
    // Written as a negated test so that NaN is refused along with 0, 1 and everything outside
    // them.
    if (!(confidence > 0 && confidence < 1)) return finish_result(CellError::Num);
    const auto options = read_forecast_options(args, 4, 5, 6);
    if (!options.ok()) return finish_result(options.error());
    const auto series = prepare_forecast_series(args, 1, 2, options.value(), context);
    if (!series.ok()) return finish_result(series.error());
    const auto h = forecast_step(series.value(), target.value());
    if (!h.ok()) return finish_result(h.error());
    // The interval is two-sided: a confidence of 0.95 leaves 0.025 in each tail, so the quantile
    // is taken at 0.975, about 1.96.
    const double z = normal_quantile((1 + confidence) / 2);
    const EtsFit fit = fit_ets(series.value().y, series.value().season);
    // Counts the steps beyond the first, with fractions rounded up: h = 2.5 gives 2, while any h
    // up to 1 gives 0 and leaves v at 0.
    const double big_h = std::fmax(std::ceil(h.value()), 1.0) - 1;
    const double a = fit.alpha, u = fit.alpha * fit.beta, gamma = fit.gamma;
    // Closed form of the sum of (a + u * j) squared for j = 1 to big_h, which avoids a loop over
    // distant horizons. With big_h = 2 it equals (a + u)^2 + (a + 2u)^2.
    double v = (2 * big_h + 1) * u * u * big_h * (big_h + 1) / 6 + a * u * big_h * (big_h + 1) + big_h * a * a;
    if (fit.m > 0) {
        const double m = static_cast<double>(fit.m);
        const double q = std::floor(big_h / m);
        // Each j that is a multiple of m has gamma added inside its square. This adds the extra
        // terms for the q such multiples: gamma squared plus twice gamma times (a + u * j).
        v += gamma * gamma * q + 2 * gamma * (a * q + u * m * q * (q + 1) / 2);
    }
    const double n = static_cast<double>(fit.n);
    return finish_result(Value::number(z * std::sqrt(std::fmax((fit.sse / n) * (1 + v), 0.0))));
}

Value fn_forecast_ets_seasonality(FunctionArgs args, FunctionContext& context) {
    // There is no seasonality argument here, so the mode stays Auto and the result is what
    // detect_season finds, 0 when it finds nothing.
    const auto options = read_forecast_options(args, std::nullopt, 2, 3);
    if (!options.ok()) return finish_result(options.error());
    const auto series = prepare_forecast_series(args, 0, 1, options.value(), context);
    if (!series.ok()) return finish_result(series.error());
    return finish_result(Value::number(static_cast<double>(series.value().season)));
}

Value fn_forecast_ets_stat(FunctionArgs args, FunctionContext& context) {
    const ValueOr<double> type_read = number_arg(args, 2);
    if (!type_read.ok()) return finish_result(type_read.error());
    if (!std::isfinite(type_read.value())) return finish_result(CellError::Num);
    const double type = std::trunc(type_read.value());
    if (!(type >= 1 && type <= 8)) return finish_result(CellError::Num);
    const auto options = read_forecast_options(args, 3, 4, 5);
    if (!options.ok()) return finish_result(options.error());
    const auto prepared = prepare_forecast_series(args, 0, 1, options.value(), context);
    if (!prepared.ok()) return finish_result(prepared.error());
    const ForecastSeries& series = prepared.value();
    // The step size comes from the timeline alone, so it is answered before the fit is run.
    if (type == 8) return finish_result(Value::number(series.step_size));
    const EtsFit fit = fit_ets(series.y, series.season);
    if (type == 1) return finish_result(Value::number(fit.alpha));
    if (type == 2) return finish_result(Value::number(fit.beta));
    if (type == 3) return finish_result(Value::number(fit.gamma));
    const std::vector<double>& e = fit.errors;
    const std::vector<double>& y = series.y;
    const double n = static_cast<double>(e.size());
    double mae = 0, squares = 0;
    for (double x : e) {
        mae += std::fabs(x);
        squares += x * x;
    }
    mae /= n;
    if (type == 6) return finish_result(Value::number(mae));
    if (type == 7) return finish_result(Value::number(std::sqrt(squares / n)));
    if (type == 4) {
        // The error is scaled by the mean absolute change between neighbouring points. The
        // prepared history has at least two steps, so the divisor is not zero, but a constant
        // history gives scale 0 and #DIV/0!.
        double scale = 0;
        for (std::size_t i = 0; i + 1 < y.size(); ++i) scale += std::fabs(y[i + 1] - y[i]);
        scale /= static_cast<double>(y.size() - 1);
        if (scale == 0) return finish_result(CellError::Div0);
        return finish_result(Value::number(mae / scale));
    }
    double sum = 0, counted = 0;
    for (std::size_t i = 0; i < e.size(); ++i) {
        // Takes y[i] - e[i] as the fitted value and averages its size with that of the actual one.
        // For y = 10 and e = 2 the denominator is (8 + 10) / 2 = 9 and the term 2/9. Points where
        // both are 0 are left out of the mean.
        const double denominator = (std::fabs(y[i] - e[i]) + std::fabs(y[i])) / 2;
        if (denominator > 0) {
            sum += std::fabs(e[i]) / denominator;
            ++counted;
        }
    }
    return finish_result(Value::number(sum / counted));
}

}  // namespace kg::sheet
