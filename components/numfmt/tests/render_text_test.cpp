// Texts, truth values, errors and arrays through formats, and formatting by a
// code text (the TEXT worksheet function).
#include <string>

#include <gtest/gtest.h>

#include "components/numfmt/format_render.h"

namespace kg::sheet {
namespace {

FormattedText render_value(const Value& v, const std::string& code) {
    return format_value(v, *compile_number_format(code), DateSystem::D1900);
}

std::string text_of(const Value& v, const std::string& code) {
    const auto r = format_value_by_code_text(v, code, DateSystem::D1900);
    return r.ok() ? r.value() : "error " + std::string(cell_error_text(r.error()));
}

TEST(RenderText, TextSections) {
    struct Case { const char* code; const char* text; const char* shown; } cases[] = {
        {"@\" units\"", "5", "5 units"},
        {"0.00", "abc", "abc"},                 // no text section: unchanged
        {"0;0;0", "abc", "abc"},
        {"0;0;0;\"[\"@\"]\"", "abc", "[abc]"},  // a fourth section is for text
        {"0;0;0;0", "abc", "0"},               // whatever it contains
        {"@@", "ab", "abab"},
        {"\"Name: \"@*.", "x", "Name: x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(render_value(Value::text(c.text), c.code).text, c.shown) << c.code;
    }
    const FormattedText colored = render_value(Value::text("x"), "0;[Magenta]@");
    EXPECT_EQ(colored.color->name(), "Magenta");
    EXPECT_FALSE(colored.is_number);
    const FormattedText filled = render_value(Value::text("ab"), "@*-");
    EXPECT_EQ(filled.fill, (FormatFill{"-", 2}));
}

TEST(RenderText, OtherValueKinds) {
    EXPECT_EQ(render_value(Value::boolean(true), "0.00;@\"!\"").text, "TRUE");  // unformatted
    EXPECT_EQ(render_value(Value::error(CellError::Div0), "0.00").text, "#DIV/0!");
    EXPECT_EQ(render_value(Value(), "0.00").text, "");
    EXPECT_EQ(render_value(Value::array(Array{1, 2, {Value::number(1.5), Value::number(2)}}), "0.00").text, "1.50");
    EXPECT_EQ(render_value(Value::array(Array{}), "0.00").text, "");
    EXPECT_EQ(render_value(Value::array(Array{1, 1, {Value::array(Array{1, 1, {Value::number(1)}})}}), "0").text, "");
    EXPECT_FALSE(render_value(Value::boolean(true), "[Red]@").color);
}

TEST(RenderText, FormatByCodeText) {
    struct Case { Value value; std::string code; std::string text; } cases[] = {
        {Value::boolean(true), "@@", "TRUETRUE"},
        {Value::boolean(false), "0", "FALSE"},
        {Value::text("12"), "0.0", "12.0"},
        {Value::text("15%"), "0.000", "0.150"},       // texts read as a user would type them
        {Value::text("1/15/2024"), "yyyy-mm-dd", "2024-01-15"},
        {Value::text("abc"), "0.0;@\"!\"", "abc!"},
        {Value::number(1), "", ""},
        {Value(), "0.00", "0.00"},
        {Value::number(1234.5), "#,##0.00 [Red]", "1,234.50 "},
        {Value::number(-1), "yyyy", "error #VALUE!"},    // a date that cannot be shown
        {Value::number(1), "*x0", "1"},                 // a fill adds no character
        {Value::error(CellError::NA), "0", "error #N/A"},
        {Value::array(Array{1, 1, {Value::number(0.25)}}), "0%", "25%"},
        {Value::array(Array{1, 1, {Value::array(Array{1, 1, {Value::number(1)}})}}), "0", "error #VALUE!"},
        {Value::number(std::numeric_limits<double>::infinity()), "0", "error #NUM!"},
        {Value::number(1), std::string(256, '0'), "error #VALUE!"},
        {Value::number(1), std::string(255, '0'), std::string(254, '0') + "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(text_of(c.value, c.code), c.text) << c.code;
}

}  // namespace
}  // namespace kg::sheet
