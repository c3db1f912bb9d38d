// Conditional-format rules as in-memory JSON values: the same form the
// workbook file writes, with literal checks of the operand, threshold and
// style-less forms.
#include <gtest/gtest.h>

#include <cmath>

#include "components/engine/io/cond_format_values.h"
#include "components/engine/io/workbook_json.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet::io {
namespace {

// `number` and `formula` are set whatever the kind, so a caller can leave a value in a field its
// kind does not use and check that it is ignored.
CfValue threshold(CfValue::Kind kind, double number = 0, std::string formula = "") {
    CfValue v;
    v.kind = kind;
    v.number = number;
    v.formula = std::move(formula);
    return v;
}

// Every operand is filled, including those the kind has no use for. A converter that let a foreign
// field through would then differ from the expected form instead of hiding behind a default.
CfRule rule_of_kind(CfRuleKind kind) {
    CfRule rule;
    rule.kind = kind;
    rule.op = CfOperator::Between;
    rule.a = "1";
    rule.b = "=$B$1";
    rule.formula = "A1>2";
    rule.text = "x";
    rule.rank = 7;
    rule.std_dev = 2;
    rule.period = "last7Days";
    // The stops mix a kind without a value, one with a number and one with a formula, so a single
    // color scale covers the three shapes a threshold can take.
    rule.stops = {{threshold(CfValue::Kind::Min), Color::from_rgb(0xFF0000)},
                  {threshold(CfValue::Kind::Percentile, 50.0), Color::from_rgb(0x00FF00)},
                  {threshold(CfValue::Kind::Formula, 0, "$C$1"), Color::from_rgb(0x0000FF)}};
    rule.min = threshold(CfValue::Kind::Number, 2.5);
    rule.max = threshold(CfValue::Kind::Max);
    rule.color = Color::from_rgb(0x638EC6);
    rule.set = "3Arrows";
    rule.thresholds = {threshold(CfValue::Kind::Percent, 33.0), threshold(CfValue::Kind::Percent, 67.0)};
    rule.reverse = true;
    rule.style.font.bold = true;
    rule.style.font.size = 12.5f;
    return rule;
}

// The rule as the file writes it, read back as a JSON value.
kg::Json file_form(const CfRule& rule) {
    // The rule goes through the real writer and is cut out of the parsed text, so the expected
    // value follows the file format and is not a second copy of it. EXPECT is used because ASSERT
    // can't be used in a function that returns a value.
    Workbook wb = new_workbook();
    CondFormat cf;
    cf.ranges = {RangeRef{{0, 0}, {3, 0}}};
    cf.rule = rule;
    wb.sheet_mut(0)->cond_formats.push_back(cf);
    auto text = write_workbook_json(wb);
    EXPECT_TRUE(text.ok());
    // A failed write is parsed as `null`, so the failed result is never dereferenced.
    auto parsed = kg::parse_json(text.ok() ? *text : std::string("null"));
    EXPECT_TRUE(parsed.ok());
    return (*parsed)["sheets"][0]["cond_formats"][0]["rule"];
}

TEST(IoCondFormatValues, EveryRuleKindMatchesTheFileForm) {
    // The loop counts through the enum's values, which holds as long as they run without gaps from
    // 0 and IconSet is the last. A kind added after it would go untested.
    for (int k = 0; k <= static_cast<int>(CfRuleKind::IconSet); ++k) {
        const CfRule rule = rule_of_kind(static_cast<CfRuleKind>(k));
        EXPECT_EQ(cf_rule_to_json(rule), file_form(rule)) << k;
    }
}

TEST(IoCondFormatValues, OperandsThresholdsAndStyleLessRules) {
    CfRule greater = rule_of_kind(CfRuleKind::CellIs);
    greater.op = CfOperator::Greater;
    // Without a second operand the key is still written, with null as its value.
    greater.b.reset();
    const kg::Json g = cf_rule_to_json(greater);
    EXPECT_EQ(g["CellIs"]["op"], "Greater");
    EXPECT_TRUE(g["CellIs"]["b"].is_null());
    EXPECT_EQ(cf_rule_to_json(rule_of_kind(CfRuleKind::CellIs))["CellIs"]["b"], "=$B$1");

    // The rule does have a bold 12.5-point style set, so this proves these three kinds leave it
    // out. The object's single key is the kind, hence begin() for its body.
    for (CfRuleKind kind : {CfRuleKind::ColorScale, CfRuleKind::DataBar, CfRuleKind::IconSet}) {
        const kg::Json j = cf_rule_to_json(rule_of_kind(kind));
        EXPECT_FALSE(j.begin()->contains("style")) << j.begin().key();
    }
    const kg::Json blanks = cf_rule_to_json(rule_of_kind(CfRuleKind::Blanks));
    // Blanks writes its style and nothing else, although rank, text and the other fields are
    // filled.
    ASSERT_EQ(blanks["Blanks"].size(), 1u);
    EXPECT_EQ(blanks["Blanks"]["style"]["font"]["bold"], true);

    struct Case {
        CfValue value;
        const char* json;
    };
    // Min and Max are bare names and drop the number: Max with 4.0 is still `"Max"`. The other
    // kinds wrap their value in an object, a whole number keeps its `.0`, and NaN becomes null.
    const Case cases[] = {
        {threshold(CfValue::Kind::Percentile, 90.0), R"({"Percentile":90.0})"},
        {threshold(CfValue::Kind::Min), R"("Min")"},
        {threshold(CfValue::Kind::Max, 4.0), R"("Max")"},
        {threshold(CfValue::Kind::Number, -1.5), R"({"Number":-1.5})"},
        {threshold(CfValue::Kind::Percent, NAN), R"({"Percent":null})"},
        {threshold(CfValue::Kind::Formula, 0, "=$A$1*2"), R"({"Formula":"=$A$1*2"})"},
    };
    for (const Case& c : cases) EXPECT_EQ(kg::dump_compact(cf_value_kind_to_json(c.value)), c.json);
    EXPECT_EQ(cf_operator_to_json(CfOperator::LessOrEqual), "LessOrEqual");
}

}  // namespace
}  // namespace kg::sheet::io
