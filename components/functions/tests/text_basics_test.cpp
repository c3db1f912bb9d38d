#include <gtest/gtest.h>

#include <string>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

EvalArg n_basics(double x) { return typed(num(x)); }
EvalArg s(std::string t) { return typed(txt(std::move(t))); }

TEST(TextSlicing, CountsCharactersNotBytes) {
    check({
        {"LEN", {s("")}, "0"},
        {"LEN", {s("\xF0\x9F\x98\x80")}, "1", "one emoji code point"},
        {"LENB", {s("e\xCC\x81")}, "2", "a letter and a combining accent"},
        {"LEN", {n_basics(1.5)}, "3"},
        {"LEFT", {s("abc")}, "\"a\""},
        {"LEFT", {s("abc"), n_basics(0)}, "\"\""},
        {"LEFT", {s("abc"), n_basics(10)}, "\"abc\""},
        {"LEFT", {s("abc"), n_basics(-1)}, "#VALUE!"},
        {"LEFTB", {s("\xC3\xA9t\xC3\xA9"), n_basics(2)}, "\"\xC3\xA9t\""},
        {"RIGHT", {s("abc"), n_basics(2)}, "\"bc\""},
        {"MID", {s("abc"), n_basics(0), n_basics(1)}, "#VALUE!"},
        {"MID", {s("abc"), n_basics(5), n_basics(1)}, "\"\""},
        {"MID", {s("abcdef"), n_basics(2.9), n_basics(2)}, "\"bc\""},
        {"REPLACE", {s("abc"), n_basics(5), n_basics(1), s("X")}, "\"abcX\""},
        {"REPLACE", {s("abcdef"), n_basics(2), n_basics(3), s("")}, "\"aef\""},
        {"REPLACEB", {s("abc"), n_basics(0), n_basics(1), s("X")}, "#VALUE!"},
    });
}

TEST(TextJoining, JoinsInRowMajorOrder) {
    const Value grid = arr(2, 2, {txt("a"), txt("b"), txt("c"), txt("d")});
    check({
        {"CONCAT", {ref(grid)}, "\"abcd\""},
        {"CONCAT", {ref(arr(1, 2, {txt("a"), err(CellError::Ref)}))}, "#REF!"},
        {"CONCAT", {ref(arr(1, 3, {txt("a"), empty(), num(2)}))}, "\"a2\""},
        {"CONCATENATE", {s("a"), n_basics(1), typed(boolean(true))}, "\"a1TRUE\""},
        {"TEXTJOIN", {s("-"), typed(boolean(true)), s("a"), s(""), s("b")}, "\"a-b\""},
        {"TEXTJOIN", {s("-"), typed(boolean(false)), s("a"), s(""), s("b")}, "\"a--b\""},
        {"TEXTJOIN", {typed(row({txt(","), txt(";")})), n_basics(1), typed(row({txt("a"), txt("b"), txt("c"), txt("d")}))},
         "\"a,b;c,d\"", "delimiters taken in turn"},
        {"TEXTJOIN", {s("-"), n_basics(1), ref(column({txt("x"), empty(), txt("y")}))}, "\"x-y\""},
    });
    // Appending stops once the text cannot fit.
    const std::string big(20'000, 'x');
    EXPECT_EQ(show(call("CONCATENATE", {s(big), s(big)})), "#VALUE!");
    EXPECT_TRUE(call("CONCATENATE", {s(std::string(16'000, 'x')), s(std::string(16'767, 'y'))}).is_text());
}

TEST(TextCase, FullMappingsAndWordStarts) {
    check({
        {"PROPER", {s("hello WORLD")}, "\"Hello World\""},
        {"PROPER", {s("o'neil")}, "\"O'Neil\""},
        {"PROPER", {s("2nd")}, "\"2Nd\""},
        {"UPPER", {s("stra\xC3\x9F" "e")}, "\"STRASSE\""},
        {"LOWER", {s("\xCE\x9F\xCE\xA3")}, "\"\xCE\xBF\xCF\x82\"", "a final capital sigma takes the final form"},
        {"LOWER", {s("ABC")}, "\"abc\""},
        {"TRIM", {s("  a   b  ")}, "\"a b\""},
        {"TRIM", {s("a\tb")}, "\"a\tb\"", "only spaces count"},
        {"CLEAN", {s("a\nb\x7F")}, "\"ab\x7F\""},
        {"EXACT", {s("a"), s("A")}, "FALSE"},
        {"EXACT", {n_basics(1), s("1")}, "TRUE"},
        {"T", {n_basics(1)}, "\"\""},
        {"T", {typed(boolean(true))}, "\"\""},
        {"T", {s("x")}, "\"x\""},
        {"T", {typed(err(CellError::NA))}, "#N/A"},
        {"ASC", {n_basics(1.5)}, "\"1.5\""},
        {"PHONETIC", {s("kana")}, "\"kana\""},
    });
}

TEST(TextReplacing, SubstituteAndRepeat) {
    check({
        {"SUBSTITUTE", {s("aaaa"), s("aa"), s("b")}, "\"bb\""},
        {"SUBSTITUTE", {s("a-b-c"), s("-"), s("+"), n_basics(2)}, "\"a-b+c\""},
        {"SUBSTITUTE", {s("a-b-c"), s("-"), s("+"), n_basics(3)}, "\"a-b-c\""},
        {"SUBSTITUTE", {s("a-b-c"), s("-"), s("+"), n_basics(0)}, "#VALUE!"},
        {"SUBSTITUTE", {s("a-b-c"), s("-"), s("+"), omitted()}, "\"a+b+c\""},
        {"SUBSTITUTE", {s("abc"), s(""), s("x")}, "\"abc\""},
        {"SUBSTITUTE", {s("\xC3\xA9t\xC3\xA9"), s("\xC3\xA9"), s("e")}, "\"ete\""},
        {"REPT", {s("ab"), n_basics(-1)}, "#VALUE!"},
        {"REPT", {s("ab"), n_basics(2.7)}, "\"abab\""},
        {"REPT", {s("ab"), n_basics(16'384)}, "#VALUE!"},
    });
    EXPECT_EQ(call("REPT", {s("ab"), n_basics(16'383)}).as_text().size(), 32'766u);
    // Predicted growth beyond the byte guard is refused before building.
    EXPECT_EQ(show(call("SUBSTITUTE", {s(std::string(30'000, 'a')), s("a"), s("bbbbb")})), "#VALUE!");
}

TEST(TextSearching, FindIsExactSearchIsWildcard) {
    check({
        {"FIND", {s(""), s("abc")}, "1"},
        {"FIND", {s(""), s("abc"), n_basics(3)}, "3"},
        {"FIND", {s(""), s("abc"), n_basics(4)}, "#VALUE!"},
        {"FIND", {s(""), s(""), n_basics(1)}, "1"},
        {"FIND", {s("c"), s("abc"), n_basics(3.5)}, "#VALUE!", "start is compared before truncation"},
        {"FIND", {s("B"), s("abc")}, "#VALUE!"},
        {"FINDB", {s("\xC3\xA9"), s("t\xC3\xA9")}, "2"},
        {"SEARCH", {s("B"), s("abc")}, "2"},
        {"SEARCH", {s("a?c"), s("xxabc")}, "3"},
        {"SEARCH", {s("~*"), s("a*b")}, "2"},
        {"SEARCH", {s("b"), s("abcb"), n_basics(3)}, "4"},
    });
}

}  // namespace
}  // namespace kg::sheet
