// Consolidate: by position and by labels, the combining functions, what the
// destination keeps, and the refusals.
#include <gtest/gtest.h>

#include "components/engine/cmd/whatif/tests/whatif_fixture.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::run;
using namespace whatiftest;

// Runs data.consolidate on small books and compares the destination with grids written as strings.
// The block helper renders a rectangle one string per row, with bars between the display texts, so
// an empty second column leaves a trailing bar as in "Figs|". Commands that name no sheet work on
// the active one, which is why the two-sheet book is handed over with its first sheet active. The
// label test reuses one book, so each run writes over the result of the run before.
std::vector<std::string> block(const Engine& engine, std::uint32_t sheet, const char* first, const char* last) {
    const CellRef a = *parse_cell_ref(first), b = *parse_cell_ref(last);
    std::vector<std::string> out;
    for (std::uint32_t r = a.row; r <= b.row; ++r) {
        std::string line;
        for (std::uint32_t c = a.col; c <= b.col; ++c) {
            if (c != a.col) line += '|';
            line += value_display_text(cmdtest::value_at(engine, sheet, r, c));
        }
        out.push_back(line);
    }
    return out;
}

// Sheet1 A1:B3 = 1..6, and a second sheet with A1:B3 = 10..60.
Engine engine_of_two_sheets() {
    Engine engine = book({{"A1", "1"}, {"B1", "2"}, {"A2", "3"}, {"B2", "4"}, {"A3", "5"}, {"B3", "6"}});
    // The inserted sheet becomes the active one, so the unqualified cell.set calls below fill it
    // and not Sheet1.
    EXPECT_TRUE(run(engine, "home.insertSheet").ok());
    const char* cells[][2] = {{"A1", "10"}, {"B1", "20"}, {"A2", "30"}, {"B2", "40"}, {"A3", "50"}, {"B3", "60"}};
    for (const auto& [ref, text] : cells) {
        EXPECT_TRUE(execute_command(engine, "cell.set", kg::Json{{"cell", ref}, {"input", text}}).ok());
    }
    // Back to Sheet1, so that the destination D1 and later edits without a sheet name land there.
    engine.active_document()->set_active_sheet(0);
    return engine;
}

TEST(Consolidate, ByPositionAcrossSheets) {
    Engine engine = engine_of_two_sheets();
    const std::string other = wb(engine).sheet(1).name;
    // E2 lies inside the coming result D1:E3; the formula is put there so the last check can show
    // that consolidating leaves a plain value.
    ASSERT_TRUE(execute_command(engine, "cell.set", kg::Json{{"cell", "E2"}, {"input", "=1+1"}}).ok());
    const CmdResult r = execute_command(
        engine, "data.consolidate", kg::Json{{"sources", "Sheet1!A1:B3;" + other + "!A1:B3"}, {"destination", "D1"}});
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(*r, (kg::Json{{"columns", 2}, {"range", "D1:E3"}, {"rows", 3}}));
    // Cells are added by their place in each block: D1 is 1+10 = 11 and E3 is 6+60 = 66.
    EXPECT_EQ(block(engine, 0, "D1", "E3"), (std::vector<std::string>{"11|22", "33|44", "55|66"}));
    EXPECT_EQ(wb(engine).sheet(0).cells.get(1, 4)->formula, nullptr);  // the formula in E2 was replaced
}

// Labels match whatever their case and outer spaces, and the first spelling met is the one
// written: "Q1" and " q1 " share a column, and Apples gets 5+7 = 12. In the destination, the text
// in the corner H1 survives while "old" in I3 gives way to the Pears result.
TEST(Consolidate, ByLabelsAndFunctions) {
    Engine engine = book({{"B1", "Q1"}, {"C1", ""}, {"A2", "Apples"}, {"B2", "5"}, {"C2", "100"}, {"A3", "Pears"}, {"B3", "x"},
                          {"F1", " q1 "}, {"E2", " apples"}, {"F2", "7"}, {"E3", "Figs"},
                          {"H1", "corner"}, {"I3", "old"}});
    const CmdResult sum = run(engine, "data.consolidate",
                              R"({"sources":["A1:C3","E1:F3"],"destination":"H1","topRow":true,"leftColumn":true})");
    ASSERT_TRUE(sum.ok()) << error_text(sum);
    EXPECT_EQ(*sum, (kg::Json{{"columns", 1}, {"range", "H1:I4"}, {"rows", 3}}));
    // The empty-labelled column C is left out; Figs has no cells, so its sum is empty.
    EXPECT_EQ(block(engine, 0, "H1", "I4"), (std::vector<std::string>{"corner|Q1", "Apples|12", "Pears|0", "Figs|"}));
    // Pears has a single cell, the text "x": count sees 1, countNums 0, and average has no number
    // to divide by. Apples has 5 and 7, giving an average of 6 and a product of 35.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"count", {"corner|Q1", "Apples|2", "Pears|1", "Figs|"}},
        {"countNums", {"corner|Q1", "Apples|2", "Pears|0", "Figs|"}},
        {"average", {"corner|Q1", "Apples|6", "Pears|#DIV/0!", "Figs|"}},
        {"max", {"corner|Q1", "Apples|7", "Pears|0", "Figs|"}},
        {"product", {"corner|Q1", "Apples|35", "Pears|0", "Figs|"}},
    };
    for (const auto& [function, want] : cases) {
        const CmdResult r = execute_command(engine, "data.consolidate",
                                            kg::Json{{"sources", {"A1:C3", "E1:F3"}}, {"destination", "H1"}, {"topRow", true},
                                                     {"leftColumn", true}, {"function", function}});
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ(block(engine, 0, "H1", "I4"), want) << function;
    }
}

TEST(Consolidate, Refusals) {
    Engine engine = book({{"A1", "1"}});
    // Two cases turn on size: A1:E1000001 is 5 x 1,000,001 = 5,000,005 cells, and three rows
    // starting at row 1048575 would run past the last row, 1048576.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"sources":["A1"],"function":"Sum"})", "invalid parameters for `data.consolidate`: unknown function `Sum`"},
        {R"({"sources":[1,2]})", "invalid parameters for `data.consolidate`: give at least one source range in `sources`"},
        {R"({})", "invalid parameters for `data.consolidate`: give at least one source range in `sources`"},
        {R"({"sources":["Nope!A1"]})", "invalid parameters for `data.consolidate`: no sheet named `Nope`"},
        {R"({"sources":["A1:E1000001"]})", "invalid parameters for `data.consolidate`: the sources are too large"},
        {R"({"sources":["A1:A3"],"destination":"A1048575"})", "The consolidated data doesn't fit below and right of the destination."},
    };
    // Holding the shared pointer keeps the old workbook alive, so the comparison at the end is one
    // of identity: a refused command must not even swap in an equal copy.
    const SharedWorkbook before = engine.active_document()->workbook;
    for (const auto& [args, text] : cases) EXPECT_EQ(error_text(run(engine, "data.consolidate", args)), text) << args;
    kg::Json many = kg::Json::array();
    // 256 entries is one over the limit; repeats of the same range count separately.
    for (int i = 0; i < 256; ++i) many.push_back("A1");
    EXPECT_EQ(error_text(execute_command(engine, "data.consolidate", kg::Json{{"sources", many}})),
              "invalid parameters for `data.consolidate`: too many sources (255 max)");
    EXPECT_EQ(engine.active_document()->workbook, before);
}

}  // namespace
}  // namespace kg::sheet
