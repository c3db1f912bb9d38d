// Named cell styles in spreadsheet packages: built-in styles by their
// numbers, the Normal style under the book's own name, the default cell
// format's link, long names, and the "no fill" colour filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/engine/io/workbook_json.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/model/workbook/builtin_cell_styles.h"
#include "components/model/workbook/tables_filters.h"
#include "formats/opc/zip.h"

namespace kg::sheet::io {
namespace {

namespace x = kg::formats::xlsx;

std::string package_part_text(const std::string& zip, std::string_view name) {
    auto entries = formats::opc::read_zip(zip);
    if (entries)
        for (const auto& e : *entries)
            if (e.name == name) return e.data;
    return "";
}

// A one-cell book (A1 in cell format 1 when the styles part has one) whose
// styles part is `styles`.
std::string one_cell_book_with_styles(const std::string& styles) {
    Workbook wb = new_workbook();
    Style second = default_style();
    second.font.italic = true;
    wb.sheet_mut(0)->cells.set(0, 0, Cell{Value::number(1), nullptr, wb.styles.intern(second)});
    auto bytes = write_xlsx_workbook(wb);
    EXPECT_TRUE(bytes);
    auto entries = formats::opc::read_zip(*bytes);
    EXPECT_TRUE(entries);
    for (auto& e : *entries)
        if (e.name == "xl/styles.xml") e.data = styles;
    return *formats::opc::write_zip(*entries);
}

std::string styles_part_with(const std::string& cell_xfs, const std::string& cell_styles, int style_xfs = 3) {
    std::string xfs;
    for (int i = 0; i < style_xfs; ++i) xfs += "<xf numFmtId=\"0\" fontId=\"" + std::to_string(i == 0 ? 0 : 1) + "\"/>";
    return "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><fonts count=\"2\">"
           "<font><sz val=\"11\"/><name val=\"Calibri\"/></font><font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font>"
           "</fonts><fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
           "<borders count=\"1\"><border/></borders><cellStyleXfs>" + xfs + "</cellStyleXfs><cellXfs>" + cell_xfs +
           "</cellXfs><cellStyles>" + cell_styles + "</cellStyles></styleSheet>";
}

bool has_text(const std::string& text, std::string_view needle) { return text.find(needle) != std::string::npos; }

// A built-in style is written with its number; one whose look is not the
// catalogue's is marked customised; a style of the book's own (an accent
// number past the six among them) has its name alone.
TEST(XlsxNamedStyles, WritesBuiltInStylesByTheirNumbers) {
    Workbook wb = new_workbook();
    const Theme& theme = wb.theme;
    Style changed_heading = *builtin_cell_style("Heading 1", theme);
    changed_heading.font.italic = true;
    wb.cell_styles = {{"Good", *builtin_cell_style("Good", theme)},
                      {"Heading 1", changed_heading},
                      {"20% - Accent3", *builtin_cell_style("20% - Accent3", theme)},
                      {"Explanatory Text", *builtin_cell_style("Explanatory Text", theme)},
                      {"Comma [0]", *builtin_cell_style("Comma [0]", theme)},
                      {"Accent7", default_style()},
                      {"Mine", default_style()}};
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    const std::string styles = package_part_text(*bytes, "xl/styles.xml");
    for (const char* entry : {"<cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>",
                              "<cellStyle name=\"Good\" xfId=\"1\" builtinId=\"26\"/>",
                              "<cellStyle name=\"Heading 1\" xfId=\"2\" builtinId=\"16\" customBuiltin=\"1\"/>",
                              "<cellStyle name=\"20% - Accent3\" xfId=\"3\" builtinId=\"38\"/>",
                              "<cellStyle name=\"Explanatory Text\" xfId=\"4\" builtinId=\"53\"/>",
                              "<cellStyle name=\"Comma [0]\" xfId=\"5\" builtinId=\"6\"/>",
                              "<cellStyle name=\"Accent7\" xfId=\"6\"/>", "<cellStyle name=\"Mine\" xfId=\"7\"/>"})
        EXPECT_TRUE(has_text(styles, entry)) << entry << " in " << styles;
}

// The Normal style named otherwise (a localised "Standard") stays the one
// Normal under its name, and a built-in style named in another language
// keeps its number; the default cell format keeps the style it is based on;
// a cell's link to a style with an over-long name survives the cut.
TEST(XlsxNamedStyles, KeepsTheNormalsNameTheDefaultFormatsLinkAndCutsLongNames) {
    const std::string long_name(300, 'n');
    const std::string cut(255, 'n');
    const std::string book = one_cell_book_with_styles(styles_part_with(
        "<xf fontId=\"1\" xfId=\"1\"/><xf fontId=\"1\" xfId=\"2\"/>",
        "<cellStyle name=\"Standard\" xfId=\"0\" builtinId=\"0\"/><cellStyle name=\"Überschrift\" xfId=\"1\" "
        "builtinId=\"16\"/><cellStyle name=\"" + long_name + "\" xfId=\"2\"/>"));
    auto read = read_xlsx_workbook(book);
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    EXPECT_EQ(read->warnings.texts,
              std::vector<std::string>{"1 cell style name was longer than 255 characters and cut to 255"});
    const Workbook& wb = read->workbook;
    EXPECT_EQ(wb.styles.get(0).named_style, "Überschrift");
    EXPECT_EQ(wb.styles.get(wb.sheet(0).cells.get(0, 0)->style).named_style, cut);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        auto bytes = write_xlsx_workbook(pass == 0 ? wb : read_xlsx_workbook(*write_xlsx_workbook(wb))->workbook);
        ASSERT_TRUE(bytes);
        const std::string styles = package_part_text(*bytes, "xl/styles.xml");
        EXPECT_TRUE(has_text(styles, "<cellStyles count=\"3\"><cellStyle name=\"Standard\" xfId=\"0\" builtinId=\"0\"/>"
                                  "<cellStyle name=\"Überschrift\" xfId=\"1\" builtinId=\"16\" customBuiltin=\"1\"/>"
                                  "<cellStyle name=\"" + cut +
                                      "\" xfId=\"2\"/></cellStyles>"))
            << styles;
        EXPECT_TRUE(has_text(styles, "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
                                  "xfId=\"1\""))
            << styles;
        EXPECT_FALSE(has_text(styles, "name=\"Normal\"")) << styles;
    }
}

// The book's names for built-in styles survive the program's own file: a
// JSON save and open between two packages writes the same styles part; a
// JSON file without them reads as before, one with a damaged entry is
// refused.
TEST(XlsxNamedStyles, BuiltInStyleNamesSurviveTheJsonFile) {
    const std::string book = one_cell_book_with_styles(styles_part_with(
        "<xf fontId=\"1\" xfId=\"0\"/>",
        "<cellStyle name=\"Standard\" xfId=\"0\" builtinId=\"0\"/><cellStyle name=\"Gut\" xfId=\"1\" "
        "builtinId=\"26\"/><cellStyle name=\"Zeilenebene_1\" xfId=\"2\" builtinId=\"1\" iLevel=\"0\"/>"));
    auto read = read_xlsx_workbook(book);
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    auto direct = write_xlsx_workbook(read->workbook);
    auto json = write_workbook_json(read->workbook);
    ASSERT_TRUE(direct && json);
    EXPECT_TRUE(has_text(*json, "\"builtin_style_names\": [\n    \"0 Standard\",")) << *json;
    auto reopened = read_workbook_json(*json);
    ASSERT_TRUE(reopened) << reopened.error().text();
    auto through_json = write_xlsx_workbook(*reopened);
    ASSERT_TRUE(through_json);
    const std::string styles = package_part_text(*through_json, "xl/styles.xml");
    EXPECT_EQ(styles, package_part_text(*direct, "xl/styles.xml"));
    EXPECT_TRUE(has_text(styles, "<cellStyle name=\"Standard\" xfId=\"0\" builtinId=\"0\"/>")) << styles;
    EXPECT_FALSE(has_text(styles, "name=\"Normal\"")) << styles;

    auto plain = write_workbook_json(new_workbook());
    ASSERT_TRUE(plain);
    EXPECT_FALSE(has_text(*plain, "builtin_style_names"));
    std::string damaged = *json;
    damaged.replace(damaged.find("\"0 Standard\""), 12, "\"Standard\"");
    auto refused = read_workbook_json(damaged);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("invalid built-in style name"), std::string::npos) << refused.error().text();
}

// The outline styles keep their built-in number and level through a save,
// under the book's names for them; a level past the seven outline levels
// leaves a style of the book's own.
TEST(XlsxNamedStyles, OutlineStylesKeepTheirNumberAndLevel) {
    const std::string book = one_cell_book_with_styles(styles_part_with(
        "<xf fontId=\"0\" xfId=\"0\"/><xf fontId=\"1\" xfId=\"1\" applyFont=\"1\"/>",
        "<cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
        "<cellStyle name=\"RowLevel_1\" xfId=\"1\" builtinId=\"1\" iLevel=\"0\"/>"
        "<cellStyle name=\"Spaltenebene_3\" xfId=\"2\" builtinId=\"2\" iLevel=\"2\"/>"
        "<cellStyle name=\"RowLevel_9\" xfId=\"2\" builtinId=\"1\" iLevel=\"8\"/>",
        3));
    auto read = read_xlsx_workbook(book);
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    const Workbook& wb = read->workbook;
    EXPECT_EQ(wb.styles.get(wb.sheet(0).cells.get(0, 0)->style).named_style, "RowLevel_1");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        auto bytes = write_xlsx_workbook(pass == 0 ? wb : read_xlsx_workbook(*write_xlsx_workbook(wb))->workbook);
        ASSERT_TRUE(bytes);
        const std::string styles = package_part_text(*bytes, "xl/styles.xml");
        for (const char* entry : {"<cellStyle name=\"RowLevel_1\" xfId=\"1\" builtinId=\"1\" iLevel=\"0\"",
                                  "<cellStyle name=\"Spaltenebene_3\" xfId=\"2\" builtinId=\"2\" iLevel=\"2\"",
                                  "<cellStyle name=\"RowLevel_9\" xfId=\"3\"/>"})
            EXPECT_TRUE(has_text(styles, entry)) << entry << " in " << styles;
        // The style keeps its own look (the bold font).
        EXPECT_TRUE(has_text(styles, "<cellStyleXfs count=\"4\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
                                     "borderId=\"0\"/><xf numFmtId=\"0\" fontId=\"1\""))
            << styles;
    }
}

// The "no fill" colour filter is an empty pattern in its differential
// format; it and the solid fill of an automatic colour both read as no fill.
TEST(XlsxNamedStyles, WritesAndReadsTheNoFillColourFilter) {
    Workbook wb = new_workbook();
    wb.sheet_mut(0)->autofilter =
        AutoFilter{*parse_range_ref("A1:B9"), {{0, FilterFillColor{Color::automatic()}},
                                               {1, FilterFillColor{Color::from_rgb(0xFFFF00)}}}};
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    const std::string styles = package_part_text(*bytes, "xl/styles.xml");
    const std::string no_fill = "<dxf><fill><patternFill/></fill></dxf>";
    EXPECT_TRUE(has_text(styles, "<dxfs count=\"2\">" + no_fill)) << styles;
    const std::string old_form = "<dxf><fill><patternFill patternType=\"solid\"><fgColor auto=\"1\"/><bgColor auto=\"1\"/>"
                                 "</patternFill></fill></dxf>";
    auto entries = formats::opc::read_zip(*bytes);
    ASSERT_TRUE(entries);
    for (auto& e : *entries)
        if (e.name == "xl/styles.xml") e.data.replace(e.data.find(no_fill), no_fill.size(), old_form);
    const std::string with_old_form = *formats::opc::write_zip(*entries);
    for (const std::string& package : {*bytes, with_old_form}) {
        auto read = read_xlsx_workbook(package);
        ASSERT_TRUE(read);
        const auto& filter = read->workbook.sheet(0).autofilter;
        ASSERT_TRUE(filter);
        ASSERT_EQ(filter->criteria.size(), 2u);
        EXPECT_EQ(std::get<FilterFillColor>(filter->criteria[0].second).color, Color::automatic());
        EXPECT_EQ(std::get<FilterFillColor>(filter->criteria[1].second).color, Color::from_rgb(0xFFFF00));
    }
}

}  // namespace
}  // namespace kg::sheet::io
