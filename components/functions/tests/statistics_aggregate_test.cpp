// The statistic by function number behind SUBTOTAL and AGGREGATE.
#include <gtest/gtest.h>

#include "components/functions/statistics/list_stats.h"
#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

TEST(AggregateByNumber, ComputesEachCodeOverChosenValues) {
    const std::vector<Value> values = {num(4), txt("x"), empty(), column({num(1), boolean(true), num(7)}), num(4)};
    const Value k = num(2);
    const struct {
        std::uint32_t code;
        const char* expected;
    } cases[] = {
        {1, "4"},  {2, "4"},  {3, "6"},  {4, "7"},  {5, "1"},  {6, "112"}, {7, "2.44948974278318"},
        {8, "2.12132034355964"}, {9, "16"}, {10, "6"}, {11, "4.5"}, {12, "4"}, {13, "4"}, {14, "4"}, {15, "4"},
        {16, "#NUM!"}, {17, "4"}, {18, "#NUM!"}, {19, "4"}, {109, "16"}, {111, "4.5"}, {0, "#VALUE!"},
        {20, "#VALUE!"}, {112, "#VALUE!"},
    };
    for (const auto& c : cases) EXPECT_EQ(show(aggregate_values(c.code, values, &k)), c.expected) << c.code;
}

TEST(AggregateByNumber, EmptyListsMissingKAndErrors) {
    const std::vector<Value> none = {txt("x")};
    EXPECT_EQ(show(subtotal_values(1, none)), "#DIV/0!");
    EXPECT_EQ(show(subtotal_values(3, none)), "1");
    EXPECT_EQ(show(subtotal_values(6, none)), "0");
    EXPECT_EQ(show(subtotal_values(7, std::vector<Value>{num(3)})), "#DIV/0!");
    EXPECT_EQ(show(subtotal_values(12, none)), "#NUM!");
    EXPECT_EQ(show(subtotal_values(13, none)), "#N/A");
    for (std::uint32_t code = 14; code <= 19; ++code)
        EXPECT_EQ(show(aggregate_values(code, std::vector<Value>{num(1)}, nullptr)), "#VALUE!") << code;
    const Value bad_k = txt("x");
    EXPECT_EQ(show(aggregate_values(14, std::vector<Value>{num(1)}, &bad_k)), "#VALUE!");
    EXPECT_EQ(show(subtotal_values(9, std::vector<Value>{num(1), err(CellError::NA), err(CellError::Ref)})), "#N/A");
    EXPECT_EQ(show(subtotal_values(9, std::vector<Value>{num(1e308), num(1e308)})), "#NUM!");
}

// Numbers far from zero with a small spread (Calc's answers for this list are
// off in their seventh digit; these are the exact ones, by rational arithmetic).
TEST(AggregateByNumber, SpreadsKeepTheirDigitsFarFromZero) {
    const std::vector<Value> values = {column({num(1000000000000.1), num(1000000000000.3), num(999999999999.8)}),
                                       num(1000000000000.05), num(999999999999.85)};
    const struct {
        std::uint32_t code;
        double expected;
    } cases[] = {{7, 0.20187445977082616}, {8, 0.18056200598744557}, {10, 0.04075329750776291},
                 {11, 0.03260263800621033}};
    for (const auto& c : cases) {
        for (const Value& got : {subtotal_values(c.code, values), aggregate_values(c.code, values, nullptr)}) {
            ASSERT_TRUE(got.is_number()) << c.code;
            EXPECT_NEAR(got.as_number(), c.expected, 1e-15 * c.expected) << c.code;
        }
    }
}

}  // namespace
}  // namespace kg::sheet
