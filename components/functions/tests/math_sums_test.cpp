/*
 * Feeds tables of calls to the summing, counting, averaging, logical and conditional aggregates
 * and compares the outcomes with expected results written as text. A row names a function, its
 * arguments, the expected result and sometimes a note. Arguments are marked as typed or referenced
 * because several functions convert a typed text or truth value but skip the same cell inside a
 * reference. The cut helpers build columns whose last rows exist just as a fill value, so
 * full-height columns can be tested with a few stored cells. The Sales table gives the conditional
 * tests one shared set of awkward cells.
 */
#include <gtest/gtest.h>

#include <string>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// Typed text converts, so 1, "2" and TRUE add up to 1+2+1 = 4, while text that is no number gives
// #VALUE!. PRODUCT over no numbers is 0, not the neutral 1. PERCENTOF divides two sums:
// (1+3)/(2+2) = 1, and a divisor range of 0, blank and text sums to 0, hence #DIV/0!. When both
// ranges hold errors, the first argument's is the one reported.
TEST(SumsAndProducts, CollectTypedValuesButSkipReferencedText) {
    // The text here is numeric on purpose: skipping it shows that the reference decides, not
    // whether the text could be converted.
    const Value mixed = column({num(1), txt("2"), boolean(true)});
    check({
        {"SUM", {typed(txt("3")), typed(boolean(true)), typed(num(2))}, "6", "typed text and truth values count"},
        {"SUM", {ref(mixed)}, "1", "referenced text and truth values are skipped"},
        {"SUM", {typed(num(1)), typed(txt("2")), typed(boolean(true))}, "4"},
        {"SUM", {typed(txt("abc"))}, "#VALUE!"},
        {"SUM", {ref(column({num(1), err(CellError::Div0)}))}, "#DIV/0!"},
        {"SUM", {ref(column({txt("a"), txt("b")}))}, "0", "no numbers"},
        {"SUM", {typed(num(-0.0))}, "0"},
        {"SUM", {typed(num(1e308)), typed(num(1e308))}, "#NUM!", "overflow"},
        {"SUM", {typed(num(0.1)), typed(num(0.2))}, "0.3"},
        {"SUMSQ", {typed(num(3)), ref(row({num(4), txt("x")}))}, "25"},
        {"PRODUCT", {ref(column({txt("a"), txt("b")}))}, "0", "no numbers"},
        {"PRODUCT", {typed(num(2)), ref(row({num(3), empty(), num(4)}))}, "24"},
        {"PERCENTOF", {ref(column({num(1), num(3)})), ref(column({num(2), num(2)}))}, "1"},
        {"PERCENTOF", {ref(column({num(1), num(2)})), ref(column({num(0), empty(), txt("x")}))}, "#DIV/0!"},
        {"PERCENTOF", {ref(column({err(CellError::NA)})), ref(column({err(CellError::Ref)}))}, "#N/A"},
    });
}

// Shapes must agree, not just cell counts: 1x2 against 2x1 is refused though both hold two cells.
// Non-numbers inside an array or reference become 0, but a directly typed text is an error. The
// 2x2 case gives 1*1 + 2*1 + 3*2 + 4*2 = 17.
TEST(SumProduct, MultipliesMatchingElements) {
    check({
        {"SUMPRODUCT", {typed(row({num(1), num(2)})), typed(column({num(1), num(2)}))}, "#VALUE!", "shapes differ"},
        {"SUMPRODUCT", {typed(row({num(1), txt("a")})), typed(row({num(2), num(3)}))}, "2", "array text is 0"},
        {"SUMPRODUCT", {typed(txt("a"))}, "#VALUE!", "a single typed text"},
        {"SUMPRODUCT", {ref(txt("a")), ref(txt("a"))}, "0", "a one-cell reference's text is 0 (D1:D1)"},
        {"SUMPRODUCT", {ref(txt("a")), typed(num(2))}, "0", "a referenced text beside a number"},
        {"SUMPRODUCT", {typed(row({num(1), boolean(true)})), typed(row({num(5), num(5)}))}, "5", "truth values are 0"},
        {"SUMPRODUCT", {typed(row({num(0), num(1)})), typed(row({err(CellError::NA), num(1)}))}, "#N/A",
         "a zero factor does not hide a later error"},
        {"SUMPRODUCT", {typed(arr(2, 2, {num(1), num(2), num(3), num(4)})), typed(arr(2, 2, {num(1), num(1), num(2), num(2)}))}, "17"},
        {"SUMPRODUCT", {typed(num(3)), typed(num(4))}, "12"},
    });
}

// A column read from a whole column cut where its sheet's cells end: the
// cells held, and the tail standing for the rest of `rows` with `fill`.
Value cut(std::vector<Value> cells, std::uint64_t rows, Value fill = empty()) {
    // Braced initializers are evaluated left to right, so the size is read before the vector is
    // moved from.
    Array a{cells.size(), 1, std::move(cells)};
    // The tail carries the full height, block included, not the number of missing rows: 2 cells
    // with rows = 10 leave 8 rows to the fill.
    a.tail = ArrayTail{rows, 1, std::move(fill)};
    return Value::array(std::move(a));
}
// The same read as a reference argument, counting the empty cells cut off.
EvalArg cut_ref(std::vector<Value> cells, std::uint64_t rows) {
    // Read the size before the move below, because the subtraction there runs after the vector has
    // been given away. `rows` must be at least this size, or the unsigned difference wraps; 2
    // cells of 10 rows leave 8 empty ones.
    const std::uint64_t held = cells.size();
    return EvalArg{cut(std::move(cells), rows), true, rows - held};
}

// Blocks of different lengths must still pair row by row. In the second case the first column
// holds 2 and the second 3 and 4, so row 2 pairs the first fill, 1, with the stored 4. The total
// is 6 + 4 + 3*2 = 16. Size checks use the full heights: 4 rows against 6 fail although both
// blocks hold one cell.
TEST(SumProduct, CountsTheCellsPastCutColumnsOnce) {
    check({
        {"SUMPRODUCT", {typed(cut({num(1), num(0)}, 10, num(1)))}, "9", "8 cells past the block hold 1"},
        {"SUMPRODUCT", {typed(cut({num(2)}, 5, num(1))), typed(cut({num(3), num(4)}, 5, num(2)))}, "16",
         "2*3 + 1*4, then 3 cells of 1*2"},
        {"SUMPRODUCT", {typed(cut({num(1)}, 5, boolean(true))), typed(cut({num(1)}, 5, num(7)))}, "1",
         "a truth value past the block is 0"},
        {"SUMPRODUCT", {typed(cut({num(1)}, 4, err(CellError::Div0)))}, "#DIV/0!"},
        {"SUMPRODUCT", {typed(cut({num(1)}, 4, num(1))), typed(cut({num(1)}, 6, num(1)))}, "#VALUE!",
         "columns of different sizes, though their blocks agree"},
        {"SUMPRODUCT", {typed(cut({num(1), num(2)}, 1'048'576)), typed(column({num(3), num(4)}))}, "#VALUE!",
         "a whole column and two cells"},
    });
}

// The criterion "" selects blanks, including those past a block. In the first case rows 1 and 2
// pass ">0", but row 1 of the second column holds 5, so row 2 alone remains. Both sums select rows
// 2 to 10, where the stored amounts are 2 and 3, giving 5.
TEST(ConditionalAggregates, CutColumnsOfOneSizeLineUp) {
    check({
        {"COUNTIFS", {cut_ref({num(1), num(2)}, 10), typed(txt(">0")), cut_ref({num(5)}, 10), typed(txt(""))}, "1"},
        {"COUNTIFS", {cut_ref({num(1)}, 10), typed(txt("")), cut_ref({num(1), num(2), empty()}, 10), typed(txt(""))}, "8",
         "the third row and the 7 rows past both blocks"},
        {"SUMIFS", {cut_ref({num(1), num(2), num(3)}, 10), cut_ref({txt("a")}, 10), typed(txt(""))}, "5"},
        {"SUMIF", {cut_ref({txt("a")}, 10), typed(txt("")), cut_ref({num(1), num(2), num(3)}, 10)}, "5"},
        {"COUNTIFS", {cut_ref({num(1)}, 10), typed(txt("")), cut_ref({num(1), num(2)}, 20), typed(txt(""))}, "#VALUE!",
         "areas of different sizes"},
    });
}

// The aggregates count the cells past a cut column by its fill: 1,048,570
// cells stand past the blocks below, and none is written out.
TEST(Aggregates, CountTheCellsPastCutColumnsByTheirFill) {
    constexpr std::uint64_t kColumn = 1'048'576;
    // A number, a blank and a text in the block, then 1,048,573 ones. SUM gets 2 + 1,048,573, and
    // COUNTA gets two block cells plus the fill, so both come to 1,048,575.
    const auto ones = [&] { return typed(cut({num(2), empty(), txt("a")}, kColumn, num(1))); };
    // The block's 0 decides AND even when the fill is TRUE, so a result taken from the fill alone
    // would be wrong.
    const auto truths = [&](bool fill) { return typed(cut({boolean(true), num(0)}, kColumn, boolean(fill))); };
    // A whole row's block of two rows: the tail adds columns, so its first
    // cell comes right after the block's first row.
    Array rows{2, 1, {num(1), err(CellError::NA)}};
    // The full shape is 2 rows by 3 columns, so the block's single column is followed by two fill
    // cells in each row. Read by rows, the order is 1, #DIV/0!, #DIV/0!, #N/A, which makes #DIV/0!
    // the first error met.
    rows.tail = ArrayTail{2, 3, err(CellError::Div0)};
    // Fills enter by count: SUMSQ is 9 + 4*4 = 25, AVERAGE is (5 + 3*1)/4 = 2 and AVERAGEA is (6 +
    // 3*1)/4 = 2.25. For XOR the parity of the count matters. The product of 0 and a huge power of
    // 2 needs care, since 0 times an infinite intermediate would be NaN in floating point instead
    // of 0.
    check({
        {"SUM", {ones()}, "1048575", "2 and 1,048,573 ones"},
        {"SUM", {typed(cut({num(1)}, kColumn, boolean(true)))}, "1", "truth values in arrays are skipped"},
        {"SUM", {ref(cut({num(1), num(2)}, kColumn))}, "3", "blanks past a plain column add nothing"},
        {"SUMSQ", {typed(cut({num(3)}, 5, num(2)))}, "25"},
        {"SUM", {typed(cut({num(1), err(CellError::NA)}, 5, err(CellError::Div0)))}, "#N/A", "the block's error comes first"},
        {"SUM", {typed(Value::array(rows))}, "#DIV/0!", "the tail's first cell comes before the block's second row"},
        {"PRODUCT", {typed(cut({num(3)}, kColumn, num(1)))}, "3"},
        {"PRODUCT", {typed(cut({num(3)}, 4, num(-1)))}, "-3", "three cells of -1"},
        {"PRODUCT", {typed(cut({num(3)}, kColumn, num(2)))}, "#NUM!", "2 to the millionth power"},
        {"PRODUCT", {typed(cut({num(0)}, kColumn, num(2))), typed(cut({num(5)}, kColumn, num(3)))}, "0",
         "a product of 0 stays 0"},
        {"PRODUCT", {typed(cut({num(5)}, kColumn, num(0.5)))}, "0", "an underflow"},
        {"COUNT", {ones(), typed(cut({num(1)}, kColumn, boolean(true)))}, "1048575"},
        {"COUNT", {ref(cut({num(1), txt("a")}, kColumn))}, "1"},
        {"COUNTA", {ones()}, "1048575", "the empty cell of the block is skipped"},
        {"COUNTA", {typed(cut({num(1)}, kColumn, txt("")))}, "1048576", "an empty text counts"},
        {"COUNTA", {ref(cut({num(1), txt("a")}, kColumn))}, "2"},
        {"AVERAGE", {typed(cut({num(5)}, 4, num(1)))}, "2"},
        {"AVERAGE", {typed(cut({txt("a")}, 4, boolean(true)))}, "#DIV/0!", "no numbers"},
        {"AVERAGEA", {typed(cut({num(6)}, 4, boolean(true)))}, "2.25", "TRUE counts 1"},
        {"MAX", {typed(cut({num(-5), num(-2)}, kColumn, num(0)))}, "0"},
        {"MIN", {typed(cut({num(5)}, kColumn, num(1)))}, "1"},
        {"MIN", {typed(cut({num(5)}, kColumn, boolean(false)))}, "5", "truth values in arrays are skipped"},
        {"MINA", {typed(cut({num(5)}, kColumn, boolean(false)))}, "0"},
        {"MAX", {typed(cut({num(1)}, 2, err(CellError::Value)))}, "#VALUE!"},
        {"AND", {truths(true)}, "FALSE", "the block holds 0"},
        {"AND", {typed(cut({boolean(true)}, kColumn, boolean(false)))}, "FALSE"},
        {"AND", {typed(cut({boolean(true)}, kColumn, boolean(true)))}, "TRUE"},
        {"OR", {typed(cut({num(0)}, kColumn, boolean(true)))}, "TRUE"},
        {"OR", {typed(cut({txt("a")}, kColumn, txt("b")))}, "#VALUE!", "no truth values"},
        {"OR", {typed(cut({num(1)}, 3, err(CellError::NA)))}, "#N/A"},
        {"XOR", {typed(cut({boolean(false)}, 4, boolean(true)))}, "TRUE", "three TRUEs"},
        {"XOR", {typed(cut({boolean(true)}, 4, boolean(true)))}, "FALSE", "four TRUEs"},
    });
}

// Pairing goes by position, so a 2x2 block and a row of four are compatible; unequal element
// counts give #N/A. Both sides hold the squares 1, 4, 9 and 16, so the sums of squares are 30
// each: the difference is 0 and the total 60. In the last case the middle pair drops out, leaving
// (1-3)^2 + (5-1)^2 = 20. An error still surfaces when another pair is skipped for its text.
TEST(PairwiseSums, PairElementsInRowMajorOrder) {
    const Value square = arr(2, 2, {num(1), num(2), num(3), num(4)});
    const Value line = row({num(4), num(3), num(2), num(1)});
    check({
        {"SUMXMY2", {typed(square), typed(line)}, "20", "9+1+1+9"},
        {"SUMX2MY2", {typed(square), typed(line)}, "0"},
        {"SUMX2PY2", {typed(square), typed(line)}, "60"},
        {"SUMXMY2", {typed(row({num(1), num(2), num(3)})), typed(line)}, "#N/A", "3 and 4 elements"},
        {"SUMXMY2", {typed(row({txt("a"), empty()})), typed(row({num(1), num(2)}))}, "#DIV/0!", "no numeric pair"},
        {"SUMXMY2", {typed(row({num(1), num(2)})), typed(row({txt("a"), err(CellError::Ref)}))}, "#REF!"},
        {"SUMXMY2", {typed(row({num(1), txt("a"), num(5)})), typed(row({num(3), num(2), num(1)}))}, "20",
         "pairs with a text side are skipped"},
    });
}

// The cells of a small table: region, product, amount.
struct Sales {
    // The three columns are read row by row together, so they must keep the same length and order.
    // Rows 1 and 3 differ in case alone, and row 5 has a blank region.
    Value region = column({txt("East"), txt("West"), txt("east"), txt("North"), empty(), txt("West")});
    Value product = column({txt("Apple"), txt("Pear"), txt("Apricot"), txt("Apple"), txt("Apple"), txt("apple")});
    // Row 4 holds ordinary text, not the #N/A error, so sums skip it. The error in row 6 belongs
    // to a West row and spoils a result when that row is selected.
    Value amount = column({num(10), num(20), num(30), txt("n/a"), num(50), err(CellError::Div0)});
};

// "<>West" selects rows 1, 3, 4 and 5: 10 + 30 + 50, with the text ignored, is 90. ">15" on the
// amounts adds 20 + 30 + 50 = 100, because the error cell fails the condition and is not summed.
// The pattern "*" matches five regions, but the computed range has two cells, so 1 + 2 = 3. In the
// array criterion, 10 matches one amount and ">=20" three.
TEST(ConditionalAggregates, OneCondition) {
    const Sales s;
    check({
        {"SUMIF", {ref(s.region), typed(txt("east")), ref(s.amount)}, "40", "case is ignored"},
        {"SUMIF", {ref(s.region), typed(txt("West")), ref(s.amount)}, "#DIV/0!", "a selected error ends the sum"},
        {"SUMIF", {ref(s.region), typed(txt("<>West")), ref(s.amount)}, "90", "blank region counts as not West"},
        {"SUMIF", {ref(s.amount), typed(txt(">15"))}, "100", "without a sum range the cells themselves"},
        {"SUMIF", {ref(s.region), typed(txt("e*")), omitted()}, "0", "an omitted sum range sums the texts: none"},
        {"SUMIF", {ref(s.region), typed(txt("*")), typed(column({num(1), num(2)}))}, "3",
         "matches beyond a short computed sum range add nothing"},
        {"COUNTIF", {ref(s.region), typed(txt(""))}, "1"},
        {"COUNTIF", {ref(s.product), typed(txt("ap*"))}, "5"},
        {"COUNTIF", {ref(s.amount), typed(err(CellError::Div0))}, "1"},
        {"COUNTIF", {ref(s.region), typed(txt(std::string(256, 'x')))}, "#VALUE!"},
        {"COUNTIF", {ref(s.amount), typed(row({num(10), txt(">=20")}))}, "{1,3}", "an array criterion lifts"},
        {"AVERAGEIF", {ref(s.region), typed(txt("East")), ref(s.amount)}, "20"},
        {"AVERAGEIF", {ref(s.region), typed(txt("South")), ref(s.amount)}, "#DIV/0!"},
    });
}

// These functions take the range to aggregate first, unlike SUMIF, and the rest must come in range
// and criterion pairs. "A*" with "<>West" keeps rows 1, 3, 4 and 5, whose numbers are 10, 30 and
// 50; dropping the region condition lets in row 6 and its error. With no match, AVERAGEIFS divides
// by zero, while MAXIFS and MINIFS return 0.
TEST(ConditionalAggregates, ConditionPairs) {
    const Sales s;
    check({
        {"SUMIFS", {ref(s.amount), ref(s.region), typed(txt("East")), ref(s.product), typed(txt("Apple"))}, "10"},
        {"SUMIFS", {ref(s.amount), ref(s.product), typed(txt("apple")), ref(s.region), typed(txt(""))}, "50"},
        {"SUMIFS", {ref(s.amount), ref(s.region), typed(txt("North"))}, "0", "text amounts are ignored"},
        {"SUMIFS", {ref(s.amount), ref(s.region), typed(txt("East")), ref(s.product)}, "#VALUE!", "four arguments"},
        {"SUMIFS", {ref(s.amount), ref(row({num(1), num(2), num(3), num(4), num(5), num(6)})), typed(num(1))}, "#VALUE!",
         "criteria range of another shape"},
        {"COUNTIFS", {ref(s.region), typed(txt("West")), ref(s.product), typed(txt("*e*"))}, "2"},
        {"COUNTIFS", {ref(s.region), typed(txt("West")), ref(s.product), typed(txt("p*"))}, "1"},
        {"COUNTIFS", {ref(s.region), typed(txt("West")), ref(s.product)}, "#VALUE!", "three arguments"},
        {"COUNTIFS", {ref(column({num(1), num(2), num(3)})), typed(num(1)), ref(row({num(1), num(2), num(3)})), typed(num(1))},
         "#VALUE!", "3x1 against 1x3"},
        {"COUNTIFS", {ref(s.region), typed(txt(std::string(256, 'x')))}, "#VALUE!", "one pair: strict"},
        {"COUNTIFS", {ref(s.region), typed(txt(std::string(256, 'x'))), ref(s.amount), typed(txt("<>0"))}, "0",
         "two pairs: the criterion is cut, not refused"},
        {"COUNTIFS", {ref(s.region), typed(row({txt("West"), txt("East")}))}, "{2,2}"},
        {"AVERAGEIFS", {ref(s.amount), ref(s.product), typed(txt("A*")), ref(s.region), typed(txt("<>West"))}, "30", "(10+30+50)/3"},
        {"AVERAGEIFS", {ref(s.amount), ref(s.product), typed(txt("A*"))}, "#DIV/0!", "a selected error"},
        {"AVERAGEIFS", {ref(s.amount), ref(s.product), typed(txt("Kiwi"))}, "#DIV/0!"},
        {"MAXIFS", {ref(s.amount), ref(s.product), typed(txt("A*")), ref(s.region), typed(txt("<>West"))}, "50"},
        {"MINIFS", {ref(s.amount), ref(s.product), typed(txt("A*")), ref(s.region), typed(txt("<>West"))}, "10"},
        {"MAXIFS", {ref(s.amount), ref(s.product), typed(txt("Kiwi"))}, "0"},
        {"MINIFS", {ref(s.amount), ref(s.product), typed(txt("Kiwi"))}, "0"},
    });
}

TEST(ConditionalAggregates, LongCriterionIsCutTo255Characters) {
    // The cut criterion still selects the text made of its first 255 characters.
    const std::string kept(255, 'q');
    // The cells have 255 and 256 characters. The 259-character criterion is cut to 255, so it
    // equals the first cell and not the second, and the count is 1.
    const Value cells = column({txt(kept), txt(kept + "q")});
    // The second pair, "<>", accepts both non-blank cells. It is there because a lone pair refuses
    // a long criterion with #VALUE! instead of cutting it.
    check({{"COUNTIFS", {ref(cells), typed(txt(kept + "qqqq")), ref(cells), typed(txt("<>"))}, "1"}});
}

// Loops must be bounded by the stored cells, not by rows times columns: the shape claims 2^62
// cells and holds three. The sums reach 1 + 2 = 3, the text adding nothing, while COUNTIFS must
// refuse before trying to allocate a mask of that size.
TEST(ConditionalAggregates, ShapesClaimingMoreCellsThanTheyHoldEndWithTheData) {
    Array huge;
    huge.rows = 1u << 31;
    huge.cols = 1u << 31;
    huge.data = {num(1), num(2), txt("x")};
    const Value claimed = Value::array(huge);
    check({
        {"SUMIF", {ref(claimed), typed(txt(">0"))}, "3"},
        {"SUMPRODUCT", {ref(claimed)}, "3"},
        {"COUNTIFS", {ref(claimed), typed(num(1))}, "#NUM!", "the condition mask would not fit"},
    });
}

}  // namespace
}  // namespace kg::sheet
