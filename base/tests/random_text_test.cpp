/*
 * Checks that random_hex writes two lowercase hex digits per byte, differs between calls, and
 * gives empty text for zero bytes.
 */
#include <gtest/gtest.h>

#include "base/random_text.h"

namespace kg {

TEST(RandomText, HexDigitsOfFreshBytesEachCall) {
    auto a = random_hex(32), b = random_hex(32);
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(a->size(), 64u);
    EXPECT_EQ(a->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(*random_hex(0), "");
}

}  // namespace kg
