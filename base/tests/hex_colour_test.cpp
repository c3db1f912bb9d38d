/*
 * Checks two readers of hex colours through tables of text and expected value, where an empty
 * optional means refusal. The first is lenient about hashes, one plus and the digit count; the
 * second takes one exact form.
 */
#include "base/hex_colour.h"

#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

namespace kg {
namespace {

struct Case {
    const char* text;
    std::optional<std::uint32_t> value;
};

TEST(TypedHexColourNumber, HashesAndOnePlusBeforeDigits) {
    const Case cases[] = {
        {"#3366cc", 0x3366CCu},
        {"3366CC", 0x3366CCu},
        {"##+abc", 0xABCu},       // short digits are a number, not "#rgb"
        {"#80FF0000", 0x80FF0000u},
        {"+#1", {}},              // the '+' comes after the hashes
        {"#++1", {}},
        {"#", {}},
        {"#+", {}},
        {" #123456", {}},
        {"#1234567890", {}},      // past 32 bits
        {"#-1", {}},
    };
    for (const Case& k : cases) EXPECT_EQ(typed_hex_colour_number(k.text), k.value) << k.text;
}

TEST(HashRrggbbValue, ExactlyOneHashAndSixDigits) {
    // "#+FFFFF" has the right length, but a sign may not stand in for a digit. Both letter cases
    // are read.
    const Case cases[] = {
        {"#FF0000", 0xFF0000u}, {"#00ff7f", 0x00FF7Fu}, {"FF0000", {}}, {"#FFF", {}},
        {"##FF0000", {}},       {"#FF00001", {}},       {"#GG0000", {}}, {"#+FFFFF", {}},
        {" #FF0000", {}},       {"", {}},
    };
    for (const Case& k : cases) EXPECT_EQ(hash_rrggbb_value(k.text), k.value) << k.text;
}

}  // namespace
}  // namespace kg
