// Number formats: presets, explicit codes, the one-click codes and the
// decimal steps derived from the active cell.
#include <gtest/gtest.h>

#include "components/engine/cmd/format/format_commands.h"
#include "components/engine/cmd/format/tests/format_support.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;
using fmttest::style_at;

// Runs number-format commands through an engine and reads the resulting code back from a cell, and
// calls the two decimal-step functions directly with a code and a step of 1 or -1. The command
// tests each start from a new book, so nothing carries over between tests, though rows within one
// test do share their book. The direct tests split the work: adjust_decimals takes whole codes,
// and General together with a cell value, while adjust_format_section_decimals takes one section.
constexpr const char* kAccounting = R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))";
constexpr const char* kComma = R"(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))";

TEST(NumberFormats, PresetsCodesAndOneClickFormats) {
    struct Case {
        const char* command;
        const char* args;
        const char* code;
    };
    const Case cases[] = {
        {"home.numberFormat", R"({"format":"Percentage","code":"0.0"})", "0.0"},
        {"home.numberFormat", R"({"format":"Percentage"})", "0.00%"},
        {"home.numberFormat", R"({"format":"percentage"})", "percentage"},
        {"home.numberFormat", R"({"format":"Comma"})", kComma},
        {"home.numberFormat", R"({"format":"Long Date"})", "[$-F800]dddd, mmmm dd, yyyy"},
        {"home.numberFormat", R"({"format":"Currency"})", R"("$"#,##0.00)"},
        {"home.numberFormat", R"({"code":""})", ""},
        {"home.accounting", R"({"symbol":"€"})", kAccounting},
        {"home.percent", "{}", "0%"},
        {"home.comma", "{}", kComma},
    };
    Engine engine = engine_with_new_book();
    // The rows share one engine and name no range, so each overwrites the format the previous one
    // left on A1. That gives the empty-code row its meaning: it follows Currency and must replace
    // it.
    for (const Case& c : cases) {
        ASSERT_TRUE(run(engine, c.command, c.args).ok()) << c.command << c.args;
        EXPECT_EQ(style_at(engine, "A1").number_format(), c.code) << c.command << c.args;
    }
    // Most rows compare against these constants or literals, so the lengths pin the constants
    // themselves. They differ by 9: three sections each hold a three-character "$".
    EXPECT_EQ(std::string(kAccounting).size(), 58u);
    EXPECT_EQ(std::string(kComma).size(), 49u);
    EXPECT_EQ(error_text(run(engine, "home.numberFormat", R"({"format":3})")),
              "invalid parameters for `home.numberFormat`: missing `format` or `code`");
}

TEST(NumberFormats, DecimalStepsOfCodes) {
    struct Case {
        const char* code;
        int step;
        const char* result;
    };
    const Case cases[] = {
        {"0.00", 1, "0.000"},
        {"0.00", -1, "0.0"},
        {"0.0", -1, "0"},
        {"0", -1, "0"},
        {"#,##0", 1, "#,##0.0"},
        {"0%", 1, "0.0%"},
        {"0.0%", -1, "0%"},
        {"0.00E+00", 1, "0.000E+00"},
        {"#,##0.00;[Red]-#,##0.00", 1, "#,##0.000;[Red]-#,##0.000"},
        {kAccounting, 1, R"(_("$"* #,##0.000_);_("$"* \(#,##0.000\);_("$"* "-"??.0_);_(@_))"},
        {kAccounting, -1, R"(_("$"* #,##0.0_);_("$"* \(#,##0.0\);_("$"* "-"??_);_(@_))"},
        {R"("0.0"0)", 1, R"("0.0"0.0)"},
        {"[$-F400]h:mm:ss AM/PM", 1, "[$-F400]h:mm:ss AM/PM"},
        {"@", 1, "@"},
        {"0.0;;", 1, "0.00;;"},
    };
    for (const Case& c : cases) EXPECT_EQ(adjust_decimals(c.code, Value(), c.step), c.result) << c.code << " " << c.step;

    struct General {
        Value value;
        int step;
        const char* result;
    };
    // General has no decimals of its own, so the value supplies them: 1.25 shows two, giving three
    // going up and one going down. Empty and text values count as none.
    const General general[] = {
        {Value::number(1.25), 1, "0.000"}, {Value::number(1.25), -1, "0.0"}, {Value(), 1, "0.0"},
        {Value::number(3), 1, "0.0"},      {Value::number(2.5), -1, "0"},     {Value::text("abc"), 1, "0.0"},
        {Value::number(1.5e20), 1, "0.000000"},
    };
    for (const General& g : general) EXPECT_EQ(adjust_decimals("General", g.value, g.step), g.result) << g.result;
}

TEST(NumberFormats, TheActiveCellDecidesTheStep) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "range.setValues", R"({"range":"A1","values":[[3]]})").ok());
    ASSERT_TRUE(run(engine, "home.numberFormat", R"({"range":"B1:C1","code":"0.0000"})").ok());
    // A1 is General and holds 3, so its step up is "0.0", and B1 and C1 get that same code.
    // Stepped from their own "0.0000" they would end with five decimals.
    fmttest::select(engine, "A1:C1", "A1");
    ASSERT_TRUE(run(engine, "home.increaseDecimal").ok());
    for (const char* at : {"A1", "B1", "C1"}) EXPECT_EQ(style_at(engine, at).number_format(), "0.0") << at;
}

}  // namespace
}  // namespace kg::sheet

namespace kg::sheet {
namespace {

TEST(NumberFormats, DecimalStepOfOneSection) {
    struct Case {
        const char* section;
        const char* up;
        const char* down;
    };
    // Stepping down from "0.0" drops the point as well, and "0" is the floor. The [Red] prefix and
    // the quoted "n0.0" pass through untouched.
    const Case cases[] = {
        {"0.00", "0.000", "0.0"},
        {"0.0", "0.00", "0"},
        {"0", "0.0", "0"},
        {"#,##0", "#,##0.0", "#,##0"},
        {"0.0%", "0.00%", "0%"},
        {"0.00E+00", "0.000E+00", "0.0E+00"},
        {"[Red]0.00", "[Red]0.000", "[Red]0.0"},
        {"\"n0.0\" 0", "\"n0.0\" 0.0", "\"n0.0\" 0"},
        {"@", "@", "@"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(adjust_format_section_decimals(c.section, 1), c.up) << c.section;
        EXPECT_EQ(adjust_format_section_decimals(c.section, -1), c.down) << c.section;
    }
}

}  // namespace
}  // namespace kg::sheet
