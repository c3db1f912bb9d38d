// Conditional formats and data validations in the JSON workbook: the rule,
// operator and threshold forms a reader accepts, and its faults.
#include <gtest/gtest.h>

#include "components/engine/tests/io_sheet_fixture.h"

namespace kg::sheet::io {
namespace {

using testing::expect_read;
using testing::read_sheet_with;
using testing::with_style;

// A conditional format over A1 holding `rule`.
std::string cond_format_list(const std::string& rule) {
    // The rule is joined in before with_style runs over the whole text, so a rule may use the `@S`
    // mark for its style.
    return with_style(R"([{"ranges": [[[0, 0], [0, 0]]], "rule": )" + rule + R"(, "priority": 1, "stop_if_true": false}])");
}

// Each read covers one liberty the reader allows: object or array form, optional operands, unknown
// keys, or free text where a fixed list might be expected.
TEST(IoCondFormats, RuleForms) {
    // The same Blanks rule is given twice, first with named keys at both levels and then as arrays
    // at both levels. An empty list of ranges is accepted in either.
    Sheet a = read_sheet_with("cond_formats", with_style(R"([{"ranges": [], "rule": {"Blanks": {"style": @S}}, "priority": 1, "stop_if_true": false}, [[], {"Blanks": [@S]}, 1, false]])"));
    ASSERT_EQ(a.cond_formats.size(), 2u);
    EXPECT_TRUE(a.cond_formats[0].ranges.empty());
    EXPECT_EQ(a.cond_formats[0].rule.kind, CfRuleKind::Blanks);
    EXPECT_EQ(a.cond_formats[1].rule.kind, CfRuleKind::Blanks);
    EXPECT_EQ(a.cond_formats[1].priority, 1u);

    // Between is accepted without its second operand, so code that uses the rule can't count on
    // `b` being set.
    Sheet b = read_sheet_with("cond_formats", cond_format_list(R"({"CellIs": {"op": "Between", "a": "1", "style": @S}})"));
    EXPECT_EQ(b.cond_formats.at(0).rule.op, CfOperator::Between);
    EXPECT_EQ(b.cond_formats.at(0).rule.b, std::nullopt);
    // The operator is written as `{"Equal": null}`, which equals the bare name. In the array form
    // the unused second operand keeps its place as null, because the style has to be the fourth
    // element.
    Sheet c = read_sheet_with("cond_formats", cond_format_list(R"({"CellIs": [{"Equal": null}, "1", null, @S]})"));
    EXPECT_EQ(c.cond_formats.at(0).rule.op, CfOperator::Equal);

    // The bounds mix a bare name with an object holding a value, the integer 10 is read as 10.0,
    // and the unknown key `x` is skipped along with its array.
    Sheet d = read_sheet_with("cond_formats", cond_format_list(R"({"DataBar": {"min": "Min", "max": {"Number": 10}, "color": {"Rgb": 255}, "gradient": true, "show_value": false, "x": [1]}})"));
    const CfRule& bar = d.cond_formats.at(0).rule;
    EXPECT_EQ(bar.min.kind, CfValue::Kind::Min);
    EXPECT_EQ(bar.max.kind, CfValue::Kind::Number);
    EXPECT_EQ(bar.max.number, 10.0);
    EXPECT_FALSE(bar.show_value);

    // The set name is kept as text and not checked against a list, nor is the number of thresholds
    // tied to it.
    Sheet e = read_sheet_with("cond_formats", cond_format_list(R"({"IconSet": {"set": "7Stars", "thresholds": [{"Min": null}, {"Percent": 33}, {"Percentile": 66.5}, {"Formula": "$A$1"}], "reverse": true, "show_value": true}})"));
    const CfRule& icons = e.cond_formats.at(0).rule;
    EXPECT_EQ(icons.set, "7Stars");
    ASSERT_EQ(icons.thresholds.size(), 4u);
    EXPECT_EQ(icons.thresholds[0].kind, CfValue::Kind::Min);
    EXPECT_EQ(icons.thresholds[2].number, 66.5);
    EXPECT_EQ(icons.thresholds[3].formula, "$A$1");

    // A color scale with no stops is accepted, so later code must cope with an empty list.
    Sheet f = read_sheet_with("cond_formats", cond_format_list(R"({"ColorScale": {"stops": []}})"));
    EXPECT_TRUE(f.cond_formats.at(0).rule.stops.empty());
    Sheet g = read_sheet_with("cond_formats", cond_format_list(R"({"TimePeriod": {"period": "nextYear", "style": @S}})"));
    EXPECT_EQ(g.cond_formats.at(0).rule.period, "nextYear");
    // 255 is the largest value the field holds; the fault cases show 256 being refused.
    Sheet h = read_sheet_with("cond_formats", cond_format_list(R"({"AboveAverage": {"below": true, "equal": false, "std_dev": 255, "style": @S}})"));
    EXPECT_EQ(h.cond_formats.at(0).rule.std_dev, 255);
}

// The checks cover both levels of a rule: the outer object, which names the kind, and the fields
// inside it, which follow stricter or looser rules of their own.
TEST(IoCondFormats, RuleFaults) {
    const std::string rules =
        "one of `CellIs`, `Expression`, `ContainsText`, `NotContainsText`, `BeginsWith`, `EndsWith`, `Blanks`, "
        "`NoBlanks`, `Errors`, `NoErrors`, `Duplicate`, `Unique`, `Top10`, `AboveAverage`, `TimePeriod`, "
        "`ColorScale`, `DataBar`, `IconSet`";
    struct Case { std::string value; std::string want; };
    // The object that names a kind may hold one key, so an added `x` is a fault there, while
    // inside the body an unknown key is skipped; the Expression case with `note` expects no fault.
    // A null `b` counts as given, so a second `b` is a duplicate. When both `bottom` and `style`
    // are absent from Top10, `bottom` is named. For `[[]]`, column 3 is the bracket that closes
    // the inner array.
    const Case cases[] = {
        {cond_format_list(R"({"CellIs": ["Equal", "1"]})"),
         "invalid length 2, expected struct variant CfRule::CellIs with 4 elements"},
        {cond_format_list(R"({"Blanks": []})"), "invalid length 0, expected struct variant CfRule::Blanks with 1 element"},
        {cond_format_list(R"({"CellIs": {"op": {"Equal": 1}, "a": "1", "style": @S}})"),
         "invalid type: integer `1`, expected unit"},
        {cond_format_list(R"({"CellIs": {"op": "Equal", "a": "1", "b": null, "b": "2", "style": @S}})"), "duplicate field `b`"},
        {cond_format_list(R"("Blanks")"), "invalid type: unit variant, expected struct variant"},
        {cond_format_list(R"({"Blanks": {"style": @S}, "x": 1})"), "expected value"},
        {cond_format_list(R"({"cellIs": {}})"), "unknown variant `cellIs`, expected " + rules},
        {cond_format_list(R"({"Top10": {"bottom": true, "percent": false, "rank": 3}})"), "missing field `style`"},
        {cond_format_list(R"({"Top10": {"percent": false, "rank": 3}})"), "missing field `bottom`"},
        {cond_format_list(R"({"Blanks": {"style": null}})"), "invalid type: null, expected struct Style"},
        {cond_format_list(R"({"AboveAverage": {"below": true, "equal": false, "std_dev": 256, "style": @S}})"),
         "invalid value: integer `256`, expected u8"},
        {cond_format_list(R"({"ColorScale": {"stops": [{"Min": null}]}})"),
         "invalid type: map, expected a tuple of size 2"},
        {cond_format_list(R"({"ColorScale": {"stops": [["Min"]]}})"), "invalid length 1, expected a tuple of size 2"},
        {cond_format_list(R"({"DataBar": {"min": "Number", "max": "Max", "color": "Auto", "gradient": true, "show_value": true}})"),
         "invalid type: unit variant, expected newtype variant"},
        {cond_format_list(R"({"DataBar": {"min": "Least", "max": "Max", "color": "Auto", "gradient": true, "show_value": true}})"),
         "unknown variant `Least`, expected one of `Min`, `Max`, `Number`, `Percent`, `Percentile`, `Formula`"},
        {cond_format_list(R"({"Expression": {"formula": "A1>0", "style": @S, "note": {"a": [1]}}})"), ""},
        {with_style(R"([{"ranges": [], "rule": {"Blanks": [@S]}, "priority": -1, "stop_if_true": false}])"),
         "invalid value: integer `-1`, expected u32"},
        {"[[]]", "invalid length 0, expected struct CondFormat with 4 elements at line 1 column 3"},
        {R"([{"ranges": []}])", "missing field `rule`"},
    };
    for (const Case& c : cases) expect_read("cond_formats", c.value, c.want);
}

// A validation object with every key; `f2` and `extra` go in as written.
std::string validation_object(const std::string& f2, const std::string& kind = R"("List")", const std::string& extra = "") {
    // `f2` and `extra` bring their own leading commas. `extra` is placed before `show_error`, so a
    // case that passes that key there makes the built-in one the duplicate.
    return R"({"ranges": [[[0, 0], [9, 0]]], "kind": )" + kind + R"(, "op": "Between", "f1": "\"a,b\"")" + f2 +
           R"(, "allow_blank": true, "in_cell_dropdown": true, "input_title": "", "input_message": "", "show_input": true, "error_title": "", "error_message": "", "error_style": "Warning")" +
           extra + R"(, "show_error": true})";
}

TEST(IoCondFormats, Validations) {
    // The second operand is absent, null and set in turn, and the first two both read as unset.
    // The kind is given as a bare name and as `{"List": null}`, and the unknown `note` is skipped
    // with its nested contents.
    Sheet a = read_sheet_with("validations", "[" + validation_object("") + ", " + validation_object(R"(, "f2": null)", R"({"List": null})") + ", " +
                                                 validation_object(R"(, "f2": "9")", R"("Whole")", R"(, "note": [1, {"a": 2}])") + "]");
    ASSERT_EQ(a.validations.size(), 3u);
    EXPECT_EQ(a.validations[0].f2, std::nullopt);
    EXPECT_EQ(a.validations[1].kind, ValidationKind::List);
    // The JSON escapes are undone, but the quotes they stand for belong to the operand, so the
    // model holds them too.
    EXPECT_EQ(a.validations[0].f1, "\"a,b\"");
    EXPECT_EQ(a.validations[2].f2, "9");
    EXPECT_EQ(a.validations[2].error_style, ValidationErrorStyle::Warning);
    // Fourteen of the 15 positions are given and the last is left off; with thirteen the read
    // fails, as the first case below shows.
    Sheet b = read_sheet_with("validations",
                              R"([[[], "Any", "Equal", "", null, false, false, "", "", false, "", "", "Stop", false]])");
    ASSERT_EQ(b.validations.size(), 1u);
    EXPECT_TRUE(b.validations[0].ranges.empty());

    struct Case { std::string value; std::string want; };
    // Column 76 is the bracket that closes the short array, counted from the first character of
    // the value. The last case passes a second `op` through the `f2` argument. Its value `Above`
    // is no known operator, yet the message is about the duplicate, so the key is checked before
    // its value is read.
    const Case cases[] = {
        {R"([[[], "Any", "Equal", "", null, false, false, "", "", false, "", "", "Stop"]])",
         "invalid length 13, expected struct Validation with 15 elements at line 1 column 76"},
        {"[" + validation_object("", R"("list")") + "]",
         "unknown variant `list`, expected one of `Any`, `Whole`, `Decimal`, `List`, `Date`, `Time`, `TextLength`, `Custom`"},
        {"[" + validation_object("", R"("List")", R"(, "show_error": false)") + "]", "duplicate field `show_error`"},
        {R"([{"ranges": [], "kind": "Any", "op": "Equal", "f1": "", "allow_blank": true, "in_cell_dropdown": true, "input_title": "", "input_message": "", "show_input": true, "error_title": "", "error_message": "", "error_style": "Stop"}])",
         "missing field `show_error`"},
        {"[" + validation_object(R"(, "op": "Above")") + "]", "duplicate field `op`"},
    };
    for (const Case& c : cases) expect_read("validations", c.value, c.want);
}

}  // namespace
}  // namespace kg::sheet::io
