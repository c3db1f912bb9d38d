// OpenDocument spreadsheets imported as data: a book made by Calc against the
// values Calc reports, and small crafted documents for the text rules, the
// value types, repeats, merges, the bounds and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>

#include "base/test_files.h"
#include "components/model/display/cell_text.h"
#include "components/engine/io/json_values.h"
#include "components/engine/io/ods/ods_import.h"
#include "components/engine/io/ods/ods_import_state.h"
#include "components/engine/io/workbook_file.h"
#include "components/engine/io/xlsx/text_runs.h"
#include "components/engine/io/xlsx/worksheet_part.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/sheet_access.h"
#include "formats/opc/zip.h"
#include "formats/xlsx/file_kind.h"

namespace kg::sheet::io::ods_import_test {
namespace {

namespace x = formats::xlsx;

// 'Y' for each listed cell of the first sheet whose shown format fills it
// solid, '.' for the others.
std::string solid_fills(const Workbook& wb, std::initializer_list<const char*> cells) {
    std::string out;
    for (const char* a1 : cells) {
        const CellRef at = *parse_cell_ref(a1);
        out += wb.styles.get(effective_style_id(wb.sheet(0), at.row, at.col)).fill.pattern == FillPattern::Solid ? 'Y' : '.';
    }
    return out;
}

// The workbook saved as a spreadsheet package and read back; none (the
// failure noted) when either step fails.
std::optional<Workbook> through_xlsx(const Workbook& wb, const std::string& name) {
    auto bytes = save_workbook(wb, name, WorkbookFileKind::Xlsx);
    if (!bytes.ok()) {
        ADD_FAILURE() << bytes.error().message;
        return std::nullopt;
    }
    auto again = read_workbook_bytes(name, *bytes, false);
    if (!again.ok()) {
        ADD_FAILURE() << again.error().message;
        return std::nullopt;
    }
    return std::move(again->workbook);
}

constexpr std::string_view kMime = "application/vnd.oasis.opendocument.spreadsheet";
constexpr std::string_view kDataOnlyNote =
    "ODS data-only import: formulas become their saved results and will not recalculate. Charts, images, "
    "conditional formats and other features are not imported. Save a new .xlsx file; ODS saving is not supported.";

using kg::test_files::data_file;

std::string zip_of(std::vector<formats::opc::ZipEntry> entries) { return *formats::opc::write_zip(entries); }

// A package whose content holds `tables` inside office:spreadsheet, after
// `automatic_styles` when given.
std::string ods_with(std::string_view tables, std::string_view mime = kMime, std::string_view automatic_styles = {}) {
    const std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
        "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
        "<office:automatic-styles>" +
        std::string(automatic_styles) + "</office:automatic-styles><office:body><office:spreadsheet>" +
        std::string(tables) + "</office:spreadsheet></office:body></office:document-content>";
    return zip_of({{"mimetype", std::string(mime)}, {"content.xml", content}});
}

// The entries of the package of `ods_with` and a styles part holding `body`
// (common, automatic or master styles).
std::vector<formats::opc::ZipEntry> ods_entries_with_styles(std::string_view tables, std::string_view automatic_styles,
                                                            std::string_view body) {
    std::vector<formats::opc::ZipEntry> out = *formats::opc::read_zip(ods_with(tables, kMime, automatic_styles));
    out.push_back({"styles.xml",
                   "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                   "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                   "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                   "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
                   "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
                   "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\">" +
                       std::string(body) + "</office:document-styles>"});
    return out;
}

// The package of `ods_with` with a styles part holding `common_styles` in
// office:styles and a settings part holding `view_settings` (the first
// view's items) and `book_settings` (the book's configuration items).
std::string ods_with_parts(std::string_view tables, std::string_view automatic_styles, std::string_view common_styles,
                           std::string_view view_settings = {}, std::string_view book_settings = {}) {
    std::vector<formats::opc::ZipEntry> out =
        ods_entries_with_styles(tables, automatic_styles, "<office:styles>" + std::string(common_styles) + "</office:styles>");
    out.push_back({"settings.xml",
                   "<office:document-settings xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                   "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\"><office:settings>"
                   "<config:config-item-set config:name=\"ooo:view-settings\"><config:config-item-map-indexed "
                   "config:name=\"Views\"><config:config-item-map-entry>" +
                       std::string(view_settings) +
                       "</config:config-item-map-entry></config:config-item-map-indexed></config:config-item-set>"
                       "<config:config-item-set config:name=\"ooo:configuration-settings\">" +
                       std::string(book_settings) + "</config:config-item-set></office:settings></office:document-settings>"});
    return zip_of(std::move(out));
}

std::string one_row(std::string_view cells) {
    return "<table:table table:name=\"S\"><table:table-row>" + std::string(cells) + "</table:table-row></table:table>";
}

Result<XlsxReadResult, x::SpreadsheetFileError> import_cells(std::string_view cells) {
    return import_ods_workbook(ods_with(one_row(cells)));
}

// "A1=1 B1='x " for the first sheet.
std::string cells_of(const Workbook& wb) {
    std::string out;
    wb.sheet(0).cells.for_each_in_range(RangeRef{{0, 0}, {kLastRow, kLastCol}},
                                        [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
                                            out += cell_ref_to_a1({r, c}) + "=" + (cell.value.is_text() ? "'" : "") +
                                                   value_display_text(cell.value) + " ";
                                            return true;
                                        });
    return out;
}

std::string first_cells(std::string_view cells) {
    auto read = import_cells(cells);
    if (!read.ok()) return "error: " + x::fmt_open_error(read.error());
    return cells_of(read->workbook);
}

std::string error_of(std::string_view package) {
    auto read = import_ods_workbook(package);
    return read.ok() ? "ok" : x::fmt_open_error(read.error());
}

TEST(OdsImport, CalcBookMatchesWhatCalcHolds) {
    const std::string bytes = data_file("ods/calc_book.ods");
    EXPECT_EQ(x::sniff_file_kind(bytes), x::FileKind::Ods);
    auto read = import_ods_workbook(bytes);
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    const Workbook& wb = read->workbook;
    ASSERT_EQ(wb.sheet_count(), 3u);
    EXPECT_EQ(read->warnings.texts.front(), kDataOnlyNote);
    std::istringstream table(data_file("ods/calc_book.expected.tsv"));
    std::string line;
    int checked = 0;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            f.push_back(line.substr(start, tab - start));
        f.push_back(line.substr(start));
        ASSERT_EQ(f.size(), 5u) << line;
        const auto index = sheet_index_by_name(wb, f[0]);
        ASSERT_TRUE(index) << f[0];
        const auto ref = parse_cell_ref_a1(f[1]);
        ASSERT_TRUE(ref) << f[1];
        const Value v = cell_value_at(wb.sheet(*index), ref->row, ref->col);
        const std::string where = f[0] + "!" + f[1];
        // The number format Calc shows, in our spelling of its code (the
        // letters' case aside; a truth value shows as such in General).
        const auto lower = [](std::string text) {
            std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
            return text;
        };
        const Cell* cell = wb.sheet(*index).cells.get(ref->row, ref->col);
        ASSERT_NE(cell, nullptr) << where;
        EXPECT_EQ(lower(std::string(wb.styles.get(cell->style).number_format())),
                  f[4] == "BOOLEAN" ? "general" : lower(f[4]))
            << where;
        std::string expected = f[3];
        for (std::size_t p; (p = expected.find("\\n")) != std::string::npos;) expected.replace(p, 2, "\n");
        if (f[2] == "n") {
            ASSERT_TRUE(v.is_number()) << where;
            // Calc saves values with 15 significant digits (1/3 as 0.333333333333333).
            const double want = std::stod(expected);
            EXPECT_NEAR(v.as_number(), want, std::abs(want) * 1e-14) << where;
        } else if (f[2] == "b") {
            ASSERT_TRUE(v.is_bool()) << where;
            EXPECT_EQ(v.as_bool(), expected == "1") << where;
        } else if (f[2] == "e") {
            ASSERT_TRUE(v.is_error()) << where;
            EXPECT_EQ(cell_error_text(v.as_error()), expected) << where;
        } else {  // texts
            // Calc writes a paragraph's last space as a plain character, and
            // the white-space rule drops it at the paragraph's end.
            for (std::size_t p; (p = expected.find(" \n")) != std::string::npos;) expected.erase(p, 1);
            while (expected.ends_with(' ')) expected.pop_back();
            ASSERT_TRUE(v.is_text()) << where;
            EXPECT_EQ(v.as_text(), expected) << where;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
    const Sheet& values = wb.sheet(*sheet_index_by_name(wb, "Values"));
    // The book's default cell style is the workbook's.
    EXPECT_EQ(wb.styles.get(0).font.name, "Liberation Sans");
    EXPECT_EQ(wb.styles.get(0).font.size, 10.0f);
    EXPECT_TRUE(cell_value_at(values, 11, 0).is_empty());  // the empty row keeps its place
    // Merged areas.
    std::istringstream merges(data_file("ods/calc_book.merges.tsv"));
    while (std::getline(merges, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        const Sheet& s = wb.sheet(*sheet_index_by_name(wb, line.substr(0, tab)));
        ASSERT_EQ(s.merges.size(), 1u);
        EXPECT_EQ(s.merges[0], *parse_range_ref(line.substr(tab + 1)));
    }
    // Opening the file by name reaches the same import.
    auto opened = open_workbook_file("book.ods", bytes, std::nullopt, false);
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened->workbook.sheet_count(), 3u);
    EXPECT_EQ(opened->warnings.front(), kDataOnlyNote);
}

// Dates about the start of the 1900 system, as Calc saved them, show the
// dates Calc shows: before 1900 (no day of the 1900 system) as the text
// Calc shows, from 1900-01-01 on as the calendar date; a time of day on
// Calc's null date keeps its number where its format shows no day.
TEST(OdsImport, CalcDatesShowAsCalcShowsThem) {
    auto read = import_ods_workbook(data_file("ods/calc_dates.ods"));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    const Workbook& wb = read->workbook;
    for (const std::vector<std::string>& f :
         cmdtest::tsv_rows(std::string(KG_TEST_DATA_DIR) + "/ods/calc_dates.shown.tsv")) {
        ASSERT_EQ(f.size(), 4u) << f[0];
        const auto ref = parse_cell_ref_a1(f[0]);
        ASSERT_TRUE(ref) << f[0];
        const double number = std::stod(f[1]);
        // The 1900 system counts a 29 February 1900: its weekdays before
        // March 1900 are a day behind the calendar's.
        if (f[2].starts_with("DDDD") && number >= 1 && number < 61) continue;
        // A negative time shows as # signs here, as in the package's own
        // program; Calc shows its time of day.
        if (f[2] == "HH:MM:SS" && number < 0) continue;
        EXPECT_EQ(cell_display_text(wb, 0, ref->row, ref->col), f[3]) << f[0] << " " << f[1] << " " << f[2];
        const Value v = cell_value_at(wb.sheet(0), ref->row, ref->col);
        // A time of day alone keeps its number, as does every day from 1900 on.
        if (f[2] == "HH:MM:SS" && number >= 0) {
            EXPECT_TRUE(v.is_number()) << f[0];
        }
        if (number >= 61) {
            ASSERT_TRUE(v.is_number()) << f[0];
            EXPECT_DOUBLE_EQ(v.as_number(), number) << f[0];
        }
    }
}

// A flat OpenDocument spreadsheet (one XML text, as Calc's "Flat XML" filter
// writes it) imports as the package of the same book does, found by its root
// whatever the file's name.
TEST(OdsImport, FlatDocumentMatchesItsPackage) {
    const std::string flat = data_file("variants/variant.fods");
    EXPECT_TRUE(is_flat_ods_document(flat));
    auto package = import_ods_workbook(data_file("variants/variant.ods"));
    ASSERT_TRUE(package.ok()) << x::fmt_open_error(package.error());
    for (const char* name : {"variant.fods", "variant.xml", "variant.csv"}) {
        auto opened = open_workbook_file(name, flat, std::nullopt, false);
        ASSERT_TRUE(opened.ok()) << name << ": " << opened.error().message;
        EXPECT_EQ(opened->warnings.front(), kDataOnlyNote) << name;
        const Workbook& wb = opened->workbook;
        ASSERT_EQ(wb.sheet_count(), package->workbook.sheet_count()) << name;
        for (std::uint32_t s = 0; s < wb.sheet_count(); ++s) {
            const Sheet& sheet = wb.sheet(s);
            const Sheet& expected = package->workbook.sheet(s);
            EXPECT_EQ(sheet.name, expected.name);
            EXPECT_EQ(sheet.merges, expected.merges) << sheet.name;
            std::string cells, want;
            const auto collect = [](const Sheet& from, std::string& out) {
                from.cells.for_each_in_range(RangeRef{{0, 0}, {kLastRow, kLastCol}},
                                             [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
                                                 out += cell_ref_to_a1({r, c}) + "=" + value_display_text(cell.value) + " ";
                                                 return true;
                                             });
            };
            collect(sheet, cells);
            collect(expected, want);
            EXPECT_EQ(cells, want) << sheet.name;
            if (s == 0) {
                EXPECT_NE(cells.find("A8=two\nlines "), std::string::npos);
            }
        }
    }
    // Other texts are not taken for one: another document kind, another root.
    for (const std::string_view text :
         {std::string_view("<?xml version=\"1.0\"?><office:document office:mimetype=\"application/"
                           "vnd.oasis.opendocument.text\">"),
          std::string_view("<office:document-content office:mimetype=\"application/vnd.oasis.opendocument."
                           "spreadsheet\">"),
          std::string_view("<!-- x --><office:document office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\""),
          std::string_view("a,b\n1,2\n")})
        EXPECT_FALSE(is_flat_ods_document(text)) << text;
    EXPECT_TRUE(is_flat_ods_document("\xEF\xBB\xBF<!-- x -->\n<office:document xmlns:office=\"o\" "
                                     "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">"));
}

TEST(OdsImport, CellTextRules) {
    struct Case {
        std::string_view cell;
        std::string_view text;
    };
    const Case cases[] = {
        {"<table:table-cell><text:p>  a   b  </text:p></table:table-cell>", "a b"},
        {"<table:table-cell><text:p>a<text:s text:c=\"3\"/>b</text:p></table:table-cell>", "a   b"},
        {"<table:table-cell><text:p>a </text:p><text:p> b</text:p></table:table-cell>", "a\nb"},
        {"<table:table-cell><text:p>a<text:note><text:p>n</text:p></text:note>b</text:p></table:table-cell>", "ab"},
        {"<table:table-cell><text:p>x<text:span>y</text:span></text:p><office:annotation><text:p>z</text:p>"
         "</office:annotation></table:table-cell>",
         "xy"},
        {"<table:table-cell><text:p><text:ruby><text:ruby-base>R</text:ruby-base><text:ruby-text>r</text:ruby-text>"
         "</text:ruby></text:p></table:table-cell>",
         "R"},
        // A count of 0 adds nothing but writes the pending space.
        {"<table:table-cell><text:p>a <text:s text:c=\"0\"/>b</text:p></table:table-cell>", "a b"},
        // A no-break space is content, not white space.
        {"<table:table-cell><text:p>&#160;a</text:p></table:table-cell>", "\xC2\xA0" "a"},
        {"<table:table-cell><text:p>a<text:tab/>b<text:line-break/>c</text:p></table:table-cell>", "a\tb\nc"},
    };
    for (const Case& c : cases) EXPECT_EQ(first_cells(c.cell), "A1='" + std::string(c.text) + " ") << c.cell;
}

TEST(OdsImport, ValueTypes) {
    struct Case {
        std::string_view cell;
        std::string_view cells;
    };
    const Case cases[] = {
        {"<table:table-cell office:value-type=\"percentage\" office:value=\"0.125\"/>", "A1=0.125 "},
        {"<table:table-cell office:value-type=\"currency\" office:value=\"19.5\"><text:p>$19.50</text:p></table:table-cell>",
         "A1=19.5 "},
        {"<table:table-cell office:value-type=\"float\" office:value=\"1e400\"><text:p>big</text:p></table:table-cell>",
         "A1='big "},
        {"<table:table-cell office:value-type=\"float\" office:value=\"1e400\"/>", "A1='1e400 "},
        {"<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"TRUE\"><text:p>T</text:p></table:table-cell>",
         "A1='T "},
        {"<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"1\"/>", "A1=TRUE "},
        // A formula's truth value is a truth value, as Calc writes it.
        {"<table:table-cell table:formula=\"of:=1&gt;2\" office:value-type=\"boolean\" office:boolean-value=\"false\" "
         "calcext:value-type=\"boolean\"><text:p>FALSE</text:p></table:table-cell>",
         "A1=FALSE "},
        // A number result in a cell formatted as a truth value: Calc writes
        // the number as the truth value; it is kept.
        {"<table:table-cell table:formula=\"of:=MAX([.A1:.F9])\" office:value-type=\"boolean\" "
         "office:boolean-value=\"1E+308\" calcext:value-type=\"boolean\"><text:p>TRUE</text:p></table:table-cell>",
         "A1=1E+308 "},
        {"<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"-2.5\"/>", "A1=-2.5 "},
        {"<table:table-cell office:value-type=\"string\"/>", "A1=' "},
        {"<table:table-cell office:value-type=\"string\" table:formula=\"of:=X\"/>", "A1='[Unavailable ODS formula result] "},
        {"<table:table-cell office:value-type=\"void\" table:formula=\"of:=X\"/>", "A1='[Unavailable ODS formula result] "},
        {"<table:table-cell office:value-type=\"void\"><text:p>dropped</text:p></table:table-cell>", ""},
        // A formula whose result is the empty text: no value type, one empty
        // paragraph. Without the paragraph, or with a text shown, the result
        // is unknown.
        {"<table:table-cell table:formula=\"of:=IF(1;&quot;&quot;)\"><text:p/></table:table-cell>", ""},
        {"<table:table-cell table:formula=\"of:=X\"/>", "A1='[Unavailable ODS formula result] "},
        {"<table:table-cell table:formula=\"of:=X\"><text:p>shown</text:p></table:table-cell>", "A1='shown "},
        // A formula's error is the error its text shows; one of the writer's
        // own stays the text.
        {"<table:table-cell office:value-type=\"float\" calcext:value-type=\"error\" office:value=\"0\" "
         "table:formula=\"of:=1/0\"><text:p>#DIV/0!</text:p></table:table-cell>",
         "A1=#DIV/0! "},
        {"<table:table-cell office:value-type=\"string\" office:string-value=\"\" calcext:value-type=\"error\" "
         "table:formula=\"of:=NA()\"><text:p>#N/A</text:p></table:table-cell>",
         "A1=#N/A "},
        {"<table:table-cell office:value-type=\"string\" office:string-value=\"\" calcext:value-type=\"error\" "
         "table:formula=\"of:=A1\"><text:p>Err:522</text:p></table:table-cell>",
         "A1='Err:522 "},
        {"<table:table-cell office:value-type=\"other\"/>", "A1='[Unsupported ODS value] "},
        // A covered cell with a value is stored; its spans are ignored.
        {"<table:covered-table-cell office:value-type=\"float\" office:value=\"3\" table:number-columns-spanned=\"2\"/>",
         "A1=3 "},
    };
    for (const Case& c : cases) EXPECT_EQ(first_cells(c.cell), c.cells) << c.cell;

    // The fallback warning is listed once however many cells fall back.
    auto read = import_cells(
        "<table:table-cell office:value-type=\"x\"/><table:table-cell office:value-type=\"y\"/>");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->warnings.texts.size(), 2u);
}

TEST(OdsImport, DatesAndDurations) {
    using ods::parse_ods_date;
    using ods::parse_ods_duration;
    const double mar_1_2024 = 45352;  // 2024-03-01 in the 1900 system
    EXPECT_EQ(parse_ods_date("2024-03-01")->serial, mar_1_2024);
    EXPECT_EQ(parse_ods_date("2024-03-01")->format, "yyyy-mm-dd");
    EXPECT_EQ(parse_ods_date("2024-02-29")->serial, mar_1_2024 - 1);
    EXPECT_DOUBLE_EQ(parse_ods_date("2024-03-01T07:30:15.25")->serial, mar_1_2024 + 27015.25 / 86400);
    EXPECT_EQ(parse_ods_date("2024-03-01T07:30:15.25")->format, "yyyy-mm-dd hh:mm:ss.000");
    // A time of day formatted as a date stands on 1899-12-30, serial 0 of
    // the 1900 system (Calc's null date); the 1904 system has no such day.
    EXPECT_DOUBLE_EQ(parse_ods_date("1899-12-30T02:09:36")->serial, 7776.0 / 86400);
    EXPECT_EQ(parse_ods_date("1899-12-30")->serial, 0.0);
    EXPECT_FALSE(parse_ods_date("1899-12-30T02:09:36", DateSystem::D1904));
    for (const char* bad : {"2023-02-29", "1899-12-31", "2024-3-01", "2024-03-01T07:30:15Z", "2024-03-01T24:00:00",
                            "2024-03-01T7:30:15"})
        EXPECT_FALSE(parse_ods_date(bad)) << bad;
    EXPECT_EQ(*parse_ods_duration("PT1H30M"), 0.0625);
    EXPECT_EQ(*parse_ods_duration("-PT12H"), -0.5);
    EXPECT_EQ(*parse_ods_duration("P2D"), 2);
    EXPECT_DOUBLE_EQ(*parse_ods_duration("P1DT1.5S"), 1 + 1.5 / 86400);
    for (const char* bad : {"P2DT", "PT", "PT1.5H", "P", "T1H", "PT1H2"}) EXPECT_FALSE(parse_ods_duration(bad)) << bad;
}

// A book counting its days from 1904 keeps that date system: its dates
// are the serials of that system, as are the numbers its formulas gave,
// and a save writes the book so. Any other day counted from is the 1900
// system's.
TEST(OdsImport, DateSystemOfTheBookIsKept) {
    const std::string cell = one_row("<table:table-cell office:value-type=\"date\" office:date-value=\"2024-03-01\"/>");
    const auto settings = [](std::string_view day) {
        return "<table:calculation-settings><table:null-date table:date-value=\"" + std::string(day) +
               "\"/></table:calculation-settings>";
    };
    const struct {
        std::string before_tables;
        DateSystem system;
        double serial;
    } cases[] = {
        {settings("1904-01-01"), DateSystem::D1904, 45352 - 1462},
        {settings("1899-12-30"), DateSystem::D1900, 45352},
        {"", DateSystem::D1900, 45352},
    };
    for (const auto& c : cases) {
        auto read = import_ods_workbook(ods_with(c.before_tables + cell));
        ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
        EXPECT_EQ(read->workbook.date_system, c.system) << c.before_tables;
        EXPECT_EQ(cell_value_at(read->workbook.sheet(0), 0, 0).as_number(), c.serial) << c.before_tables;
        auto bytes = save_workbook(read->workbook, "dates.xlsx", WorkbookFileKind::Xlsx);
        ASSERT_TRUE(bytes.ok()) << bytes.error().message;
        auto again = read_workbook_bytes("dates.xlsx", *bytes, false);
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(again->workbook.date_system, c.system) << c.before_tables;
    }
    // Another day is read in the 1900 system, named in a warning.
    auto other = import_ods_workbook(ods_with(settings("1900-01-01") + cell));
    ASSERT_TRUE(other.ok());
    EXPECT_EQ(other->workbook.date_system, DateSystem::D1900);
    EXPECT_EQ(other->warnings.texts.back(),
              "The ODS book counts its days from 1900-01-01; a workbook counts from 1899-12-30 or 1904-01-01, so its "
              "numbers shown as dates read as other days (cells holding dates keep their day).");
    for (const auto& c : cases) {
        auto quiet = import_ods_workbook(ods_with(c.before_tables + cell));
        ASSERT_TRUE(quiet.ok());
        EXPECT_EQ(quiet->warnings.texts, std::vector<std::string>{std::string(kDataOnlyNote)}) << c.before_tables;
    }
    // 1904-01-01 itself is the serial 0; a day before it is kept as its text.
    auto edge = import_ods_workbook(ods_with(
        settings("1904-01-01") + one_row("<table:table-cell office:value-type=\"date\" office:date-value=\"1904-01-01\"/>"
                                         "<table:table-cell office:value-type=\"date\" office:date-value=\"1903-12-31\"/>")));
    ASSERT_TRUE(edge.ok());
    EXPECT_EQ(cells_of(edge->workbook), "A1=0 B1='1903-12-31 ");
}

TEST(OdsImport, RepeatsAndMerges) {
    // Padding to the full sheet costs nothing; the last row is clamped.
    {
        auto read = import_ods_workbook(ods_with(
            "<table:table table:name=\"S\"><table:table-row>"
            "<table:table-cell office:value-type=\"float\" office:value=\"1\"/>"
            "<table:table-cell office:value-type=\"float\" office:value=\"2\"/>"
            "<table:table-cell table:number-columns-repeated=\"16382\"/></table:table-row>"
            "<table:table-row table:number-rows-repeated=\"1048575\"><table:table-cell/></table:table-row>"
            "<table:table-row table:number-rows-repeated=\"1000\"><table:table-cell/></table:table-row>"
            "</table:table>"));
        ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
        EXPECT_EQ(cells_of(read->workbook), "A1=1 B1=2 ");
    }
    // A merge in a row repeated three times: three merges.
    {
        auto read = import_ods_workbook(ods_with(
            "<table:table table:name=\"S\"><table:table-row table:number-rows-repeated=\"3\">"
            "<table:table-cell table:number-columns-spanned=\"2\" office:value-type=\"float\" office:value=\"5\"/>"
            "</table:table-row></table:table>"));
        ASSERT_TRUE(read.ok());
        const Sheet& s = read->workbook.sheet(0);
        ASSERT_EQ(s.merges.size(), 3u);
        EXPECT_EQ(s.merges[2], *parse_range_ref("A3:B3"));
        EXPECT_EQ(cells_of(read->workbook), "A1=5 A2=5 A3=5 ");
    }
    // Exactly a million cells are accepted; one more is refused.
    const std::string million =
        "<table:table-row table:number-rows-repeated=\"1000\"><table:table-cell table:number-columns-repeated=\"1000\" "
        "office:value-type=\"float\" office:value=\"1\"/></table:table-row>";
    EXPECT_EQ(error_of(ods_with("<table:table table:name=\"S\">" + million + "</table:table>")), "ok");
    EXPECT_EQ(error_of(ods_with("<table:table table:name=\"S\">" + million +
                                "<table:table-row><table:table-cell><text:p>x</text:p></table:table-cell>"
                                "</table:table-row></table:table>")),
              "the file is too large: ODS expands beyond the import limit (1 million cells, 100000 merges or 64 MiB "
              "of text)");
}

TEST(OdsImport, Refusals) {
    struct Case {
        std::string cells;
        std::string_view error;
    };
    const std::string wide = "<table:table-cell table:number-columns-repeated=\"16384\"/>";
    const Case cases[] = {
        {"<table:table-cell table:number-columns-spanned=\"2\" table:number-columns-repeated=\"2\" "
         "office:value-type=\"float\" office:value=\"1\"/>",
         "the file is not a valid spreadsheet: repeated ODS cells have overlapping merges"},
        {"<table:table-cell table:number-columns-repeated=\"16383\"/><table:table-cell table:number-columns-spanned=\"2\" "
         "office:value-type=\"float\" office:value=\"1\"/>",
         "the file is too large: ODS merged cell exceeds worksheet bounds"},
        {wide + "<table:table-cell><text:p>x</text:p></table:table-cell>",
         "the file is too large: ODS row exceeds worksheet width"},
        {"<table:table-cell table:number-columns-repeated=\"0\"/>",
         "the file is too large: ODS repeat or span exceeds worksheet bounds"},
        {"<table:table-cell table:number-columns-repeated=\"ab\"/>",
         "the file is not a valid spreadsheet: invalid ODS repeat or span count"},
        {"<table:table-cell table:number-columns-spanned=\"16385\"/>",
         "the file is too large: ODS repeat or span exceeds worksheet bounds"},
        {"<table:table-cell table:number-columns-spanned=\"16384\"/>", "ok"},
        {"<table:table-cell><text:p><text:s text:c=\"1048577\"/></text:p></table:table-cell>",
         "the file is too large: ODS repeated spaces exceed 1 MiB"},
        {"<table:table-cell><text:p><text:s text:c=\"-1\"/></text:p></table:table-cell>",
         "the file contains invalid XML: ODS: text:c: invalid digit found in string"},
        {"<table:table-cell><text:p>a&nbsp;b</text:p></table:table-cell>",
         "the file contains invalid XML: ODS: unsupported XML entity"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of(ods_with(one_row(c.cells))), c.error) << c.cells;

    EXPECT_EQ(error_of(ods_with("")), "the file is not a valid spreadsheet: ODS contains no worksheets");
    EXPECT_EQ(error_of(ods_with(one_row(""), std::string(kMime) + "\n")),
              "the file is not a valid spreadsheet: missing or invalid ODS mimetype");
    EXPECT_EQ(error_of(zip_of({{"mimetype", std::string(kMime)}})),
              "the file is not a valid spreadsheet: ODS content.xml is missing");
    const std::string tables = "<table:table table:name=\"S\"/>";
    EXPECT_EQ(error_of(ods_with("</office:spreadsheet><office:spreadsheet>" + tables)),
              "the file contains invalid XML: ODS: multiple spreadsheets in one document");
    // A table nested anywhere but directly in the spreadsheet is ignored with its content.
    EXPECT_EQ(error_of(ods_with("<text:p><table:table table:name=\"In\"/></text:p>" + tables)), "ok");
    const std::string no_spreadsheet = zip_of(
        {{"mimetype", std::string(kMime)},
         {"content.xml", "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\">"
                         "<office:body/></office:document-content>"}});
    EXPECT_EQ(error_of(no_spreadsheet), "the file contains invalid XML: ODS: incomplete ODS document");
    // The manifest: encryption refused, a missing one is fine.
    const std::string encrypted = zip_of(
        {{"mimetype", std::string(kMime)},
         {"META-INF/manifest.xml",
          "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
          "<manifest:file-entry><manifest:encryption-data/></manifest:file-entry></manifest:manifest>"},
         {"content.xml", "<x/>"}});
    EXPECT_EQ(error_of(encrypted), "the file is not a valid spreadsheet: encrypted ODS files are not supported");
    // Nesting: 256 open elements are accepted, one more is refused.
    const auto nested = [](int extra) {
        std::string open, close;
        for (int i = 0; i < extra; ++i) {
            open += "<text:span>";
            close += "</text:span>";
        }
        return "<table:table table:name=\"S\"><table:table-row><table:table-cell><text:p>" + open + "x" + close +
               "</text:p></table:table-cell></table:table-row></table:table>";
    };
    // document-content, body, spreadsheet, table, row, cell, p: 7 open before the spans.
    EXPECT_EQ(error_of(ods_with(nested(249))), "ok");
    EXPECT_EQ(error_of(ods_with(nested(250))), "the file contains invalid XML: ODS: XML nested too deeply");
}

TEST(OdsImport, SheetNames) {
    auto read = import_ods_workbook(ods_with(
        "<table:table table:name=\"'Data'\"/><table:table table:name=\"Sheet3\"/><table:table/>"
        "<table:table table:name=\"'Q'\"/>"));
    ASSERT_TRUE(read.ok());
    const Workbook& wb = read->workbook;
    ASSERT_EQ(wb.sheet_count(), 4u);
    EXPECT_EQ(wb.sheet(0).name, "Data");
    EXPECT_EQ(wb.sheet(2).name, "Sheet3 (2)");
    EXPECT_EQ(wb.sheet(3).name, "Q");
    const auto& w = read->warnings.texts;
    EXPECT_EQ(std::count(w.begin(), w.end(),
                         "Some ODS sheet names were shortened or renamed to valid, unique XLSX sheet names."),
              1);
    std::string many;
    for (int i = 0; i < 1025; ++i) many += "<table:table/>";
    EXPECT_EQ(error_of(ods_with(many)), "the file is too large: ODS contains more than 1024 sheets");
    // The most sheets of one name (in any case) take the next numbers in
    // turn, a name the file itself gave ("data (3)") passed over.
    std::string same = "<table:table table:name=\"data (3)\"/>";
    for (int i = 0; i < 1023; ++i) same += i % 2 == 0 ? "<table:table table:name=\"Data\"/>" : "<table:table table:name=\"DATA\"/>";
    auto renamed = import_ods_workbook(ods_with(same));
    ASSERT_TRUE(renamed.ok());
    ASSERT_EQ(renamed->workbook.sheet_count(), 1024u);
    EXPECT_EQ(renamed->workbook.sheet(1).name, "Data");
    EXPECT_EQ(renamed->workbook.sheet(2).name, "DATA (2)");
    EXPECT_EQ(renamed->workbook.sheet(3).name, "Data (4)");
    EXPECT_EQ(renamed->workbook.sheet(1023).name, "Data (1024)");
}

// Notes come in with their author, date, paragraphs, shown state and box,
// beside the cell's own text, and a save as a spreadsheet package keeps them.
TEST(OdsImport, NotesAreKept) {
    auto read = import_cells(
        "<table:table-cell office:value-type=\"string\"><office:annotation office:display=\"true\" svg:x=\"1in\" "
        "svg:y=\"0.5cm\" svg:width=\"2in\" svg:height=\"72pt\"><dc:creator>Ann Lee</dc:creator>"
        "<dc:date>2024-05-01T10:20:30</dc:date><text:p>Check <text:span>the</text:span><text:s text:c=\"2\"/>total"
        "</text:p><text:p>by Friday</text:p></office:annotation><text:p>x</text:p></table:table-cell>"
        "<table:table-cell><office:annotation><text:p>plain</text:p></office:annotation></table:table-cell>"
        "<table:table-cell table:number-columns-repeated=\"2\"><office:annotation><text:p>twice</text:p>"
        "</office:annotation></table:table-cell>");
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    EXPECT_EQ(cells_of(read->workbook), "A1='x ");
    const auto& notes = read->workbook.sheet(0).comments;
    ASSERT_EQ(notes.size(), 4u);
    const Comment& first = notes.at({0, 0});
    EXPECT_EQ(first.author, "Ann Lee");
    EXPECT_EQ(first.text, "Check the  total\nby Friday");
    EXPECT_TRUE(first.visible);
    EXPECT_EQ(first.dates, std::vector<std::string>{"2024-05-01T10:20:30"});
    // 96 px across, 19 down, 192 by 96: over 64-pixel columns and 20-pixel rows.
    EXPECT_EQ(first.box, (std::array<std::uint32_t, 8>{1, 32, 0, 19, 4, 32, 5, 15}));
    const Comment& plain = notes.at({0, 1});
    EXPECT_EQ(plain.text, "plain");
    EXPECT_EQ(plain.author, "");
    EXPECT_FALSE(plain.visible);
    EXPECT_FALSE(plain.box);
    EXPECT_EQ(notes.at({0, 2}).text, "twice");
    EXPECT_EQ(notes.at({0, 3}).text, "twice");

    auto bytes = save_workbook(read->workbook, "notes.xlsx", WorkbookFileKind::Xlsx);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    auto again = read_workbook_bytes("notes.xlsx", *bytes, false);
    ASSERT_TRUE(again.ok()) << again.error().message;
    const auto& saved = again->workbook.sheet(0).comments;
    ASSERT_EQ(saved.size(), notes.size());
    for (const auto& [at, note] : notes) {
        const Comment& back = saved.at(at);
        EXPECT_EQ(std::tie(back.author, back.text, back.visible), std::tie(note.author, note.text, note.visible))
            << cell_ref_to_a1(at);
        if (note.box) {
            EXPECT_EQ(back.box, note.box) << cell_ref_to_a1(at);
        }
    }
}

// A cell's link (its text's first text:a) is the cell's hyperlink: an
// address outside the book as it stands, a place in it ("#Sheet.A1") as
// the sheet names it ("Sheet!A1"); a note's links and a link past the
// first are not the cell's. A save as a package keeps them.
TEST(OdsImport, CellLinksAreKept) {
    const auto link = [](std::string_view href, std::string_view text) {
        return "<table:table-cell office:value-type=\"string\"><text:p><text:a xlink:href=\"" + std::string(href) +
               "\">" + std::string(text) + "</text:a></text:p></table:table-cell>";
    };
    auto read = import_cells(
        link("https://example.com/a?b=1&amp;c=2", "site") + link("#Sheet2.B3", "there") +
        link("#$'Q1 ''data'''.A1:B2", "quoted") + link("#Total", "a name") + link("#'Broken", "broken") +
        "<table:table-cell office:value-type=\"string\"><text:p>see <text:a xlink:href=\"mailto:a@example.com\">"
        "mail</text:a> or <text:a xlink:href=\"https://second.example\">web</text:a></text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><office:annotation><text:p><text:a xlink:href=\"https://note."
        "example\">in a note</text:a></text:p></office:annotation><text:p>plain</text:p></table:table-cell>"
        "<table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"string\"><text:p><text:a "
        "xlink:href=\"https://twice.example\">twice</text:a></text:p></table:table-cell>");
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    EXPECT_EQ(cells_of(read->workbook), "A1='site B1='there C1='quoted D1='a name E1='broken F1='see mail or web "
                                        "G1='plain H1='twice I1='twice ");
    const std::map<CellRef, Hyperlink>& links = read->workbook.sheet(0).hyperlinks;
    const std::pair<std::string_view, std::pair<std::string_view, bool>> expected[] = {
        {"A1", {"https://example.com/a?b=1&c=2", true}}, {"B1", {"Sheet2!B3", false}},
        {"C1", {"'Q1 ''data'''!A1:B2", false}},          {"D1", {"Total", false}},
        {"E1", {"'Broken", false}},                      {"F1", {"mailto:a@example.com", true}},
        {"H1", {"https://twice.example", true}},         {"I1", {"https://twice.example", true}},
    };
    EXPECT_EQ(links.size(), std::size(expected));
    for (const auto& [ref, want] : expected) {
        const auto cell = parse_cell_ref_a1(ref);
        const auto found = links.find(CellRef{cell->row, cell->col});
        ASSERT_NE(found, links.end()) << ref;
        EXPECT_EQ(std::pair(std::string_view(found->second.target), found->second.external), want) << ref;
    }

    auto bytes = save_workbook(read->workbook, "links.xlsx", WorkbookFileKind::Xlsx);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    auto again = read_workbook_bytes("links.xlsx", *bytes, false);
    ASSERT_TRUE(again.ok()) << again.error().message;
    const std::map<CellRef, Hyperlink>& saved = again->workbook.sheet(0).hyperlinks;
    ASSERT_EQ(saved.size(), links.size());
    for (const auto& [at, kept] : links)
        EXPECT_EQ(std::pair(saved.at(at).target, saved.at(at).external), std::pair(kept.target, kept.external))
            << cell_ref_to_a1(at);

    // A sheet keeps the links of its first 10,000 linked cells and names the rest.
    auto many = import_cells(
        "<table:table-cell table:number-columns-repeated=\"10001\" office:value-type=\"string\"><text:p><text:a "
        "xlink:href=\"https://many.example\">many</text:a></text:p></table:table-cell>");
    ASSERT_TRUE(many.ok()) << x::fmt_open_error(many.error());
    EXPECT_EQ(many->workbook.sheet(0).hyperlinks.size(), 10'000u);
    EXPECT_EQ(many->warnings.texts.back(), "ODS hyperlinks past the first 10000 cells of a sheet were dropped.");
}

// A box stands by its cell as in the file: its edges fall in the file's
// columns and rows (1-inch columns, 0.25-inch rows after the first of half
// an inch), their offsets scaled to the sheet's own 64 by 20 pixels.
TEST(OdsImport, NoteBoxesKeepTheirPlaceAmongCells) {
    const std::string styles =
        "<style:style style:name=\"co1\" style:family=\"table-column\"><style:table-column-properties "
        "style:column-width=\"1in\"/></style:style><style:style style:name=\"ro1\" style:family=\"table-row\">"
        "<style:table-row-properties style:row-height=\"0.25in\"/></style:style><style:style style:name=\"ro2\" "
        "style:family=\"table-row\"><style:table-row-properties style:row-height=\"0.5in\"/></style:style>";
    const std::string note =
        "<table:table-cell><office:annotation svg:x=\"2.5in\" svg:y=\"0.625in\" svg:width=\"1.25in\" "
        "svg:height=\"0.75in\"><text:p>n</text:p></office:annotation></table:table-cell>";
    auto read = import_ods_workbook(ods_with(
        "<table:table table:name=\"S\"><table:table-column table:style-name=\"co1\" "
        "table:number-columns-repeated=\"3\"/><table:table-row table:style-name=\"ro2\"><table:table-cell/>"
        "</table:table-row><table:table-row table:style-name=\"ro1\">" + note + "</table:table-row></table:table>",
        kMime, styles));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    // The sheet keeps the file's sizes: three columns of 96 px, row 0 of 48,
    // row 1 of 24; the lines past them have Calc's default sizes.
    const Sheet& sheet = read->workbook.sheet(0);
    EXPECT_EQ(sheet.default_col_width, static_cast<float>(0.889 * 96.0));
    EXPECT_EQ(sheet.default_row_height, static_cast<float>(0.178 * 96.0));
    EXPECT_EQ(sheet.cols.at(2).size, 96.0f);
    EXPECT_EQ(sheet.rows.at(0).size, 48.0f);
    EXPECT_EQ(sheet.rows.at(1).size, 24.0f);
    // Left 240 px: column 2, half in. Right 360: past the three columns
    // given (288 px), which go on at the sheet's default, so column 3, 72 px
    // in. Top 60: row 1 (from 48), half in. Bottom 132: past the
    // rows read so far (72 px), which go on at the last one's 24, so row 4,
    // half in.
    EXPECT_EQ(sheet.comments.at({1, 0}).box, (std::array<std::uint32_t, 8>{2, 48, 1, 12, 3, 72, 4, 12}));
}

// Runs as "text{bold italic underline struck face size colour raise}" for messages.
std::string runs_text(const std::optional<std::vector<TextRun>>& runs) {
    if (!runs) return "none";
    std::string out;
    for (const TextRun& r : *runs)
        out += "'" + r.text + "'{" + (r.bold == true ? "b " : "") + (r.italic == true ? "i " : "") +
               (r.underline ? "u " : "") + (r.strike == true ? "s " : "") + r.face.value_or("") + " " + (r.size ? std::to_string(*r.size) : "") + " " +
               (r.color ? std::to_string(r.color->rgb) : "") +
               (r.vert == VertAlign::Superscript ? " sup" : r.vert == VertAlign::Subscript ? " sub" : "") + "} ";
    return out;
}

// The paragraphs and spans of a note that set text properties become its
// runs, spaces staying where the file had them; a save as a package writes
// them.
TEST(OdsImport, NoteTextFormattingIsKept) {
    const std::string styles =
        "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\" "
        "fo:color=\"#c00000\"/></style:style><style:style style:name=\"T2\" style:family=\"text\">"
        "<style:text-properties fo:font-style=\"italic\" fo:font-size=\"12pt\" style:font-name=\"Courier New\" "
        "style:text-underline-style=\"solid\"/></style:style><style:style style:name=\"P1\" "
        "style:family=\"paragraph\"><style:text-properties style:font-name=\"Liberation Sans\" fo:font-size=\"10pt\" "
        "fo:font-weight=\"normal\"/></style:style>";
    auto read = import_ods_workbook(ods_with(
        one_row("<table:table-cell><office:annotation><text:p text:style-name=\"P1\">Check <text:span text:style-name=\"T1\">the total"
                "</text:span> by <text:span text:style-name=\"T2\">Friday</text:span></text:p><text:p>plain "
                "<text:span text:style-name=\"none\">end</text:span></text:p></office:annotation></table:table-cell>"
                "<table:table-cell><office:annotation><text:p>a <text:span>b</text:span></text:p></office:annotation>"
                "</table:table-cell>"),
        kMime, styles));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    const Comment& note = read->workbook.sheet(0).comments.at({0, 0});
    ASSERT_EQ(note.text, "Check the total by Friday\nplain end");
    const auto plain = [](std::string text) {
        TextRun run;
        run.text = std::move(text);
        return run;
    };
    // The first paragraph's style gives its font and size; its spans set
    // more over them, the second paragraph nothing.
    TextRun first = plain("Check "), bold = plain("the total"), by = plain(" by "), italic = plain("Friday");
    for (TextRun* run : {&first, &bold, &by, &italic}) {
        run->face = "Liberation Sans";
        run->size = 10.0f;
    }
    bold.bold = true;
    bold.color = Color::from_rgb(0xC00000);
    italic.italic = true;
    italic.size = 12.0f;
    italic.face = "Courier New";
    italic.underline = Underline::Single;
    TextRun between = first;
    between.text = "\n";
    const std::string want = runs_text(std::vector<TextRun>{first, bold, by, italic, between, plain("plain end")});
    EXPECT_EQ(runs_text(read_text_runs(note.runs, note.text)), want) << note.runs;
    EXPECT_EQ(read->workbook.sheet(0).comments.at({0, 1}).runs, "");

    auto bytes = save_workbook(read->workbook, "notes.xlsx", WorkbookFileKind::Xlsx);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    auto again = read_workbook_bytes("notes.xlsx", *bytes, false);
    ASSERT_TRUE(again.ok()) << again.error().message;
    const Comment& back = again->workbook.sheet(0).comments.at({0, 0});
    EXPECT_EQ(runs_text(read_text_runs(back.runs, back.text)), want) << back.runs;
}

// Cell texts keep the looks of their paragraphs and spans as a package's
// rich texts are kept, by their plain text; a cell whose value is not its
// paragraphs' text keeps none, and a text formatted in two ways, or also
// plain, is named in a warning. A save as a package writes the runs.
TEST(OdsImport, CellTextFormattingIsKept) {
    const std::string styles =
        "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\" "
        "fo:color=\"#c00000\"/></style:style><style:style style:name=\"T2\" style:family=\"text\">"
        "<style:text-properties fo:font-style=\"italic\" fo:font-size=\"14pt\" style:font-name=\"Courier New\" "
        "style:text-line-through-type=\"single\"/>"
        "</style:style><style:style style:name=\"P1\" style:family=\"paragraph\"><style:text-properties "
        "style:text-underline-style=\"solid\"/></style:style>"
        "<style:style style:name=\"T3\" style:family=\"text\"><style:text-properties style:text-position=\"super 58%\"/>"
        "</style:style><style:style style:name=\"T4\" style:family=\"text\"><style:text-properties "
        "style:text-position=\"-33% 58%\"/></style:style>";
    const auto book = [&](std::string_view cells) { return import_ods_workbook(ods_with(one_row(cells), kMime, styles)); };
    auto read = book(
        "<table:table-cell table:number-columns-repeated=\"2\"><text:p>Total <text:span text:style-name=\"T1\">due"
        "</text:span> <text:span text:style-name=\"T2\">now</text:span></text:p><text:p text:style-name=\"P1\">"
        "next</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"float\" office:value=\"5\"><text:p><text:span text:style-name=\"T1\">5"
        "</text:span></text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\" office:string-value=\"other\"><text:p><text:span "
        "text:style-name=\"T1\">shown</text:span></text:p></table:table-cell>"
        "<table:table-cell><text:p>plain <text:span>span</text:span></text:p></table:table-cell>");
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    const Workbook& wb = read->workbook;
    EXPECT_EQ(cells_of(wb), "A1='Total due now\nnext B1='Total due now\nnext C1=5 D1='other E1='plain span ");
    ASSERT_TRUE(wb.formatted_texts);
    ASSERT_EQ(wb.formatted_texts->size(), 1u);
    const std::string text = "Total due now\nnext";
    ASSERT_TRUE(wb.formatted_texts->contains(text));
    // Runs name the cell's font where they set none of their own.
    const auto plain = [](std::string t) {
        TextRun run;
        run.text = std::move(t);
        run.face = "Calibri";
        run.size = 11.0f;
        return run;
    };
    TextRun due = plain("due"), now = plain("now"), next = plain("next");
    due.bold = true;
    due.color = Color::from_rgb(0xC00000);
    now.italic = true;
    now.size = 14.0f;
    now.face = "Courier New";
    now.strike = true;  // a line through given by its type alone
    next.underline = Underline::Single;
    const std::string want = runs_text(std::vector<TextRun>{plain("Total "), due, plain(" "), now, plain("\n"), next});
    EXPECT_EQ(runs_text(read_text_runs(wb.formatted_texts->at(text), text)), want) << wb.formatted_texts->at(text);
    EXPECT_EQ(read->warnings.texts, std::vector<std::string>{std::string(kDataOnlyNote)});

    auto bytes = save_workbook(wb, "texts.xlsx", WorkbookFileKind::Xlsx);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    auto again = read_workbook_bytes("texts.xlsx", *bytes, false);
    ASSERT_TRUE(again.ok()) << again.error().message;
    ASSERT_TRUE(again->workbook.formatted_texts && again->workbook.formatted_texts->contains(text));
    EXPECT_EQ(runs_text(read_text_runs(again->workbook.formatted_texts->at(text), text)), want);

    // Raised and lowered parts.
    auto raised = book("<table:table-cell><text:p>x<text:span text:style-name=\"T3\">2</text:span>+H<text:span "
                       "text:style-name=\"T4\">2</text:span>O</text:p></table:table-cell>");
    ASSERT_TRUE(raised.ok() && raised->workbook.formatted_texts);
    TextRun up = plain("2"), down = plain("2");
    up.vert = VertAlign::Superscript;
    down.vert = VertAlign::Subscript;
    EXPECT_EQ(runs_text(read_text_runs(raised->workbook.formatted_texts->at("x2+H2O"), "x2+H2O")),
              runs_text(std::vector<TextRun>{plain("x"), up, plain("+H"), down, plain("O")}));

    // One text formatted in two ways, or formatted and plain (before or
    // after), is named.
    const std::string bold = "<table:table-cell><text:p><text:span text:style-name=\"T1\">x</text:span></text:p></table:table-cell>";
    const std::string italic = "<table:table-cell><text:p><text:span text:style-name=\"T2\">x</text:span></text:p></table:table-cell>";
    const std::string bare = "<table:table-cell><text:p>x</text:p></table:table-cell>";
    for (const std::string& cells : {bold + italic, bold + bare, bare + bold}) {
        auto twice = book(cells);
        ASSERT_TRUE(twice.ok());
        EXPECT_EQ(twice->warnings.texts, (std::vector<std::string>{std::string(kDataOnlyNote), std::string(kFormattedRunsDiffer)}))
            << cells;
    }
}

// A sheet its table style hides, and rows and columns collapsed or filtered
// out, come in hidden and are saved so; the first shown sheet is the active
// one, and a file hiding every sheet has its first shown.
TEST(OdsImport, HiddenSheetsRowsAndColumns) {
    const std::string styles =
        "<style:style style:name=\"ta1\" style:family=\"table\"><style:table-properties table:display=\"true\"/>"
        "</style:style><style:style style:name=\"ta2\" style:family=\"table\"><style:table-properties "
        "table:display=\"false\"/></style:style>";
    const std::string lines =
        "<table:table-columns><table:table-column/><table:table-column table:number-columns-repeated=\"2\" "
        "table:visibility=\"collapse\"/></table:table-columns><table:table-column table:visibility=\"filter\"/>"
        "<table:table-column table:visibility=\"visible\"/>"
        "<table:table-row><table:table-cell><text:p>a</text:p></table:table-cell></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"2\" table:visibility=\"collapse\"><table:table-cell/>"
        "</table:table-row><table:table-row-group><table:table-row table:visibility=\"filter\"><table:table-cell>"
        "<text:p>b</text:p></table:table-cell></table:table-row></table:table-row-group><table:table-row>"
        "<table:table-cell/></table:table-row>";
    auto read = import_ods_workbook(ods_with(
        "<table:table table:name=\"Secret\" table:style-name=\"ta2\">" + lines +
            "</table:table><table:table table:name=\"Shown\" table:style-name=\"ta1\"/><table:table table:name=\"Plain\"/>",
        kMime, styles));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    const auto check = [](const Workbook& wb, const char* where) {
        ASSERT_EQ(wb.sheet_count(), 3u) << where;
        EXPECT_EQ(wb.sheet(0).visibility, SheetVisibility::Hidden) << where;
        EXPECT_EQ(wb.sheet(1).visibility, SheetVisibility::Visible) << where;
        EXPECT_EQ(wb.sheet(2).visibility, SheetVisibility::Visible) << where;
        EXPECT_EQ(wb.active_sheet, 1u) << where;
        const auto hidden = [](const LineMap& map) {
            std::vector<std::uint32_t> out;
            for (const auto& [line, info] : map)
                if (info.hidden) out.push_back(line);
            return out;
        };
        EXPECT_EQ(hidden(wb.sheet(0).cols), (std::vector<std::uint32_t>{1, 2, 3})) << where;
        EXPECT_EQ(hidden(wb.sheet(0).rows), (std::vector<std::uint32_t>{1, 2, 3})) << where;
        EXPECT_EQ(cell_value_at(wb.sheet(0), 3, 0).as_text(), "b") << where;
    };
    check(read->workbook, "read");
    auto bytes = save_workbook(read->workbook, "hidden.xlsx", WorkbookFileKind::Xlsx);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    auto again = read_workbook_bytes("hidden.xlsx", *bytes, false);
    ASSERT_TRUE(again.ok()) << again.error().message;
    check(again->workbook, "saved");

    auto all = import_ods_workbook(ods_with(
        "<table:table table:name=\"A\" table:style-name=\"ta2\"/><table:table table:name=\"B\" table:style-name=\"ta2\"/>",
        kMime, styles));
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all->workbook.sheet(0).visibility, SheetVisibility::Visible);
    EXPECT_EQ(all->workbook.sheet(1).visibility, SheetVisibility::Hidden);
    EXPECT_EQ(all->workbook.active_sheet, 0u);
    EXPECT_EQ(all->warnings.texts.back(), "Every ODS sheet was hidden; the first is shown.");

    // One sheet's rows and columns hidden in whole are the most an import
    // hides: past them the lines stay shown.
    auto whole = import_ods_workbook(ods_with(
        "<table:table table:name=\"A\"><table:table-column table:number-columns-repeated=\"16384\" "
        "table:visibility=\"collapse\"/><table:table-row table:number-rows-repeated=\"1048576\" "
        "table:visibility=\"collapse\"><table:table-cell/></table:table-row></table:table><table:table table:name=\"B\">"
        "<table:table-row table:visibility=\"collapse\"><table:table-cell/></table:table-row></table:table>"));
    ASSERT_TRUE(whole.ok()) << x::fmt_open_error(whole.error());
    EXPECT_EQ(whole->workbook.sheet(0).rows.size(), 1'048'576u);
    EXPECT_EQ(whole->workbook.sheet(0).cols.size(), 16'384u);
    EXPECT_TRUE(whole->workbook.sheet(1).rows.empty());
    EXPECT_EQ(whole->warnings.texts.back(),
              "Some hidden ODS rows or columns past the import limit (one sheet's rows and columns) are shown.");
}

// A sheet's tab colour and right-to-left columns come from its table style
// (the tab colour in the standard attribute or Calc's older one); a window's
// settings give the tab colour too, and theirs holds. A colour that cannot
// be read, or the automatic one (-1), leaves what the style says.
TEST(OdsImport, TabColoursAndRightToLeftSheetsAreKept) {
    const std::string styles =
        "<style:style style:name=\"ta1\" style:family=\"table\"><style:table-properties table:tab-color=\"#c00000\"/>"
        "</style:style><style:style style:name=\"ta2\" style:family=\"table\"><style:table-properties "
        "xmlns:tableooo=\"http://openoffice.org/2009/table\" tableooo:tab-color=\"#0070C0\"/></style:style>"
        "<style:style style:name=\"ta3\" style:family=\"table\"><style:table-properties style:writing-mode=\"rl-tb\" "
        "table:tab-color=\"red\"/></style:style>";
    const std::string tables =
        "<table:table table:name=\"Red\" table:style-name=\"ta1\"/><table:table table:name=\"Blue\" "
        "table:style-name=\"ta2\"/><table:table table:name=\"Rtl\" table:style-name=\"ta3\"/>"
        "<table:table table:name=\"Plain\"/>";
    const auto tab = [](std::string_view sheet, std::string_view value) {
        return "<config:config-item-map-entry config:name=\"" + std::string(sheet) +
               "\"><config:config-item config:name=\"TabColor\" config:type=\"int\">" + std::string(value) +
               "</config:config-item></config:config-item-map-entry>";
    };
    const std::string view = "<config:config-item-map-named config:name=\"Tables\">" + tab("Red", "-1") +
                             tab("Blue", "255") + tab("Rtl", "16777216") + tab("Plain", "65280") +
                             "</config:config-item-map-named>";
    using Look = std::pair<std::optional<Color>, bool>;  // tab colour, right to left
    const auto looks = [](const Workbook& wb) {
        std::vector<Look> out;
        for (std::size_t i = 0; i < wb.sheet_count(); ++i) out.emplace_back(wb.sheet(i).tab_color, wb.sheet(i).right_to_left);
        return out;
    };
    const Look red{Color::from_rgb(0xC00000), false}, rtl{std::nullopt, true}, plain{std::nullopt, false};
    auto styled = import_ods_workbook(ods_with(tables, kMime, styles));
    ASSERT_TRUE(styled.ok()) << x::fmt_open_error(styled.error());
    EXPECT_EQ(looks(styled->workbook), (std::vector<Look>{red, {Color::from_rgb(0x0070C0), false}, rtl, plain}));

    auto viewed = import_ods_workbook(ods_with_parts(tables, styles, "", view));
    ASSERT_TRUE(viewed.ok()) << x::fmt_open_error(viewed.error());
    const std::vector<Look> want{red, {Color::from_rgb(0x0000FF), false}, rtl, {Color::from_rgb(0x00FF00), false}};
    EXPECT_EQ(looks(viewed->workbook), want);
    // A conversion to a spreadsheet package keeps them.
    auto bytes = save_workbook(viewed->workbook, "tabs.xlsx", WorkbookFileKind::Xlsx);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    auto again = read_workbook_bytes("tabs.xlsx", *bytes, false);
    ASSERT_TRUE(again.ok()) << again.error().message;
    EXPECT_EQ(looks(again->workbook), want);
}

TEST(OdsImport, NoteBounds) {
    const std::string long_text(1'048'577, 'n');
    EXPECT_EQ(error_of(ods_with(one_row("<table:table-cell><office:annotation><text:p>" + long_text +
                                        "</text:p></office:annotation></table:table-cell>"))),
              "the file is too large: ODS note text exceeds 1 MiB");
    EXPECT_EQ(error_of(ods_with(one_row("<table:table-cell><office:annotation><dc:creator>" + long_text +
                                        "</dc:creator></office:annotation></table:table-cell>"))),
              "the file is too large: ODS note text exceeds 1 MiB");
    // A note repeated down a million rows is a million cells and more.
    EXPECT_EQ(error_of(ods_with("<table:table><table:table-row table:number-rows-repeated=\"1000001\">"
                                "<table:table-cell><office:annotation><text:p>n</text:p></office:annotation>"
                                "</table:table-cell></table:table-row></table:table>")),
              "the file is too large: ODS expands beyond the import limit (1 million cells, 100000 merges or 64 MiB "
              "of text)");
}

// Calc keeps the last values of another file's sheet, for the formulas that
// read it, as a sheet of its own named after the file; it is not one of the
// book's sheets. A sheet of that name without a link source stays.
TEST(OdsImport, LinkedFileCacheIsNoSheet) {
    const std::string cache =
        "<table:table table:name=\"&apos;file:///tmp/b.ods&apos;#Sheet1\" table:print=\"false\">"
        "<table:table-source xlink:type=\"simple\" xlink:href=\"../b.ods\" table:table-name=\"Sheet1\" "
        "table:mode=\"copy-results-only\"/><table:table-row><table:table-cell office:value-type=\"float\" "
        "office:value=\"42\"><text:p>42</text:p></table:table-cell></table:table-row></table:table>";
    auto read = import_ods_workbook(ods_with(
        "<table:table table:name=\"Data\"><table:table-row><table:table-cell table:formula="
        "\"of:=[&apos;file:///tmp/b.ods&apos;#$Sheet1.A1]\" office:value-type=\"float\" office:value=\"42\">"
        "<text:p>42</text:p></table:table-cell></table:table-row></table:table>" + cache));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    ASSERT_EQ(read->workbook.sheet_count(), 1u);
    EXPECT_EQ(read->workbook.sheet(0).name, "Data");
    EXPECT_EQ(cells_of(read->workbook), "A1=42 ");
    EXPECT_EQ(read->warnings.texts, std::vector<std::string>{std::string(kDataOnlyNote)});

    auto unlinked = import_ods_workbook(ods_with("<table:table table:name=\"&apos;a&apos;#b\"/>"));
    ASSERT_TRUE(unlinked.ok());
    ASSERT_EQ(unlinked->workbook.sheet_count(), 1u);
    EXPECT_EQ(unlinked->workbook.sheet(0).name, "a'#b");
    EXPECT_EQ(unlinked->warnings.texts.size(), 2u);
}

// Number styles become our format codes: each element its part of a code,
// literal texts quoted where they would read as a code, and the styles a
// style's conditions apply its sections.
TEST(OdsImport, NumberStylesBecomeFormatCodes) {
    const auto n = [](std::string_view attributes) { return "<number:number " + std::string(attributes) + "/>"; };
    const auto t = [](std::string_view text) { return "<number:text>" + std::string(text) + "</number:text>"; };
    const std::string two = n("number:decimal-places=\"2\" number:min-decimal-places=\"2\" number:min-integer-digits=\"1\" "
                              "number:grouping=\"true\"");
    const std::string red = "<style:text-properties fo:color=\"#ff0000\"/>";
    struct Case {
        std::string_view element;
        std::string body, code;
    };
    const std::vector<Case> cases = {
        {"number-style", n("number:min-integer-digits=\"1\""), "General"},
        {"number-style", two, "#,##0.00"},
        {"number-style", n("number:decimal-places=\"3\" number:min-decimal-places=\"1\" number:min-integer-digits=\"0\""),
         "#.0##"},
        {"number-style", n("number:decimal-places=\"0\" number:min-integer-digits=\"1\" number:grouping=\"true\" "
                           "number:display-factor=\"1000\"") + t(" k"), "#,##0, \"k\""},
        {"number-style", n("number:decimal-places=\"1\" number:min-integer-digits=\"1\"") + t(" m. \"x\""),
         "0.0 \"m.\" \\\"\"x\"\\\""},
        {"number-style", red + t("-") + two + "<style:map style:condition=\"value()&gt;=0\" style:apply-style-name=\"P\"/>",
         "#,##0;[Red]-#,##0.00"},
        {"number-style", two + "<style:map style:condition=\"value()&gt;100\" style:apply-style-name=\"P\"/>",
         "[>100]#,##0;#,##0.00"},
        {"percentage-style", n("number:decimal-places=\"1\" number:min-decimal-places=\"1\" number:min-integer-digits=\"1\"") + t("%"),
         "0.0%"},
        {"percentage-style", n("number:decimal-places=\"0\" number:min-integer-digits=\"1\"") + t(" %"), "0 %"},
        {"currency-style", "<number:currency-symbol number:language=\"de\" number:country=\"DE\">€</number:currency-symbol>" +
                               t(" ") + two, "[$€-407] #,##0.00"},
        {"currency-style", two + t(" ") + "<number:currency-symbol>CHF</number:currency-symbol>", "#,##0.00 [$CHF]"},
        {"number-style", "<number:scientific-number number:decimal-places=\"2\" number:min-integer-digits=\"1\" "
                         "number:min-exponent-digits=\"3\"/>", "0.00E+000"},
        // Engineering notation, as Calc writes it into a package.
        {"number-style", "<number:scientific-number number:decimal-places=\"3\" number:min-decimal-places=\"3\" "
                         "number:min-integer-digits=\"1\" number:min-exponent-digits=\"1\" "
                         "number:exponent-interval=\"3\"/>", "##0.000E+0"},
        {"number-style", "<number:fraction number:min-integer-digits=\"0\" number:min-numerator-digits=\"1\" "
                         "number:min-denominator-digits=\"2\"/>", "# ?/??"},
        {"number-style", "<number:fraction number:min-numerator-digits=\"1\" number:denominator-value=\"8\"/>", "?/8"},
        {"date-style", "<number:day number:style=\"long\"/>" + t(".") + "<number:month number:style=\"long\"/>" + t(".") +
                           "<number:year number:style=\"long\"/>", "dd.mm.yyyy"},
        {"date-style", "<number:day-of-week/>" + t(", ") + "<number:month number:textual=\"true\" number:style=\"long\"/>" +
                           t(" ") + "<number:day/>" + t(" ") + "<number:year/>", "ddd, mmmm d yy"},
        {"date-style", "<number:month number:textual=\"true\"/>" + t(" ") + "<number:hours/>" + t(":") +
                           "<number:minutes number:style=\"long\"/>" + t(" ") + "<number:am-pm/>", "mmm h:mm AM/PM"},
        {"time-style", "<number:hours number:style=\"long\"/>" + t(":") + "<number:minutes number:style=\"long\"/>" + t(":") +
                           "<number:seconds number:style=\"long\" number:decimal-places=\"2\"/>", "hh:mm:ss.00"},
        {"text-style", t("Name: ") + "<number:text-content/>", "\"Name\": @"},
        {"boolean-style", "<number:boolean/>", "General"},
        // Texts among the integer digits, by how many digits stand to their
        // right; one at or past the digits shown gets digit places up to it
        // and one beyond, for the number's further digits.
        {"number-style", "<number:number number:decimal-places=\"0\" number:min-integer-digits=\"3\">"
                         "<number:embedded-text number:position=\"2\">-</number:embedded-text></number:number>",
         "0\"-\"00"},
        {"number-style", "<number:number number:decimal-places=\"0\" number:min-integer-digits=\"0\">"
                         "<number:embedded-text number:position=\"7\">) </number:embedded-text>"
                         "<number:embedded-text number:position=\"4\">-</number:embedded-text></number:number>",
         "#\") \"###\"-\"####"},
        {"number-style", "<number:number number:decimal-places=\"0\" number:min-integer-digits=\"2\">"
                         "<number:embedded-text number:position=\"2\">x</number:embedded-text></number:number>",
         "#\"x\"00"},
        {"number-style", "<number:number number:decimal-places=\"2\" number:min-decimal-places=\"2\" "
                         "number:min-integer-digits=\"1\"><number:embedded-text number:position=\"0\">x</number:embedded-text>"
                         "<number:embedded-text number:position=\"4\">/</number:embedded-text></number:number>" + t(" u"),
         "#\"/\"###0\"x\".00 \"u\""},
        // Past 255 bytes a code is not kept: the cell stays General.
        {"number-style", n("number:decimal-places=\"0\" number:min-integer-digits=\"1\"") + t(std::string(300, 'x')), "General"},
    };
    for (const Case& c : cases) {
        const std::string styles = "<number:number-style style:name=\"P\">" +
                                   n("number:decimal-places=\"0\" number:min-integer-digits=\"1\" number:grouping=\"true\"") +
                                   "</number:number-style><number:" + std::string(c.element) + " style:name=\"N\">" + c.body +
                                   "</number:" + std::string(c.element) +
                                   "><style:style style:name=\"ce1\" style:family=\"table-cell\" style:data-style-name=\"N\"/>";
        auto read = import_ods_workbook(ods_with(
            one_row("<table:table-cell table:style-name=\"ce1\" office:value-type=\"float\" office:value=\"1\"/>"), kMime, styles));
        ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
        const Cell* cell = read->workbook.sheet(0).cells.get(0, 0);
        ASSERT_NE(cell, nullptr) << c.body;
        EXPECT_EQ(read->workbook.styles.get(cell->style).number_format(), c.code) << c.body;
    }
    // A time style that does not wrap at a day counts its first unit on.
    auto elapsed = import_ods_workbook(ods_with(
        one_row("<table:table-cell table:style-name=\"ce1\" office:value-type=\"time\" office:time-value=\"PT36H\"/>"), kMime,
        "<number:time-style style:name=\"N\" number:truncate-on-overflow=\"false\"><number:hours/><number:text>:"
        "</number:text><number:minutes number:style=\"long\"/></number:time-style><style:style style:name=\"ce1\" "
        "style:family=\"table-cell\" style:data-style-name=\"N\"/>"));
    ASSERT_TRUE(elapsed.ok());
    EXPECT_EQ(elapsed->workbook.styles.get(elapsed->workbook.sheet(0).cells.get(0, 0)->style).number_format(), "[h]:mm");
}

// A cell's look comes from its style, the named styles it is based on and
// the default cell style; the named style it is based on is kept by its
// shown name; a column's or row's default cell style formats its empty
// cells and is taken by its cells without a style of their own.
// An empty cell naming the default style inside a formatted column or row
// stays plain (it is kept with a style of its own); one naming no style
// takes its line's, and elsewhere naming the default style is nothing. A
// package saved of it keeps the plain cell plain.
TEST(OdsImport, EmptyDefaultCellInAFormattedLineStaysPlain) {
    const std::string yellow =
        "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:parent-style-name=\"Default\">"
        "<style:table-cell-properties fo:background-color=\"#ffff00\"/></style:style>";
    auto read = import_ods_workbook(ods_with(
        "<table:table table:name=\"S\">"
        "<table:table-column table:number-columns-repeated=\"2\" table:default-cell-style-name=\"ce1\"/>"
        "<table:table-column table:default-cell-style-name=\"Default\"/>"
        "<table:table-row><table:table-cell table:style-name=\"Default\"/><table:table-cell/>"
        "<table:table-cell table:style-name=\"Default\"/></table:table-row>"
        "<table:table-row table:default-cell-style-name=\"ce1\"><table:table-cell table:number-columns-repeated=\"2\"/>"
        "<table:table-cell table:style-name=\"Default\"/></table:table-row>"
        // The rest of the sheet's rows, as Calc writes them: the columns'
        // styles reach every row.
        "<table:table-row table:number-rows-repeated=\"1048574\"><table:table-cell "
        "table:number-columns-repeated=\"3\"/></table:table-row>"
        "</table:table>",
        kMime, yellow));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    const auto check = [](const Workbook& wb) {
        const Sheet& sheet = wb.sheet(0);
        const auto filled = [&](const char* a1) {
            const CellRef at = *parse_cell_ref(a1);
            return wb.styles.get(effective_style_id(sheet, at.row, at.col)).fill.pattern == FillPattern::Solid;
        };
        for (const char* plain : {"A1", "C2"}) {
            const CellRef at = *parse_cell_ref(plain);
            EXPECT_NE(sheet.cells.get(at.row, at.col), nullptr) << plain;
            EXPECT_FALSE(filled(plain)) << plain;
        }
        for (const char* yellow_cell : {"B1", "A2", "B2"}) EXPECT_TRUE(filled(yellow_cell)) << yellow_cell;
        EXPECT_EQ(sheet.cells.get(0, 2), nullptr);
    };
    check(read->workbook);
    const auto again = through_xlsx(read->workbook, "plain.xlsx");
    ASSERT_TRUE(again);
    check(*again);
}

// Calc writes a formatted whole row as its cells, the last run of empty
// ones in the row's style reaching the sheet's last column. A thousand such
// rows are the rows' format, not sixteen million cells past the import's
// budget: every place of them shows it, before and after a package save.
// A row whose written cells leave a gap before the run keeps that gap
// plain, as Calc shows it.
TEST(OdsImport, FormattedWholeRowsAreTheRowsFormat) {
    const std::string yellow =
        "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:parent-style-name=\"Default\">"
        "<style:table-cell-properties fo:background-color=\"#ffff00\"/></style:style>";
    auto read = import_ods_workbook(ods_with(
        "<table:table table:name=\"S\">"
        "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"1\"><text:p>1</text:p>"
        "</table:table-cell><table:table-cell table:number-columns-repeated=\"16383\"/></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1000\"><table:table-cell table:style-name=\"ce1\" "
        "office:value-type=\"float\" office:value=\"2\"><text:p>2</text:p></table:table-cell>"
        "<table:table-cell table:style-name=\"ce1\" table:number-columns-repeated=\"16383\"/></table:table-row>"
        "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"3\"><text:p>3</text:p>"
        "</table:table-cell><table:table-cell/><table:table-cell table:style-name=\"ce1\" "
        "table:number-columns-repeated=\"16382\"/></table:table-row>"
        "</table:table>",
        kMime, yellow));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    EXPECT_EQ(read->warnings.texts, std::vector<std::string>{std::string(kDataOnlyNote)});
    const auto looks = [](const Workbook& wb) {
        return solid_fills(wb, {"A1", "B1", "A2", "B2", "XFD2", "Z501", "XFD1001", "A1002", "B1002", "C1002", "XFD1002", "A1003"});
    };
    EXPECT_EQ(looks(read->workbook), "..YYYYY..YY.");
    EXPECT_EQ(read->workbook.sheet(0).cells.get(1, 1), nullptr);
    const auto again = through_xlsx(read->workbook, "rows.xlsx");
    ASSERT_TRUE(again);
    EXPECT_EQ(looks(*again), "..YYYYY..YY.");
}

// A column's default cell style formats the cells the rows write in that
// column, not the places below the last row element or past a row's last
// cell. column_defaults.fods (scripts/calc_ods_column_defaults.py) has a
// sheet a case, column B of the yellow default style; the looks of B (and
// of another column, "<sheet>.C") at the probed rows (Y yellow, B blue,
// . plain) are Calc's, as the script reported them. A package saved of the
// book shows the same. A column most rows write in is the column's format,
// its other places kept plain, not a million formatted cells; rows blue to
// the sheet's foot are every column's format, B's written cells above them
// yellow cells, not a million formatted rows, also where the run comes in
// the two row elements Calc writes it in. Rows writing "Default" cells to
// the last column over the columns' blue are plain rows, not millions of
// plain cells past the import's budget; B's places they leave empty keep
// its yellow. Such rows above rows blue to the foot keep B plain. 400,000
// blue rows over four formatted columns are passed as one run for each
// column, not a step of the import's budget a row and column (which ran
// out before E's written cell took its yellow).
TEST(OdsImport, ColumnDefaultStyleReachesTheWrittenCells) {
    constexpr std::uint32_t kProbes[] = {1, 2, 3, 4, 6, 10, 11, 100, 1048576};
    auto calc = kg::parse_json(data_file("ods/column_defaults.calc.json"));
    ASSERT_TRUE(calc.ok() && calc->is_object() && !calc->empty());
    auto read = open_workbook_file("column_defaults.fods", data_file("ods/column_defaults.fods"), std::nullopt, false);
    ASSERT_TRUE(read.ok()) << read.error().message;
    auto bytes = save_workbook(read->workbook, "columns.xlsx", WorkbookFileKind::Xlsx);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    auto again = read_workbook_bytes("columns.xlsx", *bytes, false);
    ASSERT_TRUE(again.ok()) << again.error().message;
    const auto looks_of = [&](const Workbook& wb, const std::string& key) {
        // "<sheet>.X" is column X, "<sheet>" column B.
        const std::size_t dot = key.find('.');
        const std::uint32_t column = dot == std::string::npos ? 1 : static_cast<std::uint32_t>(key[dot + 1] - 'A');
        const std::optional<std::size_t> index = sheet_index_by_name(wb, key.substr(0, dot));
        if (!index) return std::string("no sheet");
        std::string looks;
        for (std::uint32_t probe : kProbes) {
            const Style& style = wb.styles.get(effective_style_id(wb.sheet(*index), probe - 1, column));
            const bool solid = style.fill.pattern == FillPattern::Solid;
            looks += solid && style.fill.fg == Color::from_rgb(0xFFFF00)   ? 'Y'
                     : solid && style.fill.fg == Color::from_rgb(0x0000FF) ? 'B'
                                                                           : '.';
        }
        return looks;
    };
    EXPECT_EQ(read->warnings, std::vector<std::string>{std::string(kDataOnlyNote)});
    for (const auto& [key, looks] : calc->items()) {
        SCOPED_TRACE(key);
        EXPECT_EQ(looks_of(read->workbook, key), looks);
        EXPECT_EQ(looks_of(again->workbook, key), looks);
        if (key.find('.') != std::string::npos) continue;
        const std::optional<std::size_t> index = sheet_index_by_name(read->workbook, key);
        ASSERT_TRUE(index);
        const Sheet& sheet = read->workbook.sheet(*index);
        // The plain rows there are 99, each with B's yellow kept as a cell;
        // the blue rows over four columns are rows of their own format.
        const std::size_t most = key == "plain_rows_over_blue_columns" ? 120 : 30;
        EXPECT_LT(sheet.cells.size(), most);
        EXPECT_LT(sheet.rows.size(), key == "blue_rows_over_four_columns" ? 400'001 : most);
        EXPECT_EQ(sheet.cols.contains(1) && sheet.cols.at(1).style.has_value(),
                  key == "to_the_end" || key == "to_one_before_the_end" || key == "blue_cells_to_the_foot" ||
                      key == "blue_rows_in_two" || key == "plain_rows_over_blue_columns" ||
                      key == "plain_cells_above_blue_rows");
    }
}

// Columns formatted whole as Calc writes them, their rows repeated to one
// short of the sheet's foot: three formatted columns are three column
// formats and one plain cell each at the foot, not three million formatted
// cells past the import's budget (which left the last column plain); a
// package saved of it writes the columns' format and reads back the same.
TEST(OdsImport, ColumnsMostRowsWriteInAreTheColumnsFormat) {
    const std::string yellow =
        "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:parent-style-name=\"Default\">"
        "<style:table-cell-properties fo:background-color=\"#ffff00\"/></style:style>";
    auto read = import_ods_workbook(ods_with(
        "<table:table table:name=\"S\">"
        "<table:table-column table:default-cell-style-name=\"Default\"/>"
        "<table:table-column table:number-columns-repeated=\"3\" table:default-cell-style-name=\"ce1\"/>"
        "<table:table-column table:number-columns-repeated=\"16380\" table:default-cell-style-name=\"Default\"/>"
        "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"1\"><text:p>1</text:p>"
        "</table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"2\"><text:p>2</text:p>"
        "</table:table-cell><table:table-cell table:number-columns-repeated=\"3\"/></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048574\"><table:table-cell "
        "table:number-columns-repeated=\"5\"/></table:table-row>"
        "</table:table>",
        kMime, yellow));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    EXPECT_EQ(read->warnings.texts, std::vector<std::string>{std::string(kDataOnlyNote)});
    const auto looks = [](const Workbook& wb) {
        return solid_fills(wb, {"A1", "B1", "C1", "D2", "B1048575", "D1048575", "B1048576", "D1048576", "A2", "E2"});
    };
    EXPECT_EQ(looks(read->workbook), ".YYYYY....");
    EXPECT_LT(read->workbook.sheet(0).cells.size(), 10u);
    auto bytes = save_workbook(read->workbook, "columns.xlsx", WorkbookFileKind::Xlsx);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    auto zip = formats::opc::read_zip(*bytes);
    ASSERT_TRUE(zip.ok());
    const auto sheet_part = std::ranges::find(*zip, std::string("xl/worksheets/sheet1.xml"), &formats::opc::ZipEntry::name);
    ASSERT_NE(sheet_part, zip->end());
    const std::size_t col = sheet_part->data.find("<col min=\"2\" max=\"4\"");
    ASSERT_NE(col, std::string::npos);
    EXPECT_NE(sheet_part->data.substr(col, sheet_part->data.find('>', col) - col).find(" style=\""), std::string::npos);
    auto again = read_workbook_bytes("columns.xlsx", *bytes, false);
    ASSERT_TRUE(again.ok()) << again.error().message;
    EXPECT_EQ(looks(again->workbook), ".YYYYY....");
}

// A row's default cell style over rows repeated to the sheet's foot, in a
// sheet whose columns have none, is every column's format with the rows
// above it kept plain: a few line records, not a million rows'.
TEST(OdsImport, RowStyleToTheFootIsTheColumnsFormat) {
    const std::string yellow =
        "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:parent-style-name=\"Default\">"
        "<style:table-cell-properties fo:background-color=\"#ffff00\"/></style:style>";
    auto read = import_ods_workbook(ods_with(
        "<table:table table:name=\"S\">"
        "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell office:value-type=\"float\" "
        "office:value=\"1\"><text:p>1</text:p></table:table-cell></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048574\" table:default-cell-style-name=\"ce1\">"
        "<table:table-cell table:number-columns-repeated=\"2\"/></table:table-row>"
        "</table:table>",
        kMime, yellow));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    EXPECT_EQ(read->warnings.texts, std::vector<std::string>{std::string(kDataOnlyNote)});
    const auto looks = [](const Workbook& wb) {
        return solid_fills(wb, {"A1", "B2", "XFD2", "A3", "C3", "XFD1048576"});
    };
    EXPECT_EQ(looks(read->workbook), "...YYY");
    const Sheet& sheet = read->workbook.sheet(0);
    EXPECT_LE(sheet.rows.size() + sheet.cols.size(), std::size_t{2} + 16384);
    const auto again = through_xlsx(read->workbook, "rows.xlsx");
    ASSERT_TRUE(again);
    EXPECT_EQ(looks(*again), "...YYY");
}

TEST(OdsImport, CellStylesAreKept) {
    const std::string common =
        "<style:default-style style:family=\"table-cell\"><style:text-properties style:font-name=\"Liberation Sans\" "
        "fo:font-size=\"10pt\"/></style:default-style>"
        "<style:style style:name=\"Default\" style:family=\"table-cell\"/>"
        "<style:style style:name=\"Status\" style:family=\"table-cell\" style:parent-style-name=\"Default\">"
        "<style:text-properties fo:font-weight=\"bold\"/></style:style>"
        "<style:style style:name=\"Good_20_News\" style:display-name=\"Good News\" style:family=\"table-cell\" "
        "style:parent-style-name=\"Status\"><style:table-cell-properties fo:background-color=\"#ccffcc\"/>"
        "<style:text-properties fo:color=\"#006600\"/></style:style>"
        // Parents naming each other: the chain stops where it comes back.
        "<style:style style:name=\"Loop1\" style:family=\"table-cell\" style:parent-style-name=\"Loop2\">"
        "<style:text-properties fo:font-style=\"italic\"/></style:style>"
        "<style:style style:name=\"Loop2\" style:family=\"table-cell\" style:parent-style-name=\"Loop1\"/>";
    const std::string automatic =
        "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:parent-style-name=\"Good_20_News\">"
        "<style:table-cell-properties fo:border-bottom=\"2.5pt solid #0000ff\" fo:border-left=\"0.74pt dashed #000000\" "
        "style:vertical-align=\"middle\" fo:wrap-option=\"wrap\" style:rotation-angle=\"270\" "
        "style:text-align-source=\"fix\"/><style:paragraph-properties fo:text-align=\"end\" fo:margin-left=\"20pt\"/>"
        "<style:text-properties style:font-name=\"DejaVu Serif\" fo:font-size=\"14pt\" style:text-underline-style=\"solid\" "
        "style:text-underline-type=\"double\"/></style:style>"
        "<style:style style:name=\"ce2\" style:family=\"table-cell\" style:parent-style-name=\"Loop1\"/>"
        "<style:style style:name=\"ce3\" style:family=\"table-cell\" style:parent-style-name=\"Default\">"
        "<style:table-cell-properties fo:background-color=\"#ffff00\" fo:border=\"1.5pt double #ff0000\"/></style:style>"
        // Stacked letters, before or after an angle the style also names.
        "<style:style style:name=\"ce4\" style:family=\"table-cell\"><style:table-cell-properties "
        "style:direction=\"ttb\" style:rotation-angle=\"90\"/></style:style>"
        "<style:style style:name=\"ce5\" style:family=\"table-cell\"><style:table-cell-properties "
        "style:rotation-angle=\"45\" style:direction=\"ttb\"/></style:style>"
        "<style:style style:name=\"ce6\" style:family=\"table-cell\"><style:table-cell-properties "
        "style:direction=\"ltr\" style:rotation-angle=\"45\"/></style:style>"
        // The text repeated to fill its cell, whatever side the paragraph names.
        "<style:style style:name=\"ce7\" style:family=\"table-cell\"><style:table-cell-properties "
        "style:text-align-source=\"fix\" style:repeat-content=\"true\"/><style:paragraph-properties "
        "fo:text-align=\"start\"/></style:style>";
    auto read = import_ods_workbook(ods_with_parts(
        "<table:table table:name=\"S\"><table:table-column table:default-cell-style-name=\"Default\"/>"
        "<table:table-column table:default-cell-style-name=\"ce3\"/><table:table-row>"
        "<table:table-cell table:style-name=\"ce1\" office:value-type=\"string\"><text:p>a</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"float\" office:value=\"2\"/>"
        "<table:table-cell table:style-name=\"ce2\" office:value-type=\"float\" office:value=\"3\"/>"
        "<table:table-cell table:style-name=\"Good_20_News\"/><table:table-cell table:style-name=\"ce4\"/>"
        "<table:table-cell table:style-name=\"ce5\"/><table:table-cell table:style-name=\"ce6\"/>"
        "<table:table-cell table:style-name=\"ce7\" office:value-type=\"string\"><text:p>-</text:p></table:table-cell>"
        "</table:table-row>"
        "</table:table>",
        automatic, common));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    const Workbook& wb = read->workbook;
    const Sheet& sheet = wb.sheet(0);
    EXPECT_EQ(wb.styles.get(0).font.name, "Liberation Sans");
    EXPECT_EQ(wb.styles.get(0).font.size, 10.0f);
    const auto style_at = [&](std::uint32_t col) -> const Style& {
        const Cell* cell = sheet.cells.get(0, col);
        return wb.styles.get(cell != nullptr ? cell->style : 0);
    };
    const Style& a = style_at(0);
    EXPECT_EQ(a.named_style, "Good News");
    EXPECT_EQ(a.font.name, "DejaVu Serif");
    EXPECT_EQ(a.font.size, 14.0f);
    EXPECT_TRUE(a.font.bold);  // from the named style's parent
    EXPECT_EQ(a.font.color, Color::from_rgb(0x006600));
    EXPECT_EQ(a.font.underline, Underline::Double);
    EXPECT_EQ(a.fill, (Fill{FillPattern::Solid, Color::from_rgb(0xCCFFCC), {}}));
    EXPECT_EQ(a.borders.bottom, (BorderLine{BorderStyle::Thick, Color::from_rgb(0x0000FF)}));
    EXPECT_EQ(a.borders.left, (BorderLine{BorderStyle::Dashed, Color::from_rgb(0x000000)}));
    EXPECT_EQ(a.borders.top.style, BorderStyle::None);
    EXPECT_EQ(a.align, (Alignment{HAlign::Right, VAlign::Center, true, false, 2, -90}));
    // A cell without a style takes its column's.
    EXPECT_EQ(style_at(1).fill, (Fill{FillPattern::Solid, Color::from_rgb(0xFFFF00), {}}));
    EXPECT_EQ(style_at(1).borders.right, (BorderLine{BorderStyle::Double, Color::from_rgb(0xFF0000)}));
    EXPECT_EQ(style_at(1).named_style, "");
    EXPECT_TRUE(style_at(2).font.italic);
    EXPECT_EQ(style_at(2).named_style, "Loop1");
    // An empty cell keeps its format; the formatted column formats its own.
    EXPECT_EQ(style_at(3).named_style, "Good News");
    EXPECT_EQ(style_at(4).align.rotation, 255);
    EXPECT_EQ(style_at(5).align.rotation, 255);
    EXPECT_EQ(style_at(6).align.rotation, 45);
    EXPECT_EQ(style_at(7).align.h, HAlign::Fill);
    // The one row the sheet writes is all its column's style reaches.
    EXPECT_FALSE(sheet.cols.contains(1));
    EXPECT_EQ(wb.styles.get(effective_style_id(sheet, 1, 1)).fill.pattern, FillPattern::None);
    EXPECT_FALSE(sheet.cols.contains(0));
    ASSERT_EQ(wb.cell_styles.size(), 2u);
    EXPECT_EQ(wb.cell_styles[0].first, "Good News");
    EXPECT_EQ(wb.cell_styles[0].second.fill.fg, Color::from_rgb(0xCCFFCC));

    // A save as a package keeps the formats and the named style.
    auto bytes = save_workbook(wb, "styled.xlsx", WorkbookFileKind::Xlsx);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    auto again = read_workbook_bytes("styled.xlsx", *bytes, false);
    ASSERT_TRUE(again.ok()) << again.error().message;
    const Workbook& back = again->workbook;
    const Style& kept = back.styles.get(back.sheet(0).cells.get(0, 0)->style);
    EXPECT_EQ(kept.named_style, "Good News");
    EXPECT_EQ(kept.font.name, "DejaVu Serif");
    EXPECT_EQ(kept.align, a.align);
    const Cell* stacked = back.sheet(0).cells.get(0, 4);
    ASSERT_NE(stacked, nullptr);
    EXPECT_EQ(back.styles.get(stacked->style).align.rotation, 255);
    EXPECT_EQ(kept.borders, a.borders);

    // A styles part that cannot be read costs the named styles, not the book.
    auto broken = import_ods_workbook(ods_with_parts(
        "<table:table table:name=\"S\"><table:table-row><table:table-cell table:style-name=\"ce1\" "
        "office:value-type=\"float\" office:value=\"1\"/></table:table-row></table:table>",
        automatic, common + "<style:style"));
    ASSERT_TRUE(broken.ok()) << x::fmt_open_error(broken.error());
    EXPECT_EQ(broken->warnings.texts.back(),
              "The ODS styles part could not be read; its named cell styles, number formats and page styles are not kept.");
    EXPECT_EQ(broken->workbook.styles.get(0).font.name, "Calibri");
    EXPECT_EQ(cells_of(broken->workbook), "A1=1 ");

    // Formatted empty cells past the cell budget are left unformatted, not refused.
    auto wide = import_ods_workbook(ods_with_parts(
        "<table:table table:name=\"S\"><table:table-row table:number-rows-repeated=\"1048576\"><table:table-cell "
        "table:style-name=\"ce3\" table:number-columns-repeated=\"2\"/></table:table-row></table:table>",
        automatic, common));
    ASSERT_TRUE(wide.ok()) << x::fmt_open_error(wide.error());
    EXPECT_EQ(wide->warnings.texts.back(),
              "Some formatted empty ODS cells past the import limit (1 million cells) are left unformatted.");
}

// A text style names its font by a face the files declare; Calc names a
// second face of one family "Liberation Sans1", and a cell's font is the
// face's family, not that name. A name no face declares is the font itself.
TEST(OdsImport, FontNamesAreTheirFacesFamilies) {
    const std::string faces =
        "<office:font-face-decls><style:font-face style:name=\"Liberation Sans\" svg:font-family=\"&apos;Liberation "
        "Sans&apos;\"/><style:font-face style:name=\"Liberation Sans1\" svg:font-family=\"&apos;Liberation Sans&apos;\" "
        "style:font-family-generic=\"swiss\"/><style:font-face style:name=\"Mono\" svg:font-family=\"DejaVu Sans "
        "Mono\"/></office:font-face-decls>";
    const std::string automatic =
        "<style:style style:name=\"ce1\" style:family=\"table-cell\"><style:text-properties "
        "style:font-name=\"Liberation Sans1\"/></style:style>"
        "<style:style style:name=\"ce2\" style:family=\"table-cell\"><style:text-properties "
        "style:font-name=\"Mono\"/></style:style>"
        "<style:style style:name=\"ce3\" style:family=\"table-cell\"><style:text-properties "
        "style:font-name=\"Carlito\"/></style:style>";
    auto read = import_ods_workbook(zip_of(ods_entries_with_styles(
        one_row("<table:table-cell table:style-name=\"ce1\"/><table:table-cell table:style-name=\"ce2\"/>"
                "<table:table-cell table:style-name=\"ce3\"/>"),
        automatic, faces + "<office:styles/>")));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    const Workbook& wb = read->workbook;
    std::vector<std::string> fonts;
    for (std::uint32_t col = 0; col < 3; ++col) {
        const Cell* cell = wb.sheet(0).cells.get(0, col);
        fonts.push_back(wb.styles.get(cell != nullptr ? cell->style : 0).font.name);
    }
    EXPECT_EQ(fonts, (std::vector<std::string>{"Liberation Sans", "DejaVu Sans Mono", "Carlito"}));
}

// Column widths and row heights in the file's units become the sheet's
// pixels; the size most lines have is the sheet's default, a row of set
// height is marked so.
TEST(OdsImport, ColumnWidthsAndRowHeights) {
    const std::string styles =
        "<style:style style:name=\"co1\" style:family=\"table-column\"><style:table-column-properties "
        "style:column-width=\"2.54cm\"/></style:style><style:style style:name=\"co2\" style:family=\"table-column\">"
        "<style:table-column-properties style:column-width=\"72pt\"/></style:style><style:style style:name=\"co3\" "
        "style:family=\"table-column\"><style:table-column-properties style:column-width=\"50.8mm\"/></style:style>"
        "<style:style style:name=\"ro1\" style:family=\"table-row\"><style:table-row-properties style:row-height=\"0.25in\" "
        "style:use-optimal-row-height=\"true\"/></style:style><style:style style:name=\"ro2\" style:family=\"table-row\">"
        "<style:table-row-properties style:row-height=\"0.5in\" style:use-optimal-row-height=\"false\"/></style:style>"
        "<style:style style:name=\"ro3\" style:family=\"table-row\"><style:table-row-properties style:row-height=\"0.375in\" "
        "style:use-optimal-row-height=\"true\"/></style:style>";
    auto read = import_ods_workbook(ods_with(
        "<table:table table:name=\"S\"><table:table-column table:style-name=\"co3\"/><table:table-column "
        "table:style-name=\"co1\" table:number-columns-repeated=\"3\"/><table:table-column table:style-name=\"co2\"/>"
        "<table:table-row table:style-name=\"ro3\"><table:table-cell/></table:table-row>"
        "<table:table-row table:style-name=\"ro2\"><table:table-cell/></table:table-row>"
        "<table:table-row table:style-name=\"ro1\" table:number-rows-repeated=\"1048574\"><table:table-cell/>"
        "</table:table-row></table:table>",
        kMime, styles));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    const Sheet& sheet = read->workbook.sheet(0);
    // The columns past the five written have Calc's default width, as most
    // columns of the sheet do; the rows reach the sheet's end.
    EXPECT_EQ(sheet.default_col_width, static_cast<float>(0.889 * 96.0));
    EXPECT_EQ(sheet.cols.at(0).size, 192.0f);
    EXPECT_EQ(sheet.cols.at(1).size, 96.0f);
    EXPECT_EQ(sheet.cols.at(4).size, 96.0f);  // 72 pt is an inch too
    EXPECT_FALSE(sheet.cols.contains(5));
    EXPECT_EQ(sheet.default_row_height, 24.0f);
    EXPECT_EQ(sheet.rows.at(0), (LineInfo{36.0f, false, 0, false, std::nullopt, false}));
    EXPECT_EQ(sheet.rows.at(1), (LineInfo{48.0f, false, 0, false, std::nullopt, true}));
    EXPECT_EQ(sheet.rows.size(), 2u);
}

// Calc writes a sheet's columns and rows only as far as it uses them; the
// rest have its default sizes and outnumber the written ones, however these
// tie: books made by Calc (scripts/calc_written_books.py) and rows written
// tall after a default one.
TEST(OdsImport, LinesPastTheWrittenOnesHaveCalcsDefaultSizes) {
    const float calc_width = static_cast<float>(0.889 * 96.0), calc_height = static_cast<float>(0.178 * 96.0);
    const float wide = static_cast<float>(1.9689 * 96.0), narrow = static_cast<float>(0.5902 * 96.0);
    struct Case {
        const char* file;
        std::size_t sheet;
        std::map<std::uint32_t, float> widths;  // the columns the sheet sizes itself
    };
    const Case cases[] = {
        // Two columns of the default width, two wide, one narrow (hidden).
        {"calc_written/shown.ods", 0, {{1, wide}, {3, narrow}, {4, wide}}},
        // Every written column wide.
        {"calc_written/formulas.ods", 0, {{0, wide}, {1, wide}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto read = import_ods_workbook(data_file(c.file));
        ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
        const Sheet& sheet = read->workbook.sheet(c.sheet);
        EXPECT_EQ(sheet.default_col_width, calc_width);
        EXPECT_EQ(sheet.default_row_height, calc_height);
        std::map<std::uint32_t, float> widths;
        for (const auto& [col, line] : sheet.cols)
            if (line.size) widths[col] = *line.size;
        EXPECT_EQ(widths, c.widths);
    }
    const std::string styles =
        "<style:style style:name=\"ro1\" style:family=\"table-row\"><style:table-row-properties "
        "style:row-height=\"0.178in\" style:use-optimal-row-height=\"true\"/></style:style><style:style "
        "style:name=\"ro2\" style:family=\"table-row\"><style:table-row-properties style:row-height=\"0.5in\" "
        "style:use-optimal-row-height=\"false\"/></style:style>";
    auto read = import_ods_workbook(ods_with(
        "<table:table table:name=\"S\"><table:table-row table:style-name=\"ro1\"><table:table-cell/></table:table-row>"
        "<table:table-row table:style-name=\"ro2\"><table:table-cell/></table:table-row></table:table>",
        kMime, styles));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    const Sheet& sheet = read->workbook.sheet(0);
    EXPECT_EQ(sheet.default_row_height, calc_height);
    EXPECT_EQ(sheet.rows.at(1), (LineInfo{48.0f, false, 0, false, std::nullopt, true}));
    EXPECT_FALSE(sheet.rows.contains(0));
}

// The values of a Calc-made book (scripts/calc_written_books.py) show as
// Calc shows them: its text export of the sheet, as shown. Calc's quarter
// and week of the year have no code here and are not among them.
TEST(OdsImport, CalcBookShowsItsValuesAsCalcDoes) {
    auto read = import_ods_workbook(data_file("calc_written/looks.ods"));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    const Workbook& wb = read->workbook;
    const std::pair<const char*, const char*> shown[] = {
        {"B1", "Sunday, 15. Mar 26"}, {"B4", "13:45:30.25"}, {"B5", "62:03"},  {"B6", "-25.6%"},
        {"B7", "[[abc]]"},            {"B8", "-3.50"},       {"B9", "2 5/16"}, {"B10", "12.346E+3"},
        {"B11", "(555) "},            {"B14", "04/05/26"},   {"B15", "nop"},        {"B16", "29"},    {"B17", "#N/A"},
        {"B20", "11"},                {"B22", "3"},          {"B23", "2"},     {"B24", "5"},
        {"B25", "7"},                 {"B27", "  two"},      {"B29", "FALSE"},
    };
    for (const auto& [at, text] : shown) {
        const auto ref = parse_cell_ref_a1(at);
        ASSERT_TRUE(ref) << at;
        ASSERT_NE(wb.sheet(0).cells.get(ref->row, ref->col), nullptr) << at;
        EXPECT_EQ(cell_display_text(wb, 0, ref->row, ref->col), text) << at;
    }
}

// A cell text of several paragraphs wraps, as Calc shows it and writes it
// into a package: the cells of a Calc-made book wrap where Calc's own
// package of it wraps them. One paragraph with a line break, and a
// formula's result of several paragraphs, Calc writes unwrapped.
TEST(OdsImport, TextsOfSeveralParagraphsWrapAsInCalcsPackage) {
    auto ods = import_ods_workbook(data_file("calc_written/shown.ods"));
    ASSERT_TRUE(ods.ok()) << x::fmt_open_error(ods.error());
    auto xlsx = read_xlsx_workbook(data_file("calc_written/shown.xlsx"));
    ASSERT_TRUE(xlsx.ok()) << x::fmt_open_error(xlsx.error());
    const Workbook& from_ods = ods->workbook;
    const Workbook& from_xlsx = xlsx->workbook;
    std::string wrapped;
    from_xlsx.sheet(0).cells.for_each_in_range(
        RangeRef{{0, 0}, {kLastRow, kLastCol}}, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
            const Cell* other = from_ods.sheet(0).cells.get(r, c);
            const bool wraps = from_xlsx.styles.get(cell.style).align.wrap;
            EXPECT_EQ(other != nullptr && from_ods.styles.get(other->style).align.wrap, wraps) << cell_ref_to_a1({r, c});
            if (wraps) wrapped += cell_ref_to_a1({r, c}) + "=" + value_display_text(cell.value) + " ";
            return true;
        });
    EXPECT_EQ(wrapped, "B29=first\nsecond ");

    auto crafted = import_ods_workbook(ods_with(one_row(
        "<table:table-cell office:value-type=\"string\"><text:p>a<text:line-break/>b</text:p></table:table-cell>"
        "<table:table-cell table:formula=\"of:=&quot;x&quot;&amp;CHAR(10)&amp;&quot;y&quot;\" "
        "office:value-type=\"string\" office:string-value=\"x&#10;y\"><text:p>x</text:p><text:p>y</text:p>"
        "</table:table-cell><table:table-cell office:value-type=\"string\"><text:p>first</text:p><text:p>second</text:p>"
        "</table:table-cell>")));
    ASSERT_TRUE(crafted.ok()) << x::fmt_open_error(crafted.error());
    const Workbook& wb = crafted->workbook;
    const auto wraps = [&](std::uint32_t col) { return wb.styles.get(wb.sheet(0).cells.get(0, col)->style).align.wrap; };
    EXPECT_FALSE(wraps(0));
    EXPECT_FALSE(wraps(1));
    EXPECT_TRUE(wraps(2));
    EXPECT_EQ(wb.sheet(0).cells.get(0, 2)->value.as_text(), "first\nsecond");
}

// The view settings: the active sheet (a hidden one gives way to the first
// shown), each sheet's cursor, scroll position and frozen panes; settings
// that cannot be read leave the book as its content gives it.
TEST(OdsImport, ViewSettingsAreKept) {
    const std::string tables =
        "<table:table table:name=\"One\"/><table:table table:name=\"Two\"/>"
        "<table:table table:name=\"Off\" table:style-name=\"ta2\"/>";
    const std::string hide =
        "<style:style style:name=\"ta2\" style:family=\"table\"><style:table-properties table:display=\"false\"/>"
        "</style:style>";
    const auto item = [](std::string_view name, std::string_view value) {
        return "<config:config-item config:name=\"" + std::string(name) + "\" config:type=\"int\">" + std::string(value) +
               "</config:config-item>";
    };
    const std::string two = "<config:config-item-map-named config:name=\"Tables\"><config:config-item-map-entry "
                            "config:name=\"Two\">" + item("CursorPositionX", "2") + item("CursorPositionY", "30") +
                            item("HorizontalSplitMode", "2") + item("VerticalSplitMode", "2") +
                            item("HorizontalSplitPosition", "1") + item("VerticalSplitPosition", "3") +
                            item("PositionLeft", "0") + item("PositionRight", "4") + item("PositionBottom", "20") +
                            "</config:config-item-map-entry><config:config-item-map-entry config:name=\"One\">" +
                            item("CursorPositionX", "1") + item("CursorPositionY", "1") + item("HorizontalSplitMode", "1") +
                            item("HorizontalSplitPosition", "300") + item("PositionLeft", "5") +
                            item("PositionBottom", "7") + "</config:config-item-map-entry></config:config-item-map-named>";
    const auto active = [&](std::string_view name) {
        return "<config:config-item config:name=\"ActiveTable\" config:type=\"string\">" + std::string(name) +
               "</config:config-item>";
    };
    // Split both ways on the hidden sheet, the cursor in the lower right pane.
    const std::string off = "<config:config-item-map-named config:name=\"Tables\"><config:config-item-map-entry "
                            "config:name=\"Off\">" + item("HorizontalSplitMode", "1") + item("VerticalSplitMode", "1") +
                            item("HorizontalSplitPosition", "120") + item("VerticalSplitPosition", "80") +
                            item("ActiveSplitRange", "3") + item("PositionLeft", "1") + item("PositionRight", "6") +
                            item("PositionTop", "2") + item("PositionBottom", "30") +
                            "</config:config-item-map-entry></config:config-item-map-named>";
    auto read = import_ods_workbook(ods_with_parts(tables, hide, "", two + active("Two")));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    const Workbook& wb = read->workbook;
    EXPECT_EQ(wb.active_sheet, 1u);
    const Sheet& second = wb.sheet(1);
    EXPECT_EQ(second.view_active, (CellRef{30, 2}));
    EXPECT_EQ(second.freeze, (std::pair<std::uint32_t, std::uint32_t>{3, 1}));
    EXPECT_EQ(second.view_top_left, (CellRef{20, 4}));
    EXPECT_FALSE(second.split);
    // Split but not frozen: split panes, parted in twentieths of a point
    // (15 a pixel); the upper left pane's scroll position, and the lower
    // right one's.
    const Sheet& first = wb.sheet(0);
    EXPECT_EQ(first.view_active, (CellRef{1, 1}));
    EXPECT_FALSE(first.freeze);
    EXPECT_EQ(first.view_top_left, (CellRef{7, 5}));
    EXPECT_EQ(first.split, (SplitPanes{4500, 0, CellRef{7, 0}, "topLeft"}));
    auto both = import_ods_workbook(ods_with_parts(tables, hide, "", off));
    ASSERT_TRUE(both.ok()) << x::fmt_open_error(both.error());
    const Sheet& split = both->workbook.sheet(2);
    EXPECT_FALSE(split.freeze);
    EXPECT_EQ(split.view_top_left, (CellRef{2, 1}));
    EXPECT_EQ(split.split, (SplitPanes{1800, 1200, CellRef{30, 6}, "bottomRight"}));

    // A cell position past the sheet's last column or row is passed over,
    // and so is a freeze past it.
    const std::string far = "<config:config-item-map-named config:name=\"Tables\"><config:config-item-map-entry "
                            "config:name=\"Two\">" + item("CursorPositionX", "16384") + item("CursorPositionY", "9") +
                            item("PositionBottom", "1048576") + item("HorizontalSplitMode", "2") +
                            item("VerticalSplitMode", "2") + item("HorizontalSplitPosition", "16384") +
                            item("VerticalSplitPosition", "5") +
                            "</config:config-item-map-entry></config:config-item-map-named>";
    auto past = import_ods_workbook(ods_with_parts(tables, hide, "", far));
    ASSERT_TRUE(past.ok()) << x::fmt_open_error(past.error());
    EXPECT_EQ(past->workbook.sheet(1).view_active, (CellRef{9, 0}));
    EXPECT_EQ(past->workbook.sheet(1).view_top_left, (CellRef{0, 0}));
    EXPECT_EQ(past->workbook.sheet(1).freeze, (std::pair<std::uint32_t, std::uint32_t>{5, 0}));

    for (const std::string& settings : {active("Off"), active("Nowhere"), std::string("<config:config-item")}) {
        auto other = import_ods_workbook(ods_with_parts(tables, hide, "", settings));
        ASSERT_TRUE(other.ok()) << settings;
        EXPECT_EQ(other->workbook.active_sheet, 0u) << settings;
    }
}

// Frozen strips as Calc shows them (scripts/calc_ods_frozen_strips.py; its
// report, taken once, gave the split and the first cells of the upper left
// and lower right panes): the freeze, where its strips start (the upper
// panes' first row, the left panes' first column) and the scrolling pane's
// first cell. A position that is not a number, negative or past the sheet
// is passed over, and so is a strip start at or past its split, where Calc
// moves the split past the start or to the sheet's end; the file's split
// stands.
TEST(OdsImport, FrozenStripsStartWhereCalcShowsThem) {
    struct Case {
        const char* name;
        // HorizontalSplitMode, VerticalSplitMode, HorizontalSplitPosition,
        // VerticalSplitPosition, PositionLeft, PositionRight, PositionTop,
        // PositionBottom as the file writes them.
        std::array<const char*, 8> items;
        std::pair<std::uint32_t, std::uint32_t> freeze;  // rows, columns
        CellRef strips, scroll;
    };
    const Case cases[] = {
        {"rows", {"0", "2", "0", "3", "0", "0", "0", "3"}, {3, 0}, {0, 0}, {3, 0}},
        {"columns", {"2", "0", "2", "0", "0", "2", "0", "0"}, {0, 2}, {0, 0}, {0, 2}},
        {"both", {"2", "2", "1", "3", "0", "1", "0", "3"}, {3, 1}, {0, 0}, {3, 1}},
        {"scrolled", {"2", "2", "4", "49", "2", "5", "39", "54"}, {49, 4}, {39, 2}, {54, 5}},
        // Only the frozen axis's strip moves: the other keeps the scrolling
        // pane's line.
        {"scrolled_rows", {"0", "2", "0", "49", "3", "0", "39", "60"}, {49, 0}, {39, 0}, {60, 3}},
        {"scrolled_columns", {"2", "0", "6", "0", "4", "9", "7", "20"}, {0, 6}, {0, 4}, {20, 9}},
        {"negative", {"2", "2", "3", "5", "-2", "4", "-7", "9"}, {5, 3}, {0, 0}, {9, 4}},
        {"words", {"2", "2", "3", "5", "left", "x", "1e3", ""}, {5, 3}, {0, 0}, {0, 0}},
        {"scroll_before_split", {"2", "2", "3", "5", "1", "0", "2", "1"}, {5, 3}, {2, 1}, {1, 0}},
        // Calc, for these two: strips from 1048575 and 0, split at 1048575
        // and 3.
        {"huge", {"2", "2", "3", "5", "99999999", "4", "99999999", "9"}, {5, 3}, {0, 0}, {9, 4}},
        {"last_row", {"2", "2", "3", "5", "0", "4", "1048575", "9"}, {5, 3}, {0, 0}, {9, 4}},
        // Calc: strips from 1048575 and 16383, split there.
        {"past_last_row", {"2", "2", "3", "5", "16384", "4", "1048576", "9"}, {5, 3}, {0, 0}, {9, 4}},
        // Calc: strips from 8 and 6, split at 9 and 7.
        {"strips_past_split", {"2", "2", "3", "5", "6", "7", "8", "12"}, {5, 3}, {0, 0}, {12, 7}},
    };
    static constexpr const char* kItems[8] = {"HorizontalSplitMode", "VerticalSplitMode", "HorizontalSplitPosition",
                                              "VerticalSplitPosition", "PositionLeft", "PositionRight",
                                              "PositionTop", "PositionBottom"};
    for (const Case& c : cases) {
        std::string entry = "<config:config-item-map-named config:name=\"Tables\"><config:config-item-map-entry "
                            "config:name=\"S\">";
        for (std::size_t i = 0; i < 8; ++i)
            entry += "<config:config-item config:name=\"" + std::string(kItems[i]) + "\" config:type=\"int\">" +
                     c.items[i] + "</config:config-item>";
        entry += "</config:config-item-map-entry></config:config-item-map-named>";
        auto read = import_ods_workbook(ods_with_parts("<table:table table:name=\"S\"/>", "", "", entry));
        ASSERT_TRUE(read.ok()) << c.name;
        const Sheet& sheet = read->workbook.sheet(0);
        EXPECT_EQ(sheet.freeze, c.freeze) << c.name;
        EXPECT_EQ(sheet.freeze_top_left, c.strips) << c.name;
        EXPECT_EQ(sheet.view_top_left, c.scroll) << c.name;
    }
}

// Whether zero values show is one setting of the whole book: the first
// view's, else the book's configuration (all a book saved without a window
// has), for every sheet; without either, or in settings that cannot be
// read, zeros show.
TEST(OdsImport, ZeroValuesShowAsTheSettingsSay) {
    const std::string tables = "<table:table table:name=\"One\"/><table:table table:name=\"Two\"/>";
    const auto zeros = [](std::string_view value) {
        return "<config:config-item config:name=\"ShowZeroValues\" config:type=\"boolean\">" + std::string(value) +
               "</config:config-item>";
    };
    const struct {
        const char* what;
        std::string view, book;
        bool shown;
    } cases[] = {
        {"neither says", "", "", true},
        {"the book hides them", "", zeros("false"), false},
        {"the view hides them", zeros("false"), zeros("true"), false},
        {"the view shows them", zeros("true"), zeros("false"), true},
        {"a value not a boolean", zeros("no"), zeros("false"), false},
        {"settings that cannot be read", "", zeros("false") + "<config:config-item", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto read = import_ods_workbook(ods_with_parts(tables, "", "", c.view, c.book));
        ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
        EXPECT_EQ(read->workbook.sheet(0).show_zeros, c.shown);
        EXPECT_EQ(read->workbook.sheet(1).show_zeros, c.shown);
    }
}

// Gridlines, headings, the zoom and the page-break preview as the settings
// say: the first view's setting for every sheet, else the book's
// configuration; a sheet's own zoom over the view's, and gridlines shown
// where both the book's setting and the sheet's own show them. A value not
// of its type is passed over; settings that cannot be read change nothing.
TEST(OdsImport, GridlinesHeadingsAndZoomFollowTheSettings) {
    const std::string tables = "<table:table table:name=\"One\"/><table:table table:name=\"Two\"/>";
    const auto item = [](std::string_view name, std::string_view type, std::string_view value) {
        return "<config:config-item config:name=\"" + std::string(name) + "\" config:type=\"" + std::string(type) + "\">" +
               std::string(value) + "</config:config-item>";
    };
    const auto flag = [&](std::string_view name, std::string_view value) { return item(name, "boolean", value); };
    const auto number = [&](std::string_view name, std::string_view value) { return item(name, "int", value); };
    // The first view's entry of sheet "Two".
    const auto two = [](const std::string& items) {
        return "<config:config-item-map-named config:name=\"Tables\"><config:config-item-map-entry config:name=\"Two\">" +
               items + "</config:config-item-map-entry></config:config-item-map-named>";
    };
    using Shown = std::tuple<bool, bool, int, SheetView>;  // gridlines, headings, zoom, view
    constexpr SheetView kNormal = SheetView::Normal, kPreview = SheetView::PageBreakPreview;
    const struct {
        const char* what;
        std::string view, book;
        Shown one, second;
    } cases[] = {
        {"nothing said", "", "", {true, true, 100, kNormal}, {true, true, 100, kNormal}},
        {"the book hides gridlines and headings", "",
         flag("ShowGrid", "false") + flag("HasColumnRowHeaders", "false"),
         {false, false, 100, kNormal}, {false, false, 100, kNormal}},
        {"the view over the book", flag("ShowGrid", "true") + flag("HasColumnRowHeaders", "true"),
         flag("ShowGrid", "false") + flag("HasColumnRowHeaders", "false"),
         {true, true, 100, kNormal}, {true, true, 100, kNormal}},
        {"a sheet hides its own gridlines", two(flag("ShowGrid", "false")), "",
         {true, true, 100, kNormal}, {false, true, 100, kNormal}},
        {"a sheet's own gridlines where the book hides them", two(flag("ShowGrid", "true")), flag("ShowGrid", "false"),
         {false, true, 100, kNormal}, {false, true, 100, kNormal}},
        {"a sheet's zoom over the view's", number("ZoomValue", "150") + two(number("ZoomValue", "75")), "",
         {true, true, 150, kNormal}, {true, true, 75, kNormal}},
        {"zooms within 10 to 400", number("ZoomValue", "1000") + two(number("ZoomValue", "5")), "",
         {true, true, 400, kNormal}, {true, true, 10, kNormal}},
        {"values not of their type",
         flag("ShowGrid", "no") + flag("HasColumnRowHeaders", "0") + number("ZoomValue", "big") +
             two(flag("ShowGrid", "1") + number("ZoomValue", "-50")),
         flag("ShowGrid", "false"), {false, true, 100, kNormal}, {false, true, 100, kNormal}},
        {"the page-break preview at its own zoom",
         flag("ShowPageBreakPreview", "true") + number("ZoomValue", "150") + number("PageViewZoomValue", "60") +
             two(number("ZoomValue", "120") + number("PageViewZoomValue", "80")),
         "", {true, true, 60, kPreview}, {true, true, 80, kPreview}},
        {"settings that cannot be read", two(flag("ShowGrid", "false")) + number("ZoomValue", "150"),
         flag("HasColumnRowHeaders", "false") + "<config:config-item",
         {true, true, 100, kNormal}, {true, true, 100, kNormal}},
    };
    const auto shown = [](const Sheet& sheet) {
        return Shown{sheet.show_gridlines, sheet.show_headings, sheet.zoom, sheet.view};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto read = import_ods_workbook(ods_with_parts(tables, "", "", c.view, c.book));
        ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
        EXPECT_EQ(shown(read->workbook.sheet(0)), c.one);
        EXPECT_EQ(shown(read->workbook.sheet(1)), c.second);
    }
}

// The package of `ods_with` whose styles part holds `page_layouts` among its
// automatic styles and `master_pages` as its master styles.
std::string ods_with_pages(std::string_view tables, std::string_view table_styles, std::string_view page_layouts,
                           std::string_view master_pages) {
    return zip_of(ods_entries_with_styles(tables, table_styles,
                                          "<office:automatic-styles>" + std::string(page_layouts) +
                                              "</office:automatic-styles><office:master-styles>" +
                                              std::string(master_pages) + "</office:master-styles>"));
}

// A page layout of those page properties, with header and footer areas
// 0.75 cm high.
std::string page_layout(std::string_view name, std::string_view properties) {
    const std::string area = "<style:header-footer-properties fo:min-height=\"0.75cm\" fo:margin-bottom=\"0.25cm\"/>";
    return "<style:page-layout style:name=\"" + std::string(name) + "\"><style:page-layout-properties " +
           std::string(properties) + "/><style:header-style>" + area + "</style:header-style><style:footer-style>" + area +
           "</style:footer-style></style:page-layout>";
}

TEST(OdsImport, PageStylesArePrintSettings) {
    const std::string tables =
        "<table:table table:name=\"Report\" table:style-name=\"ta1\"/><table:table table:name=\"Plain\"/>";
    const std::string table_styles =
        "<style:style style:name=\"ta1\" style:family=\"table\" style:master-page-name=\"Report\"/>";
    const std::string layouts =
        page_layout("pm1", "style:scale-to-X=\"2\" style:first-page-number=\"continue\" style:print-page-order=\"ttb\"") +
        page_layout("pm2",
                    "fo:page-width=\"29.7cm\" fo:page-height=\"21cm\" style:print-orientation=\"landscape\" "
                    "fo:margin-top=\"2.5cm\" fo:margin-bottom=\"2cm\" fo:margin-left=\"1.27cm\" fo:margin-right=\"0.5in\" "
                    "style:scale-to=\"85%\" style:table-centering=\"both\" style:print=\"charts grid headers zero-values\" "
                    "style:first-page-number=\"3\"");
    // Regions with fields and an ampersand; paragraphs outside regions in
    // the centre; even pages with a header of their own and the footer
    // of the others.
    const std::string masters =
        "<style:master-page style:name=\"Default\" style:page-layout-name=\"pm1\"><style:header style:display=\"false\">"
        "<text:p>off</text:p></style:header><style:footer><text:p>Page <text:page-number>1</text:page-number></text:p>"
        "</style:footer></style:master-page>"
        "<style:master-page style:name=\"Report\" style:page-layout-name=\"pm2\"><style:header>"
        "<style:region-left><text:p>Sales  &amp; <text:span>Co</text:span></text:p><text:p>second<text:s text:c=\"2\"/>"
        "line</text:p></style:region-left><style:region-center><text:p>Page <text:page-number>1</text:page-number> of "
        "<text:page-count>9</text:page-count></text:p></style:region-center><style:region-right><text:p>"
        "<text:sheet-name>S</text:sheet-name>, <text:file-name text:display=\"full\">a.ods</text:file-name>"
        "</text:p></style:region-right></style:header><style:header-left><style:region-left><text:p>even "
        "<text:date>1/1/24</text:date> <text:time>10:00</text:time></text:p></style:region-left></style:header-left>"
        "<style:header-first style:display=\"false\"/><style:footer><text:p>end</text:p></style:footer>"
        "<style:footer-left style:display=\"false\"/></style:master-page>";
    auto read = import_ods_workbook(ods_with_pages(tables, table_styles, layouts, masters));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    EXPECT_EQ(read->warnings.texts, std::vector<std::string>{std::string(kDataOnlyNote)});
    PrintSettings report;
    report.orientation = PageOrientation::Landscape;
    report.paper = "A4";
    // The cells' margins take in the header and footer areas.
    report.margins = {0.5f, 0.5f, static_cast<float>(3.25 / 2.54), static_cast<float>(2.75 / 2.54),
                      static_cast<float>(2.5 / 2.54), static_cast<float>(2.0 / 2.54)};
    report.scale = 85;
    report.first_page_number = 3;
    report.gridlines = report.headings = report.center_h = report.center_v = true;
    report.header = "&LSales && Co\nsecond  line&CPage &P of &N&R&A, &Z&F";
    report.footer = report.even_footer = "&Cend";
    report.different_odd_even = true;
    report.even_header = "&Leven &D &T";
    // Margins to a millionth of an inch, the rest exactly.
    const auto expect_settings = [](const PrintSettings& got, PrintSettings want) {
        const PageMargins& m = got.margins;
        for (const auto& [a, b] : {std::pair{m.left, want.margins.left}, std::pair{m.right, want.margins.right},
                                   std::pair{m.top, want.margins.top}, std::pair{m.bottom, want.margins.bottom},
                                   std::pair{m.header, want.margins.header}, std::pair{m.footer, want.margins.footer}})
            EXPECT_NEAR(a, b, 1e-6);
        want.margins = m;
        EXPECT_EQ(got, want) << json_value_text(print_settings_to_json(got));
    };
    const PrintSettings& got = read->workbook.sheet(0).print;
    expect_settings(got, report);
    // A sheet without a table style prints with the Default master page;
    // Calc's margins where the page gives none; a header turned off.
    PrintSettings plain;
    plain.margins = {static_cast<float>(2 / 2.54), static_cast<float>(2 / 2.54), static_cast<float>(2 / 2.54),
                     static_cast<float>(2.75 / 2.54), 0.3f, static_cast<float>(2 / 2.54)};
    plain.fit_to = std::pair<std::uint16_t, std::uint16_t>{2, 0};
    plain.footer = "&CPage &P";
    const PrintSettings& second = read->workbook.sheet(1).print;
    expect_settings(second, plain);
    // A package saved from the book keeps them.
    auto bytes = save_workbook(read->workbook, "pages.xlsx", WorkbookFileKind::Xlsx);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    auto again = read_workbook_bytes("pages.xlsx", *bytes, false);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->workbook.sheet(0).print, got);
    EXPECT_EQ(again->workbook.sheet(1).print, second);
    // A book without page styles keeps the defaults.
    auto bare = import_ods_workbook(ods_with(tables, kMime, table_styles));
    ASSERT_TRUE(bare.ok());
    EXPECT_EQ(bare->workbook.sheet(0).print, default_print_settings());
}

TEST(OdsImport, PrintRangesAndTitleLines) {
    // The first print range, its sheet's name quoted or not; header rows
    // and columns print on every page.
    const std::string rows = "<table:table-row><table:table-cell/></table:table-row>";
    const std::string tables =
        "<table:table table:name=\"Q1 'x'\" table:print-ranges=\"'Q1 ''x'''.$B$2:'Q1 ''x'''.$D$9 'Q1 ''x'''.F1\">"
        "<table:table-column/><table:table-header-columns><table:table-column table:number-columns-repeated=\"2\"/>"
        "</table:table-header-columns>" + rows + "<table:table-header-rows>" + rows + rows +
        "</table:table-header-rows>" + rows + "</table:table>"
        "<table:table table:name=\"Two\" table:print-ranges=\"Two.C3\"/>"
        "<table:table table:name=\"Bad\" table:print-ranges=\"Bad.nowhere\"><table:table-header-rows/></table:table>";
    auto read = import_ods_workbook(ods_with(tables));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    const PrintSettings& first = read->workbook.sheet(0).print;
    EXPECT_EQ(first.print_area, parse_range_ref("B2:D9"));
    EXPECT_EQ(first.title_rows, (std::pair<std::uint32_t, std::uint32_t>{1, 2}));
    EXPECT_EQ(first.title_cols, (std::pair<std::uint32_t, std::uint32_t>{1, 2}));
    EXPECT_EQ(read->workbook.sheet(1).print.print_area, parse_range_ref("C3"));
    const PrintSettings& bad = read->workbook.sheet(2).print;
    EXPECT_FALSE(bad.print_area);
    EXPECT_FALSE(bad.title_rows);
}

// Manual page breaks, as Calc writes them: a line style breaking before it
// ("page"; "auto" is Calc's automatic break, none by hand), kept as the first
// line of the new page, one before each line a breaking element repeats.
TEST(OdsImport, ManualPageBreaks) {
    const auto line_style = [](const char* name, const char* family, const char* brk) {
        return std::string("<style:style style:name=\"") + name + "\" style:family=\"table-" + family +
               "\"><style:table-" + family + "-properties fo:break-before=\"" + brk + "\"/></style:style>";
    };
    const std::string styles = line_style("co1", "column", "auto") + line_style("co2", "column", "page") +
                               line_style("ro1", "row", "auto") + line_style("ro2", "row", "page");
    const auto rows = [](const char* style, int repeated) {
        return std::string("<table:table-row table:style-name=\"") + style + "\" table:number-rows-repeated=\"" +
               std::to_string(repeated) + "\"><table:table-cell/></table:table-row>";
    };
    const std::string tables =
        "<table:table table:name=\"Breaks\">"
        "<table:table-column table:style-name=\"co1\" table:number-columns-repeated=\"3\"/>"
        "<table:table-column table:style-name=\"co2\"/>"
        "<table:table-column table:style-name=\"co1\" table:number-columns-repeated=\"16\"/>"
        "<table:table-column table:style-name=\"co2\" table:number-columns-repeated=\"2\"/>" +
        rows("ro1", 9) + rows("ro2", 1) + "<table:table-row-group>" + rows("ro1", 40) + rows("ro2", 2) +
        "</table:table-row-group>" + rows("ro1", 8) + rows("ro2", 1) +
        "</table:table>"
        // A break before the first line is no break; past 1026 breaks the rest are skipped.
        "<table:table table:name=\"Many\"><table:table-column table:style-name=\"co2\"/>" +
        rows("ro2", 1'000'000) + "</table:table>";
    auto read = import_ods_workbook(ods_with(tables, kMime, styles));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    const PrintSettings& p = read->workbook.sheet(0).print;
    EXPECT_EQ(p.row_breaks, (std::vector<std::uint32_t>{9, 50, 51, 60}));
    EXPECT_EQ(p.col_breaks, (std::vector<std::uint32_t>{3, 20, 21}));
    const PrintSettings& many = read->workbook.sheet(1).print;
    EXPECT_TRUE(many.col_breaks.empty());
    ASSERT_EQ(many.row_breaks.size(), 1026u);
    EXPECT_EQ(many.row_breaks.front(), 1u);
    EXPECT_EQ(many.row_breaks.back(), 1026u);
    EXPECT_NE(std::find(read->warnings.texts.begin(), read->warnings.texts.end(),
                        "sheet \"Many\": page breaks past the first 1026 were skipped"),
              read->warnings.texts.end());
    // A package saved from the book breaks its pages at the same lines.
    auto bytes = save_workbook(read->workbook, "breaks.xlsx", WorkbookFileKind::Xlsx);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    auto again = read_workbook_bytes("breaks.xlsx", *bytes, false);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->workbook.sheet(0).print.row_breaks, p.row_breaks);
    EXPECT_EQ(again->workbook.sheet(0).print.col_breaks, p.col_breaks);
}

// A page is the paper of its size, whichever way it is turned; the two B5
// sizes are two papers, each saved with its own code.
TEST(OdsImport, PageSizesFindTheirPaper) {
    const struct {
        const char* width;
        const char* height;
        const char* paper;
    } cases[] = {
        {"21cm", "29.7cm", "A4"}, {"11in", "8.5in", "Letter"}, {"27.94cm", "43.18cm", "Tabloid"},
        {"18.2cm", "25.7cm", "B5"}, {"25cm", "17.6cm", "Envelope B5"}, {"257mm", "364mm", "B4"},
    };
    for (const auto& c : cases) {
        const std::string properties = std::string("fo:page-width=\"") + c.width + "\" fo:page-height=\"" + c.height + "\"";
        auto read = import_ods_workbook(ods_with_pages(
            "<table:table table:name=\"S\"/>", "", page_layout("pm1", properties),
            "<style:master-page style:name=\"Default\" style:page-layout-name=\"pm1\"/>"));
        ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
        EXPECT_EQ(read->workbook.sheet(0).print.paper, c.paper) << c.width << " x " << c.height;
        EXPECT_EQ(read->warnings.texts, (std::vector<std::string>{std::string(kDataOnlyNote)})) << c.paper;
    }
}

TEST(OdsImport, PageStyleFaultsAreNamed) {
    const std::string master = "<style:master-page style:name=\"Default\" style:page-layout-name=\"pm1\"/>";
    const std::string long_header = "<style:master-page style:name=\"Default\" style:page-layout-name=\"pm1\">"
                                    "<style:header><text:p>" + std::string(252, 'x') + "&amp;&amp;</text:p></style:header>"
                                    "</style:master-page>";
    const struct {
        std::string properties, masters, warning;
        std::function<void(const PrintSettings&)> check;
    } cases[] = {
        {"fo:page-width=\"wide\" fo:page-height=\"21cm\" fo:margin-top=\"-1cm\" style:scale-to=\"lots%\" "
         "style:first-page-number=\"0\" style:scale-to-X=\"x\"",
         master, "Some ODS page settings could not be read; those settings are left at their defaults.",
         [](const PrintSettings& p) {
             EXPECT_EQ(p.paper, "Letter");
             EXPECT_EQ(p.margins.top, static_cast<float>(2 / 2.54));
             EXPECT_EQ(p.scale, 100);
             EXPECT_EQ(p.first_page_number, 1u);
             EXPECT_FALSE(p.fit_to);
         }},
        {"fo:page-width=\"10cm\" fo:page-height=\"20cm\"", master,
         "The ODS page size 100 x 200 mm is not one a sheet keeps; the sheet prints on Letter paper.",
         [](const PrintSettings& p) { EXPECT_EQ(p.paper, "Letter"); }},
        // No paper a sheet keeps is the ISO B4 size; the JIS B4 is the nearest.
        {"fo:page-width=\"25cm\" fo:page-height=\"35.3cm\"", master,
         "The ODS page size 250 x 353 mm is not one a sheet keeps; the sheet prints on B4 paper.",
         [](const PrintSettings& p) { EXPECT_EQ(p.paper, "B4"); }},
        {"style:print-page-order=\"ltr\" style:scale-to-pages=\"3\"", master,
         "the across-then-down page order is not kept on save",
         [](const PrintSettings& p) { EXPECT_EQ(p.fit_to, (std::pair<std::uint16_t, std::uint16_t>{1, 3})); }},
        // Cut at 255 characters, never within a doubled ampersand.
        {"", long_header, "Some ODS headers or footers are longer than the 255 characters a sheet keeps; they were cut.",
         [](const PrintSettings& p) { EXPECT_EQ(p.header, "&C" + std::string(252, 'x')); }},
    };
    for (const auto& c : cases) {
        auto read = import_ods_workbook(
            ods_with_pages("<table:table table:name=\"S\"/>", "", page_layout("pm1", c.properties), c.masters));
        ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
        EXPECT_EQ(read->warnings.texts, (std::vector<std::string>{std::string(kDataOnlyNote), c.warning})) << c.properties;
        c.check(read->workbook.sheet(0).print);
    }
}

// What a sheet's page sets that its print settings have no place for is
// named once for each sheet printing so; the same things at the values Calc
// writes for a plain sheet are not.
TEST(OdsImport, PageSettingsWithoutAPlaceAreNamed) {
    // Calc's header and footer areas, set in from the sides by `sides`.
    const auto layout = [](std::string_view properties, std::string_view sides = "fo:margin-left=\"0in\" fo:margin-right=\"0in\"") {
        const std::string area = "<style:header-footer-properties fo:min-height=\"0.2953in\" " + std::string(sides) + "/>";
        return "<style:page-layout style:name=\"pm1\"><style:page-layout-properties style:writing-mode=\"lr-tb\" " +
               std::string(properties) + "/><style:header-style>" + area + "</style:header-style><style:footer-style>" +
               area + "</style:footer-style></style:page-layout>"
               "<style:style style:name=\"MT1\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/>"
               "</style:style><style:style style:name=\"MT2\" style:family=\"text\"><style:text-properties/></style:style>";
    };
    // A master page of Calc's header and footer, `header` the header's paragraph, both
    // shown or not by `display`.
    const auto master = [](std::string_view header, std::string_view display = "true") {
        return "<style:master-page style:name=\"Default\" style:page-layout-name=\"pm1\"><style:header style:display=\"" +
               std::string(display) + "\"><text:p>" + std::string(header) +
               "</text:p></style:header><style:header-left style:display=\"false\"/><style:footer style:display=\"" +
               std::string(display) + "\"><text:p>Page <text:page-number>1</text:page-number></text:p>"
               "</style:footer></style:master-page>";
    };
    const std::string plain_header = "<text:sheet-name>S</text:sheet-name>";
    // The sheets' print ranges, each end naming its sheet ("S.A1:S.B3"); the
    // warning after the sheet's name, none for no warning.
    const struct {
        std::string layouts, masters;
        std::vector<std::string> ranges;
        std::string warning;
    } cases[] = {
        // As Calc writes a plain sheet, and one printing its gridlines.
        {layout(""), master(plain_header), {"A1:B3"}, ""},
        {layout("style:print=\"charts drawings grid objects zero-values\""), master(plain_header), {"A1:B3"}, ""},
        {layout("style:print=\"annotations charts drawings objects zero-values\""), master(plain_header), {},
         "printing its cell notes is not kept"},
        {layout("style:print=\"formulas zero-values\""), master(plain_header), {},
         "printing formulas in place of their values is not kept"},
        {layout("style:print=\"charts drawings objects\""), master(plain_header), {},
         "printing zero values blank is not kept"},
        {layout("", "fo:margin-left=\"0.5cm\" fo:margin-right=\"0in\""), master(plain_header), {},
         "its header and footer side margins are not kept"},
        // Side margins of areas that do not print change nothing.
        {layout("", "fo:margin-left=\"0.5cm\""), master(plain_header, "false"), {}, ""},
        {layout(""), master("<text:span text:style-name=\"MT1\">Bold</text:span> text"), {},
         "the fonts of its header and footer texts are not kept"},
        // A span whose style sets nothing, or names no style the book has.
        {layout(""), master("<text:span text:style-name=\"MT2\">a</text:span><text:span text:style-name=\"T9\">b</text:span>"),
         {}, ""},
        {layout(""), master(plain_header), {"A1:B3", "D1:E5"},
         "print ranges after the first were skipped"},
    };
    for (const auto& c : cases) {
        std::string tables;
        for (const std::string sheet : {"S", "T"}) {
            std::string ranges;
            for (const std::string& range : c.ranges)
                ranges += (ranges.empty() ? "" : " ") + sheet + "." + range.substr(0, range.find(':')) + ":" + sheet + "." +
                          range.substr(range.find(':') + 1);
            tables += "<table:table table:name=\"" + sheet + "\"" +
                      (ranges.empty() ? "" : " table:print-ranges=\"" + ranges + "\"") + "/>";
        }
        auto read = import_ods_workbook(ods_with_pages(tables, "", c.layouts, c.masters));
        ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
        std::vector<std::string> want{std::string(kDataOnlyNote)};
        if (!c.warning.empty()) want.insert(want.end(), {"sheet \"S\": " + c.warning, "sheet \"T\": " + c.warning});
        EXPECT_EQ(read->warnings.texts, want) << c.layouts << "\n" << c.masters;
        const std::optional<RangeRef> area = c.ranges.empty() ? std::nullopt : parse_range_ref(c.ranges[0]);
        EXPECT_EQ(read->workbook.sheet(1).print.print_area, area) << c.masters;
    }
}

// The book's default page layout: what each page layout starts from, and
// the layout of a master page naming none.
TEST(OdsImport, DefaultPageLayoutUnderliesPageLayouts) {
    const std::string tables = "<table:table table:name=\"Own\"/><table:table table:name=\"Bare\" table:style-name=\"ta1\"/>";
    const std::string table_styles = "<style:style style:name=\"ta1\" style:family=\"table\" style:master-page-name=\"Bare\"/>";
    const std::string styles =
        "<office:styles><style:default-page-layout><style:page-layout-properties fo:page-width=\"21cm\" "
        "fo:page-height=\"29.7cm\" fo:margin-top=\"1in\" style:print=\"grid zero-values\"/></style:default-page-layout>"
        "</office:styles><office:automatic-styles><style:page-layout style:name=\"pm1\"><style:page-layout-properties "
        "fo:margin-top=\"0.5in\" style:print-orientation=\"landscape\"/></style:page-layout></office:automatic-styles>"
        "<office:master-styles><style:master-page style:name=\"Default\" style:page-layout-name=\"pm1\"/>"
        "<style:master-page style:name=\"Bare\"/></office:master-styles>";
    auto read = import_ods_workbook(zip_of(ods_entries_with_styles(tables, table_styles, styles)));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    EXPECT_EQ(read->warnings.texts, std::vector<std::string>{std::string(kDataOnlyNote)});
    const PrintSettings& own = read->workbook.sheet(0).print;
    EXPECT_EQ(own.paper, "A4");
    EXPECT_TRUE(own.gridlines);
    EXPECT_EQ(own.margins.top, 0.5f);
    EXPECT_EQ(own.orientation, PageOrientation::Landscape);
    const PrintSettings& bare = read->workbook.sheet(1).print;
    EXPECT_EQ(bare.paper, "A4");
    EXPECT_TRUE(bare.gridlines);
    EXPECT_EQ(bare.margins.top, 1.0f);
    EXPECT_EQ(bare.margins.left, static_cast<float>(2 / 2.54));
    EXPECT_EQ(bare.orientation, PageOrientation::Portrait);
}

}  // namespace
}  // namespace kg::sheet::io::ods_import_test
