// Regular timelines of forecast histories: numbers a fixed step apart, or
// dates a whole number of months apart on a fixed day of the month or on
// month ends. Used by the FORECAST.ETS functions and the Forecast Sheet
// command.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "components/core/value.h"

namespace kg::sheet {

enum class TimelineKind : std::uint32_t { MonthEnd = 0, DayOfMonth = 1, Linear = 2 };

struct Timeline {
    TimelineKind kind = TimelineKind::Linear;
    std::uint32_t day_of_month = 0;  // DayOfMonth: the first point's day
    double start = 0;                // Linear: first x; monthly: month index year * 12 + month - 1
    double step = 0;                 // Linear: step above 0; monthly: months between points (whole)
    bool uses_1904 = false;
    std::int64_t last_index = 0;     // step position of the history's last point
};

// From ascending values (at least two); #NUM! when they are neither evenly
// spaced numbers nor whole dates on regular months.
ValueOr<Timeline> detect_timeline(std::span<const double> sorted, bool uses_1904);
// The timeline of a forecast history in any order: duplicates removed, at
// most 30 % of the points missing and fewer than 200,000 positions.
std::optional<Timeline> forecast_timeline(std::span<const double> values, bool uses_1904);
// The x value k steps after the last index.
std::optional<double> date_series_value_at(const Timeline& timeline, std::uint32_t k);
// The (possibly fractional) step position of x, counted from the start.
std::optional<double> timeline_position(const Timeline& timeline, double x);

}  // namespace kg::sheet
