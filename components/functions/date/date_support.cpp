/*
 * Turns raw arguments into checked serials, month counts and seconds, and converts between serials
 * and calendar parts for the date functions. Failures travel back as cell errors inside ValueOr,
 * so a caller tests ok() before it takes the value. The workbook's date system is read from the
 * context once and then passed along, because the same serial names different days in the two
 * systems. Nothing is stored between calls.
 */
#include "components/functions/date/date_support.h"

#include <cmath>

#include "base/numbers.h"

namespace kg::sheet::dates {

DateSystem date_system(const FunctionContext& context) {
    return context.uses_1904_dates() ? DateSystem::D1904 : DateSystem::D1900;
}

ValueOr<std::int64_t> date_arg(FunctionArgs args, std::size_t i) {
    const ValueOr<double> x = number_arg(args, i);
    if (!x.ok()) return x.error();
    if (!(x.value() >= 0 && x.value() < kSerialLimit)) return CellError::Num;
    return static_cast<std::int64_t>(std::floor(x.value()));
}

ValueOr<std::int64_t> months_arg(FunctionArgs args) {
    const ValueOr<std::int64_t> n = integer_arg(args, 1);
    if (!n.ok()) return n.error();
    if (n.value() > 200'000 || n.value() < -200'000) return CellError::Num;
    return n.value();
}

ValueOr<std::int64_t> seconds_of_day(FunctionArgs args) {
    const ValueOr<double> x = number_arg(args, 0);
    if (!x.ok()) return x.error();
    if (!(x.value() >= 0 && x.value() < kSerialLimit)) return CellError::Num;
    const double fraction = x.value() - std::floor(x.value());
    const auto seconds = static_cast<std::int64_t>(std::round(fraction * 86'400));
    // Rounding can reach a full day: 0.999999 gives 86,399.9 and so 86,400, which would read as
    // hour 24.
    return seconds == 86'400 ? 0 : seconds;
}

ValueOr<DateParts> split_date(DateSystem system, std::int64_t serial) {
    const DateParts parts = date_parts_from_serial(system, static_cast<double>(serial));
    if (!parts.valid) return CellError::Num;
    return parts;
}

ValueOr<std::int64_t> serial_of(DateSystem system, std::int64_t year, std::int64_t month, std::int64_t day) {
    const auto serial = date_serial_from_ymd(system, year, month, day);
    if (!serial) return CellError::Num;
    return static_cast<std::int64_t>(*serial);
}

int weekday_of(DateSystem system, std::int64_t serial) {
    const std::int64_t k = system == DateSystem::D1904 ? 1 : 0;
    // Serial 1 of the 1900 system gives 7, so Sunday; serial 0 of the 1904 system gives 5, so
    // Friday.
    const std::int64_t w = serial - k + 6;
    return static_cast<int>(floor_mod(w, 7));
}

ValueOr<std::int64_t> iso_week_number(DateSystem system, std::int64_t s) {
    const int w = weekday_of(system, s);
    // An ISO week belongs to the year of its Thursday. Sunday closes the week, so it goes back
    // three days, while Monday goes forward three.
    const std::int64_t thursday = w != 0 ? s - w + 4 : s - 3;
    std::int64_t year = 1900;
    if (thursday > 0) {
        const ValueOr<DateParts> parts = split_date(system, thursday);
        if (!parts.ok()) return parts.error();
        year = parts.value().year;
    }
    const ValueOr<std::int64_t> january = serial_of(system, year, 1, 1);
    if (!january.ok()) return january.error();
    // Counts Thursdays since 1 January: one on 4 January gives 3 / 7 + 1 = 1, one on 8 January
    // gives 2.
    return floor_div(thursday - january.value(), 7) + 1;
}

}  // namespace kg::sheet::dates
