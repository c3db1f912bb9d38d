/*
 * Pins down how worksheet arguments become C++ values and how results are made fit for a cell. The
 * first tests build argument lists by hand and read single arguments or whole number lists from
 * them, where a typed value and a referenced cell with the same content can give different
 * results. The later tests send finished values and array shapes through the writers and check
 * which are cleaned, kept or refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "components/functions/util/args.h"
#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// One shared list covers the cases, so the index in each check selects the kind of input; indexes
// 6 and 7 lie past its end.
TEST(ArgumentReaders, ReadNumbersTextsAndTruthValues) {
    const std::vector<EvalArg> args = {typed(txt("12%")), typed(boolean(true)), ref(empty()), typed(txt("abc")),
                                       typed(row({num(4), num(5)})), typed(err(CellError::NA))};
    EXPECT_EQ(number_arg(args, 0).value(), 0.12);
    EXPECT_EQ(number_arg(args, 1).value(), 1);
    EXPECT_EQ(number_arg(args, 2).value(), 0);
    EXPECT_EQ(number_arg(args, 3).error(), CellError::Value);
    EXPECT_EQ(number_arg(args, 4).value(), 4);  // top-left element
    EXPECT_EQ(number_arg(args, 5).error(), CellError::NA);
    EXPECT_EQ(number_arg(args, 6).error(), CellError::Value);  // missing
    EXPECT_EQ(number_arg_or(args, 6, 9).value(), 9);
    // An omitted argument still holds a place in the list, so the fallback 9 is not used; only a
    // list that is too short brings it in.
    EXPECT_EQ(number_arg_or(std::vector<EvalArg>{omitted()}, 0, 9).value(), 0);  // omitted reads as 0
    EXPECT_EQ(text_arg(args, 1).value(), "TRUE");
    EXPECT_EQ(text_arg(args, 2).value(), "");
    EXPECT_EQ(bool_arg(args, 3).error(), CellError::Value);
    EXPECT_EQ(bool_arg(args, 2).value(), false);
    EXPECT_EQ(bool_arg_or(args, 7, true).value(), true);
}

// The bound is 2^53 itself. The next double above it is two higher, which is why the refused value
// ends in 994.
TEST(ArgumentReaders, IntegerArgTruncatesWithinTwoToThe53) {
    const auto integer = [](double x) { return integer_arg(std::vector<EvalArg>{typed(num(x))}, 0); };
    EXPECT_EQ(integer(9007199254740992.0).value(), 9007199254740992LL);
    EXPECT_EQ(integer(9007199254740994.0).error(), CellError::Num);
    EXPECT_EQ(integer(-3.7).value(), -3);
    EXPECT_EQ(integer(NAN).error(), CellError::Num);
}

TEST(NumberCollectors, SkipReferencedTextButConvertTypedText) {
    // Flattens either outcome to text, so that numbers and error codes can be compared in the same
    // way.
    const auto collect = [](std::vector<EvalArg> args) {
        const auto numbers = collect_numbers(args);
        if (!numbers.ok()) return std::string(cell_error_text(numbers.error()));
        std::string out;
        for (double x : numbers.value().numbers) out += format_number_general(x) + " ";
        return out;
    };
    EXPECT_EQ(collect({ref(column({num(1), txt("2"), boolean(true)}))}), "1 ");
    EXPECT_EQ(collect({typed(num(1)), typed(txt("2")), typed(boolean(true))}), "1 2 1 ");
    EXPECT_EQ(collect({ref(txt("2")), ref(boolean(true)), ref(empty())}), "");
    EXPECT_EQ(collect({typed(txt("abc"))}), "#VALUE!");
    // Two errors are present, and the first in reading order wins.
    EXPECT_EQ(collect({ref(column({num(1), err(CellError::Div0), err(CellError::NA)}))}), "#DIV/0!");

    const auto numbers_a = collect_numbers_a(std::vector<EvalArg>{ref(column({num(1), txt("x"), boolean(true), empty()}))});
    ASSERT_TRUE(numbers_a.ok());
    EXPECT_EQ(numbers_a.value().numbers, (std::vector<double>{1, 0, 1}));
    // The text 7 counts as 0 when referenced but as 7 when typed.
    const auto scalars_a = collect_numbers_a(std::vector<EvalArg>{ref(txt("7")), typed(txt("7")), ref(boolean(true))});
    EXPECT_EQ(scalars_a.value().numbers, (std::vector<double>{0, 7, 1}));

    // Text standing alone is converted, while the same text inside an array is skipped.
    EXPECT_EQ(value_numbers(txt("3")).value().numbers, std::vector<double>{3});
    EXPECT_EQ(value_numbers(row({num(1), txt("3"), num(2)})).value().numbers, (std::vector<double>{1, 2}));
    std::vector<Value> flattened;
    flatten_args(std::vector<EvalArg>{typed(row({num(1), empty()})), typed(txt("a"))},
                 [&](const Value& v, std::uint64_t, bool) { flattened.push_back(v); return true; });
    // The empty cell is visited too, which makes three.
    EXPECT_EQ(flattened.size(), 3u);
}

TEST(ResultWriters, FinishResultCleansNumbersAndBoundsText) {
    EXPECT_EQ(show(finish_result(num(1e308 * 10))), "#NUM!");
    EXPECT_EQ(show(finish_result(num(NAN))), "#NUM!");
    // Negative zero compares equal to zero, so only the sign bit can show that it was removed.
    EXPECT_FALSE(std::signbit(finish_result(num(-0.0)).as_number()));
    // The two extra characters are the quotation marks that show adds around the text.
    EXPECT_EQ(show(finish_result(txt(std::string(32767, 'x')))).size(), 32769u);
    EXPECT_EQ(show(finish_result(txt(std::string(32768, 'x')))), "#VALUE!");
    // Characters, not bytes: 20,000 two-byte characters stay.
    std::string wide;
    // Each round adds two bytes, so the 40,000 bytes would exceed the bound if bytes were counted.
    for (int i = 0; i < 20000; ++i) wide += "\xC3\xA9";
    EXPECT_TRUE(finish_result(txt(wide)).is_text());
    EXPECT_EQ(show(finish_result(CellError::Div0)), "#DIV/0!");
    // Array elements are not inspected.
    EXPECT_TRUE(finish_result(row({num(NAN)})).is_array());
}

TEST(ResultWriters, ArrayResultAndDimsCheckShapes) {
    EXPECT_EQ(show(array_result(1, 2, {num(1), num(2)})), "{1,2}");
    EXPECT_EQ(show(array_result(2, 2, {num(1)})), "#CALC!");
    EXPECT_EQ(show(array_result(0, 2, {})), "#CALC!");
    // The size is judged before the missing data, otherwise this would be #CALC! like the case
    // above.
    EXPECT_EQ(show(array_result(5'000'000, 3, {})), "#NUM!");
    // One half is cut down to 0 rows, and a dimension must be at least 1.
    EXPECT_EQ(array_dims(0.5, 3).error(), CellError::Value);
    EXPECT_EQ(array_dims(1048577, 1).error(), CellError::Num);
    // The product is 10,001,000 cells, so the shape is refused for its total.
    EXPECT_EQ(array_dims(1000, 10001).error(), CellError::Num);
    EXPECT_EQ(array_dims(NAN, 1).error(), CellError::Value);
    EXPECT_EQ(array_dims(2.9, 3.1).value().rows, 2u);
}

}  // namespace
}  // namespace kg::sheet
