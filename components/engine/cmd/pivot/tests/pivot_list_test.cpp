// Finding the PivotTable a command works on, and the read-only listings:
// pivot.list, pivot.fields and pivot.fieldList.
#include <gtest/gtest.h>

#include <string>

#include "components/engine/cmd/pivot/pivot_commands.h"
#include "components/engine/cmd/pivot/pivot_source.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

// `last_range` is left unset, so the table counts as never written until a test fills it in. Row
// and column are zero-based.
PivotTable pivot_named(const char* name, std::uint32_t id, const char* source = "Sheet1!A1:C51") {
    PivotTable p = new_pivot_table();
    p.name = name;
    p.id = id;
    p.source = source;
    p.anchor = CellRef{2, 7};  // H3
    return p;
}

// Sheet1 A1:C51: Region (three values), Item (fifty values), Units; Sheet2
// empty. PivotTables: "Sales" (id 1) and "Costs" (id 2) on Sheet1,
// "SALES" (id 3) and "Other" (id 4) on Sheet2.
Workbook listing_book() {
    Workbook wb = new_workbook();
    // A new workbook already has Sheet1, so this sheet gets index 1.
    wb.push_sheet(new_sheet("Sheet2"));
    Sheet& s = *wb.sheet_mut(0);
    set_cell_at(s, 0, 0, Cell{Value::text("Region"), nullptr, 0});
    set_cell_at(s, 0, 1, Cell{Value::text("Item"), nullptr, 0});
    set_cell_at(s, 0, 2, Cell{Value::text("Units"), nullptr, 0});
    const char* regions[] = {"East", "West", "North"};
    for (std::uint32_t r = 1; r <= 50; ++r) {
        // Row 1 gets West, row 2 North and row 3 East, so first-seen order differs from
        // alphabetical order. The samples checked further down come out sorted.
        set_cell_at(s, r, 0, Cell{Value::text(regions[r % 3]), nullptr, 0});
        // Starting at 101 keeps all numbers at three digits, so sorting as text gives the same
        // order as the rows. With plain numbers "Item10" would come before "Item2".
        set_cell_at(s, r, 1, Cell{Value::text("Item" + std::to_string(100 + r)), nullptr, 0});
        set_cell_at(s, r, 2, Cell{Value::number(r), nullptr, 0});
    }
    PivotTable sales = pivot_named("Sales", 1);
    // Finding a report by the active cell depends on this range. Sales and Costs share the anchor
    // H3 from the helper, so the anchor could not tell them apart.
    sales.last_range = RangeRef{CellRef{2, 7}, CellRef{6, 8}};  // H3:I7
    s.pivots.push_back(sales);
    PivotTable costs = pivot_named("Costs", 2);
    costs.last_range = RangeRef{CellRef{2, 10}, CellRef{6, 11}};  // K3:L7
    s.pivots.push_back(costs);
    Sheet& s2 = *wb.sheet_mut(1);
    // Neither table on Sheet2 gets a range, which the tests use as the case of a report that was
    // not written yet.
    s2.pivots.push_back(pivot_named("SALES", 3));
    s2.pivots.push_back(pivot_named("Other", 4));
    return wb;
}

// Both numbers are zero-based; `index` counts within the sheet's own list of PivotTables, not
// across the workbook.
struct Located {
    std::uint32_t sheet;
    std::size_t index;
};

TEST(ResolvePivotArg, FindsByNameOrIdActiveSheetFirst) {
    Engine engine = cmdtest::engine_with(listing_book());
    // "sAlEs" fits a table on each sheet, so the active sheet decides between them. An id needs no
    // such rule: 3 finds SALES from Sheet1.
    const struct {
        std::uint32_t active;
        const char* args;
        Located want;
    } cases[] = {
        {0, R"({"pivot": "sAlEs"})", {0, 0}},  // active sheet first
        {1, R"({"pivot": "sAlEs"})", {1, 0}},
        {1, R"({"pivot": "Costs"})", {0, 1}},  // other sheets in order
        {0, R"({"pivot": 3})", {1, 0}},       // a number is an id
        {0, R"({"pivot": "other"})", {1, 1}},
    };
    for (const auto& c : cases) {
        // One engine serves all the cases, so the active sheet has to be set anew each time.
        engine.active_document()->set_active_sheet(c.active);
        const auto got = resolve_pivot_arg(engine, cmdtest::args_of(c.args));
        // The streamed text is evaluated just when the assertion fails, so `error()` is not called
        // on a good result.
        ASSERT_TRUE(got.ok()) << c.args << ": " << got.error().text();
        EXPECT_EQ(got->sheet, c.want.sheet) << c.args;
        EXPECT_EQ(got->index, c.want.index) << c.args;
    }
}

TEST(ResolvePivotArg, UnmatchedNamesShowTheirText) {
    Engine engine = cmdtest::engine_with(listing_book());
    // A PivotTable with id 3 exists, yet "3" and 3.0 do not find it: a text is compared with
    // names, and a number must be a whole, non-negative JSON integer to be an id. The message
    // repeats the argument as it was written, texts without their quotes.
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {R"({"pivot": " Sales"})", "no PivotTable ` Sales`"},  // not trimmed
        {R"({"pivot": "3"})", "no PivotTable `3`"},            // a text is a name
        {R"({"pivot": 3.0})", "no PivotTable `3.0`"},
        {R"({"pivot": -3})", "no PivotTable `-3`"},
        {R"({"pivot": [1,2]})", "no PivotTable `[1,2]`"},
        {R"({"pivot": true})", "no PivotTable `true`"},
    };
    for (const auto& c : cases) {
        const auto got = resolve_pivot_arg(engine, cmdtest::args_of(c.args));
        ASSERT_FALSE(got.ok()) << c.args;
        EXPECT_EQ(got.error().kind, CmdErrorKind::InvalidParams) << c.args;
        // The subject is the parameter, not the command, which gives the text "invalid parameters
        // for `pivot`" seen in the pivot.fields test.
        EXPECT_EQ(got.error().subject, "pivot") << c.args;
        EXPECT_EQ(got.error().message, c.message) << c.args;
    }
}

TEST(ResolvePivotArg, WithoutPivotTakesTheReportAtTheActiveCellElseTheLast) {
    Engine engine = cmdtest::engine_with(listing_book());
    OpenWorkbook& doc = *engine.active_document();
    // L7 is the last corner of K3:L7, so the end of a range belongs to the report. An argument
    // that is not an object is treated like one without `pivot`.
    const struct {
        const char* cell_args;
        CellRef cell;
        std::size_t want;
    } cases[] = {
        {R"({})", CellRef{3, 7}, 0},                 // H4 inside Sales
        {R"({"pivot": null})", CellRef{6, 11}, 1},   // L7 inside Costs; null is absent
        {R"({})", CellRef{0, 0}, 1},                 // outside both: the last
        {R"([1])", CellRef{3, 7}, 0},                // not an object
    };
    for (const auto& c : cases) {
        // The selection stands in for the active cell and decides the result, as the arguments
        // name no table.
        doc.selection = Selection::one_cell(c.cell);
        const auto got = resolve_pivot_arg(engine, cmdtest::args_of(c.cell_args));
        ASSERT_TRUE(got.ok()) << cell_ref_to_a1(c.cell);
        EXPECT_EQ(got->sheet, 0u);
        EXPECT_EQ(got->index, c.want) << cell_ref_to_a1(c.cell);
    }
    // Sheet2's reports were never written: the fallback still picks the last.
    doc.set_active_sheet(1);
    const auto last = resolve_pivot_arg(engine, kg::Json::object());
    ASSERT_TRUE(last.ok());
    EXPECT_EQ(last->sheet, 1u);
    EXPECT_EQ(last->index, 1u);
}

TEST(ResolvePivotArg, NoPivotOnTheActiveSheetOrNoWorkbook) {
    Workbook wb = listing_book();
    wb.push_sheet(new_sheet("Sheet3"));
    Engine engine = cmdtest::engine_with(std::move(wb));
    engine.active_document()->set_active_sheet(2);
    // Four PivotTables exist on the other sheets, but the fallback does not look beyond the active
    // sheet.
    const auto got = resolve_pivot_arg(engine, kg::Json::object());
    ASSERT_FALSE(got.ok());
    // Shared by every PivotTable command, it leaves the command's name to
    // the dispatcher.
    EXPECT_EQ(got.error(), CmdError::unavailable({}, "select a cell in a PivotTable (or pass `pivot`)"));
    // Named, it is found on another sheet.
    EXPECT_TRUE(resolve_pivot_arg(engine, cmdtest::args_of(R"({"pivot": "Other"})")).ok());

    // An engine with its commands but no open workbook. That is reported as such, and not as an
    // unknown name.
    Engine empty(all_commands());
    const auto none = resolve_pivot_arg(empty, cmdtest::args_of(R"({"pivot": "Sales"})"));
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().kind, CmdErrorKind::NoWorkbook);
}

TEST(ResolvePivotArg, ReplaceCountsOnlyJsonTrue) {
    EXPECT_TRUE(pivot_replace_arg(cmdtest::args_of(R"({"replace": true})")));
    // The text "true" and the number 1 are not converted, and an argument that is not an object
    // gives false instead of failing.
    for (const char* text : {R"({})", R"({"replace": false})", R"({"replace": "true"})", R"({"replace": 1})",
                             R"([true])"}) {
        EXPECT_FALSE(pivot_replace_arg(cmdtest::args_of(text))) << text;
    }
}

TEST(PivotList, EveryPivotTableSheetBySheet) {
    Engine engine = cmdtest::engine_with(listing_book());
    const CmdResult r = cmdtest::run(engine, "pivot.list");
    ASSERT_TRUE(r.ok()) << cmdtest::error_text(r);
    // Stops the test on a wrong count, since the loop below indexes four entries.
    ASSERT_EQ(r->size(), 4u);
    const char* names[] = {"Sales", "Costs", "SALES", "Other"};
    const char* sheets[] = {"Sheet1", "Sheet1", "Sheet2", "Sheet2"};
    // Sheets come in workbook order, and the tables of a sheet in the order they were added.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((*r)[i]["name"], names[i]);
        EXPECT_EQ((*r)[i]["sheet"], sheets[i]);
    }
    EXPECT_EQ((*r)[0]["range"], "H3:I7");
    // The range depends on the last written block, so it is null here although the anchor is
    // known.
    EXPECT_TRUE((*r)[2]["range"].is_null());  // never written
    EXPECT_EQ((*r)[0]["anchor"], "H3");

    Engine fresh = cmdtest::engine_with_new_book();
    const CmdResult none = cmdtest::run(fresh, "pivot.list");
    ASSERT_TRUE(none.ok());
    // A workbook without PivotTables gives an empty array, not null, so callers can loop over the
    // answer directly.
    EXPECT_EQ(*none, kg::Json::array());
    EXPECT_EQ(engine.command_log.size(), 0u);  // read-only: not logged
}

TEST(PivotList, DescriptionOfEveryField) {
    PivotTable p = pivot_named("Report", 9);
    p.rows.push_back(PivotField{"Region", PivotSort::Desc, PivotDateGroup::Quarters, {"East"}});
    p.columns.push_back(PivotField{"Item", PivotSort::None, PivotDateGroup::None, {}});
    p.values.push_back(PivotValue{"Units", PivotFunc::CountNumbers, "Count of Units", PivotShowAs::RunningTotal,
                                  std::nullopt});
    p.values.push_back(PivotValue{"Units", PivotFunc::VarP, "Var", PivotShowAs::Rank, "#,##0"});
    // No selection and an empty selection must stay distinct: the first is described as null and
    // the second, on the next line, as an empty list.
    p.filters.push_back(PivotFilter{"Region", std::nullopt});
    p.filters.push_back(PivotFilter{"Units", std::vector<std::string>{}});
    p.layout = PivotLayout::Tabular;
    // Turning subtotals off wins over their place: the description says "none" even with
    // `subtotals_top` set. The place matters again once they are on, as the "bottom" check at the
    // end shows.
    p.subtotals = false;  // subtotals_top stays true
    p.calculated_fields.push_back(PivotCalcField{"Tax", "=Units*0.1"});
    p.values_position = 1;
    // A new workbook has no sheet at index 5, so the description has to be built without relying
    // on that sheet.
    const kg::Json got = describe_pivot_table(new_workbook(), 5, p);
    const kg::Json want = cmdtest::args_of(R"({
        "anchor": "H3", "calculatedFields": [{"formula": "=Units*0.1", "name": "Tax"}],
        "columns": [{"collapsed": [], "field": "Item", "group": "none", "sort": "none"}],
        "filters": [{"field": "Region", "report": false, "selected": null},
                    {"field": "Units", "report": true, "selected": []}],
        "grandTotalsCols": true, "grandTotalsRows": true, "id": 9, "layout": "tabular", "name": "Report",
        "range": null,
        "rows": [{"collapsed": ["East"], "field": "Region", "group": "quarters", "sort": "desc"}],
        "sheet": "", "showHeaders": true, "source": "Sheet1!A1:C51", "style": "PivotStyleLight16",
        "subtotals": "none",
        "values": [{"field": "Units", "func": "countNumbers", "name": "Count of Units", "numberFormat": null,
                    "showAs": "runningTotal"},
                   {"field": "Units", "func": "varP", "name": "Var", "numberFormat": "#,##0", "showAs": "rank"}],
        "valuesOnRows": false, "valuesPosition": 1})");
    EXPECT_EQ(got, want) << got.dump(1);
    p.subtotals = true;
    p.subtotals_top = false;
    EXPECT_EQ(describe_pivot_table(new_workbook(), 0, p)["subtotals"], "bottom");
}

TEST(PivotFieldsCommand, SourceFieldsWithSamplesAndAreas) {
    Workbook wb = listing_book();
    // `p` refers into `wb`, so all changes are made before the workbook is moved into the engine,
    // and `p` must not be used after that.
    PivotTable& p = wb.sheet_mut(0)->pivots[0];
    // Names are placed in other letter case than the source has, here and for "tax" below. They
    // must still be matched to Region and Tax, and the answer shows the original spelling.
    p.rows.push_back(PivotField{"region", PivotSort::Asc, PivotDateGroup::None, {}});
    p.values.push_back(PivotValue{"Units", PivotFunc::Sum, "Sum of Units", PivotShowAs::Normal, std::nullopt});
    p.values.push_back(PivotValue{"tax", PivotFunc::Sum, "Sum of Tax", PivotShowAs::Normal, std::nullopt});
    p.filters.push_back(PivotFilter{"REGION", std::nullopt});  // also a row field: listed under rows only
    p.filters.push_back(PivotFilter{"Item", std::nullopt});
    p.calculated_fields.push_back(PivotCalcField{"Tax", "=Units*0.1"});
    p.calculated_fields.push_back(PivotCalcField{"Spare", "=Units"});
    Engine engine = cmdtest::engine_with(std::move(wb));
    const CmdResult r = cmdtest::run(engine, "pivot.fields", R"({"pivot": "Sales"})");
    ASSERT_TRUE(r.ok()) << cmdtest::error_text(r);
    // The range has 51 rows; the header is not a record.
    EXPECT_EQ((*r)["records"], 50);
    EXPECT_FALSE(r->contains("error"));
    EXPECT_EQ((*r)["filters"][0]["report"], false);
    // Source columns come first, then the calculated fields, which have no samples. Samples are
    // distinct, ascending and given as text: Region has just three, while Item and Units stop at
    // five. Spare is placed nowhere and is still listed, with no areas.
    const kg::Json want = cmdtest::args_of(R"([
        {"areas": ["rows"], "date": false, "name": "Region", "numeric": false,
         "samples": ["East", "North", "West"]},
        {"areas": ["filters"], "date": false, "name": "Item", "numeric": false,
         "samples": ["Item101", "Item102", "Item103", "Item104", "Item105"]},
        {"areas": ["values"], "date": false, "name": "Units", "numeric": true,
         "samples": ["1", "2", "3", "4", "5"]},
        {"areas": ["values"], "calculated": true, "date": false, "formula": "=Units*0.1", "name": "Tax",
         "numeric": true, "samples": []},
        {"areas": [], "calculated": true, "date": false, "formula": "=Units", "name": "Spare",
         "numeric": true, "samples": []}])");
    EXPECT_EQ((*r)["fields"], want) << (*r)["fields"].dump(1);

    // The twin, naming the PivotTable by id, answers the same.
    const CmdResult twin = cmdtest::run(engine, "pivot.fieldList", R"({"pivot": 1})");
    ASSERT_TRUE(twin.ok());
    // Naming the table by id 1 or by "Sales" leads to the same PivotTable, so the two answers must
    // be equal in full.
    EXPECT_EQ(*twin, *r);
}

TEST(PivotFieldsCommand, UnreadableSourceIsReportedNotFailed) {
    Workbook wb = listing_book();
    PivotTable& p = wb.sheet_mut(1)->pivots[1];
    // No sheet has this name, so the source cannot be read while the PivotTable itself is still
    // found.
    p.source = "Gone!A1:C5";
    p.calculated_fields.push_back(PivotCalcField{"Tax", "=Units*0.1"});
    Engine engine = cmdtest::engine_with(std::move(wb));
    const CmdResult r = cmdtest::run(engine, "pivot.fields", R"({"pivot": "other"})");
    // The command succeeds and carries the problem as a text in `error`, so that what is known
    // without the source can still be listed.
    ASSERT_TRUE(r.ok()) << cmdtest::error_text(r);
    // Checked first because `get<std::string>` would throw on a value of another type.
    ASSERT_TRUE((*r)["error"].is_string());
    EXPECT_FALSE((*r)["error"].get<std::string>().empty());
    EXPECT_FALSE(r->contains("records"));
    // The source columns are unknown here. The calculated field is stored with the PivotTable and
    // is therefore still there.
    ASSERT_EQ((*r)["fields"].size(), 1u);
    EXPECT_EQ((*r)["fields"][0]["name"], "Tax");

    // In contrast to an unreadable source, a PivotTable that cannot be found does fail the
    // command.
    const CmdResult missing = cmdtest::run(engine, "pivot.fields", R"({"pivot": "Nope"})");
    EXPECT_EQ(cmdtest::error_text(missing), "invalid parameters for `pivot`: no PivotTable `Nope`");
}

TEST(RowFieldCandidate, FewDistinctItemsMakeACategory) {
    const Workbook wb = listing_book();
    // The heading row is not counted, so this range gives fifty records, and the short one below
    // gives two.
    const auto source = read_pivot_source(wb, "Sheet1!A1:C51", 0);
    ASSERT_TRUE(source.ok()) << source.error();
    EXPECT_TRUE(is_row_field_candidate(wb, *source, 0, {}));       // Region: 3 items over 50 records
    EXPECT_FALSE(is_row_field_candidate(wb, *source, 1, {}));      // Item: every value distinct
    EXPECT_FALSE(is_row_field_candidate(wb, *source, 0, {true}));  // excluded
    // The flags go by field index and the list may be shorter than the fields. Here Item is
    // excluded, which must not affect Region.
    EXPECT_TRUE(is_row_field_candidate(wb, *source, 0, {false, true}));
    const auto two = read_pivot_source(wb, "Sheet1!A1:C3", 0);
    ASSERT_TRUE(two.ok());
    // Item has a different value in both records and would be turned down in a longer list, but
    // with so few records it is accepted.
    EXPECT_TRUE(is_row_field_candidate(wb, *two, 1, {}));  // two records: distinct values still count
}

}  // namespace
}  // namespace kg::sheet
