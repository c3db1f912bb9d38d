/*
 * Checks the functions that turn codes into characters, text into numbers and numbers into
 * formatted text or Thai words. The cases go through check(), which compares the show() text of
 * each result, so text results are expected inside quotes. The one case that depends on the
 * workbook's date system builds its own context and calls the function directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

EvalArg n(double x) { return typed(num(x)); }
EvalArg s_code(std::string t) { return typed(txt(std::move(t))); }

// CHAR and CODE mirror each other over Windows-1252: 128 is the euro sign and comes back as 128.
// Byte 129 has no character there and passes through as U+0081, but U+0080 and U+0100 have no byte
// and give 63, the question mark. For UNICHAR, 55296 is the first surrogate (#N/A) and 1114112 is
// one past the last code point (#VALUE!).
TEST(CharacterCodes, Windows1252AndUnicode) {
    check({
        {"CHAR", {n(65.9)}, "\"A\""},
        {"CHAR", {n(0)}, "#VALUE!"},
        {"CHAR", {n(256)}, "#VALUE!"},
        {"CHAR", {n(128)}, "\"\xE2\x82\xAC\""},
        {"CHAR", {n(129)}, "\"\xC2\x81\""},
        {"CHAR", {n(159)}, "\"\xC5\xB8\""},
        {"CHAR", {n(160)}, "\"\xC2\xA0\""},
        {"CODE", {s_code("\xE2\x82\xAC")}, "128"},
        {"CODE", {s_code("\xC2\x80")}, "63"},
        {"CODE", {s_code("\xC2\x81")}, "129"},
        {"CODE", {s_code("\xC4\x80")}, "63"},
        {"CODE", {s_code("")}, "#VALUE!"},
        {"CODE", {s_code("Abc")}, "65"},
        {"UNICHAR", {n(55296)}, "#N/A"},
        {"UNICHAR", {n(0)}, "#VALUE!"},
        {"UNICHAR", {n(1114112)}, "#VALUE!"},
        {"UNICHAR", {n(233)}, "\"\xC3\xA9\""},
        {"UNICODE", {s_code("\xF0\x9F\x98\x80")}, "128512"},
        {"UNICODE", {s_code("")}, "#VALUE!"},
    });
}

// Each trailing percent sign divides by 100, so "12,5%%" is 12.5 / 10,000 = 0.00125.
TEST(NumbersFromText, ValueAndNumberValue) {
    check({
        {"VALUE", {ref(empty())}, "0"},
        {"VALUE", {typed(boolean(true))}, "#VALUE!"},
        {"VALUE", {s_code("abc")}, "#VALUE!"},
        {"VALUE", {s_code("$1,200")}, "1200"},
        {"VALUE", {s_code("12%")}, "0.12"},
        {"VALUE", {s_code("2024-01-15")}, "45306"},
        {"NUMBERVALUE", {s_code("1.234,5"), s_code(","), s_code(".")}, "1234.5"},
        {"NUMBERVALUE", {s_code("1.234,5"), s_code(",")}, "#VALUE!", "the comma is also the default group separator"},
        {"NUMBERVALUE", {s_code("12,5%%"), s_code(","), s_code(".")}, "0.00125"},
        {"NUMBERVALUE", {s_code(" 1 234 ")}, "1234"},
        {"NUMBERVALUE", {s_code("   ")}, "0"},
        {"NUMBERVALUE", {s_code("1.5,0")}, "#VALUE!", "a group separator after the decimal separator"},
        {"NUMBERVALUE", {s_code("1"), s_code("")}, "#VALUE!"},
    });
    // VALUE reads dates in the workbook's date system.
    FixedFunctionContext context1904(true, 0, 0.5);
    // call() builds a default context, so this case passes its own. The 1904 serial is 1,462 days
    // lower: 45306 - 1462 = 43844.
    const std::vector<EvalArg> args = {s_code("2024-01-15")};
    EXPECT_EQ(call_worksheet_function(*find_function_descriptor("VALUE"), args, context1904).as_number(), 43844);
}

TEST(NumbersAsText, FixedDecimalsAndCurrency) {
    check({
        {"FIXED", {n(1234.567)}, "\"1,234.57\""},
        {"FIXED", {n(1234.567), n(1), typed(boolean(true))}, "\"1234.6\""},
        {"FIXED", {n(1234.567), n(-2)}, "\"1,200\""},
        {"FIXED", {n(-0.001)}, "\"0.00\""},
        {"FIXED", {n(1), n(128)}, "#VALUE!"},
        {"FIXED", {n(1e300)}, "#NUM!"},
        {"FIXED", {n(2.675), n(2)}, "\"2.68\""},
        {"FIXED", {n(-1234567.891), n(0)}, "\"-1,234,568\""},
        {"FIXED", {n(1e20), n(0)}, "\"100,000,000,000,000,000,000\""},
        {"DOLLAR", {n(-1234.567)}, "\"($1,234.57)\""},
        {"DOLLAR", {n(0.5), n(0)}, "\"$1\""},
        {"USDOLLAR", {n(12)}, "\"$12.00\""},
    });
}

TEST(BahtText, ThaiWordsWithBahtAndSatang) {
    // The expected texts are temporary strings passed by c_str(). They live until the whole
    // check() call ends; cases stored in a named vector first would be left with dangling
    // pointers.
    const std::string baht = "บาท", exactly = "ถ้วน", satang = "สตางค์";
    check({
        {"BAHTTEXT", {n(0)}, ("\"ศูนย์" + baht + exactly + "\"").c_str()},
        {"BAHTTEXT", {n(21)}, ("\"ยี่สิบเอ็ด" + baht + exactly + "\"").c_str()},
        {"BAHTTEXT", {n(0.25)}, ("\"ยี่สิบห้า" + satang + "\"").c_str()},
        {"BAHTTEXT", {n(-1.5)}, ("\"ลบหนึ่ง" + baht + "ห้าสิบ" + satang + "\"").c_str()},
        {"BAHTTEXT", {n(101)}, ("\"หนึ่งร้อยเอ็ด" + baht + exactly + "\"").c_str()},
        {"BAHTTEXT", {n(1000001)}, ("\"หนึ่งล้านหนึ่ง" + baht + exactly + "\"").c_str()},
        {"BAHTTEXT", {n(1e12)}, ("\"หนึ่งล้านล้าน" + baht + exactly + "\"").c_str()},
    });
}

}  // namespace
}  // namespace kg::sheet
