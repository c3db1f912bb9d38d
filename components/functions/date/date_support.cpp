#include "components/functions/date/date_support.h"

#include <cmath>

namespace kg::sheet::dates {

namespace {

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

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
    const std::int64_t w = serial - k + 6;
    return static_cast<int>(w - floor_div(w, 7) * 7);
}

bool is_leap_year(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(std::int64_t year, int month) {
    switch (month) {
        case 4: case 6: case 9: case 11: return 30;
        case 2: return is_leap_year(year) ? 29 : 28;
        default: return 31;
    }
}

ValueOr<std::int64_t> iso_week_number(DateSystem system, std::int64_t s) {
    const int w = weekday_of(system, s);
    const std::int64_t thursday = w != 0 ? s - w + 4 : s - 3;
    std::int64_t year = 1900;
    if (thursday > 0) {
        const ValueOr<DateParts> parts = split_date(system, thursday);
        if (!parts.ok()) return parts.error();
        year = parts.value().year;
    }
    const ValueOr<std::int64_t> january = serial_of(system, year, 1, 1);
    if (!january.ok()) return january.error();
    return floor_div(thursday - january.value(), 7) + 1;
}

}  // namespace kg::sheet::dates
