// Forecast timelines: detection, the forecast history's timeline, values at
// later steps and positions of arbitrary x values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "components/functions/forecast/timeline.h"

namespace kg::sheet {
namespace {

// Serials of the 1900 system.
constexpr double kJan31_2023 = 44957, kFeb28_2023 = 44985, kMar31_2023 = 45016, kMay31_2023 = 45077;
constexpr double kJan15_2023 = 44941, kMar15_2023 = 45000, kJul15_2023 = 45122, kJul31_2023 = 45138;

TEST(Timeline, DetectsLinearAndMonthlyTimelines) {
    // The step is the smallest distance, 2. The distance of 4 from 5 to 9 is a multiple of it, so
    // a missing point does not spoil the timeline.
    const auto linear = detect_timeline(std::vector<double>{1, 3, 5, 9}, false);
    ASSERT_TRUE(linear.ok());
    EXPECT_EQ(linear.value().kind, TimelineKind::Linear);
    EXPECT_EQ(linear.value().step, 2);
    EXPECT_EQ(detect_timeline(std::vector<double>{1, 2, 2.5}, false).value().step, 0.5);
    // The distance 2.5 is not a multiple of the smallest, 1, and a single point below has no
    // distance at all: neither gives a timeline.
    EXPECT_FALSE(detect_timeline(std::vector<double>{1, 2, 4.5}, false).ok());
    EXPECT_FALSE(detect_timeline(std::vector<double>{1}, false).ok());

    const auto ends = detect_timeline(std::vector<double>{kJan31_2023, kFeb28_2023, kMar31_2023}, false);
    ASSERT_TRUE(ends.ok());
    EXPECT_EQ(ends.value().kind, TimelineKind::MonthEnd);
    EXPECT_EQ(ends.value().step, 1);

    // The months are 2 and 4 apart, so the step is 2 months and May is just missing. In days the
    // distances are 59 and 122, which have no common step.
    const auto fifteenth = detect_timeline(std::vector<double>{kJan15_2023, kMar15_2023, kJul15_2023}, false);
    ASSERT_TRUE(fifteenth.ok());
    EXPECT_EQ(fifteenth.value().kind, TimelineKind::DayOfMonth);
    EXPECT_EQ(fifteenth.value().day_of_month, 15u);
    EXPECT_EQ(fifteenth.value().step, 2);

    // Two points stay linear even when both are month ends; it takes the third to make them
    // monthly. As all three fall on a 31st, the day of the month wins over the month end.
    EXPECT_EQ(detect_timeline(std::vector<double>{kJan31_2023, kMar31_2023}, false).value().kind, TimelineKind::Linear);
    const auto thirty_first = detect_timeline(std::vector<double>{kJan31_2023, kMar31_2023, kMay31_2023}, false);
    ASSERT_TRUE(thirty_first.ok());
    EXPECT_EQ(thirty_first.value().kind, TimelineKind::DayOfMonth);
    EXPECT_EQ(thirty_first.value().day_of_month, 31u);
}

TEST(Timeline, ValuesAndPositionsOnMonthlyTimelines) {
    auto t = detect_timeline(std::vector<double>{kJan31_2023, kMar31_2023, kMay31_2023}, false).value();
    // Later values are counted from last_index, which is set by hand here: May has index 2, so one
    // step of two months on is July.
    t.last_index = 2;
    EXPECT_EQ(date_series_value_at(t, 1), kJul31_2023);
    EXPECT_EQ(date_series_value_at(t, 2), 45199.0);  // 30 September 2023: the 31st clamped
    // A step of one month from 31 January 1900 reaches 29 February 1900 (serial 60).
    Timeline monthly{TimelineKind::DayOfMonth, 31, 1900 * 12, 1, false, 0};
    // The 1900 system has a 29 February that the calendar did not; clamping to the real month
    // length would give 59.
    EXPECT_EQ(date_series_value_at(monthly, 1), 60.0);
    EXPECT_EQ(timeline_position(t, kMay31_2023), 2.0);
    // Noon of 15 March: half a day and the days before the anchor, in month lengths.
    const auto noon = timeline_position(t, kMar15_2023 + 0.5);
    ASSERT_TRUE(noon.has_value());
    // In numbers: (2 - 15.5/31) / 2 = 0.75 of a step after January.
    EXPECT_DOUBLE_EQ(*noon, (2 + (0.5 + (15 - 31)) / 31.0) / 2);
}

TEST(Timeline, ForecastHistoryNeedsMostPoints) {
    // Order and duplicates do not matter: the dates reduce to 1, 2 and 3, whose last index is 2.
    // In the next check only 3 of 10 steps are present, which is too few.
    const auto with_duplicates = forecast_timeline(std::vector<double>{3, 1, 1, 2}, false);
    ASSERT_TRUE(with_duplicates.has_value());
    EXPECT_EQ(with_duplicates->last_index, 2);
    EXPECT_FALSE(forecast_timeline(std::vector<double>{1, 2, 10}, false).has_value());
    EXPECT_FALSE(forecast_timeline(std::vector<double>{1, 2, std::numeric_limits<double>::infinity()}, false).has_value());
}

}  // namespace
}  // namespace kg::sheet
