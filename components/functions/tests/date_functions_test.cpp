/*
 * Feeds date serials and typed text to the date and time functions and compares the results,
 * mostly as shown text. Calls made through check use the 1900 date system, where serial 60 is 29
 * February 1900; call_1904 repeats selected calls in the 1904 system, whose serials are 1462 lower
 * for the same day. Both clocks are fixed by the context, so NOW and TODAY give repeatable values.
 * Where 15 shown digits could hide a difference, the doubles are compared directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

EvalArg n(double x) { return typed(num(x)); }
EvalArg s(std::string t) { return typed(txt(std::move(t))); }

// Calls in the 1904 date system.
std::string call_1904(const char* name, std::vector<EvalArg> args) {
    // The clock value is a 1900 serial even though the context uses the 1904 system: NOW gives
    // 45000.25 - 1462 = 43538.25.
    FixedFunctionContext context(true, 45000.25, 0.5);
    return show(call_worksheet_function(*find_function_descriptor(name), args, context));
}

TEST(DateBuilding, CarriesMonthsAndDaysAndKeepsTheRange) {
    // Months and days outside their usual range carry over: month 13 of 2024 is January 2025, and
    // day 0 of January 2024 is 31 December 2023. TIME wraps at a full day, so 25 hours leave 1/24,
    // and a negative minute count is fine while the total stays at or above zero: 1 hour less 30
    // minutes is 1/48.
    check({
        {"DATE", {n(1900), n(2), n(29)}, "60", "the day the 1900 calendar keeps"},
        {"DATE", {n(1900), n(3), n(1)}, "61"},
        {"DATE", {n(100), n(1), n(1)}, "36526", "years below 1900 are offsets"},
        {"DATE", {n(2024), n(13), n(1)}, "45658"},
        {"DATE", {n(2024), n(1), n(0)}, "45291"},
        {"DATE", {n(-1), n(1), n(1)}, "#NUM!"},
        {"DATE", {n(10000), n(1), n(1)}, "#NUM!"},
        {"DATE", {n(1900), n(1), n(0)}, "0"},
        {"DATE", {n(2024), n(1'000'001), n(1)}, "#NUM!"},
        {"TIME", {n(25), n(0), n(0)}, "0.0416666666666667"},
        {"TIME", {n(0), n(-30), n(0)}, "#NUM!"},
        {"TIME", {n(1), n(-30), n(0)}, "0.0208333333333333"},
        {"TIME", {n(32768), n(0), n(0)}, "#NUM!"},
    });
    // Serial 0 is 1 January 1904 in this system, so the day before it has no serial.
    EXPECT_EQ(call_1904("DATE", {n(1904), n(1), n(1)}), "0");
    EXPECT_EQ(call_1904("DATE", {n(1903), n(12), n(31)}), "#NUM!");
}

TEST(DatePartFunctions, SplitSerialsAndTimes) {
    // Serial 2958465 is 31 December 9999 and its time of day does not push it out of range. Times
    // round to whole seconds before they are split: 0.999995 of a day is 86399.57 seconds, which
    // rounds to 86400 and wraps to hour 0, while 0.99999 is 86399.14 and stays in hour 23.
    check({
        {"YEAR", {n(0)}, "1900"},
        {"MONTH", {n(0)}, "1"},
        {"DAY", {n(0)}, "0"},
        {"DAY", {n(60)}, "29"},
        {"MONTH", {n(60)}, "2"},
        {"YEAR", {n(-1)}, "#NUM!"},
        {"YEAR", {n(2958466)}, "#NUM!"},
        {"YEAR", {n(2958465.9)}, "9999"},
        {"YEAR", {s("2024-01-15")}, "2024", "text reads as a typed date"},
        {"HOUR", {n(0.999995)}, "0", "rounds to midnight of the same day"},
        {"HOUR", {n(0.99999)}, "23"},
        {"SECOND", {n(0.5 + 0.4 / 86400)}, "0"},
        {"SECOND", {n(0.5 + 0.6 / 86400)}, "1"},
        {"MINUTE", {n(0.75 + 90.0 / 86400)}, "1"},
    });
    // The last valid 1904 serial is 2958465 - 1462 = 2957003, so this is the first one past the
    // end.
    EXPECT_EQ(call_1904("YEAR", {n(2957004)}), "#NUM!");
    EXPECT_EQ(call_1904("YEAR", {n(0)}), "1904");
}

TEST(ClockFunctions, NowAndTodayFollowTheDateSystem) {
    FixedFunctionContext context(false, 45000.75, 0.5);
    const auto run = [&context](const char* name) {
        return call_worksheet_function(*find_function_descriptor(name), {}, context).as_number();
    };
    EXPECT_EQ(run("NOW"), 45000.75);
    EXPECT_EQ(run("TODAY"), 45000);
    EXPECT_EQ(call_1904("NOW", {}), "43538.25");
    EXPECT_EQ(call_1904("TODAY", {}), "43538");
    // NOW changes without any change to its inputs, so its descriptor has to carry the volatile
    // mark.
    EXPECT_EQ(find_function_descriptor("NOW")->is_volatile, 1);
}

TEST(Weeks, WeekdaysAndWeekNumbers) {
    // The second argument moves the start of the week. Serial 1 counts as a Sunday: day 1 when
    // weeks start on Sunday, 7 when Monday is 1, 6 when Monday is 0 and 2 when Saturday is 1.
    // Serial 44199 is Sunday 3 January 2021, which opens week 2 if weeks start on Sunday but still
    // ends week 1 if they start on Monday.
    check({
        {"WEEKDAY", {n(1)}, "1"},
        {"WEEKDAY", {n(1), n(2)}, "7"},
        {"WEEKDAY", {n(1), n(3)}, "6"},
        {"WEEKDAY", {n(1), n(16)}, "2"},
        {"WEEKDAY", {n(1), n(4)}, "#NUM!"},
        {"WEEKDAY", {n(1), n(18)}, "#NUM!"},
        {"WEEKDAY", {n(60)}, "4", "29 February 1900 is a Wednesday"},
        {"WEEKNUM", {n(45292)}, "1"},
        {"WEEKNUM", {n(44199), n(1)}, "2"},
        {"WEEKNUM", {n(44199), n(2)}, "1"},
        {"WEEKNUM", {n(44197), n(21)}, "53"},
        {"WEEKNUM", {n(44197), n(22)}, "#NUM!"},
        {"ISOWEEKNUM", {n(44197)}, "53"},
        {"ISOWEEKNUM", {n(45657)}, "1"},
        {"ISOWEEKNUM", {n(0)}, "0"},
        {"ISOWEEKNUM", {n(1)}, "0"},
    });
    // 1 January 1904 was a Friday, hence 6.
    EXPECT_EQ(call_1904("WEEKDAY", {n(0)}), "6");
    for (double serial : {0.0, 1.0, 2.0}) EXPECT_EQ(call_1904("ISOWEEKNUM", {n(serial)}), "#NUM!") << serial;
}

TEST(MonthArithmetic, ClampsTheDayAndCountsWholeUnits) {
    // Serial 45322 is 31 January 2024, and a month later the day is cut to 29 February, 45351.
    // "MD" from 31 January to 1 March 2020 borrows February's 29 days: 1 - 31 + 29 = -1, a
    // negative result that is expected. "YD" from 29 February 2020 to 28 February 2021 stays one
    // day short of a full year, so all 365 days count.
    check({
        {"EDATE", {n(45322), n(1)}, "45351"},
        {"EDATE", {n(45016), n(-1)}, "44985"},
        {"EDATE", {n(45306), n(200'001)}, "#NUM!"},
        {"EDATE", {n(31), n(1)}, "59", "February 1900 counts 28 days here"},
        {"EOMONTH", {n(45306), n(1)}, "45351"},
        {"EOMONTH", {n(45306), n(-1)}, "45291"},
        {"DATEDIF", {n(43861), n(43891), s("M")}, "1"},
        {"DATEDIF", {n(43861), n(43891), s("MD")}, "-1"},
        {"DATEDIF", {n(43861), n(43891), s("D")}, "30"},
        {"DATEDIF", {n(36526), n(45306), s("ym")}, "0"},
        {"DATEDIF", {n(36526), n(45306), s("Y")}, "24"},
        {"DATEDIF", {n(45306), n(36526), s("Y")}, "#NUM!"},
        {"DATEDIF", {n(43890), n(44255), s("YD")}, "365"},
        {"DATEDIF", {n(36526), n(45306), s("W")}, "#NUM!"},
    });
}

TEST(DateText, ReadsTypedDatesAndTimes) {
    // DATEVALUE needs text with a date in it: it drops a time of day but refuses a time alone,
    // digits alone or a real number. TIMEVALUE gives 0 for a date without a time.
    check({
        {"DATEVALUE", {s("1/15/2024 10:30")}, "45306"},
        {"DATEVALUE", {s("2024-01-15")}, "45306"},
        {"DATEVALUE", {s("10:30")}, "#VALUE!"},
        {"DATEVALUE", {s("45000")}, "#VALUE!"},
        {"DATEVALUE", {n(45000)}, "#VALUE!"},
        {"DATEVALUE", {typed(err(CellError::NA))}, "#N/A"},
        {"TIMEVALUE", {s("2024-01-15")}, "0"},
        {"TIMEVALUE", {s("6:00 PM")}, "0.75"},
    });
}

TEST(DayCounts, DaysDays360AndYearFractions) {
    // From 29 February to 31 March 2024 the default method moves both ends to day 30, giving 30
    // days. The European method moves only the 31st, giving 30 + 30 - 29 = 31. With basis 1, the
    // year length is 366 for 1 March 2023 to 29 February 2024 because the span contains a leap
    // day.
    check({
        {"DAYS", {n(45352), n(45323)}, "29"},
        {"DAYS", {n(45323), n(45352)}, "-29"},
        {"DAYS360", {n(45351), n(45382)}, "30"},
        {"DAYS360", {n(45351), n(45382), typed(boolean(true))}, "31"},
        {"DAYS360", {n(45322), n(45382)}, "60"},
        {"DAYS360", {n(45322), n(45382), typed(boolean(true))}, "60"},
        {"YEARFRAC", {n(45292), n(45474), n(1)}, "0.497267759562842"},
        {"YEARFRAC", {n(44957), n(45016)}, "0.166666666666667"},
        {"YEARFRAC", {n(45016), n(44957)}, "0.166666666666667"},
        {"YEARFRAC", {n(45292), n(45474), n(5)}, "#NUM!"},
        {"YEARFRAC", {n(45292), n(45474), n(-1)}, "#NUM!"},
        {"YEARFRAC", {n(45292), n(45474), n(3)}, "0.498630136986301"},
        {"YEARFRAC", {n(44986), n(45351), n(1)}, "0.997267759562842"},
    });
    EXPECT_EQ(call("YEARFRAC", {n(45292), n(45474), n(1)}).as_number(), 182.0 / 366);
    EXPECT_EQ(call("YEARFRAC", {n(44986), n(45351), n(1)}).as_number(), 365.0 / 366);
}

TEST(WorkingDays, CountAndStepOverWeekendsAndHolidays) {
    const Value saturday_twice = column({num(45297), num(45297)});
    // Serial 45292 is Monday 1 January 2024. Both ends count in NETWORKDAYS, and swapped ends
    // negate the result. A repeated holiday is taken off once, and one on a weekend not at all. A
    // weekend text has seven digits from Monday on, with 1 for a day off; seven ones leave no
    // working day and are refused. WORKDAY with 0 days returns its start even on a Saturday.
    check({
        {"NETWORKDAYS", {n(45292), n(45296)}, "5"},
        {"NETWORKDAYS", {n(45296), n(45292)}, "-5"},
        {"NETWORKDAYS", {n(45297), n(45298)}, "0"},
        {"NETWORKDAYS", {n(45292), n(45296), ref(saturday_twice)}, "5", "a Saturday holiday does not count"},
        {"NETWORKDAYS", {n(45292), n(45296), ref(column({num(45293), num(45293), empty()}))}, "4"},
        {"NETWORKDAYS", {n(45292), n(45296), ref(column({txt("soon")}))}, "#VALUE!"},
        {"NETWORKDAYS.INTL", {n(45292), n(45298), n(11)}, "6"},
        {"NETWORKDAYS.INTL", {n(45292), n(45298), s("0000011")}, "5"},
        {"NETWORKDAYS.INTL", {n(45292), n(45298), s("1111111")}, "#VALUE!"},
        {"NETWORKDAYS.INTL", {n(45292), n(45298), s("000011")}, "#VALUE!"},
        {"NETWORKDAYS.INTL", {n(45292), n(45298), n(8)}, "#NUM!"},
        {"NETWORKDAYS.INTL", {n(45292), n(45298), omitted()}, "5"},
        {"NETWORKDAYS.INTL", {n(45292), n(45298), n(7)}, "5", "Friday and Saturday"},
        {"WORKDAY", {n(45296), n(1)}, "45299"},
        {"WORKDAY", {n(45299), n(-1)}, "45296"},
        {"WORKDAY", {n(45297), n(0)}, "45297"},
        {"WORKDAY", {n(45296), n(1), ref(column({num(45299)}))}, "45300"},
        {"WORKDAY", {n(45292), n(5), ref(column({num(45293), num(45294)}))}, "45301"},
        {"WORKDAY", {n(45292), n(10'000'001)}, "#NUM!"},
        {"WORKDAY", {n(2958465), n(1)}, "#NUM!"},
        {"WORKDAY", {n(1), n(-5)}, "#NUM!"},
        {"WORKDAY", {n(45292), n(-10), ref(column({num(45289)}))}, "45275"},
        {"WORKDAY.INTL", {n(45296), n(1), n(11)}, "45297"},
        {"WORKDAY.INTL", {n(45292), n(20), s("0000011"), ref(column({num(45293)}))}, "45321"},
    });
}

}  // namespace
}  // namespace kg::sheet
