/*
 * Runs the worksheet database functions over small in-memory tables and compares each result with
 * an expected value. Most cases go through check as rows of function name, arguments, expected
 * text and an optional note. The shared table is built afresh for a call and passed as a
 * reference, next to a criteria range that picks records by fruit or quantity. The last test
 * compares doubles instead of shown text, because its subject is the final digits.
 */
#include <gtest/gtest.h>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// Fruit | Qty | Note, with text, an error and blanks in the field columns.
Value database_functions() {
    // Cells run row by row, with the field names first. Apple has two numbers in Qty, Pear two
    // texts and Plum an error, so choosing a fruit chooses the kind of data a function meets. A
    // changed cell shifts expected values in several tests.
    return arr(6, 3, {
        txt("Fruit"), txt("Qty"),           txt("Note"),
        txt("Apple"), num(10),              txt("a"),
        txt("Pear"),  txt("n/a"),           txt(""),
        txt("Apple"), num(30),              empty(),
        txt("Plum"),  err(CellError::Div0), txt("p"),
        txt("Pear"),  txt("x"),             empty(),
    });
}

// A criteria range is a field name with its condition below. The leading "=" in texts such as
// "=Apple" asks for the whole text; without it a text criterion also selects longer texts that
// begin with it.
Value where(const char* header, Value criterion) { return arr(2, 1, {txt(header), std::move(criterion)}); }

std::vector<EvalArg> db(EvalArg field, Value criteria) {
    return {ref(database_functions()), std::move(field), ref(std::move(criteria))};
}

TEST(DatabaseFunctions, AggregatesOverMatchedRecords) {
    const Value apple = where("Fruit", txt("=Apple"));
    const Value qty = txt("Qty");
    // The Apple quantities 10 and 30 have mean 20 and squared deviations 100 + 100 = 200. Dividing
    // by n - 1 = 1 gives DVAR 200, dividing by n = 2 gives DVARP 100, and the deviations are the
    // roots of these.
    check({
        {"DSUM", db(typed(qty), apple), "40"},
        {"DAVERAGE", db(typed(qty), apple), "20"},
        {"DCOUNT", db(typed(qty), apple), "2"},
        {"DCOUNT", db(omitted(), apple), "2", "no field counts the matched records"},
        {"DCOUNTA", db(typed(txt("note")), apple), "1", "field names ignore case; empty cells do not count"},
        {"DMAX", db(typed(qty), apple), "30"},
        {"DMIN", db(typed(qty), apple), "10"},
        {"DPRODUCT", db(typed(qty), apple), "300"},
        {"DVAR", db(typed(qty), apple), "200"},
        {"DVARP", db(typed(qty), apple), "100"},
        {"DSTDEV", db(typed(qty), apple), "14.142135623731"},
        {"DSTDEVP", db(typed(qty), apple), "10"},
        {"DSUM", db(typed(num(2.9)), apple), "40", "field 2.9 is the second column"},
        {"DCOUNT", db(omitted(), row({txt("Fruit")})), "5", "a header-only criteria range matches every record"},
    });
}

TEST(DatabaseFunctions, FieldsWithoutNumbers) {
    const Value pear = where("Fruit", txt("=Pear"));
    const Value plum = where("Fruit", txt("=Plum"));
    // Only the first Apple record has quantity 10, so the sample formulas would divide by n - 1 =
    // 0, while the population formula divides by 1 and gives 0.
    const Value one = where("Qty", num(10));
    check({
        {"DSUM", db(typed(txt("Qty")), pear), "0", "text cells are skipped"},
        {"DPRODUCT", db(typed(txt("Qty")), pear), "0", "no numbers: 0, not 1"},
        {"DMAX", db(typed(txt("Qty")), pear), "0"},
        {"DAVERAGE", db(typed(txt("Qty")), pear), "#DIV/0!"},
        {"DCOUNTA", db(typed(txt("Note")), pear), "1", "a zero-length text counts"},
        {"DSUM", db(typed(txt("Qty")), plum), "0", "an error in the field column is skipped"},
        {"DSTDEV", db(typed(txt("Qty")), one), "#DIV/0!", "one number has no sample deviation"},
        {"DSTDEVP", db(typed(txt("Qty")), one), "0"},
        {"DVAR", db(typed(txt("Qty")), one), "#DIV/0!"},
    });
}

// DGET passes over blanks before it counts matches, and here a zero-length text is a blank too:
// Pear's notes are "" and an empty cell, which gives #VALUE!. DCOUNTA counts that same "" as a
// value.
TEST(DatabaseFunctions, DgetNeedsExactlyOneNonBlankMatch) {
    check({
        {"DGET", db(typed(txt("Note")), where("Fruit", txt("=Apple"))), "\"a\"", "the other match is empty"},
        {"DGET", db(typed(txt("Qty")), where("Fruit", txt("=Apple"))), "#NUM!", "two values"},
        {"DGET", db(typed(txt("Note")), where("Fruit", txt("=Pear"))), "#VALUE!", "only blanks"},
        {"DGET", db(typed(txt("Qty")), where("Fruit", txt("=Plum"))), "#DIV/0!", "the single match's error"},
        {"DGET", db(typed(txt("Qty")), where("Fruit", txt("=Kiwi"))), "#VALUE!", "no match"},
    });
}

TEST(DatabaseFunctions, BadArguments) {
    const Value apple = where("Fruit", txt("=Apple"));
    // The table has three columns, so fields 0 and 4 fall just outside it, and a boolean is not
    // taken as column 1. An error passed as any of the three arguments comes back unchanged
    // instead of turning into #VALUE!.
    check({
        {"DSUM", db(typed(num(0)), apple), "#VALUE!"},
        {"DSUM", db(typed(num(4)), apple), "#VALUE!"},
        {"DSUM", db(typed(boolean(true)), apple), "#VALUE!"},
        {"DSUM", db(typed(txt("Price")), apple), "#VALUE!"},
        {"DSUM", db(omitted(), apple), "#VALUE!", "DSUM needs a field"},
        {"DGET", db(omitted(), apple), "#VALUE!"},
        {"DSUM", db(typed(err(CellError::NA)), apple), "#N/A"},
        {"DSUM", {typed(err(CellError::Ref)), typed(txt("Qty")), ref(apple)}, "#REF!"},
        {"DSUM", {ref(database_functions()), typed(txt("Qty")), typed(err(CellError::Name))}, "#NAME?"},
        {"DSUM", {ref(database_functions()), typed(txt("Qty"))}, "#VALUE!", "fewer than three arguments"},
    });
}

// The variance of the matched records keeps its digits for numbers far from
// zero (the exact values of these doubles, by rational arithmetic).
TEST(DatabaseFunctions, VarianceOfLargeNumbersWithASmallSpread) {
    // Doubles near 1e12 lie about 0.00012 apart, so the stored numbers differ slightly from these
    // literals and the variance is not the decimal 0.0326. Squares near 1e24 lie over 1e8 apart,
    // so subtracting sums of squares would lose the whole result.
    const Value database = arr(6, 1, {txt("Qty"), num(1000000000000.1), num(1000000000000.3), num(999999999999.8),
                                      num(1000000000000.05), num(999999999999.85)});
    const Value all = arr(1, 1, {txt("Qty")});
    for (const auto& [name, expected] : {std::pair{"DVARP", 0.03260263800621033}, std::pair{"DVAR", 0.04075329750776291},
                                         std::pair{"DSTDEVP", 0.18056200598744557}}) {
        const Value got = call(name, {ref(database), typed(txt("Qty")), ref(all)});
        ASSERT_TRUE(got.is_number()) << name;
        // The tolerance is relative and allows only a few units in the last place. Shown text
        // would hide an error of this size.
        EXPECT_NEAR(got.as_number(), expected, 1e-15 * expected) << name;
    }
}

}  // namespace
}  // namespace kg::sheet
