/*
 * Checks cutting text at delimiters, splitting it into a grid and writing values out as text.
 * Cases run through check(), where show() prints a grid as {"a","b";"c",#N/A}, commas between
 * columns and semicolons between rows. Arguments are positional, so a case that sets a late option
 * must fill the ones before it, with omitted() where the argument is left empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

EvalArg n_split(double x) { return typed(num(x)); }
EvalArg s_split(std::string t) { return typed(txt(std::move(t))); }
EvalArg b(bool v) { return typed(boolean(v)); }

// A negative instance counts from the end: -1 on "a-b-c" picks the second hyphen. An instance that
// is not found gives #N/A or the fallback argument, but 0, or 6 on a text of five characters, is
// #VALUE!. The fourth argument is the match mode: 0 respects case, 1 ignores it, and 2 is refused.
TEST(TextBeforeAfter, ChoosesTheNthDelimiter) {
    check({
        {"TEXTBEFORE", {s_split("a-b-c"), s_split("-")}, "\"a\""},
        {"TEXTBEFORE", {s_split("a-b-c"), s_split("-"), n_split(2)}, "\"a-b\""},
        {"TEXTBEFORE", {s_split("a-b-c"), s_split("-"), n_split(-1)}, "\"a-b\""},
        {"TEXTAFTER", {s_split("a-b-c"), s_split("-"), n_split(-1)}, "\"c\""},
        {"TEXTAFTER", {s_split("a-b-c"), s_split("-"), n_split(3)}, "#N/A"},
        {"TEXTAFTER", {s_split("a-b-c"), s_split("-"), n_split(3), n_split(0), b(false), s_split("none")}, "\"none\""},
        {"TEXTAFTER", {s_split("a-b-c"), s_split("-"), n_split(0)}, "#VALUE!"},
        {"TEXTAFTER", {s_split("a-b-c"), s_split("-"), n_split(6)}, "#VALUE!"},
        {"TEXTAFTER", {s_split("a-b-c"), s_split("-"), n_split(3), n_split(0), b(true)}, "\"\"", "the end counts as a delimiter"},
        {"TEXTBEFORE", {s_split("a-b-c"), s_split("-"), n_split(-3), n_split(0), b(true)}, "\"\""},
        {"TEXTBEFORE", {s_split("aXb"), s_split("x"), n_split(1), n_split(1)}, "\"a\""},
        {"TEXTBEFORE", {s_split("aXb"), s_split("x"), n_split(1), n_split(0)}, "#N/A"},
        {"TEXTBEFORE", {s_split("aXb"), s_split("x"), n_split(1), n_split(2)}, "#VALUE!"},
        {"TEXTBEFORE", {s_split("aXb"), s_split("x"), omitted(), n_split(1)}, "#VALUE!",
         "an omitted instance reads as 0, not as the default 1"},
        {"TEXTBEFORE", {s_split("abc"), s_split("")}, "\"\""},
        {"TEXTAFTER", {s_split("abc"), s_split("")}, "\"abc\""},
    });
    // The longest delimiter wins wherever it stands in the list.
    for (const Value& list : {row({txt("-"), txt("--")}), row({txt("--"), txt("-")})}) {
        // Both list orders and both scan directions must take "--" as one delimiter. If "-" won,
        // TEXTBEFORE from the end would give "a-" and TEXTAFTER from the front "-b".
        for (double instance : {1.0, -1.0}) {
            EXPECT_EQ(show(call("TEXTBEFORE", {s_split("a--b"), typed(list), n_split(instance)})), "\"a\"");
            EXPECT_EQ(show(call("TEXTAFTER", {s_split("a--b"), typed(list), n_split(instance)})), "\"b\"");
        }
        // Taking the two hyphens one by one would put an empty cell between "a" and "b".
        EXPECT_EQ(show(call("TEXTSPLIT", {s_split("a--b"), typed(list)})), "{\"a\",\"b\"}");
    }
    // Scanning from the end finds other spans when delimiters overlap.
    EXPECT_EQ(show(call("TEXTBEFORE", {s_split("aaa"), s_split("aa"), n_split(-1)})), "\"a\"");
    // From the front, "aa" covers the first two letters and leaves nothing before it; from the end
    // it covers the last two and leaves "a".
    EXPECT_EQ(show(call("TEXTBEFORE", {s_split("aaa"), s_split("aa"), n_split(1)})), "\"\"");
}

// Short rows are filled up to the widest one: "a,b;c" has rows of two and one cells, so the last
// cell is #N/A unless a pad value is given. Leaving out the column delimiter splits into rows
// alone. Dropping empty pieces can leave no cell at all, which is #CALC! and not an empty array.
TEST(TextSplit, BuildsAPaddedGrid) {
    check({
        {"TEXTSPLIT", {s_split("a,b;c"), s_split(","), s_split(";")}, "{\"a\",\"b\";\"c\",#N/A}"},
        {"TEXTSPLIT", {s_split("a,b;c"), s_split(","), s_split(";"), b(false), n_split(0), s_split("")}, "{\"a\",\"b\";\"c\",\"\"}"},
        {"TEXTSPLIT", {s_split("a,,b"), s_split(",")}, "{\"a\",\"\",\"b\"}"},
        {"TEXTSPLIT", {s_split("a,,b"), s_split(","), omitted(), b(true)}, "{\"a\",\"b\"}"},
        {"TEXTSPLIT", {s_split(""), s_split(","), omitted(), b(true)}, "#CALC!"},
        {"TEXTSPLIT", {s_split("abc"), s_split(""), s_split("")}, "#VALUE!"},
        {"TEXTSPLIT", {s_split("a;b"), omitted(), s_split(";")}, "{\"a\";\"b\"}"},
        {"TEXTSPLIT", {s_split("aXbxc"), s_split("x"), omitted(), b(false), n_split(1)}, "{\"a\",\"b\",\"c\"}"},
        {"TEXTSPLIT", {s_split("a,b"), s_split(","), omitted(), b(false), n_split(3)}, "#VALUE!"},
    });
}

// Format 1 quotes text and doubles the quotes inside it. show() then adds an outer pair without
// escaping, so the result "a""b" is expected as ""a""b"". Errors stay unquoted in both forms and
// come back as text, not as errors. The concise array form runs through the rows with ", " and
// loses the shape; the strict form keeps it with braces and semicolons.
TEST(ValuesAsText, ConciseAndStrictForms) {
    check({
        {"VALUETOTEXT", {s_split("a\"b"), n_split(1)}, "\"\"a\"\"b\"\""},
        {"VALUETOTEXT", {b(true)}, "\"TRUE\""},
        {"VALUETOTEXT", {n_split(1.5)}, "\"1.5\""},
        {"VALUETOTEXT", {typed(err(CellError::NA))}, "\"#N/A\""},
        {"VALUETOTEXT", {typed(err(CellError::Div0)), n_split(1)}, "\"#DIV/0!\""},
        {"VALUETOTEXT", {n_split(1), n_split(2)}, "#VALUE!"},
        {"ARRAYTOTEXT", {typed(arr(2, 2, {num(1), num(2), num(3), txt("a")}))}, "\"1, 2, 3, a\""},
        {"ARRAYTOTEXT", {typed(arr(2, 2, {num(1), num(2), num(3), txt("a")})), n_split(1)}, "\"{1,2;3,\"a\"}\""},
    });
}

}  // namespace
}  // namespace kg::sheet
