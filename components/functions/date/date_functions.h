// Implementations of the date table (places 276-300); the registry rows are
// in date_rows.cpp.
#pragma once

#include "components/functions/function_call.h"

namespace kg::sheet {

// date_build.cpp: building dates and times and taking them apart, the clock.
Value fn_date(FunctionArgs args, FunctionContext& context);
Value fn_time(FunctionArgs args, FunctionContext& context);
Value fn_year(FunctionArgs args, FunctionContext& context);
Value fn_month(FunctionArgs args, FunctionContext& context);
Value fn_day(FunctionArgs args, FunctionContext& context);
Value fn_hour(FunctionArgs args, FunctionContext& context);
Value fn_minute(FunctionArgs args, FunctionContext& context);
Value fn_second(FunctionArgs args, FunctionContext& context);
Value fn_now(FunctionArgs args, FunctionContext& context);
Value fn_today(FunctionArgs args, FunctionContext& context);
// weeks.cpp
Value fn_weekday(FunctionArgs args, FunctionContext& context);
Value fn_weeknum(FunctionArgs args, FunctionContext& context);
Value fn_isoweeknum(FunctionArgs args, FunctionContext& context);
// months.cpp: month arithmetic and whole-unit differences.
Value fn_edate(FunctionArgs args, FunctionContext& context);
Value fn_eomonth(FunctionArgs args, FunctionContext& context);
Value fn_datedif(FunctionArgs args, FunctionContext& context);
// date_text.cpp
Value fn_datevalue(FunctionArgs args, FunctionContext& context);
Value fn_timevalue(FunctionArgs args, FunctionContext& context);
// day_counts.cpp
Value fn_days(FunctionArgs args, FunctionContext& context);
Value fn_days360(FunctionArgs args, FunctionContext& context);
Value fn_yearfrac(FunctionArgs args, FunctionContext& context);
// workdays.cpp
Value fn_networkdays(FunctionArgs args, FunctionContext& context);
Value fn_networkdays_intl(FunctionArgs args, FunctionContext& context);
Value fn_workday(FunctionArgs args, FunctionContext& context);
Value fn_workday_intl(FunctionArgs args, FunctionContext& context);

}  // namespace kg::sheet
