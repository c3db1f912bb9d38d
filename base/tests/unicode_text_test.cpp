// Split at a separator byte.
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

}  // namespace
}  // namespace kg
