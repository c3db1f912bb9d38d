// DATE, TIME, YEAR, MONTH, DAY, HOUR, MINUTE, SECOND, NOW and TODAY.
#include <cmath>

#include "components/functions/date/date_functions.h"
#include "components/functions/date/date_support.h"

namespace kg::sheet {

namespace {

using namespace dates;

// Selects the part date_part returns, so YEAR, MONTH and DAY share one range check and one split.
enum class Field { Year, Month, Day };

Value date_part(FunctionArgs args, const FunctionContext& context, Field field) {
    const ValueOr<double> x = number_arg(args, 0);
    if (!x.ok()) return finish_result(x.error());
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. What
    // passes is small enough for the integer cast below; the floor then drops the time, so
    // 45000.75 is split as day 45000.
    if (!(x.value() >= 0 && x.value() < kSerialLimit)) return finish_result(CellError::Num);
    const ValueOr<DateParts> parts =
        split_date(date_system(context), static_cast<std::int64_t>(std::floor(x.value())));
    if (!parts.ok()) return finish_result(parts.error());
    const DateParts& p = parts.value();
    return Value::number(field == Field::Year ? p.year : field == Field::Month ? p.month : p.day);
}

enum class TimeField { Hour, Minute, Second };

// Hour, minute and second come from the same rounded second count, so the three functions agree
// with one another. For 45,296 seconds the hour is 12, the minute is 754 % 60 = 34 and the second
// is 56.
Value time_part(FunctionArgs args, TimeField field) {
    const ValueOr<std::int64_t> s = seconds_of_day(args);
    if (!s.ok()) return finish_result(s.error());
    const std::int64_t t = s.value();
    const std::int64_t v = field == TimeField::Hour ? t / 3600 : field == TimeField::Minute ? (t / 60) % 60 : t % 60;
    return Value::number(static_cast<double>(v));
}

// NOW and TODAY both read the clock here. The clock's serial is used as it stands for the 1900
// system and moved back by the offset for a workbook on 1904 dates.
double now_in_system(FunctionContext& context) {
    double x = context.now();
    if (context.uses_1904_dates()) x -= kDate1904Offset;
    return x;
}

}  // namespace

Value fn_date(FunctionArgs args, FunctionContext& context) {
    double parts[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const ValueOr<double> x = number_arg(args, i);
        if (!x.ok()) return finish_result(x.error());
        // Runs as each argument is read, so the leftmost bad one decides the error. NaN has to
        // stop here, since it would slip through the range test after the loop.
        if (!std::isfinite(x.value()) || std::fabs(x.value()) > 9007199254740992.0) return finish_result(CellError::Num);
        parts[i] = std::trunc(x.value());
    }
    // The year must be 0 to 9999 after truncation, so -0.5 counts as 0. Month and day are not held
    // to calendar ranges; within these wide bounds they go on to serial_of, which decides whether
    // a serial exists.
    if (parts[0] < 0 || parts[0] > 9999 || std::fabs(parts[1]) > 1'000'000 || std::fabs(parts[2]) > 100'000'000)
        return finish_result(CellError::Num);
    const ValueOr<std::int64_t> serial =
        serial_of(date_system(context), static_cast<std::int64_t>(parts[0]), static_cast<std::int64_t>(parts[1]),
                  static_cast<std::int64_t>(parts[2]));
    if (!serial.ok()) return finish_result(serial.error());
    return Value::number(static_cast<double>(serial.value()));
}

Value fn_time(FunctionArgs args, FunctionContext&) {
    double parts[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const ValueOr<double> x = number_arg(args, i);
        if (!x.ok()) return finish_result(x.error());
        parts[i] = std::trunc(x.value());
        // Caps each part from above and refuses NaN, but lets a negative part through, because
        // only the total has to be non-negative: TIME(1, -30, 0) gives 1,800 seconds.
        if (!(parts[i] <= 32'767)) return finish_result(CellError::Num);
    }
    const double total = parts[0] * 3600 + parts[1] * 60 + parts[2];
    if (!(total >= 0)) return finish_result(CellError::Num);
    // Whole days are dropped, so the result lies in [0, 1). TIME(25, 0, 0) is 90,000 seconds,
    // which leaves 3,600, or 1/24 of a day.
    return finish_result(Value::number(std::fmod(total, 86'400) / 86'400));
}

Value fn_year(FunctionArgs args, FunctionContext& context) { return date_part(args, context, Field::Year); }
Value fn_month(FunctionArgs args, FunctionContext& context) { return date_part(args, context, Field::Month); }
Value fn_day(FunctionArgs args, FunctionContext& context) { return date_part(args, context, Field::Day); }
// These three need no context, since the fraction of a day means the same time in both date
// systems.
Value fn_hour(FunctionArgs args, FunctionContext&) { return time_part(args, TimeField::Hour); }
Value fn_minute(FunctionArgs args, FunctionContext&) { return time_part(args, TimeField::Minute); }
Value fn_second(FunctionArgs args, FunctionContext&) { return time_part(args, TimeField::Second); }

Value fn_now(FunctionArgs, FunctionContext& context) {
    return finish_result(Value::number(now_in_system(context)));
}

Value fn_today(FunctionArgs, FunctionContext& context) {
    return finish_result(Value::number(std::floor(now_in_system(context))));
}

}  // namespace kg::sheet
