// Numbers through number sections: rounding, digits, grouping, scaling,
// scientific forms, fractions, section choice, minus signs, colours, fills.
#include <string>

#include <gtest/gtest.h>

#include "components/numfmt/format_render.h"
#include "components/numfmt/section_render.h"

namespace kg::sheet {
namespace {

FormattedText render_number(const std::string& code, double x) {
    return format_value(Value::number(x), *compile_number_format(code), DateSystem::D1900);
}

struct Case {
    const char* code;
    double x;
    const char* text;
};

void expect_all(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(render_number(c.code, c.x).text, c.text) << "code " << c.code << "  x " << c.x;
    }
}

TEST(RenderNumbers, RoundsDecimallyOnFifteenDigits) {
    expect_all({
        {"0.00", 1.005, "1.01"},  // 1.00500000000000 to 15 digits, then half up
        {"0.00", 2.675, "2.68"},
        {"0.00", -0.004, "0.00"},  // every shown digit zero: no minus
        {"0.00;(0.00)", -0.004, "(0.00)"},
        {"0", 0.5, "1"},
        {"0", 2.5, "3"},
        {"0.0", 999.96, "1000.0"},
        {"0", 1234567890123455, "1234567890123450"},  // an exact tie keeps 15 digits unrounded
        {"0.000", 1.0 / 3, "0.333"},
    });
}

TEST(RenderNumbers, DigitPlaceholdersAndGrouping) {
    expect_all({
        {"#,##0", 1234567.5, "1,234,568"},
        {"#,##0", 1234567, "1,234,567"},
        {"#,##0", 0, "0"},
        {"#,##0.00", 0, "0.00"},
        {"#,###", 0, ""},
        {"#,###", 0.4, ""},
        {".00", 12.5, "12.50"},
        {"#.##", 0.5, ".5"},
        {"0.#", 1, "1."},
        {"0.0#", 1.5, "1.5"},
        {"0.??", 1.5, "1.5 "},
        {"???0", 5, "   5"},
        {"0000", 12, "0012"},
        {"0,000", 5, "0,005"},
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,.00", 1234567.891, "1234.57"},  // a comma before the point scales
        {"00-00", 1234, "12-34"},
        {"0.0,0", 1.25, "1.2,5"},
        {",0", 5, ",5"},
        {"\"x\"", 5, "x"},
        {"\"x\"", -5, "-x"},
    });
}

TEST(RenderNumbers, LiteralAndEscapedCharacters) {
    expect_all({
        {"\"$\"#,##0", 1234, "$1,234"},
        {"0\\ \\k\\g", 5, "5 kg"},
        {"0_)", 5, "5 "},
        {"(0)", 5, "(5)"},
        {"0 \"a;b\"", 5, "5 a;b"},
        {"0\\;0", 12, "1;2"},
        {"\\0\\.0", 7, "0.7"},      // escaped marks are text, not placeholders
        {"[$\u20AC-407] 0.00", 3.5, "\u20AC 3.50"},
        {"[$-409]0", 3, "3"},
        {"0 \"unclosed", 3, "3 unclosed"},
        {"0]", 3, "3]"},
        {"[0", 3, "[3"},
        {"0 Kr", 3, "3 Kr"},
    });
}

TEST(RenderNumbers, PercentAndTrailingCommaScaling) {
    expect_all({
        {"#,##0,", 1234567, "1,235"},
        {"0.0,,", 123456789, "123.5"},
        {"0%", 0.125, "13%"},
        {"0.0%%", 0.5, "5000.0%%"},
        {"0,%", 1234, "123%"},
    });
}

TEST(RenderNumbers, ScalingIsCapped) {
    // At most 110 thousands and 20 hundreds are applied.
    EXPECT_EQ(render_number("0" + std::string(150, ','), 1e300).text, "0");
    EXPECT_EQ(render_number("0" + std::string(30, '%'), 1).text, "1" + std::string(40, '0') + std::string(30, '%'));
    EXPECT_EQ(render_number("0%", 1e307).text.size(), 310u);  // the largest finite double, not "inf"
}

TEST(RenderNumbers, ScientificAndEngineering) {
    expect_all({
        {"0.00E+00", 12345, "1.23E+04"},
        {"0.00E+00", 0, "0.00E+00"},
        {"0.00E+00", 0.00012, "1.20E-04"},
        {"0.00E+00", 5, "5.00E+00"},
        {"0.00E+00", -12345, "-1.23E+04"},
        {"##0.0E+0", 12345, "12.3E+3"},
        {"##0.0E+0", 0.00012, "120.0E-6"},
        {"##0.0E+0", 999999, "1.0E+6"},  // rounding carries into a fourth digit
        {"0.0E-0", 12345, "1.2E4"},
        {"0.0E-0", 0.00012, "1.2E-4"},
        {"0.00E+00%", 0.5, "5.00E-01%"},
        {"0E+0", 9.6, "1E+1"},
        {"0.0e+0", 1e100, "1.0e+100"},
        {"0.00E+#", 5, "5.00E+0"},
    });
}

TEST(RenderNumbers, Fractions) {
    expect_all({
        {"# ?\?/?\?", 1.25, "1  1/4 "},
        {"# ?/8", 1.25, "1 2/8"},
        {"# ?/?", 0.5, " 1/2"},
        {"# ?/?", 3, "3    "},
        {"# ?/?", 0, "0    "},
        {"?/?", 1.25, "5/4"},
        {"?/?", 0, "0/1"},
        {"# ?/?", -1.5, "-1 1/2"},
        {"# ?/?", 0.333, " 1/3"},
        {"# ?\?/?\?", 3.14159265, "3 14/99"},  // the semiconvergent 14/99 beats 1/7
        {"# ?\?\?/?\?\?", 3.14159265, "3  16/113"},
        {"# ?/4", 2.9, "3    "},  // 0.9 * 4 rounds to 4: carried into the integer
        {"0 0/0", 3, "3 0/1"},
        {"# ?/00", 0.5, " 1/02"},
        {"# ?/16", 0.03, "0     "},  // 0.48/16 rounds to 0: a whole number, the rest blanked
        {"?/1000000000000", 0.5, "500000000/1000000000"},  // fixed denominators are capped
        {"?/16", 1e30, "16000000000000000000000000000000/16"},  // numerators beyond 64 bits
    });
    EXPECT_EQ(render_number("?/?", 1e300).text, "1" + std::string(300, '0') + "/1");
    // The closest fraction with a one-digit denominator.
    EXPECT_EQ(render_number("?/?", 0.15).text, "1/7");
}

TEST(RenderNumbers, SectionChoiceAndConditions) {
    const std::string three = "[<0]\"neg\";[>0]\"pos\";\"zero\"";
    expect_all({
        {three.c_str(), -1, "neg"},
        {three.c_str(), 1, "pos"},
        {three.c_str(), 0, "zero"},
        {"[>100]0", 50, "50"},  // one section whose condition fails: General
        {"[>100]0.0", 500, "500.0"},
        {"[>100]0;0.0", 50, "50.0"},
        {"[>100]0.0;[<0]0.00", 5, "5"},  // both conditions fail and only two sections: General
        {"[>100]0.0;[<0]0.00;0.000", 5, "5.000"},
        {"0;[<5]0.0", 2, "2.0"},
        // A section only negative numbers reach shows |x|, its minus written
        // as literal text; one that zero or positive numbers share keeps the
        // minus.
        {"0;0", -5, "5"},
        {"[<0]0;0", -7.25, "7"},
        {"[<=0]0;0", -7.25, "-7"},
        {"[>0]0;0", -3, "-3"},
        {"[>=-1]0;0", -2, "2"},
        {"[<5]0.0;0", -2, "-2.0"},
        {"[<1000]0;0.0,\"k\"", -7.25, "-7"},
        {"[<1000]0;0.0,\"k\"", -0.004, "0"},  // every shown digit zero: no minus
        {"[>=1000]0.0;0", -7.25, "-7"},
        {"[>=1000000]0.0,,\"M\";[>=1000]0.0,\"K\";0", -5000, "-5000"},
        {"[>5]0;[<-5]0;0", -7, "7"},
        {"[>5]0;[>-5]0;0", -3, "-3"},
        {"0", -5, "-5"},
        {"0;-0;\"zero\"", 0, "zero"},
        {"0;(0);\"-\";@", -5, "(5)"},
        {"@;0", 5, "5"},   // a text section in a numeric slot shows the General text
        {"@;0", -5, "5"},
        {"General", -5, "-5"},
        {"\"n=\"General", -1234567.891, "-n=1234567.89"},
        {"General;General", -1234567.891, "1234567.891"},
        {"", 0.1 + 0.2, "0.3"},
        {"General", 1e15, "1E+15"},
        {"General", 123456789012, "1.23457E+11"},
        {"General", 1234567890123455, "1.23457E+15"},
    });
}

TEST(RenderNumbers, ColoursFillsAndFlags) {
    const auto red = render_number("0;[Red]-0", -5);
    EXPECT_EQ(red.text, "-5");
    ASSERT_TRUE(red.color);
    EXPECT_EQ(red.color->name(), "Red");
    EXPECT_TRUE(red.is_number);
    EXPECT_FALSE(red.overflow);
    EXPECT_FALSE(render_number("0;[Red]-0", 5).color);

    const auto fill = render_number("*-0", -5);
    EXPECT_EQ(fill.text, "-5");
    EXPECT_EQ(fill.fill, (FormatFill{"-", 1}));  // the minus moves the fill position
    const auto accounting = render_number("_(* #,##0_);_(* (#,##0);_(* \"-\"_)", -1234);
    EXPECT_EQ(accounting.text, " (1,234)");
    EXPECT_EQ(accounting.fill, (FormatFill{" ", 1}));
    EXPECT_EQ(render_number("_(* #,##0_);_(* (#,##0);_(* \"-\"_)", 0).text, " - ");
    EXPECT_EQ(render_number("0*\u00B7", 5).fill, (FormatFill{"\u00B7", 1}));

    EXPECT_FALSE(render_number("General", 5).color);
    EXPECT_EQ(format_value(Value::number(std::numeric_limits<double>::infinity()),
                           *compile_number_format("0"), DateSystem::D1900).text, "#NUM!");
}

TEST(RenderNumbers, FillIntegerPlaceholders) {
    struct PCase { std::string placeholders; const char* digits; bool grouping; bool force; std::string joined; };
    const PCase cases[] = {
        {"###0", "1234567", true, false, "1,234,567"},
        {"###0", "", true, false, "0"},
        {"####", "", true, false, ""},
        {"####", "", true, true, "0"},
        {"???0", "5", false, false, "   5"},
        {"0000", "5", true, false, "0,005"},
        {"#", "123456", false, false, "123456"},
    };
    for (const PCase& c : cases) {
        std::string joined;
        for (const auto& piece : fill_integer_placeholders(c.placeholders, c.digits, c.grouping, c.force)) joined += piece;
        EXPECT_EQ(joined, c.joined) << c.placeholders << " " << c.digits;
    }
}

}  // namespace
}  // namespace kg::sheet
