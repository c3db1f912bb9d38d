// The JSON text layer: float forms, string escapes, layout, and the reader's
// error texts with their positions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "components/engine/io/json_reader.h"
#include "components/engine/io/json_writer.h"
#include "components/engine/io/reader_parts.h"
#include "components/engine/io/workbook_json.h"

namespace kg::sheet::io {
namespace {

// Formats with the writer that matches T. A float must not reach append_f64: widened to double,
// 0.1f is 0.10000000149011612, and those extra digits would be printed.
template <class T>
std::string format_real(T x) {
    std::string s;
    if constexpr (std::is_same_v<T, float>) append_f32(s, x);
    else append_f64(s, x);
    return s;
}

TEST(IoJsonText, DoubleForms) {
    struct Case { double x; const char* text; };
    const Case cases[] = {
        {64.0, "64.0"}, {0.0, "0.0"}, {-0.0, "-0.0"}, {1e20, "1e+20"}, {1e16, "1e+16"},
        {9999999999999998.0, "9999999999999998.0"}, {2.5e-7, "2.5e-7"}, {0.00001, "0.00001"},
        {0.1, "0.1"}, {-1.5, "-1.5"}, {123456.789, "123456.789"}, {1.2345e300, "1.2345e+300"},
        {std::numeric_limits<double>::quiet_NaN(), "null"}, {INFINITY, "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_real(c.x), c.text) << c.text;
}

TEST(IoJsonText, FloatForms) {
    struct Case { float x; const char* text; };
    const Case cases[] = {
        {64.0f, "64.0"}, {0.1f, "0.1"}, {10.1f, "10.1"}, {0.7f, "0.7"}, {1e13f, "1e+13"},
        {1e12f, "1000000000000.0"}, {0.000001f, "0.000001"}, {1e-7f, "1e-7"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_real(c.x), c.text) << c.text;
}

TEST(IoJsonText, StringEscapes) {
    std::string out;
    append_json_string(out, "a\nb\"c\\d/\x01\x7f\xc3\xa9\t");
    EXPECT_EQ(out, "\"a\\nb\\\"c\\\\d/\\u0001\x7f\xc3\xa9\\t\"");
}

// Members and elements each take a line, indented two spaces per level, while empty containers
// stay closed on one line as {} or []. The writer places commas and line breaks itself; the calls
// give only structure and values.
TEST(IoJsonText, PrettyLayout) {
    std::string out;
    JsonWriter w(out);
    w.begin_object();
    w.key("a");
    w.begin_array();
    w.u64(1);
    w.begin_object();
    w.end_object();
    w.end_array();
    w.key("b");
    w.begin_array();
    w.end_array();
    w.end_object();
    EXPECT_EQ(out, "{\n  \"a\": [\n    1,\n    {}\n  ],\n  \"b\": []\n}");
}

// Reads one CellRef from the text, giving the error text or "ok r c".
std::string cell_ref_result(std::string_view text) {
    JsonReader r(text);
    CellRef c;
    // finish runs only after a successful read and rejects anything but whitespace after the
    // value. Both steps report through the same reader, so one error text serves either failure.
    if (!read_cell_ref(r, c) || !r.finish()) return r.error().text();
    return "ok " + std::to_string(c.row) + " " + std::to_string(c.col);
}

// A record may be an object with its keys in any order or an array in field order. Unknown keys
// are skipped, but their values must still be valid JSON, as the tru and 1e999 cases show. Row
// 4000000000 is accepted because the reader checks only the u32 range, not the sheet's size.
// Columns count from 1 and usually name the last byte consumed: 4294967296 starts at column 9 and
// is reported at 18. A sequence in place of a number is reported at column 8, before its bracket
// is consumed.
TEST(IoJsonReader, RecordForms) {
    struct Case { const char* text; const char* want; };
    const Case cases[] = {
        {R"({"row": 7, "col": 3})", "ok 7 3"},
        {R"({"col": 3, "row": 7})", "ok 7 3"},
        {"[7, 3]", "ok 7 3"},
        {" \n\t[7,3]\r\n ", "ok 7 3"},
        {R"({"row": 4000000000, "col": 0})", "ok 4000000000 0"},
        {R"({"\u006eame": 1, "Name": [[[]]], "row": 1, "col": 2})", "ok 1 2"},
        {"", "EOF while parsing a value at line 1 column 0"},
        {"\xef\xbb\xbf[1,2]", "expected value at line 1 column 1"},
        {"[1,2] [3]", "trailing characters at line 1 column 7"},
        {R"({"row": 4294967296, "col": 0})", "invalid value: integer `4294967296`, expected u32 at line 1 column 18"},
        {R"({"row": -1, "col": 0})", "invalid value: integer `-1`, expected u32 at line 1 column 10"},
        {R"({"row": 1.0, "col": 0})", "invalid type: floating point `1.0`, expected u32 at line 1 column 11"},
        {R"({"row": "1", "col": 0})", "invalid type: string \"1\", expected u32 at line 1 column 11"},
        {R"({"row": [1], "col": 0})", "invalid type: sequence, expected u32 at line 1 column 8"},
        {R"({"row": 01, "col": 0})", "invalid number at line 1 column 10"},
        {R"({"row": +1, "col": 0})", "expected value at line 1 column 9"},
        {R"({"row": 1})", "missing field `col` at line 1 column 10"},
        {R"({})", "missing field `row` at line 1 column 2"},
        {R"({"row": 1, "row": 2, "col": 0})", "duplicate field `row` at line 1 column 17"},
        {"[7]", "invalid length 1, expected struct CellRef with 2 elements at line 1 column 3"},
        {"[7, 3, 4]", "trailing characters at line 1 column 8"},
        {"[7, 3,]", "trailing comma at line 1 column 7"},
        {R"({"row": 1, "col": 2,})", "trailing comma at line 1 column 21"},
        {R"({"row" 1})", "expected `:` at line 1 column 8"},
        {R"({"row": 1 "col": 2})", "expected `,` or `}` at line 1 column 11"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"{row: 1}", "key must be a string at line 1 column 2"},
        {"[1,", "EOF while parsing a value at line 1 column 3"},
        {"[1", "EOF while parsing a list at line 1 column 2"},
        {"{\"row\": 1", "EOF while parsing an object at line 1 column 9"},
        {"{\"ro", "EOF while parsing a string at line 1 column 4"},
        {"{\"x\": tru, \"row\": 1, \"col\": 2}", "expected ident at line 1 column 10"},
        {"{\"x\": \"\\q\"}", "invalid escape at line 1 column 9"},
        {"{\"x\": \"\\udc00\"}", "lone leading surrogate in hex escape at line 1 column 13"},
        {"{\"x\": 1e999}", "number out of range at line 1 column 11"},
        {"\"x\"", "invalid type: string \"x\", expected struct CellRef at line 1 column 3"},
        {"{\n  \"\xc3\xa9\": 1,\n  \"row\": x}", "expected value at line 3 column 10"},
    };
    for (const Case& c : cases) EXPECT_EQ(cell_ref_result(c.text), c.want) << c.text;
}

TEST(IoJsonReader, StringsInRecords) {
    struct Case { const char* text; const char* want; };
    const Case cases[] = {
        {"[\"a\\u00e9\\ud83d\\ude00\\n\", \"\\/\"]", "a\xc3\xa9\xf0\x9f\x98\x80\n|/"},
        {"[\"a\x01\", \"\"]", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 4"},
        {"[\"\xff\", \"\"]", "invalid unicode code point at line 1 column 3"},
        {"[\"\\ud83d\", \"\"]", "unexpected end of hex escape at line 1 column 9"},
    };
    for (const Case& c : cases) {
        JsonReader r(c.text);
        std::string a, b;
        std::string got;
        // The callbacks run in element order, each consuming one string. Joining the results with
        // | keeps the boundary between them visible in the comparison.
        if (r.read_pair([&] { return r.read_string(a); }, [&] { return r.read_string(b); }) && r.finish())
            got = a + "|" + b;
        else
            got = r.error().text();
        EXPECT_EQ(got, c.want) << c.text;
    }
}

TEST(IoJsonReader, DepthLimit) {
    // Builds depth opening brackets followed by as many closing ones, so nested(2) is [[]].
    auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
    };
    // Lists of lists: 127 levels read, 128 do not.
    auto read_nested = [](JsonReader& r, auto& self) -> bool { return r.read_list([&] { return self(r, self); }); };
    // Stays in scope for both readers below. The limit trips on the 128th opening bracket, which
    // is why the error names column 128 and no closing bracket is reached.
    const std::string ok_text = nested(127), deep_text = nested(128);
    {
        JsonReader r(ok_text);
        // The lambda is handed to itself because a lambda cannot call itself by name. Each level
        // of the text uses one level of C++ recursion.
        EXPECT_TRUE(read_nested(r, read_nested) && r.finish()) << r.error().text();
    }
    {
        JsonReader r(deep_text);
        EXPECT_FALSE(read_nested(r, read_nested));
        EXPECT_EQ(r.error().text(), "recursion limit exceeded at line 1 column 128");
    }
    // An unknown key's value is skipped at any depth.
    std::string deep = "{\"x\": " + nested(100000) + ", \"row\": 1, \"col\": 2}";
    // The skipped value does not count towards the 127 levels. Row and col follow it, so the
    // result is right only if the skip ends exactly at the matching bracket.
    EXPECT_EQ(cell_ref_result(deep), "ok 1 2");
}

// A variant without data is written as its name or as an object with a null value. Variants with
// data need an object with exactly one key, so a second key fails at the comma, column 10 in the
// Rgb and Auto case. Names are case-sensitive.
TEST(IoJsonReader, EnumerationErrors) {
    struct Case { const char* text; const char* want; };
    const Case cases[] = {
        {R"("Auto")", "ok"},
        {R"({"Auto": null})", "ok"},
        {R"({"Rgb": 255})", "ok"},
        {R"({"Theme": [4, -250]})", "ok"},
        {R"("auto")", "unknown variant `auto`, expected one of `Auto`, `Rgb`, `Theme` at line 1 column 6"},
        {R"("Rgb")", "invalid type: unit variant, expected newtype variant at line 1 column 5"},
        {R"({"Theme": [4]})", "invalid length 1, expected tuple variant Color::Theme with 2 elements at line 1 column 13"},
        {R"({"Theme": [4, -250, 0]})", "trailing characters at line 1 column 21"},
        {R"({"Auto": true})", "invalid type: boolean `true`, expected unit at line 1 column 13"},
        {R"({})", "expected value at line 1 column 2"},
        {R"({"Rgb": 1, "Auto": null})", "expected value at line 1 column 10"},
        {"7", "expected value at line 1 column 1"},
    };
    for (const Case& c : cases) {
        JsonReader r(c.text);
        Color col;
        // && binds tighter than ?:, so "ok" requires both the read and the finish to succeed.
        std::string got = read_color(r, col) && r.finish() ? "ok" : r.error().text();
        EXPECT_EQ(got, c.want) << c.text;
    }
}

// Integer keys are quoted but follow the JSON number rules inside the quotes: a leading zero, a
// trailing space and a minus sign are all refused. An empty map is valid and never calls the
// callback.
TEST(IoJsonReader, IntegerMapKeys) {
    struct Case { const char* text; const char* want; };
    const Case cases[] = {
        {R"({"7": 1, "12": 2})", "7=1 12=2 "},
        {R"({"07": 1})", "invalid number at line 1 column 4"},
        {R"({"x7": 1})", "invalid value: expected key to be a number in quotes at line 1 column 3"},
        {R"({"7 ": 1})", "expected `\"` at line 1 column 4"},
        {R"({"-1": 1})", "invalid value: integer `-1`, expected u32 at line 1 column 4"},
        {R"({})", ""},
        {R"({"7": 1,})", "trailing comma at line 1 column 9"},
        {R"({"7": 1 "8": 2})", "expected `,` or `}` at line 1 column 9"},
        {R"({"7": 1)", "EOF while parsing an object at line 1 column 7"},
    };
    for (const Case& c : cases) {
        JsonReader r(c.text);
        std::string got;
        // The callback receives the parsed key and must consume the value itself; returning false
        // stops the map. Keys are limited to 32 bits here, values to 64.
        bool ok = r.read_index_map(UINT32_MAX, "u32", [&](std::uint64_t k) {
            std::uint64_t v = 0;
            if (!r.read_u64(v, UINT64_MAX, "u64")) return false;
            got += std::to_string(k) + "=" + std::to_string(v) + " ";
            return true;
        });
        // Entries read before a failure are already in got, as with {"7": 1,}, which appends "7=1
        // " before the trailing comma is found. The error text replaces them.
        if (!ok || !r.finish()) got = r.error().text();
        EXPECT_EQ(got, c.want) << c.text;
    }
}

}  // namespace
}  // namespace kg::sheet::io
