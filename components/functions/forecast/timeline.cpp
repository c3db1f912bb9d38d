/*
 * Finds the regular step behind a set of dates and converts between dates and positions on it.
 * detect_timeline tries an even numeric spacing first, then whole months anchored on a fixed day
 * or on the month end. The Timeline it returns drives timeline_position, from date to position,
 * and date_series_value_at, from position to date. detect_timeline leaves last_index at 0, so it
 * has to be set before dates are continued past the history, as forecast_timeline does.
 */
#include "components/functions/forecast/timeline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "base/numbers.h"
#include "components/core/date_serial.h"

namespace kg::sheet {

namespace {

DateSystem system_of(bool uses_1904) { return uses_1904 ? DateSystem::D1904 : DateSystem::D1900; }

int month_length(std::int64_t year, int month, bool uses_1904) {
    if (month == 2 && year == 1900 && !uses_1904) return 29;  // serial 60 is 29 February 1900
    return days_in_month(year, month);
}

}  // namespace

// Expects ascending values without duplicates: a repeated value makes the smallest gap 0 and rules
// out the linear form.
ValueOr<Timeline> detect_timeline(std::span<const double> v, bool uses_1904) {
    if (v.size() <= 1) return CellError::Num;
    double d = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        const double diff = v[i + 1] - v[i];
        if (!std::isnan(diff)) d = std::fmin(d, diff);
    }
    if (d > 0 && std::isfinite(d)) {
        bool linear = true;
        for (std::size_t i = 0; i + 1 < v.size() && linear; ++i) {
            const double ratio = (v[i + 1] - v[i]) / d;
            // Each gap must be a whole multiple of the smallest one, within 1e-6. 10, 20, 40 pass
            // with step 10; the first days of January, February and March do not, as 31 / 28 is
            // not whole, and go on to the month test.
            linear = std::fabs(ratio - std::round(ratio)) <= 1e-6;
        }
        if (linear) return Timeline{TimelineKind::Linear, 0, v[0], d, uses_1904, 0};
    }
    std::vector<std::int64_t> months;
    bool same_day = true, month_ends = true;
    std::int32_t first_day = 0;
    for (double x : v) {
        if (std::floor(x) != x) return CellError::Num;
        const DateParts p = date_parts_from_serial(system_of(uses_1904), x);
        if (!p.valid || p.day == 0) return CellError::Num;
        if (months.empty()) first_day = p.day;
        // Months are numbered continuously so that differences cross year ends: January 2024 is
        // 2024 * 12 + 0 = 24288.
        months.push_back(std::int64_t{p.year} * 12 + p.month - 1);
        same_day = same_day && p.day == first_day;
        month_ends = month_ends && p.day == month_length(p.year, p.month, uses_1904);
    }
    if (!same_day && !month_ends) return CellError::Num;
    std::int64_t step = 0;
    for (std::size_t i = 0; i + 1 < months.size(); ++i) {
        const std::int64_t diff = months[i + 1] - months[i];
        // Two dates in one month cannot be separate monthly steps.
        if (diff <= 0) return CellError::Num;
        // gcd(0, diff) is diff, so the first gap seeds the step. January, March and July have gaps
        // 2 and 4, giving a step of 2 months.
        step = std::gcd(step, diff);
    }
    // start holds a month number here, but a plain value in the linear form. When both tests hold,
    // the fixed day is preferred over the month end.
    return Timeline{same_day ? TimelineKind::DayOfMonth : TimelineKind::MonthEnd, static_cast<std::uint32_t>(first_day),
                    static_cast<double>(months.front()), static_cast<double>(step), uses_1904, 0};
}

std::optional<Timeline> forecast_timeline(std::span<const double> values, bool uses_1904) {
    std::vector<double> sorted(values.begin(), values.end());
    // Non-finite values are refused before sorting, since NaN has no place in the order std::sort
    // needs.
    for (double x : sorted)
        if (!std::isfinite(x)) return std::nullopt;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    const auto detected = detect_timeline(sorted, uses_1904);
    if (!detected.ok()) return std::nullopt;
    Timeline timeline = detected.value();
    const auto last = timeline_position(timeline, sorted.back());
    if (!last) return std::nullopt;
    const double p = std::round(*last);
    const double m = static_cast<double>(sorted.size());
    // The positions run from 0 to p, so there are p + 1 steps, and at most 30% of them may lack a
    // date: 7 dates over 10 steps are accepted.
    if (!(p >= 0 && p < 200'000) || (p + 1) - m > 0.3 * (p + 1)) return std::nullopt;
    timeline.last_index = static_cast<std::int64_t>(p);
    return timeline;
}

std::optional<double> date_series_value_at(const Timeline& timeline, std::uint32_t k) {
    std::int64_t c = 0;
    if (__builtin_add_overflow(timeline.last_index, static_cast<std::int64_t>(k), &c)) return std::nullopt;
    if (timeline.kind == TimelineKind::Linear) {
        const double x = static_cast<double>(c) * timeline.step + timeline.start;
        return std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
    }
    std::int64_t g = 0;
    if (__builtin_mul_overflow(c, static_cast<std::int64_t>(timeline.step), &g) ||
        __builtin_add_overflow(g, static_cast<std::int64_t>(timeline.start), &g))
        return std::nullopt;
    // Undoes the month numbering: 24289 gives year 2024 and month 24289 - 24288 + 1 = 2.
    const std::int64_t year = floor_div(g, 12);
    const int month = static_cast<int>(g - year * 12) + 1;
    if (year < 1900 || year > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    const int length = month_length(year, month, timeline.uses_1904);
    // A fixed day is cut to the month's length, so day 30 falls on 28 or 29 in February.
    const int day = timeline.kind == TimelineKind::MonthEnd
                        ? length
                        : std::min(static_cast<int>(timeline.day_of_month), length);
    return date_serial_from_ymd(system_of(timeline.uses_1904), year, month, day);
}

std::optional<double> timeline_position(const Timeline& timeline, double x) {
    if (timeline.kind == TimelineKind::Linear) return (x - timeline.start) / timeline.step;
    if (!std::isfinite(x)) return std::nullopt;
    const double a = std::floor(x);
    const DateParts p = date_parts_from_serial(system_of(timeline.uses_1904), a);
    if (!p.valid || p.day == 0) return std::nullopt;
    const int length = month_length(p.year, p.month, timeline.uses_1904);
    // The anchor follows the same rule as date_series_value_at, so the dates generated there map
    // back to whole positions.
    const int anchor = timeline.kind == TimelineKind::MonthEnd
                           ? length
                           : std::min(length, static_cast<int>(timeline.day_of_month));
    const double month_index = static_cast<double>(std::int64_t{p.year} * 12 + p.month - 1);
    // The distance from the anchor day, time of day included, is a fraction of that month's
    // length. With day 1, start January 2024 and a step of 1, 16 February 2024 is at 1 + 15/29,
    // about 1.52. Days before the anchor subtract.
    return ((month_index - timeline.start) + ((x - a) + (p.day - anchor)) / static_cast<double>(length)) /
           timeline.step;
}

}  // namespace kg::sheet
