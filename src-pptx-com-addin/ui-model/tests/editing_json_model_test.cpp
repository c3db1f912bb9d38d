#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

#include "src-pptx-com-addin/ui-model/editing/element_ids.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin {
namespace {

using testing::J;

TEST(EditingJson, ArrayStepsAreUnsignedDecimalsOnly) {
    const Json list = J("[10, 20]");
    struct Case {
        const char* step;
        const char* expected;  // nullptr: none
    } cases[] = {
        {"+1", "20"}, {"01", "20"}, {"00000000000000000000001", "20"}, {"0", "10"},
        {"-1", nullptr}, {"1.0", nullptr}, {" 1", nullptr}, {"", nullptr}, {"+", nullptr},
        {"2", nullptr}, {"99999999999999999999", nullptr}, {"length", nullptr},
    };
    for (const Case& c : cases) {
        const Json* v = json_child_by_segment(&list, c.step);
        if (!c.expected) {
            EXPECT_EQ(v, nullptr) << c.step;
        } else {
            ASSERT_NE(v, nullptr) << c.step;
            EXPECT_EQ(*v, J(c.expected)) << c.step;
        }
    }
    const Json object = J(R"({"0": "key", "a": {"b": 1}})");
    EXPECT_EQ(*json_child_by_segment(&object, "0"), "key");
    EXPECT_EQ(json_child_by_segment(&object["a"]["b"], "x"), nullptr);
    EXPECT_EQ(json_child_by_segment(nullptr, "a"), nullptr);
    // A trailing dot is a last, empty step that finds nothing.
    EXPECT_EQ(json_child_by_path(&object, "a."), nullptr);
    EXPECT_EQ(*json_child_by_path(&object, "a.b"), 1);
}

TEST(EditingJson, SplitKeepsEmptySteps) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(split_path_segments("a.b", '.'), (V{"a", "b"}));
    EXPECT_EQ(split_path_segments("a..b", '.'), (V{"a", "", "b"}));
    EXPECT_EQ(split_path_segments("a.", '.'), (V{"a", ""}));
    EXPECT_EQ(split_path_segments("", '.'), (V{""}));
}

TEST(EditingJson, IntegerTextsAreReadLeniently) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
        const char* normal;
    } cases[] = {
        {"\xE3\x80\x80" "42", 42, "42"}, {"42 ", 42, "42"}, {"12px", 12, "12"}, {"3.9", 3, "3"},
        {"1e5", 1, "1"}, {" 007", 7, "7"}, {"-0", 0, "0"}, {"+12abc", 12, "12"}, {"-5", -5, "-5"},
        {"", std::nullopt, "NaN"}, {" ", std::nullopt, "NaN"}, {"-x", std::nullopt, "NaN"},
        {"- 3", std::nullopt, "NaN"}, {"+", std::nullopt, "NaN"},
        {"9223372036854775807", INT64_MAX, "9223372036854775807"},
        {"9223372036854775808", std::nullopt, "NaN"}, {"-9223372036854775808", std::nullopt, "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_int_text(c.text), c.value) << c.text;
        EXPECT_EQ(normalize_int_text(c.text), c.normal) << c.text;
    }
    EXPECT_EQ(parse_int_text(std::nullopt), std::nullopt);
    EXPECT_EQ(normalize_int_text(std::nullopt), "NaN");
}

TEST(EditingJson, EqualityCopiesAndTruthiness) {
    EXPECT_TRUE(json_value_eq_model(J(R"({"a": 1})"), J(R"({"a": 1})")));
    EXPECT_FALSE(json_value_eq_model(J("[1]"), J("[1.0]")));
    EXPECT_FALSE(json_value_eq_model(J(R"("1")"), J("1")));
    EXPECT_TRUE(json_value_eq_model(J("0.0"), J("-0.0")));
    EXPECT_TRUE(json_value_eq_model(Json(5), J("5")));  // built and parsed integers are one representation

    Json odd = J(R"({"a": [1, 2.5]})");
    odd["a"].push_back(std::numeric_limits<double>::infinity());
    EXPECT_TRUE(json_value_eq_model(to_json_value_model(odd), J(R"({"a": [1, 2.5, null]})")));

    struct Case {
        const char* value;
        bool truthy;
    } cases[] = {{"null", false}, {"false", false}, {"true", true}, {"0", false}, {"-0.0", false}, {"2", true},
                 {R"("")", false}, {R"("0")", true}, {"[]", true}, {"{}", true}};
    for (const Case& c : cases) EXPECT_EQ(json_is_truthy(J(c.value)), c.truthy) << c.value;
    EXPECT_FALSE(json_is_truthy(Json(std::nan(""))));
    EXPECT_FALSE(json_is_truthy(nullptr));
    EXPECT_EQ(trim_whitespace_and_bom("\xEF\xBB\xBF a b\xE3\x80\x80"), "a b");
}

TEST(ElementIds, IndicesOutOfIds) {
    EXPECT_EQ(waterfall_connector_indices({"waterfallConnector-3", "waterfallConnector-x", "waterfallConnector",
                                           "waterfallConnector--4", "waterfallConnector-"}),
              (std::vector<std::int64_t>{3, -4}));

    const auto parts = line_point_id_parts({"linePoint-2", "linePoint-2-7", "linePoint-9-9"});
    ASSERT_TRUE(parts);
    EXPECT_EQ(*parts, (std::pair<std::string, std::string>{"2", "7"}));
    EXPECT_FALSE(line_point_id_parts({"linePoint-2", "bar-1-2"}));

    using L = LabelIdIndices;
    EXPECT_EQ(label_id_indices({"bar-0", "dataLabel-1-total"}, LabelIdKind::data_label, false),
              (L{1, kTotalLabelIndex}));
    EXPECT_EQ(label_id_indices({"dataLabel-4"}, LabelIdKind::data_label, false), (L{4, std::nullopt}));
    EXPECT_EQ(label_id_indices({"dataLabel-4"}, LabelIdKind::data_label, true), (L{4, 0}));
    EXPECT_EQ(label_id_indices({"dataLabel-a-2"}, LabelIdKind::data_label, false), (L{0, 2}));
    EXPECT_EQ(label_id_indices({"totalLabel-3-1-9"}, LabelIdKind::total_label, false), (L{3, 1}));
    EXPECT_EQ(label_id_indices({"dataLabel-1-2"}, LabelIdKind::total_label, false), std::nullopt);

    EXPECT_EQ(id_number_suffixes({"bar-5", "legend", "bar-0"}, false), (std::vector<std::int64_t>{5, 0}));
    EXPECT_EQ(id_number_suffixes({"bar-5", "legend", "bar-0"}, true), (std::vector<std::int64_t>{5}));
    EXPECT_EQ(id_number_suffixes({"x--2", "x-+", "x-", "x-99999999999999999999"}, false),
              (std::vector<std::int64_t>{2}));

    const auto pair = id_part_pair({"a-b", "linePoint-0-3", "linePoint-1-4"},
                                   [](std::string_view s, std::string_view) { return s == "1"; });
    ASSERT_TRUE(pair);
    EXPECT_EQ(*pair, (std::pair<std::string, std::string>{"1", "4"}));

    EXPECT_EQ(integer_values({J("1"), J("2.5"), J("-3"), J(R"("4")"), J("18446744073709551615")}),
              (std::vector<std::int64_t>{1, -3}));
}

TEST(ElementIds, RgbComponents) {
    using C = std::vector<RgbComponent>;
    EXPECT_EQ(rgb_component_values(" 12 , 34 , 56)"), (C{12u, 34u, 56u}));
    EXPECT_EQ(rgb_component_values("1,2"), (C{1u, 2u}));
    EXPECT_EQ(rgb_component_values("1,2 ),3"), (C{1u, ComponentError::invalid_digit, 3u}));
    EXPECT_EQ(rgb_component_values(",-1,4294967296,9"),
              (C{ComponentError::empty, ComponentError::invalid_digit, ComponentError::overflow}));
    EXPECT_EQ(rgb_component_values("+7,+,x"), (C{7u, ComponentError::invalid_digit, ComponentError::invalid_digit}));
}

}  // namespace
}  // namespace kg::addin
