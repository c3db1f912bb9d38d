// Date serial arithmetic of the 1900 and 1904 systems and the wall clock.
#include "components/core/date_serial.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>

namespace kg::sheet {

std::optional<double> date_serial_from_ymd(DateSystem system, std::int64_t year,
                                           std::int64_t month, std::int64_t day) {
    if (year >= 0 && year <= 1899) year += 1900;
    // Months roll into neighbouring years; keep the arithmetic far from
    // overflow (any year that far out is refused below anyway).
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 4;
    if (month > kLimit || month < -kLimit || year > kLimit || year < -kLimit) return std::nullopt;
    // Floored division carries months both ways: month 13 of 2024 gives year 2025, month 1, and
    // month 0 gives floor_div(-1, 12) = -1, so month 12 of 2023. Division truncating toward zero
    // would leave month 0 in the same year.
    std::int64_t y = year + floor_div(month - 1, 12);
    int m = static_cast<int>(floor_mod(month - 1, 12) + 1);
    std::int64_t first_year = system == DateSystem::D1900 ? 1900 : 1904;
    if (y < first_year || y > 9999) return std::nullopt;
    if (day > kLimit || day < -kLimit) return std::nullopt;
    std::int64_t offset;
    // The 1900 offset is one lower before March because serial 60 is a day the calendar lacks:
    // 1900-02-28 becomes 59 and 1900-03-01 becomes 61. It is chosen by month before days roll, so
    // February 30 and March 1 both give 61.
    if (system == DateSystem::D1904) offset = 24107;
    else offset = (y == 1900 && m <= 2) ? 25568 : 25569;
    std::int64_t serial = days_from_civil(y, m, 1) + (day - 1) + offset;
    double max = system == DateSystem::D1900 ? kMaxSerial1900 : kMaxSerial1904;
    if (serial < 0 || static_cast<double>(serial) > max) return std::nullopt;
    return static_cast<double>(serial);
}

std::optional<double> checked_date_serial(DateSystem system, std::int64_t year,
                                          std::int64_t month, std::int64_t day) {
    // Years below 1900 are refused here, so the adding of 1900 in date_serial_from_ymd never
    // applies; the month is checked before it is narrowed to int.
    if (year < 1900 || month < 1 || month > 12 || day < 1) return std::nullopt;
    int len = days_in_month(year, static_cast<int>(month));
    if (month == 2 && year == 1900 && system == DateSystem::D1900) len = 29;
    if (day > len) return std::nullopt;
    return date_serial_from_ymd(system, year, month, day);
}

DateParts date_parts_from_serial(DateSystem system, double x) {
    DateParts p;
    // The limit is one past the last serial, so times during 9999-12-31 still count.
    double limit = system == DateSystem::D1900 ? kMaxSerial1900 + 1 : kMaxSerial1904 + 1;
    if (!std::isfinite(x) || x < 0 || x >= limit) return p;
    p.valid = 1;
    auto day = static_cast<std::int64_t>(std::floor(x));
    auto ms = static_cast<std::int64_t>(std::round((x - static_cast<double>(day)) * 86400000.0));
    // Rounding can fill the day: 1.99999999999 gives 86400000 ms, which becomes midnight of day 2
    // instead of hour 24.
    if (ms >= 86400000) {
        day += 1;
        ms -= 86400000;
    }
    CivilDate c;
    if (system == DateSystem::D1904) {
        c = civil_from_days(day - 24107);
        p.weekday = static_cast<std::int32_t>(floor_mod(day - 24103, 7));
    } else {
        // Serials below 60 are shifted by one day to undo the lower offset used for January and
        // February 1900. Serial 60 has no calendar date to convert to, and 0 is shown as day 0 of
        // January, so both are spelled out.
        if (day == 60) c = CivilDate{1900, 2, 29};
        else if (day == 0) c = CivilDate{1900, 1, 0};
        else if (day < 60) c = civil_from_days(day - 25569 + 1);
        else c = civil_from_days(day - 25569);
        // Weekdays count straight through the extra day: serial 61 gives 67 % 7 = 4, Thursday as
        // in the calendar, but serial 1 gives Sunday although 1900-01-01 was a Monday.
        p.weekday = static_cast<std::int32_t>((day + 6) % 7);
    }
    p.year = static_cast<std::int32_t>(c.year);
    p.month = c.month;
    p.day = c.day;
    p.hour = static_cast<std::int32_t>(ms / 3600000);
    p.minute = static_cast<std::int32_t>((ms / 60000) % 60);
    p.second = static_cast<std::int32_t>((ms / 1000) % 60);
    p.millisecond = static_cast<std::int32_t>(ms % 1000);
    return p;
}

namespace {
std::atomic<UnixClockFn> g_unix_clock{nullptr};
}  // namespace

void set_unix_clock_for_tests(UnixClockFn clock) { g_unix_clock.store(clock); }

std::optional<double> unix_time_now_ms() {
    if (const UnixClockFn clock = g_unix_clock.load()) return clock();
    using namespace std::chrono;
    auto since = system_clock::now().time_since_epoch();
    auto ns = duration_cast<nanoseconds>(since).count();
    if (ns < 0) return std::nullopt;
    // 100-nanosecond ticks, as the system clock of record counts.
    std::int64_t ticks = ns / 100;
    // Present tick counts exceed 2^53, beyond which a double cannot hold every integer, so whole
    // seconds and the remainder are converted apart.
    double seconds = static_cast<double>(ticks / 10000000);
    double fraction = static_cast<double>(ticks % 10000000) / 1e7;
    return (seconds + fraction) * 1000.0;
}

std::int64_t current_year() {
    auto now = unix_time_now_ms();
    if (!now) return 2026;
    return civil_from_days(static_cast<std::int64_t>(std::floor(*now / 86400000.0))).year;
}

double now_serial(DateSystem system) {
    auto now = unix_time_now_ms();
    // 46302.5 stands in for the moment itself, so the 1904 system shifts it too.
    double s = now ? *now / 86400000.0 + 25569 : 46302.5;
    if (system == DateSystem::D1904) s -= kDate1904Offset;
    return s;
}

}  // namespace kg::sheet
