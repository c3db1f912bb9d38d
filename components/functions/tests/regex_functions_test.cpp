// REGEXTEST, REGEXEXTRACT and REGEXREPLACE.
#include <gtest/gtest.h>

#include <string>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

EvalArg n_rx(double x) { return typed(num(x)); }
EvalArg s_rx(std::string s) { return typed(txt(std::move(s))); }

// REGEXREPLACE's fourth argument picks one match: 2 counts from the start, -2 from the end, and 3
// of two matches changes nothing. Without it all matches are replaced. In replacements $$ is a
// dollar sign and a group that does not exist, such as $9, inserts nothing. A group that took no
// part in the match is extracted as empty text.
TEST(RegularExpressions, TestExtractAndReplace) {
    // The no-break space case splits its string literal because a following b would otherwise be
    // read as another digit of the hexadecimal escape.
    check({
        {"REGEXTEST", {s_rx("ABC"), s_rx("b")}, "FALSE"},
        {"REGEXTEST", {s_rx("ABC"), s_rx("b"), n_rx(1)}, "TRUE"},
        {"REGEXTEST", {s_rx("ABC"), s_rx("b"), n_rx(2)}, "#VALUE!"},
        {"REGEXTEST", {s_rx("ABC"), s_rx("(b")}, "#VALUE!"},
        {"REGEXTEST", {s_rx("x\xD9\xA3"), s_rx("^x\\d$")}, "TRUE", "\\d takes every decimal digit"},
        {"REGEXTEST", {s_rx("a\xC2\xA0" "b"), s_rx("a\\sb")}, "TRUE", "\\s takes the no-break space"},
        {"REGEXTEST", {s_rx("abc"), s_rx("(?<=a)b")}, "#VALUE!", "no look-around"},
        {"REGEXTEST", {s_rx("aa"), s_rx("(a)\\1")}, "#VALUE!", "no backreferences"},
        {"REGEXEXTRACT", {s_rx("a1b22"), s_rx("\\d+")}, "\"1\""},
        {"REGEXEXTRACT", {s_rx("a1b22"), s_rx("\\d+"), n_rx(1)}, "{\"1\";\"22\"}"},
        {"REGEXEXTRACT", {s_rx("a1b22"), s_rx("(\\d)(x)?"), n_rx(2)}, "{\"1\",\"\"}"},
        {"REGEXEXTRACT", {s_rx("a1b22"), s_rx("\\d+"), n_rx(2)}, "\"1\"", "no groups: the whole match"},
        {"REGEXEXTRACT", {s_rx("abc"), s_rx("\\d")}, "#N/A"},
        {"REGEXEXTRACT", {s_rx("abc"), s_rx("b"), n_rx(3)}, "#VALUE!"},
        {"REGEXEXTRACT", {s_rx("ab"), s_rx("a|ab")}, "\"a\"", "leftmost-first"},
        {"REGEXEXTRACT", {s_rx("2024-05"), s_rx("(?<y>\\d+)-(?<m>\\d+)"), n_rx(2)}, "{\"2024\",\"05\"}"},
        {"REGEXREPLACE", {s_rx("a1b2"), s_rx("\\d"), s_rx("#")}, "\"a#b#\""},
        {"REGEXREPLACE", {s_rx("a1b2"), s_rx("\\d"), s_rx("#"), n_rx(2)}, "\"a1b#\""},
        {"REGEXREPLACE", {s_rx("a1b2"), s_rx("\\d"), s_rx("#"), n_rx(-2)}, "\"a#b2\""},
        {"REGEXREPLACE", {s_rx("a1b2"), s_rx("\\d"), s_rx("#"), n_rx(3)}, "\"a1b2\""},
        {"REGEXREPLACE", {s_rx("a1b2"), s_rx("\\d"), s_rx("$0$0")}, "\"a11b22\""},
        {"REGEXREPLACE", {s_rx("a1b2"), s_rx("(\\d)"), s_rx("$1x")}, "\"a1xb2x\""},
        {"REGEXREPLACE", {s_rx("2024-05"), s_rx("(?<y>\\d+)-(?<m>\\d+)"), s_rx("${m}/$y $$ $9")}, "\"05/2024 $ \""},
        {"REGEXREPLACE", {s_rx("abc"), s_rx("x*"), s_rx("-")}, "\"-a-b-c-\"", "empty matches between characters"},
    });
    // Too long, too deep: refused before compiling.
    EXPECT_EQ(show(call("REGEXTEST", {s_rx("a"), s_rx(std::string(32'768, 'a'))})), "#VALUE!");
    // With 203 characters this pattern is far shorter than the one above, so it is the nesting of
    // 101 groups that gets it refused.
    EXPECT_EQ(show(call("REGEXTEST", {s_rx("a"), s_rx(std::string(101, '(') + "a" + std::string(101, ')'))})), "#VALUE!");
    // One level less is accepted and matches, which fixes the limit at exactly 100 nested groups.
    EXPECT_EQ(show(call("REGEXTEST", {s_rx("a"), s_rx(std::string(100, '(') + "a" + std::string(100, ')'))})), "TRUE");
}

}  // namespace
}  // namespace kg::sheet
