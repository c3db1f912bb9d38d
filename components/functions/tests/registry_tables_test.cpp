// The statistical, forecast, financial and engineering tables: their sizes,
// their places without gaps and their category counts.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "components/functions/function_tables.h"

namespace kg::sheet {
namespace {

// One expected table: the spans that make it up, its inclusive range of places and its row count
// per category. The counts must add up to the width of the range, as 98 + 39 = 137 = 223 - 87 + 1
// does.
struct TableCheck {
    const char* table;
    std::vector<std::span<const FunctionRow>> parts;
    std::uint16_t first_place;
    std::uint16_t last_place;
    std::map<FunctionCategory, int> categories;
};

TEST(RegistryTables, HoldEveryPlaceOfTheirRangeOnce) {
    using enum FunctionCategory;
    const TableCheck tables[] = {
        {"statistical", {statistics_rows(), distribution_rows(), regression_rows()}, 87, 223,
         {{Statistical, 98}, {Compatibility, 39}}},
        {"forecast", {forecast_rows()}, 224, 227, {{Statistical, 4}}},
        {"financial", {financial_rows()}, 331, 386, {{Financial, 55}, {AddIn, 1}}},
        {"engineering", {engineering_rows()}, 425, 478, {{Engineering, 54}}},
    };
    for (const TableCheck& t : tables) {
        std::set<std::uint16_t> places;
        std::map<FunctionCategory, int> categories;
        std::size_t rows = 0;
        for (const auto& part : t.parts) {
            for (const FunctionRow& row : part) {
                // The insert fails on a place already taken, also when the two rows come from
                // different parts.
                EXPECT_TRUE(places.insert(row.place).second) << t.table << " place " << row.place;
                ++categories[row.descriptor.category];
                ++rows;
            }
        }
        // With distinct places, a row count equal to the width of the range and matching ends
        // leave no room for a gap.
        EXPECT_EQ(rows, static_cast<std::size_t>(t.last_place - t.first_place + 1)) << t.table;
        EXPECT_EQ(*places.begin(), t.first_place) << t.table;
        EXPECT_EQ(*places.rbegin(), t.last_place) << t.table;
        // Whole maps are compared, so a row in a category that is not listed fails too.
        EXPECT_EQ(categories, t.categories) << t.table;
    }
}

}  // namespace
}  // namespace kg::sheet
