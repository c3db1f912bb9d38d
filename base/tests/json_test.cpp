#include "base/json.h"

#include <string>

#include <gtest/gtest.h>

namespace kg {
namespace {

TEST(ParseJson, AcceptsAndSortsKeys) {
    auto r = parse_json(R"({"b":1,"a":[1.0,2,"x"],"c":null})");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(dump_compact(*r), R"({"a":[1.0,2,"x"],"b":1,"c":null})");
}

TEST(ParseJson, RefusesMalformedTextWithoutThrowing) {
    for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "nul", "[1] x", "\"\\x\"", "NaN"}) {
        auto r = parse_json(bad);
        ASSERT_FALSE(r.ok()) << bad;
        EXPECT_EQ(r.error().code, "invalid_json");
    }
}

// A number past the double range is refused in the words of every other
// refusal, with the place where the number starts.
TEST(ParseJson, RefusesANumberOutOfRangeWithItsPlace) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"x": 1e999})", "not valid JSON: a number out of range at line 1, column 7"},
        {"[1,\n  -1e400]", "not valid JSON: a number out of range at line 2, column 3"},
    };
    for (const auto& c : cases) {
        auto r = parse_json(c.text);
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error().code, "invalid_json");
        EXPECT_EQ(r.error().message, c.message);
    }
}

TEST(ParseJson, RefusesDeepNesting) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    auto r = parse_json(deep);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, "json_too_deep");

    JsonLimits limits;
    limits.max_depth = 3;
    EXPECT_TRUE(parse_json("[[[1]]]", limits).ok());
    // Depth is nesting, not the count of arrays and objects seen.
    EXPECT_TRUE(parse_json(R"([[[1]],[[2]],{"a":[3],"b":{}}])", limits).ok());
    EXPECT_EQ(parse_json("[[[[1]]]]", limits).error().code, "json_too_deep");
    EXPECT_EQ(parse_json(R"({"a":{"b":{"c":{}}}})", limits).error().code, "json_too_deep");
}

// Bounds on what a short text may hold, and on members named twice, each
// only where asked: every value counts (nested ones too), and a name repeats
// only within one object.
TEST(ParseJson, RefusesTooManyValuesAndRepeatedMembersWhereAsked) {
    JsonLimits limits;
    limits.max_values = 5;
    limits.unique_members = true;
    const struct {
        const char* text;
        const char* code;
    } cases[] = {
        {R"([1,"a",null,{}])", nullptr},            // five values with the outer array
        {R"([1,"a",null,{},true])", "json_too_many_values"},
        {R"({"a":[[[[0]]]]})", "json_too_many_values"},
        {R"({"a":{"b":1},"b":{"a":2}})", nullptr},  // the same names in other objects
        {R"({"a":1,"a":1})", "json_duplicate_member"},
        {R"([{"x":{},"x":0}])", "json_duplicate_member"},
    };
    for (const auto& c : cases) {
        auto r = parse_json(c.text, limits);
        EXPECT_EQ(r.ok() ? "" : r.error().code, c.code ? c.code : "") << c.text;
    }
    EXPECT_EQ(parse_json(R"({"b":{"a":1,"a":2}})", limits).error().message, R"(an object names the member "a" twice)");
    EXPECT_EQ(parse_json(R"([0,0,0,0,0,0])", limits).error().message, "JSON holds more than 5 values");
    // Without the asking, the last of two members counts, as it always did.
    EXPECT_EQ(dump_compact(*parse_json(R"({"a":1,"a":2})")), R"({"a":2})");
}

TEST(ParseJson, RefusesOversizedInput) {
    JsonLimits limits;
    limits.max_bytes = 10;
    EXPECT_TRUE(parse_json("[1,2,3,4]", limits).ok());
    auto r = parse_json("[1,2,3,4,5]", limits);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, "json_too_large");
}

TEST(StrictEqual, NumberKindMatters) {
    struct Case { const char* a; const char* b; bool equal; } cases[] = {
        {"1", "1.0", false},
        {"1", "1", true},
        {"1.0", "1.0", true},
        {"[1,{\"a\":2}]", "[1,{\"a\":2.0}]", false},
        {"{\"a\":1,\"b\":2}", "{\"b\":2,\"a\":1}", true},
        {"{\"a\":1}", "{\"a\":1,\"b\":2}", false},
        {"null", "false", false},
        {"\"1\"", "1", false},
        {"-0.0", "0.0", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strict_equal(Json::parse(c.a), Json::parse(c.b)), c.equal) << c.a << " vs " << c.b;
    }
    // Signed and unsigned integers of one value are one number.
    EXPECT_TRUE(strict_equal(Json(int64_t{5}), Json(uint64_t{5})));
    EXPECT_FALSE(strict_equal(Json(int64_t{-1}), Json(uint64_t{18446744073709551615u})));
    EXPECT_FALSE(strict_equal(Json(std::nan("")), Json(std::nan(""))));
}

// Where strict equality still says equal, the exact one tells the values apart.
TEST(SameJsonExactly, KindAndBitsOfEveryNumber) {
    struct Case { const char* a; const char* b; bool same; } cases[] = {
        {"1", "1.0", false},
        {"-0.0", "0.0", false},
        {"[1,{\"a\":2.5}]", "[1,{\"a\":2.5}]", true},
        {"{\"a\":1,\"b\":2}", "{\"b\":2,\"a\":1}", true},
        {"{\"a\":1}", "{\"b\":1}", false},
        {"{\"a\":[1]}", "{\"a\":[1,2]}", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(same_json_exactly(Json::parse(c.a), Json::parse(c.b)), c.same) << c.a << " vs " << c.b;
    EXPECT_FALSE(same_json_exactly(Json(int64_t{5}), Json(uint64_t{5})));
    EXPECT_TRUE(same_json_exactly(Json(std::nan("")), Json(std::nan(""))));
}

TEST(DumpCompact, ReplacesInvalidUtf8InsteadOfThrowing) {
    Json j = std::string("a\xff" "b");
    EXPECT_EQ(dump_compact(j), "\"a\xEF\xBF\xBD" "b\"");
}

}  // namespace
}  // namespace kg
