// Column widths in the unit of the book's Normal font: characters of its
// widest digit, as a measurer gives it. A Calibri 11 book reads and writes
// as it did before anything was measured; another font's widths keep their
// pixels through our own files, xlsx and xlsb alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/engine/io/xlsb/xlsb_import.h"
#include "components/engine/io/xlsx/digit_width.h"
#include "components/engine/io/xlsx/worksheet_element_readers.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/tests/xlsb_writer.h"
#include "formats/opc/zip.h"

namespace kg::sheet::io {
namespace {

namespace x = kg::formats::xlsx;

// Digit widths as the installed metric-compatible fonts have them (the
// digits' advance, 1038/2048 and 1139/2048 of the em, at 96 dpi); any other
// face is not installed.
struct FontDigitTable final : DigitWidthMeasure {
    std::optional<double> max_digit_width(std::string_view face, float size) const override {
        const double em = static_cast<double>(size) * 96 / 72;
        if (face == "Calibri") return em * 1038 / 2048;
        if (face == "Liberation Sans" || face == "Arial") return em * 1139 / 2048;
        return std::nullopt;
    }
};

Workbook book_with_normal_font(const std::string& face, float size) {
    Style normal = default_style();
    normal.font.name = face;
    normal.font.size = size;
    Workbook wb = new_workbook();
    wb.styles = StyleTable::with_default_style(normal);
    return wb;
}

std::string worksheet_text(const std::string& zip) {
    auto entries = formats::opc::read_zip(zip);
    if (entries)
        for (const auto& e : *entries)
            if (e.name == "xl/worksheets/sheet1.xml") return e.data;
    return "";
}

TEST(ColumnWidths, TheBooksDigitWidthFromItsNormalFont) {
    const FontDigitTable measure;
    struct Case {
        const char* face;
        float size;
        int expected;
    };
    for (const Case& c : {Case{"Calibri", 11, 7}, Case{"Arial", 10, 7}, Case{"Liberation Sans", 11, 8},
                          Case{"Arial", 14, 10}, Case{"Not Installed", 11, 7}, Case{"Arial", 0, 7}})
        EXPECT_EQ(book_digit_width(book_with_normal_font(c.face, c.size).styles.get(0).font, &measure), c.expected)
            << c.face << " " << c.size;
    EXPECT_EQ(book_digit_width(default_font(), nullptr), kDefaultDigitWidth);
}

// Every width from 0 to 300 pixels and the top ones up to the widest column
// (255 characters of the font's digit, at most 1800 pixels) come back as
// they were written, in the units of each font, and a width past the widest,
// in the model or in a file, is the widest; a Calibri 11 book writes the
// very bytes it wrote without a measurer.
TEST(ColumnWidths, PixelsSurviveARoundTripInTheBooksUnit) {
    const FontDigitTable measure;
    XlsxWriteOptions write;
    write.digit_width = &measure;
    XlsxReadLimits read;
    read.digit_width = &measure;
    struct Case {
        const char* face;
        float size;
        std::uint32_t widest;
    };
    for (const Case& c : {Case{"Calibri", 11, 1790}, Case{"Liberation Sans", 11, 1800}, Case{"Arial", 14, 1800}}) {
        SCOPED_TRACE(c.face);
        Workbook wb = book_with_normal_font(c.face, c.size);
        Sheet& sheet = *wb.sheet_mut(0);
        std::vector<std::uint32_t> widths;
        for (std::uint32_t px = 0; px <= 300; ++px) widths.push_back(px);
        for (std::uint32_t px = c.widest - 40; px <= c.widest; ++px) widths.push_back(px);
        for (std::uint32_t col = 0; col < widths.size(); ++col)
            sheet.cols[col] = LineInfo{static_cast<float>(widths[col]), false, 0, false, std::nullopt, true};
        const auto too_wide = static_cast<std::uint32_t>(widths.size());
        sheet.cols[too_wide] = LineInfo{2500.0f, false, 0, false, std::nullopt, true};
        sheet.default_col_width = 80;
        auto bytes = write_xlsx_workbook(wb, x::WorkbookKind::Workbook, write);
        ASSERT_TRUE(bytes);
        if (std::string_view(c.face) == "Calibri") {
            auto unmeasured = write_xlsx_workbook(wb);
            ASSERT_TRUE(unmeasured);
            EXPECT_EQ(worksheet_text(*bytes), worksheet_text(*unmeasured));
        }
        auto back = read_xlsx_workbook(*bytes, read);
        ASSERT_TRUE(back) << x::fmt_open_error(back.error());
        const Sheet& again = back->workbook.sheet(0);
        EXPECT_EQ(again.default_col_width, 80.0f);
        // A column as wide as the default reads back as one of the default.
        for (std::uint32_t col = 0; col < widths.size(); ++col) {
            const auto line = again.cols.find(col);
            EXPECT_EQ(line == again.cols.end() ? 80.0f : line->second.size.value_or(-1), static_cast<float>(widths[col]))
                << widths[col];
        }
        EXPECT_EQ(again.cols.at(too_wide).size, std::optional<float>(static_cast<float>(c.widest)));
        EXPECT_EQ(width_chars_to_pixels(300, book_digit_width(wb.styles.get(0).font, &measure)), static_cast<float>(c.widest));
    }
}

// The file's widths as Excel writes them for the font: Liberation Sans 11's
// 8-pixel digit, 85 pixels as 10 characters and the padding; a font not
// installed falls back to Calibri 11's 7 pixels; the widest column, 255
// characters.
TEST(ColumnWidths, WidthsAsExcelWritesThemForTheFont) {
    const FontDigitTable measure;
    XlsxWriteOptions write;
    write.digit_width = &measure;
    struct Case {
        const char* face;
        float pixels;
        const char* width;
    };
    for (const Case& c : {Case{"Liberation Sans", 85, "10.625"}, Case{"Not Installed", 85, "12.140625"},
                          Case{"Calibri", 1790, "255.7109375"}}) {
        Workbook wb = book_with_normal_font(c.face, 11);
        wb.sheet_mut(0)->cols[0] = LineInfo{c.pixels, false, 0, false, std::nullopt, true};
        auto bytes = write_xlsx_workbook(wb, x::WorkbookKind::Workbook, write);
        ASSERT_TRUE(bytes);
        const std::string part = worksheet_text(*bytes);
        EXPECT_NE(part.find(std::string("<col min=\"1\" max=\"1\" width=\"") + c.width + "\""), std::string::npos)
            << c.face << ": " << part;
    }
}

// A binary workbook's widths are in the same unit.
TEST(ColumnWidths, BinaryWorkbooksReadInTheBooksUnit) {
    using namespace xlsb_writer;
    StylesRecords styles;
    styles.fonts = font({220, 0, 400, 0, 0, auto_color(), "Liberation Sans"});
    styles.fills = fill(0) + fill(17);
    styles.borders = border();
    styles.style_xfs = xf({0xFFFF});
    styles.cell_xfs = xf({});
    styles.styles = named_style(0, "Normal");
    BookLayout book;
    book.sheets = {SheetLayout{"Data", 0,
                               record(BrtBeginSheet) + columns(0, 0, 2720) + xlsb_writer::sheet_part(row(0)).substr(
                                                                                 record(BrtBeginSheet).size())}};
    book.styles = styles_part(styles);
    const FontDigitTable measure;
    for (const auto& [measured, px] : {std::pair{&measure, 85.0f}, {nullptr, 74.0f}}) {
        auto read = import_xlsb_workbook(book_bytes(book), measured);
        ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
        EXPECT_EQ(read->workbook.sheet(0).cols.at(0).size, std::optional<float>(px));
    }
}

}  // namespace
}  // namespace kg::sheet::io
