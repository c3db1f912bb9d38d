// Goal seek and data tables against the answers LibreOffice Calc's goal seek
// and multiple operations gave for the same cells (data/calc_whatif.tsv, made
// once by scripts/gen-calc-whatif-vectors.py). The table holds each case
// whole: its command and arguments, the cells typed in, and Calc's answers.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::run;

struct ReferenceCase {
    std::string name, command, args;
    std::vector<std::pair<std::string, std::string>> cells;    // (A1, typed text)
    std::vector<std::pair<std::string, std::string>> expects;  // (A1 or "value", answer)
};

std::vector<ReferenceCase> reference_cases() {
    std::vector<ReferenceCase> cases;
    for (const std::vector<std::string>& f : cmdtest::tsv_rows(std::string(KG_TEST_DATA_DIR) + "/calc_whatif.tsv")) {
        if (f.size() < 3) continue;
        if (f[0] == "case" && f.size() >= 4) cases.push_back({f[1], f[2], f[3], {}, {}});
        else if (f[0] == "cell" && !cases.empty()) cases.back().cells.emplace_back(f[1], f[2]);
        else if (f[0] == "expect" && !cases.empty()) cases.back().expects.emplace_back(f[1], f[2]);
    }
    return cases;
}

double number_of(const std::string& text) {
    double v = std::nan("");
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Whether the cell's value is the table's answer: numbers within a relative
// 1e-9, texts and error literals exactly.
::testing::AssertionResult matches(const Value& v, const std::string& expected) {
    const std::string kind = expected.substr(0, 2);
    const std::string body = expected.substr(2);
    if (kind == "n:" && v.is_number()) {
        const double want = number_of(body);
        if (std::fabs(v.as_number() - want) <= 1e-9 * std::max(1.0, std::fabs(want))) return ::testing::AssertionSuccess();
    } else if (kind == "s:" && v.is_text() && v.as_text() == body) {
        return ::testing::AssertionSuccess();
    } else if (kind == "e:" && v.is_error() && cell_error_text(v.as_error()) == body) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << value_display_text(v) << ", Calc " << expected;
}

TEST(WhatIfCalcReference, GoalSeekAndDataTablesAgreeWithCalc) {
    const auto cases = reference_cases();
    ASSERT_FALSE(cases.empty());
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine = cmdtest::engine_with_new_book();
        for (const auto& [ref, text] : c.cells) {
            kg::Json args{{"cell", ref}, {"input", text}};
            ASSERT_TRUE(execute_command(engine, "cell.set", args).ok()) << ref;
        }
        const CmdResult r = run(engine, c.command, c.args);
        ASSERT_TRUE(r.ok()) << error_text(r);
        const Sheet& sheet = engine.active_document()->workbook->sheet(0);
        for (const auto& [ref, expected] : c.expects) {
            if (ref == "value") {
                // Both searches stop once the set cell is within the tolerance
                // (0.001) of the target, so where a flat formula lets x wander the
                // roots differ by more than that: the same root within 2 %, and
                // the set cell at the target.
                EXPECT_TRUE((*r)["converged"].get<bool>());
                const double to = kg::parse_json(c.args).ok() ? (*kg::parse_json(c.args))["to"].get<double>() : 0.0;
                EXPECT_NEAR((*r)["result"].get<double>(), to, 1e-3);
                const double want = number_of(expected.substr(2));
                EXPECT_NEAR((*r)["value"].get<double>(), want, 0.02 * std::max(1.0, std::fabs(want)));
                continue;
            }
            const auto cell = parse_cell_ref(ref);
            ASSERT_TRUE(cell.has_value()) << ref;
            EXPECT_TRUE(matches(cell_value_at(sheet, cell->row, cell->col), expected)) << ref;
        }
    }
}

}  // namespace
}  // namespace kg::sheet
