// The advanced filter: criteria texts, computed criteria, unique rows, and
// both ways of giving the result.
#include <gtest/gtest.h>

#include "components/engine/cmd/whatif/tests/whatif_fixture.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::run;
using namespace whatiftest;

// A1:C8: Region, Qty, Note; criteria go to column H onward.
Engine sales() {
    return book({{"A1", "Region"}, {"B1", "Qty"}, {"C1", "Note"},
                 {"A2", "East"}, {"B2", "10"}, {"C2", "ABC"},
                 {"A3", "eastern"}, {"B3", "5"}, {"C3", "x"},
                 {"A4", "West"}, {"B4", "120"}, {"C4", "abc"},
                 {"A5", "East Coast"}, {"B5", "=0.3-0.2"},
                 {"A6", "north"}, {"B6", "ten"}, {"C6", "a*"},
                 {"A7", "east"}, {"B7", "10"}, {"C7", "ABC"},
                 {"A8", "South"}, {"C8", "abc"}});
}

std::vector<std::uint32_t> hidden(const Engine& engine) {
    std::vector<std::uint32_t> out;
    for (const auto& [row, info] : wb(engine).sheet(0).rows) {
        if (info.hidden) out.push_back(row + 1);
    }
    return out;
}

// Criteria typed into H1 onward: {label, values below it...}; every case in
// place. A leading apostrophe types "=..." as a text instead of a formula.
struct Case {
    std::vector<std::vector<const char*>> columns;
    std::vector<std::uint32_t> hidden_rows;  // 1-based
};

TEST(AdvancedFilter, CriteriaInPlace) {
    const Case cases[] = {
        {{{"region", "east"}}, {4, 6, 8}},                // begins with, any case
        {{{"Region ", "'=east"}}, {3, 4, 5, 6, 8}},         // equality; the label is trimmed
        {{{"Qty", ">=10"}}, {3, 5, 6, 8}},                 // numbers only
        {{{"Qty", "<>10"}}, {2, 7}},                       // texts and empties pass
        {{{"Qty", "0.1"}}, {2, 3, 4, 6, 7, 8}},            // within 1e-12 of 0.1
        {{{"Qty", "'=0.1"}}, {2, 3, 4, 5, 6, 7, 8}},        // exact
        {{{"Qty", "'="}}, {2, 3, 4, 5, 6, 7}},              // empty cells
        {{{"Note", "<>"}}, {5}},                           // non-empty cells
        {{{"Note", "'=a?c"}}, {3, 5, 6}},
        {{{"Note", "'=a~*"}}, {2, 3, 4, 5, 7, 8}},
        {{{"Region", "west", "south"}}, {2, 3, 5, 6, 7}},  // rows OR'ed
        {{{"Region", "east"}, {"Qty", ">9"}}, {3, 4, 5, 6, 8}},  // cells AND'ed
        {{{"Region"}}, {}},                                // only a header: all rows
    };
    for (const Case& c : cases) {
        Engine engine = sales();
        std::uint32_t col = 7;
        std::uint32_t last_row = 0;
        for (const auto& column : c.columns) {
            for (std::size_t r = 0; r < column.size(); ++r) {
                const std::string ref = column_letters(col) + std::to_string(r + 1);
                ASSERT_TRUE(execute_command(engine, "cell.set", kg::Json{{"cell", ref}, {"input", column[r]}}).ok());
                last_row = std::max<std::uint32_t>(last_row, static_cast<std::uint32_t>(r + 1));
            }
            ++col;
        }
        const std::string criteria = "H1:" + column_letters(col - 1) + std::to_string(std::max<std::uint32_t>(last_row, 2));
        const CmdResult r = execute_command(engine, "data.advancedFilter", kg::Json{{"range", "A1:C8"}, {"criteria", criteria}});
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ(hidden(engine), c.hidden_rows) << c.columns[0][0] << " " << (c.columns[0].size() > 1 ? c.columns[0][1] : "");
        EXPECT_EQ((*r)["hiddenRows"], c.hidden_rows.size());
    }
}

// Rows the filter hides in place reach the formulas that skip hidden rows
// and what follows them; volatile cells still recalculate; every formula
// keeps what a whole recalculation gives.
TEST(AdvancedFilter, InPlaceReachesTheFormulasReadingShownRows) {
    Engine engine = sales();
    for (const auto& [cell, input] : {std::pair{"E1", "=SUBTOTAL(103,A2:A8)"}, {"E2", "=E1*10"},
                                      {"E3", "=SUBTOTAL(3,A2:A8)"}, {"E4", "=RAND()"}, {"H1", "Region"}, {"H2", "East"}})
        ASSERT_TRUE(execute_command(engine, "cell.set", kg::Json{{"cell", cell}, {"input", input}}).ok()) << cell;
    const Value random_before = cell_value_at(wb(engine).sheet(0), 3, 4);
    ASSERT_TRUE(run(engine, "data.advancedFilter", R"({"range":"A1:C8","criteria":"H1:H2"})").ok());
    ASSERT_EQ(hidden(engine), (std::vector<std::uint32_t>{4, 6, 8}));
    EXPECT_EQ(value_display_text(cell_value_at(wb(engine).sheet(0), 0, 4)), "4");
    EXPECT_EQ(value_display_text(cell_value_at(wb(engine).sheet(0), 1, 4)), "40");
    EXPECT_FALSE(values_equal(cell_value_at(wb(engine).sheet(0), 3, 4), random_before)) << "RAND() is volatile";
    cmdtest::expect_whole_recalc_values(engine, {{0, 4}, {1, 4}, {2, 4}});
}

TEST(AdvancedFilter, ComputedCriteriaUniqueAndRefiltering) {
    Engine engine = sales();
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"H1","input":"Big"})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"H2","input":"=B2>9"})").ok());
    CmdResult r = run(engine, "data.advancedFilter", R"({"range":"A1:C8","criteria":"H1:H2"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(hidden(engine), (std::vector<std::uint32_t>{3, 5, 8}));  // "ten" > 9 holds: texts sort after numbers
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"J1","input":"Note"})").ok());
    r = run(engine, "data.advancedFilter", R"({"range":"A1:C8","criteria":"J1:J2","unique":true})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    // Rows hidden before are shown again; East|10|ABC and east|10|ABC are one row.
    EXPECT_EQ(hidden(engine), (std::vector<std::uint32_t>{7}));
    EXPECT_EQ(error_text(run(engine, "data.advancedFilter", R"({"range":"A1:C8","criteria":"K1:K2"})")), "(ok)");
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"L1","input":"Price"})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"L2","input":"5"})").ok());
    EXPECT_EQ(error_text(run(engine, "data.advancedFilter", R"({"range":"A1:C8","criteria":"L1:L2"})")),
              "The criteria label `price` doesn't match a column of the list.");
    EXPECT_EQ(error_text(run(engine, "data.advancedFilter", R"({"range":"A1:C8"})")),
              "invalid parameters for `data.advancedFilter`: missing `criteria`");
    EXPECT_EQ(error_text(run(engine, "data.advancedFilter", R"({"range":"A1:C8","criteria":"A1:A10001"})")),
              "invalid parameters for `data.advancedFilter`: the criteria range is too large");
}

TEST(AdvancedFilter, CopyTo) {
    Engine engine = sales();
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"H1","input":"Qty"})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"H2","input":">9"})").ok());
    CmdResult r = run(engine, "data.advancedFilter", R"({"range":"A:C","criteria":"H1:H2","copyTo":"K1"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(*r, (kg::Json{{"matched", 3}, {"range", "K1:M4"}}));
    EXPECT_EQ(value_display_text(at(engine, "K4")), "east");
    EXPECT_EQ(value_display_text(at(engine, "L3")), "120");
    // A shorter second extract leaves nothing of the first.
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"H2","input":">100"})").ok());
    r = run(engine, "data.advancedFilter", R"({"range":"A1:C8","criteria":"H1:H2","copyTo":"K1"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["matched"], 1);
    EXPECT_TRUE(at(engine, "K3").is_empty());
    EXPECT_TRUE(hidden(engine).empty());
    EXPECT_EQ(error_text(run(engine, "data.advancedFilter", R"({"range":"A1:C8","criteria":"H1:H2","copyTo":"B5"})")),
              "The extract range can't overlap the list range.");
}

}  // namespace
}  // namespace kg::sheet
