// Ordinary inputs of the math, text and date functions against a table of
// results computed once by LibreOffice Calc (scripts/gen-calc-function-vectors.py).
// Rows whose note says "differs" hold this system's deliberate result.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// Keeps empty fields, including a last one; an empty line yields no fields at all.
std::vector<std::string> split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, sep)) out.push_back(field);
    // getline reports no field after a final separator, so "a," would yield one field without
    // this; with it the result is "a" and "".
    if (!line.empty() && line.back() == sep) out.emplace_back();
    return out;
}

// Turns \t and \n into tab and newline, and any other escaped character into itself, so a doubled
// backslash becomes one. A lone backslash at the end stays.
std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            // Advancing here consumes the escaped character, so the second of two backslashes
            // cannot start another escape.
            const char e = s[++i];
            out += e == 't' ? '\t' : e == 'n' ? '\n' : e;
        } else {
            out += s[i];
        }
    }
    return out;
}

// from_chars ignores the locale, so the decimal separator is a point on any machine. Its status is
// not looked at: text that does not start with a number gives 0.
double parse_number(const std::string& s) {
    double x = 0;
    std::from_chars(s.data(), s.data() + s.size(), x);
    return x;
}

// n:, s:, b:, e:, o: and a:<rows>x<cols>:<numbers> tokens.
EvalArg parse_arg(const std::string& token) {
    // A token needs its tag and colon even when nothing follows, as in "o:"; substr throws on
    // anything shorter than two characters.
    const std::string body = token.substr(2);
    switch (token[0]) {
        case 'n': return typed(num(parse_number(body)));
        case 's': return typed(txt(unescape(body)));
        case 'b': return typed(boolean(body == "TRUE"));
        case 'o': return omitted();
        case 'a': {
            // For a:2x3:1,2,3,4,5,6 the body has x at 1 and the colon at 3, so rows is "2", cols
            // is the one character between them, "3", and six cells follow.
            const std::size_t x = body.find('x');
            const std::size_t colon = body.find(':');
            const auto rows = static_cast<std::uint64_t>(parse_number(body.substr(0, x)));
            const auto cols = static_cast<std::uint64_t>(parse_number(body.substr(x + 1, colon - x - 1)));
            std::vector<Value> cells;
            for (const std::string& n : split(body.substr(colon + 1), ',')) cells.push_back(num(parse_number(n)));
            return typed(arr(rows, cols, std::move(cells)));
        }
        // The literal must be one that parse_error_literal recognises, because the result is
        // dereferenced without a test.
        default: return typed(err(*parse_error_literal(body)));
    }
}

// Numbers agree to 12 significant digits (the platform's elementary functions
// may differ from Calc's in the last bits); everything else exactly.
::testing::AssertionResult matches(const std::string& expected, const Value& actual) {
    const std::string body = expected.substr(2);
    bool ok = false;
    switch (expected[0]) {
        case 'n':
            if (actual.is_number()) {
                const double want = parse_number(body);
                const double got = actual.as_number();
                // Equality comes first so that equal infinities pass, as their difference is NaN.
                // For 250 the allowed gap is 2.5e-10; the 1e-300 floor keeps the bound above zero
                // when 0 is expected.
                ok = got == want || std::fabs(got - want) <= 1e-12 * std::fmax(std::fabs(want), 1e-300);
            }
            break;
        case 's': ok = actual.is_text() && actual.as_text() == unescape(body); break;
        case 'b': ok = actual.is_bool() && actual.as_bool() == (body == "TRUE"); break;
        // An expected "e:*" accepts any error, but still requires one.
        case 'e': ok = actual.is_error() && (body == "*" || cell_error_text(actual.as_error()) == body); break;
        default: break;
    }
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected << ", got " << show(actual);
}

// Columns are function, expected result, note, then one token per argument, so a row of three
// fields is a call without arguments. A short row stops the test, while a wrong result is recorded
// and the loop goes on.
TEST(CalcReference, OrdinaryInputsAgreeWithAnIndependentSpreadsheet) {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/calc_math_text_date.tsv");
    ASSERT_TRUE(in) << "missing reference table";
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> fields = split(line, '\t');
        ASSERT_GE(fields.size(), 3u) << line;
        std::vector<EvalArg> args;
        for (std::size_t i = 3; i < fields.size(); ++i) args.push_back(parse_arg(fields[i]));
        EXPECT_TRUE(matches(fields[1], call(fields[0], args))) << line;
        ++cases;
    }
    // A table with nothing but comments or blank lines would otherwise pass without checking
    // anything.
    EXPECT_GT(cases, 0);
}

}  // namespace
}  // namespace kg::sheet
