/*
 * Checks how a sheet name is written in front of an address: left bare when plain, otherwise in
 * single quotes with inner quotes doubled.
 */
#include <gtest/gtest.h>

#include "components/functions/util/sheet_names.h"

namespace kg::sheet {
namespace {

TEST(SheetPrefixForAddress, QuotesOnlyNamesThatNeedIt) {
    struct Case {
        const char* sheet;
        const char* expected;
    };
    // A bracketed book name is quoted together with the sheet name, as one unit, when either part
    // needs it.
    const Case cases[] = {
        {"Sheet1", "Sheet1"},          {"[Book1]Sheet1", "[Book1]Sheet1"},
        {"My Sheet", "'My Sheet'"},    {"2024", "'2024'"},
        {"O'Neil", "'O''Neil'"},       {"Übersicht_2", "Übersicht_2"},
        {"[]Sheet1", "'[]Sheet1'"},    {"[My Book]Sheet1", "'[My Book]Sheet1'"},
        {"a-b", "'a-b'"},
    };
    for (const auto& c : cases) EXPECT_EQ(sheet_prefix_for_address(c.sheet), c.expected) << c.sheet;
    EXPECT_FALSE(is_plain_sheet_name(""));
}

}  // namespace
}  // namespace kg::sheet
