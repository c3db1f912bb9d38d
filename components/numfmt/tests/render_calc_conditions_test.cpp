// Conditional number formats against a table Calc wrote once
// (scripts/gen-calc-conditional-formats.py): which section a value takes and
// whether it keeps its minus. Rows where this system shows another text than
// Calc carry ours and the reason.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/numfmt/format_render.h"

namespace kg::sheet {
namespace {

std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

// "n:<number>" or "s:<text>".
Value value_of(const std::string& field) {
    if (field.rfind("s:", 0) == 0) return Value::text(field.substr(2));
    EXPECT_EQ(field.rfind("n:", 0), 0u) << "unreadable value " << field;
    return Value::number(std::strtod(field.c_str() + 2, nullptr));
}

TEST(RenderCalcConditions, EachRowShowsItsExpectedText) {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/calc_conditional_formats.tsv");
    ASSERT_TRUE(in) << "missing table calc_conditional_formats.tsv";
    std::string line;
    bool any = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = fields_of(line);
        ASSERT_EQ(f.size(), 5u) << line;
        const std::string& code = f[0];
        const std::string& calc = f[2];
        const std::string& expected = f[3];
        const std::string& reason = f[4];
        // A departure from Calc always says why.
        EXPECT_EQ(expected != calc, !reason.empty()) << line;
        const FormattedText shown = format_value(value_of(f[1]), *compile_number_format(code), DateSystem::D1900);
        EXPECT_EQ(shown.text, expected) << "code " << code << "  value " << f[1] << "  Calc " << calc;
        any = true;
    }
    EXPECT_TRUE(any) << "the table holds no row";
}

}  // namespace
}  // namespace kg::sheet
