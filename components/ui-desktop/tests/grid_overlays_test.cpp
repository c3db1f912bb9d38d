/*
 * Runs the grid's overlay painters in a headless window and checks the shapes they emit, along
 * with the helpers that decide what is drawn. Engine commands first bring a workbook into the
 * wanted state, then a layout is taken from its first sheet, and the painter's output is sorted by
 * shape type. A layout describes the sheet at the moment it is made, so commands that change sizes
 * or panes must run before it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/grid/grid_overlays.h"
#include "components/ui-desktop/theme/ui_fonts.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"

namespace kg::sheet::ui {
namespace {

// The layout, the painter and the window share this 900 by 400 area, so cell rectangles from the
// layout can be compared directly with painted shapes.
const toolkit::Rect kOverlayView{0, 0, 900, 400};
// Trace outlines are told apart from other rectangles by this stroke colour.
const toolkit::Color kTraceColor = toolkit::Color::rgb(0x1F5FC9);

// Built on the first call and then shared by the windows of all tests here, so the fonts are
// loaded only once.
std::shared_ptr<toolkit::FontSet> overlay_fonts() {
    static const std::shared_ptr<toolkit::FontSet> set =
        toolkit::FontSet::create(build_font_set(UiLanguage::En, FontSource{})).value();
    return set;
}

// A workbook driven through real commands. run() returns the book so that calls can be chained; a
// failing command is recorded as a test failure, but the test goes on.
struct OverlayBook {
    Engine engine{all_commands()};
    OverlayBook() { engine.new_untitled_workbook(); }
    OverlayBook& run(const char* id, const Json& args) {
        auto r = execute_command_text_error(engine, id, args);
        EXPECT_TRUE(r.ok()) << id << ": " << (r.ok() ? "" : r.error());
        return *this;
    }
    // The first sheet, whichever is active. Ask again after a command instead of keeping the
    // reference, since an edit can put a new version of the sheet in place.
    const Sheet& sheet() const { return engine.active_document()->workbook->sheet(0); }
    GridLayout layout() const { return grid_metrics_for_zoom(sheet(), kOverlayView, 0, 0); }
};

// The shapes one painting gives.
template <class Paint>
std::vector<toolkit::Shape> overlay_shapes(Paint paint) {
    platform::TestClock clock;
    toolkit::HeadlessWindow window(overlay_fonts(), clock, {900, 400, 1, toolkit::Color::rgb(0xFFFFFF)});
    std::vector<toolkit::Shape> shapes;
    auto frame = window.run_frame({}, [&](toolkit::Context& ctx) {
        // The painter is a temporary that lives only for this call, so the callback must not keep
        // it.
        paint(toolkit::Painter(ctx, toolkit::LayerId::background(), kOverlayView));
    }, false);
    EXPECT_TRUE(frame.ok());
    // A failed frame leaves the list empty, which is why callers assert the number of shapes
    // before indexing.
    if (frame.ok()) shapes = frame->output.shapes.shapes;
    return shapes;
}

// Copies out the shapes of one type in painting order, so index 0 is the one drawn first and later
// ones lie over it.
template <class T>
std::vector<T> shapes_of(const std::vector<toolkit::Shape>& shapes) {
    std::vector<T> out;
    for (const auto& s : shapes)
        if (const auto* t = std::get_if<T>(&s)) out.push_back(*t);
    return out;
}

TEST(CellDecorations, RulesSitInsideTheCellAndTagsInTheirCorners) {
    OverlayBook book;
    // Width 0 hides C, so the painter has to step over a column in the middle of the range it is
    // given.
    book.run("home.columnWidth", Json{{"cols", "C:C"}, {"width", 0}});
    const GridLayout l = book.layout();
    // Records each question put to the provider: this proves both that hidden cells are not asked
    // about and that shown ones are asked just once.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> asked;
    const CellDecorationProvider provider = [&](std::uint32_t r, std::uint32_t c) {
        asked.emplace_back(r, c);
        CellDecoration d;
        if (r == 1 && c == 1) d.right_rule = toolkit::Color::rgb(0x112233);
        if (r == 1 && c == 3) {
            d.fill = toolkit::Color::rgb(0xEEEEEE);
            d.tags = {CellTag{"Series", true, true, true}, CellTag{"X", false, false, false}};
        }
        return d;
    };
    const auto shapes = overlay_shapes([&](const toolkit::Painter& p) {
        paint_cell_decorations(p, l, book.sheet(), provider, 1, 1, 1, 3);
    });
    EXPECT_EQ(asked, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 1}, {1, 3}}));  // C is hidden
    const toolkit::Rect b2 = cell_screen_rect(l, book.sheet(), 1, 1), d2 = cell_screen_rect(l, book.sheet(), 1, 3);
    const auto lines = shapes_of<toolkit::LineShape>(shapes);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].from, (toolkit::Point{b2.right() - 1, b2.y}));
    EXPECT_EQ(lines[0].to, (toolkit::Point{b2.right() - 1, b2.bottom()}));
    EXPECT_EQ(lines[0].stroke.width, 2);
    // The fill, then the two tags over it: blue top right, amber bottom left.
    const auto rects = shapes_of<toolkit::RectShape>(shapes);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].fill, toolkit::Color::rgb(0xEEEEEE));
    // The half-point inset keeps a one-point outline, centred on the box's edge, within the cell.
    EXPECT_DOUBLE_EQ(rects[1].rect.right(), d2.right() - 0.5);
    EXPECT_DOUBLE_EQ(rects[1].rect.y, d2.y + 0.5);
    EXPECT_EQ(rects[1].stroke->color, toolkit::Color::rgb(0x0EA5E9));
    EXPECT_DOUBLE_EQ(rects[2].rect.x, d2.x + 0.5);
    EXPECT_DOUBLE_EQ(rects[2].rect.bottom(), d2.bottom() - 0.5);
    EXPECT_EQ(rects[2].stroke->color, toolkit::Color::rgb(0xF59E0B));
    const auto texts = shapes_of<toolkit::TextShape>(shapes);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].color, toolkit::Color::rgb(0x0369A1));
    EXPECT_EQ(texts[1].color, toolkit::Color::rgb(0x92400E));
}

TEST(CellDecorations, TheCornerTagsAreReadableAndBothFitTheHostsCornerCell) {
    OverlayBook book;
    // Two boxes at least 11 high need 22 points, more than the default row height of 20, so the
    // row is made taller before the layout is taken.
    book.run("home.rowHeight", Json{{"rows", "1:1"}, {"height", kTwoTagRowHeight}});
    const GridLayout l = book.layout();
    const CellDecorationProvider provider = [](std::uint32_t r, std::uint32_t c) {
        CellDecoration d;
        if (r == 0 && c == 0) d.tags = {CellTag{"X-labels", true, true, true}, CellTag{"Series", false, false, false}};
        return d;
    };
    const auto shapes = overlay_shapes([&](const toolkit::Painter& p) { paint_cell_decorations(p, l, book.sheet(), provider, 0, 0, 0, 0); });
    const auto texts = shapes_of<toolkit::TextShape>(shapes);
    ASSERT_EQ(texts.size(), 2u);
    for (const auto& t : texts) EXPECT_GE(t.font.size, kCellTagTextSize);  // 100 %
    const auto boxes = shapes_of<toolkit::RectShape>(shapes);
    ASSERT_EQ(boxes.size(), 2u);
    const toolkit::Rect a = boxes[0].rect, b = boxes[1].rect, cell = cell_screen_rect(l, book.sheet(), 0, 0);
    EXPECT_LE(a.bottom(), b.y);  // one above the other
    for (const toolkit::Rect& r : {a, b}) {
        EXPECT_GE(r.x, cell.x);
        EXPECT_LE(r.right(), cell.right());
        EXPECT_GE(r.height, 11);  // the old 6-point tags were under 10 high
    }
}

TEST(CopiedCells, TheMovingBorderStaysOnTheSheetCopiedFrom) {
    OverlayBook book;
    // The copy takes the current selection, so the selection has to be set first.
    book.run("selection.set", Json{{"range", "B2:C3"}}).run("edit.copy", Json::object());
    const Workbook& wb = *book.engine.active_document()->workbook;
    const std::uint64_t doc = book.engine.active_document()->doc_id;
    const std::vector<RangeRef> b2c3{RangeRef{{1, 1}, {2, 2}}};
    EXPECT_EQ(copied_areas_on_sheet(book.engine.clipboard, doc, wb.sheet(0)), b2c3);
    EXPECT_TRUE(copied_areas_on_sheet(book.engine.clipboard, doc + 1, wb.sheet(0)).empty());  // another workbook
    // A sheet put before the one copied from takes its place, not its border.
    book.run("home.insertSheet", Json{{"before", 0}});
    // Read again after the insert, because the earlier reference stands for the workbook before
    // it. The copied sheet has moved from index 0 to 1, and the border must follow the sheet and
    // not the index.
    const Workbook& now = *book.engine.active_document()->workbook;
    ASSERT_EQ(now.sheet_count(), 2u);
    EXPECT_TRUE(copied_areas_on_sheet(book.engine.clipboard, doc, now.sheet(0)).empty());
    EXPECT_EQ(copied_areas_on_sheet(book.engine.clipboard, doc, now.sheet(1)), b2c3);
    // With the clipboard empty, even the right sheet of the right workbook has no border.
    book.engine.clipboard.reset();
    EXPECT_TRUE(copied_areas_on_sheet(book.engine.clipboard, doc, now.sheet(1)).empty());
}

TEST(TraceArrows, EachTracedReferenceOfTheSheetIsDrawnOthersSkipped) {
    struct Case {
        const char* arrows;
        std::size_t arrows_drawn, outlines;
    };
    const Case cases[] = {
        {R"([{"sheet":"sheet1","range":"B2"}])", 1, 0},                  // letter case differs: drawn, one cell: no outline
        {R"([{"sheet":"Other","range":"B2:C3"}])", 0, 0},                // another sheet
        {R"([{"range":"B2:C3"},{"cell":"E5"}])", 2, 1},                  // no sheet: the active one
        {R"([{"range":"B2:?"},{"cell":7},{"sheet":1,"cell":"B1"},5])", 1, 0},  // bad texts skipped; a non-text sheet is ignored
        {R"({"range":"B2"})", 0, 0},                                     // not an array
    };
    OverlayBook book;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrows);
        const auto shapes = overlay_shapes([&](const toolkit::Painter& p) {
            paint_trace_arrows(p, book.layout(), book.sheet(), Json::parse(c.arrows), CellRef{3, 3});
        });
        std::size_t outlines = 0;
        // The stroke is optional, so it is tested before its colour is read; each match adds one
        // to the count.
        for (const auto& r : shapes_of<toolkit::RectShape>(shapes)) outlines += r.stroke && r.stroke->color == kTraceColor;
        // An arrow is one circle at its start and one path for its head, so both counts equal the
        // number of arrows.
        EXPECT_EQ(shapes_of<toolkit::CircleShape>(shapes).size(), c.arrows_drawn);
        EXPECT_EQ(shapes_of<toolkit::PathShape>(shapes).size(), c.arrows_drawn);
        EXPECT_EQ(outlines, c.outlines);
    }
}

TEST(TraceArrows, PrecedentsPointAtTheCellDependentsAwayAndARangeIsOutlinedInEachPane) {
    OverlayBook book;
    // Freezing at C3 pins rows 1 and 2 and columns A and B. B2:D4 then splits into B2, C2:D2,
    // B3:B4 and C3:D4, one piece for each pane.
    book.run("view.freezePanes", Json{{"cell", "C3"}});
    const GridLayout l = book.layout();
    const auto centre = [&](std::uint32_t r, std::uint32_t c) {
        const toolkit::Rect b = cell_screen_rect(l, book.sheet(), r, c);
        return toolkit::Point{b.x + b.width / 2, b.y + b.height / 2};
    };
    const auto shapes = overlay_shapes([&](const toolkit::Painter& p) {
        paint_trace_arrows(p, l, book.sheet(), Json::parse(R"([{"range":"B2:D4"},{"cell":"F6"}])"), CellRef{6, 6});
    });
    // The range crosses both frozen lines: four pieces, each clipped to its pane.
    EXPECT_EQ(pane_rects_for_range(l, *parse_range_ref("B2:D4")).size(), 4u);
    std::size_t outlines = 0;
    for (const auto& r : shapes_of<toolkit::RectShape>(shapes)) outlines += r.stroke && r.stroke->color == kTraceColor;
    EXPECT_EQ(outlines, 4u);
    const auto dots = shapes_of<toolkit::CircleShape>(shapes);
    ASSERT_EQ(dots.size(), 2u);
    // The arrow starts from the centre of the whole range, not of one of its four pieces.
    const toolkit::Rect range = range_screen_rect(l, book.sheet(), *parse_range_ref("B2:D4"));
    EXPECT_EQ(dots[0].center, (toolkit::Point{range.x + range.width / 2, range.y + range.height / 2}));  // from the precedent
    EXPECT_EQ(dots[1].center, centre(6, 6));  // from the active cell to its dependent
    const auto heads = shapes_of<toolkit::PathShape>(shapes);
    ASSERT_EQ(heads.size(), 2u);
    // The first point of the head's path is its tip. The "range" entry points at the active cell
    // G7, while the "cell" entry points away from it, at F6.
    EXPECT_EQ(heads[0].commands[0].p1, centre(6, 6));
    EXPECT_EQ(heads[1].commands[0].p1, centre(5, 5));
}

TEST(TraceArrows, AnArrowOfNoLengthStillDrawsItsDotAndHead) {
    OverlayBook book;
    const auto shapes = overlay_shapes([&](const toolkit::Painter& p) {
        // B2 is both the active cell and its own dependent, so start and end coincide. A direction
        // found by dividing by the length would be 0/0, and the head's points would not be finite.
        paint_trace_arrows(p, book.layout(), book.sheet(), Json::parse(R"([{"cell":"B2"}])"), CellRef{1, 1});
    });
    ASSERT_EQ(shapes_of<toolkit::CircleShape>(shapes).size(), 1u);
    const auto heads = shapes_of<toolkit::PathShape>(shapes);
    ASSERT_EQ(heads.size(), 1u);
    for (const auto& c : heads[0].commands) EXPECT_TRUE(std::isfinite(c.p1.x) && std::isfinite(c.p1.y));
}

TEST(ValidationButton, OnlyAListWithItsDropDownOnAShownCellHasOne) {
    OverlayBook book;
    book.run("data.validation", Json{{"range", "B2:B9"}, {"type", "list"}, {"formula1", "\"a,b\""}});
    book.run("data.validation", Json{{"range", "C2"}, {"type", "list"}, {"formula1", "\"a,b\""}, {"dropdown", false}});
    book.run("data.validation", Json{{"range", "D2"}, {"type", "whole"}, {"operator", "greater"}, {"formula1", "0"}});
    const GridLayout l = book.layout();
    const toolkit::Rect b3 = cell_screen_rect(l, book.sheet(), 2, 1);
    const auto button = validation_dropdown_rect(book.sheet(), l, 2, 1);
    ASSERT_TRUE(button);
    // The button is a square as high as the row, held between 14 and 22: a 20-point row gives 20,
    // a 40-point row 22. It stands one point outside the cell's right edge, level with its bottom.
    const double side = std::clamp(b3.height, 14.0, 22.0);
    EXPECT_EQ(*button, (toolkit::Rect{b3.right() + 1, b3.bottom() - side, side, side}));
    EXPECT_FALSE(validation_dropdown_rect(book.sheet(), l, 1, 2));  // no in-cell drop-down
    EXPECT_FALSE(validation_dropdown_rect(book.sheet(), l, 1, 3));  // not a list
    EXPECT_FALSE(validation_dropdown_rect(book.sheet(), l, 1, 4));  // no rule
    // Scrolled under the frozen rows: no button.
    book.run("view.freezePanes", Json{{"cell", "A5"}});
    // Four frozen rows take 80 points. Scrolled by 40, row index 4 would start at 80 - 40 = 40,
    // under them, while index 8 starts at 160 - 40 = 120 and shows. Both lie in B2:B9, so only
    // visibility differs.
    const GridLayout scrolled = grid_metrics_for_zoom(book.sheet(), kOverlayView, 0, 40);
    EXPECT_FALSE(validation_dropdown_rect(book.sheet(), scrolled, 4, 1));
    EXPECT_TRUE(validation_dropdown_rect(book.sheet(), scrolled, 8, 1));

    const auto shapes = overlay_shapes([&](const toolkit::Painter& p) { paint_validation_button(p, l, book.sheet(), {2, 1}); });
    const auto rects = shapes_of<toolkit::RectShape>(shapes);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].fill, toolkit::Color::rgb(0xF5F5F5));
    EXPECT_EQ(shapes_of<toolkit::PathShape>(shapes).size(), 1u);  // the chevron
}

TEST(PageBreakPreview, PagesAreReadFromThePreviewOfTheActiveSheetOnly) {
    const Json preview = Json::parse(R"({"pageList":[
        {"sheet":"Sheet1","range":"A1:F40","page":1},
        {"sheet":"sheet1","range":"A41:F80","page":2},
        {"sheet":"Sheet1","range":"nope","page":3},
        {"sheet":"Sheet1","range":"A81:F90","page":-1},
        {"sheet":"Sheet1","range":"A81:F90","page":1.5},
        {"sheet":"Sheet1","range":"G1:H2","page":4294967298},
        {"sheet":"Sheet1","range":"A91:F99"}]})");
    // A mark holds first row, first column, last row, last column and page, with zero-based cells:
    // A1:F40 on page 1 is 0, 0, 39, 5, 1. An entry with an unreadable range, or a negative,
    // fractional or absent page, is dropped without losing the others.
    const std::vector<PageMark> expected = {{0, 0, 39, 5, 1}, {0, 6, 1, 7, 2}};
    EXPECT_EQ(page_marks_from_preview(preview, "Sheet1"), expected);
    // A page list that is not an array gives no pages.
    EXPECT_TRUE(page_marks_from_preview(Json::parse(R"({"pageList":{}})"), "Sheet1").empty());
}

TEST(PageBreakPreview, AnEditRefreshesThePagesOnTheNextLook) {
    OverlayBook book;
    book.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}}).run("view.pageBreakPreview", Json::object());
    PageBreakCache cache;
    // With only A1 filled, everything fits on one page.
    ASSERT_EQ(page_break_pages(cache, book.engine).size(), 1u);
    book.run("cell.set", Json{{"cell", "A200"}, {"input", "2"}});
    // The same cache is passed again with no reset in between, so it has to notice the edit by
    // itself. A200 is row index 199, where the last page must now end.
    const auto pages = page_break_pages(cache, book.engine);
    ASSERT_GT(pages.size(), 1u);
    EXPECT_EQ(pages.back().last_row, 199u);

    const auto shapes = overlay_shapes([&](const toolkit::Painter& p) { paint_page_breaks(p, book.layout(), book.sheet(), pages); });
    std::size_t labels = 0;
    // At 20 points a row, the 400-point view shows fewer than 20 rows under the header.
    for (const auto& t : shapes_of<toolkit::TextShape>(shapes)) labels += t.text == "Page 1";
    EXPECT_EQ(labels, 1u);  // the later pages are out of view
}

}  // namespace
}  // namespace kg::sheet::ui
