// Reads a committed reference table of an independent spreadsheet
// (scripts/gen-function-reference.py) and checks every case: the result must
// match the table's expected column, numbers to the relative tolerance the
// row gives.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "components/functions/engineering/complex_text.h"
#include "components/functions/tests/test_support.h"

namespace kg::sheet::testing {

// Splits at sep outside braces and quotes.
inline std::vector<std::string> split_top(const std::string& text, char sep) {
    // Quotes and braces stay in the parts for the parsers to strip: "{1;2};3" split at ";" gives
    // "{1;2}" and "3". An empty input still yields one empty part.
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    bool quoted = false;
    for (char c : text) {
        // The quote state is updated first, so braces and separators inside a text neither change
        // the depth nor split.
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '{') ++depth;
        if (!quoted && c == '}') --depth;
        if (!quoted && depth == 0 && c == sep) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

// Strips spaces but not tabs; a string of spaces becomes empty.
inline std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A scalar written as in a formula: number, TRUE/FALSE, "text", error literal.
inline Value parse_scalar(const std::string& raw) {
    const std::string s = trimmed(raw);
    // Quoted "TRUE" still has its quotes here, so it falls through to the text branch.
    if (s == "TRUE" || s == "FALSE") return boolean(s == "TRUE");
    // The length test keeps a lone quote from wrapping size() - 2 around.
    if (s.size() >= 2 && s.front() == '"') return txt(s.substr(1, s.size() - 2));
    if (const auto error = parse_error_literal(s)) return err(*error);
    double x = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), x);
    // The whole string must be consumed: "12x" records a failure, and the 12 read so far is still
    // returned.
    EXPECT_TRUE(ec == std::errc() && end == s.data() + s.size()) << "unreadable value: " << s;
    return num(x);
}

// {a;b|c;d}: ";" between columns, "|" between rows.
inline Value parse_value(const std::string& raw) {
    const std::string s = trimmed(raw);
    if (s.empty() || s.front() != '{') return parse_scalar(s);
    std::vector<Value> cells;
    std::uint64_t rows = 0, cols = 0;
    for (const std::string& line : split_top(s.substr(1, s.size() - 2), '|')) {
        const auto items = split_top(line, ';');
        // The last row's width becomes the array's width, so rows must be equally long. {1;2|3;4}
        // gives 2 rows, 2 columns and four cells.
        cols = items.size();
        ++rows;
        for (const auto& item : items) cells.push_back(parse_scalar(item));
    }
    return arr(rows, cols, std::move(cells));
}

struct ReferenceCase {
    // Arguments and the expected result stay raw text until the check parses them; a tolerance of
    // 0 demands equal numbers.
    std::string function;
    std::string arguments;
    std::string expected;
    double tolerance = 0;
    std::string note;
};

inline std::vector<ReferenceCase> read_table(const std::string& path) {
    std::vector<ReferenceCase> cases;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        while (std::getline(stream, field, '\t')) fields.push_back(field);
        // Pads rows whose note is absent, so the indexing below stays in range. The third column
        // is not used, and the fifth must hold a number, because stod throws on empty text.
        fields.resize(6);
        cases.push_back({fields[0], fields[1], fields[3], std::stod(fields[4]), fields[5]});
    }
    return cases;
}

// The gap is measured against the larger magnitude, so with a tolerance below 1 an expected 0
// accepts nothing but 0. The equality test also lets equal infinities through.
inline bool numbers_agree(double got, double want, double tolerance) {
    if (got == want) return true;
    return std::fabs(got - want) <= tolerance * std::fmax(std::fabs(got), std::fabs(want));
}

// Compares element by element: numbers within the tolerance, all else exactly.
inline bool values_agree(const Value& got, const Value& want, double tolerance) {
    if (want.is_number()) return got.is_number() && numbers_agree(got.as_number(), want.as_number(), tolerance);
    if (want.is_array()) {
        if (!got.is_array()) return false;
        const Array& g = got.as_array();
        const Array& w = want.as_array();
        // Comparing the stored sizes as well as the shapes keeps the loop below within both
        // vectors.
        if (g.rows != w.rows || g.cols != w.cols || g.data.size() != w.data.size()) return false;
        for (std::size_t i = 0; i < w.data.size(); ++i)
            if (!values_agree(g.data[i], w.data[i], tolerance)) return false;
        return true;
    }
    if (show(got) == show(want)) return true;
    // Complex-number texts agree when both parts do, measured against the
    // modulus (the last of 15 written digits may differ).
    if (got.is_text() && want.is_text()) {
        const auto a = parse_complex_value(got);
        const auto b = parse_complex_value(want);
        // Texts that differ and are not both complex numbers end here as a mismatch.
        if (!a.ok() || !b.ok()) return false;
        // Scaling by the modulus lets a tiny part differ: with a real part of 3 and a tolerance of
        // 1e-12, imaginary parts of 0 and 1e-16 agree, which a comparison of that part alone would
        // reject.
        const double scale = std::fmax(std::hypot(a.value().re, a.value().im), std::hypot(b.value().re, b.value().im));
        return a.value().suffix == b.value().suffix &&
               std::fabs(a.value().re - b.value().re) <= tolerance * scale &&
               std::fabs(a.value().im - b.value().im) <= tolerance * scale;
    }
    return false;
}

// Runs every case of tests/data/<file> through the full call path.
inline void check_reference_table(const std::string& file) {
    const auto cases = read_table(std::string(KG_TEST_DATA_DIR) + "/" + file);
    // A missing or empty table fails here instead of passing with no cases. ASSERT leaves this
    // function, not the test that called it.
    ASSERT_FALSE(cases.empty()) << file;
    for (const ReferenceCase& c : cases) {
        std::vector<EvalArg> args;
        // Splitting empty text would give one blank part and so one omitted argument; the test
        // keeps a call without arguments truly empty. A blank between separators, as in "1;;3",
        // does become an omitted argument.
        if (!c.arguments.empty()) {
            for (const std::string& a : split_top(c.arguments, ';'))
                args.push_back(trimmed(a).empty() ? omitted() : typed(parse_value(a)));
        }
        const Value got = call(c.function, args);
        const Value want = parse_value(c.expected);
        EXPECT_TRUE(values_agree(got, want, c.tolerance))
            << c.function << "(" << c.arguments << "): got " << show(got) << ", want " << c.expected << " "
            << c.note;
    }
}

}  // namespace kg::sheet::testing
