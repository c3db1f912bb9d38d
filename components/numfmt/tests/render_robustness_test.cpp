// Every code text compiles and every value renders: codes stitched together
// from meaningful and broken pieces (unclosed quotes and brackets, stray
// escapes, invalid UTF-8) never crash, and a value that cannot be shown
// always says so the same way.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "components/numfmt/format_render.h"

namespace kg::sheet {
namespace {

TEST(RenderRobustness, ArbitraryCodesAndValues) {
    const char* pieces[] = {"0", "#", "?", ".", ",", "%", "E+", "e-", "E", "/", "1", "6", "*", "\\", "_",
                            "\"", "[", "]", "[Red]", "[>5]", "[<=-1]", "[h]", "[mm]", "[ss]", "y", "m",
                            "d", "h", "s", "AM/PM", "A/P", "@", "General", ";", " ", "-", "$", "\u20AC",
                            "(", ")", ":", "[$\u20AC-407]", "[Color7]", "00", "/16", "/0", "\xff", "\xe2\x82"};
    const double values[] = {0,      -0.0,   1,        -1,          0.5,     1.25,  -1.25,
                             1e-300, 1e300,  -1e300,   1.7976931348623157e308, 5e-324,
                             45658.5, 2958465.99999, 2958466, -0.004, 1e15, 3.14159265};
    std::mt19937 rng(20261216);
    for (int it = 0; it < 2000; ++it) {
        std::string code;
        const int n = static_cast<int>(rng() % 12);
        for (int k = 0; k < n; ++k) code += pieces[rng() % std::size(pieces)];
        const NumberFormatPtr format = compile_number_format(code);
        ASSERT_LE(format->sections.size(), 4u) << code;
        for (double v : values) {
            const FormattedText r = format_value(Value::number(v), *format, DateSystem::D1900);
            if (r.overflow) {
                EXPECT_EQ(r.text, "########") << code;
            }
            EXPECT_LT(r.text.size(), 4096u) << code;
            const auto by_code = format_value_by_code_text(Value::number(v), code, DateSystem::D1904);
            if (!by_code.ok()) {
                EXPECT_TRUE(by_code.error() == CellError::Value) << code;
            }
        }
        EXPECT_FALSE(format_value(Value::text("abc"), *format, DateSystem::D1900).is_number);
    }
}

}  // namespace
}  // namespace kg::sheet
