// The print commands: page setup arguments and their effect, the print
// preview's pages, and the PDF of export and print.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/base64.h"
#include "base/test_files.h"
#include "components/engine/cmd/print/preview_drawing.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::run;

// Returns a reference into the active document's workbook. The tests ask again after each command
// instead of holding on to it across an edit or an undo.
const PrintSettings& settings_of(const Engine& engine, std::uint32_t sheet = 0) {
    return engine.active_document()->workbook->sheet(sheet).print;
}

// Covers refused arguments first, then one call with many arguments at once, then a table of scale
// and fit steps, and last clearing and undo. All of it runs on one engine, so each part starts
// from the settings the part before left.
TEST(PageSetup, ArgumentsAndEffects) {
    Engine engine = cmdtest::engine_with_new_book();
    // The match is case-sensitive: a capital letter is enough to refuse the value, and the message
    // quotes it as given.
    EXPECT_EQ(error_text(run(engine, "pageLayout.pageSetup", R"({"orientation": "Landscape"})")),
              "invalid parameters for `pageLayout.pageSetup`: orientation must be portrait or landscape, not `Landscape`");
    EXPECT_EQ(error_text(run(engine, "pageLayout.pageSetup", R"({"paper": "A6"})")),
              "invalid parameters for `pageLayout.pageSetup`: unknown paper size `A6`");
    EXPECT_EQ(error_text(run(engine, "pageLayout.pageSetup", R"({"bottom": -1})")),
              "invalid parameters for `pageLayout.pageSetup`: margin `bottom` must be a non-negative number of inches");
    EXPECT_EQ(error_text(run(engine, "pageLayout.pageSetup", R"({"printArea": 5})")),
              "invalid parameters for `pageLayout.pageSetup`: `printArea` must be a range like \"A1:F50\"");
    EXPECT_EQ(error_text(run(engine, "pageLayout.pageSetup", R"({"titleRows": "??"})")),
              "invalid parameters for `pageLayout.pageSetup`: `titleRows` is not a row range: `??`");
    // None of the refused calls above may leave a partial change behind.
    EXPECT_EQ(settings_of(engine), default_print_settings());

    // One call mixes good, odd and useless values. The nested left margin is given together with a
    // top-level one, and the break lists hold numbers, text, duplicates and entries that cannot be
    // a break.
    auto result = run(engine, "pageLayout.pageSetup",
                      R"({"paper": " a4 ", "margins": {"left": 0.25}, "left": 3, "right": 2, "top": 25,
                          "scale": 55.5, "titleRows": "$1:$2", "titleCols": "A:B", "printArea": "Other!B2:C3",
                          "rowBreaks": [91, "46", 46, 1, 0, -3, "x"], "colBreaks": ["K", 11, "A", "$c"],
                          "header": ")" + std::string(300, 'h') + R"(", "gridlines": true})");
    ASSERT_TRUE(result.ok()) << error_text(result);
    const PrintSettings& p = settings_of(engine);
    // The surrounding blanks are trimmed, but the lower case is kept as typed.
    EXPECT_EQ(p.paper, "a4");
    // The nested margin 0.25 wins over the top-level 3. The right margin is given only at the top
    // level and is taken from there.
    EXPECT_FLOAT_EQ(p.margins.left, 0.25f);
    EXPECT_FLOAT_EQ(p.margins.right, 2);
    // 25 inches is accepted but capped at 20, unlike a negative margin, which is refused.
    EXPECT_FLOAT_EQ(p.margins.top, 20);
    // A fractional scale is rounded to a whole percent, 55.5 to 56.
    EXPECT_EQ(p.scale, 56);
    EXPECT_FALSE(p.fit_to);
    EXPECT_EQ(p.title_rows, (std::pair<std::uint32_t, std::uint32_t>{0, 1}));
    EXPECT_EQ(p.title_cols, (std::pair<std::uint32_t, std::uint32_t>{0, 1}));
    // The sheet name in front of the range is dropped; the area applies to the sheet being set up.
    EXPECT_EQ(p.print_area, parse_range_ref("B2:C3"));
    // Breaks are given counting from 1 and stored from 0, sorted and without duplicates: 91
    // becomes 90, and both 46s become one 45. Row 1 would break before the first row, so it is
    // dropped like 0, -3 and the text.
    EXPECT_EQ(p.row_breaks, (std::vector<std::uint32_t>{45, 90}));
    // Letters and numbers mix: K and 11 are both index 10, $c is 2, and A is dropped as the first
    // column.
    EXPECT_EQ(p.col_breaks, (std::vector<std::uint32_t>{2, 10}));
    EXPECT_EQ(p.header, std::string(255, 'h'));
    EXPECT_TRUE(p.gridlines);
    EXPECT_EQ((*result)["paper"], "a4");
    // The reply lists the breaks as stored, counting from 0, not as they were typed.
    EXPECT_EQ((*result)["row_breaks"], kg::Json::parse("[45, 90]"));

    // Scale and fitting.
    const struct {
        const char* args;
        std::optional<std::pair<std::uint16_t, std::uint16_t>> fit;
        std::uint16_t scale;
    } cases[] = {
        {R"({"scale": 5})", std::nullopt, 10},
        {R"({"scale": 401.2})", std::nullopt, 400},
        {R"({"fitHeight": 0})", std::pair<std::uint16_t, std::uint16_t>{1, 0}, 400},
        {R"({"fitWidth": 2, "fitHeight": 3})", std::pair<std::uint16_t, std::uint16_t>{2, 3}, 400},
        {R"({"fitWidth": 1})", std::pair<std::uint16_t, std::uint16_t>{1, 3}, 400},
        {R"({"fitWidth": 2.5})", std::pair<std::uint16_t, std::uint16_t>{0, 3}, 400},
        {R"({"fitWidth": 3, "fitToPage": true})", std::pair<std::uint16_t, std::uint16_t>{1, 1}, 400},
        {R"({"scale": 50, "fitWidth": 2})", std::pair<std::uint16_t, std::uint16_t>{2, 1}, 50},
        {R"({"fitToPage": false})", std::nullopt, 50},
    };
    // The steps build on each other. Scale is held within 10 to 400 and stays at 400 through the
    // fit steps. A fit side that is not given keeps its earlier value, so fitWidth 1 after {2, 3}
    // gives {1, 3}. A fractional 2.5 counts as 0, and fitToPage true overrides fitWidth with one
    // page by one.
    for (const auto& c : cases) {
        ASSERT_TRUE(run(engine, "pageLayout.pageSetup", c.args).ok()) << c.args;
        EXPECT_EQ(settings_of(engine).fit_to, c.fit) << c.args;
        EXPECT_EQ(settings_of(engine).scale, c.scale) << c.args;
    }
    // A blank text and a null both clear a setting. They go in one call, so a single undo must
    // bring the area back.
    ASSERT_TRUE(run(engine, "pageLayout.pageSetup", R"({"printArea": "  ", "titleRows": null})").ok());
    EXPECT_FALSE(settings_of(engine).print_area);
    EXPECT_FALSE(settings_of(engine).title_rows);
    // One undo step.
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_TRUE(settings_of(engine).print_area);
}

// The sheet's first page number: set, kept by other arguments, cleared back
// to numbering on from the sheet before, refused when it is no number.
TEST(PageSetup, FirstPageNumber) {
    Engine engine = cmdtest::engine_with_new_book();
    const struct {
        const char* args;
        const char* error;  // "(ok)" when accepted
        std::optional<std::uint32_t> number;
    } steps[] = {
        {R"({"firstPageNumber": 2})", "(ok)", 2},
        {R"({"scale": 90})", "(ok)", 2},
        {R"({"firstPageNumber": 0})", "(ok)", 0},
        {R"({"firstPageNumber": 4294967295})", "(ok)", 4294967295u},
        {R"({"firstPageNumber": "auto"})", "(ok)", std::nullopt},
        {R"({"firstPageNumber": 7})", "(ok)", 7},
        {R"({"firstPageNumber": null})", "(ok)", std::nullopt},
        {R"({"firstPageNumber": -1})", "bad", std::nullopt},
        {R"({"firstPageNumber": 2.5})", "bad", std::nullopt},
        {R"({"firstPageNumber": 4294967296})", "bad", std::nullopt},
        {R"({"firstPageNumber": "2"})", "bad", std::nullopt},
    };
    // Each step starts from the number the one before left. The refused steps follow a null, so
    // they expect the number to stay unset. 4294967295 is the largest 32-bit value, and one more
    // is refused instead of wrapping to 0.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.args);
        const CmdResult done = run(engine, "pageLayout.pageSetup", step.args);
        // Comparing through a string_view compares the characters; two plain char pointers would
        // compare addresses.
        if (std::string_view(step.error) == "(ok)") {
            ASSERT_TRUE(done.ok()) << error_text(done);
            // An unset number is reported as null, which keeps it apart from a real first page
            // number 0.
            EXPECT_EQ((*done)["first_page_number"],
                      step.number ? kg::Json(std::uint64_t{*step.number}) : kg::Json(nullptr));
        } else {
            EXPECT_EQ(error_text(done), "invalid parameters for `pageLayout.pageSetup`: `firstPageNumber` must be a "
                                        "whole number from 0 or \"auto\"");
        }
        EXPECT_EQ(settings_of(engine).first_page_number, step.number);
    }
    ASSERT_TRUE(run(engine, "pageLayout.pageSetup", R"({"firstPageNumber": 2})").ok());
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    // The step before the undo found the number unset, so undo must return to unset, not to 0 or
    // 1.
    EXPECT_EQ(settings_of(engine).first_page_number, std::nullopt);
}

// Column A holds 1 up to rows, so a cell's printed text equals its row number and tells which page
// it landed on.
Engine engine_with_rows(std::uint32_t rows) {
    Workbook book = new_workbook();
    for (std::uint32_t r = 0; r < rows; ++r) set_value_keep_style(*book.sheet_mut(0), r, 0, Value::number(r + 1));
    return cmdtest::engine_with(std::move(book));
}

TEST(PrintPreview, PagesOfTheJob) {
    Engine engine = engine_with_rows(60);  // two Letter pages of 45 and 15 rows
    auto result = run(engine, "file.printPreview");
    ASSERT_TRUE(result.ok()) << error_text(result);
    EXPECT_EQ((*result)["pages"], 2);
    const kg::Json first = (*result)["pageList"][0];
    // Width and height are in points, 72 to the inch: Letter's 8.5 by 11 inches give 612 by 792.
    EXPECT_EQ(first, kg::Json::parse(R"({"columns": "A:A", "height": 792.0, "orientation": "portrait", "page": 1,
                                        "paper": "Letter", "range": "A1:A45", "rows": "1:45", "scale": 100.0,
                                        "sheet": "Sheet1", "width": 612.0})"));
    // Asking for a page returns it under "page" in place of the list. 0 is raised to the first
    // page, while a number past the end is an error.
    EXPECT_EQ((*run(engine, "file.printPreview", R"({"page": 0})"))["page"]["page"], 1);
    EXPECT_EQ((*run(engine, "file.printPreview", R"({"page": 2})"))["page"]["range"], "A46:A60");
    EXPECT_EQ(error_text(run(engine, "file.printPreview", R"({"page": 5})")),
              "invalid parameters for `file.printPreview`: there are only 2 pages");
    EXPECT_EQ(error_text(run(engine, "file.printPreview", R"({"sheets": "All"})")),
              "invalid parameters for `file.printPreview`: `sheets` must be active or all, not `All`");
    // The book has no Sheet9; only the cell part of the range is used.
    EXPECT_EQ((*run(engine, "file.printPreview", R"({"range": "Sheet9!B2:C9"})"))["pageList"][0]["range"], "B2:C9");
    EXPECT_EQ((*run(engine, "file.printPreview", R"({"fitToPage": true})"))["pages"], 1);

    Engine empty = cmdtest::engine_with_new_book();
    // Copied out, because the command's result is a temporary that ends with this statement. An
    // empty sheet still gives a page, reported as the single cell A1.
    const kg::Json page = (*run(empty, "file.printPreview"))["pageList"][0];
    EXPECT_EQ(page["range"], "A1");
    EXPECT_EQ(page["rows"], "1:1");
}

// One page's drawing, asked with its number: the calls that page's PDF is
// written from, as JSON the window paints.
TEST(PrintPreview, APagesDrawing) {
    Engine engine = engine_with_rows(60);
    const auto result = run(engine, "file.printPreview", R"({"page": 2, "drawing": true})");
    ASSERT_TRUE(result.ok()) << error_text(result);
    EXPECT_EQ((*result)["page"]["range"], "A46:A60");
    const kg::Json& drawing = (*result)["drawing"];
    EXPECT_EQ(drawing["width"], 612.0);
    EXPECT_EQ(drawing["height"], 792.0);
    std::vector<std::string> texts;
    for (const kg::Json& call : drawing["calls"])
        if (call["op"] == "text") texts.push_back(call["text"].get<std::string>());
    // Row 46 opens the second page and row 45 closes the first, so these two texts show that the
    // drawing holds this page's rows and not its neighbour's.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "46"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "45"), texts.end());
    // The page list alone carries no drawing.
    EXPECT_FALSE(run(engine, "file.printPreview", R"({"drawing": true})")->contains("drawing"));
}

TEST(PrintPreview, DrawingCallsAsJson) {
    namespace pdf = kg::formats::pdf;
    // One call of each kind, with a second path and a second text for the optional parts. Absent
    // fills, disabled strokes, an empty dash, an empty face and a zero angle are expected to leave
    // their keys out, while a black colour or font 0 is still written.
    const std::vector<pdf::PdfDrawCall> calls = {
        pdf::PdfRecordedSave{},
        pdf::PdfRecordedClip{1, 2, 3, 4},
        pdf::PdfRecordedRect{1, 2, 3, 4, pdf::pdf_rgb(0x11, 0x22, 0x33), {true, pdf::pdf_rgb(255, 0, 0), 0.5f}},
        pdf::PdfRecordedPath{{{0, 0}, {4, 2}}, false, std::nullopt, {true, 0, 1}, {3, 1}},
        pdf::PdfRecordedPath{{{0, 0}, {4, 2}, {4, 0}}, true, pdf::pdf_rgb(0, 0, 255), {}, {}},
        pdf::PdfRecordedCircle{5, 6, 2, std::nullopt, {true, 0, 1}},
        pdf::PdfRecordedText{5, 30, 11, 5, "Georgia", pdf::pdf_rgb(0, 128, 0), "Total", 0.5f},
        pdf::PdfRecordedText{5, 30, 11, 0, "", 0, "x", 0},
        pdf::PdfRecordedImage{0, 0, 20, 10, {1, 2, 3, 255}, 1, 1},
        pdf::PdfRecordedRestore{},
    };
    // Colours become one number, red * 65536 + green * 256 + blue: 0x11, 0x22, 0x33 gives 1122867.
    // Points are flattened to x, y, x, y, and the image's four RGBA bytes become base64.
    EXPECT_EQ(preview_drawing_json(calls), kg::Json::parse(R"([
        {"op": "save"},
        {"op": "clip", "x": 1, "y": 2, "w": 3, "h": 4},
        {"op": "rect", "x": 1, "y": 2, "w": 3, "h": 4, "fill": 1122867, "stroke": {"color": 16711680, "width": 0.5}},
        {"op": "path", "points": [0, 0, 4, 2], "closed": false, "stroke": {"color": 0, "width": 1}, "dash": [3, 1]},
        {"op": "path", "points": [0, 0, 4, 2, 4, 0], "closed": true, "fill": 255},
        {"op": "circle", "x": 5, "y": 6, "r": 2, "stroke": {"color": 0, "width": 1}},
        {"op": "text", "x": 5, "y": 30, "size": 11, "font": 5, "face": "Georgia", "color": 32768, "text": "Total",
         "angle": 0.5},
        {"op": "text", "x": 5, "y": 30, "size": 11, "font": 0, "color": 0, "text": "x"},
        {"op": "image", "x": 0, "y": 0, "w": 20, "h": 10, "width": 1, "height": 1, "rgba": "AQID/w=="},
        {"op": "restore"}
    ])"));
}

TEST(PrintPreview, PagesNumberedOverSheets) {
    Workbook book = new_workbook();
    const std::uint32_t counts[] = {60, 1, 120};  // 2, 1 and 3 pages
    for (std::uint32_t i = 0; i < 3; ++i) {
        // The new workbook already has its first sheet, so only the second and third are added,
        // each before its rows are filled.
        if (i > 0) book.push_sheet(new_sheet("S" + std::to_string(i + 1)));
        for (std::uint32_t r = 0; r < counts[i]; ++r) set_value_keep_style(*book.sheet_mut(i), r, 0, Value::number(r));
    }
    Engine engine = cmdtest::engine_with(std::move(book));
    const auto result = run(engine, "file.printPreview", R"({"sheets": "all"})");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ((*result)["pages"], 6);
    // Pages are numbered through the whole job: two for the first sheet and one for S2, so S3
    // starts at list index 3, which is page 4.
    EXPECT_EQ((*result)["pageList"][3]["sheet"], "S3");
    EXPECT_EQ((*result)["pageList"][3]["page"], 4);
    EXPECT_EQ((*result)["pageList"][5]["page"], 6);
}

TEST(ExportPdf, Base64OrFile) {
    Engine engine = engine_with_rows(60);
    // An empty path counts as no path: the PDF comes back only as base64 and the reply has no
    // "path".
    auto result = run(engine, "file.exportPdf", R"({"path": ""})");
    ASSERT_TRUE(result.ok()) << error_text(result);
    EXPECT_EQ((*result)["pages"], 2);
    const auto bytes = kg::base64_decode((*result)["base64"].get<std::string>());
    ASSERT_TRUE(bytes.ok());
    // The reported size is that of the decoded PDF, not of the longer base64 text.
    EXPECT_EQ(bytes->size(), (*result)["bytes"].get<std::size_t>());
    // rfind with position 0 can match only at the start, so this tests the file header.
    EXPECT_EQ(bytes->rfind("%PDF-1.7", 0), 0u);
    // The page tree of a PDF states its number of pages, which must agree with the two reported
    // above.
    EXPECT_NE(bytes->find("/Count 2"), std::string::npos);
    EXPECT_FALSE(result->contains("path"));

    const test_files::TempFolder folder("kg-print-export");
    const std::string path = folder.file("print_export.pdf");
    // file.print takes a path as well, and its reply carries both the path and the base64 data.
    result = run(engine, "file.print", R"({"path": ")" + path + R"("})");
    ASSERT_TRUE(result.ok()) << error_text(result);
    EXPECT_EQ((*result)["path"], path);
    EXPECT_TRUE(result->contains("base64"));
    // A folder that does not exist is not created; the system's own error text reaches the caller.
    result = run(engine, "file.exportPdf", R"({"path": "/no/such/folder/x.pdf"})");
    EXPECT_NE(error_text(result).find("No such file or directory"), std::string::npos);
}

}  // namespace
}  // namespace kg::sheet
