/*
 * Exercises Result with typed errors, KG_VERIFY's internal errors and the KG_TRY macros that
 * forward errors. Small functions return a Result, and the tests drive them through success and
 * failure. The observer for internal errors is shared state: the test that uses it clears g_seen,
 * installs remember, and takes it out again at the end. For forwarding, a log of the steps that
 * ran shows where a chain stopped.
 */
#include "base/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/try.h"

namespace kg {
namespace {

struct ParsePlace {
    int line = 0;
    int column = 0;
};

Result<int, ParsePlace> parse_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // A fixed place, so that a test finding column 7 knows this very error came through.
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

// The observer is a plain function with no state of its own, so what it receives is kept in a
// global.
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
    // rfind with position 0 matches only at the start. The expected text stops after the file
    // name's colon, so the line number that follows may change freely.
    EXPECT_EQ(r.error().message.rfind("odd count of pair members (result_test.cpp:", 0), 0u)
        << r.error().message;
    EXPECT_FALSE(checked_void(false).ok());
    EXPECT_TRUE(checked_void(true).ok());
    // One report from checked_half(7) and one from checked_void(false); the checks that held added
    // none.
    EXPECT_EQ(g_seen.size(), 2u);
    set_internal_error_observer(nullptr);
}

// Error forwarding: each step's error comes back unchanged, and the steps
// after a failed one do not run.
struct Steps {
    std::vector<std::string> ran;
    Result<int> number(const char* name, bool ok, int value) {
        // Logged before the outcome is decided, so a failing step is the last entry in ran.
        ran.push_back(name);
        if (!ok) return Error{"bad_step", name};
        return value;
    }
    Result<void> check(const char* name, bool ok) {
        ran.push_back(name);
        if (!ok) return Error{"bad_check", name};
        return {};
    }
};

Result<int> sum_of_steps(Steps& s, bool first, bool second, bool third) {
    KG_TRY_ASSIGN(int a, s.number("a", first, 2));
    KG_TRY(s.check("check", second));
    // Declared beforehand to cover the macro's assigning form; a above covers the declaring one.
    // With all steps passing, the sum is 2 + 5 = 7.
    int b = 0;
    KG_TRY_ASSIGN(b, s.number("b", third, 5));
    return a + b;
}

Result<void> only_checks(Steps& s, bool ok) {
    KG_TRY(s.check("first", true));
    KG_TRY(s.check("second", ok));
    return {};
}

TEST(Result, TryForwardsTheFirstErrorAndSkipsTheRest) {
    struct Case {
        bool first, second, third;
        const char* code;  // nullptr: the sum
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        {true, true, true, nullptr, {"a", "check", "b"}},
        {false, true, true, "bad_step", {"a"}},
        {true, false, true, "bad_check", {"a", "check"}},
        {true, true, false, "bad_step", {"a", "check", "b"}},
    };
    for (const Case& c : cases) {
        Steps s;
        auto r = sum_of_steps(s, c.first, c.second, c.third);
        EXPECT_EQ(s.ran, c.ran);
        if (!c.code) {
            ASSERT_TRUE(r.ok());
            EXPECT_EQ(*r, 7);
        } else {
            ASSERT_FALSE(r.ok());
            // A failing step puts its own name in the message, and that name is also the last one
            // logged, so the whole Error can be compared.
            EXPECT_EQ(r.error(), (Error{c.code, s.ran.back()}));
        }
    }
    Steps s;
    EXPECT_TRUE(only_checks(s, true).ok());
    auto failed = only_checks(s, false);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message, "second");
}

// A typed error passes through, and a value that only moves is moved out.
Result<std::unique_ptr<int>, ParsePlace> boxed_digit(char c) {
    // The value types differ, int here and unique_ptr in the return type; only the ParsePlace has
    // to convert.
    KG_TRY_ASSIGN(int digit, parse_digit(c));
    return std::make_unique<int>(digit);
}

Result<int, ParsePlace> unboxed_digit(char c) {
    // A unique_ptr cannot be copied, so this compiles only because the macro moves the value out
    // of the temporary. For '6' the box holds 6 and the result is 7.
    KG_TRY_ASSIGN(auto box, boxed_digit(c));
    return *box + 1;
}

// A named Result is read, not emptied.
Result<std::size_t> length_twice(const Result<std::string>& text) {
    KG_TRY_ASSIGN(std::string first, text);
    // The second read must find the text still there: "abc" gives 3 + 3 = 6.
    KG_TRY_ASSIGN(std::string second, text);
    return first.size() + second.size();
}

TEST(Result, TryKeepsTypedErrorsAndMovesValues) {
    EXPECT_EQ(*unboxed_digit('6'), 7);
    auto bad = unboxed_digit('?');
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().column, 7);

    Result<std::string> named(std::string("abc"));
    EXPECT_EQ(*length_twice(named), 6u);
    EXPECT_EQ(*named, "abc");
}

}  // namespace
}  // namespace kg
