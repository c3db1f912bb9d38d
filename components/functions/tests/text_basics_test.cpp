/*
 * Calls the text functions for slicing, joining, case, replacing and searching by name and
 * compares what they return. Most tests hand a table to check(), which runs each row through the
 * full call path and compares the show() text; so an expected text carries its own quotes, while
 * numbers and errors stand bare. Results too long to write out, or compared with a second call,
 * have their own EXPECT lines. Each call builds a fresh context, so the tests share no state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// Marks the number as typed into the formula. Cases that need a value read from cells use ref()
// instead, since the two kinds of argument can be treated differently.
EvalArg n_basics(double x) { return typed(num(x)); }
EvalArg s_basics(std::string t) { return typed(txt(std::move(t))); }

// Fractional positions are truncated: MID from 2.9 starts at character 2 and takes "bc". A count
// or start past the end is cut to the text, so LEFT of 10 gives all of "abc", but a negative count
// or a start of 0 is #VALUE!. The B variants count code points here as well: "e" with a combining
// accent is three bytes and LENB gives 2.
TEST(TextSlicing, CountsCharactersNotBytes) {
    check({
        {"LEN", {s_basics("")}, "0"},
        {"LEN", {s_basics("\xF0\x9F\x98\x80")}, "1", "one emoji code point"},
        {"LENB", {s_basics("e\xCC\x81")}, "2", "a letter and a combining accent"},
        {"LEN", {n_basics(1.5)}, "3"},
        {"LEFT", {s_basics("abc")}, "\"a\""},
        {"LEFT", {s_basics("abc"), n_basics(0)}, "\"\""},
        {"LEFT", {s_basics("abc"), n_basics(10)}, "\"abc\""},
        {"LEFT", {s_basics("abc"), n_basics(-1)}, "#VALUE!"},
        {"LEFTB", {s_basics("\xC3\xA9t\xC3\xA9"), n_basics(2)}, "\"\xC3\xA9t\""},
        {"RIGHT", {s_basics("abc"), n_basics(2)}, "\"bc\""},
        {"MID", {s_basics("abc"), n_basics(0), n_basics(1)}, "#VALUE!"},
        {"MID", {s_basics("abc"), n_basics(5), n_basics(1)}, "\"\""},
        {"MID", {s_basics("abcdef"), n_basics(2.9), n_basics(2)}, "\"bc\""},
        {"REPLACE", {s_basics("abc"), n_basics(5), n_basics(1), s_basics("X")}, "\"abcX\""},
        {"REPLACE", {s_basics("abcdef"), n_basics(2), n_basics(3), s_basics("")}, "\"aef\""},
        {"REPLACEB", {s_basics("abc"), n_basics(0), n_basics(1), s_basics("X")}, "#VALUE!"},
    });
}

// An error among the cells becomes the whole result, and an empty cell adds nothing to CONCAT.
// With two delimiters the list wraps round: the gaps of a, b, c, d get a comma, a semicolon, then
// a comma again.
TEST(TextJoining, JoinsInRowMajorOrder) {
    const Value grid = arr(2, 2, {txt("a"), txt("b"), txt("c"), txt("d")});
    check({
        {"CONCAT", {ref(grid)}, "\"abcd\""},
        {"CONCAT", {ref(arr(1, 2, {txt("a"), err(CellError::Ref)}))}, "#REF!"},
        {"CONCAT", {ref(arr(1, 3, {txt("a"), empty(), num(2)}))}, "\"a2\""},
        {"CONCATENATE", {s_basics("a"), n_basics(1), typed(boolean(true))}, "\"a1TRUE\""},
        {"TEXTJOIN", {s_basics("-"), typed(boolean(true)), s_basics("a"), s_basics(""), s_basics("b")}, "\"a-b\""},
        {"TEXTJOIN", {s_basics("-"), typed(boolean(false)), s_basics("a"), s_basics(""), s_basics("b")}, "\"a--b\""},
        {"TEXTJOIN", {typed(row({txt(","), txt(";")})), n_basics(1), typed(row({txt("a"), txt("b"), txt("c"), txt("d")}))},
         "\"a,b;c,d\"", "delimiters taken in turn"},
        {"TEXTJOIN", {s_basics("-"), n_basics(1), ref(column({txt("x"), empty(), txt("y")}))}, "\"x-y\""},
    });
    // Appending stops once the text cannot fit.
    const std::string big(20'000, 'x');
    // The limit is 32,767 characters. 20,000 + 20,000 goes past it, while 16,000 + 16,767 reaches
    // it exactly and must still return text.
    EXPECT_EQ(show(call("CONCATENATE", {s_basics(big), s_basics(big)})), "#VALUE!");
    EXPECT_TRUE(call("CONCATENATE", {s_basics(std::string(16'000, 'x')), s_basics(std::string(16'767, 'y'))}).is_text());
}

// A whole column's cells past its block join as the cells they are, as far
// as the text limit; blanks skipped add nothing however many they are.
TEST(TextJoining, CellsPastACutBlockJoinAsWrittenOut) {
    // Each case varies what lies past the block (text, blanks or an error), whether blanks are
    // skipped, and the delimiters. The two-column delimiter row over a tail in both directions
    // checks that delimiters keep their turn across the cut.
    const struct {
        Value delimiter;
        bool ignore_empty;
        Value items;
    } cases[] = {
        {txt("-"), true, tail_column({txt("a"), num(1)}, 6, txt("z"))},
        {txt("-"), false, tail_column({txt("a"), empty()}, 5, empty())},
        {txt("-"), true, tail_column({txt("a"), empty()}, 5, empty())},
        {row({txt(","), txt(";")}), true, tail_array(2, 1, {txt("a"), txt("b")}, 2, 3, txt("c"))},
        {txt(""), false, tail_column({txt("a")}, 7, empty())},
        {txt("-"), true, tail_column({txt("a")}, 4, err(CellError::NA))},
    };
    // No result is spelt out here. The cut array and its written-out copy must join to the same
    // text or the same error, so a change that alters both alike passes this loop.
    for (const auto& c : cases) {
        const auto join = [&](const Value& items) {
            return show(call("TEXTJOIN", {typed(c.delimiter), typed(boolean(c.ignore_empty)), ref(items)}));
        };
        EXPECT_EQ(join(c.items), join(written_out(c.items))) << show(written_out(c.items));
    }
    // A million blanks past the block: skipped, or joined until the text
    // cannot fit.
    const Value column_a = tail_column({txt("a")}, 1'048'576, empty());
    // Skipped blanks take their delimiters with them, so the single "a" is all that remains of the
    // column.
    EXPECT_EQ(show(call("TEXTJOIN", {typed(txt("-")), typed(boolean(true)), ref(column_a)})), "\"a\"");
    // Kept blanks each bring a hyphen, and over a million hyphens pass the 32,767 character limit.
    EXPECT_EQ(show(call("TEXTJOIN", {typed(txt("-")), typed(boolean(false)), ref(column_a)})), "#VALUE!");
    EXPECT_EQ(show(call("TEXTJOIN", {typed(txt("")), typed(boolean(false)), ref(column_a)})), "\"a\"");
}

// A letter after anything that is not a letter starts a word for PROPER, hence "O'Neil" and "2Nd".
// UPPER can lengthen a text, as one sharp s becomes SS. That literal is split before its last "e"
// because "e" is a hex digit and would otherwise be read as part of the \x9F escape. EXACT
// compares the number 1 by its text, so it equals "1".
TEST(TextCase, FullMappingsAndWordStarts) {
    check({
        {"PROPER", {s_basics("hello WORLD")}, "\"Hello World\""},
        {"PROPER", {s_basics("o'neil")}, "\"O'Neil\""},
        {"PROPER", {s_basics("2nd")}, "\"2Nd\""},
        {"UPPER", {s_basics("stra\xC3\x9F" "e")}, "\"STRASSE\""},
        {"LOWER", {s_basics("\xCE\x9F\xCE\xA3")}, "\"\xCE\xBF\xCF\x82\"", "a final capital sigma takes the final form"},
        {"LOWER", {s_basics("ABC")}, "\"abc\""},
        {"TRIM", {s_basics("  a   b  ")}, "\"a b\""},
        {"TRIM", {s_basics("a\tb")}, "\"a\tb\"", "only spaces count"},
        {"CLEAN", {s_basics("a\nb\x7F")}, "\"ab\x7F\""},
        {"EXACT", {s_basics("a"), s_basics("A")}, "FALSE"},
        {"EXACT", {n_basics(1), s_basics("1")}, "TRUE"},
        {"T", {n_basics(1)}, "\"\""},
        {"T", {typed(boolean(true))}, "\"\""},
        {"T", {s_basics("x")}, "\"x\""},
        {"T", {typed(err(CellError::NA))}, "#N/A"},
        {"ASC", {n_basics(1.5)}, "\"1.5\""},
        {"PHONETIC", {s_basics("kana")}, "\"kana\""},
    });
}

// Matches do not overlap: "aaaa" holds "aa" twice and gives "bb". An instance number replaces that
// one match; the third of two hyphens leaves the text as it was, and 0 is #VALUE!. REPT truncates
// its count, so 2.7 repeats twice.
TEST(TextReplacing, SubstituteAndRepeat) {
    check({
        {"SUBSTITUTE", {s_basics("aaaa"), s_basics("aa"), s_basics("b")}, "\"bb\""},
        {"SUBSTITUTE", {s_basics("a-b-c"), s_basics("-"), s_basics("+"), n_basics(2)}, "\"a-b+c\""},
        {"SUBSTITUTE", {s_basics("a-b-c"), s_basics("-"), s_basics("+"), n_basics(3)}, "\"a-b-c\""},
        {"SUBSTITUTE", {s_basics("a-b-c"), s_basics("-"), s_basics("+"), n_basics(0)}, "#VALUE!"},
        {"SUBSTITUTE", {s_basics("a-b-c"), s_basics("-"), s_basics("+"), omitted()}, "\"a+b+c\""},
        {"SUBSTITUTE", {s_basics("abc"), s_basics(""), s_basics("x")}, "\"abc\""},
        {"SUBSTITUTE", {s_basics("\xC3\xA9t\xC3\xA9"), s_basics("\xC3\xA9"), s_basics("e")}, "\"ete\""},
        {"REPT", {s_basics("ab"), n_basics(-1)}, "#VALUE!"},
        {"REPT", {s_basics("ab"), n_basics(2.7)}, "\"abab\""},
        {"REPT", {s_basics("\xC3\xA9z"), n_basics(5)}, "\"\xC3\xA9z\xC3\xA9z\xC3\xA9z\xC3\xA9z\xC3\xA9z\""},
        {"REPT", {s_basics(""), n_basics(100)}, "\"\""},
        {"REPT", {s_basics("ab"), n_basics(16'384)}, "#VALUE!"},
    });
    // Two characters repeated 16,383 times make 32,766, the longest even length within the limit;
    // the 16,384 of the table would make 32,768, one too many.
    EXPECT_EQ(call("REPT", {s_basics("ab"), n_basics(16'383)}).as_text().size(), 32'766u);
    // Predicted growth beyond the byte guard is refused before building.
    EXPECT_EQ(show(call("SUBSTITUTE", {s_basics(std::string(30'000, 'a')), s_basics("a"), s_basics("bbbbb")})), "#VALUE!");
}

// A start of 3.5 lies past the three characters of "abc" and fails, though truncated to 3 it would
// find "c". SEARCH ignores case and takes wildcards, with "~" making the next one literal. The
// position found counts from the start of the whole text: searching "abcb" from 3 gives 4, not 2.
TEST(TextSearching, FindIsExactSearchIsWildcard) {
    check({
        {"FIND", {s_basics(""), s_basics("abc")}, "1"},
        {"FIND", {s_basics(""), s_basics("abc"), n_basics(3)}, "3"},
        {"FIND", {s_basics(""), s_basics("abc"), n_basics(4)}, "#VALUE!"},
        {"FIND", {s_basics(""), s_basics(""), n_basics(1)}, "1"},
        {"FIND", {s_basics("c"), s_basics("abc"), n_basics(3.5)}, "#VALUE!", "start is compared before truncation"},
        {"FIND", {s_basics("B"), s_basics("abc")}, "#VALUE!"},
        {"FINDB", {s_basics("\xC3\xA9"), s_basics("t\xC3\xA9")}, "2"},
        {"SEARCH", {s_basics("B"), s_basics("abc")}, "2"},
        {"SEARCH", {s_basics("a?c"), s_basics("xxabc")}, "3"},
        {"SEARCH", {s_basics("~*"), s_basics("a*b")}, "2"},
        {"SEARCH", {s_basics("b"), s_basics("abcb"), n_basics(3)}, "4"},
    });
}

}  // namespace
}  // namespace kg::sheet
