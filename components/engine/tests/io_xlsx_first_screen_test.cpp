// The first screen of a large package (read_workbook_first_screen): what
// the window shows while the whole file is read.
#include <gtest/gtest.h>

#include "components/engine/io/workbook_file.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/tests/large_list_book.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

using cmdtest::kLargeListRows;
using cmdtest::large_list_bytes;
using cmdtest::large_list_workbook;

// The row limit passed to each read. The limit row itself is held too: from row 0 at zoom 100 the
// screen holds rows 0 to 120, which is 121 rows.
constexpr std::uint32_t kRows = 120;
constexpr std::uint64_t kFrom = std::uint64_t{1} << 20;

// The last row holding a cell, and how many rows hold one.
std::pair<std::uint32_t, std::uint32_t> rows_held(const Sheet& sheet) {
    // A sheet with no cell in column 0 gives {0, 0}. The count tells that apart from a sheet
    // holding only row 0, which gives {0, 1}.
    std::uint32_t last = 0, count = 0;
    sheet.cells.for_each([&](std::uint32_t row, std::uint32_t col, const Cell&) {
        // Counting column 0 alone counts a row once however many cells it has, so this suits only
        // sheets whose rows all fill that column.
        if (col != 0) return;
        // This keeps the row visited last, so it is the highest row only while for_each goes down
        // column 0 in ascending order.
        last = row;
        ++count;
    });
    return {last, count};
}

TEST(FirstScreen, HoldsTheActiveSheetsFirstRowsAsTheWholeReadDoesAndNamesTheOtherSheets) {
    const std::string bytes = large_list_bytes();
    auto screen = io::read_workbook_first_screen("list.xlsx", bytes, kRows, kFrom);
    ASSERT_TRUE(screen);
    auto whole = io::read_xlsx_workbook(bytes);
    ASSERT_TRUE(whole.ok());
    ASSERT_EQ(screen->sheet_count(), 2u);
    EXPECT_EQ(screen->sheet(1).name, "Notes");
    EXPECT_TRUE(screen->sheet(1).cells.empty());  // read with the whole workbook
    const Sheet& first = screen->sheet(0);
    EXPECT_EQ(first.name, "List");
    // Last row 120 with 121 rows held means that rows 0 to 120 are there without a gap.
    EXPECT_EQ(rows_held(first), std::pair(kRows, kRows + 1));
    EXPECT_TRUE(first.merges.empty());  // after the rows: not read
    const Sheet& all = whole->workbook.sheet(0);
    // The first row, one in the middle and the last row of the screen.
    for (std::uint32_t row : {0u, 57u, kRows})
        for (std::uint32_t col = 0; col < 3; ++col) {
            SCOPED_TRACE(testing::Message() << "row " << row << " col " << col);
            const Cell* a = first.cells.get(row, col);
            const Cell* b = all.cells.get(row, col);
            ASSERT_TRUE(a != nullptr && b != nullptr);
            EXPECT_TRUE(values_equal(cell_value_at(first, row, col), cell_value_at(all, row, col)));
            // Compares only whether each cell has a formula, not what the formula says.
            EXPECT_EQ(a->formula != nullptr, b->formula != nullptr);
        }
}

TEST(FirstScreen, ReadsFromTheViewsTopRowAndMoreRowsWhenZoomedOut) {
    struct Case {
        std::uint32_t top;
        std::uint16_t zoom;
        std::uint32_t last;
    };
    // The rows below the top grow as the zoom shrinks, kRows * 100 / zoom: 120 at 100, 240 at 50
    // and 1200 at 10. The last case starts ten rows before the list's end, so it stops at the last
    // row instead of running 120 further.
    for (const Case c : {Case{5'000, 100, 5'000 + kRows}, Case{0, 50, 2 * kRows}, Case{0, 10, 10 * kRows},
                         Case{kLargeListRows - 10, 100, kLargeListRows - 1}}) {
        SCOPED_TRACE(testing::Message() << "top " << c.top << " zoom " << c.zoom);
        // A fresh workbook for each case, changed before large_list_bytes writes it, since the
        // reader takes the view and the zoom from the file.
        Workbook wb = large_list_workbook();
        wb.sheet_mut(0)->view_top_left = {c.top, 0};
        wb.sheet_mut(0)->zoom = c.zoom;
        auto screen = io::read_workbook_first_screen("list.xlsx", large_list_bytes(wb), kRows, kFrom);
        ASSERT_TRUE(screen);
        EXPECT_EQ(rows_held(screen->sheet(0)).first, c.last);
        EXPECT_EQ(screen->sheet(0).zoom, c.zoom);
    }
}

TEST(FirstScreen, IsNoneWhereTheFileIsReadWhole) {
    Workbook small = new_workbook();
    small.sheet_mut(0)->cells.set(0, 0, Cell{Value::number(1), nullptr, 0});
    // The last case takes the first half of these bytes. A zip's central directory is at its end,
    // so the cut loses it.
    const std::string list = large_list_bytes();
    Workbook notes_active = large_list_workbook();
    notes_active.active_sheet = 1;  // the large sheet is not the one shown
    const struct {
        const char* what;
        std::string name, bytes;
    } cases[] = {
        {"a small package", "small.xlsx", large_list_bytes(small)},
        {"the active sheet small", "list.xlsx", large_list_bytes(notes_active)},
        {"not a package", "list.csv", "1,2,3\n4,5,6\n"},
        {"a package cut short", "list.xlsx", list.substr(0, list.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The limits are those of the tests above that do get a screen, so it is the file that
        // makes the difference here.
        EXPECT_FALSE(io::read_workbook_first_screen(c.name, c.bytes, kRows, kFrom));
    }
}

TEST(FirstScreen, IsRefusedWhereItsRowsWouldTakeMoreThanItsBound) {
    // A view far down the list: the text down to its rows is past the
    // bound, so the file is read whole, as a small one is.
    Workbook wb = large_list_workbook();
    wb.sheet_mut(0)->view_top_left = {12'000, 0};
    const std::string bytes = large_list_bytes(wb);
    io::XlsxReadLimits limits;
    limits.first_screen_rows = kRows;
    limits.first_screen_most_bytes = std::size_t{256} << 10;
    auto refused = io::read_xlsx_workbook(bytes, limits);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, formats::xlsx::FileErrorKind::Invalid);
    // The same bytes and row limit, with the bound raised from 256 KiB to 8 MiB: the bound alone
    // caused the refusal.
    limits.first_screen_most_bytes = std::size_t{8} << 20;
    EXPECT_TRUE(io::read_xlsx_workbook(bytes, limits).ok());
}

}  // namespace
}  // namespace kg::sheet
