/*
 * Checks the JSON form in which conditional formats cross the link, by writing a format with
 * cond_format_to_link_json and reading it with cond_format_from_link_json. One CellIs fixture
 * serves all three tests: the first sends it out and back, the other two alter single parts of its
 * JSON and see whether the reader accepts them. A refusal is an empty result. The last test also
 * builds a data bar, whose threshold carries a number.
 */
#include <gtest/gtest.h>

#include "apps/korvagraph-data/pptx_host/cond_format_link.h"

namespace kg::data::pptx {
namespace {

sheet::CondFormat greater_than_five() {
    sheet::CondFormat format;
    // Corners are zero-based, row before column, and both ends count: {1, 1} is B2 and {8, 3} is
    // row 9 of column D, hence "B2:D9".
    format.ranges = {sheet::RangeRef{{1, 1}, {8, 3}}};
    format.rule.kind = sheet::CfRuleKind::CellIs;
    format.rule.op = sheet::CfOperator::Greater;
    format.rule.a = "5";
    format.rule.style.font.bold = true;
    format.priority = 3;
    return format;
}

TEST(CondFormatLink, GoesOutWithA1RangesAndComesBack) {
    const auto out = cond_format_to_link_json(greater_than_five());
    ASSERT_TRUE(out);
    EXPECT_EQ((*out)["ranges"], Json::parse(R"(["B2:D9"])"));
    EXPECT_EQ((*out)["priority"], 3);
    EXPECT_TRUE((*out)["rule"].contains("CellIs"));
    const auto back = cond_format_from_link_json(*out);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ranges, greater_than_five().ranges);
    EXPECT_EQ(back->rule.op, sheet::CfOperator::Greater);
    EXPECT_EQ(back->rule.a, "5");
    // The fixture leaves the second operand unset, so it must come back unset too.
    EXPECT_FALSE(back->rule.b);
    EXPECT_TRUE(back->rule.style.font.bold);

    // Whole columns and rows go out as letters or numbers alone.
    sheet::CondFormat wide = greater_than_five();
    // Zero-based with both ends included: columns 0 to 2 are A:C, rows 2 to 4 are 3:5. Writing
    // "A:C" does not mean it can be read back; RangeTexts expects the reader to refuse it.
    wide.ranges = {sheet::RangeRef::whole_columns(0, 2), sheet::RangeRef::whole_rows(2, 4)};
    EXPECT_EQ((*cond_format_to_link_json(wide))["ranges"], Json::parse(R"(["A:C","3:5"])"));
}

TEST(CondFormatLink, RangeTexts) {
    const Json good = *cond_format_to_link_json(greater_than_five());
    struct Case {
        Json ranges;
        std::optional<std::vector<sheet::RangeRef>> read;  // none: refused
    };
    const std::vector<Case> cases = {
        {Json::parse(R"(["$D$9:B2"])"), std::vector{sheet::RangeRef{{1, 1}, {8, 3}}}},  // put in order
        {Json::parse(R"(["C3"])"), std::vector{sheet::RangeRef{{2, 2}, {2, 2}}}},
        {Json::parse(R"(["B2:C3:Z9"])"), std::vector{sheet::RangeRef{{1, 1}, {2, 2}}}},  // a third part ignored
        {Json::array(), std::vector<sheet::RangeRef>{}},                                 // no range at all
        {Json::parse(R"(["b2:c3"])"), std::nullopt},                                     // lower case
        {Json::parse(R"(["B2:"])"), std::nullopt},                                       // an empty part
        {Json::parse(R"(["A:C"])"), std::nullopt},                                       // whole columns
        {Json::parse(R"([5])"), std::nullopt},
        {Json("B2"), std::nullopt},
    };
    for (const Case& c : cases) {
        // Only the ranges differ from a record known to read, so a refusal can come from nothing
        // else.
        Json value = good;
        value["ranges"] = c.ranges;
        const auto read = cond_format_from_link_json(value);
        // Stops at a mismatch, which also makes *c.read below valid whenever read holds a value.
        ASSERT_EQ(read.has_value(), c.read.has_value()) << c.ranges.dump();
        if (read) {
            EXPECT_EQ(read->ranges, *c.read) << c.ranges.dump();
        }
    }
}

TEST(CondFormatLink, RecordsAndVariants) {
    const Json good = *cond_format_to_link_json(greater_than_five());
    Json no_priority = good;
    no_priority.erase("priority");
    EXPECT_FALSE(cond_format_from_link_json(no_priority));
    Json extra = good;
    extra["future"] = Json{{"x", 1}};
    EXPECT_TRUE(cond_format_from_link_json(extra));
    Json array_body = good;
    array_body["rule"]["CellIs"] = Json::array();
    EXPECT_FALSE(cond_format_from_link_json(array_body));
    EXPECT_FALSE(cond_format_from_link_json(Json::array()));

    // An operator by its bare name or as a one-key object with null.
    Json one_key = good;
    // The fixture's operator is Greater, so reading Between proves the replaced value was used.
    one_key["rule"]["CellIs"]["op"] = Json{{"Between", nullptr}};
    ASSERT_TRUE(cond_format_from_link_json(one_key));
    EXPECT_EQ(cond_format_from_link_json(one_key)->rule.op, sheet::CfOperator::Between);

    // A data bar's thresholds: "Number" needs its number.
    sheet::CondFormat bar;
    bar.ranges = {sheet::RangeRef{{0, 0}, {3, 0}}};
    bar.rule.kind = sheet::CfRuleKind::DataBar;
    bar.rule.min = sheet::CfValue{sheet::CfValue::Kind::Number, 5, {}};
    Json bar_json = *cond_format_to_link_json(bar);
    // Overwrites whatever the writer produced, so the reader is tested against this exact shape.
    bar_json["rule"]["DataBar"]["min"] = Json{{"Number", 5}};
    const auto read = cond_format_from_link_json(bar_json);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rule.min.kind, sheet::CfValue::Kind::Number);
    EXPECT_EQ(read->rule.min.number, 5.0);
    // Unlike an operator, the bare name is not enough here.
    bar_json["rule"]["DataBar"]["min"] = "Number";
    EXPECT_FALSE(cond_format_from_link_json(bar_json));
}

}  // namespace
}  // namespace kg::data::pptx
