// Reading the FORECAST.ETS options and laying the history on its timeline:
// aggregation of points on one step, completion of missing steps and the
// season length.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "components/functions/forecast/ets_model.h"
#include "components/functions/util/args.h"
#include "components/functions/util/paired_numbers.h"

namespace kg::sheet {

namespace {

// Caps the cell pairs read from the arguments. The number of steps on the timeline has its own
// check in prepare_forecast_series, because a few dates can span many steps.
constexpr std::size_t kMaxPoints = 200'000;

// An optional whole number: none when missing or omitted.
ValueOr<std::optional<double>> optional_whole(FunctionArgs args, std::size_t i) {
    // An argument left empty in the call counts as omitted, but a reference to a blank cell does
    // not and goes on to number_arg.
    if (i >= args.size() || (args[i].value.is_empty() && !args[i].from_reference)) return std::optional<double>();
    const ValueOr<double> x = number_arg(args, i);
    if (!x.ok()) return x.error();
    if (!std::isfinite(x.value())) return CellError::Num;
    // Truncation comes before the callers' range tests, so 2.9 is read as 2 and -0.5 as 0.
    return std::optional<double>(std::trunc(x.value()));
}

// One date of the history. A date whose value cell is blank is kept with present false: it still
// shapes the timeline, but adds no value to its step.
struct TimelinePoint {
    double x;
    bool present;
    double value;
};

// The values must not be empty, since the extremes, the median and the mean all need an element.
// The median sorts the caller's vector in place; for 1, 3, 5, 9 it is (3 + 5) / 2 = 4.
double aggregate(std::vector<double>& values, ForecastAggregation how) {
    switch (how) {
        case ForecastAggregation::Count:
        case ForecastAggregation::CountA: return static_cast<double>(values.size());
        case ForecastAggregation::Max: return *std::max_element(values.begin(), values.end());
        case ForecastAggregation::Min: return *std::min_element(values.begin(), values.end());
        case ForecastAggregation::Sum: return std::accumulate(values.begin(), values.end(), 0.0);
        case ForecastAggregation::Median: {
            std::sort(values.begin(), values.end());
            const std::size_t mid = values.size() / 2;
            return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
        }
        case ForecastAggregation::Average: break;
    }
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// Least-squares residuals of y against its index.
std::vector<double> detrended(const std::vector<double>& y) {
    const std::size_t n = y.size();
    double mean_t = 0, mean_y = 0;
    for (std::size_t i = 0; i < n; ++i) {
        mean_t += static_cast<double>(i);
        mean_y += y[i];
    }
    mean_t /= static_cast<double>(n);
    mean_y /= static_cast<double>(n);
    double stt = 0, sty = 0;
    for (std::size_t i = 0; i < n; ++i) {
        stt += (static_cast<double>(i) - mean_t) * (static_cast<double>(i) - mean_t);
        sty += (static_cast<double>(i) - mean_t) * (y[i] - mean_y);
    }
    // A single point has no spread in its index, so its slope is taken as 0 instead of 0 / 0. For
    // y = 1, 3, 5 the sums are sty = 4 and stt = 2, giving slope 2, intercept 1 and residuals of
    // 0.
    const double slope = stt == 0 ? 0.0 : sty / stt;
    const double intercept = mean_y - mean_t * slope;
    std::vector<double> r(n);
    for (std::size_t i = 0; i < n; ++i) r[i] = y[i] - (intercept + slope * static_cast<double>(i));
    return r;
}

}  // namespace

ValueOr<ForecastOptions> read_forecast_options(FunctionArgs args, std::optional<std::size_t> seasonality,
                                               std::size_t data_completion, std::size_t aggregation) {
    ForecastOptions options;
    if (seasonality) {
        const auto s = optional_whole(args, *seasonality);
        if (!s.ok()) return s.error();
        if (s.value()) {
            const double v = *s.value();
            // 0 turns the season off, 2 to 8760 fixes its length, and 1 keeps the default of
            // automatic detection. Anything else is #NUM!.
            if (v == 0) options.season = SeasonMode::None;
            else if (v >= 2 && v <= 8760) {
                options.season = SeasonMode::Fixed;
                options.season_length = static_cast<std::size_t>(v);
            } else if (v != 1) {
                return CellError::Num;
            }
        }
    }
    const auto completion = optional_whole(args, data_completion);
    if (!completion.ok()) return completion.error();
    if (completion.value()) {
        if (*completion.value() == 0) options.completion = DataCompletion::Zeros;
        else if (*completion.value() != 1) return CellError::Num;
    }
    const auto how = optional_whole(args, aggregation);
    if (!how.ok()) return how.error();
    if (how.value()) {
        const double v = *how.value();
        // The range test must precede the cast, because v is used directly as an index into the
        // eight entries of kKinds. 0 and 1 both select the average.
        if (!(v >= 0 && v <= 7)) return CellError::Num;
        static constexpr ForecastAggregation kKinds[] = {
            ForecastAggregation::Average, ForecastAggregation::Average, ForecastAggregation::Count,
            ForecastAggregation::CountA,  ForecastAggregation::Max,     ForecastAggregation::Median,
            ForecastAggregation::Min,     ForecastAggregation::Sum};
        options.aggregation = kKinds[static_cast<std::size_t>(v)];
    }
    return options;
}

// Works in stages that depend on each other: read the pairs, sort them, find the timeline from the
// distinct dates, merge points that share a step, fill the gaps, then settle the season on the
// completed values. Each failed stage returns its error at once.
ValueOr<ForecastSeries> prepare_forecast_series(FunctionArgs args, std::size_t values_at, std::size_t timeline_at,
                                                const ForecastOptions& options, FunctionContext& context) {
    const bool uses_1904 = context.uses_1904_dates();
    if (values_at >= args.size() || timeline_at >= args.size()) return CellError::Value;
    const SharedArray values = array_arg(args[values_at].value);
    const SharedArray times = array_arg(args[timeline_at].value);
    // Only the cell counts have to agree; the shapes are not compared here.
    if (flat_cell_count(*values) != flat_cell_count(*times)) return CellError::NA;
    // An array held in full counts every cell it holds. Areas cut where
    // their sheets' cells end (whole columns or rows, ranges reaching past
    // the written cells) count the pairs read: the blank pairs below the
    // data are skipped like any blank pair, so a whole column of fifty points
    // is a history of fifty, while fills that are numbers past the block
    // count every cell they stand for. Either way the limit decides before
    // any pair is read.
    std::uint64_t elements = flat_cell_count(*values);
    if (array_has_tail(*values) || array_has_tail(*times)) {
        elements = 0;
        walk_cell_pairs(*values, *times, [&](const Value& v, const Value& t, std::uint64_t count) {
            if (!v.is_empty() || !t.is_empty()) elements += count;
            return std::optional<CellError>();
        });
    }
    if (elements > kMaxPoints) return CellError::Num;
    std::vector<TimelinePoint> pairs;
    // The date is examined before the value, so its error wins when both cells hold one. Pairs
    // blank on both sides are skipped, while a number without a date is #VALUE!.
    const std::optional<CellError> unreadable = walk_cell_pairs(
        *values, *times, [&](const Value& v, const Value& t, std::uint64_t count) -> std::optional<CellError> {
            if (t.is_error()) return t.as_error();
            bool present = false;
            if (v.is_number()) present = true;
            else if (v.is_error()) return v.as_error();
            else if (!v.is_empty()) return CellError::Value;
            if (t.is_empty()) {
                if (!present) return std::nullopt;
                return CellError::Value;
            }
            if (!t.is_number() || !std::isfinite(t.as_number())) return CellError::Value;
            // One visit can stand for count equal pairs, so the point is inserted that many times
            // and sums and counts come out right.
            pairs.insert(pairs.end(), count, {t.as_number(), present, present ? v.as_number() : 0.0});
            return std::nullopt;
        });
    if (unreadable) return *unreadable;
    // Sorting brings equal dates together for the steps below. Being stable, it keeps equal dates
    // in the order they were read.
    std::stable_sort(pairs.begin(), pairs.end(), [](const TimelinePoint& a, const TimelinePoint& b) { return a.x < b.x; });
    std::vector<double> distinct;
    for (const TimelinePoint& p : pairs)
        if (distinct.empty() || distinct.back() != p.x) distinct.push_back(p.x);
    if (distinct.size() < 2) return CellError::Num;
    const auto timeline = detect_timeline(distinct, uses_1904);
    if (!timeline.ok()) return timeline.error();
    ForecastSeries series;
    series.timeline = timeline.value();
    const auto last = timeline_position(series.timeline, distinct.back());
    if (!last) return CellError::Num;
    const double d = std::round(*last);
    // Bounds the vectors allocated next. Dates 1, 2 and 1000000 are only three points, but with a
    // step of 1 they would need a million slots, so they give #NUM!. The lower bound guarantees at
    // least two steps.
    if (!(d >= 1 && d < 200'000)) return CellError::Num;
    // Both ends count: dates 10, 20, 40 have step 10 and last position 3, hence 4 slots with slot
    // 2 missing.
    const auto n = static_cast<std::size_t>(d) + 1;
    series.timeline.last_index = static_cast<std::int64_t>(d);

    std::vector<double> y(n, 0.0);
    std::vector<bool> present(n, false);
    // The pairs are sorted, so those that round to one step are neighbours. The inner loop starts
    // at i itself and takes at least that pair, so i moves forward on every pass.
    for (std::size_t i = 0; i < pairs.size();) {
        const auto position = timeline_position(series.timeline, pairs[i].x);
        if (!position) return CellError::Num;
        const double step = std::round(*position);
        if (!(step >= 0 && step <= static_cast<double>(n - 1))) return CellError::Num;
        std::vector<double> bucket;
        bool counted = false;
        std::size_t j = i;
        for (; j < pairs.size(); ++j) {
            const auto other = timeline_position(series.timeline, pairs[j].x);
            if (!other || std::round(*other) != step) break;
            if (pairs[j].present) bucket.push_back(pairs[j].value);
            counted = true;
        }
        const auto s = static_cast<std::size_t>(step);
        const bool counting = options.aggregation == ForecastAggregation::Count ||
                              options.aggregation == ForecastAggregation::CountA;
        // A step that has dates but only blank values counts as present with 0 when counting.
        // Under the other aggregations it stays missing and is completed below.
        if (!bucket.empty() || (counting && counted)) {
            y[s] = counting ? static_cast<double>(bucket.size()) : aggregate(bucket, options.aggregation);
            present[s] = true;
        }
        i = j;
    }
    std::size_t count = 0;
    for (bool p : present) count += p ? 1 : 0;
    // At most 30% of the steps may be missing: with 10 steps, 3 gaps pass and 4 give #NUM!.
    // Passing also means at least one step is present, which the fill below relies on.
    if (count == 0 || static_cast<double>(n - count) > 0.3 * static_cast<double>(n)) return CellError::Num;
    if (options.completion == DataCompletion::Zeros) {
        // Missing steps are already 0.
    } else {
        std::optional<std::size_t> previous;
        for (std::size_t i = 0; i < n; ++i) {
            if (!present[i]) continue;
            if (!previous) {
                // Steps before the first known value have nothing to interpolate from, so they
                // copy that value.
                for (std::size_t g = 0; g < i; ++g) y[g] = y[i];
            } else {
                const std::size_t a = *previous;
                // Gaps lie on the line between their known neighbours: y[2] = 10 and y[5] = 16
                // give y[3] = 12 and y[4] = 14.
                for (std::size_t g = a + 1; g < i; ++g)
                    y[g] = y[a] + (y[i] - y[a]) * static_cast<double>(g - a) / static_cast<double>(i - a);
            }
            previous = i;
        }
        // Steps after the last known value repeat it. previous is set here because at least one
        // step is present.
        for (std::size_t g = *previous + 1; g < n; ++g) y[g] = y[*previous];
    }
    // Steps counted in months differ in length, so their size is the average in days: 1 January to
    // 1 April 2023 is 90 days over 3 steps, or 30.
    series.step_size = series.timeline.kind == TimelineKind::Linear ? series.timeline.step
                                                                    : (distinct.back() - distinct.front()) / d;
    series.y = std::move(y);
    // y has just been moved from, so detection has to read series.y.
    series.season = options.season == SeasonMode::Fixed ? options.season_length
                    : options.season == SeasonMode::None ? 0
                                                         : detect_season(series.y);
    return series;
}

// Removes the straight-line trend, computes the autocorrelation of what is left at each lag up to
// half the series, and keeps the highest local peak that clears a threshold. Series of three
// points or fewer return 0.
std::size_t detect_season(const std::vector<double>& y) {
    const std::size_t n = y.size();
    if (n <= 3) return 0;
    const std::vector<double> r = detrended(y);
    double a = 0, b = 0;
    for (std::size_t i = 0; i < n; ++i) {
        a += r[i] * r[i];
        b += y[i] * y[i];
    }
    // On a series that is a straight line the residuals are only rounding noise, and dividing by
    // their tiny sum would produce false peaks. The limit is relative to the size of y, so it
    // works at any scale.
    if (!std::isfinite(a) || a <= 1e-20 * std::fmax(b, 2.2250738585072014e-308)) return 0;
    const std::size_t lags = std::min<std::size_t>(n / 2, 8760);
    // One lag more than the candidates is computed, so that the last candidate can be compared
    // with its right-hand neighbour.
    const std::size_t top = std::min(n - 1, lags + 1);
    std::vector<double> acf(top + 1);
    for (std::size_t k = 0; k <= top; ++k) {
        double sum = 0;
        for (std::size_t t = 0; t + k < n; ++t) sum += r[t + k] * r[t];
        // Every lag is divided by the full sum a although lag k has only n - k products. Multiples
        // of the true period therefore tend to score lower than the period itself.
        acf[k] = sum / a;
    }
    // Two standard errors of the autocorrelation of pure noise: 0.2 for 100 points. After a peak
    // is accepted its height becomes the new threshold, so a later one must be strictly higher and
    // the shorter lag wins a tie.
    double threshold = 2 / std::sqrt(static_cast<double>(n));
    std::size_t season = 0;
    for (std::size_t k = 2; k <= lags; ++k) {
        const double next = k + 1 <= top ? acf[k + 1] : -INFINITY;
        // The rise from the left must be strict while the right side may be level, so a flat top
        // is taken at its first lag.
        if (acf[k] > threshold && acf[k - 1] < acf[k] && next <= acf[k]) {
            season = k;
            threshold = acf[k];
        }
    }
    return season;
}

ValueOr<double> forecast_step(const ForecastSeries& series, double target) {
    const auto position = timeline_position(series.timeline, target);
    if (!position) return CellError::Num;
    // Position 0 is the first point, so the last one is at size - 1. With start 10, step 10 and 4
    // steps, target 65 is at 5.5 and h is 2.5.
    const double h = *position - static_cast<double>(series.y.size() - 1);
    // A target on the last date can come out slightly negative through rounding. Up to 1e-9 of
    // that is accepted and raised to 0 below, as the forecast needs h >= 0.
    if (!std::isfinite(h) || h < -1e-9) return CellError::Num;
    return std::fmax(h, 0.0);
}

}  // namespace kg::sheet
