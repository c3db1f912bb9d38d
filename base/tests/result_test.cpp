#include "base/result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kg {
namespace {

struct ParsePlace {
    int line = 0;
    int column = 0;
};

Result<int, ParsePlace> parse_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return ParsePlace{1, 7};
}

TEST(Result, CarriesATypedError) {
    auto good = parse_digit('4');
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 4);
    auto bad = parse_digit('x');
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().column, 7);
    EXPECT_EQ(bad.value_or(-1), -1);
}

std::vector<Error> g_seen;
void remember(const Error& e) { g_seen.push_back(e); }

Result<int> checked_half(int n) {
    KG_VERIFY(n % 2 == 0, "odd count of pair members");
    return n / 2;
}

Result<void> checked_void(bool ok) {
    KG_VERIFY(ok, "state lost");
    return {};
}

TEST(Result, VerifyReportsAnInternalErrorInsteadOfAborting) {
    g_seen.clear();
    set_internal_error_observer(&remember);
    EXPECT_EQ(*checked_half(8), 4);
    EXPECT_TRUE(g_seen.empty());

    auto r = checked_half(7);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, "internal_error");
    EXPECT_EQ(r.error().message.rfind("odd count of pair members (result_test.cpp:", 0), 0u)
        << r.error().message;
    EXPECT_FALSE(checked_void(false).ok());
    EXPECT_TRUE(checked_void(true).ok());
    EXPECT_EQ(g_seen.size(), 2u);
    set_internal_error_observer(nullptr);
}

}  // namespace
}  // namespace kg
