// Calculated fields: compiling formulas over field names, the fields and
// cycles they reach, and their value for one report cell.
#include <gtest/gtest.h>

#include <map>

#include "components/engine/cmd/pivot/pivot_calc_fields.h"
#include "components/model/formula/printer.h"

namespace kg::sheet {
namespace {

// Checks calculated fields in three stages that build on one another: formulas are compiled
// against the source headers, the compiled set is walked for source fields and cycles, and a field
// is evaluated from the sums of one report cell. Compiling gives a set with one slot per field,
// holding a compiled formula or a message; the later stages take that set and a position in it.
// The cases share this header list, whose order fixes the indices expected from name
// classification, so Qty is 2.
const std::vector<std::string> kSource = {"Sales", "Unit Price", "Qty", "It's", "SUM", "Notes"};

PivotTable with_calc(std::vector<PivotCalcField> fields) {
    PivotTable p = new_pivot_table();
    p.calculated_fields = std::move(fields);
    return p;
}

// The compiled formula printed back, or the compile message.
std::string compiled(std::string_view formula) {
    // The set is kept in a local because `message` and `field` below point into it.
    const CalcFieldSet set = compile_calc_fields(with_calc({{"Calc", std::string(formula)}}), kSource);
    if (const auto* message = std::get_if<std::string>(&set.compiled[0])) return *message;
    const auto& field = std::get<CompiledCalcField>(set.compiled[0]);
    std::string fields;
    // Fields stand in order of first use, and the number in `__pcfN` is a position in this list.
    // In `'Unit Price'*Qty+Sales*Qty` the second Qty adds no entry and prints as `__pcf1` again.
    for (const std::string& f : field.fields) fields += "[" + f + "]";
    return fields + " " + expr_to_formula_text(field.formula);
}

TEST(PivotCalcFieldCompile, RewritesFieldNamesAndRejectsTheRest) {
    const std::string kCells = "A calculated field can't refer to cells or tables; use field names.";
    const struct {
        const char* formula;
        std::string expected;
    } cases[] = {
        {"=Sales*2", "[Sales] __pcf0*2"},
        {" = sales * 2", "[Sales] __pcf0*2"},
        {"'Unit Price'*Qty+Sales*Qty", "[Unit Price][Qty][Sales] __pcf0*__pcf1+__pcf2*__pcf1"},
        {"'It''s'+1", "[It's] __pcf0+1"},
        {"SUM(Sales)+SUM", "[Sales][SUM] SUM(__pcf0)+__pcf1"},
        {"1e5*Sales", "[Sales] 100000*__pcf0"},
        {"IF(Notes=\"a \"\"b\"\"\",TRUE,.5)", "[Notes] IF(__pcf0=\"a \"\"b\"\"\",TRUE,0.5)"},
        {"Calc+1", "[Calc] __pcf0+1"},
        {"Sales*A1", kCells},
        {"SUM(Table1[Sales])", kCells},
        {"Salez*2", "There's no field named 'Salez'."},
        {"'Salez'*2", "There's no field named 'Salez'."},
        {"'Sales*2", "The formula has an unterminated field name."},
        {"Sales&\"abc", "The formula has an unterminated text value."},
        {"2e*Sales", "The formula contains an error."},  // the number 2, then the name e
        {"Sales*", "The formula contains an error."},
        {" = ", "The formula is empty."},
        {"", "The formula is empty."},
    };
    for (const auto& c : cases) EXPECT_EQ(compiled(c.formula), c.expected) << c.formula;
    // Six bytes plus 4,093 two-byte terms land exactly on 8,192, the longest length that isn't
    // refused.
    std::string longest = "Sales ";  // 8,192 bytes after the "="
    while (longest.size() < 8192) longest += "+0";
    EXPECT_NE(compiled("=" + longest), "The formula is too long.");
    // With the trailing space the text is 8,193 bytes, yet the result is unchanged: outer spaces
    // don't count towards the limit.
    EXPECT_EQ(compiled("=" + longest + " "), compiled("=" + longest));
    EXPECT_EQ(compiled("=" + std::string(8193, '1')), "The formula is too long.");
}

TEST(PivotCalcFieldCompile, OnlyTheFirst256AreSeen) {
    std::vector<PivotCalcField> fields;
    // Two more fields than the limit, so F256 and F257 get neither a slot nor a name that can be
    // looked up.
    for (int i = 0; i < 258; ++i) fields.push_back({"F" + std::to_string(i), "=Sales"});
    const CalcFieldSet set = compile_calc_fields(with_calc(fields), kSource);
    EXPECT_EQ(set.compiled.size(), 256u);
    EXPECT_EQ(calc_field_index(set.names, " f255 "), 255u);
    EXPECT_FALSE(calc_field_index(set.names, "F256"));
}

// Source names and calculated-field names are both matched trimmed and
// ignoring ASCII case; the match comes back as stored.
TEST(PivotCalcFieldCompile, ResolverTrimsBothLists) {
    const std::vector<std::string> source = {" Sales "};
    const std::vector<std::string> calc = {" Net "};
    const CalcFieldResolver resolve = calc_field_name_resolver(source, calc);
    EXPECT_EQ(resolve("sales"), " Sales ");
    EXPECT_EQ(resolve(" NET"), " Net ");
    // Trimming stops at the ends; a space inside a name still makes it a different name.
    EXPECT_FALSE(resolve("Ne t"));
    // The no-break space is trimmed like an ordinary one.
    EXPECT_TRUE(field_name_matches("\u00a0Qty", "qty "));
}

TEST(PivotCalcFieldGraph, FieldNamesClassified) {
    // The calculated field Sales shares its name with a source column. The source column wins
    // below: the name gives Source with index 0, not Calculated with index 1.
    const CalcFieldSet set = compile_calc_fields(with_calc({{"Margin", "=Sales/Qty"}, {"Sales", "=1"}}), kSource);
    using Kind = PivotFieldClass::Kind;
    const struct {
        const char* name;
        Kind kind;
        std::size_t index;
    } cases[] = {{"qty", Kind::Source, 2}, {"Sales", Kind::Source, 0}, {" margin ", Kind::Calculated, 0}, {"Nope", Kind::Unknown, 0}};
    for (const auto& c : cases) {
        const PivotFieldClass got = classify_field_name(c.name, kSource, set);
        EXPECT_EQ(got.kind, c.kind) << c.name;
        EXPECT_EQ(got.index, c.index) << c.name;
    }
}

TEST(PivotCalcFieldGraph, SourceFieldsAndCycles) {
    // Positions used below: A 0, B 1, Self 2, P 3, Q 4, Bad 5. A reaches Qty through B, and B's
    // `sales` is the Sales that A already has, so it is listed once.
    const CalcFieldSet set = compile_calc_fields(
        with_calc({{"A", "=Sales+B"}, {"B", "=Qty*sales"}, {"Self", "=Self+1"}, {"P", "=Q"}, {"Q", "=P*Sales"}, {"Bad", "=A1"}}),
        kSource);
    EXPECT_EQ(calc_field_source_fields(set, 0), (std::vector<std::string>{"Sales", "Qty"}));
    EXPECT_FALSE(calc_field_is_cyclic(set, 0));
    EXPECT_TRUE(calc_field_is_cyclic(set, 2));
    EXPECT_TRUE(calc_field_is_cyclic(set, 3));
    // P and Q refer to each other, yet the walk ends and still reports the Sales found inside the
    // cycle.
    EXPECT_EQ(calc_field_source_fields(set, 3), (std::vector<std::string>{"Sales"}));
    // Bad didn't compile, so it has no references to follow: not cyclic, and no source fields.
    EXPECT_FALSE(calc_field_is_cyclic(set, 5));
    // A position past the end of the set answers false instead of being an error.
    EXPECT_FALSE(calc_field_is_cyclic(set, 99));
    EXPECT_TRUE(calc_field_source_fields(set, 5).empty());
}

// The value as text: numbers plain, texts quoted, errors by their code.
std::string calc_shown(const Value& v) {
    // Six decimals are printed, so expected values go through this function too and get the same
    // form.
    if (v.is_number()) return std::to_string(v.as_number());
    if (v.is_text()) return "'" + v.as_text() + "'";
    if (v.is_error()) return std::string(cell_error_text(v.as_error()));
    return v.is_empty() ? "empty" : "other";
}

std::string eval_with(const CalcFieldSet& set, std::size_t index, const std::map<std::string, Value>& sums) {
    const Workbook wb = new_workbook();
    // The callback supplies the sum of a source field by name. The lookup is exact, so the name
    // has to arrive spelled as the key, and a field without an entry counts as 0.
    return calc_shown(eval_calc_field(set, wb, index, [&](std::string_view name) {
        const auto it = sums.find(std::string(name));
        return it == sums.end() ? Value::number(0) : it->second;
    }));
}

TEST(PivotCalcFieldEval, ValuesErrorsAndChains) {
    // Positions used below: Margin 0, Twice 1, Self 2, Bad 3, UsesBad 4, Label 5, Through 6, Const
    // 7. Margin is 30/4 = 7.5 and Twice builds on it for 15. A cycle gives Ref, while a formula
    // that didn't compile gives Name, which also reaches the fields using it.
    const CalcFieldSet set = compile_calc_fields(
        with_calc({{"Margin", "=Sales/Qty"}, {"Twice", "=Margin*2"}, {"Self", "=Self+1"}, {"Bad", "=A1"},
                   {"UsesBad", "=Bad+1"}, {"Label", "=Notes&\"!\""}, {"Through", "=Notes"}, {"Const", "=6*7"}}),
        kSource);
    const std::map<std::string, Value> sums = {
        {"Sales", Value::number(30)}, {"Qty", Value::number(4)}, {"Notes", Value::text("n")}};
    EXPECT_EQ(eval_with(set, 0, sums), calc_shown(Value::number(7.5)));
    EXPECT_EQ(eval_with(set, 1, sums), calc_shown(Value::number(15)));
    EXPECT_EQ(eval_with(set, 2, sums), calc_shown(Value::error(CellError::Ref)));
    EXPECT_EQ(eval_with(set, 3, sums), calc_shown(Value::error(CellError::Name)));
    EXPECT_EQ(eval_with(set, 4, sums), calc_shown(Value::error(CellError::Name)));
    EXPECT_EQ(eval_with(set, 5, sums), calc_shown(Value::text("n!")));
    EXPECT_EQ(eval_with(set, 7, sums), calc_shown(Value::number(42)));
    // An error among the summed values reaches the formula; an empty result shows 0.
    EXPECT_EQ(eval_with(set, 1, {{"Sales", Value::error(CellError::NA)}, {"Qty", Value::number(1)}}),
              calc_shown(Value::error(CellError::NA)));
    EXPECT_EQ(eval_with(set, 6, {{"Notes", Value()}}), calc_shown(Value::number(0)));
    // Qty has no entry here, so the callback gives 0 and the formula divides 1 by 0.
    EXPECT_EQ(eval_with(set, 0, {{"Sales", Value::number(1)}}), calc_shown(Value::error(CellError::Div0)));
}

TEST(PivotCalcFieldEval, ChainsDeeperThan64GiveRef) {
    // C0 = C1+1, ..., the last = Sales: a chain of n fields.
    const auto chain = [](int n) {
        std::vector<PivotCalcField> fields;
        // Names such as C1 also read as cell addresses; they compile because a field of that name
        // exists, whereas `A1` without one is refused.
        for (int i = 0; i + 1 < n; ++i) fields.push_back({"C" + std::to_string(i), "=C" + std::to_string(i + 1) + "+1"});
        fields.push_back({"C" + std::to_string(n - 1), "=Sales"});
        return compile_calc_fields(with_calc(fields), kSource);
    };
    // C64 is 1 and the 64 fields above it add 1 each, giving 65. One more link gives Ref, although
    // the chain has no cycle.
    EXPECT_EQ(eval_with(chain(65), 0, {{"Sales", Value::number(1)}}), calc_shown(Value::number(65)));
    EXPECT_EQ(eval_with(chain(66), 0, {{"Sales", Value::number(1)}}), calc_shown(Value::error(CellError::Ref)));
}

}  // namespace
}  // namespace kg::sheet
