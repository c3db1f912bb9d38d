// Split at a separator byte; ASCII case.
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/unicode_text.h"

namespace kg {
namespace {

TEST(UtilSplitAt, KeepsEmptyPieces) {
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(split_at("a,b", ','), (Pieces{"a", "b"}));
    EXPECT_EQ(split_at("a,,b,", ','), (Pieces{"a", "", "b", ""}));
    EXPECT_EQ(split_at("", ','), (Pieces{""}));
    EXPECT_EQ(split_at("abc", ','), (Pieces{"abc"}));
}

TEST(UtilAsciiCase, MapsOnlyAsciiLetters) {
    EXPECT_EQ(ascii_upper("now(\xC3\xA4z@[`{"), "NOW(\xC3\xA4Z@[`{");
    EXPECT_EQ(ascii_lower("NOW(\xC3\x84Z@[`{"), "now(\xC3\x84z@[`{");
    EXPECT_TRUE(ascii_iequals("#N/a", "#n/A"));
    EXPECT_FALSE(ascii_iequals("@", "`"));
    EXPECT_FALSE(ascii_iequals("ab", "abc"));
}

}  // namespace
}  // namespace kg
