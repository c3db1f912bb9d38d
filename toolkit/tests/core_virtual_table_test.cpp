// The virtual table from scripted input: it asks for the visible cells only,
// paints what the caller made of them, and chooses cells by click and keys.
#include <gtest/gtest.h>

#include <set>

#include "toolkit/core/virtual_table.h"
#include "toolkit/tests/core_test_support.h"

namespace kg::toolkit {
namespace {

std::string cell_name(std::uint64_t row, std::uint64_t col) {
    return "R" + std::to_string(row + 1) + "C" + std::to_string(col + 1);
}

// A 320 x 200 window showing one table with column and row titles.
struct SheetWindow : TestWindow {
    SizeTable rows{1'000'000, 20}, cols{16'384, 64};
    std::optional<CellIndex> selected;
    VirtualTableResponse last;
    std::set<std::pair<std::uint64_t, std::uint64_t>> asked;  // cells made, last frame
    SheetWindow() {
        app = [this](Context& c) {
            Ui ui(c, LayerId::background(), Id::make("root"), c.screen_rect());
            asked.clear();
            last = VirtualTable("sheet", rows, cols)
                       .column_titles([](std::uint64_t c) { return "C" + std::to_string(c + 1); })
                       .row_titles([](std::uint64_t r) { return std::to_string(r + 1); }, 60)
                       .show(ui, selected, [&](std::uint64_t r, std::uint64_t col) {
                           asked.insert({r, col});
                           TableCell cell;
                           cell.text = cell_name(r, col);
                           if (col == 1) cell.align = Align::Max;
                           if (r == 2 && col == 0) cell.fill = Color::rgb(0xFFEE00);
                           return cell;
                       });
        };
    }
    // The texts painted this frame.
    static std::set<std::string> texts(const FullOutput& out) {
        std::set<std::string> found;
        for (const Shape& s : out.shapes.shapes)
            if (const auto* t = std::get_if<TextShape>(&s)) found.insert(t->text);
        return found;
    }
};

TEST(CoreVirtualTable, AsksForTheVisibleCellsOnly) {
    SheetWindow s;
    const FullOutput out = s.frame();
    // Cells: 320 - 60 titles - 10 bar = 250 wide (4 columns), 200 - 20 titles - 10 bar = 170 high (9 rows).
    EXPECT_EQ(s.last.view.viewport, (Rect{60, 20, 250, 170}));
    EXPECT_EQ(s.last.view.rows, (SizeTable::Range{0, 9}));
    EXPECT_EQ(s.last.view.cols, (SizeTable::Range{0, 4}));
    EXPECT_EQ(s.asked.size(), 9u * 4);
    const auto texts = SheetWindow::texts(out);
    for (const char* t : {"R1C1", "R9C4", "C1", "C4", "1", "9"}) EXPECT_TRUE(texts.count(t)) << t;
    EXPECT_FALSE(texts.count("R10C1"));
    // A text is cut at its cell and at the viewport; a right-aligned one ends at the padding.
    for (const Shape& shape : out.shapes.shapes) {
        const auto* t = std::get_if<TextShape>(&shape);
        if (!t || t->text != "R1C2") continue;
        ASSERT_TRUE(t->clip);
        EXPECT_EQ(*t->clip, (Rect{60 + 64 + 4, 20, 64 - 8, 20}));
        const double w = s.ctx().layout_text("R1C2", s.ctx().style().font(TextStyle::Body))->size().width;
        EXPECT_DOUBLE_EQ(t->origin.x, 60 + 2 * 64 - 4 - w);
    }
}

TEST(CoreVirtualTable, ClickChoosesACellAndKeysMoveIt) {
    SheetWindow s;
    FullOutput out = s.frame();
    // The cell at row 3, column 2 (0-based 2, 1).
    const Point at{60 + 64 + 10, 20 + 2 * 20 + 5};
    out = s.frame({PointerMoved{at}, press(at), release(at)});
    ASSERT_TRUE(s.last.clicked);
    EXPECT_EQ(*s.last.clicked, (CellIndex{2, 1}));
    EXPECT_TRUE(s.last.response.changed());
    EXPECT_EQ(s.selected, (CellIndex{2, 1}));
    struct Step {
        KeyEvent key;
        CellIndex want;
    };
    const Modifiers ctrl{.ctrl = true, .command = true};
    const Step steps[] = {
        {key(Key::ArrowDown), {3, 1}},
        {key(Key::ArrowLeft), {3, 0}},
        {key(Key::ArrowLeft), {3, 0}},      // stays at the first column
        {key(Key::PageDown), {3 + 8, 0}},   // a page: the rows shown less one
        {key(Key::End), {11, 16'383}},
        {key(Key::End, true, ctrl), {999'999, 16'383}},
        {key(Key::ArrowDown), {999'999, 16'383}},
        {key(Key::Home, true, ctrl), {0, 0}},
    };
    for (const Step& step : steps) {
        s.frame({step.key});
        EXPECT_EQ(s.selected, step.want) << key_name(step.key.key);
    }
    // Ctrl+End scrolled to the end; Ctrl+Home back to the top.
    s.frame({key(Key::End, true, ctrl)});
    out = s.frame();
    EXPECT_EQ(s.last.view.rows.last, 1'000'000u);
    EXPECT_EQ(s.last.view.cols.last, 16'384u);
    EXPECT_TRUE(SheetWindow::texts(out).count("R1000000C16384"));
    EXPECT_TRUE(SheetWindow::texts(out).count("1000000"));
    EXPECT_EQ(s.asked.size(), s.last.view.rows.size() * s.last.view.cols.size());
    EXPECT_LE(s.asked.size(), 10u * 5);
    const WidgetRecord* table = nullptr;
    for (const WidgetRecord& r : out.widgets)
        if (r.info && r.info->type == WidgetType::Table) table = &r;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->info->value, "row 1000000, column 16384");
    EXPECT_TRUE(table->focused);
}

TEST(CoreVirtualTable, HiddenRowsAreSkippedAndTakeNoCells) {
    SheetWindow s;
    s.rows.set_size(1, 0);
    s.rows.set_size(2, 0);
    s.selected = CellIndex{0, 0};
    FullOutput out = s.frame();
    for (const auto& [r, c] : s.asked) EXPECT_TRUE(r != 1 && r != 2) << r;
    const Point at{70, 25};
    s.frame({PointerMoved{at}, press(at), release(at)});
    s.frame({key(Key::ArrowDown)});
    EXPECT_EQ(s.selected, (CellIndex{3, 0}));
    // The yellow cell of row 3 is not painted while hidden.
    out = s.frame();
    bool yellow = false;
    for (const Shape& shape : out.shapes.shapes)
        if (const auto* r = std::get_if<RectShape>(&shape); r && r->fill == Color::rgb(0xFFEE00)) yellow = true;
    EXPECT_FALSE(yellow);
}

}  // namespace
}  // namespace kg::toolkit
