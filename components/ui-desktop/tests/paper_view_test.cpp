#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/grid/cell_fonts.h"
#include "components/ui-desktop/page_view/pages/header_footer_edit.h"
#include "components/ui-desktop/page_view/pages/page_rulers.h"
#include "components/ui-desktop/page_view/pages/page_view.h"
#include "components/ui-desktop/page_view/layout/page_view_model.h"
#include "components/ui-desktop/ribbon/full/header_footer_tab.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/tests/full_ribbon_desk.h"
#include "platform/clock/clock.h"
#include "components/ui-desktop/theme/ui_fonts.h"
#include "toolkit/core/context.h"
#include "toolkit/core/headless.h"
#include "toolkit/fonts/font_set.h"

namespace kg::sheet::ui {
namespace {

SpreadsheetUi book_ui() {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    return new_spreadsheet_ui(std::move(engine), {});
}

void run(SpreadsheetUi& ui, std::string_view id, Json args) {
    const auto r = execute_command_text_error(ui.engine, id, std::move(args));
    ASSERT_TRUE(r.ok()) << id << ": " << r.error();
}

const PrintSettings& print_of(const SpreadsheetUi& ui) { return ui.engine.active_document()->workbook->sheet(0).print; }

// The last command the window ran, with its arguments.
Json last_command(const SpreadsheetUi& ui) {
    if (ui.engine.command_log.empty()) return nullptr;
    const CommandLogEntry& e = ui.engine.command_log.back();
    return Json{{"id", e.id}, {"args", e.args}};
}

// Letter paper (612 x 792 points) with the default margins in inches:
// left, right, top, bottom, header, footer.
constexpr std::array<float, 6> kDefault{0.7f, 0.7f, 0.75f, 0.75f, 0.3f, 0.3f};

TEST(MarginRuler, DraggedMarginsStayInsideThePage) {
    struct Case {
        MarginSide side;
        double position;  // points from the paper's left or top edge
        float expected;   // inches
    } cases[] = {
        {MarginSide::Left, 100.8, 1.4f},
        {MarginSide::Left, 612, 7.3f},     // 8.5 x 72 - 0.7 x 72 - 36 = 525.6 points
        {MarginSide::Left, -20, 0.0f},
        {MarginSide::Right, 612 - 72, 1.0f},  // measured from the right edge
        {MarginSide::Top, 5, 0.3f},           // not above the header line
        {MarginSide::Header, 200, 0.75f},     // not below the top margin
        {MarginSide::Bottom, 792 - 10, 0.3f}, // not below the footer line
        {MarginSide::Footer, 792 - 200, 0.75f},
        {MarginSide::Top, 66.96, 0.93f},      // two decimals
    };
    for (const Case& c : cases) {
        const auto v = clamp_margin_value(c.side, c.position, 612, 792, kDefault);
        ASSERT_TRUE(v) << margin_side_name(c.side) << " at " << c.position;
        EXPECT_FLOAT_EQ(*v, c.expected) << margin_side_name(c.side) << " at " << c.position;
    }
    EXPECT_FALSE(clamp_margin_value(MarginSide::Left, NAN, 612, 792, kDefault));
    EXPECT_FALSE(clamp_margin_value(MarginSide::Left, 10, 0, 792, kDefault));
    std::array<float, 6> broken = kDefault;
    broken[1] = INFINITY;
    EXPECT_FALSE(clamp_margin_value(MarginSide::Left, 10, 612, 792, broken));
}

TEST(MarginRuler, NamesTipsAndUnits) {
    EXPECT_EQ(margin_side_name(MarginSide::Footer), "footer");
    EXPECT_EQ(margin_tip_text(false, UiLanguage::En, MarginSide::Left, 0.75), "Left Margin: 0.75 in");
    EXPECT_EQ(margin_tip_text(true, UiLanguage::En, MarginSide::Left, 0.75), "Left Margin: 1.91 cm");
    EXPECT_EQ(margin_tip_text(true, UiLanguage::De, MarginSide::Left, 0.75), "Linker Rand: 1.91 cm");
    const UiPalette palette = light_ui_palette();
    // 96 points an inch at scale 1; one inch of 10 points writes every 3rd.
    const RulerParams inches = ruler_params(1, 10.0 / 96, false, palette);
    EXPECT_DOUBLE_EQ(inches.unit, 10);
    EXPECT_EQ(inches.label_step, 3);
    EXPECT_EQ(inches.subdivisions, 4);
    const RulerParams cm = ruler_params(1, 0.8, true, palette);
    EXPECT_DOUBLE_EQ(cm.unit, 96 * 0.8 / 2.54);
    EXPECT_EQ(cm.subdivisions, 2);
    EXPECT_TRUE(cm.short_minor);
    // The print scale shrinks the pages, not the inches on screen.
    EXPECT_DOUBLE_EQ(ruler_params(0.5, page_view_scale(0.5f, 100), false, palette).unit, 96 * 0.8);
}

// What one horizontal ruler segment draws: the numbers written and the
// tick lengths by position (the band runs from x = 0, the page and its
// printable part from 0 to 400).
struct RulerMarks {
    std::vector<std::string> numbers;
    std::vector<std::pair<double, double>> ticks;  // (x, length)
    std::size_t bands = 0;
};
RulerMarks ruler_marks(double unit, int label_step, bool right_to_left = false, double end = 400) {
    static const auto fonts = *toolkit::FontSet::create(toolkit::installed_font_families());
    toolkit::Context ctx{fonts};
    ctx.begin_frame({});
    const toolkit::LayerId layer = toolkit::LayerId::background();
    const toolkit::Painter painter(ctx, layer, {-1e6, -1e6, 2e6, 2e6});
    RulerParams params = ruler_params(1, 0.8, false, light_ui_palette());
    params.unit = unit;
    params.label_step = label_step;
    params.right_to_left = right_to_left;
    params.mirror_span = 1000;
    paint_page_ruler(params, painter, 0, end, 0, end, true, {-1e5, 0, 2e5, 18});
    RulerMarks marks;
    ctx.change_shapes(layer, 0, [&](toolkit::Shape& shape) {
        if (const auto* line = std::get_if<toolkit::LineShape>(&shape))
            marks.ticks.emplace_back(line->from.x, line->to.y - line->from.y);
        else if (const auto* text = std::get_if<toolkit::TextShape>(&shape))
            marks.numbers.push_back(text->text);
        else if (std::holds_alternative<toolkit::RectShape>(shape))
            ++marks.bands;
    });
    return marks;
}

TEST(MarginRuler, TicksAndNumbers) {
    // 20 points an inch, a number every 2: 2, 4, 6 … written, long ticks at
    // 0, 1, 3 and 5, 4-point ticks at half and 2.5-point at quarter inches.
    const RulerMarks twenty = ruler_marks(20, 2);
    EXPECT_EQ(twenty.numbers, (std::vector<std::string>{"2", "4", "6", "8", "10", "12", "14", "16", "18", "20"}));
    const std::vector<std::pair<double, double>> first{{0, 6}, {5, 2.5}, {10, 4}, {15, 2.5}, {20, 6}, {25, 2.5}};
    EXPECT_EQ(std::vector(twenty.ticks.begin(), twenty.ticks.begin() + 6), first);
    EXPECT_EQ(twenty.bands, 2u);
    // 12 points an inch: 3 points a quarter is too close, only the long ticks stay.
    const RulerMarks twelve = ruler_marks(12, 2);
    for (const auto& [x, length] : twelve.ticks) EXPECT_EQ(length, 6) << x;
    // Position 0 gets no number; with every unit numbered the first is 1.
    EXPECT_EQ(ruler_marks(50, 1).numbers.front(), "1");
    // Below 2 points a unit: the bands alone.
    const RulerMarks tiny = ruler_marks(1.5, 15);
    EXPECT_TRUE(tiny.ticks.empty() && tiny.numbers.empty());
    EXPECT_EQ(tiny.bands, 2u);
    // A very long page stops at the 4000th tick.
    const RulerMarks long_page = ruler_marks(14, 2, false, 1e6);
    EXPECT_EQ(long_page.ticks.size() + long_page.numbers.size(), 4001u);
    // Right to left the ruler counts from the right edge (1000 - x) leftwards.
    const RulerMarks mirrored = ruler_marks(20, 2, true);
    EXPECT_EQ(mirrored.ticks.front(), (std::pair<double, double>{1000, 6}));
    EXPECT_EQ(mirrored.ticks[1], (std::pair<double, double>{995, 2.5}));
}

// The texts the header and footer painter writes over a 5-page column of
// pages (rows 1 to 225 used), with their font sizes and places.
struct PaintedText {
    std::string text;
    double size = 0;
    toolkit::Point at;
    std::string family;
};
std::vector<PaintedText> painted_headers(SpreadsheetUi& ui, std::optional<toolkit::Point> hover = std::nullopt,
                                        std::uint32_t sheet = 0) {
    static const auto fonts = *toolkit::FontSet::create(toolkit::installed_font_families());
    toolkit::Context ctx{fonts};
    ctx.begin_frame({});
    PageView view;
    view.layout = paginate_page_view(*ui.engine.active_document()->workbook, sheet, 400, 10);
    view.rect = {0, 0, 1e5, 1e5};
    view.scale = 1;
    const toolkit::LayerId layer = toolkit::LayerId::background();
    paint_page_headers_footers(ui, toolkit::Painter(ctx, layer, {-1e6, -1e6, 2e6, 2e6}), view, sheet, hover);
    std::vector<PaintedText> out;
    ctx.change_shapes(layer, 0, [&](toolkit::Shape& shape) {
        if (const auto* t = std::get_if<toolkit::TextShape>(&shape)) out.push_back({t->text, t->font.size, t->origin, t->font.family});
    });
    return out;
}

TEST(HeaderFooter, PaintedAsTheyPrint) {
    SpreadsheetUi ui = book_ui();
    run(ui, "cell.set", {{"cell", "A1"}, {"input", "start"}});
    run(ui, "cell.set", {{"cell", "A225"}, {"input", "end"}});
    // Nothing set, nothing drawn until the pointer rests on a band.
    EXPECT_TRUE(painted_headers(ui).empty());
    const PageLayout l = paginate_page_view(*ui.engine.active_document()->workbook, 0, 400, 10)->pages;
    const auto hovered = painted_headers(ui, toolkit::Point{l.gap + 300, l.gap + 10});
    ASSERT_EQ(hovered.size(), 1u);
    EXPECT_EQ(hovered[0].text, "Add header");
    // The footer numbered down the used pages; a 200-point size code drawn at
    // 72 points (96 / 72 x scale 1); pages past the used ones get nothing.
    run(ui, "pageLayout.headerFooter", {{"footer", "&CPage &P of &N"}, {"header", "&R&200Big"}});
    const auto texts = painted_headers(ui);
    std::vector<std::string> footers;
    for (const PaintedText& t : texts)
        if (t.text.starts_with("Page ")) footers.push_back(t.text);
    EXPECT_EQ(footers, (std::vector<std::string>{"Page 1 of 5", "Page 2 of 5", "Page 3 of 5", "Page 4 of 5", "Page 5 of 5"}));
    std::size_t big = 0;
    for (const PaintedText& t : texts)
        if (t.text == "Big") {
            ++big;
            EXPECT_DOUBLE_EQ(t.size, 96.0);
        }
    EXPECT_EQ(big, 5u);
    ASSERT_GT(l.row_spans.size(), 5u);  // shown pages past the used ones
    // In the face the page prints them in: the workbook's default (Calibri)
    // where no font code names one.
    for (const PaintedText& t : texts) EXPECT_EQ(t.family, cell_font_family("Calibri", false, false)) << t.text;
    run(ui, "pageLayout.headerFooter", {{"header", "&L&\"Times New Roman,Bold\"Draft"}});
    const auto named = painted_headers(ui);
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(named.front().text, "Draft");
    EXPECT_EQ(named.front().family, cell_font_family("Times New Roman", true, false));
}

// Odd and even pages as they print: by the number each page shows, which
// starts at the sheet's first page number.
TEST(HeaderFooter, EvenPagesAreThoseWithEvenPrintedNumbers) {
    SpreadsheetUi ui = book_ui();
    run(ui, "cell.set", {{"cell", "A1"}, {"input", "start"}});
    run(ui, "cell.set", {{"cell", "A225"}, {"input", "end"}});
    run(ui, "pageLayout.headerFooter", {{"footer", "&CPage &P"}, {"evenFooter", "&CEven &P"}, {"differentOddEven", true}});
    run(ui, "pageLayout.pageSetup", {{"firstPageNumber", 2}});
    std::vector<std::string> footers;
    for (const PaintedText& t : painted_headers(ui)) footers.push_back(t.text);
    EXPECT_EQ(footers, (std::vector<std::string>{"Even 2", "Page 3", "Even 4", "Page 5", "Even 6"}));
}

// The view shows a sheet's pages as the sheet prints on its own: numbered
// from 1, or from its own first page number; a printout of the whole book
// numbers a sheet without one on from the sheet before.
TEST(HeaderFooter, EachSheetIsNumberedFromItsOwnFirstPage) {
    SpreadsheetUi ui = book_ui();
    run(ui, "cell.set", {{"cell", "A1"}, {"input", "start"}});
    run(ui, "cell.set", {{"cell", "A225"}, {"input", "end"}});
    run(ui, "home.insertSheet", {{"name", "Second"}});
    const Workbook& book = *ui.engine.active_document()->workbook;
    ASSERT_EQ(book.sheet_count(), 2u);
    const std::uint32_t second = book.sheet(0).name == "Second" ? 0 : 1;
    run(ui, "cell.set", {{"cell", "A1"}, {"input", "start"}, {"sheet", "Second"}});
    run(ui, "cell.set", {{"cell", "A60"}, {"input", "end"}, {"sheet", "Second"}});
    run(ui, "pageLayout.headerFooter", {{"sheet", "Second"}, {"footer", "&CPage &P of &N"}});
    const auto footers = [&] {
        std::vector<std::string> out;
        for (const PaintedText& t : painted_headers(ui, std::nullopt, second)) out.push_back(t.text);
        return out;
    };
    EXPECT_EQ(footers(), (std::vector<std::string>{"Page 1 of 2", "Page 2 of 2"}));
    run(ui, "pageLayout.pageSetup", {{"sheet", "Second"}, {"firstPageNumber", 7}});
    EXPECT_EQ(footers(), (std::vector<std::string>{"Page 7 of 2", "Page 8 of 2"}));
}

// The pages of the sheet painted in a 700 x 900 window at a scale (0.8 is
// 100 %), with the first page's rectangle and printable area on screen.
struct PaintedPage {
    toolkit::Image image;
    PageView view;
    toolkit::Rect page;
    toolkit::Rect printable;
    std::uint32_t at(toolkit::Point p) const { return image.at(static_cast<int>(p.x), static_cast<int>(p.y)); }
};
PaintedPage paint_first_page(SpreadsheetUi& ui, double scale = 0.8) {
    // The window's fonts, with the "cell" families.
    static const auto fonts = toolkit::FontSet::create(build_font_set(UiLanguage::En, FontSource{})).value();
    platform::TestClock clock;
    toolkit::HeadlessWindow window(fonts, clock, {700, 900, 1, toolkit::Color::rgb(0xFFFFFF)});
    PageView view;
    view.rect = {0, 0, 700, 900};
    view.scale = scale;
    view.layout = paginate_page_view(*ui.engine.active_document()->workbook, 0, 100, 20);
    const PageLayout& l = view.layout->pages;
    const toolkit::Rect page = page_layout_rect(l, 0, 0);
    PaintedPage out{{},
                    view,
                    page_view_to_screen(view, page),
                    page_view_to_screen(view, {page.x + l.margins[0], page.y + l.margins[2],
                                               l.page_width - l.margins[0] - l.margins[1],
                                               l.page_height - l.margins[2] - l.margins[3]})};
    auto frame = window.run_frame({}, [&](toolkit::Context& ctx) {
        (void)page_view_placeholders(ui, toolkit::Painter(ctx, toolkit::LayerId::background(), view.rect), view,
                                     *ui.engine.active_document()->workbook, 0, light_ui_palette());
    });
    EXPECT_TRUE(frame.ok());
    if (frame.ok()) out.image = frame->image;
    return out;
}

TEST(PageViewPages, CellTextsReachThreePointsPastThePrintableAreaAndNoFurther) {
    SpreadsheetUi ui = book_ui();
    // A long text in the first row's last printed column runs on past the
    // page's right margin line.
    const PageLayout l = paginate_page_view(*ui.engine.active_document()->workbook, 0, 100, 20)->pages;
    const std::string cell = cell_ref_to_a1({0, l.col_spans[0].last});
    run(ui, "cell.set", {{"cell", cell}, {"input", std::string(40, 'W')}});
    const PaintedPage painted = paint_first_page(ui);
    ASSERT_FALSE(painted.image.pixels.empty());
    const auto ink_in = [&](double x0, double x1) {  // in the first row
        for (int y = static_cast<int>(painted.printable.y) + 2; y < static_cast<int>(painted.printable.y) + 14; ++y)
            for (int x = static_cast<int>(std::ceil(x0)); x < static_cast<int>(x1); ++x)
                if (painted.image.at(x, y) != 0xFFFFFFFFu) return true;
        return false;
    };
    const double edge = painted.printable.right();
    EXPECT_TRUE(ink_in(edge - 20, edge)) << "the text inside the area";
    EXPECT_TRUE(ink_in(edge, edge + 3)) << "the text's last 3 points past the area";
    EXPECT_FALSE(ink_in(edge + 3.5, painted.page.right() - 1)) << "the margin past them stays paper-white";
}

// The whole window on a sheet shown as pages at 50 % (the first page and
// the top of the second show), the pointer driven over them.
struct PagesDesk : Desk {
    PagesDesk() {
        for (const char* cell : {"A1", "A60"}) run(ui, "cell.set", {{"cell", cell}, {"input", "x"}});
        run(ui, "view.pageLayout", Json::object());
        run(ui, "view.zoom", {{"percent", 50}});
        frame();
        frame();
    }
    const PageLayout& pages() const { return ui.page_view.cache.layout->pages; }
    // Where a layout point shows on screen.
    toolkit::Point shown(double x, double y) const {
        const toolkit::Rect r = *ui.page_view.view_rect;
        return {r.x + (x - ui.page_view.shown_scroll.first) * ui.page_view.scale,
                r.y + (y - ui.page_view.shown_scroll.second) * ui.page_view.scale};
    }
    toolkit::Point cell_centre(const char* a1) const {
        const CellRef c = *parse_cell_ref(a1);
        return shown(page_column_x(pages(), c.col) + 20, page_row_y(pages(), c.row) + 8);
    }
    void drag(toolkit::Point from, toolkit::Point to) {
        frame({toolkit::PointerMoved{from}, toolkit::PointerButtonEvent{from, toolkit::PointerButton::Primary, true, {}}});
        for (int i = 1; i <= 6; ++i)
            frame({toolkit::PointerMoved{{from.x + (to.x - from.x) * i / 6, from.y + (to.y - from.y) * i / 6}}});
        frame({toolkit::PointerButtonEvent{to, toolkit::PointerButton::Primary, false, {}}});
        frame();
    }
    void shift_click(toolkit::Point at) {
        const toolkit::Modifiers shift{.shift = true};
        frame({toolkit::PointerMoved{at}, toolkit::PointerButtonEvent{at, toolkit::PointerButton::Primary, true, shift},
               toolkit::PointerButtonEvent{at, toolkit::PointerButton::Primary, false, shift}});
        frame();
    }
    // The selection as "range, active cell".
    std::string selection() const {
        const Selection& s = ui.engine.active_document()->selection;
        return range_ref_to_a1(s.ranges.back()) + ", " + cell_ref_to_a1(s.active_cell);
    }
};

TEST(PageViewPages, ObjectsShowWherePrintedCutAtEachPagesCells) {
    // A red rectangle over rows 40 to 49 runs from the first page's last
    // rows onto the second page's first ones, as the printed pages cut it.
    SpreadsheetUi ui = book_ui();
    run(ui, "insert.shape", {{"kind", "rectangle"}, {"at", "B40"}, {"width", 100}, {"height", 200}, {"fill", "#FF0000"}});
    const PaintedPage painted = paint_first_page(ui, 0.4);
    ASSERT_FALSE(painted.image.pixels.empty());
    const PageLayout& l = painted.view.layout->pages;
    ASSERT_GE(l.row_spans.size(), 2u);
    ASSERT_TRUE(l.row_spans[0].last >= 40 && l.row_spans[0].last < 48) << l.row_spans[0].last;
    const double x = page_column_x(l, 1) + 50;
    const auto shown = [&](double y) { return page_view_to_screen(painted.view, {x, y, 0, 0}); };
    const auto red = [&](double y) {
        const toolkit::Rect r = shown(y);
        return (painted.at({r.x, r.y}) & 0xFFFFFFu) == 0xFF0000u;
    };
    const double page1_cells_end = page_row_y(l, l.row_spans[0].last) + 20;
    const double page2_top = l.gap * 2 + l.page_height;
    EXPECT_TRUE(red(page_row_y(l, 40) + 10)) << "row 41 on the first page";
    EXPECT_FALSE(red(page_row_y(l, 39) - 5)) << "above the rectangle";
    EXPECT_FALSE(red(page1_cells_end + 5)) << "below the first page's printed cells";
    EXPECT_FALSE(red(page2_top + l.margins[2] - 5)) << "the second page's top margin";
    EXPECT_TRUE(red(page_row_y(l, l.row_spans[1].first) + 10)) << "the second page's first row";
    EXPECT_FALSE(red(page_row_y(l, 49) + 10)) << "row 50, past the rectangle";
}

TEST(PageViewPages, DragsSelectRangesAcrossThePages) {
    PagesDesk d;
    const PageLayout& l = d.pages();
    ASSERT_GE(l.row_spans.size(), 2u);
    const std::string last = std::to_string(l.row_spans[0].last + 1), next = std::to_string(l.row_spans[1].first + 1);
    ASSERT_LT(d.cell_centre(("B" + next).c_str()).y, d.ui.page_view.view_rect->bottom());  // the second page shows
    // From page 1 onto page 2; into the gap's upper half (page 1's last
    // row) and its lower half (page 2's first row); a plain click.
    d.drag(d.cell_centre("B3"), d.cell_centre(("C" + next).c_str()));
    EXPECT_EQ(d.selection(), "B3:C" + next + ", B3");
    const double gap_top = l.gap + l.page_height;
    d.drag(d.cell_centre("D5"), d.shown(page_column_x(l, 4) + 20, gap_top + l.gap / 4));
    EXPECT_EQ(d.selection(), "D5:E" + last + ", D5");
    d.drag(d.cell_centre("D5"), d.shown(page_column_x(l, 4) + 20, gap_top + l.gap * 3 / 4));
    EXPECT_EQ(d.selection(), "D5:E" + next + ", D5");
    d.frame(Desk::click_at(d.cell_centre("F7")));
    d.frame();
    EXPECT_EQ(d.selection(), "F7, F7");
    // Shift and a click: from the anchor to the clicked cell.
    d.shift_click(d.cell_centre("B2"));
    EXPECT_EQ(d.selection(), "B2:F7, F7");
}

TEST(PageViewModel, ScaleAndScreenPlaces) {
    EXPECT_DOUBLE_EQ(page_view_scale(1, 100), 0.8);
    EXPECT_DOUBLE_EQ(page_view_scale(1, 5), 0.08);    // zoom clamped to 10 %
    EXPECT_DOUBLE_EQ(page_view_scale(9, 400), 12.8);  // print scale clamped to 4
    PageView view;
    view.rect = {18, 200, 800, 600};
    view.scroll_x = 100;
    view.scroll_y = 50;
    view.scale = 0.5;
    const toolkit::Rect r = page_view_to_screen(view, {100, 50, 40, 20});
    EXPECT_EQ(r, (toolkit::Rect{18, 200, 20, 10}));
    EXPECT_EQ(page_view_to_layout(view, {38, 210}), (toolkit::Point{140, 70}));
}

TEST(PageViewModel, CacheReusedUntilTheSheetChangesOrTheViewPassesIt) {
    SpreadsheetUi ui = book_ui();
    run(ui, "cell.set", {{"cell", "A1"}, {"input", "x"}});
    const OpenWorkbook& doc = *ui.engine.active_document();
    PageLayoutCache cache;
    const auto first = page_layout_for_view(cache, doc, 0, 1000, 600, 0, 0);
    ASSERT_TRUE(first);
    // The used page first, then grown to the view's width of columns.
    EXPECT_EQ(cache.paginations, 2u);
    const auto again = page_layout_for_view(cache, doc, 0, 1000, 600, 0, 20);
    EXPECT_EQ(again, first);
    EXPECT_EQ(cache.paginations, 2u);
    // Far down the sheet the layout grows once, to a multiple of 512 rows.
    const auto grown = page_layout_for_view(cache, doc, 0, 1000, 600, 0, 20 * 3000);
    EXPECT_EQ(cache.paginations, 3u);
    EXPECT_TRUE(cell_in_pages(grown->pages, 3071, 0));  // past row 3,000 + a view, rounded up
    (void)page_layout_for_view(cache, doc, 0, 1000, 600, 0, 20 * 3000 + 10);
    EXPECT_EQ(cache.paginations, 3u);
    // Only the printed page is numbered; the shown ones past it are not.
    EXPECT_TRUE(page_number_of(grown->pages, 0, 0));
    EXPECT_FALSE(page_number_of(grown->pages, 1, 0));
    // An edit gives the sheet new data: paginated again, once, without
    // scrolling.
    run(ui, "cell.set", {{"cell", "B2"}, {"input", "y"}});
    (void)page_layout_for_view(cache, *ui.engine.active_document(), 0, 1000, 600, 0, 0);
    EXPECT_EQ(cache.paginations, 4u);
    EXPECT_FALSE(page_layout_for_view(cache, *ui.engine.active_document(), 7, 1000, 600, 0, 0));
}

TEST(PageViewModel, ActiveCellReached) {
    SpreadsheetUi ui = book_ui();
    const OpenWorkbook& doc = *ui.engine.active_document();
    PageLayoutCache cache;
    (void)page_layout_for_view(cache, doc, 0, 1000, 600, 0, 0);
    const std::uint32_t before = cache.paginations;
    ensure_page_layout_covers(cache, doc, 0, CellRef{4999, 2});  // row 5000, column C
    EXPECT_EQ(cache.paginations, before + 1);
    EXPECT_TRUE(cell_in_pages(cache.layout->pages, 5063, 10));
    ensure_page_layout_covers(cache, doc, 0, CellRef{3999, 2});  // covered already
    EXPECT_EQ(cache.paginations, before + 1);
    // Row 200 below a view of 750 units: scrolled until it shows, 20 to spare;
    // a cell in view leaves the scroll alone.
    const PageLayout& l = cache.layout->pages;
    const Sheet& sheet = doc.workbook->sheet(0);
    const auto [x, y] = page_scroll_to_cell(l, sheet, {199, 2}, 1250, 750, {0, 0});
    EXPECT_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, page_row_y(l, 199) + row_height(sheet, 199) - 750 + 20);
    EXPECT_EQ(page_scroll_to_cell(l, sheet, {199, 2}, 1250, 750, {0, y}), (std::pair<double, double>{0, y}));
    EXPECT_EQ(page_scroll_to_cell(l, sheet, {0, 0}, 1250, 750, {0, y}), (std::pair<double, double>{0, page_row_y(l, 0) - 20}));
}

TEST(PageViewModel, MarginDragPreviewsWithoutChangingTheBook) {
    SpreadsheetUi ui = book_ui();
    const Workbook& book = *ui.engine.active_document()->workbook;
    const auto layout = paginate_page_view(book, 0, 100, 20);
    ASSERT_TRUE(layout);
    std::optional<MarginDrag> drag = MarginDrag{0, 0, MarginSide::Left, 0.7f, 2.0f, nullptr, 0};
    const auto preview = cached_page_layout(drag, book, 0, layout);
    EXPECT_NE(preview, layout);
    EXPECT_DOUBLE_EQ(preview->pages.margins[0], 2.0f * 72 / 0.75);
    EXPECT_EQ(cached_page_layout(drag, book, 0, layout), preview);  // the same value: not paginated again
    EXPECT_FLOAT_EQ(ui.engine.active_document()->workbook->sheet(0).print.margins.left, 0.7f);
    std::optional<MarginDrag> other = MarginDrag{3, 0, MarginSide::Left, 0.7f, 2.0f, nullptr, 0};
    EXPECT_EQ(cached_page_layout(other, book, 0, layout), layout);
}

TEST(HeaderFooter, KeysVariantsAndPresets) {
    EXPECT_EQ(header_footer_key(HeaderFooterKind::Header, HeaderFooterVariant::Default), "header");
    EXPECT_EQ(header_footer_key(HeaderFooterKind::Footer, HeaderFooterVariant::Even), "evenFooter");
    EXPECT_EQ(header_footer_key(HeaderFooterKind::Footer, HeaderFooterVariant::First), "firstFooter");
    PrintSettings print;
    print.different_first = true;
    EXPECT_EQ(page_variant(print, 1), HeaderFooterVariant::First);
    EXPECT_EQ(page_variant(print, 2), HeaderFooterVariant::Default);
    EXPECT_EQ(page_variant(print, std::nullopt), HeaderFooterVariant::First);  // no number counts as page 1
    print.different_odd_even = true;
    EXPECT_EQ(page_variant(print, 2), HeaderFooterVariant::Even);
    EXPECT_EQ(page_variant(print, 3), HeaderFooterVariant::Default);
    const auto presets = header_footer_presets("Data", "Book1");
    EXPECT_EQ(presets[0].code, "");
    EXPECT_EQ(presets[2].code, "&CPage &P of &N");
    EXPECT_EQ(presets[5].label, "Data, Page 1");
    EXPECT_EQ(presets[5].code, "&C&A, Page &P");
    EXPECT_EQ(presets[6].label, "Book1, Page 1");
}

TEST(HeaderFooter, ZonesAndSectionBoxes) {
    SpreadsheetUi ui = book_ui();
    PageView view;
    view.layout = paginate_page_view(*ui.engine.active_document()->workbook, 0, 100, 20);
    view.rect = {0, 0, 2000, 2000};
    view.scale = 1;
    const PageLayout& l = view.layout->pages;
    const double gap = l.gap, third = (l.page_width - l.margins[0] - l.margins[1]) / 3;
    const auto zone = [&](double x, double y) { return header_footer_zone_at(l, {x, y}); };
    EXPECT_EQ(zone(gap + l.margins[0] + 1, gap + 5), (HeaderFooterZone{0, 0, 0, HeaderFooterKind::Header}));
    EXPECT_EQ(zone(gap + l.margins[0] + 2 * third + 1, gap + l.page_height - 5),
              (HeaderFooterZone{0, 0, 2, HeaderFooterKind::Footer}));
    EXPECT_FALSE(zone(gap + 100, gap + l.page_height / 2));  // the printable area
    EXPECT_FALSE(zone(gap / 2, gap + 5));                    // the gap
    const auto boxes = header_footer_section_rects(view, 0, 0, HeaderFooterKind::Header);
    EXPECT_DOUBLE_EQ(boxes[1].x, gap + l.margins[0] + third);
    EXPECT_DOUBLE_EQ(boxes[1].y, gap + 3);
    EXPECT_DOUBLE_EQ(boxes[1].height, l.margins[2] - 6);
}

TEST(HeaderFooter, EditShowsFieldNamesAndStoresCodes) {
    SpreadsheetUi ui = book_ui();
    run(ui, "pageLayout.headerFooter", {{"footer", "&CPage &P of &N"}});
    ui.ui_state.ribbonTab = "Insert";
    ASSERT_TRUE(begin_header_footer_edit(ui, 0, 0, 0, 1, HeaderFooterKind::Footer));
    ASSERT_TRUE(ui.page_view.edit);
    EXPECT_EQ(ui.page_view.edit->texts, (std::array<std::string, 3>{"", "Page &[Page] of &[Pages]", ""}));
    EXPECT_EQ(ui.ui_state.ribbonTab, kHeaderFooterTab);
    // Unchanged: no command.
    const std::size_t commands = ui.engine.command_log.size();
    commit_header_footer_edit(ui);
    EXPECT_EQ(ui.engine.command_log.size(), commands);
    EXPECT_EQ(ui.ui_state.ribbonTab, "Insert");
    // A field inserted at the cursor; the left section typed; stored as codes.
    ASSERT_TRUE(begin_header_footer_edit(ui, 0, 0, 0, 0, HeaderFooterKind::Header));
    ui.page_view.edit->texts[0] = "ab";
    ui.page_view.edit->place_cursor.reset();
    ui.page_view.edit->cursor = 1;
    insert_header_footer_field(ui, "&[Page]");
    EXPECT_EQ(ui.page_view.edit->texts[0], "a&[Page]b");
    EXPECT_EQ(ui.page_view.edit->cursor, 8u);
    commit_header_footer_edit(ui);
    EXPECT_EQ(print_of(ui).header, "&La&Pb");
    // Everything deleted stores the empty text.
    ASSERT_TRUE(begin_header_footer_edit(ui, 0, 0, 0, 0, HeaderFooterKind::Header));
    ui.page_view.edit->texts = {};
    commit_header_footer_edit(ui);
    EXPECT_EQ(print_of(ui).header, "");
}

TEST(HeaderFooter, CancelPresetsAndOptions) {
    SpreadsheetUi ui = book_ui();
    ASSERT_TRUE(begin_header_footer_edit(ui, 0, 0, 0, 1, HeaderFooterKind::Header));
    ui.page_view.edit->texts[1] = "typed";
    cancel_header_footer_edit(ui);
    EXPECT_FALSE(ui.page_view.edit);
    EXPECT_EQ(print_of(ui).header, "");
    EXPECT_EQ(ui.ui_state.ribbonTab, "Home");
    // Going to the footer keeps the page and section.
    ASSERT_TRUE(begin_header_footer_edit(ui, 0, 0, 0, 2, HeaderFooterKind::Header));
    switch_header_footer_kind(ui, HeaderFooterKind::Footer);
    ASSERT_TRUE(ui.page_view.edit);
    EXPECT_EQ(ui.page_view.edit->kind, HeaderFooterKind::Footer);
    EXPECT_EQ(ui.page_view.edit->section, 2);
    // Different First Page on page 1: the edit shows the first-page footer;
    // "(none)" there stores the empty first footer and ends the edit.
    run(ui, "pageLayout.headerFooter", {{"footer", "&CPage &P"}});
    header_footer_command(ui, "differentFirst", true);
    EXPECT_TRUE(print_of(ui).different_first);
    ASSERT_TRUE(ui.page_view.edit);
    EXPECT_EQ(ui.page_view.edit->variant, HeaderFooterVariant::First);
    EXPECT_EQ(ui.page_view.edit->texts[1], "");
    apply_header_footer_preset(ui, ui.page_view.edit->variant, HeaderFooterKind::Footer, "");
    EXPECT_FALSE(ui.page_view.edit);
    EXPECT_EQ(last_command(ui), (Json{{"id", "pageLayout.headerFooter"}, {"args", {{"sheet", 0}, {"firstFooter", ""}}}}));
}

// An edit begun before the view has laid its pages out edits the pair the
// page prints with: by the page's printed number, from the sheet's own
// first page number, as painted.
TEST(HeaderFooter, AnEditBegunWithoutTheViewsLayoutTakesThePagesPair) {
    SpreadsheetUi ui = book_ui();
    run(ui, "cell.set", {{"cell", "A1"}, {"input", "start"}});
    run(ui, "cell.set", {{"cell", "A225"}, {"input", "end"}});
    run(ui, "pageLayout.headerFooter",
        {{"footer", "&CPage &P"}, {"evenFooter", "&CEven &P"}, {"firstFooter", "&CFirst &P"}, {"differentOddEven", true}});
    const struct {
        std::optional<int> first_number;
        bool different_first;
        std::uint32_t page_row;
        const char* edited;
    } cases[] = {{std::nullopt, false, 0, "Page &[Page]"}, {std::nullopt, false, 1, "Even &[Page]"},
                 {std::nullopt, true, 0, "First &[Page]"}, {std::nullopt, true, 3, "Even &[Page]"},
                 {2, false, 0, "Even &[Page]"},           {2, false, 1, "Page &[Page]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.page_row) + (c.different_first ? " first" : "") +
                     (c.first_number ? " from " + std::to_string(*c.first_number) : ""));
        run(ui, "pageLayout.headerFooter", {{"differentFirst", c.different_first}});
        run(ui, "pageLayout.pageSetup", {{"firstPageNumber", c.first_number ? Json(*c.first_number) : Json("auto")}});
        ui.page_view.cache = {};
        ASSERT_TRUE(begin_header_footer_edit(ui, 0, c.page_row, 0, 1, HeaderFooterKind::Footer));
        EXPECT_EQ(ui.page_view.edit->texts[1], c.edited);
        cancel_header_footer_edit(ui);
    }
}

}  // namespace
}  // namespace kg::sheet::ui
