/*
 * Runs build_database_criteria over a small fixed table and turns each result into a short string,
 * so that one comparison covers a whole selection. One test varies the criteria block, one sends
 * formula criteria to a context that records the questions, and one looks at how the field
 * argument resolves to a column. Errors become their cell text, which lets failing and succeeding
 * calls share one form of expectation.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "components/functions/criteria/database_criteria.h"
#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// Fruit | Qty | 2020 (a number header)
Value database() {
    // Row 0 holds the headers, so records are rows 1 to 4, and columns count from 0. The tests
    // reach the padded Qty through "qty" and the numeric 2020 through the text "2020".
    return arr(5, 3, {
        txt("Fruit"),   txt(" Qty "), num(2020),
        txt("Apple"),   num(10),      num(1),
        txt("apricot"), num(20),      num(2),
        txt("Pear"),    num(30),      num(3),
        txt("Apple pie"), num(40),    num(4),
    });
}

// Answers formula criteria from a table of (row, column, record) -> answer,
// and remembers what it was asked.
class FormulaCriteria : public FixedFunctionContext {
public:
    std::vector<std::tuple<std::size_t, std::size_t, std::size_t, std::uint8_t>> answers;
    std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> asked;
    // The triple is stored before the lookup, so asked keeps the call order even for questions
    // that have no listed answer.
    std::uint8_t criterion_formula_matches(std::size_t row, std::size_t column, const Array&,
                                           std::size_t record) override {
        asked.emplace_back(row, column, record);
        for (const auto& [r, c, rec, answer] : answers)
            if (r == row && c == column && rec == record) return answer;
        return 2;
    }
};

// Joins the record numbers without a separator: "124" means records 1, 2 and 4. This stays
// unambiguous only while record numbers have one digit.
std::string records(std::vector<EvalArg> args, FunctionContext& context) {
    const auto selection = build_database_criteria(args, context);
    if (!selection.ok()) return std::string(cell_error_text(selection.error()));
    std::string out;
    for (std::size_t r : selection.value().records) out += std::to_string(r);
    return out;
}

TEST(DatabaseCriteria, RowsAreAlternativesAndCellsAreAllRequired) {
    FixedFunctionContext context;
    struct Case {
        Value criteria;
        const char* records;
        const char* why;
    };
    const Case cases[] = {
        {row({txt("Fruit")}), "1234", "only a header row"},
        {arr(2, 1, {txt("Fruit"), empty()}), "1234", "a row of empty cells"},
        {arr(2, 1, {txt("fruit"), txt("ap")}), "124", "a plain text selects what begins with it"},
        {arr(2, 1, {txt("Fruit"), txt("=apple")}), "1", "with an operator it is equality"},
        {arr(2, 1, {txt("Fruit"), txt("")}), "1234", "a zero-length text selects every text"},
        {arr(3, 1, {txt("Fruit"), txt("=Pear"), txt("=Apple")}), "13", "two rows: either"},
        {arr(2, 2, {txt("Fruit"), txt("qty"), txt("ap"), txt(">15")}), "24", "two cells: both"},
        {arr(2, 1, {num(2020), num(3)}), "3", "a number header finds a number column"},
        {arr(2, 1, {txt("2020"), txt(">=2")}), "234", "a text header finds it too"},
        {arr(2, 1, {txt("Qty"), num(20)}), "2", "a number criterion"},
        {arr(2, 1, {txt("Price"), num(20)}), "", "a constant under an unknown header never matches"},
        {arr(2, 1, {empty(), txt("=Apple")}), "", "nor under an empty header"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(records({ref(database()), typed(txt("Qty")), ref(c.criteria)}, context), c.records) << c.why;
}

TEST(DatabaseCriteria, FormulaCriteriaAskTheContext) {
    FormulaCriteria context;
    context.answers = {{1, 1, 2, 1}, {1, 1, 3, 1}, {1, 1, 4, 1}};  // record 1: not applicable
    // Check is no database header, yet its formula is still put to the context, unlike a constant
    // under an unknown header. It sits at row 1, column 1 of the criteria, the first two numbers
    // of each triple.
    const Value criteria = arr(2, 2, {txt("Fruit"), txt("Check"), txt("A"), txt("=B2>1")});
    EXPECT_EQ(records({ref(database()), omitted(), ref(criteria)}, context), "24");
    // Record 3 (Pear) fails the field entry first, so its formula is never asked.
    ASSERT_EQ(context.asked.size(), 3u);
    EXPECT_EQ(context.asked[2], std::make_tuple(std::size_t{1}, std::size_t{1}, std::size_t{4}));
}

TEST(DatabaseCriteria, FieldArgument) {
    FixedFunctionContext context;
    // Gives the zero-based column as text, or "none" when the selection succeeds without a field.
    const auto field = [&](std::vector<EvalArg> args) {
        const auto selection = build_database_criteria(args, context);
        if (!selection.ok()) return std::string(cell_error_text(selection.error()));
        return selection.value().field ? std::to_string(*selection.value().field) : std::string("none");
    };
    const Value criteria = row({txt("Fruit")});
    EXPECT_EQ(field({ref(database()), typed(txt("  QTY ")), ref(criteria)}), "1");
    // A number is a one-based position whose fraction is dropped: 3.9 becomes 3, which is column 2
    // counted from zero.
    EXPECT_EQ(field({ref(database()), typed(num(3.9)), ref(criteria)}), "2");
    // As a number, 2020 is a position far past the three columns, even though a header holds that
    // value; only the text form below is looked up among the headers.
    EXPECT_EQ(field({ref(database()), typed(num(2020)), ref(criteria)}), "#VALUE!");
    EXPECT_EQ(field({ref(database()), typed(txt("2020")), ref(criteria)}), "2");
    EXPECT_EQ(field({ref(database()), typed(num(0)), ref(criteria)}), "#VALUE!");
    EXPECT_EQ(field({ref(database()), typed(txt("Price")), ref(criteria)}), "#VALUE!");
    EXPECT_EQ(field({ref(database()), typed(boolean(true)), ref(criteria)}), "#VALUE!");
    EXPECT_EQ(field({ref(database()), typed(err(CellError::Ref)), ref(criteria)}), "#REF!");
    EXPECT_EQ(field({ref(database()), omitted(), ref(criteria)}), "none");
    // A reference to an empty cell counts as no field, just like an omitted argument.
    EXPECT_EQ(field({ref(database()), ref(empty()), ref(criteria)}), "none");
    EXPECT_EQ(field({typed(err(CellError::NA)), omitted(), ref(criteria)}), "#N/A");
    EXPECT_EQ(field({ref(database()), omitted(), typed(err(CellError::Div0))}), "#DIV/0!");
    EXPECT_EQ(field({ref(database()), omitted()}), "#VALUE!");
}

}  // namespace
}  // namespace kg::sheet
