// The scenario list text: record forms, any JSON values kept as read, and the
// reader's positioned errors.
#include <gtest/gtest.h>

#include "components/engine/io/scenario_list.h"

namespace kg::sheet::io {
namespace {

// Passes scenario list text straight to read_scenario_list_json, with no workbook around it, and
// checks the parsed records or the exact error. The first test reads one record as an object and
// one as an array, and shows that the comment may be absent.
TEST(IoScenarioList, ReadsBothForms) {
    auto list = read_scenario_list_json(
        R"([{"name": "Best", "sheet": "Plan", "changing": "B2,B4", "values": [1, -2, 2.5, "x", null, [true], {"k": {}}]},
            ["Worst", "Plan", "B2:B3", [], "note"]])");
    ASSERT_TRUE(list.ok()) << list.error().text();
    ASSERT_EQ(list->size(), 2u);
    const Scenario& best = (*list)[0];
    EXPECT_EQ(best.comment, "");
    ASSERT_EQ(best.values.size(), 7u);
    EXPECT_TRUE(best.values[0].is_number_unsigned());
    EXPECT_EQ(best.values[1].get<std::int64_t>(), -2);
    EXPECT_TRUE(best.values[2].is_number_float());
    EXPECT_EQ(kg::dump_compact(best.values[6]), R"({"k":{}})");
    EXPECT_EQ((*list)[1].comment, "note");
}

TEST(IoScenarioList, Errors) {
    struct Case { const char* text; const char* want; };
    // Columns count from 1 and mark where reading stopped. A record that is too short or lacks a
    // key is reported at its closing bracket (17, 42), 01 at the digit after the zero (60), and a
    // wrong outermost type at column 0.
    const Case cases[] = {
        {R"([["A", "S", "B2"]])", "invalid length 3, expected struct Scenario with 5 elements at line 1 column 17"},
        {R"([{"name": "A", "sheet": "S", "values": []}])", "missing field `changing` at line 1 column 42"},
        {R"({})", "invalid type: map, expected a sequence at line 1 column 0"},
        {R"([{"name": "A", "sheet": "S", "changing": "B2", "values": [01]}])", "invalid number at line 1 column 60"},
    };
    for (const Case& c : cases) {
        auto list = read_scenario_list_json(c.text);
        ASSERT_FALSE(list.ok()) << c.text;
        EXPECT_EQ(list.error().text(), c.want) << c.text;
    }
}

}  // namespace
}  // namespace kg::sheet::io
