/*
 * Checks what the information, logical, conditional, link and cube functions answer when they are
 * called directly with evaluated arguments. Most tests are tables handed to check: a function
 * name, its arguments, the expected result as shown text and sometimes a note on the rule.
 * Arguments are marked as typed, referenced or omitted, and several rows differ in nothing but
 * that mark, since it decides whether text is converted, skipped or refused. Arrays are written in
 * the expected text with commas between columns and semicolons between rows. The tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// The neighbours are what matters here: a zero-length text is text and not blank, ISERR leaves out
// #N/A while ISERROR includes it, and ISNONTEXT is true for an empty cell and for errors.
TEST(IsFunctions, ClassifyValues) {
    // Each IS function against: empty, "", 1, "x", TRUE, #N/A, #DIV/0!
    const std::vector<Value> values = {empty(), txt(""), num(1), txt("x"), boolean(true), err(CellError::NA),
                                       err(CellError::Div0)};
    // Each flags string has one digit per entry of values, in the same order, so a new value needs
    // a new digit in each row.
    struct Row {
        const char* function;
        const char* flags;
    };
    const Row rows[] = {
        {"ISBLANK", "1000000"},  {"ISERR", "0000001"},     {"ISERROR", "0000011"}, {"ISNA", "0000010"},
        {"ISNUMBER", "0010000"}, {"ISTEXT", "0101000"},    {"ISNONTEXT", "1010111"}, {"ISLOGICAL", "0000100"},
    };
    for (const Row& r : rows) {
        std::string flags;
        // An IS function answers TRUE or FALSE even when its argument is an error, so the result
        // is read as a logical value directly.
        for (const Value& v : values) flags += call(r.function, {ref(v)}).as_bool() ? '1' : '0';
        EXPECT_EQ(flags, r.flags) << r.function;
    }
}

// Parity drops the fraction towards zero: -3.7 becomes -3, which is odd, where rounding down would
// give the even -4. An empty cell counts as 0 and is even, but a logical value is refused. TYPE
// depends on the mark: a one-cell range reports the type of its cell, while an array constant of
// one element stays an array, 64. N of a range reads its first cell only, and N of text is 0 even
// if the text looks like a number.
TEST(IsFunctions, ParityAndKinds) {
    check({
        {"ISEVEN", {typed(boolean(true))}, "#VALUE!"},
        {"ISEVEN", {ref(empty())}, "TRUE"},
        {"ISODD", {typed(num(-3.7))}, "TRUE"},
        {"ISEVEN", {typed(num(1152921504606846976.0))}, "#NUM!", "2^60"},
        {"ISEVEN", {typed(txt("4"))}, "TRUE"},
        {"ISODD", {typed(txt("x"))}, "#VALUE!"},
        {"ISODD", {typed(err(CellError::Ref))}, "#REF!"},
        {"ISNUMBER", {typed(row({num(1), txt("1")}))}, "{TRUE,FALSE}", "lifted"},
        {"TYPE", {ref(arr(1, 1, {txt("a")}))}, "2", "a one-cell range reports its cell"},
        {"TYPE", {typed(arr(1, 1, {num(1)}))}, "64", "an array constant"},
        {"TYPE", {ref(row({num(1), num(2)}))}, "64"},
        {"TYPE", {ref(empty())}, "1"},
        {"TYPE", {typed(err(CellError::NA))}, "16"},
        {"TYPE", {typed(boolean(false))}, "4"},
        {"ERROR.TYPE", {typed(err(CellError::Calc))}, "14"},
        {"ERROR.TYPE", {typed(err(CellError::Null))}, "1"},
        {"ERROR.TYPE", {typed(num(5))}, "#N/A"},
        {"N", {typed(txt("12"))}, "0"},
        {"N", {typed(boolean(true))}, "1"},
        {"N", {typed(err(CellError::Div0))}, "#DIV/0!"},
        {"N", {ref(row({num(7), num(8)}))}, "7"},
        {"NA", {}, "#N/A"},
        {"TRUE", {}, "TRUE"},
        {"FALSE", {}, "FALSE"},
    });
}

// The key is matched without regard to case, and an empty or unsupported one gives #VALUE!.
TEST(Info, AnswersFixedTexts) {
    check({
        {"INFO", {typed(txt("ReCaLc"))}, "\"Automatic\""},
        {"INFO", {typed(txt("numfile"))}, "1"},
        {"INFO", {typed(txt("osversion"))}, "\"Spreadsheet editor\""},
        {"INFO", {typed(txt(""))}, "#VALUE!"},
        {"INFO", {typed(txt("memavail"))}, "#VALUE!"},
    });
}

// A typed text has to read as TRUE or FALSE, or the call fails; the same text in a cell is passed
// over. If nothing is left to judge, the answer is #VALUE!. An error outweighs a TRUE, as in the
// OR over FALSE, #REF!, TRUE. XOR asks for an odd number of true values, so three give TRUE and
// two give FALSE.
TEST(AndOrXor, CollectTruthValues) {
    check({
        {"AND", {ref(column({txt("a"), txt("b")}))}, "#VALUE!", "no truth value"},
        {"AND", {typed(boolean(true)), typed(txt("TRUE"))}, "TRUE", "typed text is converted"},
        {"AND", {typed(boolean(true)), typed(txt("yes"))}, "#VALUE!"},
        {"AND", {typed(boolean(true)), ref(txt("yes"))}, "TRUE", "referenced text is skipped"},
        {"AND", {typed(num(2)), ref(row({boolean(true), empty(), txt("x")}))}, "TRUE"},
        {"AND", {typed(boolean(true)), typed(num(0))}, "FALSE"},
        {"AND", {omitted(), typed(boolean(true))}, "FALSE", "an omitted argument is FALSE"},
        {"OR", {ref(column({boolean(false), err(CellError::Ref), boolean(true)}))}, "#REF!"},
        {"OR", {typed(boolean(false)), typed(num(-1))}, "TRUE"},
        {"XOR", {typed(boolean(true)), typed(boolean(true)), typed(boolean(true))}, "TRUE"},
        {"XOR", {typed(boolean(true)), typed(boolean(true))}, "FALSE"},
        {"NOT", {typed(num(0))}, "TRUE"},
        {"NOT", {typed(txt("x"))}, "#VALUE!"},
        {"NOT", {typed(row({boolean(true), boolean(false)}))}, "{FALSE,TRUE}"},
    });
}

// The arguments are already evaluated here, so the rows are about choosing and lifting. An array
// condition is answered cell by cell: {TRUE,FALSE} with {1,3} and 2 takes 1 from the array and
// then 2 from the scalar. A single condition returns the chosen branch whole.
TEST(ConditionalFunctions, RegistryFormsWithEvaluatedArguments) {
    // SWITCH compares text without regard to case but numbers exactly: 0.1 + 0.2 is
    // 0.30000000000000004 as a double, so it misses 0.3 and falls to the default, the unpaired
    // last argument. An empty value matches a zero-length text, though neither 0 nor FALSE does.
    // CHOOSE drops the fraction of its index, so 2.9 picks the second choice, 20; 0 and an index
    // past the last choice give #VALUE!.
    check({
        {"IF", {typed(row({boolean(true), boolean(false)})), typed(num(1)), typed(num(2))}, "{1,2}"},
        {"IF", {typed(row({boolean(true), boolean(false)})), typed(row({num(1), num(3)})), typed(num(2))}, "{1,2}"},
        {"IF", {typed(boolean(false)), typed(num(1))}, "FALSE", "a missing false branch"},
        {"IF", {typed(boolean(true)), typed(row({num(1), num(2)}))}, "{1,2}", "a branch array is returned whole"},
        {"IF", {typed(boolean(true)), ref(empty())}, "0", "an empty result becomes 0"},
        {"IF", {typed(row({boolean(true), boolean(false)})), ref(empty()), typed(num(2))}, "{(empty),2}",
         "cells of a lifted result stay empty"},
        {"IF", {typed(arr(1, 1, {boolean(false)})), typed(num(1)), typed(num(2))}, "{2}",
         "a lifted result of one cell stays an array"},
        {"IF", {typed(txt("x")), typed(num(1))}, "#VALUE!"},
        {"IF", {typed(err(CellError::NA)), typed(num(1))}, "#N/A"},
        {"IFS", {typed(boolean(false)), typed(num(1)), typed(boolean(true)), typed(num(2))}, "2"},
        {"IFS", {typed(boolean(false)), typed(num(1))}, "#N/A"},
        {"IFS", {typed(boolean(false)), typed(num(1)), typed(boolean(true))}, "#N/A", "odd count"},
        {"IFS", {typed(txt("x")), typed(num(1))}, "#VALUE!"},
        {"IFERROR", {typed(err(CellError::Div0)), typed(num(0))}, "0"},
        {"IFERROR", {typed(num(5)), typed(num(0))}, "5"},
        {"IFERROR", {typed(row({num(1), err(CellError::NA)})), typed(txt("-"))}, "{1,\"-\"}"},
        {"IFNA", {typed(err(CellError::NA)), typed(num(0))}, "0"},
        {"IFNA", {typed(err(CellError::Ref)), typed(num(0))}, "#REF!"},
        {"SWITCH", {typed(num(0)), typed(txt("")), typed(num(1)), typed(txt("default"))}, "\"default\"",
         "0 does not match a zero-length text"},
        {"SWITCH", {ref(empty()), typed(txt("")), typed(txt("blank"))}, "\"blank\""},
        {"SWITCH", {typed(num(1)), typed(num(1.0000000000001)), typed(num(2))}, "#N/A", "no tolerance"},
        {"SWITCH", {typed(txt("B")), typed(txt("a")), typed(num(1)), typed(txt("b")), typed(num(2))}, "2"},
        {"SWITCH", {typed(num(3)), typed(err(CellError::Ref)), typed(num(1))}, "#REF!"},
        {"SWITCH", {typed(num(0.1 + 0.2)), typed(num(0.3)), typed(txt("x")), typed(txt("y"))}, "\"y\"",
         "numbers exactly equal"},
        {"SWITCH", {ref(empty()), typed(boolean(false)), typed(txt("f")), typed(txt("n"))}, "\"n\"",
         "an empty value is not FALSE"},
        {"SWITCH", {typed(column({num(1), num(2)})), typed(err(CellError::Ref)), typed(num(1)), typed(num(0))},
         "{#REF!;#REF!}", "an error value is the answer in every cell"},
        {"SWITCH", {typed(err(CellError::Num)), typed(num(1)), typed(num(1))}, "#NUM!"},
        {"SWITCH", {typed(row({num(1), num(2)})), typed(num(1)), typed(txt("one")), typed(txt("other"))},
         "{\"one\",\"other\"}"},
        {"SWITCH", {typed(row({arr(1, 1, {num(1)}), num(1)})), typed(num(1)), typed(txt("one")), typed(txt("other"))},
         "{\"other\",\"one\"}", "an element that is an array is matched as it is: arrays never match"},
        {"CHOOSE", {typed(num(2.9)), typed(num(10)), typed(num(20)), typed(num(30))}, "20"},
        {"CHOOSE", {typed(num(0)), typed(num(10))}, "#VALUE!"},
        {"CHOOSE", {typed(num(4)), typed(num(10)), typed(num(20)), typed(num(30))}, "#VALUE!"},
        {"CHOOSE", {typed(row({num(1), num(2)})), typed(num(10)), typed(num(20))}, "{10,20}"},
        {"CHOOSE", {typed(txt("x")), typed(num(10))}, "#VALUE!"},
    });
}

// ENCODEURL works on UTF-8 bytes: the two bytes C3 A9 are one character and become %C3%A9, while
// letters, digits and -._~ stay as they are. HYPERLINK answers its friendly name, or the address
// if none is given. The web and cube calls give a fixed error even for well-formed input such as
// <a/> with //a.
TEST(WebAndCube, LinksEncodingAndStandIns) {
    check({
        {"HYPERLINK", {typed(txt("http://x")), ref(empty())}, "0", "an empty friendly name"},
        {"HYPERLINK", {typed(txt("http://x"))}, "\"http://x\""},
        {"HYPERLINK", {typed(txt("http://x")), typed(txt("site"))}, "\"site\""},
        {"HYPERLINK", {typed(txt("http://x")), typed(err(CellError::Ref))}, "#REF!"},
        {"ENCODEURL", {typed(txt("a b/\xC3\xA9-._~Z9"))}, "\"a%20b%2F%C3%A9-._~Z9\""},
        {"ENCODEURL", {typed(txt(""))}, "\"\""},
        {"WEBSERVICE", {typed(txt("http://x"))}, "#VALUE!"},
        {"FILTERXML", {typed(txt("<a/>")), typed(txt("//a"))}, "#VALUE!"},
        {"CUBEVALUE", {typed(txt("conn"))}, "#N/A"},
        {"CUBESET", {typed(txt("conn")), typed(txt("set"))}, "#N/A"},
    });
}

}  // namespace
}  // namespace kg::sheet
