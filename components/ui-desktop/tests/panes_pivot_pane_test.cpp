// The PivotTable Fields pane's model: which PivotTable the active cell is
// in, the fields of each area box, the field menus, and moves made through
// them changing the PivotTable as the engine keeps it (one undo each).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/pivots.h"
#include "components/ui-desktop/panes/pivot_pane.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {
namespace {

using Names = std::vector<std::string>;

// A separator carries an empty label, so it becomes "-" and keeps its place; the indexes used on
// the menus below count separators too.
std::vector<std::string> labels(const std::vector<PivotMenuEntry>& menu) {
    std::vector<std::string> out;
    for (const PivotMenuEntry& e : menu) out.push_back(e.label.empty() ? "-" : e.label);
    return out;
}

TEST(PivotFieldsPane, TheActiveCellFindsThePivotByRangeOrAnchor) {
    Workbook book = new_workbook();
    PivotTable first, second, bare;
    first.name = "First";
    first.anchor = {2, 0};
    first.last_range = RangeRef{{2, 0}, {8, 2}};
    second.name = "Second";  // overlaps the first: the first wins
    second.anchor = {4, 1};
    second.last_range = RangeRef{{4, 1}, {10, 4}};
    bare.name = "Bare";  // never laid out: only its anchor counts
    bare.anchor = {20, 6};
    // The sheet takes copies in list order, and that order decides which of two overlapping tables
    // is found.
    for (PivotTable* p : {&first, &second, &bare}) book.sheet_mut(0)->pivots.push_back(*p);
    // Rows and columns count from 0. Cell {5, 2} lies in both ranges, so it checks the tie; {9, 3}
    // is past the first range's last row, 8, which leaves only the second.
    EXPECT_EQ(find_pivot_at_active_cell(&book, {5, 2}), "First");
    EXPECT_EQ(find_pivot_at_active_cell(&book, {9, 3}), "Second");
    EXPECT_EQ(find_pivot_at_active_cell(&book, {20, 6}), "Bare");
    EXPECT_EQ(find_pivot_at_active_cell(&book, {21, 6}), std::nullopt);
    EXPECT_EQ(find_pivot_at_active_cell(nullptr, {0, 0}), std::nullopt);
}

TEST(PivotFieldsPane, AreaBoxesListTheirFieldsAndTheValuesPseudoField) {
    // The entries show the shapes a field can take: an object with "field", an object with
    // "sourceCol", a plain string, and a number, which is skipped. The second value has no "name",
    // so the box lists its field, Units.
    const Json two_values = Json::parse(R"({"rows": [{"field": "Region"}, 7, {"sourceCol": "Kind"}],
        "columns": ["Year"], "values": [{"field": "Sales", "name": "Sum of Sales"}, {"field": "Units"}]})");
    const Json one_value = Json::parse(R"({"columns": ["Year"], "values": [{"field": "Sales"}]})");
    const Json nested = Json::parse(R"({"pivot": {"rows": ["Inner"]}, "rows": ["Outer"]})");
    struct Case {
        const char* what;
        // Held by reference, so the parsed answers above must outlive the table of cases.
        const Json& answer;
        const char* area;
        // The axis that carries the values. The pseudo-field is listed only when this equals the
        // area asked for and more than one value is placed.
        const char* axis;
        // Index of the pseudo-field among the fields of its axis. Unset puts it last, and so does
        // an index past the end: 5 with one column still gives Year first.
        std::optional<std::size_t> position;
        Names expected;
    };
    const std::string sigma(kValuesPseudoField);
    const std::vector<Case> cases = {
        {"names from objects; a number gives none", two_values, "rows", "columns", std::nullopt, {"Region", "Kind"}},
        {"values listed by their names", two_values, "values", "columns", std::nullopt, {"Sum of Sales", "Units"}},
        {"two values: the pseudo-field ends the columns", two_values, "columns", "columns", std::nullopt, {"Year", sigma}},
        {"at its position", two_values, "columns", "columns", 0, {sigma, "Year"}},
        {"a position past the end puts it last", two_values, "columns", "columns", 5, {"Year", sigma}},
        {"on rows when the values are on rows", two_values, "rows", "rows", 1, {"Region", sigma, "Kind"}},
        {"one value: no pseudo-field", one_value, "columns", "columns", std::nullopt, {"Year"}},
        {"the pivot object's array first", nested, "rows", "columns", std::nullopt, {"Inner"}},
        {"no array: no fields", nested, "filters", "columns", std::nullopt, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(pivot_area_fields(c.answer, c.area, c.axis, c.position), c.expected) << c.what;
}

TEST(PivotFieldsPane, FieldMenusOfferTheOtherAreasAndTheAreasOwnEntries) {
    const auto filters = pivot_field_menu("P", "Region", "filters", false);
    EXPECT_EQ(labels(filters), (Names{"Move to Row Labels", "Move to Column Labels", "Move to Values", "-", "Sort A to Z",
                                      "Sort Z to A", "Group by Years", "Group by Quarters", "Group by Months", "Ungroup",
                                      "-", "Remove Field"}));
    EXPECT_EQ(filters[0].args, (Json{{"pivot", "P"}, {"field", "Region"}, {"from", "filters"}, {"to", "rows"}}));
    EXPECT_EQ(filters.back().args, (Json{{"pivot", "P"}, {"field", "Region"}, {"area", "filters"}}));
    // Entry 9 is Ungroup: three moves, a separator, two sorts and three groupings fill 0 to 8. It
    // carries "none" as its grouping.
    EXPECT_EQ(filters[9].args["by"], "none");

    // A placed value is addressed by its shown name, Sum of Sales, not by its source field, Sales.
    const auto values = pivot_field_menu("P", "Sum of Sales", "values", false);
    EXPECT_EQ(labels(values)[3], "-");
    EXPECT_EQ(values[4].label, "Summarize by Sum");
    EXPECT_EQ(values[6].args, (Json{{"pivot", "P"}, {"field", "Sum of Sales"}, {"func", "average"}}));
    EXPECT_EQ(values[10].args["showAs"], "percentOfGrandTotal");
    EXPECT_EQ(values.back().args["area"], "values");

    // The pseudo-field moves between the two axes only and has nothing else.
    EXPECT_EQ(labels(pivot_field_menu("P", kValuesPseudoField, "columns", true)), (Names{"Move to Row Labels"}));
    // A drop is the move the menu offers for that area; none on its own area.
    EXPECT_EQ(pivot_drop_move("P", "Region", "rows", "rows"), std::nullopt);
    EXPECT_EQ(pivot_drop_move("P", kValuesPseudoField, "columns", "filters"), std::nullopt);
    ASSERT_TRUE(pivot_drop_move("P", "Region", "rows", "filters"));
    EXPECT_EQ(pivot_drop_move("P", "Region", "rows", "filters")->args["to"], "filters");

    // The first flag picks the area for a ticked field, values when true and rows when false. The
    // second is the tick itself, and clearing it gives a remove command.
    EXPECT_EQ(pivot_check_command("P", "Sales", true, true).args["area"], "values");
    EXPECT_EQ(pivot_check_command("P", "Region", false, true).args["area"], "rows");
    EXPECT_EQ(pivot_check_command("P", "Region", false, false).command, "pivot.removeField");
}

// Region, Kind, Sales, Units in A1:D5 and a PivotTable of them at F2 with
// Region on rows and Sales in the values.
Engine pivot_engine() {
    // The commands below act on the open workbook, so one must be created first; its Sheet1 is the
    // sheet the destination names.
    Engine engine{all_commands()};
    engine.new_untitled_workbook();
    // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and does
    // not compile in a function that returns an Engine.
    EXPECT_TRUE(execute_command_text_error(engine, "range.setValues", Json::parse(R"({"range": "A1", "values": [
        ["Region", "Kind", "Sales", "Units"], ["East", "a", 10, 1], ["West", "b", 20, 2], ["East", "b", 30, 3],
        ["North", "a", 40, 4]]})")).ok());
    const auto made = execute_command_text_error(engine, "insert.pivotTable", Json::parse(R"({"source": "A1:D5",
        "destination": "Sheet1!F2", "name": "P", "rows": ["Region"], "values": ["Sales"]})"));
    EXPECT_TRUE(made.ok()) << (made.ok() ? "" : made.error());
    return engine;
}

// The definition as the area boxes show it: rows | columns | values | filters.
std::string areas(Engine& engine) {
    const auto answer = execute_command_text_error(engine, "pivot.fields", Json{{"pivot", "P"}});
    // A refused query gives back its error text, so the caller's comparison fails with the reason
    // in the output.
    if (!answer.ok()) return answer.error();
    const auto axis = (*answer)["valuesOnRows"] == true ? "rows" : "columns";
    std::string out;
    for (const char* area : {"rows", "columns", "values", "filters"}) {
        // Compared as a string_view, since != on two const char* would compare addresses.
        if (std::string_view(area) != "rows") out += " | ";
        std::string names;
        // No position is passed, so the pseudo-field shows at the end of its axis wherever the
        // engine keeps it. The expected strings therefore tell its axis, not its order there.
        for (const std::string& n : pivot_area_fields(*answer, area, axis, std::nullopt)) names += (names.empty() ? "" : ",") + n;
        out += names;
    }
    return out;
}

TEST(PivotFieldsPane, MovesFromTheMenusAndDropsChangeThePivotOneUndoEach) {
    Engine engine = pivot_engine();
    ASSERT_EQ(areas(engine), "Region |  | Sum of Sales | ");
    struct Step {
        const char* what;
        std::optional<PivotMenuEntry> entry;
        const char* expected;
    };
    // The entries are built from names before the first one runs, and each relies on the state the
    // earlier steps leave. Ticking Units makes a second value, which brings in the pseudo-field
    // that the fourth step moves; removing Sum of Units leaves one value, and the pseudo-field
    // goes. The bytes CE A3 are the sigma in UTF-8.
    const std::vector<Step> steps = {
        {"Kind ticked goes to the rows", pivot_check_command("P", "Kind", false, true), "Region,Kind |  | Sum of Sales | "},
        {"Units ticked goes to the values", pivot_check_command("P", "Units", true, true),
         "Region,Kind | \xCE\xA3 Values | Sum of Sales,Sum of Units | "},
        {"Kind dropped on the columns", pivot_drop_move("P", "Kind", "rows", "columns"),
         "Region | Kind,\xCE\xA3 Values | Sum of Sales,Sum of Units | "},
        {"the pseudo-field moved to the rows", pivot_field_menu("P", kValuesPseudoField, "columns", true)[0],
         "Region,\xCE\xA3 Values | Kind | Sum of Sales,Sum of Units | "},
        {"Region to the report filter", pivot_field_menu("P", "Region", "rows", false)[1],
         "\xCE\xA3 Values | Kind | Sum of Sales,Sum of Units | Region"},
        {"Units removed from the values", pivot_field_menu("P", "Sum of Units", "values", false).back(),
         " | Kind | Sum of Sales | Region"},
        {"Region unticked", pivot_check_command("P", "Region", false, false), " | Kind | Sum of Sales | "},
    };
    std::vector<std::string> before;
    for (const Step& s : steps) {
        ASSERT_TRUE(s.entry) << s.what;
        // Taken before the command runs, so before[i] is the state that undoing step i must
        // restore.
        before.push_back(areas(engine));
        const auto done = execute_command_text_error(engine, s.entry->command, s.entry->args);
        ASSERT_TRUE(done.ok()) << s.what << ": " << done.error();
        EXPECT_EQ(areas(engine), s.expected) << s.what;
    }
    // Each step is one undo: undone one by one they give back each earlier state.
    for (std::size_t i = steps.size(); i-- > 0;) {
        ASSERT_TRUE(execute_command_text_error(engine, "edit.undo", Json::object()).ok());
        // The index runs from the last step down: the first undo must bring back before[6], with
        // Region still in the filters, and the last one the starting layout.
        EXPECT_EQ(areas(engine), before[i]) << "undo of " << steps[i].what;
    }
}

TEST(PivotFieldsPane, AMoveTheEngineRefusesChangesNothing) {
    // Only Sales is in the values here, so there is no pseudo-field to move.
    Engine engine = pivot_engine();
    const std::string start = areas(engine);
    // The pseudo-field is not on the columns while one value is placed.
    const auto refused = execute_command_text_error(engine, "pivot.moveField",
                                                    pivot_field_menu("P", kValuesPseudoField, "rows", true)[0].args);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(areas(engine), start);
}

}  // namespace
}  // namespace kg::sheet::ui
