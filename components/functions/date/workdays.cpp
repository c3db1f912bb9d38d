// NETWORKDAYS, NETWORKDAYS.INTL, WORKDAY and WORKDAY.INTL: working days
// between dates and dates a number of working days away.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "components/functions/date/date_functions.h"
#include "components/functions/date/date_support.h"

namespace kg::sheet {

namespace {

using namespace dates;

// One flag per weekday, Sunday first; set for a weekend day.
using WeekendMask = std::array<bool, 7>;
constexpr WeekendMask kSaturdaySunday = {true, false, false, false, false, false, true};

// Turns a truncated weekend number into a mask. Codes 1 to 7 mark two adjacent days and 11 to 17 a
// single one; the gap from 8 to 10 and everything outside is CellError::Num.
ValueOr<WeekendMask> weekend_code(double code) {
    WeekendMask mask{};
    const auto c = static_cast<int>(code);
    if (code >= 1 && code <= 7) {
        // Code 1 is Saturday and Sunday, 2 Sunday and Monday, ... 7 Friday and Saturday.
        mask[static_cast<std::size_t>((c + 5) % 7)] = true;
        mask[static_cast<std::size_t>((c + 6) % 7)] = true;
        return mask;
    }
    // Code 11 is Sunday alone (index 0), 12 Monday alone, up to 17 for Saturday alone (index 6).
    if (code >= 11 && code <= 17) {
        mask[static_cast<std::size_t>((c - 11) % 7)] = true;
        return mask;
    }
    return CellError::Num;
}

// Text is read as a pattern of seven digits and is not converted to a number, so the text "1" is
// CellError::Value while the number 1 is a valid code.
ValueOr<WeekendMask> weekend_arg(FunctionArgs args, std::size_t i) {
    if (!arg_given(args, i)) return kSaturdaySunday;
    const Value v = value_to_scalar(args[i].value);
    if (v.is_error()) return v.as_error();
    if (v.is_text()) {
        const std::string& t = v.as_text();
        // Seven ones would leave no working day to count or to land on. Seven zeros are accepted
        // and mean that no day is a weekend day.
        if (t.size() != 7 || t == "1111111") return CellError::Value;
        WeekendMask mask{};
        for (std::size_t k = 0; k < 7; ++k) {
            if (t[k] != '0' && t[k] != '1') return CellError::Value;
            // "0000011" sets index 6 (Saturday) from k = 5 and index 0 (Sunday) from k = 6.
            mask[(k + 1) % 7] = t[k] == '1';  // the text starts on Monday
        }
        return mask;
    }
    const ValueOr<double> n = value_to_number(v, DateSystem::D1900);
    if (!n.ok()) return n.error();
    if (!std::isfinite(n.value()) || std::fabs(n.value()) > 9007199254740992.0) return CellError::Num;
    return weekend_code(std::trunc(n.value()));
}

// Whole-day serials, sorted, each once; empty cells skipped. A whole
// column's cells past its block are all its fill: read once where the first
// of them comes in row-major order, which settles both the days added and
// the first error met.
ValueOr<std::vector<std::int64_t>> holiday_list(FunctionArgs args, std::size_t i) {
    std::vector<std::int64_t> days;
    if (i >= args.size()) return days;
    const SharedArray array = array_arg(args[i].value);
    const auto add = [&](const Value& element) -> std::optional<CellError> {
        if (element.is_empty()) return std::nullopt;
        if (element.is_error()) return element.as_error();
        const ValueOr<double> n = value_to_number(element, DateSystem::D1900);
        if (!n.ok()) return n.error();
        // The condition is written as a negated range so that NaN fails it too.
        if (!(n.value() >= 0 && n.value() < kSerialLimit)) return CellError::Num;
        days.push_back(static_cast<std::int64_t>(std::floor(n.value())));
        return std::nullopt;
    };
    const Array& a = *array;
    const bool cut = array_has_tail(a);
    // When the tail is wider than the block, fill cells follow the block's cells within a row, so
    // the first fill cell comes right after the first row. Otherwise the fill comes only below the
    // block and is read after the loop.
    const bool cut_cols = cut && a.tail.cols > a.cols;
    bool fill_read = false;
    for (std::size_t k = 0; k < a.data.size(); ++k) {
        if (const auto e = add(a.data[k])) return *e;
        const bool row_end = a.cols != 0 && (k + 1) % a.cols == 0;
        if (cut_cols && row_end && !fill_read) {
            if (const auto e = add(a.tail.fill)) return *e;
            fill_read = true;
        }
    }
    if (cut && !fill_read)
        if (const auto e = add(a.tail.fill)) return *e;
    std::sort(days.begin(), days.end());
    // The callers adjust their count once for each list entry, so a holiday listed twice would be
    // taken off twice. Removing duplicates this way needs the sorted order.
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

// The weekend days together with the date system needed to find a serial's weekday.
struct Week {
    DateSystem system;
    WeekendMask weekend;
    bool working(std::int64_t serial) const { return !weekend[static_cast<std::size_t>(weekday_of(system, serial))]; }
    std::int64_t working_per_week() const { return std::count(weekend.begin(), weekend.end(), false); }
};

// Counts both end days. Any seven days in a row hold the same number of working days, so whole
// weeks are multiplied and only the remaining days are looked at one by one. From a Monday to the
// Wednesday of the next week, n is 10: with a two-day weekend that is 5 for the full week plus 3.
double count_working_days(const Week& week, std::int64_t start, std::int64_t end,
                          const std::vector<std::int64_t>& holidays) {
    const std::int64_t lo = std::min(start, end);
    const std::int64_t hi = std::max(start, end);
    const std::int64_t n = hi - lo + 1;
    std::int64_t count = week.working_per_week() * (n / 7);
    for (std::int64_t day = lo + 7 * (n / 7); day <= hi; ++day) count += week.working(day) ? 1 : 0;
    // A holiday on a weekend day was never counted, so it must not be subtracted.
    for (std::int64_t h : holidays)
        if (h >= lo && h <= hi && week.working(h)) --count;
    // A start after the end gives the same count with a negative sign.
    return static_cast<double>(start <= end ? count : -count);
}

// Finds the date that lies the given number of working days after start, or before it when days is
// negative. The start day itself is not counted, and zero days returns start even if it is a
// weekend day or a holiday.
ValueOr<std::int64_t> add_working_days(const Week& week, std::int64_t start, std::int64_t days,
                                       const std::vector<std::int64_t>& holidays) {
    const std::int64_t w = week.working_per_week();
    if (w == 0) return CellError::Value;
    if (days == 0) return start;
    const std::int64_t dir = days > 0 ? 1 : -1;
    std::int64_t remaining = days > 0 ? days : -days;
    std::int64_t current = start;
    while (remaining > 0) {
        // Whole weeks are jumped, but at least one working day is left for the walk below, so the
        // walk always ends on a working day. With w = 5 and 10 remaining, q is 9 / 5 = 1 and 5
        // days are walked; 10 / 5 = 2 could stop on a weekend day.
        const std::int64_t q = (remaining - 1) / w;
        std::int64_t target = current + 7 * q * dir;
        remaining -= q * w;
        while (remaining > 0) {
            target += dir;
            if (week.working(target)) --remaining;
        }
        // Holidays passed in this round were counted as working days, so they are owed again and
        // the outer loop goes on from target. The range leaves out current and includes target, so
        // no holiday is charged in two rounds.
        for (std::int64_t h : holidays) {
            const bool passed = dir > 0 ? (h > current && h <= target) : (h >= target && h < current);
            if (passed && week.working(h)) ++remaining;
        }
        current = target;
        if (current < 0 || static_cast<double>(current) >= kSerialLimit) return CellError::Num;
    }
    return current;
}

// Arguments are read in the order weekend, start, end, holidays, which decides the error reported
// when several are bad. The INTL form has the weekend at index 2, which moves the holidays to
// index 3.
Value networkdays(FunctionArgs args, const FunctionContext& context, bool intl) {
    WeekendMask weekend = kSaturdaySunday;
    if (intl) {
        const ValueOr<WeekendMask> mask = weekend_arg(args, 2);
        if (!mask.ok()) return finish_result(mask.error());
        weekend = mask.value();
    }
    const ValueOr<std::int64_t> start = date_arg(args, 0);
    if (!start.ok()) return finish_result(start.error());
    const ValueOr<std::int64_t> end = date_arg(args, 1);
    if (!end.ok()) return finish_result(end.error());
    const auto holidays = holiday_list(args, intl ? 3 : 2);
    if (!holidays.ok()) return finish_result(holidays.error());
    const Week week{date_system(context), weekend};
    return Value::number(count_working_days(week, start.value(), end.value(), holidays.value()));
}

Value workday(FunctionArgs args, const FunctionContext& context, bool intl) {
    WeekendMask weekend = kSaturdaySunday;
    if (intl) {
        const ValueOr<WeekendMask> mask = weekend_arg(args, 2);
        if (!mask.ok()) return finish_result(mask.error());
        weekend = mask.value();
    }
    const ValueOr<std::int64_t> start = date_arg(args, 0);
    if (!start.ok()) return finish_result(start.error());
    const ValueOr<double> days = number_arg(args, 1);
    if (!days.ok()) return finish_result(days.error());
    const double count = std::trunc(days.value());
    // Bounds the count before the cast to an integer; NaN fails the comparison and is refused as
    // well.
    if (!(std::fabs(count) <= 10'000'000)) return finish_result(CellError::Num);
    const auto holidays = holiday_list(args, intl ? 3 : 2);
    if (!holidays.ok()) return finish_result(holidays.error());
    const Week week{date_system(context), weekend};
    const ValueOr<std::int64_t> result =
        add_working_days(week, start.value(), static_cast<std::int64_t>(count), holidays.value());
    if (!result.ok()) return finish_result(result.error());
    return Value::number(static_cast<double>(result.value()));
}

}  // namespace

Value fn_networkdays(FunctionArgs args, FunctionContext& context) { return networkdays(args, context, false); }
Value fn_networkdays_intl(FunctionArgs args, FunctionContext& context) { return networkdays(args, context, true); }
Value fn_workday(FunctionArgs args, FunctionContext& context) { return workday(args, context, false); }
Value fn_workday_intl(FunctionArgs args, FunctionContext& context) { return workday(args, context, true); }

}  // namespace kg::sheet
