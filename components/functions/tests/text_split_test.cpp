#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace cellforge {
namespace {

using namespace cellforge::testing;

EvalArg n(double x) { return typed(num(x)); }
EvalArg s(std::string t) { return typed(txt(std::move(t))); }
EvalArg b(bool v) { return typed(boolean(v)); }

TEST(TextBeforeAfter, ChoosesTheNthDelimiter) {
    check({
        {"TEXTBEFORE", {s("a-b-c"), s("-")}, "\"a\""},
        {"TEXTBEFORE", {s("a-b-c"), s("-"), n(2)}, "\"a-b\""},
        {"TEXTBEFORE", {s("a-b-c"), s("-"), n(-1)}, "\"a-b\""},
        {"TEXTAFTER", {s("a-b-c"), s("-"), n(-1)}, "\"c\""},
        {"TEXTAFTER", {s("a-b-c"), s("-"), n(3)}, "#N/A"},
        {"TEXTAFTER", {s("a-b-c"), s("-"), n(3), n(0), b(false), s("none")}, "\"none\""},
        {"TEXTAFTER", {s("a-b-c"), s("-"), n(0)}, "#VALUE!"},
        {"TEXTAFTER", {s("a-b-c"), s("-"), n(6)}, "#VALUE!"},
        {"TEXTAFTER", {s("a-b-c"), s("-"), n(3), n(0), b(true)}, "\"\"", "the end counts as a delimiter"},
        {"TEXTBEFORE", {s("a-b-c"), s("-"), n(-3), n(0), b(true)}, "\"\""},
        {"TEXTBEFORE", {s("aXb"), s("x"), n(1), n(1)}, "\"a\""},
        {"TEXTBEFORE", {s("aXb"), s("x"), n(1), n(0)}, "#N/A"},
        {"TEXTBEFORE", {s("aXb"), s("x"), n(1), n(2)}, "#VALUE!"},
        {"TEXTBEFORE", {s("abc"), s("")}, "\"\""},
        {"TEXTAFTER", {s("abc"), s("")}, "\"abc\""},
    });
    // The longest delimiter wins wherever it stands in the list.
    for (const Value& list : {row({txt("-"), txt("--")}), row({txt("--"), txt("-")})}) {
        for (double instance : {1.0, -1.0}) {
            EXPECT_EQ(show(call("TEXTBEFORE", {s("a--b"), typed(list), n(instance)})), "\"a\"");
            EXPECT_EQ(show(call("TEXTAFTER", {s("a--b"), typed(list), n(instance)})), "\"b\"");
        }
        EXPECT_EQ(show(call("TEXTSPLIT", {s("a--b"), typed(list)})), "{\"a\",\"b\"}");
    }
    // Scanning from the end finds other spans when delimiters overlap.
    EXPECT_EQ(show(call("TEXTBEFORE", {s("aaa"), s("aa"), n(-1)})), "\"a\"");
    EXPECT_EQ(show(call("TEXTBEFORE", {s("aaa"), s("aa"), n(1)})), "\"\"");
}

TEST(TextSplit, BuildsAPaddedGrid) {
    check({
        {"TEXTSPLIT", {s("a,b;c"), s(","), s(";")}, "{\"a\",\"b\";\"c\",#N/A}"},
        {"TEXTSPLIT", {s("a,b;c"), s(","), s(";"), b(false), n(0), s("")}, "{\"a\",\"b\";\"c\",\"\"}"},
        {"TEXTSPLIT", {s("a,,b"), s(",")}, "{\"a\",\"\",\"b\"}"},
        {"TEXTSPLIT", {s("a,,b"), s(","), omitted(), b(true)}, "{\"a\",\"b\"}"},
        {"TEXTSPLIT", {s(""), s(","), omitted(), b(true)}, "#CALC!"},
        {"TEXTSPLIT", {s("abc"), s(""), s("")}, "#VALUE!"},
        {"TEXTSPLIT", {s("a;b"), omitted(), s(";")}, "{\"a\";\"b\"}"},
        {"TEXTSPLIT", {s("aXbxc"), s("x"), omitted(), b(false), n(1)}, "{\"a\",\"b\",\"c\"}"},
        {"TEXTSPLIT", {s("a,b"), s(","), omitted(), b(false), n(3)}, "#VALUE!"},
    });
}

TEST(ValuesAsText, ConciseAndStrictForms) {
    check({
        {"VALUETOTEXT", {s("a\"b"), n(1)}, "\"\"a\"\"b\"\""},
        {"VALUETOTEXT", {b(true)}, "\"TRUE\""},
        {"VALUETOTEXT", {n(1.5)}, "\"1.5\""},
        {"VALUETOTEXT", {typed(err(CellError::NA))}, "\"#N/A\""},
        {"VALUETOTEXT", {typed(err(CellError::Div0)), n(1)}, "\"#DIV/0!\""},
        {"VALUETOTEXT", {n(1), n(2)}, "#VALUE!"},
        {"ARRAYTOTEXT", {typed(arr(2, 2, {num(1), num(2), num(3), txt("a")}))}, "\"1, 2, 3, a\""},
        {"ARRAYTOTEXT", {typed(arr(2, 2, {num(1), num(2), num(3), txt("a")})), n(1)}, "\"{1,2;3,\"a\"}\""},
    });
}

TEST(RegularExpressions, TestExtractAndReplace) {
    check({
        {"REGEXTEST", {s("ABC"), s("b")}, "FALSE"},
        {"REGEXTEST", {s("ABC"), s("b"), n(1)}, "TRUE"},
        {"REGEXTEST", {s("ABC"), s("b"), n(2)}, "#VALUE!"},
        {"REGEXTEST", {s("ABC"), s("(b")}, "#VALUE!"},
        {"REGEXTEST", {s("x\xD9\xA3"), s("^x\\d$")}, "TRUE", "\\d takes every decimal digit"},
        {"REGEXTEST", {s("a\xC2\xA0" "b"), s("a\\sb")}, "TRUE", "\\s takes the no-break space"},
        {"REGEXTEST", {s("abc"), s("(?<=a)b")}, "#VALUE!", "no look-around"},
        {"REGEXTEST", {s("aa"), s("(a)\\1")}, "#VALUE!", "no backreferences"},
        {"REGEXEXTRACT", {s("a1b22"), s("\\d+")}, "\"1\""},
        {"REGEXEXTRACT", {s("a1b22"), s("\\d+"), n(1)}, "{\"1\";\"22\"}"},
        {"REGEXEXTRACT", {s("a1b22"), s("(\\d)(x)?"), n(2)}, "{\"1\",\"\"}"},
        {"REGEXEXTRACT", {s("a1b22"), s("\\d+"), n(2)}, "\"1\"", "no groups: the whole match"},
        {"REGEXEXTRACT", {s("abc"), s("\\d")}, "#N/A"},
        {"REGEXEXTRACT", {s("abc"), s("b"), n(3)}, "#VALUE!"},
        {"REGEXEXTRACT", {s("ab"), s("a|ab")}, "\"a\"", "leftmost-first"},
        {"REGEXEXTRACT", {s("2024-05"), s("(?<y>\\d+)-(?<m>\\d+)"), n(2)}, "{\"2024\",\"05\"}"},
        {"REGEXREPLACE", {s("a1b2"), s("\\d"), s("#")}, "\"a#b#\""},
        {"REGEXREPLACE", {s("a1b2"), s("\\d"), s("#"), n(2)}, "\"a1b#\""},
        {"REGEXREPLACE", {s("a1b2"), s("\\d"), s("#"), n(-2)}, "\"a#b2\""},
        {"REGEXREPLACE", {s("a1b2"), s("\\d"), s("#"), n(3)}, "\"a1b2\""},
        {"REGEXREPLACE", {s("a1b2"), s("\\d"), s("$0$0")}, "\"a11b22\""},
        {"REGEXREPLACE", {s("a1b2"), s("(\\d)"), s("$1x")}, "\"a1xb2x\""},
        {"REGEXREPLACE", {s("2024-05"), s("(?<y>\\d+)-(?<m>\\d+)"), s("${m}/$y $$ $9")}, "\"05/2024 $ \""},
        {"REGEXREPLACE", {s("abc"), s("x*"), s("-")}, "\"-a-b-c-\"", "empty matches between characters"},
    });
    // Too long, too deep: refused before compiling.
    EXPECT_EQ(show(call("REGEXTEST", {s("a"), s(std::string(32'768, 'a'))})), "#VALUE!");
    EXPECT_EQ(show(call("REGEXTEST", {s("a"), s(std::string(101, '(') + "a" + std::string(101, ')'))})), "#VALUE!");
    EXPECT_EQ(show(call("REGEXTEST", {s("a"), s(std::string(100, '(') + "a" + std::string(100, ')'))})), "TRUE");
}

}  // namespace
}  // namespace cellforge
