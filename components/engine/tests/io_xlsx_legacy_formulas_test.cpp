// Formulas a file holds without the dynamic-array mark: a range reaching a
// place that takes one value is intersected with the formula's row or
// column, as the programs of that time did, and nowhere else; and the sums
// across sheets such files make with INDIRECT of a list of sheet names.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "components/engine/io/xlsx/dynamic_array_check.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/tests/command_test_support.h"
#include "components/functions/function_registry.h"
#include "components/model/formula/parser.h"
#include "formats/opc/zip.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {
namespace {

namespace x = kg::formats::xlsx;

std::string legacy_fixture(const std::string& name) {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/xlsx/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string legacy_saved_part(const std::string& zip, const std::string& name) {
    auto entries = formats::opc::read_zip(zip);
    if (!entries) return "";
    for (const auto& e : *entries)
        if (e.name == name) return e.data;
    return "";
}

bool agrees_with_calc(const Value& got, const std::string& expected) {
    if (expected.starts_with('#')) return got.is_error() && cell_error_text(got.as_error()) == expected;
    const double want = std::stod(expected);
    return got.is_number() && std::fabs(got.as_number() - want) <= 1e-12 * std::fmax(1.0, std::fabs(want));
}

// Every formula of the fixtures calculates as LibreOffice Calc calculates it
// (scripts/gen-xlsx-formula-value-fixtures.py), and is written back as it
// was read, with no intersection of its own: array arguments taken whole
// and the other ranges intersected (legacy_array_args), and the
// conditional aggregates over INDIRECT of a list of sheets counting every
// sheet (sheet_sums).
TEST(XlsxLegacyFormulas, CalculateAsCalcAndAreWrittenBackAsRead) {
    for (const std::string book : {"legacy_array_args", "sheet_sums"}) {
        auto read = read_xlsx_workbook(legacy_fixture(book + ".xlsx"));
        ASSERT_TRUE(read) << x::fmt_open_error(read.error());
        Engine engine = cmdtest::engine_with(std::move(read->workbook));
        const Workbook& wb = *engine.active_document()->workbook;
        const auto rows = cmdtest::tsv_rows(std::string(KG_TEST_DATA_DIR) + "/xlsx/" + book + ".expected.tsv");
        ASSERT_FALSE(rows.empty()) << book;
        auto bytes = write_xlsx_workbook(wb);
        ASSERT_TRUE(bytes) << bytes.error().cause;
        for (const auto& row : rows) {
            const auto sheet = sheet_index_by_name(wb, row[0]);
            const auto at = parse_cell_ref(row[1]);
            ASSERT_TRUE(sheet && at) << book << " " << row[0] << "!" << row[1];
            const Value got = cmdtest::value_at(engine, static_cast<std::uint32_t>(*sheet), at->row, at->col);
            EXPECT_TRUE(agrees_with_calc(got, row[3]))
                << book << " " << row[1] << " " << row[2] << ": " << value_display_text(got) << ", Calc " << row[3];
            const std::string part =
                legacy_saved_part(*bytes, "xl/worksheets/sheet" + std::to_string(*sheet + 1) + ".xml");
            EXPECT_NE(part.find("<f>" + x::escape_xml_text(row[2]) + "</f>"), std::string::npos) << row[2] << "\n" << part;
            EXPECT_EQ(part.find("SINGLE"), std::string::npos) << part;
            EXPECT_EQ(part.find("cm=\""), std::string::npos) << part;
        }
    }
}

// The registry's argument kinds decide: in a legacy formula, an argument the
// registry passes as one value (where a dynamic formula would lift the
// call over an array) is intersected, one it passes whole is not. The
// evaluator's own forms follow their own rules, in the second table.
TEST(XlsxLegacyFormulas, IntersectionsFollowEachFunctionsArgumentKinds) {
    Workbook wb = new_workbook();
    // Forms evaluated by the evaluator itself, with "S" for an argument that
    // takes one value and "W" for one taken whole.
    const std::map<std::string, std::string> forms = {
        {"IF", "SWW"},      {"IFS", "SWSW"},       {"IFERROR", "SS"}, {"IFNA", "SS"},      {"CHOOSE", "SWW"},
        {"SWITCH", "SSS"},  {"ROW", "W"},          {"COLUMN", "W"},   {"ROWS", "W"},       {"COLUMNS", "W"},
        {"AREAS", "W"},     {"ISREF", "W"},        {"SHEET", "W"},    {"SHEETS", "W"},     {"ISFORMULA", "W"},
        {"FORMULATEXT", "W"}, {"OFFSET", "WSSSS"}, {"INDEX", "WSS"},  {"TRIMRANGE", "WSS"}, {"INDIRECT", "SS"},
        {"CELL", "SW"},     {"SUBTOTAL", "SWW"},   {"AGGREGATE", "SSWW"}, {"TEXT", "SS"},
    };
    // Forms left out: what LET and LAMBDA hold is never rewritten, and the
    // lambda helpers came with dynamic arrays.
    const std::set<std::string_view> skipped = {"LET", "LAMBDA", "MAP", "REDUCE", "SCAN", "BYROW", "BYCOL",
                                                "MAKEARRAY", "ISOMITTED"};
    // Functions whose arguments are read as arrays throughout: nothing in
    // them is intersected.
    const std::set<std::string_view> array_context = {"MMULT", "TREND", "LINEST", "LOGEST", "GROWTH", "MDETERM",
                                                      "MINVERSE", "TRANSPOSE", "FREQUENCY", "SUMPRODUCT"};
    std::string wrong;
    auto check = [&](const std::string& name, std::size_t count, auto expect_intersected) {
        std::string text = name + "(";
        for (std::size_t j = 0; j < count; ++j) text += j == 0 ? "B1:B3" : ",B1:B3";
        auto parsed = parse_formula(text + ")", false);
        if (!parsed) {
            wrong += name + ": does not parse\n";
            return;
        }
        Expr tree = with_legacy_intersections(wb, 0, 1, 3, std::move(*parsed));
        if (const auto* outer = tree.get_if<ExprUnary>(); outer && outer->op == UnaryOp::ImplicitIntersection) {
            Expr inner = *outer->operand;
            tree = std::move(inner);
        }
        const auto* call = tree.get_if<ExprFunc>();
        if (call == nullptr || call->args.size() != count) {
            wrong += name + ": not a call of " + std::to_string(count) + " arguments\n";
            return;
        }
        for (std::size_t j = 0; j < count; ++j) {
            const auto* u = call->args[j].get_if<ExprUnary>();
            const bool intersected = u != nullptr && u->op == UnaryOp::ImplicitIntersection;
            if (intersected != expect_intersected(j))
                wrong += name + " argument " + std::to_string(j + 1) + (intersected ? ": intersected\n" : ": whole\n");
        }
    };
    for (const FunctionDescriptor& fn : function_registry().descriptors) {
        if (forms.contains(std::string(fn.name)) || skipped.contains(fn.name) || fn.max_args == 0) continue;
        // Enough arguments to meet each pattern of the kinds (pairs included).
        const std::size_t count = std::min<std::size_t>(fn.max_args, std::max<std::size_t>(fn.min_args, 7));
        const bool arrays = array_context.contains(fn.name);
        check(std::string(fn.name), count,
              [&](std::size_t j) { return !arrays && fn.arg_kind(j) == ArgKind::Scalar; });
    }
    for (const auto& [name, kinds] : forms)
        check(name, kinds.size(), [&, &kinds = kinds](std::size_t j) { return kinds[j] == 'S'; });
    EXPECT_EQ(wrong, "");
}

}  // namespace
}  // namespace kg::sheet::io
