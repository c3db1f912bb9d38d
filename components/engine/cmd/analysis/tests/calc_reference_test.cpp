// Every tool's report against the grids LibreOffice Calc gives for the same
// input (data/calc_analysis_reference.tsv, made once by
// scripts/gen-calc-analysis-vectors.py from Calc's worksheet functions, since
// Calc's own statistics tools are dialogs). Numbers agree to 1e-9 relative.
#include <gtest/gtest.h>

#include <cmath>

#include "base/number_text.h"
#include "cmake/kg_test_data_dir.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::run;

// Row and column count from zero at the report's top left cell, which is A1 of the output sheet.
struct ExpectedCell {
    std::uint32_t row = 0, col = 0;
    std::string token;  // "n:<number>" or "e:<error literal>"
};

// `rows` and `args` are JSON text as read from the file, parsed only when the case runs.
struct ReferenceCase {
    std::string name, rows, args;
    std::vector<ExpectedCell> cells;
};

// Builds the list from lines in file order: a cell line belongs to the case line before it and
// must repeat that case's name.
std::vector<ReferenceCase> read_cases() {
    std::vector<ReferenceCase> cases;
    for (const std::vector<std::string>& f : cmdtest::tsv_rows(std::string(KG_TEST_DATA_DIR) + "/calc_analysis_reference.tsv")) {
        if (f[0] == "case" && f.size() == 4) {
            cases.push_back({f[1], f[2], f[3], {}});
        } else if (f[0] == "cell" && f.size() == 5 && !cases.empty() && cases.back().name == f[1]) {
            cases.back().cells.push_back(
                {static_cast<std::uint32_t>(std::stoul(f[2])), static_cast<std::uint32_t>(std::stoul(f[3])), f[4]});
        } else {
            // A malformed or misplaced line fails the test, but reading goes on so that one run
            // reports them all.
            ADD_FAILURE() << "bad line: " << f[0] << " with " << f.size() << " fields";
        }
    }
    return cases;
}

TEST(AnalysisCalcReference, EveryToolAgreesWithCalc) {
    const std::vector<ReferenceCase> cases = read_cases();
    // A fixed count, so that a shortened file cannot pass by testing less; it changes whenever
    // cases are added.
    ASSERT_EQ(cases.size(), 19u);
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine = cmdtest::engine_with_new_book();
        ASSERT_TRUE(run(engine, "range.setValues", R"({"range":"A1","values":)" + c.rows + "}").ok());
        kg::Json args = cmdtest::args_of(c.args);
        // Sends each report to a sheet of its own, so the file's positions can be used without an
        // offset.
        args["newSheet"] = "Out";
        const CmdResult r = execute_command(engine, "data.analysisToolPak", args);
        ASSERT_TRUE(r.ok()) << error_text(r);
        const std::uint32_t out = engine.active_document()->workbook->active_sheet;
        ASSERT_EQ(engine.active_document()->workbook->sheet(out).name, "Out");
        // Without this a case with no cells would pass without checking anything.
        ASSERT_FALSE(c.cells.empty());
        for (const ExpectedCell& e : c.cells) {
            const Value got = cmdtest::value_at(engine, out, e.row, e.col);
            SCOPED_TRACE(std::to_string(e.row) + "," + std::to_string(e.col));
            if (e.token.starts_with("e:")) {
                ASSERT_TRUE(got.is_error());
                EXPECT_EQ(cell_error_text(got.as_error()), e.token.substr(2));
                // An error cell has no number to compare, so the rest of the loop body is skipped.
                continue;
            }
            const std::optional<double> want = kg::parse_double(e.token.substr(2));
            ASSERT_TRUE(want.has_value()) << e.token;
            ASSERT_TRUE(got.is_number()) << value_display_text(got);
            // The tolerance scales with the expected value: 200 allows a difference of 2e-7, while
            // an expected 0 allows none at all.
            EXPECT_LE(std::fabs(got.as_number() - *want), 1e-9 * std::fabs(*want))
                << "got " << got.as_number() << ", Calc " << *want;
        }
    }
}

}  // namespace
}  // namespace kg::sheet
