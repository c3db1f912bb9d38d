// The page renderer: what the pages of small workbooks draw, one golden
// content stream per feature (formats, merged cells, borders, headers and
// footers, page breaks, print areas with titles, shapes, pictures), and the
// cell rules that are easiest to see in the operators themselves.
//
// KG_UPDATE_GOLDENS=1 rewrites the goldens; look at the PDFs it leaves in
// the test's temporary folder (page_<name>-<process id>.pdf, pdftoppm)
// before committing new ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <sstream>
#include <tuple>

#include <zlib.h>

#include "base/file_replace.h"
#include "base/test_files.h"
#include "cmake/kg_test_data_dir.h"
#include "components/engine/cmd/print/page_render.h"
#include "components/engine/cmd/print/print_charts.h"
#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "formats/pdf/page_observer.h"
#include "toolkit/image/image_files.h"

namespace kg::sheet {
namespace {

std::uint32_t page_style_with(Workbook& wb, const std::function<void(Style&)>& change) {
    Style s = wb.styles.get(0);
    change(s);
    return wb.styles.intern(s);
}

void put_cell(Workbook& wb, const char* a1, Value value, std::uint32_t style = 0) {
    const CellRef at = *parse_cell_ref(a1);
    wb.sheet_mut(0)->cells.set(at.row, at.col, Cell{std::move(value), nullptr, style});
}

// The workbook keeps `text` formatted in parts by `markup`.
void keep_runs(Workbook& wb, const std::string& text, const std::string& markup) {
    auto table = std::make_shared<FormattedTexts>(wb.formatted_texts ? *wb.formatted_texts : FormattedTexts{});
    (*table)[text] = markup;
    wb.formatted_texts = std::move(table);
}

PrintedPdf print(const Workbook& wb) {
    return render_print_pages(wb, plan_print_job(wb, PrintScope{}), "/tmp/book.json", "book.json");
}

// The content streams of the pages, in page order, inflated.
std::vector<std::string> contents(const std::string& pdf) {
    std::vector<std::string> out;
    for (std::size_t at = 0; (at = pdf.find("<< /Length ", at)) != std::string::npos;) {
        const std::size_t dict_end = pdf.find(">>", at);
        const std::size_t length = std::stoul(pdf.substr(at + 11));
        const std::size_t begin = pdf.find("stream\n", at) + 7;
        std::string stream = pdf.substr(begin, length);
        if (pdf.compare(pdf.find(' ', at + 11), 21, " /Filter /FlateDecode") == 0 && dict_end > at) {
            std::string plain(16u << 20, '\0');
            uLongf size = plain.size();
            EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &size,
                                 reinterpret_cast<const Bytef*>(stream.data()), stream.size()),
                      Z_OK);
            plain.resize(size);
            stream = plain;
        }
        out.push_back(stream);
        at = begin + length;
    }
    return out;
}

std::string golden_path(const std::string& name) { return std::string(KG_TEST_DATA_DIR) + "/page_" + name + ".txt"; }

void expect_golden(const std::string& name, const std::string& content, const std::string& pdf) {
    const std::string path = golden_path(name);
    if (std::getenv("KG_UPDATE_GOLDENS") != nullptr) {
        // The golden is replaced whole, and the PDF to look at has a name of
        // this run's own: two regenerations never write into one file.
        ASSERT_TRUE(replace_file(path, content).ok()) << path;
        const std::string pdf_path = ::testing::TempDir() + test_files::own_temp_name("page_" + name + ".pdf");
        ASSERT_TRUE(replace_file(pdf_path, pdf).ok()) << pdf_path;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(content, golden.str()) << name;
}

TEST(PageRender, EmptyPlanListIsOneBlankPage) {
    const PrintedPdf out = render_print_pages(new_workbook(), {}, "", "");
    EXPECT_EQ(out.pages, 0u);
    EXPECT_NE(out.bytes.find("/Count 1"), std::string::npos);
}

TEST(PageRender, Formats) {
    Workbook wb = new_workbook();
    const auto bold_fill = page_style_with(wb, [](Style& s) {
        s.font.bold = true;
        s.fill.pattern = FillPattern::Solid;
        s.fill.fg = Color::from_rgb(0xFFD966);
    });
    const auto red_negative = page_style_with(wb, [](Style& s) { s.num_fmt = make_format_code("0.0;[Red]-0.0"); });
    const auto lines = page_style_with(wb, [](Style& s) {
        s.font.underline = Underline::Double;
        s.font.strike = true;
        s.font.name = "Times New Roman";
    });
    const auto right = page_style_with(wb, [](Style& s) { s.align.h = HAlign::Right; });
    const auto wrap = page_style_with(wb, [](Style& s) { s.align.wrap = true; s.align.v = VAlign::Top; });
    const auto turned = page_style_with(wb, [](Style& s) { s.align.rotation = 45; });
    const auto stacked = page_style_with(wb, [](Style& s) { s.align.rotation = 255; });
    const auto pattern = page_style_with(wb, [](Style& s) {
        s.fill.pattern = FillPattern::Gray25;
        s.fill.fg = Color::from_rgb(0xFF0000);
    });
    put_cell(wb, "A1", Value::text("Head"), bold_fill);
    put_cell(wb, "B1", Value::number(-5), red_negative);
    put_cell(wb, "C1", Value::text("Times"), lines);
    put_cell(wb, "D2", Value::text("Right text"), right);
    put_cell(wb, "A3", Value::text("wrapped words here"), wrap);
    put_cell(wb, "B3", Value::number(45), turned);
    put_cell(wb, "C3", Value::text("abc"), stacked);
    put_cell(wb, "D3", Value(), pattern);
    wb.sheet_mut(0)->rows[2].size = 60;
    const PrintedPdf out = print(wb);
    ASSERT_EQ(out.pages, 1u);
    const std::string page = contents(out.bytes)[0];
    // A patterned fill prints as one flat colour: red over white three to one.
    EXPECT_NE(page.find("1 0.749 0.749 rg"), std::string::npos);
    // The number format's colour.
    EXPECT_NE(page.find("1 0 0 rg\n/F1 11 Tf"), std::string::npos);
    EXPECT_NE(page.find("(-5.0) Tj"), std::string::npos);
    expect_golden("formats", page, out.bytes);
}

TEST(PageRender, MergedCellsWithGridlines) {
    Workbook wb = new_workbook();
    const auto right_border = page_style_with(wb, [](Style& s) { s.borders.right.style = BorderStyle::Medium; });
    const auto centred = page_style_with(wb, [](Style& s) { s.align.h = HAlign::Center; s.align.v = VAlign::Center; });
    put_cell(wb, "A1", Value::text("Merged title"), centred);
    put_cell(wb, "C1", Value(), right_border);
    put_cell(wb, "D4", Value::number(1));
    wb.sheet_mut(0)->merges.push_back(*parse_range_ref("A1:C2"));
    wb.sheet_mut(0)->print.gridlines = true;
    const PrintedPdf out = print(wb);
    const std::string page = contents(out.bytes)[0];
    // The merged range is painted white and outlined so no gridline shows inside.
    EXPECT_NE(page.find("1 1 1 rg\n50.4 708 144 30 re f\n0.69 0.69 0.69 RG\n0.35 w [] 0 d\n50.4 708 144 30 re S"),
              std::string::npos);
    // Its right edge comes from C1's style.
    EXPECT_NE(page.find("1.5 w [] 0 d\n194.4 738 m 194.4 708 l S"), std::string::npos);
    // The area's edge gridlines print whole: their layer is clipped to the
    // area grown by half the line's width (0.35), each line running on by
    // that half to close the corners; the cells keep the area's own clip.
    EXPECT_EQ(page.rfind("q\n50.225 677.825 192.35 60.35 re W n\n", 0), 0u) << page.substr(0, 80);
    EXPECT_NE(page.find("50.4 738.175 m 50.4 677.825 l S"), std::string::npos);
    EXPECT_NE(page.find("50.225 678 m 242.575 678 l S\nQ\nq\n50.4 678 192 60 re W n\n1 1 1 rg"), std::string::npos);
    expect_golden("merged", page, out.bytes);
}

TEST(PageRender, Borders) {
    Workbook wb = new_workbook();
    const BorderStyle styles[] = {BorderStyle::Thin, BorderStyle::Medium, BorderStyle::Thick, BorderStyle::Dashed,
                                  BorderStyle::Dotted, BorderStyle::Double, BorderStyle::Hair, BorderStyle::DashDot};
    for (std::uint32_t i = 0; i < 8; ++i) {
        const auto id = page_style_with(wb, [&](Style& s) {
            s.borders.bottom.style = styles[i];
            s.borders.bottom.color = Color::from_rgb(0x2F5597);
            if (i == 0) s.borders.diag_down.style = BorderStyle::Thin;
        });
        wb.sheet_mut(0)->cells.set(1 + 2 * i, 1, Cell{Value(), nullptr, id});
    }
    const PrintedPdf out = print(wb);
    expect_golden("borders", contents(out.bytes)[0], out.bytes);
}

// What a recorded page paints last at a point: the colour of the last fill
// or stroke of a rectangle or a level or upright line (butt ends) covering
// it inside the clip in force, or none where nothing does.
std::optional<kg::formats::pdf::PdfColor> painted_at(const std::vector<kg::formats::pdf::PdfDrawCall>& calls, float x,
                                                     float y) {
    namespace pdf = kg::formats::pdf;
    std::vector<bool> clipped{false};  // whether the point is outside the clip, per saved state
    std::optional<pdf::PdfColor> out;
    const auto inside = [&](float left, float top, float right, float bottom) {
        return x >= std::min(left, right) && x <= std::max(left, right) && y >= std::min(top, bottom) &&
               y <= std::max(top, bottom);
    };
    for (const pdf::PdfDrawCall& call : calls) {
        if (std::holds_alternative<pdf::PdfRecordedSave>(call)) clipped.push_back(clipped.back());
        if (std::holds_alternative<pdf::PdfRecordedRestore>(call) && clipped.size() > 1) clipped.pop_back();
        if (const auto* clip = std::get_if<pdf::PdfRecordedClip>(&call))
            clipped.back() = clipped.back() || !inside(clip->x, clip->y, clip->x + clip->w, clip->y + clip->h);
        if (clipped.back()) continue;
        if (const auto* rect = std::get_if<pdf::PdfRecordedRect>(&call)) {
            if (rect->fill && inside(rect->x, rect->y, rect->x + rect->w, rect->y + rect->h)) out = rect->fill;
            const float half = 0.5f * rect->stroke.width;
            if (rect->stroke.present && inside(rect->x - half, rect->y - half, rect->x + rect->w + half, rect->y + rect->h + half) &&
                !inside(rect->x + half, rect->y + half, rect->x + rect->w - half, rect->y + rect->h - half))
                out = rect->stroke.color;
        }
        if (const auto* path = std::get_if<pdf::PdfRecordedPath>(&call); path && path->points.size() == 2 && path->dash.empty()) {
            const pdf::PdfPoint a = path->points[0], b = path->points[1];
            const float half = 0.5f * path->stroke.width;
            const bool level = a.y == b.y, upright = a.x == b.x;
            if ((level && inside(a.x, a.y - half, b.x, b.y + half)) || (upright && inside(a.x - half, a.y, b.x + half, b.y)))
                out = path->stroke.color;
        }
    }
    return out;
}

// A border on a printed area's edge prints at its full width, as an inner
// one does: its outer half too, over the margin, the headings and the area
// beside it (the area's clip took that half, and a fill of the next area
// drawn after it covered it). Cells outside the print area print nothing.
TEST(PageRender, ABorderOnAnAreasEdgePrintsWhole) {
    namespace pdf = kg::formats::pdf;
    Workbook wb = new_workbook();
    const auto boxed = page_style_with(wb, [](Style& s) {
        for (BorderLine* line : {&s.borders.top, &s.borders.left, &s.borders.bottom}) {
            line->style = BorderStyle::Thick;
            line->color = Color::from_rgb(0xFF0000);
        }
    });
    const auto filled = page_style_with(wb, [](Style& s) {
        s.fill.pattern = FillPattern::Solid;
        s.fill.fg = Color::from_rgb(0x00FF00);
    });
    // Outside the print area (B2:C80) beside its first cell: a border of its own.
    put_cell(wb, "A2", Value::text("out"), boxed);
    put_cell(wb, "B2", Value::text("Title"), boxed);
    for (std::uint32_t r = 2; r < 80; ++r) wb.sheet_mut(0)->cells.set(r, 1, Cell{Value::number(r), nullptr, filled});
    PrintSettings& p = wb.sheet_mut(0)->print;
    p.print_area = *parse_range_ref("B2:C80");
    p.title_rows = std::pair<std::uint32_t, std::uint32_t>{1, 1};
    const float thick = 3 * 0.75f;  // at 100 %
    for (const bool headings : {false, true}) {
        wb.sheet_mut(0)->print.headings = headings;
        const auto job = plan_print_job(wb, PrintScope{});
        for (const std::uint64_t number : {1u, 2u}) {
            pdf::PdfPageRecorder recorder;
            ASSERT_TRUE(observe_print_page(wb, job, number, "", "", recorder));
            // The title cell's box: its top-left corner is the page's first
            // cell's, found as the thick lines' places (the top line's ends
            // reach over the left one, to close the corner).
            std::optional<pdf::PdfRecordedPath> top, side;
            for (const auto& call : recorder.calls())
                if (const auto* path = std::get_if<pdf::PdfRecordedPath>(&call);
                    path && path->stroke.color == pdf::pdf_rgb(255, 0, 0)) {
                    auto& found = path->points[0].y == path->points[1].y ? top : side;
                    if (!found) found = *path;
                }
            ASSERT_TRUE(top && side) << number;
            const float left = side->points[0].x, y_top = top->points[0].y;
            const float y_bottom = y_top + 15;  // the default row, 20 pixels
            const float mid_x = left + 20;
            SCOPED_TRACE(testing::Message() << "page " << number << (headings ? " with headings" : ""));
            // Each edge's outer and inner quarter: the border's colour.
            for (const float dy : {-0.25f * thick, 0.25f * thick}) {
                EXPECT_EQ(painted_at(recorder.calls(), mid_x, y_top + dy), pdf::pdf_rgb(255, 0, 0)) << dy;
                // The title's bottom edge over the body's first (filled) row.
                EXPECT_EQ(painted_at(recorder.calls(), mid_x, y_bottom + dy), pdf::pdf_rgb(255, 0, 0)) << dy;
                EXPECT_EQ(painted_at(recorder.calls(), left + dy, y_top + 7), pdf::pdf_rgb(255, 0, 0)) << dy;
            }
            // A2's own top border, left of the area, prints nothing; nor
            // does a border past its reach.
            EXPECT_NE(painted_at(recorder.calls(), left - 20, y_top), pdf::pdf_rgb(255, 0, 0));
            EXPECT_NE(painted_at(recorder.calls(), mid_x, y_top - thick), pdf::pdf_rgb(255, 0, 0));
            // The body's fill keeps its own area: none above its first row.
            EXPECT_EQ(painted_at(recorder.calls(), mid_x, y_bottom + thick), pdf::pdf_rgb(0, 255, 0));
        }
    }
}

// Where two borders meet at a box's corner the corner is filled, by the
// heavier line: a thick red top over B2:C2 and a thin blue left down B2:B3
// (held by B2 itself, or as A2's right border) leave no notch at B2's
// top-left corner, the red line takes the corner square and nothing runs
// past the blue line's outer side. Where the lines continue (the top's far
// end on C2) or meet nothing, they end at the cell's corner as before.
TEST(PageRender, BordersMeetAtTheCornersTheHeavierOnTop) {
    namespace pdf = kg::formats::pdf;
    const pdf::PdfColor red = pdf::pdf_rgb(255, 0, 0), blue = pdf::pdf_rgb(0, 0, 255);
    for (const bool left_on_neighbour : {false, true}) {
        SCOPED_TRACE(left_on_neighbour ? "the left line is A2's right border" : "the left line is B2's own");
        Workbook wb = new_workbook();
        const auto line = [](BorderStyle style, std::uint32_t rgb) { return BorderLine{style, Color::from_rgb(rgb)}; };
        const auto style = [&](bool top, bool left, bool right) {
            return page_style_with(wb, [&](Style& st) {
                if (top) st.borders.top = line(BorderStyle::Thick, 0xFF0000);
                if (left) st.borders.left = line(BorderStyle::Thin, 0x0000FF);
                if (right) st.borders.right = line(BorderStyle::Thin, 0x0000FF);
            });
        };
        put_cell(wb, "A1", Value::text("x"));
        put_cell(wb, "B2", Value(), style(true, !left_on_neighbour, false));
        put_cell(wb, "C2", Value(), style(true, false, false));
        put_cell(wb, "B3", Value(), style(false, !left_on_neighbour, false));
        if (left_on_neighbour) {
            put_cell(wb, "A2", Value(), style(false, false, true));
            put_cell(wb, "A3", Value(), style(false, false, true));
        }
        pdf::PdfPageRecorder recorder;
        ASSERT_TRUE(observe_print_page(wb, plan_print_job(wb, PrintScope{}), 1, "", "", recorder));
        // The corner: the blue line's x and the red line's y.
        std::optional<float> x, y;
        for (const auto& call : recorder.calls())
            if (const auto* path = std::get_if<pdf::PdfRecordedPath>(&call); path && path->points.size() == 2) {
                if (path->stroke.color == blue) x = path->points[0].x;
                if (path->stroke.color == red) y = path->points[0].y;
            }
        ASSERT_TRUE(x && y);
        const float thick = 3 * 0.75f, thin = 0.75f;
        const auto at = [&](float dx, float dy) { return painted_at(recorder.calls(), *x + dx, *y + dy); };
        // The outer corner, once the notch: the red line's outer half over
        // the blue line's width.
        EXPECT_EQ(at(-0.4f * thin, -0.4f * thick), red);
        // The corner square is red, the blue line meets it from below.
        EXPECT_EQ(at(0, 0.4f * thick), red);
        EXPECT_EQ(at(-0.4f * thin, 0.4f * thick), red);
        EXPECT_EQ(at(0, thick), blue);
        // Nothing past the blue line's outer side nor above the red line.
        EXPECT_EQ(at(-thin, 0), std::nullopt);
        EXPECT_EQ(at(0, -thick), std::nullopt);
        // The red line's far end, at C2's top-right corner: no line meets it.
        const float c_right = *x + 2 * 48;
        EXPECT_EQ(at(96 - 0.1f, 0), red);
        EXPECT_EQ(painted_at(recorder.calls(), c_right + 0.1f, *y), std::nullopt);
    }
}

// A box of double lines joins stroke by stroke at its corners: the outer
// strokes meet at the outer corner, the inner ones at the inner corner, and
// the space between them stays clear (no stroke runs across it).
TEST(PageRender, DoubleBordersMeetStrokeByStroke) {
    namespace pdf = kg::formats::pdf;
    Workbook wb = new_workbook();
    const auto style = [&](bool top, bool left) {
        return page_style_with(wb, [&](Style& st) {
            if (top) st.borders.top.style = BorderStyle::Double;
            if (left) st.borders.left.style = BorderStyle::Double;
        });
    };
    put_cell(wb, "A1", Value::text("x"));
    put_cell(wb, "B2", Value(), style(true, true));
    put_cell(wb, "C2", Value(), style(true, false));
    put_cell(wb, "B3", Value(), style(false, true));
    pdf::PdfPageRecorder recorder;
    ASSERT_TRUE(observe_print_page(wb, plan_print_job(wb, PrintScope{}), 1, "", "", recorder));
    // The corner: the edges lie between their strokes (s = 0.75 either side).
    const float s = 0.75f;
    std::optional<float> x, y;
    for (const auto& call : recorder.calls())
        if (const auto* path = std::get_if<pdf::PdfRecordedPath>(&call); path && path->points.size() == 2) {
            const pdf::PdfPoint a = path->points[0], b = path->points[1];
            if (a.x == b.x) x = std::min(x.value_or(a.x), a.x);
            if (a.y == b.y) y = std::min(y.value_or(a.y), a.y);
        }
    ASSERT_TRUE(x && y);
    *x += s;
    *y += s;
    const auto at = [&](float dx, float dy) { return painted_at(recorder.calls(), *x + dx, *y + dy); };
    const pdf::PdfColor black = pdf::pdf_rgb(0, 0, 0);
    EXPECT_EQ(at(-s, -s), black);  // the outer corner
    EXPECT_EQ(at(s, s), black);    // the inner corner
    EXPECT_EQ(at(s, 0), std::nullopt);  // between the level strokes
    EXPECT_EQ(at(0, s), std::nullopt);  // between the upright ones
    EXPECT_EQ(at(0, 0), std::nullopt);
    EXPECT_EQ(at(-2 * s, -s), std::nullopt);  // nothing past the outer strokes
}

// The level and the upright lines of one colour a recorded page draws: the
// place across each and how far along it each reaches.
struct DrawnLines {
    struct Line {
        float at, from, to;
    };
    std::vector<Line> level, upright;
};

DrawnLines lines_of(const std::vector<kg::formats::pdf::PdfDrawCall>& calls, kg::formats::pdf::PdfColor color) {
    namespace pdf = kg::formats::pdf;
    DrawnLines out;
    for (const auto& call : calls)
        if (const auto* path = std::get_if<pdf::PdfRecordedPath>(&call);
            path && path->points.size() == 2 && path->stroke.color == color) {
            const pdf::PdfPoint a = path->points[0], b = path->points[1];
            if (a.y == b.y) out.level.push_back({a.y, std::min(a.x, b.x), std::max(a.x, b.x)});
            else if (a.x == b.x) out.upright.push_back({a.x, std::min(a.y, b.y), std::max(a.y, b.y)});
        }
    return out;
}

// Borders drawn at one place join at their corner however the sheet
// numbers it: either side of a hidden row or column (no height), and where
// the title rows or columns meet the body, which the page lays edge to
// edge. A thick red line and a thick blue one turning a corner each reach
// half their width past it, so the outer corner has no notch; a thin line
// ending there stops at the thick one's near side.
TEST(PageRender, BordersJoinWhereTheyAreDrawnAcrossHiddenLinesAndTitles) {
    namespace pdf = kg::formats::pdf;
    const pdf::PdfColor red = pdf::pdf_rgb(255, 0, 0), blue = pdf::pdf_rgb(0, 0, 255), green = pdf::pdf_rgb(0, 128, 0);
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> commands;
        std::uint64_t page;
    };
    const Case cases[] = {
        {"a hidden row",
         {{"home.borders", R"({"range":"B3","preset":"bottom","style":"thick","color":"#FF0000"})"},
          {"home.borders", R"({"range":"B5:B6","preset":"left","style":"thick","color":"#0000FF"})"},
          {"home.borders", R"({"range":"C5:C6","preset":"left","style":"thin","color":"#008000"})"},
          {"home.hideRows", R"({"rows":"4:4"})"}},
         1},
        {"two hidden rows",
         {{"home.borders", R"({"range":"B3","preset":"bottom","style":"thick","color":"#FF0000"})"},
          {"home.borders", R"({"range":"B6:B7","preset":"left","style":"thick","color":"#0000FF"})"},
          {"home.borders", R"({"range":"C6:C7","preset":"left","style":"thin","color":"#008000"})"},
          {"home.hideRows", R"({"rows":"4:5"})"}},
         1},
        {"a hidden column",
         {{"home.borders", R"({"range":"B5:B6","preset":"right","style":"thick","color":"#0000FF"})"},
          {"home.borders", R"({"range":"D7:E7","preset":"top","style":"thick","color":"#FF0000"})"},
          {"home.borders", R"({"range":"D6","preset":"top","style":"thin","color":"#008000"})"},
          {"home.hideColumns", R"({"cols":"C:C"})"}},
         1},
        {"the title row over the body",
         {{"home.borders", R"({"range":"B1:C1","preset":"bottom","style":"thick","color":"#FF0000"})"},
          {"home.borders", R"({"range":"B40:B41","preset":"left","style":"thick","color":"#0000FF"})"},
          {"home.borders", R"({"range":"C40:C41","preset":"left","style":"thin","color":"#008000"})"},
          {"cell.set", R"({"cell":"D60","input":"end"})"},
          {"pageLayout.printTitles", R"({"rows":"1:1"})"},
          {"pageLayout.pageSetup", R"({"rowBreaks":[40]})"}},
         2},
        {"the title column beside the body",
         {{"home.borders", R"({"range":"A5","preset":"right","style":"thick","color":"#FF0000"})"},
          {"home.borders", R"({"range":"K6:L6","preset":"top","style":"thick","color":"#0000FF"})"},
          {"home.borders", R"({"range":"K5","preset":"top","style":"thin","color":"#008000"})"},
          {"pageLayout.printTitles", R"({"cols":"A:A"})"},
          {"pageLayout.pageSetup", R"({"colBreaks":["K"]})"}},
         2},
    };
    const float half = 0.5f * 3 * 0.75f;  // half a thick line at 100 %
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine = cmdtest::engine_with_new_book();
        ASSERT_TRUE(cmdtest::run(engine, "cell.set", R"({"cell":"A1","input":"x"})").ok());
        for (const auto& [id, args] : c.commands) ASSERT_TRUE(cmdtest::run(engine, id, args).ok()) << id << " " << args;
        const Workbook& wb = *engine.active_document()->workbook;
        pdf::PdfPageRecorder recorder;
        ASSERT_TRUE(observe_print_page(wb, plan_print_job(wb, PrintScope{}), c.page, "", "", recorder));
        // The thick lines turn the corner: one level, one upright, of either
        // colour; the thin one ends at one of them from below or the right.
        const DrawnLines r = lines_of(recorder.calls(), red), b = lines_of(recorder.calls(), blue);
        const DrawnLines g = lines_of(recorder.calls(), green);
        const bool red_level = !r.level.empty();
        const auto& level = red_level ? r.level : b.level;
        const auto& upright = red_level ? b.upright : r.upright;
        ASSERT_FALSE(level.empty());
        ASSERT_FALSE(upright.empty());
        // The corner: the upright line's place and the level one's.
        const float x = upright.front().at, y = level.front().at;
        // Each line's end nearest the corner lies half a thick line past it.
        const auto nearest = [](const std::vector<DrawnLines::Line>& lines, float at) {
            float best = std::numeric_limits<float>::max(), end = 0;
            for (const auto& line : lines)
                for (const float e : {line.from, line.to})
                    if (std::fabs(e - at) < best) best = std::fabs(e - at), end = e;
            return end;
        };
        const float level_end = nearest(level, x), upright_end = nearest(upright, y);
        EXPECT_NEAR(std::fabs(level_end - x), half, 1e-3f);
        EXPECT_NEAR(std::fabs(upright_end - y), half, 1e-3f);
        // Past the corner, away from the line it meets: the level line
        // reaches over the upright one, not short of it.
        for (const auto& line : level) EXPECT_TRUE(line.from <= x - half + 1e-3f || line.to >= x + half - 1e-3f);
        for (const auto& line : upright) EXPECT_TRUE(line.from <= y - half + 1e-3f || line.to >= y + half - 1e-3f);
        // The thin line meets the thick one across it at that one's near side.
        const bool thin_upright = !g.upright.empty();
        const auto& thin = thin_upright ? g.upright : g.level;
        ASSERT_FALSE(thin.empty());
        const float across = thin_upright ? y : x;
        EXPECT_NEAR(nearest(thin, across) - across, half, 1e-3f);
        for (const auto& line : thin) EXPECT_GE(line.from, across + half - 1e-3f);
    }
}

// A line ending where a line as wide runs on across it (a T) stops at that
// line's near side: reaching over, it showed through the dashes. A heavier
// one reaches over, and a line running on across is drawn through, so the
// crossing shows no gap. The level line under three
// cells is one line, or two where the heavier stem takes the joint, its
// dashes running on past it in one pattern.
TEST(PageRender, ALineEndingAtALineAsWideRunningOnStopsAtItsNearSide) {
    namespace pdf = kg::formats::pdf;
    const float thin = 0.75f, medium = 1.5f;
    struct Case {
        const char* through;  // the level line under B9:D9
        const char* stem;     // the upright one left of C10:C11 (and of C9 when it crosses)
        bool crosses;
        float start;  // where the stem below starts, from the level line (down positive)
        std::size_t pieces = 1;  // of the level line
    };
    const Case cases[] = {
        {"dashed", "thin", false, 0.5f * thin},
        {"mediumDashed", "thin", false, 0.5f * medium},
        {"mediumDashDot", "medium", false, 0.5f * medium},
        {"thin", "thin", false, 0.5f * thin},
        {"dashed", "medium", false, -0.5f * thin, 2},
        {"dashed", "thin", true, -0.5f * thin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stem << " at " << c.through << (c.crosses ? ", crossing" : ""));
        Engine engine = cmdtest::engine_with_new_book();
        ASSERT_TRUE(cmdtest::run(engine, "cell.set", R"({"cell":"A1","input":"x"})").ok());
        ASSERT_TRUE(cmdtest::run(engine, "home.borders",
                                 std::string(R"({"range":"B9:D9","preset":"bottom","style":")") + c.through + "\"}")
                        .ok());
        ASSERT_TRUE(cmdtest::run(engine, "home.borders",
                                 std::string(R"({"range":")") + (c.crosses ? "C9:C11" : "C10:C11") +
                                     R"(","preset":"left","color":"#FF0000","style":")" + c.stem + "\"}")
                        .ok());
        const Workbook& wb = *engine.active_document()->workbook;
        pdf::PdfPageRecorder recorder;
        ASSERT_TRUE(observe_print_page(wb, plan_print_job(wb, PrintScope{}), 1, "", "", recorder));
        const DrawnLines level = lines_of(recorder.calls(), pdf::pdf_rgb(0, 0, 0));
        const DrawnLines stem = lines_of(recorder.calls(), pdf::pdf_rgb(255, 0, 0));
        ASSERT_EQ(level.level.size(), c.pieces);
        const float y = level.level.front().at;
        // Each piece starts where one pattern, begun at the line's start,
        // has got to.
        std::vector<std::pair<float, float>> starts;  // x, dash phase
        float period = 0;
        for (const pdf::PdfDrawCall& call : recorder.calls())
            if (const auto* path = std::get_if<pdf::PdfRecordedPath>(&call);
                path && path->points.size() == 2 && path->stroke.color == pdf::pdf_rgb(0, 0, 0) && !path->dash.empty()) {
                starts.emplace_back(path->points[0].x, path->dash_phase);
                period = 0;
                for (float d : path->dash) period += d;
            }
        for (const auto& [x, phase] : starts)
            EXPECT_NEAR(phase, std::fmod(x - starts.front().first + starts.front().second, period), 1e-3f) << x;
        std::optional<float> below, above;  // the stem's ends nearest the level line
        for (const auto& line : stem.upright) {
            if (line.from > y - 2 && line.from < y + 2) below = line.from;
            if (line.to > y - 2 && line.to < y + 2) above = line.to;
        }
        if (c.crosses) {
            // Crossing a line as wide, the stem is one line through it.
            EXPECT_FALSE(below || above);
            EXPECT_TRUE(std::any_of(stem.upright.begin(), stem.upright.end(),
                                    [y](const auto& line) { return line.from < y - 2 && line.to > y + 2; }));
            continue;
        }
        ASSERT_TRUE(below);
        EXPECT_NEAR(*below - y, c.start, 1e-3f);
    }
}

// A border's dashes count from the page's printed cells, not from where
// its run starts: two runs on one row boundary with a gap between them,
// and a line down a column through the repeated title rows into the body
// (two areas of the page), keep one pattern, on a mirrored page too, where
// a row's lines run from the right.
TEST(PageRender, BorderDashesKeepOnePatternAcrossRunsAndAreas) {
    namespace pdf = kg::formats::pdf;
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "left to right");
        Workbook wb = new_workbook();
        const auto level = page_style_with(wb, [](Style& s) { s.borders.bottom.style = BorderStyle::Dashed; });
        const auto upright = page_style_with(wb, [](Style& s) {
            s.borders.left.style = BorderStyle::DashDot;
            s.borders.left.color = Color::from_rgb(0xFF0000);
        });
        // Row 9's bottom under B9:C9 and E9:F9 (D9 without), column H's
        // left side down rows 1..120: page 2 shows its title row 1 above
        // the body's rows.
        for (const char* at : {"B9", "C9", "E9", "F9"}) put_cell(wb, at, Value(), level);
        Sheet& sheet = *wb.sheet_mut(0);
        for (std::uint32_t r = 0; r < 120; ++r) sheet.cells.set(r, 7, Cell{Value(), nullptr, upright});
        sheet.cols[3].size = 30.3f;  // the gap not a whole number of periods
        sheet.right_to_left = mirrored;
        sheet.print.title_rows = std::pair<std::uint32_t, std::uint32_t>{0, 0};
        const auto job = plan_print_job(wb, PrintScope{});
        // Of each dashed line drawn in the colour: where it starts along
        // its way (x leftwards on a mirrored page's rows), its phase and
        // the pattern's period.
        struct Piece {
            float along, phase, period;
        };
        const auto pieces = [&](std::uint64_t number, pdf::PdfColor color, bool horizontal) {
            pdf::PdfPageRecorder recorder;
            EXPECT_TRUE(observe_print_page(wb, job, number, "", "", recorder));
            std::vector<Piece> out;
            for (const pdf::PdfDrawCall& call : recorder.calls())
                if (const auto* path = std::get_if<pdf::PdfRecordedPath>(&call);
                    path && path->points.size() == 2 && path->stroke.color == color && !path->dash.empty()) {
                    float period = 0;
                    for (float d : path->dash) period += d;
                    const float along = horizontal ? (mirrored ? -path->points[0].x : path->points[0].x)
                                                   : path->points[0].y;
                    out.push_back({along, path->dash_phase, period});
                }
            return out;
        };
        // Each piece's phase is where one pattern, begun at the first
        // piece's start less its phase, has got to.
        const auto one_pattern = [](const std::vector<Piece>& drawn) {
            ASSERT_GE(drawn.size(), 2u);
            const Piece& first = drawn.front();
            for (const Piece& p : drawn) {
                const float expected = std::fmod(std::fmod(p.along - first.along + first.phase, p.period) + p.period, p.period);
                const float off = std::fabs(p.phase - expected);
                EXPECT_LT(std::min(off, p.period - off), 1e-2f) << p.along;
            }
        };
        one_pattern(pieces(1, pdf::pdf_rgb(0, 0, 0), true));
        const std::vector<Piece> down = pieces(2, pdf::pdf_rgb(255, 0, 0), false);
        one_pattern(down);
        // The title row's piece and the body's are separate lines.
        EXPECT_GE(down.size(), 2u);
    }
}

TEST(PageRender, HeadersAndFooters) {
    Workbook wb = new_workbook();
    put_cell(wb, "A1", Value::text("Body"));
    PrintSettings& p = wb.sheet_mut(0)->print;
    p.header = "&L&A&C&BBold &I&&&R&14&P of &N";
    p.footer = "&CFirst line\nSecond line&R&F";
    p.headings = true;
    const PrintedPdf out = print(wb);
    const std::string page = contents(out.bytes)[0];
    EXPECT_NE(page.find("(Sheet1) Tj"), std::string::npos);
    EXPECT_NE(page.find("/F4 10 Tf"), std::string::npos);  // bold, then italic too
    EXPECT_NE(page.find("/F1 14 Tf"), std::string::npos);
    EXPECT_NE(page.find("(1 of 1) Tj"), std::string::npos);
    EXPECT_NE(page.find("(book.json) Tj"), std::string::npos);
    // Footer lines: the last 0.22 x size above the footer margin, the one
    // before it 1.2 x size higher.
    EXPECT_NE(page.find("(Second line)"), std::string::npos);
    EXPECT_NE(page.find(" 23.8 Tm\n(Second line)"), std::string::npos);
    EXPECT_NE(page.find(" 35.8 Tm\n(First line)"), std::string::npos);
    expect_golden("header_footer", page, out.bytes);
}

TEST(PageRender, PageBreaksAndDifferentHeaders) {
    Workbook wb = new_workbook();
    for (std::uint32_t r = 0; r < 30; ++r) wb.sheet_mut(0)->cells.set(r, 0, Cell{Value::number(r + 1), nullptr, 0});
    PrintSettings& p = wb.sheet_mut(0)->print;
    p.row_breaks = {10, 20};
    p.header = "&CPage &P";
    p.different_first = true;
    p.first_header = "&CFirst";
    p.different_odd_even = true;
    p.even_header = "&CEven &P";
    const PrintedPdf out = print(wb);
    EXPECT_EQ(out.pages, 3u);
    const auto pages = contents(out.bytes);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(pages[0].find("(First) Tj"), std::string::npos);
    EXPECT_NE(pages[1].find("(Even 2) Tj"), std::string::npos);
    EXPECT_NE(pages[2].find("(Page 3) Tj"), std::string::npos);
    EXPECT_NE(pages[1].find("(11) Tj"), std::string::npos);
    EXPECT_EQ(pages[1].find("(10) Tj"), std::string::npos);
    expect_golden("breaks", pages[1], out.bytes);
}

// Odd and even pages follow the number a page prints: from a first page
// number of 2 the sheet's first page is even; a different first page still
// takes the sheet's first page.
TEST(PageRender, EvenPagesAreThoseWithEvenPrintedNumbers) {
    for (const bool different_first : {false, true}) {
        SCOPED_TRACE(different_first);
        Workbook wb = new_workbook();
        for (std::uint32_t r = 0; r < 30; ++r) wb.sheet_mut(0)->cells.set(r, 0, Cell{Value::number(r + 1), nullptr, 0});
        PrintSettings& p = wb.sheet_mut(0)->print;
        p.row_breaks = {10, 20};
        p.first_page_number = 2;
        p.header = "&CPage &P";
        p.different_first = different_first;
        p.first_header = "&CFirst &P";
        p.different_odd_even = true;
        p.even_header = "&CEven &P";
        const auto pages = contents(print(wb).bytes);
        ASSERT_EQ(pages.size(), 3u);
        EXPECT_NE(pages[0].find(different_first ? "(First 2) Tj" : "(Even 2) Tj"), std::string::npos);
        EXPECT_NE(pages[1].find("(Page 3) Tj"), std::string::npos);
        EXPECT_NE(pages[2].find("(Even 4) Tj"), std::string::npos);
    }
}

// Page numbers run on through the job; a sheet with a first page number of
// its own starts there, and the sheet after it goes on from its last page.
TEST(PageRender, FirstPageNumberOfASheetRestartsTheCount) {
    Workbook wb = new_workbook();
    for (int i = 0; i < 2; ++i) {
        Sheet sheet;
        sheet.name = "S" + std::to_string(i + 2);
        wb.push_sheet(std::move(sheet));
    }
    for (std::uint32_t s = 0; s < 3; ++s) {
        Sheet* sheet = wb.sheet_mut(s);
        for (std::uint32_t r = 0; r < 20; ++r) sheet->cells.set(r, 0, Cell{Value::number(r + 1), nullptr, 0});
        sheet->print.row_breaks = {10};
        sheet->print.header = "&CPage &P of &N";
    }
    wb.sheet_mut(1)->print.first_page_number = 7;
    PrintScope all;
    all.all_sheets = true;
    const PrintedPdf out = render_print_pages(wb, plan_print_job(wb, all), "/tmp/book.json", "book.json");
    const auto pages = contents(out.bytes);
    ASSERT_EQ(pages.size(), 6u);
    const char* shown[] = {"1", "2", "7", "8", "9", "10"};
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_NE(pages[i].find("(Page " + std::string(shown[i]) + " of 6) Tj"), std::string::npos) << i;
}

// Pages are drawn on several threads: each page still shows its own rows
// and its own number, in order.
TEST(PageRender, ManyPagesEachShowTheirOwnRows) {
    Workbook wb = new_workbook();
    constexpr std::uint32_t kPages = 40;
    PrintSettings& p = wb.sheet_mut(0)->print;
    for (std::uint32_t r = 0; r < kPages; ++r) {
        wb.sheet_mut(0)->cells.set(r, 0, Cell{Value::number(r + 1001), nullptr, 0});
        if (r > 0) p.row_breaks.push_back(r);
    }
    p.header = "&CPage &P";
    const PrintedPdf out = print(wb);
    EXPECT_EQ(out.pages, kPages);
    const auto pages = contents(out.bytes);
    ASSERT_EQ(pages.size(), kPages);
    for (std::uint32_t i = 0; i < kPages; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(pages[i].find("(Page " + std::to_string(i + 1) + ") Tj"), std::string::npos);
        EXPECT_NE(pages[i].find("(" + std::to_string(i + 1001) + ") Tj"), std::string::npos);
        if (i > 0) {
            EXPECT_EQ(pages[i].find("(" + std::to_string(i + 1000) + ") Tj"), std::string::npos);
        }
    }
}

// The preview's road: a page drawn once more with an observer tells it the
// calls that wrote that page of the PDF (its header, its own rows).
TEST(PageRender, AnObservedPageIsThePdfsPage) {
    Workbook wb = new_workbook();
    for (std::uint32_t r = 0; r < 30; ++r) wb.sheet_mut(0)->cells.set(r, 0, Cell{Value::number(r + 1), nullptr, 0});
    PrintSettings& p = wb.sheet_mut(0)->print;
    p.row_breaks = {10, 20};
    p.header = "&CPage &P";
    p.orientation = PageOrientation::Landscape;
    const auto plans = plan_print_job(wb, PrintScope{});
    const auto pages = contents(render_print_pages(wb, plans, "/tmp/book.json", "book.json").bytes);
    ASSERT_EQ(pages.size(), 3u);
    kg::formats::pdf::PdfPageRecorder recorder;
    const auto observed = observe_print_page(wb, plans, 2, "/tmp/book.json", "book.json", recorder);
    ASSERT_TRUE(observed);
    EXPECT_EQ(observed->width, 792.0f);
    EXPECT_EQ(observed->height, 612.0f);
    std::vector<std::string> texts;
    for (const auto& call : recorder.calls())
        if (const auto* text = std::get_if<kg::formats::pdf::PdfRecordedText>(&call)) texts.push_back(text->text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Page 2"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "11"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "10"), texts.end());
    std::size_t shown = 0;
    for (std::size_t at = pages[1].find(" Tj\n"); at != std::string::npos; at = pages[1].find(" Tj\n", at + 1)) ++shown;
    EXPECT_EQ(texts.size(), shown);
    kg::formats::pdf::PdfPageRecorder past;
    EXPECT_FALSE(observe_print_page(wb, plans, 4, "", "", past));
    EXPECT_TRUE(past.calls().empty());
}

// The texts a workbook's first page draws, in order.
std::vector<kg::formats::pdf::PdfRecordedText> printed_texts(const Workbook& wb) {
    kg::formats::pdf::PdfPageRecorder recorder;
    EXPECT_TRUE(observe_print_page(wb, plan_print_job(wb, PrintScope{}), 1, "/tmp/book.json", "book.json", recorder));
    std::vector<kg::formats::pdf::PdfRecordedText> out;
    for (const auto& call : recorder.calls())
        if (const auto* text = std::get_if<kg::formats::pdf::PdfRecordedText>(&call)) out.push_back(*text);
    return out;
}

// Texts formatted in parts print in their runs however they stand: a
// superscript smaller and raised, a subscript smaller and lowered; a turned
// line's runs one after another up the turned line, each in its own face;
// stacked letters one under another, each in its run's face and colour.
TEST(PageRender, RunsPrintRaisedTurnedAndStacked) {
    Workbook wb = new_workbook();
    keep_runs(wb, "x2 H2O", "<r><t>x</t></r><r><rPr><vertAlign val=\"superscript\"/></rPr><t>2</t></r>"
                            "<r><t xml:space=\"preserve\"> H</t></r><r><rPr><vertAlign val=\"subscript\"/></rPr><t>2</t></r>"
                            "<r><t>O</t></r>");
    keep_runs(wb, "Bold plain", "<r><rPr><b/><color rgb=\"FFC00000\"/></rPr><t>Bold</t></r><r><t xml:space=\"preserve\"> plain</t></r>");
    put_cell(wb, "A1", Value::text("x2 H2O"));
    put_cell(wb, "A3", Value::text("Bold plain"), page_style_with(wb, [](Style& s) { s.align.rotation = 90; }));
    put_cell(wb, "C3", Value::text("Bold plain"), page_style_with(wb, [](Style& s) { s.align.rotation = 255; }));
    wb.sheet_mut(0)->rows[2].size = 200.0f;
    const auto texts = printed_texts(wb);
    const auto find = [&](std::string_view text, std::size_t nth = 0) -> const kg::formats::pdf::PdfRecordedText* {
        for (const auto& t : texts)
            if (t.text == text && nth-- == 0) return &t;
        return nullptr;
    };
    const auto *x = find("x"), *up = find("2"), *h = find(" H"), *down = find("2", 1);
    ASSERT_TRUE(x && up && h && down);
    EXPECT_NEAR(up->size, x->size * 2 / 3, 1e-4);
    EXPECT_NEAR(down->size, x->size * 2 / 3, 1e-4);
    EXPECT_FLOAT_EQ(h->baseline, x->baseline);
    EXPECT_NEAR(x->baseline - up->baseline, x->size * 0.8f / 3, 1e-4);  // the page's y runs down
    EXPECT_NEAR(down->baseline - x->baseline, x->size * 0.15f, 1e-4);
    EXPECT_GT(up->x, x->x);
    EXPECT_GT(down->x, h->x);

    // Turned a quarter up: both runs on one x, the plain one above the bold.
    const auto *bold = find("Bold"), *plain = find(" plain");
    ASSERT_TRUE(bold && plain);
    EXPECT_NEAR(bold->angle, -std::numbers::pi_v<float> / 2, 1e-5);
    EXPECT_NEAR(plain->angle, bold->angle, 1e-5);
    EXPECT_NEAR(plain->x, bold->x, 1e-3);
    EXPECT_LT(plain->baseline, bold->baseline);
    EXPECT_NE(bold->font, plain->font);
    EXPECT_NE(bold->color, plain->color);

    // Stacked: one letter a call, down the cell.
    std::vector<kg::formats::pdf::PdfRecordedText> letters;
    for (const auto& t : texts)
        if (t.text.size() == 1 && t.x > plain->x + 60) letters.push_back(t);
    ASSERT_EQ(letters.size(), 10u);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        EXPECT_EQ(letters[i].text, std::string(1, "Bold plain"[i]));
        EXPECT_EQ(letters[i].angle, 0.0f);
        EXPECT_EQ(letters[i].color == bold->color, i < 4) << i;
        EXPECT_EQ(letters[i].font == bold->font, i < 4) << i;
        if (i > 0) {
            EXPECT_GT(letters[i].baseline, letters[i - 1].baseline);
        }
    }
}

TEST(PageRender, AnIndexedFormatColourPrintsThePalettesColour) {
    Workbook wb = new_workbook();
    put_cell(wb, "A1", Value::number(5), page_style_with(wb, [](Style& s) { s.num_fmt = make_format_code("[Color10]0"); }));
    const auto texts = printed_texts(wb);
    const auto five = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == "5"; });
    ASSERT_NE(five, texts.end());
    EXPECT_EQ(five->color, kg::formats::pdf::pdf_rgb(0x00, 0x80, 0x00));
}

// A cell all in superscript or subscript (its font, no runs) prints as a
// run of that kind does: two thirds of the size, off the baseline the
// cell's full-size text stands on; a number too.
TEST(PageRender, CellsInSuperscriptOrSubscriptPrintOffTheBaseline) {
    Workbook wb = new_workbook();
    const std::uint32_t up = page_style_with(wb, [](Style& s) { s.font.vert = VertAlign::Superscript; });
    const std::uint32_t down = page_style_with(wb, [](Style& s) { s.font.vert = VertAlign::Subscript; });
    put_cell(wb, "A1", Value::text("Lv"));
    put_cell(wb, "B1", Value::text("Up"), up);
    put_cell(wb, "C1", Value::text("Dn"), down);
    put_cell(wb, "D1", Value::number(42), up);
    const auto texts = printed_texts(wb);
    const auto find = [&](std::string_view text) -> const kg::formats::pdf::PdfRecordedText* {
        for (const auto& t : texts)
            if (t.text == text) return &t;
        return nullptr;
    };
    const auto *level = find("Lv"), *raised = find("Up"), *lowered = find("Dn"), *number = find("42");
    ASSERT_TRUE(level && raised && lowered && number);
    for (const auto* t : {raised, lowered, number}) EXPECT_NEAR(t->size, level->size * 2 / 3, 1e-4) << t->text;
    EXPECT_NEAR(level->baseline - raised->baseline, level->size * 0.8f / 3, 1e-4);
    EXPECT_NEAR(level->baseline - number->baseline, level->size * 0.8f / 3, 1e-4);
    EXPECT_NEAR(lowered->baseline - level->baseline, level->size * 0.15f, 1e-4);
}

// Turned texts print their underline and strike-through turned with them:
// a line as long as the text along its direction, plain or in runs.
TEST(PageRender, TurnedTextsPrintTheirUnderlineAndStrikeThrough) {
    namespace pdf = kg::formats::pdf;
    Workbook wb = new_workbook();
    keep_runs(wb, "Runs", "<r><rPr><u/></rPr><t>Ru</t></r><r><t>ns</t></r>");
    put_cell(wb, "A1", Value::text("Upward"), page_style_with(wb, [](Style& s) {
                 s.align.rotation = 90;
                 s.font.underline = Underline::Single;
             }));
    put_cell(wb, "B1", Value::text("Slant"), page_style_with(wb, [](Style& s) {
                 s.align.rotation = 45;
                 s.font.strike = true;
             }));
    put_cell(wb, "C1", Value::text("Runs"), page_style_with(wb, [](Style& s) { s.align.rotation = 90; }));
    wb.sheet_mut(0)->rows[0].size = 80.0f;
    pdf::PdfPageRecorder recorder;
    ASSERT_TRUE(observe_print_page(wb, plan_print_job(wb, PrintScope{}), 1, "", "", recorder));
    const auto along = [&](const pdf::PdfRecordedText& t) {
        const float width = pdf::drawn_text_width(pdf::PdfTextFont(t.font, t.face), t.text, t.size);
        std::size_t found = 0;
        for (const auto& call : recorder.calls())
            if (const auto* path = std::get_if<pdf::PdfRecordedPath>(&call); path && path->points.size() == 2) {
                const float dx = path->points[1].x - path->points[0].x, dy = path->points[1].y - path->points[0].y;
                // The page's angle runs clockwise, its y down.
                if (std::abs(dx - width * std::cos(t.angle)) < 1e-3f && std::abs(dy - width * std::sin(t.angle)) < 1e-3f &&
                    std::hypot(path->points[0].x - t.x, path->points[0].y - t.baseline) < t.size)
                    ++found;
            }
        return found;
    };
    std::map<std::string, std::size_t> lines;
    for (const auto& call : recorder.calls())
        if (const auto* t = std::get_if<pdf::PdfRecordedText>(&call); t && t->angle != 0) lines[t->text] = along(*t);
    EXPECT_EQ(lines, (std::map<std::string, std::size_t>{{"Upward", 1}, {"Slant", 1}, {"Ru", 1}, {"ns", 0}}));
}

// A turned text on one line runs over its empty neighbours as a level text
// does, as far as its turned box needs, and stops at one that holds
// something; a wrapped turned text and a stacked one keep to their cell.
TEST(PageRender, TurnedTextsRunOverEmptyNeighboursOnOneLineOnly) {
    namespace pdf = kg::formats::pdf;
    Workbook wb = new_workbook();
    const Value text = Value::text("a text far longer than its column is wide");
    const auto with = [&](int rotation, bool wrap) {
        return page_style_with(wb, [=](Style& s) {
            s.align.rotation = static_cast<std::int16_t>(rotation);
            s.align.wrap = wrap;
        });
    };
    put_cell(wb, "A1", text, with(90, false));
    put_cell(wb, "A3", text, with(45, false));
    put_cell(wb, "A5", text, with(255, false));
    put_cell(wb, "A7", text, with(45, true));
    put_cell(wb, "A9", text, with(45, false));
    put_cell(wb, "B9", Value::text("x"));
    pdf::PdfPageRecorder recorder;
    ASSERT_TRUE(observe_print_page(wb, plan_print_job(wb, PrintScope{}), 1, "", "", recorder));
    // The clip each turned or stacked text is drawn in (its first letter's,
    // for the stacked one), top to bottom.
    std::vector<pdf::PdfRecordedClip> clips;
    std::vector<pdf::PdfRecordedText> firsts;
    std::optional<pdf::PdfRecordedClip> clip;
    for (const auto& call : recorder.calls()) {
        if (const auto* c = std::get_if<pdf::PdfRecordedClip>(&call)) clip = *c;
        if (std::holds_alternative<pdf::PdfRecordedRestore>(call)) clip.reset();
        if (const auto* t = std::get_if<pdf::PdfRecordedText>(&call); t && clip && t->text != "x") {
            clips.push_back(*clip);
            firsts.push_back(*t);
            clip.reset();
        }
    }
    ASSERT_EQ(clips.size(), 5u);
    const float cell = clips[0].w;  // upright: its turned box fits the column
    EXPECT_FLOAT_EQ(clips[2].w, cell);
    EXPECT_FLOAT_EQ(clips[3].w, cell);
    EXPECT_FLOAT_EQ(clips[4].w, cell);
    // Slanted on one line: from its cell's left as many columns on as its
    // turned line reaches.
    const pdf::PdfRecordedText& slant = firsts[1];
    const float reach = slant.x + pdf::drawn_text_width(pdf::PdfTextFont(slant.font, slant.face), slant.text, slant.size) *
                                      std::cos(slant.angle);
    EXPECT_FLOAT_EQ(clips[1].x, clips[0].x);
    EXPECT_GT(clips[1].w, 2 * cell);
    EXPECT_LE(reach, clips[1].x + clips[1].w);
}

// A turned text prints where the grid shows it: its lines' ink, turned,
// placed across the cell by the alignment as a level text is (a General
// number at the right, a General text at the left, centred and right text
// where they say), and a wrapped one's lines short enough for the whole
// block to stay inside its cell (the first line's far end not cut off at
// the top, turned up or down), all its words printed.
TEST(PageRender, TurnedTextsSitByTheirAlignmentAndFitTheirCell) {
    namespace pdf = kg::formats::pdf;
    Workbook wb = new_workbook();
    const auto turned = [&](int rotation, HAlign h, bool wrap) {
        return page_style_with(wb, [=](Style& s) {
            s.align.rotation = static_cast<std::int16_t>(rotation);
            s.align.h = h;
            s.align.wrap = wrap;
        });
    };
    put_cell(wb, "A1", Value::number(12345), turned(90, HAlign::General, false));
    put_cell(wb, "B1", Value::text("Text"), turned(90, HAlign::General, false));
    put_cell(wb, "C1", Value::text("Mid"), turned(45, HAlign::Center, false));
    put_cell(wb, "D1", Value::text("Edge"), turned(-45, HAlign::Right, false));
    put_cell(wb, "A3", Value::text("one two three four five six seven eight nine ten"), turned(45, HAlign::General, true));
    put_cell(wb, "C3", Value::text("ten nine eight seven six five four three two one"), turned(-45, HAlign::General, true));
    Sheet& sheet = *wb.sheet_mut(0);
    sheet.rows[0].size = 60.0f;
    sheet.rows[2].size = 120.0f;
    sheet.cols[0].size = sheet.cols[2].size = 145.0f;
    pdf::PdfPageRecorder recorder;
    ASSERT_TRUE(observe_print_page(wb, plan_print_job(wb, PrintScope{}), 1, "", "", recorder));
    // Each turned cell's clip (its cell) and the ink boxes of its lines: a
    // line's letters from 0.22 em below its baseline to 0.8 em above.
    struct Printed {
        pdf::PdfRecordedClip cell;
        float lo_x = 1e9f, hi_x = -1e9f, lo_y = 1e9f, hi_y = -1e9f;
        std::string words;
    };
    std::vector<Printed> cells;
    std::optional<pdf::PdfRecordedClip> clip;
    for (const auto& call : recorder.calls()) {
        if (const auto* c = std::get_if<pdf::PdfRecordedClip>(&call)) clip = *c, cells.push_back(Printed{*c, 1e9f, -1e9f, 1e9f, -1e9f, {}});
        if (std::holds_alternative<pdf::PdfRecordedRestore>(call)) clip.reset();
        const auto* t = std::get_if<pdf::PdfRecordedText>(&call);
        if (!t || t->angle == 0 || !clip) continue;
        Printed& cell = cells.back();
        const float width = pdf::drawn_text_width(pdf::PdfTextFont(t->font, t->face), t->text, t->size);
        const float along_x = std::cos(t->angle), along_y = std::sin(t->angle), up_x = along_y, up_y = -along_x;
        for (const float a : {0.0f, width})
            for (const float u : {-0.22f * t->size, 0.8f * t->size}) {
                const float x = t->x + a * along_x + u * up_x, y = t->baseline + a * along_y + u * up_y;
                cell.lo_x = std::min(cell.lo_x, x), cell.hi_x = std::max(cell.hi_x, x);
                cell.lo_y = std::min(cell.lo_y, y), cell.hi_y = std::max(cell.hi_y, y);
            }
        cell.words += (cell.words.empty() ? "" : " ") + t->text;
    }
    std::erase_if(cells, [](const Printed& c) { return c.words.empty(); });
    ASSERT_EQ(cells.size(), 6u);
    const float inset = 1.5f;  // two pixels, in points
    enum Side { Left, Centre, Right };
    for (const auto& [i, side] : {std::pair{0, Right}, std::pair{1, Left}, std::pair{2, Centre}, std::pair{3, Right}}) {
        const Printed& c = cells[static_cast<std::size_t>(i)];
        const float off = side == Left    ? c.lo_x - c.cell.x - inset
                          : side == Right ? c.cell.x + c.cell.w - inset - c.hi_x
                                          : (c.lo_x + c.hi_x) / 2 - (c.cell.x + c.cell.w / 2);
        EXPECT_NEAR(off, 0, 1e-3) << c.words;
    }
    EXPECT_EQ(cells[4].words, "one two three four five six seven eight nine ten");
    EXPECT_EQ(cells[5].words, "ten nine eight seven six five four three two one");
    for (const Printed& c : {cells[4], cells[5]}) {
        EXPECT_NE(c.words.find(' '), std::string::npos);
        EXPECT_GE(c.lo_x, c.cell.x) << c.words;
        EXPECT_LE(c.hi_x, c.cell.x + c.cell.w) << c.words;
        EXPECT_GE(c.lo_y, c.cell.y) << c.words;
        EXPECT_LE(c.hi_y, c.cell.y + c.cell.h) << c.words;
    }
}

// A line feed in stacked text starts a new column of letters to the right
// of the first, from the cell's top again; the feed itself prints nothing.
TEST(PageRender, StackedTextStartsAColumnAtALineFeed) {
    Workbook wb = new_workbook();
    put_cell(wb, "B2", Value::text("ab\ncd"), page_style_with(wb, [](Style& s) { s.align.rotation = 255; }));
    wb.sheet_mut(0)->rows[1].size = 80.0f;
    std::map<std::string, kg::formats::pdf::PdfRecordedText> letters;
    for (const auto& t : printed_texts(wb)) {
        EXPECT_EQ(t.text.find('\n'), std::string::npos);
        letters[t.text] = t;
    }
    ASSERT_TRUE(letters.contains("a") && letters.contains("b") && letters.contains("c") && letters.contains("d"));
    EXPECT_FLOAT_EQ(letters["a"].baseline, letters["c"].baseline);
    EXPECT_FLOAT_EQ(letters["b"].baseline, letters["d"].baseline);
    EXPECT_GT(letters["b"].baseline, letters["a"].baseline);
    EXPECT_GT(letters["c"].x, letters["a"].x + letters["a"].size / 2);
}

// A text on one line runs on over its line feeds, level or turned, in its
// runs too: the feeds are not drawn and take no room. Wrapped, a feed still
// starts a line.
TEST(PageRender, AnUnwrappedTextRunsOnOverItsLineFeeds) {
    Workbook wb = new_workbook();
    keep_runs(wb, "Bo\nld", "<r><rPr><b/></rPr><t xml:space=\"preserve\">Bo\n</t></r><r><t>ld</t></r>");
    put_cell(wb, "A1", Value::text("ab\ncd"));
    put_cell(wb, "A2", Value::text("ef\r\ngh"));
    put_cell(wb, "A3", Value::text("ij\nkl"), page_style_with(wb, [](Style& s) { s.align.rotation = 45; }));
    put_cell(wb, "A4", Value::text("Bo\nld"));
    put_cell(wb, "A5", Value::text("mn\nop"), page_style_with(wb, [](Style& s) { s.align.wrap = true; }));
    wb.sheet_mut(0)->rows[2].size = 60.0f;
    wb.sheet_mut(0)->rows[4].size = 40.0f;
    std::map<std::string, kg::formats::pdf::PdfRecordedText> shown;
    for (const auto& t : printed_texts(wb)) shown[t.text] = t;
    for (const char* text : {"abcd", "efgh", "ijkl", "Bo", "ld", "mn", "op"}) EXPECT_TRUE(shown.contains(text)) << text;
    EXPECT_NE(shown["ijkl"].angle, 0.0f);
    // The second run follows the first with no room for the feed between.
    const auto& bold = shown["Bo"];
    EXPECT_NEAR(shown["ld"].x,
                bold.x + kg::formats::pdf::drawn_text_width(kg::formats::pdf::PdfTextFont(bold.font, bold.face), "Bo", bold.size),
                0.01f);
    EXPECT_GT(shown["op"].baseline, shown["mn"].baseline);
}

// A justified text wraps as a wrapped one does. A wrapped turned text
// prints all its lines, none longer than its rise in the cell's height
// allows, each a line's height across the turn from the one before (up or
// down), in runs too.
TEST(PageRender, JustifiedAndWrappedTurnedTextsPrintAllTheirLines) {
    namespace pdf = kg::formats::pdf;
    Workbook wb = new_workbook();
    keep_runs(wb, "Bold plain words here", "<r><rPr><b/></rPr><t>Bold</t></r><r><t xml:space=\"preserve\"> plain words here</t></r>");
    put_cell(wb, "A1", Value::text("alpha beta gamma delta"), page_style_with(wb, [](Style& s) { s.align.h = HAlign::Justify; }));
    for (const auto& [at, text, rotation] : {std::tuple{"A3", "one two three four five six", 45},
                                             std::tuple{"C3", "seven eight nine ten eleven", -45},
                                             std::tuple{"E3", "Bold plain words here", 45}})
        put_cell(wb, at, Value::text(text), page_style_with(wb, [turn = rotation](Style& s) {
                     s.align.rotation = static_cast<std::int16_t>(turn);
                     s.align.wrap = true;
                 }));
    wb.sheet_mut(0)->rows[2].size = 40.0f;
    const std::vector<pdf::PdfRecordedText> texts = printed_texts(wb);
    const auto lines_of = [&](std::initializer_list<const char*> words) {
        std::vector<pdf::PdfRecordedText> out;
        for (const pdf::PdfRecordedText& t : texts)
            for (const char* word : words)
                if (t.text.starts_with(word)) out.push_back(t);
        return out;
    };
    const std::vector<pdf::PdfRecordedText> justified = lines_of({"alpha", "beta", "gamma", "delta"});
    ASSERT_GE(justified.size(), 2u);
    for (std::size_t i = 1; i < justified.size(); ++i) {
        EXPECT_FLOAT_EQ(justified[i].x, justified[0].x);
        EXPECT_NEAR(justified[i].baseline - justified[i - 1].baseline, 1.2f * justified[i].size, 1e-3);
    }
    struct Case {
        std::initializer_list<const char*> starts;
        float angle;  // the page's, clockwise
    };
    for (const Case& c : {Case{{"one", "two", "three", "four", "five", "six"}, -std::numbers::pi_v<float> / 4},
                          Case{{"seven", "eight", "nine", "ten", "eleven"}, std::numbers::pi_v<float> / 4},
                          Case{{"Bold", "plain", "words", "here"}, -std::numbers::pi_v<float> / 4}}) {
        const std::vector<pdf::PdfRecordedText> lines = lines_of(c.starts);
        ASSERT_GE(lines.size(), 2u) << *c.starts.begin();
        // The room: a 40-point row less 2 points each side, along a 45-degree rise.
        const float longest = (40 - 4) / std::sin(std::numbers::pi_v<float> / 4);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NEAR(lines[i].angle, c.angle, 1e-5);
            EXPECT_LE(pdf::drawn_text_width(pdf::PdfTextFont(lines[i].font, lines[i].face), lines[i].text, lines[i].size),
                      longest + 0.01f);
            if (i == 0) continue;
            // Across the turn: the letters' up turned a quarter further.
            const float lh = 1.2f * lines[i].size, r = -c.angle;
            EXPECT_NEAR(lines[i].x - lines[i - 1].x, lh * std::sin(r), 1e-3) << lines[i].text;
            EXPECT_NEAR(lines[i].baseline - lines[i - 1].baseline, lh * std::cos(r), 1e-3) << lines[i].text;
        }
    }
}

// A right-to-left sheet prints mirrored: column A at the page's right, the
// columns running leftwards, General text from its cell's right and running
// over into the columns to its left, numbers from the left; explicit Left
// and Right keep their side of the cell, a turned text sits at its cell's
// right, and the header's left section
// prints at the right as the page view shows it.
TEST(PageRender, ARightToLeftSheetPrintsMirrored) {
    Workbook wb = new_workbook();
    Sheet& sheet = *wb.sheet_mut(0);
    sheet.right_to_left = true;
    sheet.print.header = "&LLeftPart&RRightPart";
    put_cell(wb, "A1", Value::text("aa"));
    put_cell(wb, "B1", Value::text("bb"));
    put_cell(wb, "A2", Value::text("runs on and on and on"));
    put_cell(wb, "B3", Value::text("L"), page_style_with(wb, [](Style& s) { s.align.h = HAlign::Left; }));
    put_cell(wb, "C3", Value::text("R"), page_style_with(wb, [](Style& s) { s.align.h = HAlign::Right; }));
    put_cell(wb, "A4", Value::number(7));
    put_cell(wb, "D1", Value::text("up"), page_style_with(wb, [](Style& s) { s.align.rotation = 90; }));
    sheet.rows[0].size = 40.0f;
    std::map<std::string, kg::formats::pdf::PdfRecordedText> shown;
    for (const auto& t : printed_texts(wb)) shown[t.text] = t;
    const auto right_end = [&](const char* text) {
        const auto& t = shown[text];
        return t.x + kg::formats::pdf::drawn_text_width(kg::formats::pdf::PdfTextFont(t.font, t.face), t.text, t.size);
    };
    // The 0.7-inch margin from the page's right edge; 48-point columns, the
    // text 1.5 points in from its cell's edge.
    const float a_right = 612 - 50.4f, a_left = a_right - 48, b_left = a_left - 48;
    struct Case {
        const char* text;
        bool from_left;
        float edge;
    };
    for (const Case& c : {Case{"aa", false, a_right - 1.5f}, Case{"bb", false, a_left - 1.5f},
                          Case{"runs on and on and on", false, a_right - 1.5f}, Case{"L", true, b_left + 1.5f},
                          Case{"R", false, b_left - 1.5f}, Case{"7", true, a_left + 1.5f}}) {
        ASSERT_TRUE(shown.contains(c.text)) << c.text;
        EXPECT_NEAR(c.from_left ? shown[c.text].x : right_end(c.text), c.edge, 0.01f) << c.text;
    }
    EXPECT_LT(shown["runs on and on and on"].x, a_left - 24);
    // A turned text moves whole to the right of its cell, still turned.
    const float d_right = b_left - 48;
    EXPECT_GT(shown["up"].x, d_right - 8);
    EXPECT_LT(shown["up"].x, d_right);
    EXPECT_NE(shown["up"].angle, 0.0f);
    EXPECT_GT(shown["LeftPart"].x, shown["RightPart"].x);
}

TEST(PageRender, PrintAreaTitlesAndCentring) {
    Workbook wb = new_workbook();
    for (std::uint32_t r = 0; r < 100; ++r) {
        for (std::uint32_t c = 0; c < 3; ++c) wb.sheet_mut(0)->cells.set(r, c, Cell{Value::number(r * 10 + c), nullptr, 0});
    }
    put_cell(wb, "A1", Value::text("Title"));
    PrintSettings& p = wb.sheet_mut(0)->print;
    p.print_area = *parse_range_ref("A1:B80");
    p.title_rows = std::pair<std::uint32_t, std::uint32_t>{0, 0};
    p.center_h = true;
    const PrintedPdf out = print(wb);
    EXPECT_EQ(out.pages, 2u);
    const std::string second = contents(out.bytes)[1];
    EXPECT_NE(second.find("(Title) Tj"), std::string::npos);
    EXPECT_EQ(second.find("(792) Tj"), std::string::npos);  // column C stays out
    // Centred: the two 48-pt columns start at 306 - 48.
    EXPECT_NE(second.find("258 "), std::string::npos);
    expect_golden("print_area", second, out.bytes);
}

TEST(PageRender, ShapesAndPictures) {
    Workbook wb = new_workbook();
    put_cell(wb, "A1", Value::text("x"));
    Shape box;
    box.kind = ShapeKind::Rectangle;
    box.anchor.cell = {1, 1};
    box.anchor.width = 120;
    box.anchor.height = 60;
    box.fill = Color::from_rgb(0xDDEBF7);
    box.line = Color::from_rgb(0x1F4E79);
    box.text = "Boxed text";
    Shape arrow;
    arrow.kind = ShapeKind::Arrow;
    arrow.anchor.cell = {5, 1};
    arrow.anchor.width = 100;
    Shape ellipse;
    ellipse.kind = ShapeKind::Ellipse;
    ellipse.anchor.cell = {7, 3};
    ellipse.anchor.width = 40;
    ellipse.anchor.height = 40;
    ellipse.fill = Color::from_rgb(0x70AD47);
    wb.sheet_mut(0)->shapes = {box, arrow, ellipse};
    // A 2 x 2 picture: red, green, blue and half-transparent white.
    const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    const auto png = toolkit::write_png(toolkit::from_straight_rgba(2, 2, rgba));
    ASSERT_TRUE(png.ok());
    Image picture;
    picture.anchor.cell = {10, 0};
    picture.anchor.width = 40;
    picture.anchor.height = 40;
    picture.data.assign(png->begin(), png->end());
    wb.sheet_mut(0)->images.push_back(picture);
    const PrintedPdf out = print(wb);
    EXPECT_NE(out.bytes.find("/SMask"), std::string::npos);
    EXPECT_NE(out.bytes.find("/Width 2 /Height 2"), std::string::npos);
    expect_golden("drawings", contents(out.bytes)[0], out.bytes);
}

TEST(PageRender, ChartsAndSparklines) {
    Workbook wb = new_workbook();
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May"};
    const double north[] = {12, 15, 11, 18, 21}, south[] = {8, -9, 14, 10, 12};
    for (std::uint32_t r = 0; r < 5; ++r) {
        wb.sheet_mut(0)->cells.set(r, 0, Cell{Value::text(months[r]), nullptr, 0});
        wb.sheet_mut(0)->cells.set(r, 1, Cell{Value::number(north[r]), nullptr, 0});
        wb.sheet_mut(0)->cells.set(r, 2, Cell{Value::number(south[r]), nullptr, 0});
    }
    Chart column;
    column.kind = ChartKind::ColumnClustered;
    column.title = "Units";
    column.anchor.cell = {6, 0};
    column.anchor.width = 320;
    column.anchor.height = 200;
    column.legend = LegendPosition::Bottom;
    for (const char* values : {"B1:B5", "C1:C5"}) {
        Series s;
        s.values = values;
        s.categories = "A1:A5";
        column.series.push_back(s);
    }
    column.series[0].name = "\"North\"";
    Chart pie = column;
    pie.kind = ChartKind::Pie;
    pie.anchor.cell = {6, 6};
    pie.series.resize(1);
    pie.data_labels = true;
    wb.sheet_mut(0)->charts = {column, pie};
    Sparkline line;
    line.cell = {0, 4};
    line.source = "B1:B5";
    line.markers = true;
    Sparkline bars = line;
    bars.cell = {1, 4};
    bars.source = "C1:C5";
    bars.kind = SparklineKind::Column;
    bars.color = Color::from_rgb(0x70AD47);
    Sparkline winloss = bars;
    winloss.cell = {2, 4};
    winloss.kind = SparklineKind::WinLoss;
    wb.sheet_mut(0)->sparklines = {line, bars, winloss};
    const PrintedPdf out = print(wb);
    const std::string page = contents(out.bytes)[0];
    EXPECT_NE(page.find("(Units)"), std::string::npos);
    EXPECT_NE(page.find("(North)"), std::string::npos);
    EXPECT_NE(page.find("(Jan)"), std::string::npos);
    // At 100 % the chart's texts print at their point sizes, the 9 point
    // legend and axis labels and the 14 point title (laid out in pixels
    // they printed at 6.75 and 10.5), in its frame of 320 x 200 pixels.
    const auto printed_size = [&](const std::string& text) {
        const std::size_t at = page.find("(" + text + ") Tj");
        if (at == std::string::npos) return std::string("not printed");
        const std::size_t tf = page.rfind(" Tf", at), font = page.rfind("/F", tf);
        const std::size_t size = page.find(' ', font) + 1;
        return page.substr(size, tf - size);
    };
    EXPECT_EQ(printed_size("North"), "9");
    EXPECT_EQ(printed_size("20"), "9");
    EXPECT_EQ(printed_size("Units"), "14");
    EXPECT_NE(page.find(" 240 150 re"), std::string::npos);
    expect_golden("charts", page, out.bytes);
}

// A sparkline keeps off its cell's borders by the room the grid leaves it
// (3 sheet pixels, 2.25 points at 100 %): equal columns would otherwise
// fill the cell edge to edge.
TEST(PageRender, SparklinesAreInsetInTheirCell) {
    Workbook wb = new_workbook();
    const auto filled = page_style_with(wb, [](Style& s) {
        s.fill.pattern = FillPattern::Solid;
        s.fill.fg = Color::from_rgb(0xFFF2CC);
    });
    put_cell(wb, "B2", Value{}, filled);
    put_cell(wb, "C3", Value::number(1));
    Sparkline bars;
    bars.cell = {1, 1};
    bars.source = "{2,2,2}";
    bars.kind = SparklineKind::Column;
    bars.color = Color::from_rgb(0x70AD47);
    wb.sheet_mut(0)->sparklines = {bars};
    kg::formats::pdf::PdfPageRecorder recorder;
    ASSERT_TRUE(observe_print_page(wb, plan_print_job(wb, PrintScope{}), 0, "", "", recorder));
    std::optional<kg::formats::pdf::PdfRecordedRect> cell;
    std::vector<kg::formats::pdf::PdfRecordedRect> columns;  // colours as the writer keeps them, 0xBBGGRR
    for (const auto& call : recorder.calls()) {
        const auto* r = std::get_if<kg::formats::pdf::PdfRecordedRect>(&call);
        if (r && r->fill == 0xCCF2FFu) cell = *r;
        if (r && r->fill == 0x47AD70u) columns.push_back(*r);
    }
    ASSERT_TRUE(cell);
    ASSERT_FALSE(columns.empty());
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const auto& c : columns) {
        left = std::min({left, c.x, c.x + c.w});
        right = std::max({right, c.x, c.x + c.w});
        top = std::min({top, c.y, c.y + c.h});
        bottom = std::max({bottom, c.y, c.y + c.h});
    }
    const float cell_top = std::min(cell->y, cell->y + cell->h), cell_bottom = std::max(cell->y, cell->y + cell->h);
    EXPECT_GE(left - cell->x, 2.2f);
    EXPECT_GE(cell->x + cell->w - right, 2.2f);
    EXPECT_GE(top - cell_top, 2.2f);
    EXPECT_GE(cell_bottom - bottom, 2.2f);
}

// A rule's icons print as the grid shows them: the lowest value's arrow
// red and pointing down, the middle one amber and pointing right, the top
// one green and pointing up, each at its cell's left edge; a left-aligned
// value keeps the icon's room.
TEST(PageRender, IconsOfARulePrintAtTheirCellsLeft) {
    Workbook wb = new_workbook();
    const auto left = page_style_with(wb, [](Style& s) { s.align.h = HAlign::Left; });
    for (std::uint32_t r = 0; r < 3; ++r) wb.sheet_mut(0)->cells.set(r, 0, Cell{Value::number(r + 1), nullptr, left});
    CondFormat icons;
    icons.ranges = {*parse_range_ref("A1:A3")};
    icons.rule.kind = CfRuleKind::IconSet;
    icons.rule.set = "3Arrows";
    icons.rule.thresholds = {CfValue{CfValue::Kind::Number, 2, {}}, CfValue{CfValue::Kind::Number, 3, {}}};
    wb.sheet_mut(0)->cond_formats = {icons};
    kg::formats::pdf::PdfPageRecorder recorder;
    ASSERT_TRUE(observe_print_page(wb, plan_print_job(wb, PrintScope{}), 0, "", "", recorder));
    // Page y grows downwards; colours as the writer keeps them, 0xBBGGRR.
    struct Arrow {
        kg::formats::pdf::PdfColor color;
        float tip_dx, tip_dy;  // the lone corner from the middle of the other two
    };
    std::vector<Arrow> arrows;
    std::vector<float> text_x;
    for (const auto& call : recorder.calls()) {
        if (const auto* path = std::get_if<kg::formats::pdf::PdfRecordedPath>(&call); path && path->fill && path->closed) {
            ASSERT_EQ(path->points.size(), 3u);
            const auto& p = path->points;
            EXPECT_GE(std::min({p[0].x, p[1].x, p[2].x}), 50.4f);  // inside column A
            EXPECT_LE(std::max({p[0].x, p[1].x, p[2].x}), 50.4f + 15 * 0.75f);
            arrows.push_back({*path->fill, p[0].x - (p[1].x + p[2].x) / 2, p[0].y - (p[1].y + p[2].y) / 2});
        }
        if (const auto* text = std::get_if<kg::formats::pdf::PdfRecordedText>(&call)) text_x.push_back(text->x);
    }
    ASSERT_EQ(arrows.size(), 3u);
    EXPECT_EQ(arrows[0].color, 0x2F3BD1u);
    EXPECT_GT(arrows[0].tip_dy, 0);
    EXPECT_EQ(arrows[1].color, 0x2EB8F2u);
    EXPECT_GT(arrows[1].tip_dx, 0);
    EXPECT_EQ(arrows[2].color, 0x4F9E2Eu);
    EXPECT_LT(arrows[2].tip_dy, 0);
    ASSERT_EQ(text_x.size(), 3u);
    for (const float x : text_x) EXPECT_GT(x, 50.4f + 16 * 0.75f);  // 17 pixels in: the room and the inset
}

// A turned text, on one line or wrapped, keeps clear of its rule's icon as
// a level text does: its lines start past the icon's room, on a mirrored
// page too (the icon then at the cell's right), aligned towards the icon.
TEST(PageRender, TurnedTextsLeaveTheIconItsRoom) {
    namespace pdf = kg::formats::pdf;
    for (const bool mirrored : {false, true}) {
        Workbook wb = new_workbook();
        const HAlign towards_icon = mirrored ? HAlign::Right : HAlign::Left;
        const auto turned = [&](int rotation, bool wrap) {
            return page_style_with(wb, [=](Style& s) {
                s.align.rotation = static_cast<std::int16_t>(rotation);
                s.align.h = towards_icon;
                s.align.wrap = wrap;
                s.num_fmt = make_format_code("0\" apples and pears\"");
            });
        };
        put_cell(wb, "A1", Value::number(1), turned(90, false));
        put_cell(wb, "A2", Value::number(2), turned(45, true));
        put_cell(wb, "A3", Value::number(3), turned(-90, false));
        Sheet& sheet = *wb.sheet_mut(0);
        sheet.right_to_left = mirrored;
        sheet.cols[0].size = 100.0f;
        // Tall enough for the wrapped lines of A2, shorter than the length
        // they may take, to fit beside the icon once turned.
        for (std::uint32_t r = 0; r < 3; ++r) sheet.rows[r].size = 120.0f;
        CondFormat icons;
        icons.ranges = {*parse_range_ref("A1:A3")};
        icons.rule.kind = CfRuleKind::IconSet;
        icons.rule.set = "3Arrows";
        icons.rule.thresholds = {CfValue{CfValue::Kind::Number, 2, {}}, CfValue{CfValue::Kind::Number, 3, {}}};
        sheet.cond_formats = {icons};
        pdf::PdfPageRecorder recorder;
        ASSERT_TRUE(observe_print_page(wb, plan_print_job(wb, PrintScope{}), 0, "", "", recorder));
        // The icons' spans across the page, then each cell's lines' ink
        // (0.22 em below the baseline to 0.8 em above), a cell's lines
        // inside the clip of its cell.
        std::vector<std::pair<float, float>> icon_x;
        struct Ink {
            float lo_x = 1e9f, hi_x = -1e9f;
            pdf::PdfRecordedClip cell;
        };
        std::vector<Ink> texts;
        for (const auto& call : recorder.calls()) {
            if (const auto* path = std::get_if<pdf::PdfRecordedPath>(&call); path && path->fill && path->closed) {
                const auto& p = path->points;
                icon_x.emplace_back(std::min({p[0].x, p[1].x, p[2].x}), std::max({p[0].x, p[1].x, p[2].x}));
            }
            if (const auto* clip = std::get_if<pdf::PdfRecordedClip>(&call)) texts.push_back(Ink{1e9f, -1e9f, *clip});
            const auto* t = std::get_if<pdf::PdfRecordedText>(&call);
            if (!t || t->angle == 0 || texts.empty()) continue;
            const float width = pdf::drawn_text_width(pdf::PdfTextFont(t->font, t->face), t->text, t->size);
            const float along_x = std::cos(t->angle), up_x = std::sin(t->angle);
            for (const float a : {0.0f, width})
                for (const float u : {-0.22f * t->size, 0.8f * t->size}) {
                    const float x = t->x + a * along_x + u * up_x;
                    texts.back().lo_x = std::min(texts.back().lo_x, x), texts.back().hi_x = std::max(texts.back().hi_x, x);
                }
        }
        std::erase_if(texts, [](const Ink& ink) { return ink.lo_x > ink.hi_x; });
        ASSERT_EQ(icon_x.size(), 3u) << mirrored;
        ASSERT_EQ(texts.size(), 3u) << mirrored;
        for (std::size_t i = 0; i < 3; ++i) {
            if (mirrored) EXPECT_LE(texts[i].hi_x, icon_x[i].first) << "row " << i + 1;
            else EXPECT_GE(texts[i].lo_x, icon_x[i].second) << "row " << i + 1;
            EXPECT_GE(texts[i].lo_x, texts[i].cell.x) << "row " << i + 1;
            EXPECT_LE(texts[i].hi_x, texts[i].cell.x + texts[i].cell.w) << "row " << i + 1;
        }
    }
}

// A data bar prints as the grid draws it: 2 sheet pixels (1.5 points) in
// from its cell's sides, a gradient from its colour to a light end inside
// an outline of its colour; a solid one is one rectangle.
TEST(PageRender, DataBarsPrintInsetWithTheirGradient) {
    Workbook wb = new_workbook();
    for (std::uint32_t r = 0; r < 2; ++r) wb.sheet_mut(0)->cells.set(r, 0, Cell{Value::number(r * 10.0), nullptr, 0});
    CondFormat bars;
    bars.ranges = {*parse_range_ref("A1:A2")};
    bars.rule.kind = CfRuleKind::DataBar;
    bars.rule.min = CfValue{CfValue::Kind::Min, 0, {}};
    bars.rule.max = CfValue{CfValue::Kind::Max, 0, {}};
    bars.rule.color = Color::from_rgb(0x638EC6);
    for (const bool gradient : {true, false}) {
        bars.rule.gradient = gradient;
        wb.sheet_mut(0)->cond_formats = {bars};
        kg::formats::pdf::PdfPageRecorder recorder;
        ASSERT_TRUE(observe_print_page(wb, plan_print_job(wb, PrintScope{}), 0, "", "", recorder));
        std::vector<kg::formats::pdf::PdfRecordedRect> filled, outlines;
        for (const auto& call : recorder.calls()) {
            const auto* r = std::get_if<kg::formats::pdf::PdfRecordedRect>(&call);
            if (r && r->fill) filled.push_back(*r);  // the bar of 10 alone: 0 has none
            if (r && r->stroke.present && r->stroke.color == 0xC68E63u) outlines.push_back(*r);
        }
        ASSERT_FALSE(filled.empty()) << gradient;
        float left = 1e9f, right = -1e9f;
        for (const auto& r : filled) {
            left = std::min(left, r.x);
            right = std::max(right, r.x + r.w);
        }
        EXPECT_NEAR(left, 50.4f + 1.5f, 0.01f) << gradient;
        EXPECT_LE(right, 50.4f + 48 - 1.5f + 0.01f) << gradient;
        EXPECT_GT(right, 50.4f + 24) << gradient;  // the largest value's bar
        if (gradient) {
            ASSERT_EQ(outlines.size(), 1u);
            EXPECT_NEAR(outlines[0].x, left, 0.01f);
            EXPECT_NEAR(outlines[0].x + outlines[0].w, right, 0.01f);
            EXPECT_NE(filled.front().fill, filled.back().fill);  // light towards the right
        } else {
            EXPECT_EQ(filled.size(), 1u);
            EXPECT_EQ(filled[0].fill, 0xC68E63u);
            EXPECT_TRUE(outlines.empty());
        }
    }
}

// A job's pages take each sheet's rule figures, worked out once for the job,
// from their own sheet: a page of one row still colours it by the smallest
// and largest number of the rule's whole range on that sheet.
TEST(PageRender, ColourScalesPrintByTheirOwnSheetsFigures) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Second"));
    const double values[2][3] = {{0, 5, 10}, {0, 1, 20}};
    for (std::uint32_t sheet = 0; sheet < 2; ++sheet) {
        Sheet& s = *wb.sheet_mut(sheet);
        for (std::uint32_t r = 0; r < 3; ++r) s.cells.set(r, 0, Cell{Value::number(values[sheet][r]), nullptr, 0});
        s.print.row_breaks = {1, 2};
        CondFormat scale;
        scale.ranges = {*parse_range_ref("A1:A3")};
        scale.rule.kind = CfRuleKind::ColorScale;
        scale.rule.stops = {{CfValue{CfValue::Kind::Min, 0, {}}, Color::from_rgb(0xFFFFFF)},
                            {CfValue{CfValue::Kind::Max, 0, {}}, Color::from_rgb(0xFF0000)}};
        s.cond_formats = {scale};
    }
    PrintScope scope;
    scope.all_sheets = true;
    const auto pages = contents(render_print_pages(wb, plan_print_job(wb, scope), "", "").bytes);
    ASSERT_EQ(pages.size(), 6u);
    const std::string half = kg::formats::pdf::pdf_color_op(0x8080FFu, false);       // 5 of 0..10
    const std::string twentieth = kg::formats::pdf::pdf_color_op(0xF2F2FFu, false);  // 1 of 0..20
    EXPECT_NE(pages[1].find(half), std::string::npos);
    EXPECT_NE(pages[4].find(twentieth), std::string::npos);
}

TEST(ChartPrimitives, SectorsAreSegmentedAndTextsSitOnTheirBaseline) {
    namespace pdf = kg::formats::pdf;
    const auto count_lines = [](const std::string& ops) {
        std::size_t n = 0;
        for (std::size_t at = 0; (at = ops.find(" l ", at)) != std::string::npos; ++at) ++n;
        return n;
    };
    pdf::PdfPage quarter;
    render_chart_primitives(quarter, {chart::SectorShape{std::nullopt, 50, 50, 40, 0, 0, 1.5707964f, chart::rgb(0xFF0000)}},
                            0, 0, 1);
    pdf::PdfPage tiny;
    render_chart_primitives(tiny, {chart::SectorShape{std::nullopt, 50, 50, 40, 0, 0, 0.0174533f, chart::rgb(0xFF0000)}},
                            0, 0, 1);
    // n + 1 arc points and the centre: n + 1 line segments after the first point.
    EXPECT_EQ(count_lines(quarter.content), 18u + 1);
    EXPECT_EQ(count_lines(tiny.content), 2u + 1);
    pdf::PdfPage text;
    render_chart_primitives(text, {chart::TextShape{"A", 10, 100, {{}, 20, false, false, chart::rgb(0)}, 0, chart::kLeft, chart::kMiddle}},
                            0, 0, 1);
    // Middle anchor: the baseline 0.35 x 20 below y = 100, on a page whose y runs upwards.
    EXPECT_NE(text.content.find(" 10 " + pdf::pdf_number(text.height - 107) + " Tm"), std::string::npos) << text.content;
    // A text's face picks the standard font of its family and style: 4 x
    // family (sans, serif, monospace) + 2 x italic + bold, named /F and one more.
    const struct {
        const char* face;
        bool bold, italic;
        const char* resource;
    } fonts[] = {{"", false, false, "/F1 "}, {"", true, false, "/F2 "}, {"Georgia", true, true, "/F8 "},
                 {"Courier New", false, true, "/F11 "}};
    for (const auto& f : fonts) {
        pdf::PdfPage page;
        render_chart_primitives(
            page, {chart::TextShape{"A", 10, 100, {f.face, 20, f.bold, f.italic, chart::rgb(0)}, 0, chart::kLeft, chart::kTop}},
            0, 0, 1);
        EXPECT_NE(page.content.find(std::string(f.resource) + "20 Tf"), std::string::npos) << f.face << page.content;
    }
}

TEST(PageRender, PicturesInCells) {
    Workbook wb = new_workbook();
    const auto picture = [](int w, int h) {
        const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(4 * w * h), 200);
        auto png = toolkit::write_png(toolkit::from_straight_rgba(w, h, rgba.data()));
        auto kept = std::make_shared<CellPicture>();
        kept->data.assign(png->begin(), png->end());
        kept->mime = "image/png";
        return kept;
    };
    wb.sheet_mut(0)->cell_pictures[{0, 0}] = picture(2, 2);
    wb.sheet_mut(0)->cell_pictures[{2, 0}] = picture(9000, 10);  // wider than 8192: not drawn
    put_cell(wb, "A1", Value::text("hidden by the picture"));
    put_cell(wb, "A3", Value::text("x"));
    const PrintedPdf out = print(wb);
    const std::string page = contents(out.bytes)[0];
    EXPECT_EQ(page.find("hidden by the picture"), std::string::npos);
    EXPECT_NE(page.find("/Im1 Do"), std::string::npos);
    EXPECT_EQ(page.find("/Im2 Do"), std::string::npos);
    // A square picture in a 48 x 15 pt cell: 12 pt square, centred in the box
    // less 1.5 pt on each side.
    EXPECT_NE(page.find("q 12 0 0 12 68.4 724.5 cm /Im1 Do Q"), std::string::npos);
}

TEST(PageRender, NumbersThatDoNotFitAndOverflow) {
    Workbook wb = new_workbook();
    Sheet& sheet = *wb.sheet_mut(0);
    sheet.cols[0].size = 20;
    sheet.cols[3].size = 20;
    const auto fixed = page_style_with(wb, [](Style& s) { s.num_fmt = make_format_code("0"); });
    put_cell(wb, "A1", Value::number(123456789));          // General, too wide
    put_cell(wb, "D1", Value::number(123456789), fixed);    // formatted, too wide
    put_cell(wb, "B2", Value::text("runs on and on and on"));
    put_cell(wb, "B3", Value::text("stops at the value"));
    put_cell(wb, "C3", Value::number(1));
    sheet.show_zeros = false;
    put_cell(wb, "A5", Value::number(0));
    put_cell(wb, "B5", Value::number(0.0001), fixed);
    const std::string page = contents(print(wb).bytes)[0];
    // Both columns hold one "#" (12 points free, "#" 6.1 points wide).
    EXPECT_NE(page.find("(#) Tj"), page.rfind("(#) Tj"));
    EXPECT_EQ(page.find("(123456789) Tj"), std::string::npos);
    EXPECT_EQ(page.find("(0) Tj") != std::string::npos, true);      // 0.0001 formatted "0"
    EXPECT_EQ(page.find("\n(0) Tj"), page.rfind("\n(0) Tj"));         // and the zero itself not
    // B2 runs on past the used columns: the page takes column E too (A:E
    // are 174 points) and the text needs no clip of its own there. B3 is
    // clipped at its own cell.
    EXPECT_NE(page.find("50.4 663 174 75 re W n"), std::string::npos);
    EXPECT_EQ(page.find("65.4 708 "), std::string::npos);
    EXPECT_NE(page.find("65.4 693 48 15 re W n\nBT"), std::string::npos);
}

// A text centred across spans the following free cells centred across too,
// through a run of 16,000 hidden ones (no width) to the shown column past
// it: a value or a style not centred across anywhere in the run ends the
// span there, and the text centres in its own cell.
TEST(PageRender, CentreAcrossRunsThroughHiddenColumns) {
    const auto text_x = [](std::function<void(Workbook&, std::uint32_t)> change) {
        Workbook wb = new_workbook();
        const auto across = page_style_with(wb, [](Style& s) { s.align.h = HAlign::CenterAcross; });
        Sheet& sheet = *wb.sheet_mut(0);
        for (std::uint32_t c = 2; c <= 16'002; ++c) {
            sheet.cols[c].style = across;
            sheet.cols[c].hidden = c < 16'002;
        }
        put_cell(wb, "B1", Value::text("Across"), across);
        put_cell(wb, "A2", Value::number(1));
        change(wb, across);
        kg::formats::pdf::PdfPageRecorder recorder;
        EXPECT_TRUE(observe_print_page(wb, plan_print_job(wb, PrintScope{}), 0, "", "", recorder));
        for (const auto& call : recorder.calls())
            if (const auto* text = std::get_if<kg::formats::pdf::PdfRecordedText>(&call); text && text->text == "Across")
                return text->x;
        ADD_FAILURE() << "no text";
        return 0.0f;
    };
    const float spanned = text_x([](Workbook&, std::uint32_t) {});
    const float alone = text_x([](Workbook& wb, std::uint32_t) { wb.sheet_mut(0)->cols[16'002].style.reset(); });
    // The shown column past the run is 64 pixels: the text moves half of it.
    EXPECT_FLOAT_EQ(spanned - alone, 0.5f * 64 * 0.75f);
    const struct {
        const char* name;
        std::function<void(Workbook&, std::uint32_t)> change;
    } stops[] = {
        {"a value in the run", [](Workbook& wb, std::uint32_t) { put_cell(wb, "MNO1", Value::number(2)); }},
        {"a cell of another style",
         [](Workbook& wb, std::uint32_t) {
             put_cell(wb, "KZZ1", Value{}, page_style_with(wb, [](Style& s) { s.align.h = HAlign::Left; }));
         }},
        {"a column of another style", [](Workbook& wb, std::uint32_t) { wb.sheet_mut(0)->cols[9'000].style.reset(); }},
    };
    for (const auto& stop : stops) EXPECT_FLOAT_EQ(text_x(stop.change), alone) << stop.name;
    // A cell centred across in the run keeps the span; the row's style
    // stands for the columns' where a row has one.
    EXPECT_FLOAT_EQ(text_x([](Workbook& wb, std::uint32_t across) { put_cell(wb, "KZZ1", Value{}, across); }), spanned);
    EXPECT_FLOAT_EQ(text_x([](Workbook& wb, std::uint32_t) {
                        wb.sheet_mut(0)->rows[0].style = page_style_with(wb, [](Style& s) { s.align.h = HAlign::Left; });
                    }),
                    alone);
    EXPECT_FLOAT_EQ(text_x([](Workbook& wb, std::uint32_t across) {
                        Sheet& sheet = *wb.sheet_mut(0);
                        sheet.rows[0].style = across;
                        sheet.cols[9'000].style.reset();
                        sheet.cells.set(0, 16'003, Cell{Value::number(3), nullptr, 0});
                    }),
                    spanned);
}

// The sheet prints inside the page's margins, where the header and footer
// do not stand: a filled cell at 400 % (600 by 900 points) on a Letter
// page (511.2 by 684 inside the margins) is cut at their edges (it ran to
// the paper's edges, over the footer). A page whose cells fit needs no
// clip more.
TEST(PageRender, ALineLargerThanThePagePrintsInsideTheMargins) {
    Workbook wb = new_workbook();
    const auto filled = page_style_with(wb, [](Style& s) {
        s.fill.pattern = FillPattern::Solid;
        s.fill.fg = Color::from_rgb(0xFFFF00);
    });
    put_cell(wb, "A1", Value::text("tall"), filled);
    Sheet& sheet = *wb.sheet_mut(0);
    sheet.rows[0].size = 300;
    sheet.cols[0].size = 200;
    sheet.print.scale = 400;
    sheet.print.footer = "&LFooter";
    const std::string page = contents(print(wb).bytes)[0];
    EXPECT_NE(page.find("50.4 54 511.2 684 re W n\n50.4 -162 600 900 re W n\n"), std::string::npos) << page;

    sheet.print.scale = 100;
    EXPECT_EQ(contents(print(wb).bytes)[0].find("511.2 684 re W n"), std::string::npos);
}

// A number shows "#"s only when it is too long for the room it has where it
// is drawn: across its cell level, along its turned line, down its cell
// stacked; filling its cell too, as the grid shows it. "1 apples and pears"
// is some 94 points long, its 100-pixel columns 72 points wide; the first
// row is 150 points tall, the second 15.
TEST(PageRender, ANumberShowsHashesOnlyWhenTooLongWhereItIsDrawn) {
    namespace pdf = kg::formats::pdf;
    Workbook wb = new_workbook();
    Sheet& sheet = *wb.sheet_mut(0);
    for (std::uint32_t c = 0; c < 4; ++c) sheet.cols[c].size = 100;
    sheet.cols[4].size = 20;
    sheet.rows[0].size = 200.0f;
    const auto styled = [&](int rotation, const char* code) {
        return page_style_with(wb, [&](Style& s) {
            s.align.rotation = static_cast<std::int16_t>(rotation);
            s.num_fmt = make_format_code(code);
        });
    };
    const char* apples = R"(0 "apples and pears")";
    put_cell(wb, "A1", Value::number(1), styled(0, apples));
    put_cell(wb, "B1", Value::number(1), styled(90, apples));
    put_cell(wb, "C1", Value::number(12345), styled(255, "0"));
    put_cell(wb, "D1", Value::number(1), styled(45, apples));
    put_cell(wb, "E1", Value::number(123456789), styled(90, "General"));  // its digits fit up the cell
    put_cell(wb, "A2", Value::number(1), styled(90, apples));
    put_cell(wb, "C2", Value::number(12345), styled(255, "0"));
    put_cell(wb, "D2", Value::number(1), page_style_with(wb, [&](Style& s) {
                 s.num_fmt = make_format_code(apples);
                 s.align.h = HAlign::Fill;
             }));
    pdf::PdfPageRecorder recorder;
    ASSERT_TRUE(observe_print_page(wb, plan_print_job(wb, PrintScope{}), 1, "", "", recorder));
    std::vector<std::string> texts;
    for (const auto& call : recorder.calls())
        if (const auto* t = std::get_if<pdf::PdfRecordedText>(&call)) texts.push_back(t->text);
    // "#" stands for a run of "#"s; a stacked text is drawn a letter at a time.
    const std::vector<std::string> shown{"#", "1 apples and pears", "1", "2", "3", "4", "5", "1 apples and pears",
                                         "123456789", "#", "#", "#"};
    ASSERT_EQ(texts.size(), shown.size()) << ::testing::PrintToString(texts);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == "#") EXPECT_TRUE(!texts[i].empty() && texts[i].find_first_not_of('#') == std::string::npos) << i << ": " << texts[i];
        else EXPECT_EQ(texts[i], shown[i]) << i;
    }
}

// Shrink to fit prints a level text smaller to fit its cell, as the grid
// draws it; a turned or stacked text keeps its size.
TEST(PageRender, ShrinkToFitShrinksLevelTextsOnly) {
    Workbook wb = new_workbook();
    const std::string heading = "A heading far too long";
    for (const auto& [at, rotation] : {std::pair{"A1", 0}, std::pair{"B1", 45}, std::pair{"C1", 255}})
        put_cell(wb, at, Value::text(heading), page_style_with(wb, [turn = rotation](Style& s) {
                     s.align.rotation = static_cast<std::int16_t>(turn);
                     s.align.shrink = true;
                 }));
    wb.sheet_mut(0)->rows[0].size = 80.0f;
    std::size_t level = 0, turned = 0, stacked = 0;
    for (const auto& t : printed_texts(wb)) {
        if (t.text == heading && t.angle == 0) {
            ++level;
            EXPECT_LT(t.size, 11 * 0.8f);
        }
        if (t.text == heading && t.angle != 0) {
            ++turned;
            EXPECT_FLOAT_EQ(t.size, 11);
        }
        if (t.text == "A") {
            ++stacked;
            EXPECT_FLOAT_EQ(t.size, 11);
        }
    }
    EXPECT_EQ(level, 1u);
    EXPECT_EQ(turned, 1u);
    EXPECT_EQ(stacked, 1u);
}

// A long heading in the last used column prints whole: the printed columns
// grow to hold it, as far as the page has room, when the sheet sets no print
// area, as the grid shows it running over the empty cells beside it; a
// print area the sheet sets keeps its columns and the heading is cut at its
// edge.
TEST(PageRender, ATextRunningOutOfTheUsedColumnsPrintsWhole) {
    Workbook wb = new_workbook();
    put_cell(wb, "A2", Value::number(1));
    put_cell(wb, "B1", Value::text("Quarterly revenue by region and product line"));
    const auto area_width = [&](const std::string& page) {
        const std::size_t re = page.find(" re W n");
        const std::size_t h = page.rfind(' ', re - 1), w = page.rfind(' ', h - 1);
        return std::stof(page.substr(w + 1, h - w - 1));
    };
    const std::string whole = contents(print(wb).bytes)[0];
    EXPECT_GT(area_width(whole), 4 * 48.0f);  // the heading is some 230 points long
    EXPECT_EQ(whole.find("98.4 723 "), std::string::npos);  // B1 drawn without a clip of its own
    // One longer than the page is wide runs to the last whole column the
    // page holds (ten of 64 pixels: 480 points), on no page of its own.
    put_cell(wb, "B1", Value::text(std::string(300, 'w')));
    const auto pages = contents(print(wb).bytes);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(area_width(pages[0]), 480.0f);
    put_cell(wb, "B1", Value::text("Quarterly revenue by region and product line"));
    wb.sheet_mut(0)->print.print_area = *parse_range_ref("A1:B2");
    const std::string cut = contents(print(wb).bytes)[0];
    EXPECT_EQ(area_width(cut), 96.0f);
    EXPECT_NE(cut.find("98.4 723 48 15 re W n\nBT"), std::string::npos);
}

// A text of the longest length a cell holds puts on the page only what its
// cell and the empty neighbours it runs over show, wherever it is aligned
// and turned: its start at the left, its end at the right, its middle
// centred; not the whole text for every cell of every page.
TEST(PageRender, ALongTextDrawsOnlyWhatItsCellShows) {
    Workbook wb = new_workbook();
    std::string text = "start";
    for (int i = 0; text.size() < 32'760; ++i) text += ' ' + std::to_string(i);
    text.resize(32'763);
    text += " end";
    const std::uint32_t right = page_style_with(wb, [](Style& s) { s.align.h = HAlign::Right; });
    const std::uint32_t centre = page_style_with(wb, [](Style& s) { s.align.h = HAlign::Center; });
    const std::uint32_t turned = page_style_with(wb, [](Style& s) { s.align.rotation = 30; });
    put_cell(wb, "A1", Value::text(text));
    put_cell(wb, "E3", Value::text(text), right);
    put_cell(wb, "E5", Value::text(text), centre);
    put_cell(wb, "A7", Value::text(text), turned);
    wb.sheet_mut(0)->rows[6].size = 60.0f;
    std::vector<std::string> drawn;
    for (const auto& t : printed_texts(wb))
        if (t.text.size() > 20) drawn.push_back(t.text);
    ASSERT_EQ(drawn.size(), 4u);
    for (const std::string& part : drawn) {
        EXPECT_LT(part.size(), 600u);
        EXPECT_NE(text.find(part), std::string::npos) << "whole characters of the text, in order";
    }
    EXPECT_TRUE(drawn[0].starts_with("start 0 1 2")) << drawn[0];
    EXPECT_TRUE(drawn[1].ends_with(" end")) << drawn[1];
    EXPECT_FALSE(drawn[2].starts_with("start") || drawn[2].ends_with(" end")) << drawn[2];
    EXPECT_TRUE(drawn[3].starts_with("start 0 1 2")) << drawn[3];
    // The page's content holds those parts, not four texts of 32,767.
    EXPECT_LT(contents(print(wb).bytes)[0].size(), 8'000u);
}

// A long underlined or struck-through text is so only under the part of it
// the page draws (its line reaching as far as its clip and an em): not in a
// line its whole text long, far past the page, wherever it is aligned and
// turned.
TEST(PageRender, ALongUnderlinedTextIsUnderlinedUnderWhatIsDrawn) {
    namespace pdf = kg::formats::pdf;
    Workbook wb = new_workbook();
    std::string text = "start";
    for (int i = 0; text.size() < 32'760; ++i) text += ' ' + std::to_string(i);
    const auto styled = [&](HAlign h, int rotation, bool strike) {
        return page_style_with(wb, [&](Style& s) {
            s.align.h = h;
            s.align.rotation = rotation;
            if (strike) s.font.strike = true;
            else s.font.underline = Underline::Single;
        });
    };
    put_cell(wb, "A1", Value::text(text), styled(HAlign::General, 0, false));
    put_cell(wb, "E3", Value::text(text), styled(HAlign::Center, 0, true));
    put_cell(wb, "E5", Value::text(text), styled(HAlign::Right, 0, false));
    put_cell(wb, "A7", Value::text(text), styled(HAlign::General, 30, false));
    wb.sheet_mut(0)->rows[6].size = 60.0f;
    pdf::PdfPageRecorder recorder;
    ASSERT_TRUE(observe_print_page(wb, plan_print_job(wb, PrintScope{}), 1, "", "", recorder));
    const auto& calls = recorder.calls();
    std::size_t texts = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const auto* t = std::get_if<pdf::PdfRecordedText>(&calls[i]);
        if (!t || t->text.size() < 20) continue;
        ++texts;
        ASSERT_LT(t->text.size(), 600u);
        // Its line is the next call: as long as the part drawn, from its start.
        ASSERT_LT(i + 1, calls.size());
        const auto* line = std::get_if<pdf::PdfRecordedPath>(&calls[i + 1]);
        ASSERT_TRUE(line && line->points.size() == 2) << t->text.substr(0, 20);
        const float width = pdf::drawn_text_width(pdf::PdfTextFont(t->font, t->face), t->text, t->size);
        const float dx = line->points[1].x - line->points[0].x, dy = line->points[1].y - line->points[0].y;
        EXPECT_NEAR(dx, width * std::cos(t->angle), 0.01f) << t->text.substr(0, 20);
        EXPECT_NEAR(dy, width * std::sin(t->angle), 0.01f) << t->text.substr(0, 20);
        EXPECT_LT(std::hypot(line->points[0].x - t->x, line->points[0].y - t->baseline), t->size)
            << t->text.substr(0, 20);
    }
    EXPECT_EQ(texts, 4u);
}

TEST(PageRender, AFillRepeatsAcrossItsCellInWholeCopies) {
    Workbook wb = new_workbook();
    Sheet& sheet = *wb.sheet_mut(0);
    sheet.cols[0].size = 120;
    sheet.cols[1].size = 120;
    sheet.cols[2].size = 20;
    const auto accounting = page_style_with(wb, [](Style& s) {
        s.num_fmt = make_format_code(R"(_("$"* #,##0.00_);_("$"* (#,##0.00);_("$"* "-"??_);_(@_))");
    });
    const auto dashes = page_style_with(wb, [](Style& s) { s.num_fmt = make_format_code("0*-"); });
    put_cell(wb, "A1", Value::number(1234.5), accounting);
    put_cell(wb, "B1", Value::number(7), dashes);
    put_cell(wb, "C1", Value::number(123456789), dashes);  // too wide: "#", no fill
    kg::formats::pdf::PdfPageRecorder recorder;
    ASSERT_TRUE(observe_print_page(wb, plan_print_job(wb, PrintScope{}), 1, "", "", recorder));
    std::vector<kg::formats::pdf::PdfRecordedText> texts;
    for (const auto& call : recorder.calls())
        if (const auto* text = std::get_if<kg::formats::pdf::PdfRecordedText>(&call)) texts.push_back(*text);
    ASSERT_EQ(texts.size(), 3u);
    // A column of 120 pixels prints 90 points wide, 2 points of margin each side.
    const float avail = 0.75f * 120 - 4 * 0.75f;
    const auto width = [&](const kg::formats::pdf::PdfRecordedText& t, std::string_view s) {
        return kg::formats::pdf::standard_text_width(t.font, s, t.size);
    };
    const struct {
        const char* before;
        char repeated;
        const char* after;
    } cases[] = {{" $", ' ', "1,234.50 "}, {"7", '-', ""}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& t = texts[i];
        SCOPED_TRACE(t.text);
        ASSERT_TRUE(t.text.starts_with(cases[i].before) && t.text.ends_with(cases[i].after));
        const std::string run = t.text.substr(std::strlen(cases[i].before),
                                              t.text.size() - std::strlen(cases[i].before) - std::strlen(cases[i].after));
        EXPECT_EQ(run.find_first_not_of(cases[i].repeated), std::string::npos);
        EXPECT_GT(run.size(), 5u);  // not one space alone
        // As many whole copies as fit: one more would not.
        const float w = width(t, t.text);
        EXPECT_LE(w, avail);
        EXPECT_GT(w + width(t, std::string(1, cases[i].repeated)), avail);
    }
    EXPECT_EQ(texts[2].text, "#");
}

TEST(PageRender, TextsThatFitTheirCellDrawWithoutAClip) {
    Workbook wb = new_workbook();
    const auto underlined = page_style_with(wb, [](Style& s) { s.font.underline = Underline::Single; });
    const auto rotated = page_style_with(wb, [](Style& s) { s.align.rotation = 45; });
    put_cell(wb, "A1", Value::number(42));
    put_cell(wb, "A2", Value::text("gy(q),"));  // descenders still inside a 15 pt row
    put_cell(wb, "A3", Value::text("\xC3\x89t\xC3\xA9"));
    put_cell(wb, "A4", Value::text("ab"), underlined);
    put_cell(wb, "A5", Value::text("ab"), rotated);
    put_cell(wb, "A6", Value::text("wider than the column"));
    put_cell(wb, "B6", Value::text("x"));  // which stops it at its cell
    const std::string page = contents(print(wb).bytes)[0];
    const auto clipped = [&](const std::string& shown) {
        const std::size_t tj = page.find(shown + " Tj");
        EXPECT_NE(tj, std::string::npos) << shown;
        const std::size_t bt = page.rfind("BT\n", tj);
        return bt >= 10 && page.compare(bt - 10, 10, "15 re W n\n") == 0;  // a clip of the cell's row
    };
    const struct {
        const char* shown;
        bool clip;
    } cases[] = {{"(42)", false}, {"(gy\\(q\\),)", false}, {"(\\311t\\351)", true},
                 {"(ab)", true},  {"(wider than the column)", true}};
    for (const auto& c : cases) EXPECT_EQ(clipped(c.shown), c.clip) << c.shown;
    // Both "ab" cells keep their clip: underlined, and turned.
    const std::size_t second = page.rfind("(ab) Tj");
    EXPECT_EQ(page.compare(page.rfind("BT\n", second) - 10, 10, "15 re W n\n"), 0);
}

// A wrapped text in a row Calc fitted to its lines (11.2 points a line of
// 11-point text, and 1.45 more) prints every line whole inside the row,
// aligned at the top, middle or bottom: the lines stand closer, never nearer
// than an em in a standard font. At 1.2 em they ran out of the row, past its
// top when aligned at the bottom, where the first line was cut off. A row
// with room keeps them 1.2 em apart.
TEST(PageRender, AWrappedTextPrintsEveryLineInARowCalcFitted) {
    namespace pdf = kg::formats::pdf;
    // Each word on a line of its own in a 40-pixel column; a text kept in
    // parts prints its runs on the same lines.
    const char* bold_first = "<r><rPr><b/></rPr><t>one</t></r><r><t xml:space=\"preserve\"> two six</t></r>";
    const struct {
        const char* text;
        std::size_t lines;
        float row_points;
        VAlign v;
        const char* runs;
    } cases[] = {{"one two six", 3, 35.05f, VAlign::Bottom, nullptr},
                 {"one two six", 3, 35.05f, VAlign::Center, nullptr},
                 {"one two six", 3, 35.05f, VAlign::Top, nullptr},
                 {"one two six ten bag cup fig", 7, 79.85f, VAlign::Bottom, nullptr},
                 {"one two six ten bag cup fig", 7, 79.85f, VAlign::Top, nullptr},
                 {"one two six", 3, 35.05f, VAlign::Bottom, bold_first},
                 {"one two six", 3, 44.25f, VAlign::Bottom, nullptr}};  // the row our fit gives 3 lines
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.runs ? " in runs" : "") + " in " + std::to_string(c.row_points) +
                     " points, aligned " + std::to_string(static_cast<int>(c.v)));
        Workbook wb = new_workbook();
        const auto style = page_style_with(wb, [&](Style& s) {
            s.align.wrap = true;
            s.align.v = c.v;
            s.fill.pattern = FillPattern::Solid;
            s.fill.fg = Color::from_rgb(0xFFF2CC);
        });
        if (c.runs) keep_runs(wb, c.text, c.runs);
        put_cell(wb, "A1", Value::text(c.text), style);
        wb.sheet_mut(0)->cols[0].size = 40.0f;
        LineInfo& row = wb.sheet_mut(0)->rows[0];
        row.size = c.row_points / 0.75f;
        row.custom = true;
        pdf::PdfPageRecorder recorder;
        ASSERT_TRUE(observe_print_page(wb, plan_print_job(wb, PrintScope{}), 1, "", "", recorder));
        std::optional<pdf::PdfRecordedRect> cell;
        std::vector<pdf::PdfRecordedText> texts;
        std::vector<float> baselines;  // the lines'
        for (const auto& call : recorder.calls()) {
            if (const auto* r = std::get_if<pdf::PdfRecordedRect>(&call); r && r->fill == 0xCCF2FFu) cell = *r;
            if (const auto* t = std::get_if<pdf::PdfRecordedText>(&call)) {
                texts.push_back(*t);
                if (baselines.empty() || std::abs(t->baseline - baselines.back()) > 1e-3f) baselines.push_back(t->baseline);
            }
        }
        ASSERT_TRUE(cell);
        ASSERT_EQ(baselines.size(), c.lines);
        const float top = cell->y, bottom = cell->y + cell->h;
        // The standard font's letters reach 0.72 em above the baseline and 0.21 below.
        for (const auto& text : texts) {
            EXPECT_GE(text.baseline - 0.72f * text.size, top) << text.text;
            EXPECT_LE(text.baseline + 0.21f * text.size, bottom) << text.text;
        }
        const float pitch = baselines[1] - baselines[0], size = texts[0].size;
        EXPECT_GE(pitch, size - 1e-3f);
        if (c.lines == 3 && c.row_points > 40) {
            EXPECT_FLOAT_EQ(pitch, 1.2f * size);
        }
    }
}

// A face that reaches half an em below its baseline (a long descender on
// "J"), which the shaper draws all text of the face "Deep" in.
class DeepFace final : public kg::formats::pdf::PdfFontFace {
public:
    DeepFace() {
        info_.units_per_em = 1000;
        info_.ascent = 750;
        info_.descent = 500;
    }
    const kg::formats::pdf::PdfFaceInfo& info() const override { return info_; }
    std::optional<kg::formats::pdf::PdfFontProgram> subset(const std::vector<std::uint32_t>&) const override {
        return std::nullopt;
    }

private:
    kg::formats::pdf::PdfFaceInfo info_;
};

class DeepShaper final : public kg::formats::pdf::PdfTextShaper {
public:
    std::optional<kg::formats::pdf::PdfShapedLine> shape(std::string_view utf8,
                                                         const kg::formats::pdf::PdfTextFont&) const override {
        kg::formats::pdf::PdfShapedLine line;
        kg::formats::pdf::PdfGlyphRun run;
        run.face = face_;
        for (const char c : utf8) {
            run.glyphs.push_back({static_cast<std::uint32_t>(c), 500, line.width, 0, std::string(1, c)});
            line.width += 500;
        }
        line.runs.push_back(std::move(run));
        return line;
    }
    bool shapes_all_text(const kg::formats::pdf::PdfTextFont& font) const override { return font.face == "Deep"; }

private:
    std::shared_ptr<DeepFace> face_ = std::make_shared<DeepFace>();
};

// A line in an embedded face is kept inside its cell by that face's own
// reach: "Jab" at the top of a 15-point row reaches past its bottom in the
// deep face, and is clipped there; in the standard font it stays inside.
TEST(PageRender, ATextInAnEmbeddedFaceIsClippedByThatFacesReach) {
    Workbook wb = new_workbook();
    const auto deep = page_style_with(wb, [](Style& s) {
        s.font.name = "Deep";
        s.align.v = VAlign::Top;
    });
    const auto plain = page_style_with(wb, [](Style& s) { s.align.v = VAlign::Top; });
    put_cell(wb, "A1", Value::text("Jab"), deep);
    put_cell(wb, "A2", Value::text("Jam"), plain);
    kg::formats::pdf::set_pdf_text_shaper(std::make_shared<DeepShaper>());
    struct Restore {
        ~Restore() { kg::formats::pdf::set_pdf_text_shaper(nullptr); }
    } restore;
    kg::formats::pdf::PdfPageRecorder recorder;
    ASSERT_TRUE(observe_print_page(wb, plan_print_job(wb, PrintScope{}), 1, "", "", recorder));
    // Whether the call before each text's is the clip of its cell's row.
    std::map<std::string, bool> clipped;
    const auto& calls = recorder.calls();
    for (std::size_t i = 1; i < calls.size(); ++i)
        if (const auto* text = std::get_if<kg::formats::pdf::PdfRecordedText>(&calls[i])) {
            const auto* clip = std::get_if<kg::formats::pdf::PdfRecordedClip>(&calls[i - 1]);
            clipped[text->text] = clip && clip->h == 15;
        }
    EXPECT_EQ(clipped, (std::map<std::string, bool>{{"Jab", true}, {"Jam", false}}));
}

}  // namespace
}  // namespace kg::sheet
