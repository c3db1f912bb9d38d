// WEEKDAY, WEEKNUM and ISOWEEKNUM.
#include <cmath>

#include "components/functions/date/date_functions.h"
#include "components/functions/date/date_support.h"

namespace kg::sheet {

namespace {

using namespace dates;

// return_type: default 1; NaN, infinite or beyond 2^53 #NUM!; truncated.
ValueOr<std::int64_t> return_type_arg(FunctionArgs args) {
    if (args.size() < 2) return std::int64_t{1};
    return integer_arg(args, 1);
}

}  // namespace

// The date is read first, so its error wins over a bad type. Types other than 1 to 3 and 11 to 17
// give CellError::Num.
Value fn_weekday(FunctionArgs args, FunctionContext& context) {
    const ValueOr<std::int64_t> s = date_arg(args, 0);
    if (!s.ok()) return finish_result(s.error());
    const ValueOr<std::int64_t> type = return_type_arg(args);
    if (!type.ok()) return finish_result(type.error());
    const int w = weekday_of(date_system(context), s.value());
    const std::int64_t t = type.value();
    int result;
    // weekday_of gives 0 for Sunday to 6 for Saturday, and each branch rotates that to its own
    // first day. For types 12 to 16 the week starts on weekday t - 10, and adding 7 keeps the
    // remainder from going negative: type 12 on a Sunday gives (0 - 2) % 7 + 7 = 5, so the result
    // is 6.
    if (t == 1 || t == 17) result = w + 1;
    else if (t == 2 || t == 11) result = w == 0 ? 7 : w;
    else if (t == 3) result = w == 0 ? 6 : w - 1;
    else if (t >= 12 && t <= 16) result = ((w - static_cast<int>(t - 10)) % 7 + 7) % 7 + 1;
    else return finish_result(CellError::Num);
    return Value::number(result);
}

Value fn_weeknum(FunctionArgs args, FunctionContext& context) {
    const ValueOr<std::int64_t> s = date_arg(args, 0);
    if (!s.ok()) return finish_result(s.error());
    const ValueOr<std::int64_t> type = return_type_arg(args);
    if (!type.ok()) return finish_result(type.error());
    const DateSystem system = date_system(context);
    const std::int64_t t = type.value();
    // ISO weeks do not count from 1 January as the code below does, so they leave here.
    if (t == 21) {
        const ValueOr<std::int64_t> week = iso_week_number(system, s.value());
        if (!week.ok()) return finish_result(week.error());
        return Value::number(static_cast<double>(week.value()));
    }
    std::int64_t f;
    // f makes (f + weekday) % 7 zero on the day the week starts: 7 for Sunday (0), 6 for Monday
    // (1), 17 - 12 = 5 for Tuesday (2).
    if (t == 1 || t == 17) f = 7;
    else if (t == 2 || t == 11) f = 6;
    else if (t >= 12 && t <= 16) f = 17 - t;
    else return finish_result(CellError::Num);
    const ValueOr<DateParts> parts = split_date(system, s.value());
    if (!parts.ok()) return finish_result(parts.error());
    const ValueOr<std::int64_t> january = serial_of(system, parts.value().year, 1, 1);
    if (!january.ok()) return finish_result(january.error());
    const int r = weekday_of(system, january.value());
    // Days since the start of the week that holds 1 January. With 1 January on a Wednesday and
    // weeks from Sunday, 4 January gives 3 + 3 = 6, week 1, and 5 January gives 7, week 2.
    const std::int64_t offset = s.value() - january.value() + (f + r) % 7;
    // Serial 0 of the 1900 system lies before 1 January: floor division.
    const std::int64_t weeks = offset >= 0 ? offset / 7 : -((-offset + 6) / 7);
    return Value::number(static_cast<double>(weeks + 1));
}

Value fn_isoweeknum(FunctionArgs args, FunctionContext& context) {
    const ValueOr<std::int64_t> s = date_arg(args, 0);
    if (!s.ok()) return finish_result(s.error());
    const ValueOr<std::int64_t> week = iso_week_number(date_system(context), s.value());
    if (!week.ok()) return finish_result(week.error());
    return Value::number(static_cast<double>(week.value()));
}

}  // namespace kg::sheet
