// Workbook statistics and the accessibility check.
#include <gtest/gtest.h>

#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/drawings.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with;
using cmdtest::run;

TEST(WorkbookStatistics, CountsOfTheActiveSheetAndTheWorkbook) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(0, 0, Cell{Value::number(1), nullptr, 0});
    s.cells.set(1, 0, cell_from_formula(parse_formula_input("A1*2")));
    Style bold;
    bold.font.bold = true;
    // D6 holds only a style. It moves the end of the sheet to D6 but isn't among the two data
    // cells of Sheet1, which are A1 and A2.
    s.cells.set(5, 3, Cell{Value(), nullptr, wb.styles.intern(bold)});  // formatting only
    Sheet hidden = new_sheet("Sheet2");
    hidden.visibility = SheetVisibility::Hidden;
    hidden.cells.set(0, 0, Cell{Value::text("x"), nullptr, 0});
    wb.push_sheet(std::move(hidden));
    wb.names.push_back(DefinedName{"_zr_watch", std::nullopt, "\"[]\"", "", true});
    Engine engine = engine_with(std::move(wb));
    EXPECT_EQ(*run(engine, "review.workbookStatistics"), kg::Json::parse(R"({
        "sheet":{"cellsWithData":2,"charts":0,"comments":0,"endOfSheet":"D6","formulas":1,"name":"Sheet1","tables":0},
        "workbook":{"cellsWithData":4,"charts":0,"names":1,"sheets":2,"tables":0}})"));
    // The hidden Sheet2 is reported like the visible one.
    EXPECT_EQ(*run(engine, "review.checkAccessibility"),
              kg::Json::parse(R"([{"issue":"Default sheet name","sheet":"Sheet1"},{"issue":"Default sheet name","sheet":"Sheet2"}])"));
}

TEST(AccessibilityCheck, PicturesMergesAndNames) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.name = "Data";
    // Pictures 4 and 9 have an empty alternative text and are reported under their ids; picture 7
    // has one and stays out of the list.
    for (std::uint32_t id : {4u, 7u, 9u}) {
        Image image;
        image.id = id;
        image.alt = id == 7 ? "a chart of sales" : "";
        s.images.push_back(image);
    }
    // Merged ranges give one entry for the sheet with their count, not one entry each.
    s.merges = {*parse_range_ref("A1:B1"), *parse_range_ref("A2:B2"), *parse_range_ref("A3:B3")};
    // `sheet1` in lower case brings no default-name issue, so that check heeds case.
    wb.push_sheet(new_sheet("sheet1"));
    Engine engine = engine_with(std::move(wb));
    EXPECT_EQ(*run(engine, "review.checkAccessibility"), kg::Json::parse(R"([
        {"issue":"Missing alternative text","object":"Picture 4","sheet":"Data"},
        {"issue":"Missing alternative text","object":"Picture 9","sheet":"Data"},
        {"count":3,"issue":"Merged cells","sheet":"Data"}])"));
    // A sheet without any cells has no last cell, so `endOfSheet` is null rather than A1.
    Engine empty = cmdtest::engine_with(Workbook(new_workbook()));
    EXPECT_EQ(run(empty, "review.workbookStatistics")->at("sheet").at("endOfSheet"), kg::Json(nullptr));
}

}  // namespace
}  // namespace kg::sheet
