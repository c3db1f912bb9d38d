#include <gtest/gtest.h>

#include <string>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

EvalArg n_split(double x) { return typed(num(x)); }
EvalArg s_split(std::string t) { return typed(txt(std::move(t))); }
EvalArg b(bool v) { return typed(boolean(v)); }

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
        for (double instance : {1.0, -1.0}) {
            EXPECT_EQ(show(call("TEXTBEFORE", {s_split("a--b"), typed(list), n_split(instance)})), "\"a\"");
            EXPECT_EQ(show(call("TEXTAFTER", {s_split("a--b"), typed(list), n_split(instance)})), "\"b\"");
        }
        EXPECT_EQ(show(call("TEXTSPLIT", {s_split("a--b"), typed(list)})), "{\"a\",\"b\"}");
    }
    // Scanning from the end finds other spans when delimiters overlap.
    EXPECT_EQ(show(call("TEXTBEFORE", {s_split("aaa"), s_split("aa"), n_split(-1)})), "\"a\"");
    EXPECT_EQ(show(call("TEXTBEFORE", {s_split("aaa"), s_split("aa"), n_split(1)})), "\"\"");
}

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

TEST(RegularExpressions, TestExtractAndReplace) {
    check({
        {"REGEXTEST", {s_split("ABC"), s_split("b")}, "FALSE"},
        {"REGEXTEST", {s_split("ABC"), s_split("b"), n_split(1)}, "TRUE"},
        {"REGEXTEST", {s_split("ABC"), s_split("b"), n_split(2)}, "#VALUE!"},
        {"REGEXTEST", {s_split("ABC"), s_split("(b")}, "#VALUE!"},
        {"REGEXTEST", {s_split("x\xD9\xA3"), s_split("^x\\d$")}, "TRUE", "\\d takes every decimal digit"},
        {"REGEXTEST", {s_split("a\xC2\xA0" "b"), s_split("a\\sb")}, "TRUE", "\\s takes the no-break space"},
        {"REGEXTEST", {s_split("abc"), s_split("(?<=a)b")}, "#VALUE!", "no look-around"},
        {"REGEXTEST", {s_split("aa"), s_split("(a)\\1")}, "#VALUE!", "no backreferences"},
        {"REGEXEXTRACT", {s_split("a1b22"), s_split("\\d+")}, "\"1\""},
        {"REGEXEXTRACT", {s_split("a1b22"), s_split("\\d+"), n_split(1)}, "{\"1\";\"22\"}"},
        {"REGEXEXTRACT", {s_split("a1b22"), s_split("(\\d)(x)?"), n_split(2)}, "{\"1\",\"\"}"},
        {"REGEXEXTRACT", {s_split("a1b22"), s_split("\\d+"), n_split(2)}, "\"1\"", "no groups: the whole match"},
        {"REGEXEXTRACT", {s_split("abc"), s_split("\\d")}, "#N/A"},
        {"REGEXEXTRACT", {s_split("abc"), s_split("b"), n_split(3)}, "#VALUE!"},
        {"REGEXEXTRACT", {s_split("ab"), s_split("a|ab")}, "\"a\"", "leftmost-first"},
        {"REGEXEXTRACT", {s_split("2024-05"), s_split("(?<y>\\d+)-(?<m>\\d+)"), n_split(2)}, "{\"2024\",\"05\"}"},
        {"REGEXREPLACE", {s_split("a1b2"), s_split("\\d"), s_split("#")}, "\"a#b#\""},
        {"REGEXREPLACE", {s_split("a1b2"), s_split("\\d"), s_split("#"), n_split(2)}, "\"a1b#\""},
        {"REGEXREPLACE", {s_split("a1b2"), s_split("\\d"), s_split("#"), n_split(-2)}, "\"a#b2\""},
        {"REGEXREPLACE", {s_split("a1b2"), s_split("\\d"), s_split("#"), n_split(3)}, "\"a1b2\""},
        {"REGEXREPLACE", {s_split("a1b2"), s_split("\\d"), s_split("$0$0")}, "\"a11b22\""},
        {"REGEXREPLACE", {s_split("a1b2"), s_split("(\\d)"), s_split("$1x")}, "\"a1xb2x\""},
        {"REGEXREPLACE", {s_split("2024-05"), s_split("(?<y>\\d+)-(?<m>\\d+)"), s_split("${m}/$y $$ $9")}, "\"05/2024 $ \""},
        {"REGEXREPLACE", {s_split("abc"), s_split("x*"), s_split("-")}, "\"-a-b-c-\"", "empty matches between characters"},
    });
    // Too long, too deep: refused before compiling.
    EXPECT_EQ(show(call("REGEXTEST", {s_split("a"), s_split(std::string(32'768, 'a'))})), "#VALUE!");
    EXPECT_EQ(show(call("REGEXTEST", {s_split("a"), s_split(std::string(101, '(') + "a" + std::string(101, ')'))})), "#VALUE!");
    EXPECT_EQ(show(call("REGEXTEST", {s_split("a"), s_split(std::string(100, '(') + "a" + std::string(100, ')'))})), "TRUE");
}

}  // namespace
}  // namespace kg::sheet
