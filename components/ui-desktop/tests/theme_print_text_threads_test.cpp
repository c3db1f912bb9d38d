// Books printed in the machine's faces on one thread and on several: the page
// threads shape side by side, each in fonts of its own, and the file is the
// same bytes whichever thread shaped a line first (each file's face embedded
// once, its glyphs gathered in page order).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/engine/cmd/print/page_render.h"
#include "components/engine/cmd/support/geometry/pagination.h"
#include "components/model/workbook/sheet_access.h"
#include "components/ui-desktop/theme/print_text_fonts.h"
#include "formats/pdf/pdf_writer.h"

namespace kg::sheet {
namespace {

namespace pdf = formats::pdf;

// Rows enough for a dozen pages and more, every cell's text its own.
constexpr std::uint32_t kRows = 700;

std::uint32_t styled(Workbook& wb, const std::function<void(Style&)>& change) {
    Style s = wb.styles.get(0);
    change(s);
    return wb.styles.intern(s);
}

void put(Workbook& wb, std::uint32_t row, std::uint32_t col, std::string text, std::uint32_t style = 0) {
    wb.sheet_mut(0)->cells.set(row, col, Cell{Value::text(std::move(text)), nullptr, style});
}

// Latin, Cyrillic, Greek, Hebrew, Arabic, Devanagari, Thai, Chinese,
// Japanese and Korean, in the workbook's Calibri, with its fallbacks.
Workbook mixed_scripts() {
    static const char* const kWords[] = {
        "caf\xC3\xA9 fi ffl AVAT",
        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80",
        "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1",
        "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D",
        "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD8\xB9\xD9\x84\xD9\x8A\xD9\x83\xD9\x85",
        "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87",
        "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5",
        "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C",
        "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF",
        "\xEC\x95\x88\xEB\x85\x95\xED\x95\x98\xEC\x84\xB8\xEC\x9A\x94",
    };
    Workbook wb = new_workbook();
    for (std::uint32_t r = 0; r < kRows; ++r)
        for (std::uint32_t c = 0; c < 3; ++c)
            put(wb, r, c, std::string(kWords[(r + c * 3) % 10]) + ' ' + std::to_string(r * 3 + c));
    return wb;
}

// Faces shaped (Calibri, Cambria) and kept in the standard fonts (Arial,
// Times New Roman, Courier New) or none drawn as itself (Georgia), each
// upright, bold, italic and both.
Workbook faces_and_styles() {
    Workbook wb = new_workbook();
    std::vector<std::uint32_t> styles;
    for (const char* face : {"Calibri", "Cambria", "Arial", "Times New Roman", "Courier New", "Georgia"})
        for (int bold_italic = 0; bold_italic < 4; ++bold_italic)
            styles.push_back(styled(wb, [&](Style& s) {
                s.font.name = face;
                s.font.bold = (bold_italic & 1) != 0;
                s.font.italic = (bold_italic & 2) != 0;
            }));
    for (std::uint32_t r = 0; r < kRows; ++r)
        for (std::uint32_t c = 0; c < 4; ++c)
            put(wb, r, c, "Wave \xE2\x80\x9C" + std::to_string(r * 4 + c) + "\xE2\x80\x9D \xC5\x81\xC3\xB3" "d\xC5\xBA \xE2\x82\xAC",
                styles[(r + c * 5) % styles.size()]);
    return wb;
}

// Wrapped texts of several lines, texts formatted in parts (bold, italic,
// another face) and a header and footer beyond WinAnsi.
Workbook wrapped_and_in_parts() {
    Workbook wb = new_workbook();
    const std::uint32_t wrapped = styled(wb, [](Style& s) { s.align.wrap = true; });
    auto table = std::make_shared<FormattedTexts>();
    for (std::uint32_t r = 0; r < kRows; ++r) {
        put(wb, r, 0,
            "row " + std::to_string(r) + " \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D then a few more words to wrap " +
                std::to_string(r * 7),
            wrapped);
        const std::string parts = "Bold " + std::to_string(r) + " and italic";
        (*table)[parts] = "<r><rPr><b/></rPr><t xml:space=\"preserve\">Bold " + std::to_string(r) +
                          " </t></r><r><rPr><i/><rFont val=\"Cambria\"/></rPr><t>and italic</t></r>";
        put(wb, r, 2, parts);
    }
    wb.formatted_texts = std::move(table);
    Sheet& sheet = *wb.sheet_mut(0);
    sheet.print.header = "&L&B\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82&C\xE5\xA0\xB1\xE5\x91\x8A&R&P / &N";
    sheet.print.footer = "&C\xE2\x80\x94 &A \xE2\x80\x94";
    return wb;
}

// The file's page count (its page tree's /Count).
std::size_t page_count(const std::string& pdf) {
    const std::size_t tree = pdf.find("/Type /Pages");
    const std::size_t count = pdf.find("/Count ", tree == std::string::npos ? 0 : tree);
    return tree == std::string::npos || count == std::string::npos ? 0 : std::stoul(pdf.substr(count + 7));
}

std::string print_on(const Workbook& wb, std::size_t threads) {
    // A fresh shaper each time: no line kept from the print before, so the
    // threads open their fonts and shape the lines themselves.
    const std::shared_ptr<MachinePdfTextShaper> shaper = MachinePdfTextShaper::create();
    if (!shaper) return {};
    pdf::set_pdf_text_shaper(shaper);
    const PrintedPdf printed = render_print_pages(wb, plan_print_job(wb, PrintScope{}), "/tmp/book.json", "book.json", threads);
    pdf::set_pdf_text_shaper(nullptr);
    return printed.bytes;
}

TEST(PrintTextThreads, ABookPrintsTheSameBytesOnOneThreadAndOnSeveral) {
    if (!MachinePdfTextShaper::create()) GTEST_SKIP() << "the machine has none of the faces";
    const struct {
        const char* name;
        Workbook (*book)();
    } books[] = {
        {"mixed scripts", mixed_scripts},
        {"faces and styles", faces_and_styles},
        {"wrapped and in parts", wrapped_and_in_parts},
    };
    for (const auto& b : books) {
        const Workbook wb = b.book();
        const std::string one = print_on(wb, 1);
        ASSERT_FALSE(one.empty()) << b.name;
        // Faces embedded (a Type0 font each) and a dozen pages or more.
        EXPECT_NE(one.find("/Subtype /Type0"), std::string::npos) << b.name;
        EXPECT_GE(page_count(one), 12u) << b.name;
        for (const std::size_t threads : {4, 8}) {
            const std::string several = print_on(wb, threads);
            EXPECT_TRUE(several == one) << b.name << " on " << threads << " threads: another file";
        }
    }
}

}  // namespace
}  // namespace kg::sheet
