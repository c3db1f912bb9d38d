// The destination of insert.pivotTable: a new sheet, or a sheet and the
// top-left cell of an address, and the two errors it can give.
#include <gtest/gtest.h>

#include "components/engine/cmd/pivot/pivot_destination.h"

namespace kg::sheet {
namespace {

// Both helpers take a lookup that is already done plus the text it was done for. An empty lookup
// becomes the error, and the text serves only to be quoted in it.
TEST(PivotDestination, RequireSheetAndCell) {
    EXPECT_EQ(*require_destination_sheet(3u, "Data"), 3u);
    EXPECT_EQ(require_destination_sheet(std::nullopt, "Nope").error().text(),
              "invalid parameters for `insert.pivotTable`: no sheet named `Nope`");
    // The corners come reversed, yet the result is the top-left cell of the area, A1.
    EXPECT_EQ(*require_destination_cell(parse_range_ref("C5:A1"), "C5:A1"), (CellRef{0, 0}));
    EXPECT_EQ(require_destination_cell(std::nullopt, "Data!zz").error().text(),
              "invalid parameters for `insert.pivotTable`: not a cell: `Data!zz`");
}

TEST(PivotDestination, ReadFromArguments) {
    Workbook wb = new_workbook();
    // Second sheet, so the quoted address below must resolve to index 1.
    wb.sheets.push_back(std::make_shared<Sheet>(new_sheet("Report Area")));
    struct Case { kg::Json args; std::optional<PivotDestination> place; const char* error; };
    // An empty place without an error means a new sheet. Cells are zero-based row and column:
    // H3:J9 gives {2, 7}, and whole columns C:D give row 0. A destination that isn't text falls
    // through to `location`. In `Missing!zz` both parts are bad and the sheet is reported.
    const Case cases[] = {
        {kg::Json::object(), std::nullopt, nullptr},
        {kg::Json{{"destination", "NEW"}}, std::nullopt, nullptr},
        {kg::Json{{"destination", "  new "}}, std::nullopt, nullptr},
        {kg::Json{{"destination", ""}}, std::nullopt, nullptr},
        {kg::Json{{"destination", "'report area'!H3:J9"}}, PivotDestination{1, {2, 7}}, nullptr},
        {kg::Json{{"destination", "B$4"}}, PivotDestination{0, {3, 1}}, nullptr},
        {kg::Json{{"destination", 5}, {"location", "Sheet1!C:D"}}, PivotDestination{0, {0, 2}}, nullptr},
        {kg::Json{{"destination", "Missing!zz"}}, std::nullopt, "no sheet named `Missing`"},
        {kg::Json{{"destination", " Sheet1!zz "}}, std::nullopt, "not a cell: `Sheet1!zz`"},
    };
    for (const Case& c : cases) {
        // `B$4` names no sheet and must land on sheet 0, the index passed here.
        const auto got = read_pivot_destination(wb, 0, c.args);
        if (c.error) {
            ASSERT_FALSE(got.ok()) << c.args.dump();
            EXPECT_EQ(got.error().message, c.error);
            EXPECT_EQ(got.error().kind, CmdErrorKind::InvalidParams);
            // A failed result has no value, so the checks below must not dereference it.
            continue;
        }
        ASSERT_TRUE(got.ok()) << c.args.dump();
        EXPECT_EQ(*got, c.place) << c.args.dump();
    }
}

}  // namespace
}  // namespace kg::sheet
