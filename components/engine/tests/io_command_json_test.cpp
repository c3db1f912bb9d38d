// JSON values of command results: sorted keys, kept number kinds, float
// widening, and the two list predicates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "components/engine/io/command_json.h"
#include "components/engine/io/json_values.h"

namespace kg::sheet::io {
namespace {

// Keys come out in sorted order whatever the order of insertion: `range` is set first, yet `count`
// is printed first.
TEST(CommandJson, ObjectsAreSortedAndKeysReplaced) {
    kg::Json r = kg::Json::object();
    r["range"] = "A1";
    r["count"] = 2u;
    EXPECT_EQ(json_value_text(r), "{\n  \"count\": 2,\n  \"range\": \"A1\"\n}");
    r["on"] = true;
    r["on"] = false;
    // `on` was assigned twice but counts once, which leaves range, count and on.
    EXPECT_EQ(r.size(), 3u);
    EXPECT_FALSE(r["on"].get<bool>());
    // The order goes by byte value and not by alphabet, so the capital R of `Rgb` (0x52) comes
    // before the small a of `align` (0x61).
    kg::Json keys = json_object_from_map({{"b", 1}, {"Rgb", 2}, {"align", 3}});
    std::vector<std::string> order;
    for (auto it = keys.begin(); it != keys.end(); ++it) order.push_back(it.key());
    EXPECT_EQ(order, (std::vector<std::string>{"Rgb", "align", "b"}));
}

TEST(CommandJson, NumbersKeepTheirKind) {
    // The nearest float to 0.1 is slightly above it. Widening to double keeps that exact value,
    // and the printed digits show it instead of a rounded 0.1.
    EXPECT_EQ(json_value_text(json_from_f32(0.1f)), "0.10000000149011612");
    // JSON has no spelling for infinity or NaN, so both become null.
    EXPECT_TRUE(json_from_f32(std::numeric_limits<float>::infinity()).is_null());
    EXPECT_TRUE(json_from_f64(std::nan("")).is_null());
    const kg::Json neg = json_from_signed(std::int16_t{-90});
    const kg::Json pos = json_from_signed(std::int16_t{90});
    // is_number_integer is also true for unsigned values, so the second half is needed to prove
    // that -90 is kept as signed. A signed 90 is stored as unsigned.
    EXPECT_TRUE(neg.is_number_integer() && !neg.is_number_unsigned());
    EXPECT_TRUE(pos.is_number_unsigned());
    EXPECT_EQ(json_value_text(neg), "-90");
    EXPECT_EQ(json_value_text(pos), "90");
    EXPECT_EQ(json_value_text(json_from_f64(2.0)), "2.0");
    // The three elements are one of each number kind, and the copy must not merge them; 1.0 has to
    // stay a float although it is whole.
    const kg::Json copy = *json_value_to_value(kg::Json::array({1u, -1, 1.0}));
    EXPECT_TRUE(copy[0].is_number_unsigned());
    EXPECT_TRUE(copy[1].is_number_integer());
    EXPECT_TRUE(copy[2].is_number_float());
}

TEST(CommandJson, OptionalsPairsAndReals) {
    EXPECT_TRUE(json_from_opt_u32_pair(std::nullopt).is_null());
    EXPECT_EQ(kg::dump_compact(json_from_opt_u32_pair(std::pair<std::uint32_t, std::uint32_t>{3, 4})), "[3,4]");
    EXPECT_EQ(kg::dump_compact(json_from_opt_u16_pair(std::pair<std::uint16_t, std::uint16_t>{1, 2})), "[1,2]");
    EXPECT_TRUE(json_from_opt_string(std::nullopt).is_null());
    EXPECT_EQ(json_from_opt_str(std::string_view("x")), "x");
    EXPECT_EQ(kg::dump_compact(json_from_text_pair("a", "b")), R"(["a","b"])");
    // Quotes and backslashes are escaped, while the two UTF-8 bytes of the non-ASCII letter pass
    // through unchanged.
    EXPECT_EQ(json_write_quoted_str("say \"hi\" \\ \xC3\xA4"), "\"say \\\"hi\\\" \\\\ \xC3\xA4\"");
    const kg::Json six = json_from_six_reals({0.5f, 1.0f, NAN, 0.25f, 0.0f, -1.0f});
    EXPECT_EQ(json_value_text(six[0]), "0.5");
    // A NaN turns only its own element into null; the list keeps its places.
    EXPECT_TRUE(six[2].is_null());
}

// The template is given a type with nothing but `name`, so that member is all it may rely on.
struct Named {
    std::string name;
};

TEST(CommandJson, NamesContainIgnoringAsciiCase) {
    const std::vector<Named> a{{"Region"}};
    const std::vector<Named> b{{"Sales"}};
    const std::vector<Named> none;
    // The match is in the second list, so both lists must be searched.
    EXPECT_TRUE(names_contain_ci<Named>(a, b, "SALES"));
    EXPECT_TRUE(names_contain_ci<Named>(a, b, "sales"));
    // Only case is ignored; a trailing space makes a different name.
    EXPECT_FALSE(names_contain_ci<Named>(a, b, "Sales "));
    EXPECT_FALSE(names_contain_ci<Named>(none, none, "Sales"));
    const std::vector<double> finite{1.0, -2.0};
    const std::vector<double> with_nan{1.0, std::nan("")};
    EXPECT_FALSE(any_non_finite(finite, finite));
    EXPECT_TRUE(any_non_finite(finite, with_nan));
}

}  // namespace
}  // namespace kg::sheet::io
