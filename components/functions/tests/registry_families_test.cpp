/*
 * Looks up a sample of spreadsheet functions by name and compares each descriptor's category and
 * argument limits with literal rows. It then compares implementation pointers for names that share
 * one function, and asks arg_kind how chosen arguments are passed. Every expectation goes through
 * find_function_descriptor, so a lookup error shows up here as well as a wrong row.
 */
#include <gtest/gtest.h>

#include <string>

#include "components/functions/function_registry.h"

namespace kg::sheet {
namespace {

struct Row {
    const char* name;
    const char* category;
    std::size_t min_args;
    std::size_t max_args;
};

// A sample of the math, text and date rows: categories that differ from the
// table's own, shared implementations and argument limits.
TEST(FunctionRegistry, MathTextAndDateRowsAsCatalogued) {
    const Row rows[] = {
        {"CEILING", "Compatibility", 2, 2},     {"FLOOR", "Compatibility", 2, 2},
        {"PERMUT", "Statistical", 2, 2},        {"PERMUTATIONA", "Statistical", 2, 2},
        {"ISO.CEILING", "MathTrig", 1, 2},      {"PI", "MathTrig", 0, 0},
        {"GCD", "MathTrig", 1, kUnlimitedArgs}, {"SERIESSUM", "MathTrig", 4, 4},
        {"USDOLLAR", "Compatibility", 1, 2},    {"TEXTJOIN", "Text", 3, kUnlimitedArgs},
        {"REGEXREPLACE", "Text", 3, 5},         {"PHONETIC", "Text", 1, 1},
        {"NETWORKDAYS.INTL", "DateTime", 2, 4}, {"YEARFRAC", "DateTime", 2, 3},
    };
    for (const Row& row : rows) {
        const FunctionDescriptor* d = find_function_descriptor(row.name);
        // The checks below dereference d, so an unknown name has to end the test here.
        ASSERT_NE(d, nullptr) << row.name;
        EXPECT_EQ(function_category_name(d->category), row.category) << row.name;
        EXPECT_EQ(d->min_args, row.min_args) << row.name;
        EXPECT_EQ(d->max_args, row.max_args) << row.name;
    }
    // Equal pointers show that both names run one function, which equal answers alone would not
    // prove.
    EXPECT_EQ(find_function_descriptor("TRUNC")->implementation, find_function_descriptor("ROUNDDOWN")->implementation);
    EXPECT_EQ(find_function_descriptor("SEARCHB")->implementation, find_function_descriptor("SEARCH")->implementation);
    EXPECT_EQ(find_function_descriptor("USDOLLAR")->implementation, find_function_descriptor("DOLLAR")->implementation);
    // The delimiters, if_not_found and pad_with are passed whole; the rest lift.
    const FunctionDescriptor* split = find_function_descriptor("TEXTSPLIT");
    // Positions count from 0: 1 is the column delimiter, 3 is ignore_empty and 5 is pad_with.
    EXPECT_EQ(split->arg_kind(1), ArgKind::Whole);
    EXPECT_EQ(split->arg_kind(3), ArgKind::Scalar);
    EXPECT_EQ(split->arg_kind(5), ArgKind::Whole);
    // The holidays form one list that is read together, so an array there must not lift into one
    // result per holiday. The coefficients of SERIESSUM are the same case.
    EXPECT_EQ(find_function_descriptor("WORKDAY")->arg_kind(2), ArgKind::Whole);
    EXPECT_EQ(find_function_descriptor("SERIESSUM")->arg_kind(3), ArgKind::Whole);
    EXPECT_EQ(find_function_descriptor("SERIESSUM")->arg_kind(0), ArgKind::Scalar);
}

}  // namespace
}  // namespace kg::sheet
