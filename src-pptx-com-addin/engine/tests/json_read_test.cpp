// The lenient readers: anything absent or of another kind reads as absent.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {
namespace {

// Holds the JSON readers to their contract with small literal documents. The lookups answer a miss
// with a null value, or with a null pointer in the case of json_find, and the scalar readers give
// a value only when the node has the right kind, without converting from strings or booleans.
TEST(JsonRead, MembersPathsAndElementsGiveNullWhenAbsent) {
    const Json doc = Json::parse(R"({"a": {"b": [10, null]}, "n": null})");
    EXPECT_EQ(json_path(doc, {"a", "b"}), Json::parse("[10, null]"));
    EXPECT_EQ(json_element(json_path(doc, {"a", "b"}), 0), 10);
    EXPECT_TRUE(json_element(json_path(doc, {"a", "b"}), 2).is_null());
    EXPECT_TRUE(json_path(doc, {"a", "x", "y"}).is_null());
    EXPECT_TRUE(json_member(Json::array({1}), "0").is_null());
    EXPECT_TRUE(json_element(doc, 0).is_null());
    // json_find tells a null member from a missing one.
    ASSERT_NE(json_find(doc, "n"), nullptr);
    EXPECT_TRUE(json_find(doc, "n")->is_null());
    EXPECT_EQ(json_find(doc, "m"), nullptr);
    EXPECT_EQ(json_find(Json("n"), "n"), nullptr);
}

TEST(JsonRead, ScalarsOfTheRightKindOnly) {
    // The largest 64-bit value has no exact double; it and the literal both round to 2^64, which
    // is why exact equality holds.
    EXPECT_EQ(json_number(Json(std::numeric_limits<std::uint64_t>::max())), 18446744073709551615.0);
    EXPECT_EQ(json_number(Json(-3)), -3.0);
    EXPECT_EQ(json_number(Json(2.5)), 2.5);
    EXPECT_FALSE(json_number(Json("2")));
    EXPECT_FALSE(json_number(Json(true)));

    EXPECT_EQ(json_whole(Json(std::uint64_t{7})), 7u);
    EXPECT_EQ(json_whole(Json(std::int64_t{0})), 0u);
    EXPECT_FALSE(json_whole(Json(std::int64_t{-1})));
    // Kind decides, not value: 2.0 is stored as a floating-point number, so it is refused although
    // it is whole.
    EXPECT_FALSE(json_whole(Json(2.0)));
    EXPECT_FALSE(json_whole(Json("2")));

    EXPECT_EQ(json_text(Json("x")), "x");
    EXPECT_FALSE(json_text(Json(1)));

    EXPECT_TRUE(json_is_true(Json(true)));
    EXPECT_FALSE(json_is_true(Json("true")));
    EXPECT_FALSE(json_is_true(Json(1)));
    EXPECT_TRUE(json_is_false(Json(false)));
    EXPECT_FALSE(json_is_false(Json(nullptr)));
    EXPECT_FALSE(json_is_false(Json(0)));

    EXPECT_EQ(index_key(12), "12");
}

}  // namespace
}  // namespace kg::chart
