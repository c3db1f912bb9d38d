/*
 * Checks how a criterion value is parsed into an operator and an operand, and which cells the
 * result then selects. The main table runs each criterion over one fixed list of cells and
 * compares a string of flags, so a cell wrongly taken or missed shows by its position. The
 * remaining tests cover dates and percentages, the length limit in its strict and cutting forms,
 * operator splitting alone, and the separate equality used by exact lookups.
 */
#include <gtest/gtest.h>

#include <string>

#include "components/functions/criteria/criterion.h"
#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// Cells every criterion is tried against, in this order.
std::vector<Value> sample_cells() {
    // The order is part of the expectations: flag k in the table below belongs to cell k here, so
    // adding or moving a cell means rewriting each flag string.
    return {empty(),    txt(""),  num(0),    num(10),  num(12),   txt("10"),  txt("12"),
            txt("abc"), txt("Apple"), txt("*"), boolean(true), boolean(false), err(CellError::Div0),
            num(1)};
}
const char* const kCellNames[] = {"empty", "\"\"",   "0",    "10",   "12",    "\"10\"", "\"12\"",
                                  "abc",   "Apple", "\"*\"", "TRUE", "FALSE", "#DIV/0!", "1"};

// The cells a criterion selects, as a string of 0/1 flags in sample order.
std::string selected(const Criterion& criterion) {
    std::string flags;
    for (const Value& cell : sample_cells()) flags += criterion_matches(criterion, cell) ? '1' : '0';
    return flags;
}

TEST(CriterionMatches, SelectsCellsByOperatorAndOperand) {
    struct Case {
        Value criterion;
        const char* flags;  // empty "" 0 10 12 "10" "12" abc Apple "*" TRUE FALSE #DIV/0! 1
    };
    // Equality with 10 takes both the number and the text "10", while >=10 takes only the numbers
    // 10 and 12. A "<>" row is the exact complement of its equality row, so it also selects blanks
    // and errors: "=10" gives 00010100000000 and "<>10" gives 11101011111111.
    const Case cases[] = {
        {txt(""),        "11000000000000"},  // blank cells and zero-length texts
        {empty(),        "00100000000000"},  // an empty criterion cell means zero
        {txt("="),       "10000000000000"},
        {txt("<>"),      "01111111111111"},
        {txt("<"),       "00000000000000"},
        {txt("<="),      "00000000000000"},
        {txt(">"),       "00000111110000"},
        {txt(">=10"),    "00011000000000"},  // ordering ignores text that reads as a number
        {txt("10"),      "00010100000000"},
        {txt("=10"),     "00010100000000"},
        {num(10),        "00010100000000"},
        {txt("<>10"),    "11101011111111"},  // blanks, texts and truth values differ from 10
        {txt("=TRUE"),   "00000000001000"},  // not the number 1
        {txt("true"),    "00000000001000"},
        {boolean(false), "00000000000100"},
        {txt("<>FALSE"), "11111111111011"},
        {txt("#DIV/0!"), "00000000000010"},
        {err(CellError::Div0), "00000000000010"},
        {txt("a*"),      "00000001100000"},
        {txt("<>a*"),    "11111110011111"},
        {txt("A?P*"),    "00000000100000"},
        {txt("~*"),      "00000000010000"},
        {txt(">b"),      "00000000000000"},
        {txt("<b"),      "01000111110000"},  // the zero-length text sorts first
        {txt(">=apple"), "00000000100000"},
        {txt("==5"),     "00000000000000"},  // one operator only: equal to the text "=5"
        {txt("100%"),    "00000000000001"},  // typed-entry forms read as numbers
        {row({txt("abc"), num(1)}), "00000001000000"},  // an array gives its first element
    };
    for (const auto& c : cases)
        EXPECT_EQ(selected(criterion_from_value(c.criterion)), c.flags) << show(c.criterion);
}

TEST(CriterionMatches, DatesAndPercentagesInTextsCompareAsNumbers) {
    // The text is read month first, as 2 January 2024, serial 45293. The operator is strict, so
    // that day itself fails and 45294 is the first whole day to pass.
    const Criterion after = criterion_from_value(txt(">1/2/2024"));
    EXPECT_EQ(after.kind, CriterionKind::Number);
    EXPECT_TRUE(criterion_matches(after, num(45294)));   // 2024-01-03
    EXPECT_FALSE(criterion_matches(after, num(45293)));  // 2024-01-02
    // Here the cell is the text: "50%" reads as 0.5 and so equals the numeric operand.
    EXPECT_TRUE(criterion_matches(criterion_from_value(txt("=0.5")), txt("50%")));
}

TEST(CriterionText, TextEndingInTildeMatchesItself) {
    // A final tilde has no character left to escape, so it stands for itself, and case is still
    // ignored.
    EXPECT_TRUE(criterion_matches(criterion_from_value(txt("ab~")), txt("AB~")));
    EXPECT_FALSE(criterion_matches(criterion_from_value(txt("ab~")), txt("ab")));
}

TEST(CriterionLimits, StrictRefusesAndCutKeeps255Units) {
    const std::string long_text = ">" + std::string(299, 'b');  // 300 characters
    // The strict form reports #VALUE! for 300 characters instead of shortening them; 255 is the
    // longest length shown to pass.
    EXPECT_EQ(criterion_from_value_strict(txt(long_text)).error(), CellError::Value);
    EXPECT_TRUE(criterion_from_value_strict(txt(std::string(255, 'a'))).ok());

    const Criterion cut = criterion_from_value_cut(txt(long_text));
    EXPECT_EQ(cut.kind, CriterionKind::Text);
    EXPECT_EQ(cut.op, CriterionOp::Greater);
    // The limit counts the whole criterion, operator included, so ">" uses one unit and 254
    // letters remain.
    EXPECT_EQ(cut.text.size(), 254u);  // 255 units less the operator

    // 254 ASCII characters and then a character outside the BMP: it cannot
    // be cut in half, so the text is kept as an overlong operand.
    const std::string astral = "=" + std::string(253, 'x') + "\xF0\x9F\x98\x80" + "tail";
    // The operator and 253 letters fill 254 units, and the next character needs two UTF-16 units,
    // 255 and 256, so the limit falls inside it.
    const Criterion overlong = criterion_from_value_cut(txt(astral));
    EXPECT_EQ(overlong.kind, CriterionKind::OverlongText);
    EXPECT_FALSE(criterion_matches(overlong, txt(std::string(253, 'x'))));
    const Criterion overlong_ne = criterion_from_value_cut(txt("<>" + astral.substr(1)));
    EXPECT_TRUE(criterion_matches(overlong_ne, num(1)));
    // An overlong operand still has a place in text order: "a" sorts before its leading "x" and
    // "z" after it. A number is not ordered against text, so it fails.
    const Criterion overlong_lt = criterion_from_value_cut(txt("<" + astral.substr(1)));
    EXPECT_TRUE(criterion_matches(overlong_lt, txt("a")));
    EXPECT_FALSE(criterion_matches(overlong_lt, txt("z")));
    EXPECT_FALSE(criterion_matches(overlong_lt, num(1)));
}

TEST(SplitCriterionOperator, StripsOnePrefix) {
    struct Case {
        const char* text;
        CriterionOp op;
        const char* operand;
    };
    // Two-character operators have to be tried before their first character, or ">=5" would split
    // into ">" and "=5". "=>" is no operator: "=" is stripped and ">5" stays as the operand.
    // Without a prefix the operator is Equal and the text is kept whole.
    const Case cases[] = {
        {">=5", CriterionOp::GreaterEqual, "5"}, {"<=5", CriterionOp::LessEqual, "5"},
        {"<>", CriterionOp::NotEqual, ""},       {"=", CriterionOp::Equal, ""},
        {">", CriterionOp::Greater, ""},         {"<5", CriterionOp::Less, "5"},
        {"5", CriterionOp::Equal, "5"},          {"==5", CriterionOp::Equal, "=5"},
        {"=>5", CriterionOp::Equal, ">5"},
    };
    for (const auto& c : cases) {
        const auto [op, operand] = split_criterion_operator(c.text);
        EXPECT_EQ(op, c.op) << c.text;
        EXPECT_EQ(operand, c.operand) << c.text;
    }
}

TEST(LookupValuesEqual, ComparesLikeExactLookups) {
    // Numbers compare with a tolerance: 0.1 + 0.2 is not the same double as 0.3, yet the two count
    // as equal.
    EXPECT_TRUE(lookup_values_equal(num(0.3), num(0.1 + 0.2), false));
    // An empty value equals only another empty one here, whereas an empty criterion cell means
    // zero.
    EXPECT_FALSE(lookup_values_equal(num(0), empty(), false));
    EXPECT_TRUE(lookup_values_equal(empty(), empty(), false));
    EXPECT_TRUE(lookup_values_equal(txt("apple"), txt("APPLE"), false));
    EXPECT_FALSE(lookup_values_equal(txt("a*"), txt("apple"), false));
    // The last argument turns wildcards on, with the pattern in the first value; without it "a*"
    // is plain text.
    EXPECT_TRUE(lookup_values_equal(txt("a*"), txt("apple"), true));
    EXPECT_FALSE(lookup_values_equal(num(1), boolean(true), false));
    EXPECT_TRUE(lookup_values_equal(err(CellError::NA), err(CellError::NA), false));
    // Arrays do not compare equal even with identical contents; no first element is taken, as a
    // criterion would do.
    EXPECT_FALSE(lookup_values_equal(row({num(1)}), row({num(1)}), false));
}

}  // namespace
}  // namespace kg::sheet
