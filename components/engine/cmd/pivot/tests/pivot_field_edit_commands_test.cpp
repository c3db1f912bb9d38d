// Commands that edit the fields of an existing PivotTable, each rewriting
// the report in one edit: the item commands of a row or column field
// (order, date grouping, item filter, collapsed items) and moving a field
// or the values pseudo-field, and the settings of a value field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "components/engine/cmd/pivot/pivot_commands.h"
#include "components/engine/cmd/pivot/pivot_placement.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::args_of;
using cmdtest::error_text;
using cmdtest::run;

// Sheet1 A1:C6: Region, Day (dates), Sales; a PivotTable "Report" at F3 with
// Region on rows, Sum of Sales, and a report filter on Day.
Engine item_engine() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    // The Day cells hold plain serial numbers; this style is what shows them as dates.
    const std::uint32_t date = wb.styles.with_number_format(0, "m/d/yyyy");
    const char* headers[] = {"Region", "Day", "Sales"};
    for (std::uint32_t c = 0; c < 3; ++c) set_cell_at(s, 0, c, Cell{Value::text(headers[c]), nullptr, 0});
    const char* regions[] = {"East", "West", "East", "North", "South"};
    // All five serials differ, so Day has five separate items while it is ungrouped.
    const double days[] = {45000, 45031, 45062, 45400, 45765};
    for (std::uint32_t r = 0; r < 5; ++r) {
        set_cell_at(s, r + 1, 0, Cell{Value::text(regions[r]), nullptr, 0});
        set_cell_at(s, r + 1, 1, Cell{Value::number(days[r]), nullptr, date});
        // Sales run 10 to 50 down the rows: East has 10 and 30, West 20, North 40, South 50, in
        // total 150. The calculated field tests rely on these sums.
        set_cell_at(s, r + 1, 2, Cell{Value::number(10.0 * (r + 1)), nullptr, 0});
    }
    PivotTable p = new_pivot_table();
    p.id = 1;
    p.name = "Report";
    p.source = "Sheet1!A1:C6";
    // The anchor is the header row of the report body, not its top. The report filter goes above
    // it in F1 with row 2 left blank, so reported ranges start at F1.
    p.anchor = *parse_cell_ref("F3");
    p.rows.push_back(PivotField{"Region", PivotSort::Asc, PivotDateGroup::None, {}});
    p.values.push_back(PivotValue{"Sales", PivotFunc::Sum, "Sum of Sales", PivotShowAs::Normal, std::nullopt});
    // `selected` stays unset, which means all items; it is not the same as an empty list.
    PivotFilter on_day;
    on_day.source_col = "Day";
    p.filters.push_back(on_day);
    s.pivots.push_back(p);
    // The report is written while the workbook is still a local that can be changed, before it
    // moves into the engine. EXPECT is used because a gtest ASSERT can't return from a function
    // that has a result.
    EXPECT_TRUE(write_pivot_report(wb, 0, 0, true).ok());
    return cmdtest::engine_with(std::move(wb));
}

// The texts of column F, top to bottom, up to the first empty row after the report starts.
std::vector<std::string> column_f(const Engine& engine) {
    std::vector<std::string> out;
    // Twelve rows reach past the end of the report at row 8. Cells without text are skipped, not
    // taken as the end, so the blank row between the filter and the header does no harm.
    for (std::uint32_t r = 0; r < 12; ++r) {
        const Value v = cmdtest::value_at(engine, 0, r, 5);
        if (v.is_text()) out.push_back(std::string(v.as_text()));
    }
    return out;
}

// The reference points into the workbook the document holds at the time of the call. That workbook
// is const and gets replaced as a whole, so call this again after a command instead of keeping the
// reference; a test that needs the earlier state takes a copy.
const PivotTable& pivot_of(const Engine& engine) { return engine.active_document()->workbook->sheet(0).pivots[0]; }

// The cases share one engine, so each starts from the order the one before it left.
TEST(PivotItemCommands, SortOrders) {
    Engine engine = item_engine();
    // The last case follows `source`, so its Asc proves that a missing `order` means ascending and
    // not "leave as it is". `region` in the first case also shows that field names match without
    // regard to case.
    const struct {
        const char* args;
        PivotSort sort;
    } cases[] = {
        {R"({"field": "region", "order": "Z-A"})", PivotSort::Desc},
        {R"({"field": "Region", "order": "source"})", PivotSort::None},
        {R"({"field": "Region"})", PivotSort::Asc},
    };
    for (const auto& c : cases) {
        const CmdResult r = run(engine, "pivot.sort", c.args);
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_TRUE((*r).contains("range"));
        EXPECT_EQ(pivot_of(engine).rows[0].sort, c.sort) << c.args;
    }
    // The row labels follow the order.
    ASSERT_TRUE(run(engine, "pivot.sort", R"({"field": "Region", "order": "desc"})").ok());
    // In ascending order East would come before West, so finding West first proves the report was
    // rewritten and not just the definition.
    const std::vector<std::string> shown = column_f(engine);
    const auto west = std::find(shown.begin(), shown.end(), "West");
    const auto east = std::find(shown.begin(), shown.end(), "East");
    // Both labels must be found before they are compared: a missing East would be end(), and West
    // would then pass as standing before it.
    ASSERT_TRUE(west != shown.end() && east != shown.end());
    EXPECT_LT(west, east);
}

TEST(PivotItemCommands, GroupByDateLevels) {
    Engine engine = item_engine();
    // Day on rows, grouped by months when no level is named.
    Workbook wb = *engine.active_document()->workbook;
    // The field goes straight into a copy of the workbook, because the document's own is const.
    // The collapsed item `x` is only there to be cleared by the grouping. The report isn't
    // rewritten at this point; the next command does that.
    wb.sheet_mut(0)->pivots[0].rows.push_back(PivotField{"Day", PivotSort::Asc, PivotDateGroup::None, {"x"}});
    engine.active_document()->workbook = std::make_shared<const Workbook>(std::move(wb));
    ASSERT_TRUE(run(engine, "pivot.group", R"({"field": "day", "replace": true})").ok());
    EXPECT_EQ(pivot_of(engine).rows[1].date_group, PivotDateGroup::Months);
    EXPECT_TRUE(pivot_of(engine).rows[1].collapsed_items.empty());  // labels change with the grouping
    ASSERT_TRUE(run(engine, "pivot.group", R"({"field": "Day", "by": "Years", "replace": true})").ok());
    EXPECT_EQ(pivot_of(engine).rows[1].date_group, PivotDateGroup::Years);
    // Ungrouping makes no date check; grouping a text column is refused.
    ASSERT_TRUE(run(engine, "pivot.group", R"({"field": "Region", "by": "Ungroup", "replace": true})").ok());
    // `days` is a known level, so the refusal is about the text items of the column. An unknown
    // level gives an invalid-parameters error instead.
    EXPECT_EQ(error_text(run(engine, "pivot.group", R"({"field": "Region", "by": "days"})")),
              "Cannot group that selection.");
}

TEST(PivotItemCommands, FilterSelections) {
    Engine engine = item_engine();
    // Selections are stored as labels, in the order given: null becomes `(blank)`, and numbers and
    // booleans become their text. Labels that no region has, such as 2024, are accepted.
    CmdResult r = run(engine, "pivot.filter", R"({"field": "region", "selected": [null, 2024, "East", true]})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["field"], "Region");  // the source's spelling
    // Item filters of row fields and the report filters share one list. Entry 0 is the report
    // filter on Day, so the new one for Region is appended as entry 1.
    ASSERT_EQ(pivot_of(engine).filters.size(), 2u);
    EXPECT_EQ(pivot_of(engine).filters[1].source_col, "Region");
    EXPECT_EQ(pivot_of(engine).filters[1].selected, (std::vector<std::string>{"(blank)", "2024", "East", "true"}));
    // Of the regions only East shows now.
    const std::vector<std::string> shown = column_f(engine);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "East"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "West"), shown.end());

    // A single string counts as a list of one, and it replaces the selection in the existing entry
    // instead of adding a second entry.
    ASSERT_TRUE(run(engine, "pivot.filter", R"({"field": "Region", "selected": "West"})").ok());
    EXPECT_EQ(pivot_of(engine).filters[1].selected, (std::vector<std::string>{"West"}));
    // Null on a row field removes its entry; on a Filters-area field it keeps the entry with all items.
    ASSERT_TRUE(run(engine, "pivot.filter", R"({"field": "Region", "selected": null})").ok());
    ASSERT_EQ(pivot_of(engine).filters.size(), 1u);
    // `x` is no item of Day; it just gives the entry a selection for the next call to clear. That
    // call leaves `selected` out, which works like null.
    ASSERT_TRUE(run(engine, "pivot.filter", R"({"field": "Day", "selected": ["x"]})").ok());
    ASSERT_TRUE(run(engine, "pivot.filter", R"({"field": "Day"})").ok());
    ASSERT_EQ(pivot_of(engine).filters.size(), 1u);
    EXPECT_FALSE(pivot_of(engine).filters[0].selected);
    // A field without an entry and no selection: nothing changes, the report is still written.
    r = run(engine, "pivot.filter", R"({"field": "Sales", "selected": null})");
    ASSERT_TRUE(r.ok());
    // The Region entry is gone by now, so all four regions are back. F1 is the filter, row 2 is
    // blank, row 3 the header, rows 4 to 7 the regions and row 8 the total, hence F1:G8. Comparing
    // the whole object also shows that the reply has no other keys.
    EXPECT_EQ(*r, args_of(R"({"field": "Sales", "range": "F1:G8"})"));
}

// The calls build on each other: each expected list is what the previous call left, plus or minus
// the items named.
TEST(PivotItemCommands, CollapseAndExpand) {
    Engine engine = item_engine();
    CmdResult r = run(engine, "pivot.collapse", R"({"field": "Region", "items": ["East", "Nowhere"]})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["collapsed"], args_of(R"(["East", "Nowhere"])"));  // a label the field lacks is kept
    // `east` matches the East already in the list, so nothing is added twice and the stored
    // spelling stays.
    r = run(engine, "pivot.collapse", R"({"field": "Region", "items": ["east"]})");
    EXPECT_EQ((*r)["collapsed"], args_of(R"(["East", "Nowhere"])"));
    // Expanding removes only the items it names, so Nowhere stays collapsed.
    r = run(engine, "pivot.collapse", R"({"field": "Region", "items": ["EAST"], "collapse": false})");
    EXPECT_EQ((*r)["collapsed"], args_of(R"(["Nowhere"])"));
    // Unlike `selected` of pivot.filter, a bare string isn't read as a list of one here. The
    // missing regions are appended in ascending order behind Nowhere, which was there already.
    r = run(engine, "pivot.collapse", R"({"field": "Region", "items": "East"})");  // not a list: every item
    EXPECT_EQ((*r)["collapsed"], args_of(R"(["Nowhere", "East", "North", "South", "West"])"));
    // Expanding without `items` empties the whole list, including labels the field doesn't have.
    r = run(engine, "pivot.collapse", R"({"field": "Region", "collapse": false})");
    EXPECT_EQ((*r)["collapsed"], args_of("[]"));
}

TEST(PivotItemCommands, ArgumentAndFieldErrors) {
    Engine engine = item_engine();
    // This has to be a copy, not a reference, since it is compared with the state after all the
    // failing commands.
    const PivotTable before = pivot_of(engine);
    // Day is a source column but stands only in Filters, so sorting it is refused: being in the
    // source isn't enough for the commands on row and column fields. The order is quoted in lower
    // case, the grouping as typed. A `field` that isn't text, like 3, counts as missing.
    const struct {
        const char* id;
        const char* args;
        const char* error;
    } cases[] = {
        {"pivot.sort", "{}", "invalid parameters for `pivot.sort`: missing `field`"},
        {"pivot.sort", R"({"field": "Region", "order": "Random"})",
         "invalid parameters for `pivot.sort`: unknown order `random` (asc|desc|none)"},
        {"pivot.sort", R"({"field": "Day"})", "invalid parameters for `pivot.sort`: `Day` isn't in the rows or columns area"},
        {"pivot.group", R"({"field": "Day", "by": "Weeks"})",
         "invalid parameters for `pivot.group`: unknown grouping `Weeks` (years|quarters|months|days|none)"},
        {"pivot.group", R"({"field": "Nope"})", "invalid parameters for `pivot.group`: no field `Nope` in the source data"},
        {"pivot.filter", R"({"field": "Region", "selected": []})", "You must select at least one item."},
        {"pivot.filter", R"({"field": "Region", "selected": 5})",
         "invalid parameters for `pivot.filter`: `selected` is a list of item labels or null"},
        {"pivot.filter", R"({"field": "Nope", "selected": "x"})",
         "invalid parameters for `pivot.filter`: no field `Nope` in the source data"},
        {"pivot.collapse", R"({"field": 3})", "invalid parameters for `pivot.collapse`: missing `field`"},
        {"pivot.collapse", R"({"field": "Sales"})",
         "invalid parameters for `pivot.collapse`: `Sales` isn't in the rows or columns area"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_text(run(engine, c.id, c.args)), c.error) << c.id << " " << c.args;
    // All the failures ran on the same engine, so one that had added a filter entry or changed the
    // sort would show here.
    EXPECT_EQ(pivot_of(engine).filters.size(), before.filters.size());
    EXPECT_EQ(pivot_of(engine).rows[0].sort, before.rows[0].sort);
    // A fraction keeps its plain number text as a label.
    EXPECT_EQ(filter_item_label(args_of("12.5")), "12.5");
}

// Follows one field, then another, through the areas. Each move starts from the layout the last
// one left, so the order of the steps matters.
TEST(PivotMoveField, BetweenAreasKeepingAxisSettings) {
    Engine engine = item_engine();
    ASSERT_TRUE(run(engine, "pivot.sort", R"({"field": "Region", "order": "desc"})").ok());
    ASSERT_TRUE(run(engine, "pivot.filter", R"({"field": "Region", "selected": ["East", "West"]})").ok());
    // `cols` is accepted for the columns area, but the reply gives the full name, and the field in
    // the source's spelling.
    CmdResult r = run(engine, "pivot.moveField", R"({"field": "region", "from": "rows", "to": "cols"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["field"], "Region");
    EXPECT_EQ((*r)["to"], "columns");
    ASSERT_EQ(pivot_of(engine).columns.size(), 1u);
    EXPECT_TRUE(pivot_of(engine).rows.empty());
    EXPECT_EQ(pivot_of(engine).columns[0].sort, PivotSort::Desc);  // sort and selection travel with it
    // The selection isn't part of the row field; it stays in the shared filter list, behind the
    // entry for Day.
    ASSERT_EQ(pivot_of(engine).filters.size(), 2u);
    EXPECT_EQ(pivot_of(engine).filters[1].selected, (std::vector<std::string>{"East", "West"}));

    // To Filters it loses them; a value field moved to Rows becomes a plain row field.
    ASSERT_TRUE(run(engine, "pivot.moveField", R"({"field": "Region", "from": "columns", "to": "filters"})").ok());
    EXPECT_TRUE(pivot_of(engine).columns.empty());
    // In Values a field is named by its caption, here `Sum of Sales`. The new row field keeps only
    // the source column, Sales, and starts with the default ascending sort.
    ASSERT_TRUE(run(engine, "pivot.moveField", R"({"field": "Sum of Sales", "from": "values", "to": "rows"})").ok());
    EXPECT_TRUE(pivot_of(engine).values.empty());
    ASSERT_EQ(pivot_of(engine).rows.size(), 1u);
    EXPECT_EQ(pivot_of(engine).rows[0].source_col, "Sales");
    EXPECT_EQ(pivot_of(engine).rows[0].sort, PivotSort::Asc);
    // And back to Values with the default caption.
    ASSERT_TRUE(run(engine, "pivot.moveField", R"({"field": "Sales", "from": "rows", "to": "values"})").ok());
    ASSERT_EQ(pivot_of(engine).values.size(), 1u);
    EXPECT_EQ(pivot_of(engine).values[0].name, "Sum of Sales");
}

TEST(PivotMoveField, WithinAnAreaAndTheValuesPseudoField) {
    Engine engine = item_engine();
    // Sales may stand in Rows and in Values at once, and twice in Values. The second value field
    // is what makes the values pseudo-field matter, as there are now two to lay out.
    for (const char* add : {R"({"field": "Day", "area": "rows"})", R"({"field": "Sales", "area": "rows"})",
                            R"({"field": "Sales", "area": "values", "func": "count"})"}) {
        ASSERT_TRUE(run(engine, "pivot.addField", add).ok()) << add;
    }
    // Rows: Region, Day, Sales; values: Sum of Sales, Count of Sales (on columns).
    CmdResult r = run(engine, "pivot.moveField", R"({"field": "Σ Values", "from": "columns", "to": "rows", "position": 1})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["field"], "Σ Values");
    EXPECT_TRUE(pivot_of(engine).values_on_rows);
    EXPECT_EQ(pivot_of(engine).values_position, 1u);
    // Moving the third row field first leaves the pseudo-field before the same field (Day).
    ASSERT_TRUE(run(engine, "pivot.moveField", R"({"field": "Sales", "from": "rows", "to": "rows", "position": 0})").ok());
    EXPECT_EQ(pivot_of(engine).rows[0].source_col, "Sales");
    EXPECT_EQ(pivot_of(engine).rows[2].source_col, "Day");
    EXPECT_EQ(pivot_of(engine).values_position, 2u);
    ASSERT_TRUE(run(engine, "pivot.moveField", R"({"field": "Count of Sales", "from": "values", "to": "values", "position": 0})").ok());
    EXPECT_EQ(pivot_of(engine).values[0].name, "Count of Sales");
    // "values" names the pseudo-field when the source has no such field; in columns it stands last.
    ASSERT_TRUE(run(engine, "pivot.moveField", R"({"field": " values ", "from": "rows", "to": "columns", "position": 0})").ok());
    EXPECT_FALSE(pivot_of(engine).values_on_rows);
    EXPECT_FALSE(pivot_of(engine).values_position);

    // The first case depends on the move above, which took the pseudo-field out of Rows. It can go
    // to Rows or Columns, but Filters is refused even when `from` is right.
    const struct {
        const char* args;
        const char* error;
    } errors[] = {
        {R"({"field": "Σ Values", "from": "rows", "to": "columns"})",
         "invalid parameters for `pivot.moveField`: `Σ Values` isn't in the rows area"},
        {R"({"field": "Σ Values", "from": "columns", "to": "filters"})",
         "The field you are moving cannot be placed in that PivotTable area."},
        {R"({"field": "Region", "from": "columns", "to": "rows"})",
         "invalid parameters for `pivot.moveField`: `Region` isn't in the columns area"},
        {R"({"field": "Nope", "from": "values", "to": "values"})",
         "invalid parameters for `pivot.moveField`: `Nope` isn't in the values area"},
        {R"({"field": "Region", "to": "rows"})",
         "invalid parameters for `pivot.moveField`: missing `area` (rows|columns|values|filters)"},
        {R"({"field": "Region", "from": "rows", "to": "Side"})",
         "invalid parameters for `pivot.moveField`: unknown area `side` (rows|columns|values|filters)"},
    };
    for (const auto& e : errors) EXPECT_EQ(error_text(run(engine, "pivot.moveField", e.args)), e.error) << e.args;
}

// The steps share one engine, and later lookups and name clashes depend on the captions that
// earlier steps set.
TEST(PivotValueSettings, FunctionsCaptionsAndFormats) {
    Engine engine = item_engine();
    // One value field: chosen without `field`; the default caption follows the function.
    CmdResult r = run(engine, "pivot.valueSettings", R"({"func": "avg"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["name"], "Average of Sales");
    EXPECT_EQ(pivot_of(engine).values[0].func, PivotFunc::Average);
    // `Sum of Sales` is free again since the first value field was renamed, so the first add takes
    // it and the second gets the numbered form. Values now holds Average of Sales, Sum of Sales
    // and Sum of Sales2.
    ASSERT_TRUE(run(engine, "pivot.addField", R"({"field": "Sales", "area": "values", "func": "sum"})").ok());
    ASSERT_TRUE(run(engine, "pivot.addField", R"({"field": "Sales", "area": "values", "func": "sum"})").ok());
    ASSERT_EQ(pivot_of(engine).values[2].name, "Sum of Sales2");
    // A numbered default caption is renamed too, kept unique.
    r = run(engine, "pivot.valueSettings", R"({"index": 2, "field": "Average of Sales", "func": "average"})");
    EXPECT_EQ((*r)["name"], "Average of Sales2");
    // The name is trimmed, and it is used in place of the default caption for max.
    r = run(engine, "pivot.valueSettings", R"({"field": "Sum of Sales", "name": " Revenue ", "func": "max"})");
    EXPECT_EQ((*r)["name"], "Revenue");  // a given name wins
    r = run(engine, "pivot.valueSettings", R"({"field": "Revenue", "func": "min", "showAs": "PercentOfRowTotal", "numberFormat": "0.00%"})");
    EXPECT_EQ((*r)["name"], "Revenue");  // a custom caption stays
    EXPECT_EQ(pivot_of(engine).values[1].show_as, PivotShowAs::PercentOfRowTotal);
    EXPECT_EQ(pivot_of(engine).values[1].number_format, "0.00%");
    // A caption doesn't clash with itself, so changing only its case is allowed. A null format
    // clears the stored one, whereas leaving the key out keeps it.
    ASSERT_TRUE(run(engine, "pivot.valueSettings", R"({"field": "Revenue", "name": "revenue", "numberFormat": null})").ok());
    EXPECT_FALSE(pivot_of(engine).values[1].number_format);
    // Found through its source field when no caption matches.
    r = run(engine, "pivot.valueSettings", R"({"field": "sales", "showAs": "none"})");
    EXPECT_EQ((*r)["name"], "Average of Sales");

    // `func` alone worked at the start, with one value field; with three it no longer says which
    // is meant. Captions must differ from the source columns as well as from each other, whatever
    // the case: `region` clashes with a column, and `Revenue` with the caption now spelled
    // `revenue`.
    const struct {
        const char* args;
        const char* error;
    } errors[] = {
        {R"({"func": "sum"})", "invalid parameters for `pivot.valueSettings`: pass `field` or `index`"},
        {R"({"index": 5})", "invalid parameters for `pivot.valueSettings`: no value field at that index"},
        {R"({"field": "Nope"})", "invalid parameters for `pivot.valueSettings`: `Nope` isn't in the values area"},
        {R"({"index": 0, "func": "median"})", "invalid parameters for `pivot.valueSettings`: unknown function `median`"},
        {R"({"index": 0, "showAs": "percent of row total"})",
         "invalid parameters for `pivot.valueSettings`: unknown showAs `percent of row total`"},
        {R"({"index": 0, "name": "  "})", "The name isn't valid."},
        {R"({"index": 0, "name": "region"})", "PivotTable field name already exists."},
        {R"({"index": 0, "name": "Revenue"})", "PivotTable field name already exists."},
        {R"({"index": 0, "numberFormat": 2})", "invalid parameters for `pivot.valueSettings`: `numberFormat` is a format code or null"},
    };
    for (const auto& e : errors) EXPECT_EQ(error_text(run(engine, "pivot.valueSettings", e.args)), e.error) << e.args;
    // The limit for a format code is 255 characters: 256 zeros are refused, and substr(1) drops
    // one so that the rest passes. The raw literal ends inside an open JSON string, which the
    // appended quote and brace close.
    const std::string long_code(256, '0');
    EXPECT_FALSE(run(engine, "pivot.valueSettings", R"({"index": 0, "numberFormat": ")" + long_code + "\"}").ok());
    EXPECT_TRUE(run(engine, "pivot.valueSettings", R"({"index": 0, "numberFormat": ")" + long_code.substr(1) + "\"}").ok());
}

TEST(PivotCalculatedField, AddChangeAndDelete) {
    Engine engine = item_engine();
    // The name is trimmed, and the formula gets its leading `=` while the rest of its text stays
    // as typed. The new value column widens the range from G to H.
    CmdResult r = run(engine, "pivot.calculatedField", R"({"name": " Bonus ", "formula": "Sales * 2"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(*r, args_of(R"({"name": "Bonus", "formula": "=Sales * 2", "range": "F1:H8",
        "calculatedFields": [{"name": "Bonus", "formula": "=Sales * 2"}]})"));
    // Placed as Sum of Bonus after the existing value field; its cells are the formula on each row's Sum.
    ASSERT_EQ(pivot_of(engine).values.size(), 2u);
    EXPECT_EQ(pivot_of(engine).values[1].name, "Sum of Bonus");
    // Column 7 is H. Row 2 is the header, row 3 East, the first region, and row 7 the total, where
    // the formula works on the summed Sales: 150 * 2 = 300.
    EXPECT_EQ(cmdtest::value_at(engine, 0, 2, 7).as_text(), "Sum of Bonus");
    EXPECT_EQ(cmdtest::value_at(engine, 0, 3, 7).as_number(), 80);   // East: (10 + 30) * 2
    EXPECT_EQ(cmdtest::value_at(engine, 0, 7, 7).as_number(), 300);  // Grand Total
    // Changing the formula adds nothing to Values; a new field with values false neither.
    ASSERT_TRUE(run(engine, "pivot.calculatedField", R"({"name": "bonus", "formula": "=Sales/10"})").ok());
    EXPECT_EQ(cmdtest::value_at(engine, 0, 7, 7).as_number(), 15);
    // One calculated field may use another in its formula. Spare exists in the definition only, so
    // Values stays at two.
    r = run(engine, "pivot.calculatedField", R"({"name": "Spare", "formula": "=Bonus+1", "values": false})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(pivot_of(engine).values.size(), 2u);
    EXPECT_EQ(pivot_of(engine).calculated_fields[0].name, "Bonus");
    EXPECT_EQ(pivot_of(engine).calculated_fields[0].formula, "=Sales/10");
    // Deleting takes its value fields with it.
    r = run(engine, "pivot.calculatedField", R"({"name": "BONUS", "delete": true})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(*r, args_of(R"({"name": "Bonus", "deleted": true, "range": "F1:G8"})"));
    EXPECT_EQ(pivot_of(engine).values.size(), 1u);
    EXPECT_EQ(pivot_of(engine).calculated_fields.size(), 1u);
}

// B is built on A so that a changed A can close a loop through B.
TEST(PivotCalculatedField, ErrorsLeaveTheDefinition) {
    Engine engine = item_engine();
    ASSERT_TRUE(run(engine, "pivot.calculatedField", R"({"name": "A", "formula": "=Sales"})").ok());
    ASSERT_TRUE(run(engine, "pivot.calculatedField", R"({"name": "B", "formula": "=A*2"})").ok());
    const std::string invalid = "invalid parameters for `pivot.calculatedField`: ";
    // An empty `error` stands for "some error, whatever its text". C refers to itself directly,
    // while the new formula for `a` does so through B, which is A*2; the message uses the stored
    // spelling A. `region` is refused because a source column has that name.
    const struct {
        const char* args;
        std::string error;
    } errors[] = {
        {R"({"name": "  ", "formula": "=1"})", invalid + "`name` must be 1 to 255 characters"},
        {R"({"name": "X"})", invalid + "missing `formula`"},
        {R"({"name": "X", "formula": "=1", "pivot": "Nope"})", ""},
        {R"({"name": "Nope", "delete": true})", invalid + "no calculated field `Nope`"},
        {R"({"name": "region", "formula": "=1"})", "PivotTable field name already exists."},
        {R"({"name": "C", "formula": "=C+1"})", invalid + "`C` refers to itself through its formula"},
        {R"({"name": "a", "formula": "=B"})", invalid + "`A` refers to itself through its formula"},
        {R"({"name": "D", "formula": "=Sales*A1"})",
         invalid + "A calculated field can't refer to cells or tables; use field names."},
        {R"({"name": "D", "formula": "Salez"})", invalid + "There's no field named 'Salez'."},
    };
    for (const auto& e : errors) {
        const std::string got = error_text(run(engine, "pivot.calculatedField", e.args));
        if (e.error.empty()) {
            // `(ok)` is what error_text gives for a command that succeeded.
            EXPECT_NE(got, "(ok)") << e.args;
        } else {
            EXPECT_EQ(got, e.error) << e.args;
        }
    }
    // The refused change to A must not have been stored: its formula is still `=Sales`.
    EXPECT_EQ(pivot_calc_fields_json(pivot_of(engine).calculated_fields),
              args_of(R"([{"formula": "=Sales", "name": "A"}, {"formula": "=A*2", "name": "B"}])"));
    // Sum of Sales and one value field each for A and B.
    EXPECT_EQ(pivot_of(engine).values.size(), 3u);
    // One character over the limit.
    const std::string long_name(256, 'n');
    EXPECT_EQ(error_text(run(engine, "pivot.calculatedField", R"({"formula": "=1", "name": ")" + long_name + "\"}")),
              invalid + "`name` must be 1 to 255 characters");
    // The 257th.
    Workbook full = *engine.active_document()->workbook;
    // The list is filled directly, without 254 commands. A and B are there already and the loop
    // runs from 2 to 255, which makes 256. The reference points into `full`, so it must not be
    // used once that has been moved.
    auto& fields = full.sheet_mut(0)->pivots[0].calculated_fields;
    for (int i = 2; i < 256; ++i) fields.push_back(PivotCalcField{"Extra" + std::to_string(i), "=1"});
    Engine at_limit = cmdtest::engine_with(std::move(full));
    EXPECT_EQ(error_text(run(at_limit, "pivot.calculatedField", R"({"name": "Late", "formula": "=1"})")),
              "A PivotTable can have at most 256 calculated fields.");
}

TEST(PivotCalculatedField, WithoutNameAsksForTheDialog) {
    Engine engine = item_engine();
    // The two fields take the first two default names, the second in capitals to show that the
    // search for a free name ignores case. Field3 is the next free one.
    ASSERT_TRUE(run(engine, "pivot.calculatedField", R"({"name": "Field1", "formula": "=1", "values": false})").ok());
    ASSERT_TRUE(run(engine, "pivot.calculatedField", R"({"name": "FIELD2", "formula": "=2", "values": false})").ok());
    // The setup commands went through the same engine, so the list is emptied for the count below
    // to cover this one call.
    engine.ui_requests.clear();
    const CmdResult r = run(engine, "pivot.calculatedField", "{}");
    ASSERT_TRUE(r.ok()) << error_text(r);
    // The result is null because nothing is edited yet; the proposed name and formula travel in
    // the payload of the dialog request.
    EXPECT_TRUE(r->is_null());
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].kind, UiRequest::Kind::Dialog);
    EXPECT_EQ(engine.ui_requests[0].text, "pivotCalculatedField");
    EXPECT_EQ(engine.ui_requests[0].payload, args_of(R"({"pivot": "Report", "name": "Field3", "formula": "= 0"})"));
}

// Needs no engine or source data: the JSON is built from the definition alone.
TEST(PivotFieldLists, JsonFormsOfEachArea) {
    PivotTable p = new_pivot_table();
    p.rows.push_back(PivotField{"Region", PivotSort::Desc, PivotDateGroup::None, {"East"}});
    p.columns.push_back(PivotField{"Day", PivotSort::None, PivotDateGroup::Quarters, {}});
    // The two value fields cover both forms of the number format, null when unset and the code
    // when set.
    p.values.push_back(PivotValue{"Sales", PivotFunc::CountNumbers, "N", PivotShowAs::Rank, std::nullopt});
    p.values.push_back(PivotValue{"Sales", PivotFunc::VarP, "V", PivotShowAs::PercentOfRowTotal, "0.0%"});
    // Whether an entry is a report filter isn't stored but worked out from the fields on the axes.
    // REGION matches the row field Region regardless of case, so `report` is false; Product is on
    // neither axis, so it is true. That is why the filter form takes the whole PivotTable and the
    // others only their own list.
    PivotFilter item_filter;  // an item filter of the row field REGION
    item_filter.source_col = "REGION";
    item_filter.selected = std::vector<std::string>{"East"};
    PivotFilter report_filter;
    report_filter.source_col = "Product";
    p.filters = {item_filter, report_filter};
    p.calculated_fields.push_back(PivotCalcField{"Bonus", "=Sales*0.1"});
    EXPECT_EQ(pivot_row_fields_json(p.rows),
              args_of(R"([{"collapsed": ["East"], "field": "Region", "group": "none", "sort": "desc"}])"));
    EXPECT_EQ(pivot_column_fields_json(p.columns),
              args_of(R"([{"collapsed": [], "field": "Day", "group": "quarters", "sort": "none"}])"));
    EXPECT_EQ(pivot_value_fields_json(p.values),
              args_of(R"([{"field": "Sales", "func": "countNumbers", "name": "N", "numberFormat": null, "showAs": "rank"},
                          {"field": "Sales", "func": "varP", "name": "V", "numberFormat": "0.0%", "showAs": "percentOfRowTotal"}])"));
    EXPECT_EQ(pivot_filter_fields_json(p),
              args_of(R"([{"field": "REGION", "report": false, "selected": ["East"]},
                          {"field": "Product", "report": true, "selected": null}])"));
    EXPECT_EQ(pivot_calc_fields_json(p.calculated_fields), args_of(R"([{"formula": "=Sales*0.1", "name": "Bonus"}])"));
}

}  // namespace
}  // namespace kg::sheet
