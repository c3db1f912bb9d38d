/*
 * Checks the reading of one hex digit and of a whole text as a 32-bit number. Both answer with an
 * optional, so a refusal stays distinct from a valid zero.
 */
#include "base/hex_digit.h"

#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

namespace kg {
namespace {

TEST(HexDigitValue, DigitsAndBothCasesOnly) {
    struct Case {
        char c;
        std::optional<int> value;
    };
    // The refused characters include the direct neighbours of each accepted range, such as '/' and
    // ':' around the digits, to catch a bound off by one.
    const Case cases[] = {
        {'0', 0},  {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10},          {'F', 15},
        {'/', {}}, {':', {}}, {'@', {}}, {'G', {}}, {'`', {}},          {'g', {}},
        {' ', {}}, {'x', {}}, {'\0', {}}, {static_cast<char>(0xE6), {}},  // a byte above 127
    };
    for (const Case& k : cases) {
        EXPECT_EQ(hex_digit_value(k.c), k.value) << int(static_cast<unsigned char>(k.c));
        EXPECT_EQ(is_hex_digit(k.c), k.value.has_value());
    }
}

TEST(HexUint32, WholeTextOfDigitsWithin32Bits) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> value;
    };
    // Nine digits starting with 1 make 2^32, one more than FFFFFFFF, the largest value accepted.
    const Case cases[] = {
        {"0", 0u},
        {"fF", 0xFFu},
        {"FFFFFFFF", 0xFFFFFFFFu},
        {"0000000000ff", 0xFFu},  // leading zeros do not count toward the bound
        {"100000000", {}},        // 33 bits
        {"", {}},
        {"+1", {}},
        {"0x1", {}},
        {" 1", {}},
        {"1 ", {}},
        {"12g", {}},
    };
    for (const Case& k : cases) EXPECT_EQ(hex_uint32(k.text), k.value) << k.text;
}

}  // namespace
}  // namespace kg
