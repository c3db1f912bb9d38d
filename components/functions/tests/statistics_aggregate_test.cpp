// The statistic by function number behind SUBTOTAL and AGGREGATE.
#include <gtest/gtest.h>

#include "components/functions/statistics/list_stats.h"
#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

TEST(AggregateByNumber, ComputesEachCodeOverChosenValues) {
    // Four numbers count: 4, 1, 7 and 4. The truth value inside the column is skipped by the
    // numeric codes, but code 3 counts it and the text, giving 6. The mean is 4 and the squared
    // deviations add up to 18, so code 10 gives 18/3 = 6 and code 11 gives 18/4 = 4.5.
    const std::vector<Value> values = {num(4), txt("x"), empty(), column({num(1), boolean(true), num(7)}), num(4)};
    // As a rank or quartile number 2 is valid, but as a percentile it lies outside 0 to 1, hence
    // #NUM! for codes 16 and 18.
    const Value k = num(2);
    // Codes 109 and 111 answer like 9 and 11, while 0, 20 and 112 lie outside the accepted codes.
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
    // The single text gives a list with no numbers that still has one entry for code 3 to count.
    const std::vector<Value> none = {txt("x")};
    EXPECT_EQ(show(subtotal_values(1, none)), "#DIV/0!");
    EXPECT_EQ(show(subtotal_values(3, none)), "1");
    EXPECT_EQ(show(subtotal_values(6, none)), "0");
    EXPECT_EQ(show(subtotal_values(7, std::vector<Value>{num(3)})), "#DIV/0!");
    EXPECT_EQ(show(subtotal_values(12, none)), "#NUM!");
    EXPECT_EQ(show(subtotal_values(13, none)), "#N/A");
    // Codes 14 to 19 need k, and a null pointer means that none was given.
    for (std::uint32_t code = 14; code <= 19; ++code)
        EXPECT_EQ(show(aggregate_values(code, std::vector<Value>{num(1)}, nullptr)), "#VALUE!") << code;
    const Value bad_k = txt("x");
    EXPECT_EQ(show(aggregate_values(14, std::vector<Value>{num(1)}, &bad_k)), "#VALUE!");
    // The first error in list order is returned, and a sum past the largest double becomes #NUM!
    // instead of infinity.
    EXPECT_EQ(show(subtotal_values(9, std::vector<Value>{num(1), err(CellError::NA), err(CellError::Ref)})), "#N/A");
    EXPECT_EQ(show(subtotal_values(9, std::vector<Value>{num(1e308), num(1e308)})), "#NUM!");
}

// Over an array that stands for more cells than it holds, every statistic
// gives what it gives over the cells written out; with errors skipped (the
// evaluator blanks them) the fill's error is skipped too.
TEST(AggregateByNumber, CellsPastACutBlockCountAsWrittenOut) {
    // The fills cover numbers, text, empty cells and an error. One list follows the cut area with
    // a single number, and another joins two cut areas.
    const std::vector<Value> lists[] = {
        {tail_column({num(1), num(2), num(3)}, 9, num(0))},
        {tail_column({num(5), txt("a"), num(-2)}, 8, num(1)), num(4)},
        {tail_column({num(2), empty()}, 6, txt("x"))},
        {tail_column({num(3), num(3)}, 6, empty()), tail_column({num(6)}, 3, num(6))},
        {tail_column({num(1)}, 4, err(CellError::Div0))},
        {tail_array(2, 1, {num(7), num(7)}, 2, 2, num(3))},
        {tail_column({num(2), num(0.5)}, 7, num(-1))},
    };
    const Value k = num(0.4);
    const Value rank = num(2);
    for (const auto& list : lists) {
        std::vector<Value> full;
        // Single values have no cells past a block and go in as they are.
        for (const Value& v : list) full.push_back(v.is_array() ? written_out(v) : v);
        for (std::uint32_t code = 1; code <= 19; ++code) {
            // Codes 14 and 15 take a rank, so they get 2; the others that read k get 0.4, a valid
            // percentile.
            const Value* kv = code == 14 || code == 15 ? &rank : &k;
            EXPECT_EQ(show(aggregate_values(code, list, kv)), show(aggregate_values(code, full, kv)))
                << code << " " << show(full.front());
        }
        EXPECT_EQ(show(subtotal_values(103, list)), show(subtotal_values(103, full))) << show(full.front());
    }
    constexpr std::uint64_t kColumn = 1'048'576;
    // The values 1, 2, 3 are followed by 1048573 zeros. The zeros leave the sum at 6 but make the
    // median and the product 0, and the second largest value is still 2.
    const std::vector<Value> zeros = {tail_column({num(1), num(2), num(3)}, kColumn, num(0))};
    const Value two = num(2);
    EXPECT_EQ(show(aggregate_values(9, zeros, nullptr)), "6");
    EXPECT_EQ(show(aggregate_values(2, zeros, nullptr)), "1048576");
    EXPECT_EQ(show(aggregate_values(12, zeros, nullptr)), "0");
    EXPECT_EQ(show(aggregate_values(14, zeros, &two)), "2");
    EXPECT_EQ(show(aggregate_values(6, zeros, nullptr)), "0");
    // Cells holding empty text are not empty cells, so code 3 counts the whole column.
    EXPECT_EQ(show(aggregate_values(3, std::vector<Value>{tail_column({num(1)}, kColumn, txt(""))}, nullptr)), "1048576");
}

// Numbers far from zero with a small spread (Calc's answers for this list are
// off in their seventh digit; these are the exact ones, by rational arithmetic).
TEST(AggregateByNumber, SpreadsKeepTheirDigitsFarFromZero) {
    // Near 1e12 neighbouring doubles lie about 0.00012 apart, so the stored values differ slightly
    // from the decimals written here. The decimals would give a sample variance of 0.04075,
    // whereas the expected 0.0407533 belongs to the stored doubles.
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
            // The tolerance is relative, a few units in the last place, so losing digits when the
            // mean is subtracted would fail.
            EXPECT_NEAR(got.as_number(), c.expected, 1e-15 * c.expected) << c.code;
        }
    }
}

}  // namespace
}  // namespace kg::sheet
