/*
 * Pins down the TOML reader on which the configuration editor rests. Accepted documents go through
 * toml_document_value, which parses with read_toml and turns the tree into JSON, and are compared
 * as compact text; refused ones must give an exact message with its position. The last two tests
 * call read_toml directly, for its limits on size and nesting and for the line numbers in its
 * nodes, which toml_edit.cpp uses to cut and insert lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/json.h"
#include "components/kg-mcp-connect/toml_edit.h"
#include "components/kg-mcp-connect/toml_read.h"

namespace kg::mcp::test {
namespace {

TEST(TomlReading, DocumentsAsValues) {
    const struct {
        const char* label;
        std::string text;
        // Compact JSON with its keys sorted, so the order of the pairs in the TOML text is not
        // checked.
        const char* json;
    } cases[] = {
        {"tables, dotted keys, sub-tables before their parent",
         "top = 1\n[a.b.c]\nx = 1\n[a]\nd.e = 2 # comment\n\"q.k\".'l' = 3\n[a.b]\ny = 4\n",
         R"({"a":{"b":{"c":{"x":1},"y":4},"d":{"e":2},"q.k":{"l":3}},"top":1})"},
        {"a sub-table under a table dotted keys made",
         "[fruit]\napple.color = \"red\"\n[fruit.apple.texture]\nsmooth = true\n",
         R"({"fruit":{"apple":{"color":"red","texture":{"smooth":true}}}})"},
        {"arrays of tables and their sub-tables",
         "[[p]]\nn = 1\n[p.sub]\nk = 1\n[[p]]\nn = 2\n[[p.list]]\nm = 3\n",
         R"({"p":[{"n":1,"sub":{"k":1}},{"list":[{"m":3}],"n":2}]})"},
        {"inline tables and arrays over lines, with comments and a trailing comma",
         "i = { a.b = 1, c = [ 1, { d = 'x' } ], e = {} }\narr = [ # one\n  1,\n\n  [2, \"3\"], # two\n]\n",
         R"({"arr":[1,[2,"3"]],"i":{"a":{"b":1},"c":[1,{"d":"x"}],"e":{}}})"},
        {"the four string forms",
         "b = \"t\\tq\\\"\\\\ \\u00e9\\U0001F600\"\nl = 'C:\\x\\'\n"
         "mb = \"\"\"\nfirst\\\n   \n   second \\\r\n  \"\"\"\nml = '''\nraw \\n''''\nq = \"\"\"\"\"x\"\"\"\"\"\n",
         "{\"b\":\"t\\tq\\\"\\\\ \u00e9\U0001F600\",\"l\":\"C:\\\\x\\\\\",\"mb\":\"firstsecond \","
         "\"ml\":\"raw \\\\n'\",\"q\":\"\\\"\\\"x\\\"\\\"\"}"},
        {"integers", "d = +1_000\nn = -17\nz = -0\nh = 0xDEAD_beef\no = 0o755\nb = 0b1010\nbig = -9223372036854775808\n",
         R"({"b":10,"big":-9223372036854775808,"d":1000,"h":3735928559,"n":-17,"o":493,"z":0})"},
        {"floats, infinity and NaN without a JSON form",
         "f = 3.14\ne = -2E-2\ng = 6.626e34\nu = 9_224.5_1\ni = -inf\nn = nan\nzero = +0.0\n",
         R"({"e":-0.02,"f":3.14,"g":6.626e+34,"i":null,"n":null,"u":9224.51,"zero":0.0})"},
        {"booleans and dates as written",
         "t = true\nf = false\nodt = 1979-05-27T07:32:00.5-07:00\nsp = 1979-05-27 07:32:00Z\nld = 2024-02-29\n"
         "lt = 00:32:00.999\n",
         R"({"f":false,"ld":"2024-02-29","lt":"00:32:00.999","odt":"1979-05-27T07:32:00.5-07:00","sp":"1979-05-27 07:32:00Z","t":true})"},
        {"a byte-order mark, CRLF lines (line feeds in strings), an empty quoted key",
         "\xEF\xBB\xBF\"\" = 1\r\n[t]\r\nm = \"\"\"\r\na\r\nb\"\"\"\r\n\r\n", R"({"":1,"t":{"m":"a\nb"}})"},
    };
    // Some results are worth tracing. 0o755 is 7*64 + 5*8 + 5 = 493. A run of five quotes closes a
    // multi-line string with its last three and leaves two in the text. A backslash at a line's
    // end swallows the break and all blanks up to the next visible character, giving "firstsecond
    // ". Infinity and NaN become null because to_json finds that subtracting the number from
    // itself does not give 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto value = toml_document_value(c.text);
        // Dereferencing a failed result must be avoided, so this ends the test at the first
        // refused document; the trace names the row.
        ASSERT_TRUE(value.ok()) << value.error().message;
        EXPECT_EQ(dump_compact(*value), c.json);
    }
}

TEST(TomlReading, RefusalsSayWhatAndWhere) {
    const struct {
        std::string text;
        // Lines and columns count from 1. A table error points at the name inside the brackets, so
        // column 2 for [t] and 3 for [[a]]; an unclosed string points at its opening quote, a bad
        // escape at the character after the backslash. A leading byte-order mark takes no column:
        // with two of them, the second is reported at column 1.
        const char* message;
    } cases[] = {
        // Keys and tables defined twice or extended where TOML forbids it.
        {"a = 1\na = 2\n", "the key \"a\" is defined twice at line 2, column 1"},
        {"[t]\n[t]\n", "the table \"t\" is defined twice at line 2, column 2"},
        {"a.b = 1\n[a]\n", "the table \"a\" is defined twice at line 2, column 2"},
        {"[a.b]\n[a]\nb.c = 1\n", "the table \"b\" cannot be extended by dotted keys at line 3, column 1"},
        {"a = {b = 1}\n[a.c]\n", "the inline table \"a\" cannot be extended at line 2, column 2"},
        {"i = {a = {b = 1}, a.c = 2}\n", "the table \"a\" cannot be extended by dotted keys at line 1, column 19"},
        {"a = []\n[[a]]\n", "the key \"a\" is not an array of tables at line 2, column 3"},
        {"a = 1\na.b = 2\n", "the key \"a\" already holds a value at line 2, column 1"},
        // Values TOML does not have.
        {"a = 01\n", "invalid value at line 1, column 5"},
        {"a = 1__0\n", "invalid value at line 1, column 5"},
        {"a = 9223372036854775808\n", "invalid value at line 1, column 5"},
        {"a = +0x1\n", "invalid value at line 1, column 5"},
        {"a = 1.\n", "invalid value at line 1, column 5"},
        {"a = 2023-02-29\n", "invalid value at line 1, column 5"},
        {"a = 07:32\n", "invalid value at line 1, column 5"},
        {"a = True\n", "invalid value at line 1, column 5"},
        {"a =\n", "expected a value at line 1, column 4"},
        {"a = \"\\x41\"\n", "invalid escape at line 1, column 7"},
        {"a = \"\\uD800\"\n", "escape of a value that is no character at line 1, column 7"},
        {"a = \"x\ny\"\n", "a string without its closing quote at line 1, column 5"},
        {"a = '''x\n", "a multi-line string without its closing quotes at line 1, column 5"},
        {"a = \"\x01\"\n", "a control character in a string at line 1, column 6"},
        {"a = \"\"\"x\ry\"\"\"\n", "a control character in a string at line 1, column 9"},
        {"# \x7F\n", "a control character in a comment at line 1, column 3"},
        // Layout: one pair a line, no line breaks in inline tables.
        {"[t] a = 1\n", "unexpected character at line 1, column 5"},
        {"a = 1 b = 2\n", "unexpected character at line 1, column 7"},
        {"a = 1\rb = 2\n", "unexpected character at line 1, column 6"},
        {"i = {a = 1,\n b = 2}\n", "expected a key at line 1, column 12"},
        {"i = {a = 1,}\n", "expected a key at line 1, column 12"},
        {"a = [1 2]\n", "expected ',' or ']' in an array at line 1, column 8"},
        {"[ [a]]\n", "expected a key at line 1, column 3"},
        {"\u00e9 = 1\n", "expected a key at line 1, column 1"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF = 1\n", "expected a key at line 1, column 1"},
        {"a = \"\xC3\"\n", "invalid UTF-8 at line 1, column 6"},
    };
    // Several rows are near misses of accepted text: 9223372036854775808 is one above the largest
    // 64-bit integer, though its negative is valid, and 2023-02-29 fails where 2024-02-29 passes
    // because 2023 is no leap year.
    for (const auto& c : cases) {
        auto value = toml_document_value(c.text);
        ASSERT_FALSE(value.ok()) << c.text;
        // One code serves all refusals, so just the message tells them apart.
        EXPECT_EQ(value.error().code, "invalid_toml");
        EXPECT_EQ(value.error().message, c.message) << c.text;
    }
}

TEST(TomlReading, BoundsOfNestingAndCount) {
    // Puts depth arrays inside each other; for 2 the text is "a = [[]]".
    const auto nested = [](int depth) { return "a = " + std::string(depth, '[') + std::string(depth, ']') + "\n"; };
    EXPECT_TRUE(read_toml(nested(64)).ok());
    // "a = " fills four columns, so the 65th bracket, the first one too deep, stands at column 4 +
    // 65 = 69.
    EXPECT_EQ(read_toml(nested(65)).error().message, "nested more than 64 levels deep at line 1, column 69");
    std::string header = "[k";
    // Makes a header of 65 key parts, one "k" and 64 times ".k", to show that tables nested by a
    // dotted header are limited as well as arrays.
    for (int i = 0; i < 64; ++i) header += ".k";
    EXPECT_FALSE(read_toml(header + "]\n").ok());

    std::string many = "a = [";
    // Ends with a trailing comma, which TOML allows in arrays, so the number of values is the sole
    // reason for the refusal.
    for (std::size_t i = 0; i < max_toml_values; ++i) many += "0,";
    // Matched as a prefix, which leaves the column open.
    EXPECT_EQ(read_toml(many + "]\n").error().message.rfind("more than 100000 values at line 1", 0), 0u);
    // One byte over 16 * 1,048,576 = 16,777,216. Blank lines alone are valid TOML, so nothing but
    // the size can be refused, and the position is the start of the text.
    EXPECT_EQ(read_toml(std::string((16u << 20) + 1, '\n')).error().message,
              "the text is larger than 16 MiB at line 1, column 1");
}

// Where each pair and header stands: what the editor replaces line by line.
TEST(TomlReading, LinesOfPairsAndHeaders) {
    // By line: 1 the header, 2 to 4 args, 5 env.A, 6 x, 7 and 8 env.B, 9 the header of the list.
    auto root = read_toml("[s.e]\nargs = [\n  1,\n]\nenv.A = 1\nx = 2\nenv.B = '''\n'''\n[[s.e.list]]\n");
    ASSERT_TRUE(root.ok()) << root.error().message;
    // The node points into the tree owned by root, so root must stay alive and unchanged while e
    // is in use.
    const TomlNode* e = root->get("s")->get("e");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->form, TomlTableForm::Header);
    EXPECT_EQ(e->header_line, 1u);
    // Spans count from 1 and include both ends; set_key relies on this when it erases from first -
    // 1 up to last.
    EXPECT_EQ(e->entry("args")->lines, (std::vector<TomlLineSpan>{{2, 4}}));
    EXPECT_EQ(e->entry("env")->lines, (std::vector<TomlLineSpan>{{5, 5}, {7, 8}}));
    // The form decides what an edit may do: set_key replaces a table made by dotted keys, but
    // refuses one with its own header or made by sub-table headers.
    EXPECT_EQ(e->get("env")->form, TomlTableForm::Dotted);
    // No [s] line exists; the table came about through [s.e]. For a server entry of this form
    // toml_with_entry appends a header instead of editing lines.
    EXPECT_EQ(root->get("s")->form, TomlTableForm::Implicit);
    // Each element of an array of tables keeps its own header line, which collect_headers gathers
    // so that remove_table knows where a block ends.
    EXPECT_EQ(e->get("list")->items.at(0)->header_line, 9u);
}

}  // namespace
}  // namespace kg::mcp::test
