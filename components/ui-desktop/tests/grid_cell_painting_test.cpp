#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/display/cell_text.h"
#include "components/ui-desktop/editing/formula_localization.h"
#include "components/ui-desktop/grid/cell_fonts.h"
#include "components/ui-desktop/grid/cell_painting.h"
#include "components/ui-desktop/grid/grid_geometry.h"
#include "components/ui-desktop/theme/cell_text_fonts.h"
#include "components/ui-desktop/theme/ui_fonts.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"

namespace kg::sheet::ui {
namespace {

const toolkit::Rect kPaintView{0, 0, 900, 400};

// The window's fonts, with its "cell" families.
std::shared_ptr<toolkit::FontSet> paint_fonts() {
    static const std::shared_ptr<toolkit::FontSet> set =
        toolkit::FontSet::create(build_font_set(UiLanguage::En, FontSource{})).value();
    return set;
}

// A new book at 100 % with the commands run on it.
struct Book {
    Engine engine{all_commands()};
    Book() { engine.new_untitled_workbook(); }
    Book& run(const char* id, const char* args) {
        auto r = execute_command_text_error(engine, id, Json::parse(args));
        EXPECT_TRUE(r.ok()) << id << " " << args << ": " << (r.ok() ? "" : r.error());
        return *this;
    }
    Book& set(const char* cell, const char* input) {
        auto r = execute_command_text_error(engine, "cell.set", Json{{"cell", cell}, {"input", input}});
        EXPECT_TRUE(r.ok()) << cell;
        return *this;
    }
    // The cell's text kept formatted in parts by the markup given.
    Book& runs(const char* cell, const char* text, const char* markup) {
        set(cell, text);
        auto copy = std::make_shared<Workbook>(workbook());
        auto table = std::make_shared<FormattedTexts>(copy->formatted_texts ? *copy->formatted_texts : FormattedTexts{});
        (*table)[text] = markup;
        copy->formatted_texts = std::move(table);
        engine.active_document()->workbook = std::move(copy);
        return *this;
    }
    const Workbook& workbook() const { return *engine.active_document()->workbook; }
    const Sheet& sheet() const { return workbook().sheet(0); }
};

// The shapes that painting A1:H10 gives, and the layout they were placed by.
struct Painted {
    std::vector<toolkit::Shape> shapes;
    GridLayout layout;

    std::vector<toolkit::TextShape> texts() const {
        std::vector<toolkit::TextShape> out;
        for (const auto& s : shapes)
            if (const auto* t = std::get_if<toolkit::TextShape>(&s)) out.push_back(*t);
        return out;
    }
    const toolkit::TextShape* text(const std::string& content) const {
        for (const auto& s : shapes)
            if (const auto* t = std::get_if<toolkit::TextShape>(&s); t && t->text == content) return t;
        return nullptr;
    }
    std::vector<toolkit::RectShape> rects_filled(toolkit::Color c) const {
        std::vector<toolkit::RectShape> out;
        for (const auto& s : shapes)
            if (const auto* r = std::get_if<toolkit::RectShape>(&s); r && r->fill && *r->fill == c) out.push_back(*r);
        return out;
    }
};

// A frame of the window that paints the book; a window kept from frame to
// frame keeps what it laid out.
Painted paint_in(toolkit::HeadlessWindow& window, const Book& book, const ShownFormulaText& formula_text = {}) {
    Painted painted;
    const Sheet& s = book.sheet();
    painted.layout = grid_metrics_for_zoom(s, kPaintView, 0, 0);
    auto frame = window.run_frame({}, [&](toolkit::Context& ctx) {
        toolkit::Painter painter(ctx, toolkit::LayerId::background(), kPaintView);
        CfStatsCache cache;
        paint_cells(painter, painted.layout, book.workbook(), 0, cache, 0, 9, 0, 7, GridColors{}, std::nullopt,
                    formula_text);
    }, false);
    EXPECT_TRUE(frame.ok());
    if (frame.ok()) painted.shapes = frame->output.shapes.shapes;
    return painted;
}

toolkit::HeadlessOptions paint_window() { return {900, 400, 1, toolkit::Color::rgb(0xFFFFFF)}; }

Painted paint(const Book& book, const ShownFormulaText& formula_text = {}) {
    platform::TestClock clock;
    toolkit::HeadlessWindow window(paint_fonts(), clock, paint_window());
    return paint_in(window, book, formula_text);
}

// The shapes one border line paints.
std::vector<toolkit::Shape> border_shapes(toolkit::Point from, toolkit::Point to, BorderStyle style) {
    platform::TestClock clock;
    toolkit::HeadlessWindow window(paint_fonts(), clock, {100, 100, 1, toolkit::Color::rgb(0xFFFFFF)});
    auto frame = window.run_frame({}, [&](toolkit::Context& ctx) {
        toolkit::Painter painter(ctx, toolkit::LayerId::background(), {0, 0, 100, 100});
        paint_border_line(painter, from, to, style, toolkit::Color::rgb(0x112233));
    }, false);
    EXPECT_TRUE(frame.ok());
    return frame.ok() ? frame->output.shapes.shapes : std::vector<toolkit::Shape>{};
}

// Dotted and hair lines along a row or column are dots of whole pixels in
// the line's colour (a round dot a pixel wide would grey it), every two
// pixels from the line's first; a slanted one's dots are round.
TEST(CellPainting, DottedAndHairBordersAreWholePixelDotsEveryTwoPixels) {
    const auto colour = toolkit::Color::rgb(0x112233);
    const auto square = [&](double x, double y) { return toolkit::RectShape{{x, y, 1, 1}, {}, colour, std::nullopt}; };
    for (BorderStyle style : {BorderStyle::Dotted, BorderStyle::Hair}) {
        const auto across = border_shapes({10, 5}, {20, 5}, style);
        ASSERT_EQ(across.size(), 5u);
        for (std::size_t i = 0; i < across.size(); ++i) {
            const auto* dot = std::get_if<toolkit::RectShape>(&across[i]);
            ASSERT_NE(dot, nullptr) << i;
            EXPECT_EQ(*dot, square(10 + 2.0 * static_cast<double>(i), 4)) << i;
        }
        const auto down = border_shapes({3, 0}, {3, 5}, style);
        ASSERT_EQ(down.size(), 3u);
        EXPECT_EQ(std::get<toolkit::RectShape>(down[2]), square(2, 4));
        const auto slanted = border_shapes({0, 0}, {10, 10}, style);
        ASSERT_FALSE(slanted.empty());
        EXPECT_NE(std::get_if<toolkit::CircleShape>(&slanted[0]), nullptr);
    }
    // Dashes stay dashes: 4 on, 2 off.
    const auto dashed = border_shapes({0, 0}, {20, 0}, BorderStyle::MediumDashed);
    ASSERT_EQ(dashed.size(), 1u);
    EXPECT_EQ(std::get<toolkit::LineShape>(dashed[0]).stroke.dashes, (std::vector<double>{4, 2}));
    EXPECT_EQ(std::get<toolkit::LineShape>(dashed[0]).stroke.width, 2);
}

// Where a border lies on the pixels at an edge between cells: a 1- or
// 3-pixel line on the middle of the pixel the gridline there takes, a line
// ending there or a double line (4 across) on the nearest pixel edge.
double mid(double at) { return std::floor(at - 0.5) + 0.5; }
double edge(double at) { return std::floor(at + 0.5); }

// Whether the painted shapes hold a line from one point to another.
bool painted_line(const std::vector<toolkit::Shape>& shapes, toolkit::Point from, toolkit::Point to) {
    for (const auto& s : shapes)
        if (const auto* l = std::get_if<toolkit::LineShape>(&s);
            l && std::abs(l->from.x - from.x) < 1e-9 && std::abs(l->from.y - from.y) < 1e-9 &&
            std::abs(l->to.x - to.x) < 1e-9 && std::abs(l->to.y - to.y) < 1e-9)
            return true;
    return false;
}

// Where borders meet at a corner the lines reach over each other, so a box
// has no notch at its corners; where a thin line meets a thick one the
// thick one takes the corner and the thin one stops at its side; double
// lines join stroke by stroke. Lines that continue, or meet nothing, end at
// the cells' corners. A side of a box is one line.
TEST(CellPainting, BorderLinesMeetAtTheCornersTheHeavierOnTop) {
    Book book;
    book.run("home.borders", R"({"range":"B2:C3","preset":"outside","style":"thick"})");
    book.run("home.borders", R"({"range":"E2:F2","preset":"top","style":"thick"})");
    book.run("home.borders", R"({"range":"E2:E3","preset":"left","style":"thin"})");
    book.run("home.borders", R"({"range":"B5:C6","preset":"outside","style":"double"})");
    const Painted p = paint(book);
    const auto cell = [&](std::uint32_t row, std::uint32_t col) { return cell_screen_rect(p.layout, book.sheet(), row, col); };
    const toolkit::Rect b2 = cell(1, 1), c2 = cell(1, 2), b3 = cell(2, 1), c3 = cell(2, 2);
    const toolkit::Rect e2 = cell(1, 4), f2 = cell(1, 5), e3 = cell(2, 4), b5 = cell(4, 1), c5 = cell(4, 2), b6 = cell(5, 1);
    struct Case {
        const char* what;
        toolkit::Point from, to;
    } cases[] = {
        // The thick box (pixels edge - 2 .. edge + 1 across): its sides
        // reach 1.5 past the lines across them.
        {"B2:C2 top", {mid(b2.x) - 1.5, mid(b2.y)}, {mid(c2.right()) + 1.5, mid(b2.y)}},
        {"B2:B3 left", {mid(b2.x), mid(b2.y) - 1.5}, {mid(b2.x), mid(b3.bottom()) + 1.5}},
        {"B3:C3 bottom", {mid(b3.x) - 1.5, mid(c3.bottom())}, {mid(c3.right()) + 1.5, mid(c3.bottom())}},
        {"C2:C3 right", {mid(c3.right()), mid(c2.y) - 1.5}, {mid(c3.right()), mid(c3.bottom()) + 1.5}},
        // The thick top over the thin left: half the thin line past the
        // corner; the thin line starts below the thick one.
        {"E2:F2 top", {mid(e2.x) - 0.5, mid(e2.y)}, {edge(f2.right()), mid(e2.y)}},
        {"E2:E3 left", {mid(e2.x), mid(e2.y) + 1.5}, {mid(e2.x), edge(e3.bottom())}},
        // A double box: the outer strokes meet at the outer corner, the
        // inner ones at the inner corner.
        {"B5:C5 top, outer", {edge(b5.x) - 2, edge(b5.y) - 1.5}, {edge(c5.right()) + 2, edge(b5.y) - 1.5}},
        {"B5:C5 top, inner", {edge(b5.x) + 1, edge(b5.y) + 1.5}, {edge(c5.right()) - 1, edge(b5.y) + 1.5}},
        {"B5:B6 left, outer", {edge(b5.x) - 1.5, edge(b5.y) - 2}, {edge(b5.x) - 1.5, edge(b6.bottom()) + 2}},
        {"B5:B6 left, inner", {edge(b5.x) + 1.5, edge(b5.y) + 1}, {edge(b5.x) + 1.5, edge(b6.bottom()) - 1}},
    };
    for (const Case& c : cases) EXPECT_TRUE(painted_line(p.shapes, c.from, c.to)) << c.what;
}

// Lines either side of hidden rows or columns are drawn at one place and
// join there as at any corner: the thick lines reach over each other, the
// thin one stops at the thick one's side.
TEST(CellPainting, BorderLinesJoinAcrossHiddenRowsAndColumns) {
    {
        Book book;
        book.run("home.borders", R"({"range":"B3","preset":"bottom","style":"thick"})");
        book.run("home.borders", R"({"range":"B5:B6","preset":"left","style":"thick"})");
        book.run("home.borders", R"({"range":"C5:C6","preset":"left","style":"thin"})");
        book.run("home.hideRows", R"({"rows":"4:4"})");
        const Painted p = paint(book);
        const toolkit::Rect b3 = cell_screen_rect(p.layout, book.sheet(), 2, 1);
        const toolkit::Rect b5 = cell_screen_rect(p.layout, book.sheet(), 4, 1);
        const toolkit::Rect b6 = cell_screen_rect(p.layout, book.sheet(), 5, 1);
        const toolkit::Rect c5 = cell_screen_rect(p.layout, book.sheet(), 4, 2);
        ASSERT_NEAR(b5.y, b3.bottom(), 1e-4);
        const double y = mid(b3.bottom());
        EXPECT_TRUE(painted_line(p.shapes, {mid(b3.x) - 1.5, y}, {mid(b3.right()) + 0.5, y})) << "B3 bottom";
        EXPECT_TRUE(painted_line(p.shapes, {mid(b5.x), mid(b5.y) - 1.5}, {mid(b5.x), edge(b6.bottom())})) << "B5:B6 left";
        EXPECT_TRUE(painted_line(p.shapes, {mid(c5.x), mid(c5.y) + 1.5}, {mid(c5.x), edge(b6.bottom())})) << "C5:C6 left";
    }
    {
        Book book;
        book.run("home.borders", R"({"range":"B2:B3","preset":"right","style":"thick"})");
        book.run("home.borders", R"({"range":"D4","preset":"top","style":"thick"})");
        book.run("home.borders", R"({"range":"D3","preset":"top","style":"thin"})");
        book.run("home.hideColumns", R"({"cols":"C:C"})");
        const Painted p = paint(book);
        const toolkit::Rect b2 = cell_screen_rect(p.layout, book.sheet(), 1, 1);
        const toolkit::Rect b3 = cell_screen_rect(p.layout, book.sheet(), 2, 1);
        const toolkit::Rect d3 = cell_screen_rect(p.layout, book.sheet(), 2, 3);
        const toolkit::Rect d4 = cell_screen_rect(p.layout, book.sheet(), 3, 3);
        ASSERT_NEAR(d4.x, b3.right(), 1e-4);
        // One line down past the thin line across it; its foot reaches
        // over the thick line that ends there.
        const double x = mid(b3.right());
        EXPECT_TRUE(painted_line(p.shapes, {x, edge(b2.y)}, {x, mid(b3.bottom()) + 1.5})) << "B2:B3 right";
        EXPECT_TRUE(painted_line(p.shapes, {mid(d4.x) - 1.5, mid(d4.y)}, {edge(d4.right()), mid(d4.y)})) << "D4 top";
        EXPECT_TRUE(painted_line(p.shapes, {mid(d3.x) + 1.5, mid(d3.y)}, {edge(d3.right()), mid(d3.y)})) << "D3 top";
    }
}

// A line ending where one as wide runs on across it stops at that one's
// side, so the dashes of the line running on stay dashes; crossing it, the
// line runs on through.
TEST(CellPainting, ALineEndingAtADashedLineAsWideStopsAtItsSide) {
    Book book;
    book.run("home.borders", R"({"range":"B3:D3","preset":"bottom","style":"dashed"})");
    book.run("home.borders", R"({"range":"C4:C5","preset":"left","style":"thin"})");
    book.run("home.borders", R"({"range":"B7:D7","preset":"bottom","style":"dashed"})");
    book.run("home.borders", R"({"range":"C7:C8","preset":"left","style":"thin"})");
    const Painted p = paint(book);
    const toolkit::Rect c4 = cell_screen_rect(p.layout, book.sheet(), 3, 2);
    const toolkit::Rect c5 = cell_screen_rect(p.layout, book.sheet(), 4, 2);
    const toolkit::Rect c7 = cell_screen_rect(p.layout, book.sheet(), 6, 2);
    const toolkit::Rect c8 = cell_screen_rect(p.layout, book.sheet(), 7, 2);
    EXPECT_TRUE(painted_line(p.shapes, {mid(c4.x), mid(c4.y) + 0.5}, {mid(c4.x), edge(c5.bottom())}))
        << "C4:C5 left, below the dashed line";
    EXPECT_TRUE(painted_line(p.shapes, {mid(c7.x), edge(c7.y)}, {mid(c7.x), edge(c8.bottom())})) << "C7:C8 left, crossing it";
}

// Where a block of cells is split into two panes, as frozen panes split
// it: before the row (or column) `at`, and from it on.
struct PaneSplit {
    bool rows = true;
    std::uint32_t at = 0;
};

// The pixels of cells painted at `ppp` device pixels a point: the whole
// block A1:H10 in one, or in two panes split (each clipped to its side on
// the pixel edge nearest the split, told the line across the edge as the
// grid view tells it), as a frozen sheet shows them.
toolkit::Image paint_pixels(const Book& book, double ppp, std::optional<PaneSplit> split = std::nullopt) {
    const GridLayout layout = grid_metrics_for_zoom(book.sheet(), kPaintView, 0, 0);
    platform::TestClock clock;
    toolkit::HeadlessWindow window(paint_fonts(), clock,
                                   {static_cast<int>(900 * ppp), static_cast<int>(400 * ppp), ppp, toolkit::Color::rgb(0xFFFFFF)});
    auto frame = window.run_frame({}, [&](toolkit::Context& ctx) {
        CfStatsCache cache;
        const toolkit::Painter painter(ctx, toolkit::LayerId::background(), kPaintView);
        if (!split) {
            paint_cells(painter, layout, book.workbook(), 0, cache, 0, 9, 0, 7, GridColors{});
            return;
        }
        const std::uint32_t at = split->at;
        const double edge =
            std::round((split->rows ? grid_row_offset(layout, at) : grid_col_offset(layout, at)) * ppp) / ppp;
        PaneNeighbours before, after;
        (split->rows ? before.row_below : before.col_right) = at;
        (split->rows ? after.row_above : after.col_left) = at - 1;
        const toolkit::Rect first = split->rows ? toolkit::Rect{0, 0, 900, edge} : toolkit::Rect{0, 0, edge, 400};
        const toolkit::Rect second = split->rows ? toolkit::Rect{0, edge, 900, 400 - edge} : toolkit::Rect{edge, 0, 900 - edge, 400};
        paint_cells(painter.with_clip_rect(first), layout, book.workbook(), 0, cache, 0, split->rows ? at - 1 : 9, 0,
                    split->rows ? 7 : at - 1, GridColors{}, std::nullopt, {}, before);
        paint_cells(painter.with_clip_rect(second), layout, book.workbook(), 0, cache, split->rows ? at : 0, 9,
                    split->rows ? 0 : at, 7, GridColors{}, std::nullopt, {}, after);
    });
    EXPECT_TRUE(frame.ok());
    return frame.ok() ? frame->image : toolkit::Image{};
}

bool dark(std::uint32_t pixel) { return ((pixel >> 16) & 0xFF) < 0x40; }
bool light(std::uint32_t pixel) { return ((pixel >> 16) & 0xFF) > 0xC0; }

// A dashed border along a row is one line with one pattern, 4 pixels on
// and 2 off, counted from the sheet's left edge (so lines in any cells keep
// in step): across the cells' corners and on past a heavier line that
// crosses it, where it stops at that line's sides. It lies on one row of
// pixels, black on the gridline's grey, nothing of it on the rows beside.
TEST(CellPainting, ADashedBorderAlongARowKeepsOnePatternAcrossItsCells) {
    Book book;
    book.run("home.borders", R"({"range":"B3:G3","preset":"bottom","style":"dashed"})");
    book.run("home.borders", R"({"range":"D2:D4","preset":"right","style":"thick"})");
    const GridLayout layout = grid_metrics_for_zoom(book.sheet(), kPaintView, 0, 0);
    const toolkit::Image image = paint_pixels(book, 1);
    ASSERT_GT(image.width, 0);
    const int y = static_cast<int>(std::floor(grid_row_offset(layout, 3) - 0.5));
    const int x0 = static_cast<int>(std::floor(grid_col_offset(layout, 1) + 0.5));
    const int x1 = static_cast<int>(std::floor(grid_col_offset(layout, 7) + 0.5));
    const int origin = static_cast<int>(std::floor(grid_col_offset(layout, 0) + 0.5));
    const double thick = grid_col_offset(layout, 4);
    const int t0 = static_cast<int>(std::floor(thick - 0.5)) - 1, t1 = t0 + 2;  // the thick line's three columns
    ASSERT_NE((x0 - origin) % 6, 0) << "the line should start out of step with its own first pixel";
    for (int x = x0; x < x1; ++x) {
        SCOPED_TRACE(x - x0);
        if (x >= t0 && x <= t1) continue;
        EXPECT_FALSE(dark(image.at(x, y - 1)));
        EXPECT_FALSE(dark(image.at(x, y + 1)));
        const std::uint32_t px = image.at(x, y);
        EXPECT_TRUE(dark(px) || light(px)) << std::hex << px;
        EXPECT_EQ(dark(px), (x - origin) % 6 < 4);
    }
}

// Borders lie on whole device pixels whatever the cells' edges' fractions
// (the sheet's 100 % puts them between pixels): a line 1, 2 or 3 pixels
// wide covers that many rows of pixels, a double line two 1-pixel strokes
// with two pixels between; twice as many at two pixels a point. No pixel
// across the line is grey.
TEST(CellPainting, BorderStrokesCoverWholeDevicePixels) {
    struct Case {
        const char* style;
        std::vector<int> runs;  // the lengths of the dark and light runs across the line, from its first dark pixel
    };
    const Case cases[] = {
        {"thin", {1}}, {"medium", {2}}, {"thick", {3}}, {"double", {1, 2, 1}},
    };
    for (const double ppp : {1.0, 2.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.style) + " at " + std::to_string(ppp));
            Book book;
            book.run("home.borders", (std::string(R"({"range":"B3:C3","preset":"bottom","style":")") + c.style + "\"}").c_str());
            const GridLayout layout = grid_metrics_for_zoom(book.sheet(), kPaintView, 0, 0);
            const toolkit::Image image = paint_pixels(book, ppp);
            ASSERT_GT(image.width, 0);
            const int x = static_cast<int>((grid_col_offset(layout, 1) + 20) * ppp);
            const int edge = static_cast<int>(grid_row_offset(layout, 3) * ppp);
            std::vector<int> runs;
            bool in_dark = false;
            for (int y = edge - static_cast<int>(6 * ppp); y <= edge + static_cast<int>(6 * ppp); ++y) {
                const std::uint32_t px = image.at(x, y);
                EXPECT_TRUE(dark(px) || light(px)) << std::hex << px << " at " << std::dec << y - edge;
                if (runs.empty() && !dark(px)) continue;
                if (runs.empty() || dark(px) != in_dark) runs.push_back(0);
                in_dark = dark(px);
                ++runs.back();
            }
            if (!runs.empty() && !in_dark) runs.pop_back();
            std::vector<int> expected;
            for (int n : c.runs) expected.push_back(static_cast<int>(n * ppp));
            EXPECT_EQ(runs, expected);
        }
    }
}

// With frozen panes each pane paints its own side of the edge: a border
// along the edge or across it joins as in a sheet without frozen panes,
// nothing of it lost or drawn twice, and a dashed or dotted line across
// the edge keeps its one pattern through both panes. Unscrolled, the two
// panes show the very pixels one block shows, split at a row or a column.
TEST(CellPainting, BordersAtAFrozenEdgeJoinAsWithoutFreezing) {
    Book book;
    book.run("home.borders", R"({"range":"B3:C3","preset":"bottom","style":"thick"})");
    book.run("home.borders", R"({"range":"B1:B6","preset":"left","style":"thick"})");
    book.run("home.borders", R"({"range":"C1:C6","preset":"left","style":"thin"})");
    book.run("home.borders", R"({"range":"E3:F3","preset":"bottom","style":"double"})");
    book.run("home.borders", R"({"range":"E4:E6","preset":"left","style":"double"})");
    book.run("home.borders", R"({"range":"G4","preset":"top","style":"medium"})");
    book.run("home.borders", R"({"range":"G3","preset":"right","style":"thin"})");
    // Lines across both edges: dashed, dotted, medium dashed.
    book.run("home.borders", R"({"range":"A8:H8","preset":"bottom","style":"dashed"})");
    book.run("home.borders", R"({"range":"A9:H9","preset":"bottom","style":"dotted"})");
    book.run("home.borders", R"({"range":"H1:H10","preset":"right","style":"mediumDashed"})");
    book.run("home.borders", R"({"range":"G1:G10","preset":"left","style":"hair"})");
    const GridLayout layout = grid_metrics_for_zoom(book.sheet(), kPaintView, 0, 0);
    for (const double ppp : {1.0, 2.0}) {
        const toolkit::Image whole = paint_pixels(book, ppp);
        for (const PaneSplit split : {PaneSplit{true, 3}, PaneSplit{false, 3}}) {
            SCOPED_TRACE(std::string(split.rows ? "rows" : "columns") + " at " + std::to_string(ppp));
            const toolkit::Image parts = paint_pixels(book, ppp, split);
            ASSERT_EQ(whole.width, parts.width);
            const int edge = static_cast<int>(
                std::round((split.rows ? grid_row_offset(layout, 3) : grid_col_offset(layout, 3)) * ppp));
            const int reach = static_cast<int>(12 * ppp);
            // From the cells' top and left on: the gridlines' pixels above
            // and beside them lie under the headers.
            const int from = static_cast<int>((split.rows ? layout.cell_area.x : layout.cell_area.y) * ppp);
            const int across = split.rows ? whole.width : whole.height;
            for (int d = edge - reach; d < edge + reach; ++d)
                for (int a = from; a < across; ++a) {
                    const int x = split.rows ? a : d, y = split.rows ? d : a;
                    if (whole.at(x, y) != parts.at(x, y)) {
                        ADD_FAILURE() << "differs at (" << x << ", " << y << "), " << d - edge << " from the edge";
                        return;
                    }
                }
        }
    }
}

// A frozen edge through a table and a rule, with bordered cells either side
// of it and of their edges: each pane, the cells it finds beside it across
// the edge too, paints as it does when a rule that never applies reaches
// every cell (every cell's look found through the lookups).
TEST(CellPainting, AFrozenEdgeThroughATableAndARulePaintsAsWithLookupsEverywhere) {
    const auto fill_book = [](Book& book) {
        for (int r = 1; r <= 10; ++r)
            for (char c = 'A'; c <= 'H'; c += 2)
                book.set((std::string(1, c) + std::to_string(r)).c_str(), std::to_string(r * 10 + (c - 'A')).c_str());
        book.run("home.borders", R"({"range":"A2:H3","preset":"all","style":"thin"})");
        book.run("home.borders", R"({"range":"A4:H4","preset":"top","style":"thick"})");
        book.run("home.borders", R"({"range":"A7:H7","preset":"top","style":"double"})");
        book.run("home.borders", R"({"range":"D1:D10","preset":"left","style":"mediumDashed"})");
        book.run("home.borders", R"({"range":"F1:F10","preset":"left","style":"thin"})");
        book.run("home.borders", R"({"range":"B6:H8","preset":"inside","style":"thin"})");
        book.run("home.fillColor", R"({"range":"B3:C4","color":"#FFFF00"})");
        book.run("insert.table", R"({"range":"C2:D6","style":"TableStyleMedium2","name":"Edge"})");
        book.run("home.conditionalFormat",
                 R"({"range":"E3:F7","rule":{"type":"expression","formula":"=TRUE",)"
                 R"("style":{"fill":{"pattern":"Solid","fg":{"Rgb":16762830}},"borders":{"top":{"style":"Thick","color":{"Rgb":16711680}},"left":{"style":"Thick","color":{"Rgb":255}}}}}})");
    };
    Book mixed, everywhere;
    fill_book(mixed);
    fill_book(everywhere);
    everywhere.run("home.conditionalFormat",
                   R"({"range":"A1:H10","rule":{"type":"expression","formula":"=FALSE","preset":"greenFill"}})");
    ASSERT_EQ(mixed.sheet().tables.size(), 1u);
    ASSERT_EQ(mixed.sheet().cond_formats.size(), 1u);
    for (const PaneSplit split : {PaneSplit{true, 3}, PaneSplit{false, 3}, PaneSplit{true, 6}, PaneSplit{false, 5}}) {
        SCOPED_TRACE(std::string(split.rows ? "rows" : "columns") + " at " + std::to_string(split.at));
        const toolkit::Image parts = paint_pixels(mixed, 1, split);
        ASSERT_FALSE(parts.pixels.empty());
        EXPECT_TRUE(parts == paint_pixels(everywhere, 1, split));
    }
}

// A merge across a frozen edge is one cell in each pane, placed by that
// pane's own lines: scrolled, each pane shows its part of the whole merge
// (its fill a whole merge tall, its text centred in it), the scrolling
// pane's moved up by the scroll, the frozen strip's where it was.
TEST(CellPainting, AMergeAcrossAFrozenEdgeIsOneCellInEachPane) {
    Book book;
    book.run("home.mergeCells", R"({"range":"B2:C6"})");
    book.set("B2", "Merged");
    book.run("home.fillColor", R"({"range":"B2:C6","color":"#FFE699"})");
    book.run("view.freezePanes", R"({"cell":"A4"})");
    const float scroll = 30;
    const GridLayout layout = grid_metrics_for_zoom(book.sheet(), kPaintView, 0, scroll);
    ASSERT_EQ(layout.frozen_rows, 3u);
    // Plain names, not a structured binding: the lambda below captures them.
    const auto scrolling_rows = visible_scrolling_rows(layout);
    const auto sr0 = scrolling_rows.first, sr1 = scrolling_rows.second;
    const double edge = layout.cell_area.y + layout.frozen_height;
    platform::TestClock clock;
    toolkit::HeadlessWindow window(paint_fonts(), clock, paint_window());
    std::vector<toolkit::Shape> shapes[2];
    for (int pane = 0; pane < 2; ++pane) {
        auto frame = window.run_frame({}, [&](toolkit::Context& ctx) {
            toolkit::Painter painter(ctx, toolkit::LayerId::background(), kPaintView);
            CfStatsCache cache;
            PaneNeighbours around;
            if (pane == 0) around.row_below = sr0;
            else around.row_above = 2;
            if (pane == 0)
                paint_cells(painter.with_clip_rect({0, 0, 900, edge}), layout, book.workbook(), 0, cache, 0, 2, 0, 7,
                            GridColors{}, std::nullopt, {}, around);
            else
                paint_cells(painter.with_clip_rect({0, edge, 900, 400 - edge}), layout, book.workbook(), 0, cache, sr0,
                            sr1, 0, 7, GridColors{}, std::nullopt, {}, around);
        }, false);
        ASSERT_TRUE(frame.ok());
        shapes[pane] = frame->output.shapes.shapes;
    }
    const double height = 5 * row_height(book.sheet(), 1) * layout.scale;
    const double top_in_strip = grid_row_offset(layout, 1);
    double text_y[2] = {};
    for (int pane = 0; pane < 2; ++pane) {
        SCOPED_TRACE(pane == 0 ? "the frozen strip" : "the scrolling pane");
        std::vector<toolkit::Rect> fills;
        for (const auto& shape : shapes[pane])
            if (const auto* r = std::get_if<toolkit::RectShape>(&shape); r && r->fill == toolkit::Color::rgb(0xFFE699))
                fills.push_back(r->rect);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_NEAR(fills[0].height, height, 1e-3);
        EXPECT_NEAR(fills[0].y, top_in_strip - (pane == 0 ? 0 : scroll * layout.scale), 1e-3);
        int texts = 0;
        for (const auto& shape : shapes[pane])
            if (const auto* t = std::get_if<toolkit::TextShape>(&shape); t && t->text == "Merged") {
                ++texts;
                text_y[pane] = t->origin.y;
            }
        EXPECT_EQ(texts, 1);
    }
    EXPECT_NEAR(text_y[0] - text_y[1], scroll * layout.scale, 1e-3);
}

// A merge whose first column is hidden is painted once, by the first cell
// of it the block shows, with its anchor's value and fill.
TEST(CellPainting, AMergeWithItsFirstColumnHiddenIsPaintedOnce) {
    Book book;
    book.run("home.mergeCells", R"({"range":"B2:D3"})");
    book.set("B2", "Merged");
    book.run("home.fillColor", R"({"range":"B2:D3","color":"#FFE699"})");
    book.run("home.hideColumns", R"({"cols":"B:B"})");
    const Painted p = paint(book);
    EXPECT_EQ(p.rects_filled(toolkit::Color::rgb(0xFFE699)).size(), 1u);
    int texts = 0;
    for (const auto& t : p.texts()) texts += t.text == "Merged";
    EXPECT_EQ(texts, 1);
}

TEST(CellPainting, ARepeatCharacterFillsTheCellsRoomAtItsPlace) {
    Book dashes;
    dashes.set("A1", "5").run("home.numberFormat", R"({"code":"*-0"})");
    Painted painted = paint(dashes);
    ASSERT_EQ(painted.texts().size(), 1u);
    const std::string dashed = painted.texts()[0].text;
    EXPECT_TRUE(dashed.ends_with("-5")) << dashed;
    EXPECT_EQ(dashed.find_first_not_of('-'), dashed.size() - 1) << dashed;
    EXPECT_GT(dashed.size(), 6u) << dashed;  // a column of 64 pixels holds many

    // Accounting: "$" then spaces up to the number, so the "$" keeps to the
    // cell's left edge while the number stays right-aligned.
    Book money;
    money.set("A1", "5").run("home.numberFormat", R"j({"code":"_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"??_);_(@_)"})j");
    painted = paint(money);
    ASSERT_EQ(painted.texts().size(), 1u);
    const toolkit::TextShape shown = painted.texts()[0];
    EXPECT_TRUE(shown.text.starts_with(" $   ")) << "[" << shown.text << "]";
    EXPECT_NE(shown.text.find("5.00"), std::string::npos) << shown.text;
    EXPECT_LT(shown.origin.x, grid_col_offset(painted.layout, 0) + 6.0);  // from the left of column A
}

TEST(CellPainting, AnIndexedFormatColourIsThePalettesColour) {
    Book book;
    book.set("A1", "5").run("home.numberFormat", R"({"code":"[Color10]0"})");
    const Painted painted = paint(book);
    const toolkit::TextShape* shown = painted.text("5");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->color, toolkit::Color::rgb(0x008000));
}

TEST(CellPainting, GeneralNumbersTakeTheDigitsTheColumnHasRoomFor) {
    struct Case {
        const char* width;  // sheet units
        const char* shown;
    };
    const Case cases[] = {
        {"64", "1234568"},  // seven digits fit: rounded to them
        {"48", "1E+06"},    // five characters fit
        {"9", "#"},         // narrower than a digit and its margin: one character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Book book;
        book.set("B2", "1234567.891").run("selection.set", R"({"range":"B2"})");
        book.run("home.columnWidth", (std::string(R"({"width":)") + c.width + "}").c_str());
        const Painted p = paint(book);
        ASSERT_EQ(p.texts().size(), 1u);
        EXPECT_EQ(p.texts()[0].text, c.shown);
    }
}

// A number shows "#"s only when it is too long for the room it has where it
// is drawn, as it prints: across its cell level, along its turned line,
// down its cell stacked; filling its cell too, rather than cut at its edge.
// "1 apples and pears" is wider than its 100-pixel column; the first row is
// 120 points tall, the second as the sheet's.
TEST(CellPainting, ANumberShowsHashesOnlyWhenTooLongWhereItIsDrawn) {
    Book book;
    book.run("home.columnWidth", R"({"cols":"A:D","width":100})").run("home.columnWidth", R"({"cols":"E:E","width":20})");
    book.run("home.rowHeight", R"({"rows":"1:1","height":120})");
    const struct {
        const char* cell;
        const char* input;
        int rotation;
        const char* code;
        const char* h = "General";
    } cells[] = {{"A1", "1", 0, R"(0 "apples and pears")"},  {"B1", "1", 90, R"(0 "apples and pears")"},
                 {"C1", "12345", 255, "0"},                  {"D1", "1", 45, R"(0 "apples and pears")"},
                 {"E1", "123456789", 90, "General"},         {"A2", "1", 90, R"(0 "apples and pears")"},
                 {"C2", "12345", 255, "0"},                  {"D2", "1", 0, R"(0 "apples and pears")", "Fill"}};
    for (const auto& c : cells) {
        book.set(c.cell, c.input);
        book.run("home.numberFormat", Json{{"range", c.cell}, {"code", c.code}}.dump().c_str());
        book.run("home.formatCells",
                 Json{{"range", c.cell}, {"style", {{"align", {{"rotation", c.rotation}, {"h", c.h}}}}}}.dump().c_str());
    }
    std::vector<std::string> texts;
    for (const toolkit::TextShape& t : paint(book).texts()) texts.push_back(t.text);
    // "#" stands for a run of "#"s; a stacked text is painted a letter at a time.
    const std::vector<std::string> shown{"#", "1 apples and pears", "1", "2", "3", "4", "5", "1 apples and pears",
                                         "123456789", "#", "#", "#"};
    ASSERT_EQ(texts.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == "#") EXPECT_TRUE(!texts[i].empty() && texts[i].find_first_not_of('#') == std::string::npos) << i << ": " << texts[i];
        else EXPECT_EQ(texts[i], shown[i]) << i;
    }
}

// Shrink to fit draws a level text smaller to fit its cell, as it prints;
// a turned or stacked text keeps its size.
TEST(CellPainting, ShrinkToFitShrinksLevelTextsOnly) {
    Book book;
    const char* heading = "A heading far too long";
    for (const auto& [cell, rotation] : {std::pair{"B2", 0}, std::pair{"C2", 45}, std::pair{"D2", 255}}) {
        book.set(cell, heading);
        book.run("home.formatCells",
                 Json{{"range", cell}, {"style", {{"align", {{"rotation", rotation}, {"shrink", true}}}}}}.dump().c_str());
    }
    book.run("home.rowHeight", R"({"rows":"2:2","height":60})");
    const Painted p = paint(book);
    const double full = p.layout.scale * 11 * 96.0 / 72.0;
    const toolkit::TextShape* level = p.text(heading);
    ASSERT_TRUE(level);
    EXPECT_LT(level->font.size, full * 0.8);
    std::size_t turned = 0, stacked = 0;
    for (const toolkit::TextShape& t : p.texts()) {
        if (t.rotation != 0) {
            ++turned;
            EXPECT_NEAR(t.font.size, full, 1e-6);
        }
        if (t.text == "A" && t.rotation == 0) {
            ++stacked;
            EXPECT_NEAR(t.font.size, full, 1e-6);
        }
    }
    EXPECT_EQ(turned, 1u);
    EXPECT_GE(stacked, 1u);
}

TEST(CellPainting, CheckBoxesShowTheirStateAndTextStaysText) {
    Book book;
    book.run("insert.checkbox", R"({"range":"B2:B4"})").set("B2", "TRUE").set("B4", "yes");
    const Painted p = paint(book);
    const toolkit::Rect b2 = cell_screen_rect(p.layout, book.sheet(), 1, 1);
    const toolkit::Rect b3 = cell_screen_rect(p.layout, book.sheet(), 2, 1);
    const auto ticked = p.rects_filled(toolkit::Color::rgb(0x1A73E8));
    ASSERT_EQ(ticked.size(), 1u);
    EXPECT_NEAR(ticked[0].rect.x + ticked[0].rect.width / 2, b2.x + b2.width / 2, 1e-4);
    EXPECT_NEAR(ticked[0].rect.width, 10.56, 1e-4);  // 11 x 1.2 x 0.8 wide
    bool empty_box = false;
    for (const auto& r : p.rects_filled(toolkit::Color::rgb(0xFFFFFF)))
        empty_box = empty_box || (r.stroke && r.stroke->color == toolkit::Color::rgb(0x6E6E6E) && b3.contains({r.rect.x, r.rect.y}));
    EXPECT_TRUE(empty_box);
    // TRUE draws no text; the text "yes" is not a state and shows as text.
    ASSERT_EQ(p.texts().size(), 1u);
    EXPECT_EQ(p.texts()[0].text, "yes");
}

// The point a shape stands at: a rect's or a line's middle, a text's start
// at the middle of its clip (a text is placed a little above its cell), a
// path's first point.
toolkit::Point shape_point(const toolkit::Shape& shape) {
    if (const auto* r = std::get_if<toolkit::RectShape>(&shape)) return {r->rect.x + r->rect.width / 2, r->rect.y + r->rect.height / 2};
    if (const auto* l = std::get_if<toolkit::LineShape>(&shape)) return {(l->from.x + l->to.x) / 2, (l->from.y + l->to.y) / 2};
    if (const auto* t = std::get_if<toolkit::TextShape>(&shape))
        return {t->origin.x + 1, t->clip ? t->clip->y + t->clip->height / 2 : t->origin.y};
    if (const auto* path = std::get_if<toolkit::PathShape>(&shape); path && !path->commands.empty())
        return path->commands.front().p1;
    // An icon's kept shapes (a filter button's) stand where their first does.
    if (const auto* group = std::get_if<toolkit::ShapeGroup>(&shape); group && group->shapes && !group->shapes->shapes.empty()) {
        const toolkit::Point at = shape_point(group->shapes->shapes.front());
        return {at.x * group->scale, at.y * group->scale};
    }
    return {-1, -1};
}

// A table in one corner and a conditional format in another (its formula
// reading a cell outside its ranges) change the look of their own cells
// alone: every other cell paints as on the same sheet without them, and
// the cells they reach (an empty one, the table's header and total rows, a
// rule's second range) as when a rule that never holds over the whole
// block sends every cell through the lookups. A hidden row and column
// before them move the cells the block shows.
TEST(CellPainting, ATableAndARuleChangeTheirOwnCellsAlone) {
    // C7:D10 stay empty: the total row shifts the cells below the table.
    const auto fill_book = [](Book& book) {
        for (int r = 1; r <= 10; ++r)
            for (char c = 'A'; c <= 'H'; ++c)
                if (!(c == 'E' && r > 5) && !((c == 'C' || c == 'D') && r > 6))
                    book.set((std::string(1, c) + std::to_string(r)).c_str(), std::to_string(r * 10 + (c - 'A')).c_str());
        book.set("D5", "").set("G9", "").set("E3", "a text");
        book.run("home.fillColor", R"({"range":"E2","color":"#FFFF00"})").run("home.borders", R"({"range":"F5","preset":"all"})");
        book.run("insert.checkbox", R"({"range":"E9"})").set("E9", "");
        book.run("home.hideRows", R"({"rows":"2:2"})").run("home.hideColumns", R"({"cols":"B:B"})");
    };
    const auto add_table_and_rule = [](Book& book) {
        book.run("insert.table", R"({"range":"C3:D6","style":"TableStyleMedium2","name":"Corner"})")
            .run("table.totalRow", R"({"table":"Corner","on":true})");
        book.run("home.conditionalFormat",
                 R"({"range":"F8:G9,H3","rule":{"type":"expression","formula":"=$A$1>0","preset":"lightRedFill"}})");
    };
    Book plain, both, everywhere;
    for (Book* book : {&plain, &both, &everywhere}) fill_book(*book);
    add_table_and_rule(both);
    add_table_and_rule(everywhere);
    everywhere.run("home.conditionalFormat",
                   R"({"range":"A1:H10","rule":{"type":"expression","formula":"=FALSE","preset":"greenFill"}})");
    const Sheet& s = both.sheet();
    ASSERT_EQ(s.tables.size(), 1u);
    const Table& table = s.tables[0];
    ASSERT_EQ(table.range.start, (CellRef{2, 2}));
    ASSERT_TRUE(table.totals_row && table.range.end.row > 5);  // below the given range
    const Painted p = paint(both), q = paint(plain);

    EXPECT_TRUE(p.shapes == paint(everywhere).shapes);

    // Outside: the same shapes in the same order as without them.
    std::vector<CellRef> reached;
    for (const RangeRef& range : {table.range, RangeRef{{7, 5}, {8, 6}}, RangeRef{{2, 7}, {2, 7}}})
        for (std::uint32_t r = range.start.row; r <= range.end.row; ++r)
            for (std::uint32_t c = range.start.col; c <= range.end.col; ++c) reached.push_back({r, c});
    const auto outside = [&](const Painted& painted) {
        std::vector<toolkit::Shape> out;
        for (const toolkit::Shape& shape : painted.shapes) {
            const toolkit::Point at = shape_point(shape);
            const bool in = std::any_of(reached.begin(), reached.end(), [&](CellRef c) {
                return cell_screen_rect(painted.layout, s, c.row, c.col).inflated(1.5).contains(at);
            });
            if (!in) out.push_back(shape);
        }
        return out;
    };
    const std::vector<toolkit::Shape> beside = outside(p);
    EXPECT_TRUE(beside == outside(q));
    // The empty check-box cell outside shows its box.
    const toolkit::Rect e9 = cell_screen_rect(p.layout, s, 8, 4);
    EXPECT_TRUE(std::any_of(beside.begin(), beside.end(), [&](const toolkit::Shape& shape) {
        const auto* r = std::get_if<toolkit::RectShape>(&shape);
        return r && r->stroke && r->stroke->color == toolkit::Color::rgb(0x6E6E6E) && e9.contains(shape_point(shape));
    }));
    // Inside: each of the rule's cells, the empty G9 too, takes its fill.
    for (const CellRef c : {CellRef{7, 5}, CellRef{7, 6}, CellRef{8, 5}, CellRef{8, 6}, CellRef{2, 7}}) {
        const toolkit::Rect rect = cell_screen_rect(p.layout, s, c.row, c.col);
        EXPECT_TRUE(std::any_of(p.shapes.begin(), p.shapes.end(), [&](const toolkit::Shape& shape) {
            const auto* r = std::get_if<toolkit::RectShape>(&shape);
            return r && r->fill == toolkit::Color::rgb(0xFFC7CE) && r->rect == rect;
        })) << cell_ref_to_a1(c);
    }
}

TEST(CellPainting, HeaderTextLeavesRoomForItsFilterButtonAndNeverOverflows) {
    Book book;
    book.set("A1", "A long header text").set("B1", "Units").set("A2", "x").set("B2", "1").set("C2", "y");
    book.run("selection.set", R"({"range":"A1"})").run("data.filter", "{}");
    book.run("data.filterBy", R"({"column":"B","values":["1"]})");
    const Painted p = paint(book);
    const toolkit::Rect a1 = cell_screen_rect(p.layout, book.sheet(), 0, 0);
    const toolkit::TextShape* header = p.text("A long header text");
    ASSERT_TRUE(header && header->clip);
    EXPECT_NEAR(header->clip->right(), a1.right() - 0.8 * 16.666666, 1e-4);
    // One button a header cell (an empty one too), the filtered column's
    // marked with a funnel.
    const auto buttons = p.rects_filled(toolkit::Color::rgb(0xFAFAFA));
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].rect, filter_button_rect(p.layout, book.sheet(), 0, 0));
    EXPECT_TRUE(filter_button_at(book.sheet(), 0, 1)->filtered);
    EXPECT_FALSE(filter_button_at(book.sheet(), 0, 0)->filtered);
    EXPECT_FALSE(filter_button_at(book.sheet(), 1, 0));
}

TEST(CellPainting, CentreAcrossSpansTheFollowingEmptyCentredCells) {
    struct Case {
        const char* blocker;  // a value in D2 or nothing
        std::uint32_t last_column;
    };
    for (const Case c : {Case{nullptr, 4}, Case{"x", 2}}) {
        SCOPED_TRACE(c.last_column);
        Book book;
        book.set("C2", "Across");
        if (c.blocker) book.set("D2", c.blocker);
        book.run("home.formatCells", R"({"range":"C2:E2","style":{"align":{"h":"CenterAcross"}}})");
        const Painted p = paint(book);
        const toolkit::TextShape* t = p.text("Across");
        ASSERT_TRUE(t);
        const double left = cell_screen_rect(p.layout, book.sheet(), 1, 2).x;
        const double right = cell_screen_rect(p.layout, book.sheet(), 1, c.last_column).right();
        auto laid = layout_text(*paint_fonts(), t->font, t->text, {});
        ASSERT_TRUE(laid.ok());
        EXPECT_NEAR(t->origin.x + laid->size().width / 2, (left + right) / 2, 1e-4);
    }
}

// A column of the default 64 pixels holds eight digits of Calibri 11, as in
// spreadsheet packages and on paper; nine take the General number's
// scientific form, or "#"s in a fixed format.
TEST(CellPainting, ADefaultColumnShowsEightDigits) {
    const struct {
        const char* cell;
        const char* input;
        const char* code;
        const char* shown;
    } cases[] = {{"A1", "12345678", "General", "12345678"},
                 {"B1", "12345678", "0", "12345678"},
                 {"C1", "123456789", "General", "1.23E+08"},
                 {"D1", "123456789", "0", "########"}};
    Book book;
    for (const auto& c : cases) {
        book.set(c.cell, c.input);
        book.run("home.numberFormat", Json{{"range", c.cell}, {"code", c.code}}.dump().c_str());
    }
    const Painted p = paint(book);
    for (const auto& c : cases) EXPECT_TRUE(p.text(c.shown)) << c.cell << " does not show " << c.shown;
}

// Autofit gives a column the room its widest text takes and the inset on
// each side, no more: the text then stays in its cell (a number shows all
// its digits, a text in runs each run in its size), and a column one unit
// narrower no longer holds it, at the zoom the sheet is shown at.
TEST(CellPainting, AnAutofittedColumnIsTheNarrowestThatHoldsItsText) {
    hand_cell_text_fonts_to_engine(paint_fonts(), "cell", cell_font_family);
    struct Restore {
        ~Restore() { set_cell_text_measure(nullptr); }
    } restore;
    const struct {
        const char* input;
        bool bold;
        const char* markup = nullptr;  // the text formatted in parts, its last run `last`
        const char* last = nullptr;
    } cases[] = {{"Hello", false}, {"WWWWWWW", false}, {"iiiiiiil", false}, {"12345678", false},
                 {"Autofit me", false}, {"Total, bold", true}, {"99999", true},
                 {"1234.5678", false}, {"-0.125", false},
                 {"Big run", false, "<r><rPr><sz val=\"24\"/></rPr><t>Big</t></r><r><t xml:space=\"preserve\"> run</t></r>",
                  " run"}};
    // B2 alone: nothing beside it, so a text too wide runs into C2.
    const auto holds = [](const Book& book, const char* shown) {
        const Painted p = paint(book);
        const toolkit::TextShape* text = p.text(shown);
        return text != nullptr && text->clip &&
               text->clip->right() <= cell_screen_rect(p.layout, book.sheet(), 1, 1).right() + 1e-9;
    };
    for (const auto& c : cases) {
        for (const int zoom : {100, 75, 150}) {
            Book book;
            book.run("view.zoom", Json{{"percent", zoom}}.dump().c_str());
            if (c.markup) book.runs("B2", c.input, c.markup);
            else book.set("B2", c.input);
            if (c.bold) book.run("home.formatCells", R"({"range":"B2","style":{"font":{"bold":true}}})");
            book.run("home.autofitColumnWidth", R"({"cols":"B:B"})");
            const float fitted = book.sheet().cols.at(1).size.value_or(0);
            const char* shown = c.last ? c.last : c.input;
            EXPECT_TRUE(holds(book, shown)) << c.input << " at " << fitted << ", zoom " << zoom;
            book.run("home.columnWidth", Json{{"cols", "B:B"}, {"width", fitted - 1}}.dump().c_str());
            EXPECT_FALSE(holds(book, shown)) << c.input << " at " << fitted - 1 << ", zoom " << zoom;
        }
    }
}

TEST(CellPainting, TurnedTextIsPlacedByItsTurnedBox) {
    Book book;
    book.set("B2", "Up").set("C2", "Down").set("D2", "Slant");
    book.run("home.formatCells", R"({"range":"B2","style":{"align":{"rotation":90}}})");
    book.run("home.formatCells", R"({"range":"C2","style":{"align":{"rotation":-90,"v":"Top"}}})");
    book.run("home.formatCells", R"({"range":"D2","style":{"align":{"rotation":45}}})");
    book.run("selection.set", R"({"range":"B2"})").run("home.rowHeight", R"({"height":60})");
    const Painted p = paint(book);
    const double pad = kCellTextInset * 0.8;
    // Up (counter-clockwise): bottom-aligned, its turned box's bottom at the
    // cell's bottom less the inset; the layout origin is the box's bottom-left.
    const toolkit::TextShape* up = p.text("Up");
    ASSERT_TRUE(up);
    const toolkit::Rect b2 = cell_screen_rect(p.layout, book.sheet(), 1, 1);
    EXPECT_NEAR(up->rotation, -std::numbers::pi / 2, 1e-6);
    EXPECT_NEAR(up->origin.y, b2.bottom() - pad, 1e-4);
    EXPECT_NEAR(up->origin.x, b2.x + pad, 1e-4);
    // Down (clockwise), top-aligned: the box's top at the top plus the inset,
    // which for a clockwise quarter turn is the layout origin.
    const toolkit::TextShape* down = p.text("Down");
    ASSERT_TRUE(down);
    const toolkit::Rect c2 = cell_screen_rect(p.layout, book.sheet(), 1, 2);
    EXPECT_NEAR(down->rotation, std::numbers::pi / 2, 1e-6);
    EXPECT_NEAR(down->origin.y, c2.y + pad, 1e-4);
    const toolkit::TextShape* slant = p.text("Slant");
    ASSERT_TRUE(slant && slant->clip);
    EXPECT_NEAR(slant->rotation, -std::numbers::pi / 4, 1e-6);
    EXPECT_LE(slant->clip->right(), cell_screen_rect(p.layout, book.sheet(), 1, 3).right());
}

// A rule's icon keeps its room at the cell's left from a turned text as
// from a level one: the turned block, on one line or wrapped, starts past
// the icon, and a wrapped level text's lines end inside the cell.
TEST(CellPainting, TurnedAndWrappedTextsLeaveTheIconItsRoom) {
    Book book;
    book.set("B2", "1").set("B3", "2").set("B4", "3");
    book.run("selection.set", R"({"range":"B2:B4"})").run("home.numberFormat", R"({"code":"0\" apples and pears\""})");
    // Tall enough for B2's number to stand whole; B3's wrapped lines, shorter
    // than the length they may take, fit beside the icon once turned.
    book.run("home.rowHeight", R"({"height":120})").run("home.columnWidth", R"({"width":100})");
    book.run("home.conditionalFormat", R"({"range":"B2:B4","rule":{"type":"iconSet"}})");
    book.run("home.formatCells", R"({"range":"B2","style":{"align":{"rotation":90,"h":"Left"}}})");
    book.run("home.formatCells", R"({"range":"B3","style":{"align":{"rotation":45,"h":"Left","wrap":true}}})");
    book.run("home.formatCells", R"({"range":"B4","style":{"align":{"h":"Left","wrap":true}}})");
    const Painted p = paint(book);
    auto fonts = paint_fonts();
    std::vector<toolkit::CircleShape> icons;
    for (const auto& s : p.shapes)
        if (const auto* c = std::get_if<toolkit::CircleShape>(&s); c && c->fill) icons.push_back(*c);
    ASSERT_EQ(icons.size(), 3u);
    const double inset = kCellTextInset * p.layout.scale;
    for (std::uint32_t i = 0; i < 3; ++i) {
        const std::string text = std::to_string(i + 1) + " apples and pears";
        const toolkit::TextShape* shape = p.text(text);
        ASSERT_TRUE(shape) << text;
        const toolkit::Rect cell = cell_screen_rect(p.layout, book.sheet(), i + 1, 1);
        ASSERT_TRUE(cell.contains(icons[i].center)) << text;
        const toolkit::Size box = toolkit::layout_text(*fonts, shape->font, shape->text, shape->layout)->size();
        const double cs = std::cos(shape->rotation), sn = std::sin(shape->rotation);
        double lo_x = 1e300, hi_x = -1e300;
        for (const toolkit::Point c : {toolkit::Point{0, 0}, toolkit::Point{box.width, 0},
                                       toolkit::Point{box.width, box.height}, toolkit::Point{0, box.height}}) {
            lo_x = std::min(lo_x, shape->origin.x + c.x * cs - c.y * sn);
            hi_x = std::max(hi_x, shape->origin.x + c.x * cs - c.y * sn);
        }
        // A level text's lines stand in a box as wide as its wrap width.
        if (shape->layout.wrap && shape->rotation == 0) hi_x = std::max(hi_x, shape->origin.x + shape->layout.max_width);
        EXPECT_GE(lo_x, icons[i].center.x + icons[i].radius) << text;
        EXPECT_LE(hi_x, cell.right() - inset + 1e-6) << text;
    }
}

// A turned text on one line runs over its empty neighbours as far as its
// turned box needs, as a level text does; not into a cell that holds
// something, and not when it wraps or stands stacked.
TEST(CellPainting, TurnedTextRunsOverEmptyNeighboursOnOneLine) {
    Book book;
    const char* text = "a text far longer than its column is wide";
    book.set("B2", text).set("B4", text).set("B6", text).set("C6", "x").set("B8", text);
    book.run("home.formatCells", R"({"range":"B2:B6","style":{"align":{"rotation":45}}})");
    book.run("home.formatCells", R"({"range":"B4","style":{"align":{"wrap":true}}})");
    book.run("home.formatCells", R"({"range":"B8","style":{"align":{"rotation":255}}})");
    const Painted p = paint(book);
    auto fonts = paint_fonts();
    for (const auto& [row, runs_over] : {std::pair{1u, true}, std::pair{3u, false}, std::pair{5u, false}, std::pair{7u, false}}) {
        const toolkit::Rect cell = cell_screen_rect(p.layout, book.sheet(), row, 1);
        // The first shape drawn in the cell's row: the text, or its first letter.
        std::optional<toolkit::TextShape> shown;
        for (const toolkit::TextShape& t : p.texts())
            if (t.clip && t.clip->y == cell.y && t.text != "x") {
                shown = t;
                break;
            }
        ASSERT_TRUE(shown && shown->clip) << row;
        EXPECT_DOUBLE_EQ(shown->clip->x, cell.x) << row;
        if (!runs_over) {
            EXPECT_DOUBLE_EQ(shown->clip->right(), cell.right()) << row;
            continue;
        }
        // Its turned box's right, a quarter and an eighth up.
        const toolkit::Size box = toolkit::layout_text(*fonts, shown->font, shown->text, shown->layout)->size();
        const double right = shown->origin.x + box.width * std::cos(shown->rotation) - box.height * std::sin(shown->rotation);
        EXPECT_GT(shown->clip->right(), cell.right() + cell.width) << row;
        EXPECT_GE(shown->clip->right(), right) << row;
    }
}

// A turned text's box sits across its cell as its level self would: a
// General number at the right, a General text at the left, centred and
// right-aligned text where they say.
TEST(CellPainting, TurnedTextSitsByItsAlignment) {
    Book book;
    book.set("B2", "12345").set("C2", "Text").set("D2", "Mid").set("E2", "Edge");
    book.run("home.formatCells", R"({"range":"B2:E2","style":{"align":{"rotation":90}}})");
    book.run("home.formatCells", R"({"range":"D2","style":{"align":{"h":"Center"}}})");
    book.run("home.formatCells", R"({"range":"E2","style":{"align":{"h":"Right"}}})");
    book.run("selection.set", R"({"range":"B2"})").run("home.rowHeight", R"({"height":60})");
    const Painted p = paint(book);
    auto fonts = paint_fonts();
    const double pad = kCellTextInset * p.layout.scale;
    enum Side { Left, Centre, Right };
    for (const auto& [text, col, side] : {std::tuple{"12345", 1u, Right}, std::tuple{"Text", 2u, Left},
                                          std::tuple{"Mid", 3u, Centre}, std::tuple{"Edge", 4u, Right}}) {
        const toolkit::TextShape* shape = p.text(text);
        ASSERT_TRUE(shape) << text;
        const toolkit::Rect cell = cell_screen_rect(p.layout, book.sheet(), 1, col);
        // Turned a quarter up, the box runs from the layout origin as wide
        // as the level text is tall.
        const double across = toolkit::layout_text(*fonts, shape->font, shape->text, shape->layout)->size().height;
        const double left = shape->origin.x, right = left + across;
        const double shown = side == Left ? left - cell.x - pad : side == Right ? right - cell.right() + pad
                                                                                  : (left + right - cell.x - cell.right()) / 2;
        EXPECT_NEAR(shown, 0, 1e-4) << text;
    }
}

// A superscript run is drawn smaller and raised, a subscript one smaller and
// lowered, both against the line's baseline the level runs stand on.
TEST(CellPainting, SuperscriptAndSubscriptRunsStandOffTheBaseline) {
    Book book;
    book.runs("B2", "x2 H2O", "<r><t>x</t></r><r><rPr><vertAlign val=\"superscript\"/></rPr><t>2</t></r>"
                             "<r><t xml:space=\"preserve\"> H</t></r><r><rPr><vertAlign val=\"subscript\"/></rPr><t>2</t></r>"
                             "<r><t>O</t></r>");
    const Painted p = paint(book);
    const toolkit::TextShape* x = p.text("x");
    const toolkit::TextShape* h = p.text(" H");
    ASSERT_TRUE(x && h);
    std::vector<const toolkit::TextShape*> twos;
    for (const auto& s : p.shapes)
        if (const auto* t = std::get_if<toolkit::TextShape>(&s); t && t->text == "2") twos.push_back(t);
    ASSERT_EQ(twos.size(), 2u);
    const toolkit::TextShape &up = *twos[0], &down = *twos[1];
    EXPECT_NEAR(up.font.size, x->font.size * 2 / 3, 1e-5);
    EXPECT_NEAR(down.font.size, x->font.size * 2 / 3, 1e-5);
    EXPECT_DOUBLE_EQ(x->origin.y, h->origin.y);  // the level runs share a top
    // Baselines from the tops by the layouts' own ascents.
    auto fonts = paint_fonts();
    const auto baseline = [&](const toolkit::TextShape& t) {
        return t.origin.y + toolkit::layout_text(*fonts, t.font, t.text).value().lines()[0].baseline;
    };
    const double line = baseline(*x), em = x->font.size;
    EXPECT_NEAR(line - baseline(up), em * 0.8 / 3, 1e-5);
    EXPECT_NEAR(baseline(down) - line, em * 0.15, 1e-5);
    EXPECT_GT(up.origin.x, x->origin.x);
    EXPECT_GT(h->origin.x, up.origin.x);
}

// Turned and stacked texts formatted in parts keep their runs: a turned
// line's runs follow one another along the turned direction, in their own
// fonts; stacked letters stand one under another, each in its run's font.
TEST(CellPainting, TurnedAndStackedTextsKeepTheirRuns) {
    Book book;
    const char* markup = "<r><rPr><b/><color rgb=\"FFC00000\"/></rPr><t>Bold</t></r><r><t xml:space=\"preserve\"> plain</t></r>";
    book.runs("B2", "Bold plain", markup);
    book.run("home.formatCells", R"({"range":"B2","style":{"align":{"rotation":90}}})");
    book.run("home.formatCells", R"({"range":"C2","style":{"align":{"rotation":45}}})");
    book.run("home.formatCells", R"({"range":"D2","style":{"align":{"rotation":255}}})");
    book.set("C2", "Bold plain").set("D2", "Bold plain");
    book.run("selection.set", R"({"range":"B2"})").run("home.rowHeight", R"({"height":200})");
    const Painted p = paint(book);
    const toolkit::Color red = toolkit::Color::rgb(0xC00000);
    for (const int col : {1, 2}) {
        const toolkit::Rect cell = cell_screen_rect(p.layout, book.sheet(), 1, static_cast<std::uint32_t>(col));
        const toolkit::TextShape *bold = nullptr, *plain = nullptr;
        for (const auto& s : p.shapes)
            if (const auto* t = std::get_if<toolkit::TextShape>(&s); t && cell.contains(t->origin)) {
                if (t->text == "Bold") bold = t;
                if (t->text == " plain") plain = t;
            }
        ASSERT_TRUE(bold && plain) << col;
        const double angle = col == 1 ? -std::numbers::pi / 2 : -std::numbers::pi / 4;
        EXPECT_NEAR(bold->rotation, angle, 1e-6);
        EXPECT_NEAR(plain->rotation, angle, 1e-6);
        EXPECT_EQ(bold->color, red);
        EXPECT_NE(bold->font.family, plain->font.family);  // bold, and the plain run not
        // The plain run starts where the bold one ends, along the turn.
        const double w = toolkit::layout_text(*paint_fonts(), bold->font, "Bold").value().size().width;
        EXPECT_NEAR(plain->origin.x - bold->origin.x, w * std::cos(angle), 1.0) << col;
        EXPECT_NEAR(plain->origin.y - bold->origin.y, w * std::sin(angle), 1.0) << col;
    }
    // Stacked: ten letters (the space among them), each under the one before.
    const toolkit::Rect d2 = cell_screen_rect(p.layout, book.sheet(), 1, 3);
    std::vector<toolkit::TextShape> letters;
    for (const toolkit::TextShape& t : p.texts())
        if (d2.contains(t.origin)) letters.push_back(t);
    ASSERT_EQ(letters.size(), 10u);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        EXPECT_EQ(letters[i].text, std::string(1, "Bold plain"[i]));
        EXPECT_EQ(letters[i].rotation, 0);
        EXPECT_EQ(letters[i].color == red, i < 4) << i;
        if (i > 0) {
            EXPECT_GT(letters[i].origin.y, letters[i - 1].origin.y);
        }
    }
    EXPECT_NE(letters[0].font.family, letters[5].font.family);
}

// A cell all in superscript or subscript (its font, no runs) is drawn as a
// run of that kind is: two thirds of the size, its baseline off the line
// the cell's full-size text stands on; a number too.
TEST(CellPainting, CellsInSuperscriptOrSubscriptStandOffTheBaseline) {
    Book book;
    book.set("B2", "Lv").set("C2", "Up").set("D2", "Dn").set("E2", "42");
    book.run("home.superscript", R"({"range":"C2","on":true})").run("home.subscript", R"({"range":"D2","on":true})");
    book.run("home.superscript", R"({"range":"E2","on":true})");
    const Painted p = paint(book);
    const toolkit::TextShape *level = p.text("Lv"), *up = p.text("Up"), *down = p.text("Dn"), *number = p.text("42");
    ASSERT_TRUE(level && up && down && number);
    auto fonts = paint_fonts();
    const auto baseline = [&](const toolkit::TextShape& t) {
        return t.origin.y + toolkit::layout_text(*fonts, t.font, t.text).value().lines()[0].baseline;
    };
    const double em = level->font.size, line = baseline(*level);
    for (const toolkit::TextShape* t : {up, down, number}) EXPECT_NEAR(t->font.size, em * 2 / 3, 1e-5) << t->text;
    EXPECT_NEAR(line - baseline(*up), em * 0.8 / 3, 1e-5);
    EXPECT_NEAR(line - baseline(*number), em * 0.8 / 3, 1e-5);
    EXPECT_NEAR(baseline(*down) - line, em * 0.15, 1e-5);
}

// Underline and strike-through turn with a turned text: a quarter turn's
// underline stands upright beside the letters, a slanted text's runs at its
// slant, each as long as the text and inside its cell.
TEST(CellPainting, TurnedTextsKeepTheirUnderlineAndStrikeThrough) {
    Book book;
    book.set("B2", "Upward").set("C2", "Slant");
    book.run("home.formatCells", R"({"range":"B2","style":{"align":{"rotation":90}}})");
    book.run("home.formatCells", R"({"range":"C2","style":{"align":{"rotation":45}}})");
    book.run("home.underline", R"({"range":"B2","on":true})").run("home.strikethrough", R"({"range":"C2","on":true})");
    book.run("selection.set", R"({"range":"B2"})").run("home.rowHeight", R"({"height":80})");
    const Painted p = paint(book);
    auto fonts = paint_fonts();
    struct Case {
        const char* text;
        std::uint32_t col;
        double angle;
    };
    for (const Case& c : {Case{"Upward", 1, -std::numbers::pi / 2}, Case{"Slant", 2, -std::numbers::pi / 4}}) {
        const toolkit::TextShape* t = p.text(c.text);
        ASSERT_TRUE(t) << c.text;
        const double width = toolkit::layout_text(*fonts, t->font, c.text).value().size().width;
        const toolkit::Rect cell = cell_screen_rect(p.layout, book.sheet(), 1, c.col);
        std::vector<toolkit::LineShape> along;
        for (const auto& s : p.shapes)
            if (const auto* l = std::get_if<toolkit::LineShape>(&s);
                l && cell.inflated(0.5).contains(l->from) && cell.inflated(0.5).contains(l->to) &&
                std::abs(l->to.x - l->from.x - width * std::cos(c.angle)) < 1e-3 &&
                std::abs(l->to.y - l->from.y - width * std::sin(c.angle)) < 1e-3)
                along.push_back(*l);
        EXPECT_EQ(along.size(), 1u) << c.text;
    }
}

// A text on one line runs on over its line feeds, level or turned, in its
// runs too: the feeds are not drawn and take no room. Wrapped, the text
// keeps them for its lines.
TEST(CellPainting, AnUnwrappedTextRunsOnOverItsLineFeeds) {
    Book book;
    book.set("B2", "ab\ncd").set("B3", "ef\r\ngh").set("C2", "ij\nkl").set("E2", "mn\nop");
    book.runs("D2", "Bo\nld", "<r><rPr><b/></rPr><t xml:space=\"preserve\">Bo\n</t></r><r><t>ld</t></r>");
    book.run("home.formatCells", R"({"range":"C2","style":{"align":{"rotation":45}}})");
    // Typing a line feed turns wrapping on; these cells have it off again.
    book.run("home.formatCells", R"({"range":"B2:D3","style":{"align":{"wrap":false}}})");
    book.run("home.formatCells", R"({"range":"E2","style":{"align":{"wrap":true}}})");
    book.run("selection.set", R"({"range":"B2"})").run("home.rowHeight", R"({"height":60})");
    const Painted p = paint(book);
    for (const char* text : {"abcd", "efgh", "ijkl", "Bo", "ld", "mn\nop"}) EXPECT_TRUE(p.text(text)) << text;
    const toolkit::TextShape *turned = p.text("ijkl"), *bold = p.text("Bo"), *plain = p.text("ld");
    ASSERT_TRUE(turned && bold && plain);
    EXPECT_NE(turned->rotation, 0);
    const double w = toolkit::layout_text(*paint_fonts(), bold->font, "Bo").value().size().width;
    EXPECT_NEAR(plain->origin.x, bold->origin.x + w, 0.5);
}

// A right-to-left sheet mirrors its columns, not the texts in them: once
// the painted cells are mirrored as the grid shows them, a text in runs
// still reads in order, level, wrapped or turned, and stays in its cell; a
// wrapped text's lines each start at the cell's right, as the page prints
// them; stacked columns keep their order.
TEST(CellPainting, ARightToLeftSheetMirrorsItsColumnsNotItsTexts) {
    Book book;
    book.runs("B2", "Bold plain", "<r><rPr><b/></rPr><t>Bold</t></r><r><t xml:space=\"preserve\"> plain</t></r>");
    book.set("C2", "Bold plain").set("D2", "Bold plain").set("E2", "a wrapped text of some short and longer words");
    book.run("home.formatCells", R"({"range":"C2","style":{"align":{"wrap":true}}})");
    book.run("home.formatCells", R"({"range":"E2","style":{"align":{"wrap":true}}})");
    book.set("F2", "ab\ncd").run("home.formatCells", R"({"range":"F2","style":{"align":{"rotation":255}}})");
    book.run("home.formatCells", R"({"range":"D2","style":{"align":{"rotation":45}}})");
    book.run("selection.set", R"({"range":"B2:D2"})").run("home.columnWidth", R"({"width":160})");
    book.run("home.rowHeight", R"({"height":80})").run("view.rightToLeft", R"({"on":true})");
    Painted p = paint(book);
    auto fonts = paint_fonts();
    const double sum = 2 * kPaintView.x + kPaintView.width;
    for (toolkit::Shape& shape : p.shapes) toolkit::mirror_horizontally(shape, sum, *fonts);
    std::vector<toolkit::TextShape> bolds, plains;
    for (const toolkit::TextShape& t : p.texts()) {
        if (t.text == "Bold") bolds.push_back(t);
        if (t.text == " plain") plains.push_back(t);
    }
    ASSERT_EQ(bolds.size(), 3u);
    ASSERT_EQ(plains.size(), 3u);
    const double bold_width = toolkit::layout_text(*fonts, bolds[0].font, "Bold").value().size().width;
    const double plain_width = toolkit::layout_text(*fonts, plains[0].font, " plain").value().size().width;
    for (std::size_t i = 0; i < 3; ++i) {
        const toolkit::Rect laid = cell_screen_rect(p.layout, book.sheet(), 1, static_cast<std::uint32_t>(i + 1));
        const toolkit::Rect shown{sum - laid.right(), laid.y, laid.width, laid.height};
        const double angle = i == 2 ? -std::numbers::pi / 4 : 0.0;
        EXPECT_NEAR(plains[i].origin.x - bolds[i].origin.x, bold_width * std::cos(angle), 1.0) << i;
        EXPECT_NEAR(plains[i].origin.y - bolds[i].origin.y, bold_width * std::sin(angle), 1.0) << i;
        if (i < 2) {
            EXPECT_GE(bolds[i].origin.x, shown.x) << i;
            EXPECT_LE(plains[i].origin.x + plain_width, shown.right()) << i;
        }
    }
    const toolkit::TextShape* wrapped = p.text("a wrapped text of some short and longer words");
    ASSERT_TRUE(wrapped);
    const toolkit::Rect e2 = cell_screen_rect(p.layout, book.sheet(), 1, 4);
    const double shown_right = sum - e2.x - kCellTextInset * p.layout.scale;
    const auto laid = toolkit::layout_text(*fonts, wrapped->font, wrapped->text, wrapped->layout).value();
    ASSERT_GE(laid.lines().size(), 2u);
    for (const toolkit::TextLine& line : laid.lines())
        EXPECT_NEAR(wrapped->origin.x + line.x + line.width, shown_right, 0.5) << line.width;
    // Stacked: the first column still at the left.
    const toolkit::TextShape *a = p.text("a"), *c = p.text("c");
    ASSERT_TRUE(a && c);
    EXPECT_GT(c->origin.x, a->origin.x + a->font.size / 2);
}

// How far the face of a text shape's font reaches above and below its
// baseline.
std::pair<double, double> face_reach(toolkit::FontSet& fonts, const toolkit::FontRequest& font) {
    const toolkit::FontMetrics m =
        fonts.metrics(fonts.match_face(fonts.find_family(font.family).value_or(0), font.weight, font.italic), font.size);
    return {m.ascent, m.descent};
}

// The lines of a plain wrapped text as drawn in its cell, their step, and
// whether each one's letters stand within the cell's rows.
struct DrawnLines {
    std::size_t count = 0;
    double step = 0, natural = 0, top = 0;
    bool all_whole = true;
};
DrawnLines drawn_lines(const Painted& p, const Book& book, const std::string& text, std::uint32_t row,
                       std::uint32_t col) {
    auto fonts = paint_fonts();
    DrawnLines out;
    const toolkit::Rect cell = cell_screen_rect(p.layout, book.sheet(), row, col);
    for (const toolkit::TextShape& t : p.texts()) {
        if (t.text != text || !cell.contains({t.origin.x + 1, t.origin.y + 1})) continue;
        const auto laid = toolkit::layout_text(*fonts, t.font, t.text, t.layout).value();
        const auto [ascent, descent] = face_reach(*fonts, t.font);
        out.count = laid.lines().size();
        out.natural = toolkit::layout_text(*fonts, t.font, "x").value().size().height;
        out.top = t.origin.y - cell.y;
        if (out.count > 1) out.step = laid.lines()[1].baseline - laid.lines()[0].baseline;
        for (const toolkit::TextLine& line : laid.lines()) {
            const double baseline = t.origin.y + line.baseline;
            out.all_whole = out.all_whole && baseline - ascent >= cell.y && baseline + descent <= cell.bottom();
        }
    }
    return out;
}

// Seven wrapped lines in a row Calc fits them to (79.85 points, 106.47
// pixels: 11.2 points a line of 11-point text, and 1.45) all show whole,
// plain or in runs, aligned at the bottom or the top: they stand closer than
// their font's line height, as on paper (a step of the line height ran the
// last line out of the row). A taller row keeps the line height; in a row
// too low for the lines even at their closest they keep it too and show
// from the top, whatever the alignment.
TEST(CellPainting, WrappedLinesStandCloserInARowFittedToThem) {
    Book book;
    const char* const plain = "red fox jam hat cow pen ink";
    book.run("selection.set", R"({"range":"B2:D4"})").run("home.columnWidth", R"({"width":40})");
    book.set("B2", plain).set("C2", "ash elm fig oak yew bay gum").set("B3", plain).set("B4", plain);
    book.runs("D2", "one two six ten bag cup elk",
              "<r><rPr><b/></rPr><t>one</t></r><r><t xml:space=\"preserve\"> two six ten bag cup elk</t></r>");
    book.run("home.formatCells", R"({"range":"B2:D4","style":{"align":{"wrap":true}}})");
    book.run("home.formatCells", R"({"range":"C2","style":{"align":{"v":"Top"}}})");
    book.run("home.rowHeight", R"({"rows":"2:2","height":106.47})");
    book.run("home.rowHeight", R"({"rows":"3:3","height":160})");
    book.run("home.rowHeight", R"({"rows":"4:4","height":60})");
    const Painted p = paint(book);
    auto fonts = paint_fonts();
    const auto lines_of = [&](const std::string& text, std::uint32_t row, std::uint32_t col) {
        return drawn_lines(p, book, text, row, col);
    };
    for (const auto& [text, col] : {std::pair{plain, 1u}, std::pair{"ash elm fig oak yew bay gum", 2u}}) {
        const DrawnLines fitted = lines_of(text, 1, col);
        ASSERT_EQ(fitted.count, 7u) << text;
        EXPECT_TRUE(fitted.all_whole) << text;
        EXPECT_LT(fitted.step, fitted.natural - 2) << text;
    }
    const DrawnLines tall = lines_of(plain, 2, 1);
    ASSERT_EQ(tall.count, 7u);
    EXPECT_NEAR(tall.step, tall.natural, 1e-9);
    const DrawnLines low = lines_of(plain, 3, 1);
    ASSERT_EQ(low.count, 7u);
    EXPECT_NEAR(low.step, low.natural, 1e-9);
    EXPECT_NEAR(low.top, 1.5 * p.layout.scale, 1e-9);
    // In runs: the first run's line and the last's within the row too.
    const toolkit::Rect d2 = cell_screen_rect(p.layout, book.sheet(), 1, 3);
    const toolkit::TextShape *first = p.text("one"), *last = p.text("elk");
    ASSERT_TRUE(first && last);
    for (const toolkit::TextShape* run : {first, last}) {
        const auto [ascent, descent] = face_reach(*fonts, run->font);
        EXPECT_GE(run->origin.y, d2.y) << run->text;
        EXPECT_LE(run->origin.y + ascent + descent, d2.bottom()) << run->text;
    }
}

// The row fit wraps an indented text in the room its indent leaves, as the
// grid draws it: the fitted row holds every line, left or right aligned
// (the fit broke it in the whole column's room, a line or more too few).
TEST(CellPainting, AFittedRowHoldsEveryLineOfAnIndentedText) {
    hand_cell_text_fonts_to_engine(paint_fonts(), "cell", cell_font_family);
    struct Restore {
        ~Restore() { set_cell_text_measure(nullptr); }
    } restore;
    const char* const text = "one two six ten bag cup elk fig oak yew ash elm gum bay";
    for (const char* const h : {"Left", "Right"}) {
        Book book;
        book.run("selection.set", R"({"range":"B2:B3"})").run("home.columnWidth", R"({"width":100})");
        book.set("B2", text).set("B3", text);
        book.run("home.formatCells",
                 Json{{"range", "B2"}, {"style", {{"align", {{"wrap", true}, {"indent", 4}, {"h", h}}}}}}.dump().c_str());
        book.run("home.formatCells", R"({"range":"B3","style":{"align":{"wrap":true}}})");
        book.run("home.autofitRowHeight", R"({"rows":"2:3"})");
        const Painted p = paint(book);
        const DrawnLines indented = drawn_lines(p, book, text, 1, 1), plain = drawn_lines(p, book, text, 2, 1);
        ASSERT_GT(indented.count, plain.count) << h;
        EXPECT_TRUE(indented.all_whole) << h << ": " << indented.count << " lines in "
                                        << book.sheet().rows.at(1).size.value_or(0);
        EXPECT_TRUE(plain.all_whole) << h;
    }
}

// A wrapped turned text shows all its lines, one beside the next across the
// turn, in runs too. Where the cell has room for it, the block of lines
// turned stays inside the cell whole (the first line's far end not cut off
// at the top, nor the last's at the side); where no line length lets it,
// the lines are as long as a lone line's rise allows, not cut into letters.
TEST(CellPainting, AWrappedTurnedTextShowsAllItsLines) {
    Book book;
    book.set("B2", "one two three four five six seven");
    book.runs("C2", "Bold plain words here", "<r><rPr><b/></rPr><t>Bold</t></r><r><t xml:space=\"preserve\"> plain words here</t></r>");
    book.set("D4", "Turned and wrapped over lines").set("E4", "Turned down and wrapped too");
    book.run("home.formatCells", R"({"range":"B2:C2","style":{"align":{"rotation":45,"wrap":true}}})");
    book.run("home.formatCells", R"({"range":"D4","style":{"align":{"rotation":45,"wrap":true}}})");
    book.run("home.formatCells", R"({"range":"E4","style":{"align":{"rotation":-45,"wrap":true}}})");
    book.run("selection.set", R"({"range":"B2"})").run("home.rowHeight", R"({"height":40})");
    book.run("selection.set", R"({"range":"D4"})").run("home.rowHeight", R"({"height":120})");
    book.run("selection.set", R"({"range":"D4:E4"})").run("home.columnWidth", R"({"width":145})");
    const Painted p = paint(book);
    auto fonts = paint_fonts();
    const double angle = -std::numbers::pi / 4;

    const toolkit::TextShape* plain = p.text("one two three four five six seven");
    ASSERT_TRUE(plain);
    const toolkit::Rect b2 = cell_screen_rect(p.layout, book.sheet(), 1, 1);
    const double inset = kCellTextInset * p.layout.scale;
    EXPECT_TRUE(plain->layout.wrap);
    EXPECT_NEAR(plain->layout.max_width, (b2.height - 2 * inset) / std::sin(std::numbers::pi / 4), 1e-6);
    const auto laid = toolkit::layout_text(*fonts, plain->font, plain->text, plain->layout).value();
    EXPECT_GE(laid.lines().size(), 3u);
    for (const toolkit::TextLine& line : laid.lines()) EXPECT_LE(line.width, plain->layout.max_width + 0.5);

    for (const auto& [text, col] : {std::pair{"Turned and wrapped over lines", 3u}, std::pair{"Turned down and wrapped too", 4u}}) {
        const toolkit::TextShape* shape = p.text(text);
        ASSERT_TRUE(shape) << text;
        const toolkit::Rect cell = cell_screen_rect(p.layout, book.sheet(), 3, col);
        const toolkit::Size box = toolkit::layout_text(*fonts, shape->font, shape->text, shape->layout)->size();
        EXPECT_GT(box.height, shape->font.size * 1.5) << text << ": more than one line";
        const double cs = std::cos(shape->rotation), sn = std::sin(shape->rotation);
        for (const toolkit::Point c : {toolkit::Point{0, 0}, toolkit::Point{box.width, 0}, toolkit::Point{box.width, box.height},
                                       toolkit::Point{0, box.height}}) {
            const double x = shape->origin.x + c.x * cs - c.y * sn, y = shape->origin.y + c.x * sn + c.y * cs;
            EXPECT_GE(x, cell.x - 1e-6) << text;
            EXPECT_LE(x, cell.right() + 1e-6) << text;
            EXPECT_GE(y, cell.y - 1e-6) << text;
            EXPECT_LE(y, cell.bottom() + 1e-6) << text;
        }
    }

    // The runs: a second line starts beside the first, a line's height
    // across the turn, none along it.
    const toolkit::TextShape* bold = p.text("Bold");
    ASSERT_TRUE(bold);
    bool second_line = false;
    for (const toolkit::TextShape& t : p.texts()) {
        if (t.text == plain->text || t.text.starts_with("Turned")) continue;
        const double dx = t.origin.x - bold->origin.x, dy = t.origin.y - bold->origin.y;
        const double along = dx * std::cos(angle) + dy * std::sin(angle), across = -dx * std::sin(angle) + dy * std::cos(angle);
        EXPECT_NEAR(t.rotation, angle, 1e-6);
        if (std::abs(along) < 0.5 && across > bold->font.size) second_line = true;
    }
    EXPECT_TRUE(second_line);
}

// A wrapped turned text fitted once paints the same the next frame, in its
// runs too; once its row is taller, as a window new to it paints it.
TEST(CellPainting, AWrappedTurnedTextPaintsAlikeFromFrameToFrame) {
    Book book;
    book.set("B2", "one two three four five six seven");
    book.runs("C2", "Bold plain words here", "<r><rPr><b/></rPr><t>Bold</t></r><r><t xml:space=\"preserve\"> plain words here</t></r>");
    book.run("home.formatCells", R"({"range":"B2:C2","style":{"align":{"rotation":45,"wrap":true}}})");
    book.run("selection.set", R"({"range":"B2"})").run("home.rowHeight", R"({"height":40})");
    platform::TestClock clock;
    toolkit::HeadlessWindow window(paint_fonts(), clock, paint_window());
    const Painted first = paint_in(window, book);
    ASSERT_TRUE(first.text("one two three four five six seven") && first.text("Bold"));
    EXPECT_EQ(paint_in(window, book).shapes, first.shapes);
    book.run("home.rowHeight", R"({"height":90})");
    const Painted taller = paint_in(window, book);
    ASSERT_TRUE(taller.text("one two three four five six seven"));
    EXPECT_NE(taller.text("one two three four five six seven")->layout.max_width,
              first.text("one two three four five six seven")->layout.max_width);
    EXPECT_EQ(taller.shapes, paint(book).shapes);
}

// A line feed in stacked text starts a new column of letters to the right
// of the first, from the cell's top again; the feed itself is no letter.
TEST(CellPainting, StackedTextStartsAColumnAtALineFeed) {
    Book book;
    book.set("B2", "ab\ncd");
    book.run("home.formatCells", R"({"range":"B2","style":{"align":{"rotation":255}}})");
    book.run("selection.set", R"({"range":"B2"})").run("home.rowHeight", R"({"height":80})");
    const Painted p = paint(book);
    const toolkit::TextShape *a = p.text("a"), *b = p.text("b"), *c = p.text("c"), *d = p.text("d");
    ASSERT_TRUE(a && b && c && d);
    for (const toolkit::TextShape& t : p.texts()) EXPECT_EQ(t.text.find('\n'), std::string::npos);
    EXPECT_DOUBLE_EQ(a->origin.y, c->origin.y);
    EXPECT_DOUBLE_EQ(b->origin.y, d->origin.y);
    EXPECT_GT(b->origin.y, a->origin.y);
    EXPECT_GT(c->origin.x, a->origin.x + a->font.size / 2);
    // The two columns together centred across the cell.
    const toolkit::Rect cell = cell_screen_rect(p.layout, book.sheet(), 1, 1);
    EXPECT_LT(a->origin.x, cell.x + cell.width / 2);
    EXPECT_GT(c->origin.x, cell.x + cell.width / 2 - 1);
}

// Show Formulas paints the formula as the window's editors show it: under
// the Spanish interface with the Spanish names and ";"; values stay values.
// A formula is text there, never "#" for want of room.
TEST(CellPainting, ShownFormulasTakeTheInterfacesFormulaForm) {
    Book book;
    book.set("A1", "=SUM(B1,C1)").set("B1", "2.5").set("A2", "=IF(TRUE,1,0)").run("formulas.showFormulas", "{}");
    EXPECT_NE(paint(book).text("=SUM(B1,C1)"), nullptr);
    const ShownFormulaText spanish = [](const Workbook& wb, std::uint32_t sheet, std::string_view stored) {
        return formula_text_for_editing(stored, true, wb, sheet);
    };
    const Painted painted = paint(book, spanish);
    EXPECT_NE(painted.text("=SUMA(B1;C1)"), nullptr);
    EXPECT_NE(painted.text("=SI(VERDADERO;1;0)"), nullptr);
    EXPECT_NE(painted.text("2.5"), nullptr);
    EXPECT_EQ(painted.text("=SUM(B1,C1)"), nullptr);
}

// A sparkline's data is a formula evaluated at its cell: a range of
// another sheet, a function's array or a constant all draw; a source that
// gives no number draws nothing.
TEST(CellPainting, SparklinesDrawWhatTheirFormulaGives) {
    const auto polylines = [](const Painted& painted) {
        std::size_t n = 0;
        for (const auto& shape : painted.shapes)
            if (const auto* path = std::get_if<toolkit::PathShape>(&shape); path && path->stroke) ++n;
        return n;
    };
    struct Case {
        const char* source;
        bool drawn;
    };
    for (const Case& c : {Case{"Data!A1:A4", true}, Case{"SEQUENCE(5)", true}, Case{"{1,3,2,5}", true},
                          Case{"B1:B3", true}, Case{"\"text\"", false}}) {
        Book book;
        book.run("home.insertSheet", R"({"name":"Data"})").run("sheet.activate", R"({"sheet":"Data"})");
        for (const char* cell : {"A1", "A2", "A3", "A4"}) book.set(cell, cell[1] == '2' ? "9" : "3");
        book.run("sheet.activate", R"({"sheet":"Sheet1"})").set("B1", "1").set("B2", "4").set("B3", "2");
        book.run("insert.sparkline", (R"({"location":"A1","range":)" + Json(c.source).dump() + "}").c_str());
        EXPECT_EQ(polylines(paint(book)) > 0, c.drawn) << c.source;
    }
}

// A sparkline scales with the zoom as the charts beside it do: its line is
// 1.25 sheet pixels wide (0.8 window units each at 100 %), and at 200 %
// every point of it is twice as far from the cell's corner (its line stayed
// 1.25 window units wide, its inset 3 and its margins at most 2 whatever
// the zoom).
TEST(CellPainting, SparklinesScaleWithTheZoom) {
    struct Drawn {
        double width = 0;                    // in sheet pixels
        std::vector<toolkit::Point> points;  // from the cell's top-left corner
    };
    const auto drawn = [](const char* percent) {
        Book book;
        book.set("B1", "1").set("C1", "4").set("D1", "2");
        book.run("insert.sparkline", R"({"location":"A1","range":"B1:D1"})");
        book.run("view.zoom", (std::string(R"({"percent":)") + percent + "}").c_str());
        const Painted painted = paint(book);
        const toolkit::Rect cell = cell_screen_rect(painted.layout, book.sheet(), 0, 0);
        Drawn out;
        for (const auto& shape : painted.shapes) {
            const auto* path = std::get_if<toolkit::PathShape>(&shape);
            if (!path || !path->stroke) continue;
            out.width = path->stroke->width / painted.layout.scale;
            for (const toolkit::PathCommand& c : path->commands)
                if (c.kind != toolkit::PathCommand::Kind::Close) out.points.push_back({c.p1.x - cell.x, c.p1.y - cell.y});
        }
        return out;
    };
    const Drawn at100 = drawn("100"), at200 = drawn("200");
    EXPECT_NEAR(at100.width, 1.25, 1e-6);
    EXPECT_NEAR(at200.width, 1.25, 1e-6);
    ASSERT_EQ(at100.points.size(), 3u);
    ASSERT_EQ(at200.points.size(), at100.points.size());
    for (std::size_t i = 0; i < at100.points.size(); ++i) {
        EXPECT_NEAR(at200.points[i].x, 2 * at100.points[i].x, 1e-3) << i;
        EXPECT_NEAR(at200.points[i].y, 2 * at100.points[i].y, 1e-3) << i;
    }
}

// A frozen strip's gridlines run down to its own last row, whatever the
// scroll: the row after the strip is the first scrolling row, which the
// scroll takes far above the strip's foot.
TEST(CellPainting, AFrozenStripsGridlinesReachItsFootWhenScrolled) {
    Book book;
    book.run("view.freezePanes", R"({"cell": "C4"})");
    const Sheet& s = book.sheet();
    for (const float scroll : {0.0f, 400.0f}) {
        const GridLayout layout = grid_metrics_for_zoom(s, kPaintView, 0, scroll);
        ASSERT_EQ(layout.frozen_rows, 3u);
        platform::TestClock clock;
        toolkit::HeadlessWindow window(paint_fonts(), clock, paint_window());
        auto frame = window.run_frame({}, [&](toolkit::Context& ctx) {
            toolkit::Painter painter(ctx, toolkit::LayerId::background(), kPaintView);
            CfStatsCache cache;
            paint_cells(painter, layout, book.workbook(), 0, cache, 0, 2, 0, 7, GridColors{}, std::nullopt, {});
        }, false);
        ASSERT_TRUE(frame.ok());
        const double foot = layout.cell_area.y + layout.frozen_height;
        std::size_t upright = 0;
        for (const auto& shape : frame->output.shapes.shapes)
            if (const auto* line = std::get_if<toolkit::LineShape>(&shape); line && line->from.x == line->to.x) {
                ++upright;
                EXPECT_NEAR(std::max(line->from.y, line->to.y), foot, 0.01) << "scrolled " << scroll;
            }
        EXPECT_GT(upright, 0u);
    }
}

}  // namespace
}  // namespace kg::sheet::ui
