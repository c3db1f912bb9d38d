// The FORECAST.ETS functions: options, history preparation, seasons, the
// fitted forecasts and their statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// Builds a one-row array, the form in which these tests pass typed values and timelines.
Value series_numbers(const std::vector<double>& xs) {
    std::vector<Value> cells;
    for (double x : xs) cells.push_back(num(x));
    return row(std::move(cells));
}

// Both ends are included: range(1, 10) has ten numbers. It is empty when from is greater than to.
std::vector<double> range(int from, int to) {
    std::vector<double> xs;
    for (int i = from; i <= to; ++i) xs.push_back(i);
    return xs;
}

// A result that is not a number is recorded as a failure with its text, and NAN is returned so
// that the caller's own comparison fails too. EXPECT is used because gtest's ASSERT macros need a
// function that returns void.
double number_of(const Value& v) {
    EXPECT_TRUE(v.is_number()) << show(v);
    return v.is_number() ? v.as_number() : NAN;
}

// A whole column read from the sheet: its written block, and the count of
// empty cells past it that it leaves out.
EvalArg whole_column(std::vector<Value> block, Value fill = Value()) {
    const Value column = tail_column(std::move(block), 1'048'576, std::move(fill));
    // The third field is the count of left-out blanks. With a number as fill the cells past the
    // block are real data, so the count has to be 0.
    return EvalArg{column, true, column.as_array().tail.fill.is_empty() ? array_tail_cells(column.as_array()) : 0};
}

// FORECAST.ETS(60, B:B, A:A) with fifty points in A and B answers as over
// A1:A50 and B1:B50: the blank pairs below the data are skipped, whether
// past the column's block or inside it (where other columns reach further).
TEST(ForecastEts, WholeColumnsAnswerAsTheirWrittenRows) {
    // A rising line with a pattern of four and a bump on each third point, so a fit has both trend
    // and season to find. For example, i = 3 gives 3 + 9 + 0.5 = 12.5.
    std::vector<Value> values, times;
    for (int i = 1; i <= 50; ++i) {
        values.push_back(num(i + 3 * (i % 4) + (i % 3 == 0 ? 0.5 : 0)));
        times.push_back(num(i));
    }
    // resize appends 20 empty values, so here the blank pairs lie inside the written block, in
    // rows 51 to 70, as well as past it.
    std::vector<Value> longer_values = values, longer_times = times;
    longer_values.resize(70);
    longer_times.resize(70);
    // The target date, where a function takes one, comes before the values and the timeline; the
    // options come after them. SEASONALITY and STAT have no target, so their first list is empty.
    const struct {
        const char* function;
        std::vector<EvalArg> before, after;
    } calls[] = {
        {"FORECAST.ETS", {typed(num(60))}, {}},
        {"FORECAST.ETS", {typed(num(55.5))}, {typed(num(0)), typed(num(0)), typed(num(7))}},
        {"FORECAST.ETS.CONFINT", {typed(num(60))}, {typed(num(0.9))}},
        {"FORECAST.ETS.SEASONALITY", {}, {}},
        {"FORECAST.ETS.STAT", {}, {typed(num(3))}},
        {"FORECAST.ETS.STAT", {}, {typed(num(7)), typed(num(4))}},
    };
    for (const auto& c : calls) {
        const auto with = [&](EvalArg v, EvalArg t) {
            std::vector<EvalArg> args = c.before;
            args.push_back(std::move(v));
            args.push_back(std::move(t));
            args.insert(args.end(), c.after.begin(), c.after.end());
            return call(c.function, args);
        };
        // The plain fifty rows set the expected answer. It has to be a number, since otherwise the
        // same error from all three calls would pass the comparisons below.
        const Value rows = with(ref(column(values)), ref(column(times)));
        EXPECT_TRUE(rows.is_number()) << c.function << " " << show(rows);
        EXPECT_EQ(show(with(whole_column(values), whole_column(times))), show(rows)) << c.function;
        EXPECT_EQ(show(with(whole_column(longer_values), whole_column(longer_times))), show(rows)) << c.function;
    }
}

// The history limit still holds where the cells past the block are read:
// number fills, or a timeline of numbers beside blank values.
TEST(ForecastEts, WholeColumnsPastTheHistoryLimit) {
    // The same three numbers serve as values and as timeline, so the cases differ only in what
    // fills the rest of each column.
    const std::vector<Value> block = {num(1), num(2), num(3)};
    const auto forecast = [&](EvalArg v, EvalArg t) { return show(call("FORECAST.ETS", {typed(num(9)), v, t})); };
    // A pair is dropped only when both of its cells past the block are blank. A number on either
    // side keeps more than a million rows in play, and the limit answers #NUM!.
    EXPECT_EQ(forecast(whole_column(block, num(4)), whole_column(block, num(4))), "#NUM!");
    EXPECT_EQ(forecast(whole_column(block), whole_column(block, num(0))), "#NUM!") << "blank values on dates";
    EXPECT_EQ(forecast(whole_column(block, num(4)), whole_column(block)), "#NUM!") << "the limit decides first";
    // Sizes are compared over the full column, not over the cells that remain after blanks are
    // dropped, so the two ranges do not match.
    EXPECT_EQ(forecast(whole_column(block), ref(column(block))), "#N/A") << "a million cells beside three";
}

// The values equal their dates, so the forecast for 13 should be 13, up to the accuracy of the
// fit.
TEST(ForecastEts, ContinuesALine) {
    const Value values = series_numbers(range(1, 10));
    const Value timeline = series_numbers(range(1, 10));
    EXPECT_NEAR(number_of(call("FORECAST.ETS", {typed(num(13)), typed(values), typed(timeline)})), 13, 1e-6);
    // Halfway between two future steps: the mean of both step forecasts.
    const double a = number_of(call("FORECAST.ETS", {typed(num(12)), typed(values), typed(timeline)}));
    const double b = number_of(call("FORECAST.ETS", {typed(num(13)), typed(values), typed(timeline)}));
    EXPECT_DOUBLE_EQ(number_of(call("FORECAST.ETS", {typed(num(12.5)), typed(values), typed(timeline)})), a + 0.5 * (b - a));
    // The history ends at 10, so a target of 9 would be a look back and is refused.
    EXPECT_EQ(show(call("FORECAST.ETS", {typed(num(9)), typed(values), typed(timeline)})), "#NUM!") << "before the last point";
    // An array of targets is answered target by target: two targets in a row give two columns.
    const Value lifted = call("FORECAST.ETS", {typed(series_numbers({11, 12})), typed(values), typed(timeline)});
    ASSERT_TRUE(lifted.is_array()) << show(lifted);
    EXPECT_EQ(lifted.as_array().cols, 2u);
}

TEST(ForecastEts, CompletesAndAggregatesTheHistory) {
    const Value timeline = series_numbers({1, 3, 5, 7});
    const Value gap = row({num(1), num(2), empty(), num(4)});
    // The target 9 is one step of 2 past the last date, 7. The trailing list starts at the data
    // completion option, followed by aggregation. Results are compared as text against a history
    // that was already complete.
    const auto forecast = [&](const Value& values, const Value& times, std::vector<EvalArg> more = {}) {
        std::vector<EvalArg> args = {typed(num(9)), typed(values), typed(times), typed(num(0))};
        args.insert(args.end(), more.begin(), more.end());
        return show(call("FORECAST.ETS", args));
    };
    // The gap at 5 lies between 2 and 4, so the default completion fills in their mean, 3.
    // Completion 0, in the next check, puts 0 there.
    EXPECT_EQ(forecast(gap, timeline), forecast(series_numbers({1, 2, 3, 4}), timeline)) << "interpolated gap";
    EXPECT_EQ(forecast(gap, timeline, {typed(num(0))}), forecast(series_numbers({1, 2, 0, 4}), timeline)) << "zero-filled gap";
    const Value doubled = series_numbers({1, 3, 5, 5, 7});
    const Value twice = series_numbers({1, 2, 2, 4, 4});
    // Two values, 2 and 4, share the date 5: their default average is 3, while aggregation 7 below
    // sums them to 6. omitted() keeps the completion slot occupied so that the 7 lands on
    // aggregation.
    EXPECT_EQ(forecast(twice, doubled), forecast(series_numbers({1, 2, 3, 4}), timeline)) << "values on one point averaged";
    EXPECT_EQ(forecast(twice, doubled, {omitted(), typed(num(7))}), forecast(series_numbers({1, 2, 6, 4}), timeline)) << "summed";
    // Aggregation 2 counts the numbers on each date. With all values 1, a count equals the value
    // itself, so only the empty point can tell: it has to be 0, where interpolation would give 1.
    EXPECT_EQ(forecast(row({num(1), num(1), empty(), num(1)}), timeline, {omitted(), typed(num(2))}),
              forecast(series_numbers({1, 1, 0, 1}), timeline))
        << "an empty point counts 0";
}

TEST(ForecastEts, RejectsBadOptionsAndHistories) {
    const Value values = series_numbers(range(1, 10));
    const Value timeline = series_numbers(range(1, 10));
    // Target, values and timeline are valid here, so each #NUM! below comes from the last option
    // given: season length, completion or aggregation.
    const auto with = [&](std::vector<EvalArg> more) {
        std::vector<EvalArg> args = {typed(num(11)), typed(values), typed(timeline)};
        args.insert(args.end(), more.begin(), more.end());
        return show(call("FORECAST.ETS", args));
    };
    EXPECT_EQ(with({typed(num(8761))}), "#NUM!");
    EXPECT_EQ(with({typed(num(-1))}), "#NUM!");
    EXPECT_EQ(with({typed(num(1)), typed(num(2))}), "#NUM!");
    EXPECT_EQ(with({typed(num(1)), typed(num(1)), typed(num(8))}), "#NUM!");
    // In the third row the smallest step is 1 and the gap of 2.5 is not a multiple of it. In the
    // last row the dates 1 to 10 make ten steps of which only three have a value.
    check({
        {"FORECAST.ETS", {typed(num(5)), typed(series_numbers({1, 2})), typed(series_numbers({1, 2, 3}))}, "#N/A"},
        {"FORECAST.ETS", {typed(num(5)), typed(row({num(1), txt("x"), num(3)})), typed(series_numbers({1, 2, 3}))}, "#VALUE!"},
        {"FORECAST.ETS", {typed(num(5)), typed(series_numbers({1, 2, 3})), typed(series_numbers({1, 2, 4.5}))}, "#NUM!"},
        {"FORECAST.ETS", {typed(num(15)), typed(series_numbers({1, 2, 3})), typed(series_numbers({1, 2, 10}))}, "#NUM!",
         "too many missing steps"},
    });
}

TEST(ForecastEts, SeasonalityAndStatistics) {
    // Forty points that repeat 1, 2, 3, 4: the season length to find is 4. A straight line and a
    // series of only three points both report 0, meaning no season.
    std::vector<double> pattern;
    for (int i = 0; i < 10; ++i)
        for (double v : {1, 2, 3, 4}) pattern.push_back(v);
    const Value timeline = series_numbers(range(1, 40));
    EXPECT_EQ(show(call("FORECAST.ETS.SEASONALITY", {typed(series_numbers(pattern)), typed(timeline)})), "4");
    EXPECT_EQ(show(call("FORECAST.ETS.SEASONALITY", {typed(series_numbers(range(1, 40))), typed(timeline)})), "0");
    EXPECT_EQ(show(call("FORECAST.ETS.SEASONALITY", {typed(series_numbers({1, 5, 2})), typed(series_numbers({1, 2, 3}))})), "0");
    const Value line = series_numbers(range(1, 10));
    // The dates are 2 apart, so statistic 8 gives 2. Types 0 and 9 are just outside the accepted 1
    // to 8. For the constant series statistic 4 divides by the average change between points,
    // which is 0.
    const Value steps = series_numbers({2, 4, 6, 8, 10, 12, 14, 16, 18, 20});
    const Value constant = series_numbers(std::vector<double>(10, 3));
    check({
        {"FORECAST.ETS.STAT", {typed(line), typed(steps), typed(num(8))}, "2", "the step size, no fit"},
        {"FORECAST.ETS.STAT", {typed(line), typed(steps), typed(num(0))}, "#NUM!"},
        {"FORECAST.ETS.STAT", {typed(line), typed(steps), typed(num(9))}, "#NUM!"},
        {"FORECAST.ETS.STAT", {typed(constant), typed(steps), typed(num(4))}, "#DIV/0!", "no change to scale by"},
    });
    // Types 1 to 3 are the smoothing parameters, which lie between 0 and 1; 4 to 7 are error
    // measures, which have no upper bound. Type 8 is not fitted and is checked above.
    for (int type = 1; type <= 7; ++type) {
        const double stat = number_of(call("FORECAST.ETS.STAT", {typed(series_numbers(pattern)), typed(timeline), typed(num(type))}));
        EXPECT_GE(stat, 0) << type;
        if (type <= 3) {
            EXPECT_LE(stat, 1) << type;
        }
    }
}

TEST(ForecastEts, ConfidenceIntervalWidens) {
    const Value values = series_numbers({3, 5, 4, 6, 5, 8, 7, 9, 8, 11, 10, 12});
    const Value timeline = series_numbers(range(1, 12));
    const auto width = [&](double target, std::vector<EvalArg> more = {}) {
        std::vector<EvalArg> args = {typed(num(target)), typed(values), typed(timeline)};
        args.insert(args.end(), more.begin(), more.end());
        return call("FORECAST.ETS.CONFINT", args);
    };
    // The confidence level has to lie strictly between 0 and 1, so both ends are refused. An
    // omitted level means 0.95.
    EXPECT_EQ(show(width(13, {typed(num(1))})), "#NUM!");
    EXPECT_EQ(show(width(13, {typed(num(0))})), "#NUM!");
    EXPECT_EQ(show(width(13, {omitted()})), show(width(13, {typed(num(0.95))})));
    double previous = 0;
    // The history ends at 12, so the targets are one to eight steps ahead. Equal widths are
    // allowed, and starting from 0 also requires the first one not to be negative.
    for (double target = 13; target <= 20; ++target) {
        const double w = number_of(width(target));
        EXPECT_GE(w, previous) << target;
        previous = w;
    }
}

}  // namespace
}  // namespace kg::sheet
