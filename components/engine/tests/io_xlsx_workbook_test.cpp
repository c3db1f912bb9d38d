// Spreadsheet packages: what the model writes reads back the same, formulas
// take the file's syntax, hostile packages are refused with messages.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

#include "base/unicode_text.h"
#include "components/engine/io/workbook_file.h"
#include "components/engine/io/workbook_json.h"
#include "components/engine/io/xlsx/cell_pictures.h"
#include "components/engine/io/xlsx/file_formulas.h"
#include "components/engine/io/xlsx/kept_parts.h"
#include "components/engine/io/xlsx/styles_part.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "formats/opc/zip.h"

namespace kg::sheet::io {
namespace {

namespace x = kg::formats::xlsx;

TEST(XlsxFormulas, ConvertsToAndFromTheFileSyntax) {
    const struct {
        const char* model;
        const char* file;
    } cases[] = {
        {"=SUM(A1:A3)", "SUM(A1:A3)"},
        {"=xlookup(1,A:A,B:B)", "_xlfn.XLOOKUP(1,A:A,B:B)"},
        {"=sort(A1:A9)", "_xlfn._xlws.SORT(A1:A9)"},
        {"=LAMBDA(x,y,x+y)", "_xlfn.LAMBDA(_xlpm.x,_xlpm.y,_xlpm.x+_xlpm.y)"},
        {"=LET(x,1,x,x+1,x)", "_xlfn.LET(_xlpm.x,1,_xlpm.x,_xlpm.x+1,_xlpm.x)"},
        {"=A1#", "_xlfn.ANCHORARRAY(A1)"},
        {"=@A1:A3", "_xlfn.SINGLE(A1:A3)"},
        // This row of a table: files hold the long form only.
        {"=Member_Data[@[Gender ]]", "Member_Data[[#This Row],[Gender ]]"},
        {"=T[@Qty]*2", "T[[#This Row],[Qty]]*2"},
        {"=ROWS(T[@])", "ROWS(T[#This Row])"},
        {"=SUM(", "SUM("},
        // A sheet named like a cell of the R1C1 notation is quoted.
        {"=R1C1!A1*2", "'R1C1'!A1*2"},
    };
    for (const auto& c : cases) EXPECT_EQ(formula_text_for_file(c.model), c.file) << c.model;
    // Files that write it bare read the same.
    for (const char* file : {"R1C1!A1*2", "'R1C1'!A1*2"}) EXPECT_EQ(formula_text_from_file(file), "'R1C1'!A1*2");
    EXPECT_EQ(formula_text_from_file("=SUM(A1:A3)"), "SUM(A1:A3)");
    EXPECT_EQ(formula_text_from_file("Member_Data[[#This Row],[Gender ]]"), "Member_Data[@[Gender ]]");
    EXPECT_EQ(formula_text_from_file("_xlfn.XLOOKUP(1,A:A,B:B)"), "XLOOKUP(1,A:A,B:B)");
    EXPECT_EQ(formula_text_from_file("_xlfn.LAMBDA(_xlpm.x,_xlpm.y,_xlpm.x+_xlpm.y)"), "LAMBDA(x,y,x+y)");
    // A name that no LAMBDA or LET declares keeps its spelling.
    EXPECT_EQ(formula_text_for_file("LAMBDA(x,x)+x"), "_xlfn.LAMBDA(_xlpm.x,_xlpm.x)+x");
}

// A formula may reach the writer as its text alone (a JSON workbook written
// by hand): it takes the file's syntax as a parsed one does, and reading the
// package takes the file's names off again.
TEST(XlsxFormulas, TextOnlyFormulasTakeTheFileSyntaxAndComeBack) {
    const struct {
        const char* kept;   // as the JSON file holds it
        const char* file;   // as the package holds it
        const char* model;  // as read back
    } cases[] = {
        {"xlookup(2,A1:A3,B1:B3)", "_xlfn.XLOOKUP(2,A1:A3,B1:B3)", "XLOOKUP(2,A1:A3,B1:B3)"},
        {"SORT(A1:A3,1,-1)", "_xlfn._xlws.SORT(A1:A3,1,-1)", "SORT(A1:A3,1,-1)"},
        {"LAMBDA(x, x*2)(3)", "_xlfn.LAMBDA(_xlpm.x,_xlpm.x*2)(3)", "LAMBDA(x,x*2)(3)"},
        {"SUM(A1#)", "SUM(_xlfn.ANCHORARRAY(A1))", "SUM(A1#)"},
        {"SUM(", "SUM(", "SUM("},
    };
    Workbook wb = new_workbook();
    std::uint32_t row = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(formula_text_for_file(Formula(c.kept)), c.file) << c.kept;
        wb.sheet_mut(0)->cells.set(row++, 5, Cell{Value::number(0), make_formula(Formula(c.kept)), 0});
    }
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    row = 0;
    for (const auto& c : cases) {
        const Cell* cell = read->workbook.sheet(0).cells.get(row++, 5);
        ASSERT_TRUE(cell != nullptr && cell->formula) << c.kept;
        EXPECT_EQ(cell->formula->text(), c.model);
    }
}

Workbook sample_workbook() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.name = "Data";
    s.cells.set(0, 0, Cell{Value::number(1.5), nullptr, 0});
    s.cells.set(0, 1, Cell{Value::text(" text & <more>\n"), nullptr, 0});
    s.cells.set(0, 2, Cell{Value::boolean(true), nullptr, 0});
    s.cells.set(0, 3, Cell{Value::error(CellError::Div0), nullptr, 0});
    Style pct = default_style();
    pct.num_fmt = make_format_code("0.0%");
    pct.font.bold = true;
    pct.fill = Fill{FillPattern::Solid, Color::from_rgb(0xFFCC00), {}};
    pct.borders.bottom = BorderLine{BorderStyle::Double, Color::from_theme(4, -250)};
    pct.align.h = HAlign::Center;
    pct.align.wrap = true;
    pct.protection.locked = false;
    const std::uint32_t pct_id = wb.styles.intern(pct);
    Style box = default_style();
    box.num_fmt = make_format_code("checkbox");
    s.cells.set(3, 3, Cell{Value::boolean(false), nullptr, wb.styles.intern(box)});
    Style heading = default_style();
    heading.font.size = 15;
    wb.cell_styles.emplace_back("Heading", heading);
    Cell f = cell_from_formula(parse_formula_input("=XLOOKUP(1,A1:A2,B1:B2)"));
    f.value = Value::text("x");
    f.style = pct_id;
    s.cells.set(1, 0, f);
    s.cells.set(1, 1, cell_from_formula(parse_formula_input("=A1*2")));
    s.cells.set(2, 0, Cell{Value::boolean(false), nullptr, 0});
    s.cells.set(2, 1, Cell{Value::number(-0.1), nullptr, 0});
    s.cols[2] = LineInfo{120.0f, false, 0, false, std::nullopt, false};  // a column's width is never marked custom
    s.cols[4] = LineInfo{std::nullopt, true, 2, false, std::nullopt, false};
    s.rows[4] = LineInfo{40.0f, false, 0, false, std::nullopt, true};
    s.rows[6] = LineInfo{std::nullopt, true, 1, false, std::nullopt, false};
    // A collapsed group's summary lines, a line with a format of its own and
    // the last column of the grid.
    s.cols[5] = LineInfo{std::nullopt, false, 1, true, std::nullopt, false};
    s.cols[16383] = LineInfo{30.0f, true, 0, false, pct_id, false};
    s.rows[7] = LineInfo{std::nullopt, false, 0, true, std::nullopt, false};
    s.rows[8] = LineInfo{std::nullopt, false, 0, false, pct_id, false};
    s.merges.push_back(*parse_range_ref("E1:F2"));
    s.print.print_area = parse_range_ref("A1:D10");
    s.print.title_rows = {{0, 1}};
    Sheet hidden = new_sheet("Other 'one'");
    hidden.visibility = SheetVisibility::Hidden;
    hidden.cells.set(2, 2, Cell{Value::number(-3e-7), nullptr, 0});
    wb.push_sheet(std::move(hidden));
    wb.names.push_back(DefinedName{"Rate", std::nullopt, "Data!$A$1", "the rate", false});
    wb.names.push_back(DefinedName{"Local", 1, "LAMBDA(v,v*2)", "", true});
    wb.names.push_back(DefinedName{"RATE", std::nullopt, "1", "", false});  // same name again: left out
    wb.props.title = "Title <1>";
    wb.props.company = "Acme";
    wb.calc.mode = CalcMode::Manual;
    wb.calc.iterative = true;
    wb.calc.max_iterations = 50;
    wb.date_system = DateSystem::D1904;
    return wb;
}

TEST(XlsxWorkbook, RoundTripsValuesFormulasStylesNamesAndSettings) {
    const Workbook wb = sample_workbook();
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    EXPECT_TRUE(read->warnings.texts.empty());
    const Workbook& back = read->workbook;
    ASSERT_EQ(back.sheet_count(), 2u);
    const Sheet& s = back.sheet(0);
    EXPECT_EQ(s.name, "Data");
    EXPECT_EQ(back.sheet(1).name, "Other 'one'");
    EXPECT_EQ(back.sheet(1).visibility, SheetVisibility::Hidden);
    EXPECT_EQ(back.sheet(1).cells.get(2, 2)->value.as_number(), -3e-7);
    s.cells.for_each([&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
        const Cell* orig = wb.sheet(0).cells.get(r, c);
        ASSERT_NE(orig, nullptr) << r << "," << c;
        EXPECT_TRUE(values_equal(cell.value, orig->value)) << r << "," << c;
        EXPECT_EQ(cell.formula != nullptr, orig->formula != nullptr);
        if (cell.formula) {
            EXPECT_EQ(cell.formula->text(), orig->formula->text());
        }
        EXPECT_TRUE(back.styles.get(cell.style) == wb.styles.get(orig->style)) << r << "," << c;
    });
    EXPECT_EQ(s.cells.size(), wb.sheet(0).cells.size());
    EXPECT_EQ(s.cells.get(0, 1)->value.as_text(), " text & <more>\n");
    EXPECT_EQ(s.cells.get(0, 3)->value.as_error(), CellError::Div0);
    EXPECT_TRUE(s.cells.get(0, 2)->value.as_bool());
    EXPECT_FALSE(s.cells.get(2, 0)->value.as_bool());
    EXPECT_EQ(s.cols.at(2).size, 120.0f);
    EXPECT_EQ(s.rows.at(4).size, 40.0f);
    // Every line as it was: sizes, hidden, outline levels, collapsed marks
    // and line formats (style ids may differ, the styles may not).
    for (const auto& [lines, orig_lines] : {std::pair{&s.cols, &wb.sheet(0).cols}, std::pair{&s.rows, &wb.sheet(0).rows}}) {
        ASSERT_EQ(lines->size(), orig_lines->size());
        for (const auto& [at, orig] : *orig_lines) {
            SCOPED_TRACE(at);
            ASSERT_TRUE(lines->contains(at));
            LineInfo line = lines->at(at);
            EXPECT_EQ(line.style.has_value(), orig.style.has_value());
            if (line.style && orig.style) {
                EXPECT_TRUE(back.styles.get(*line.style) == wb.styles.get(*orig.style));
            }
            line.style = orig.style;
            EXPECT_EQ(line, orig);
        }
    }
    EXPECT_EQ(s.merges, wb.sheet(0).merges);
    EXPECT_EQ(s.print.print_area, wb.sheet(0).print.print_area);
    EXPECT_EQ(s.print.title_rows, wb.sheet(0).print.title_rows);
    ASSERT_EQ(back.names.size(), 2u);
    EXPECT_EQ(back.names[0], wb.names[0]);
    EXPECT_EQ(back.names[1], wb.names[1]);
    EXPECT_EQ(back.props.title, "Title <1>");
    EXPECT_EQ(back.props.company, "Acme");
    EXPECT_EQ(back.calc, wb.calc);
    EXPECT_EQ(back.date_system, DateSystem::D1904);
    EXPECT_EQ(back.styles.get(s.cells.get(3, 3)->style).number_format(), "checkbox");
    ASSERT_EQ(back.cell_styles.size(), 2u);
    EXPECT_EQ(back.cell_styles[1].first, "Heading");
    EXPECT_EQ(back.cell_styles[1].second.font.size, 15.0f);
}

std::string zip_entry(const std::string& zip, const std::string& name);

// Carriage returns survive XML reading only escaped, and other programs drop
// white space at the ends of a text not marked to keep it.
// A workbook with only the default style: one font, the two required fills,
// one border, one cell format, the Normal style and an empty dxf list.
TEST(XlsxWorkbook, WritesTheDefaultStyleAlone) {
    auto bytes = write_xlsx_workbook(new_workbook());
    ASSERT_TRUE(bytes) << bytes.error().cause;
    const std::string styles = zip_entry(*bytes, "xl/styles.xml");
    for (const char* part : {"<fonts count=\"1\">", "<fills count=\"2\">", "<borders count=\"1\">",
                             "<cellStyleXfs count=\"1\">",
                             "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
                             "xfId=\"0\"/></cellXfs>",
                             "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>",
                             "<dxfs count=\"0\"></dxfs>"})
        EXPECT_NE(styles.find(part), std::string::npos) << part << " in " << styles;
    EXPECT_EQ(styles.find("numFmts"), std::string::npos);
}

// A cell format names the style format it is based on by index; the name
// comes from the cellStyle entry for that index. An index outside the list,
// one no entry names, and the first (Normal whatever its name) read as Normal.
TEST(XlsxStyles, ReadsTheNamedStyleEachCellFormatIsBasedOn) {
    const auto root = formats::opc::parse_xml(
        "<styleSheet><fonts count=\"2\"><font><sz val=\"11\"/></font><font><b/><sz val=\"15\"/></font></fonts>"
        "<cellStyleXfs><xf fontId=\"0\"/><xf fontId=\"1\"/><xf fontId=\"0\"/><xf fontId=\"0\"/></cellStyleXfs>"
        "<cellXfs><xf fontId=\"1\" xfId=\"1\"/><xf xfId=\"2\"/><xf xfId=\"0\"/><xf xfId=\"3\"/>"
        "<xf xfId=\"4\"/><xf xfId=\"4294967295\"/><xf/><xf xfId=\"1\"/></cellXfs>"
        "<cellStyles><cellStyle name=\"Standard\" xfId=\"0\" builtinId=\"0\"/><cellStyle name=\"Heading 1\" xfId=\"1\"/>"
        "<cellStyle name=\"Mine\" xfId=\"2\"/><cellStyle name=\"Also mine\" xfId=\"2\"/></cellStyles></styleSheet>");
    ASSERT_TRUE(root);
    const StylesPartData data = read_styles_part(*root);
    const std::vector<std::string> want{"Heading 1", "Mine", "", "", "", "", "", "Heading 1"};
    ASSERT_EQ(data.cell_formats.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(data.cell_formats[i].named_style, want[i]) << i;
    // The cell's own look stands: format 7 is based on "Heading 1" but not bold.
    EXPECT_TRUE(data.cell_formats[0].font.bold);
    EXPECT_FALSE(data.cell_formats[7].font.bold);
    ASSERT_EQ(data.named_styles.size(), 4u);
    EXPECT_TRUE(data.named_styles[1].second.named_style.empty());
}

// Each cell keeps the named style it is based on through a save and a read,
// also where two cells look alike but for it and where the book's list of
// named styles lacks the name; a format that differs from its named style is
// marked as applying its own font.
TEST(XlsxWorkbook, KeepsEachCellsNamedStyle) {
    Workbook wb = new_workbook();
    Style heading = default_style();
    heading.font.size = 15;
    heading.font.bold = true;
    Style good = default_style();
    good.fill = Fill{FillPattern::Solid, Color::from_rgb(0xC6EFCE), {}};
    wb.cell_styles = {{"Heading 1", heading}, {"Good", good}, {"Mine", default_style()}};
    const struct {
        std::string named;
        Style look;
    } cells[] = {
        {"Heading 1", heading},
        {"Heading 1", [&] { Style s = heading; s.font.bold = false; return s; }()},
        {"Good", good},
        {"", good},  // the look of "Good" without the link
        {"Mine", default_style()},
        {"Lost", good},  // named by the cell only
    };
    Sheet& sheet = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < std::size(cells); ++r) {
        Style s = cells[r].look;
        s.named_style = cells[r].named;
        sheet.cells.set(r, 0, Cell{Value::number(r), nullptr, wb.styles.intern(s)});
    }
    Workbook back = wb;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        auto bytes = write_xlsx_workbook(back);
        ASSERT_TRUE(bytes) << bytes.error().cause;
        if (pass == 0) {
            const std::string styles = zip_entry(*bytes, "xl/styles.xml");
            EXPECT_NE(styles.find("<cellStyle name=\"Lost\" xfId=\"4\""), std::string::npos) << styles;
            EXPECT_NE(styles.find("xfId=\"1\" applyFont=\"1\""), std::string::npos) << styles;
        }
        auto read = read_xlsx_workbook(*bytes);
        ASSERT_TRUE(read) << x::fmt_open_error(read.error());
        back = std::move(read->workbook);
        for (std::uint32_t r = 0; r < std::size(cells); ++r) {
            const Style& s = back.styles.get(back.sheet(0).cells.get(r, 0)->style);
            EXPECT_EQ(s.named_style, cells[r].named) << r;
            Style look = s;
            look.named_style.clear();
            EXPECT_EQ(look, cells[r].look) << r;
        }
        ASSERT_EQ(back.cell_styles.size(), 5u);
        EXPECT_EQ(back.cell_styles[1].first, "Heading 1");
        EXPECT_EQ(back.cell_styles[1].second, heading);
        EXPECT_EQ(back.cell_styles[4].first, "Lost");
        EXPECT_EQ(back.cell_styles[4].second, good);
    }
}

TEST(XlsxWorkbook, KeepsCarriageReturnsAndEdgeSpacesOfTextsAndCachedResults) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(0, 0, Cell{Value::text("a\r\nb\rc"), nullptr, 0});
    Cell f = cell_from_formula(parse_formula_input("=A1&\" \""));
    f.value = Value::text("end\r ");
    s.cells.set(0, 1, f);
    Cell spaced = cell_from_formula(parse_formula_input("=\"total \""));
    spaced.value = Value::text("total ");
    s.cells.set(0, 2, spaced);
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    EXPECT_NE(zip_entry(*bytes, "xl/sharedStrings.xml").find("<t xml:space=\"preserve\">a_x000D_\nb_x000D_c</t>"),
              std::string::npos);
    EXPECT_NE(zip_entry(*bytes, "xl/worksheets/sheet1.xml").find("<v xml:space=\"preserve\">end_x000D_ </v>"),
              std::string::npos);
    EXPECT_NE(zip_entry(*bytes, "xl/worksheets/sheet1.xml").find("<v xml:space=\"preserve\">total </v>"),
              std::string::npos);
    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    EXPECT_EQ(read->workbook.sheet(0).cells.get(0, 0)->value.as_text(), "a\r\nb\rc");
    EXPECT_EQ(read->workbook.sheet(0).cells.get(0, 1)->value.as_text(), "end\r ");
    EXPECT_EQ(read->workbook.sheet(0).cells.get(0, 2)->value.as_text(), "total ");
}

TEST(XlsxWorkbook, RefusesWhatTheFormatCannotHold) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("SHEET1"));
    auto refused = write_xlsx_workbook(wb);
    ASSERT_FALSE(refused);
    EXPECT_EQ(x::fmt_open_error(refused.error()),
              "the file is not a valid spreadsheet: sheet name \"SHEET1\" is used by another sheet; rename the "
              "sheet before saving as XLSX");
    Workbook empty = new_workbook();
    empty.sheets.clear();
    EXPECT_EQ(write_xlsx_workbook(empty).error().cause, "a workbook needs at least one sheet");
    auto macro = write_xlsx_workbook(new_workbook(), x::workbook_kind_from_extension("a.XLTM"));
    ASSERT_TRUE(macro);
    auto entries = formats::opc::read_zip(*macro);
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->front().name, "[Content_Types].xml");
    EXPECT_NE(entries->front().data.find("application/vnd.ms-excel.template.macroEnabled.main+xml"), std::string::npos);
}

std::string package(std::vector<formats::opc::ZipEntry> entries) { return *formats::opc::write_zip(entries); }

const char* kRootRels =
    "<Relationships><Relationship Id=\"rId1\" Type=\"x/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";

// A package of one sheet, "S", holding these rows.
std::string one_sheet_package(const std::string& rows) {
    return package({{"_rels/.rels", kRootRels},
                    {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
                    {"xl/_rels/workbook.xml.rels",
                     "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/s.xml\"/></Relationships>"},
                    {"xl/worksheets/s.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"}});
}

// LibreOffice writes a span of sheets with each end named on its own
// ("'It''s':'Q1 2024'!B2", "Data:'Q1 2024'!B2"): read, it is the one span the
// format spells "'It''s:Q1 2024'!B2", in a cell as in a name, and sums
// across the sheets; a cell before the colon, a text literal and a span of
// bare names stay as they are.
TEST(XlsxFormulas, ReadsSpansOfSheetsNamedEndByEnd) {
    const struct {
        const char* file;
        const char* model;
        double value;
    } cases[] = {
        {"SUM('It''s':'Q1 2024'!B2)", "SUM('It''s:Q1 2024'!B2)", 30},
        {"SUM('It''s':Plain!B2)", "SUM('It''s:Plain'!B2)", 70},
        {"SUM(Data:'Q1 2024'!B2:B2)", "SUM('Data:Q1 2024'!B2:B2)", 30},
        {"SUM(Plain:Plain!B2)", "SUM(Plain:Plain!B2)", 40},
        {"LEN(\"'It''s':'Plain'!\")", "LEN(\"'It''s':'Plain'!\")", 16},
        {"SUM(B2:'Plain'!B2)", "SUM(B2: Plain!B2)", 0},
        {"Across", "Across", 70},
    };
    std::string rows, sheets, rels;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string n = std::to_string(i + 1);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><f>" + x::escape_xml_text(cases[i].file) + "</f></c></row>";
    }
    std::vector<formats::opc::ZipEntry> parts{{"_rels/.rels", kRootRels},
                                              {"xl/worksheets/s.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"}};
    const char* names[] = {"Data", "It&apos;s", "Q1 2024", "Plain"};
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        sheets += "<sheet name=\"" + std::string(names[i]) + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"x/worksheet\" Target=\"worksheets/" + (i == 0 ? "s" : n) + ".xml\"/>";
        if (i > 0)
            parts.push_back({"xl/worksheets/" + n + ".xml", "<worksheet><sheetData><row r=\"2\"><c r=\"B2\"><v>" +
                                                                std::to_string(i * 10 + (i == 3 ? 10 : 0)) +
                                                                "</v></c></row></sheetData></worksheet>"});
    }
    parts.push_back({"xl/workbook.xml", "<workbook><sheets>" + sheets +
                                            "</sheets><definedNames><definedName name=\"Across\">"
                                            "SUM(&apos;It&apos;&apos;s&apos;:&apos;Plain&apos;!$B$2)</definedName>"
                                            "</definedNames></workbook>"});
    parts.push_back({"xl/_rels/workbook.xml.rels", "<Relationships>" + rels + "</Relationships>"});
    auto read = read_xlsx_workbook(package(std::move(parts)));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    ASSERT_EQ(read->workbook.names.size(), 1u);
    EXPECT_EQ(read->workbook.names[0].formula, "SUM('It''s:Plain'!$B$2)");
    Engine engine = cmdtest::engine_with(std::move(read->workbook));
    const Sheet& s = engine.active_document()->workbook->sheet(0);
    for (std::uint32_t r = 0; r < std::size(cases); ++r) {
        const Cell* cell = s.cells.get(r, 0);
        ASSERT_TRUE(cell != nullptr && cell->formula) << cases[r].file;
        EXPECT_EQ(cell->formula->text(), cases[r].model);
        if (cases[r].value != 0) {
            ASSERT_TRUE(cell->value.is_number()) << cases[r].file;
            EXPECT_EQ(cell->value.as_number(), cases[r].value) << cases[r].file;
        }
    }
}

// A list whose items hold commas comes in alternate content: the newer
// form in its choice, the form every program reads in its fallback. The
// fallback's list is the first formula and the choice's list is kept beside
// it, so that the read loses nothing and says nothing; a save writes the
// validation back as it came (also by way of the JSON workbook), until its
// list is edited. A choice without a fallback is given one.
TEST(XlsxWorkbook, KeepsAListValidationWhoseItemsHoldCommas) {
    const std::string open = "<dataValidation type=\"list\" allowBlank=\"1\" showErrorMessage=\"1\" sqref=\"D2 F4:F6\">";
    const std::string choice =
        "<mc:AlternateContent xmlns:x12ac=\"http://schemas.microsoft.com/office/spreadsheetml/2011/1/ac\" "
        "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"><mc:Choice Requires=\"x12ac\">"
        "<x12ac:list>\"x, y\",z,\"say \"\"hi\"\", now\"</x12ac:list></mc:Choice>";
    const std::string fallback = "<mc:Fallback><formula1>\"x, y,z,say \"hi\", now\"</formula1></mc:Fallback>";
    const std::string kept = open + choice + fallback + "</mc:AlternateContent></dataValidation>";
    const struct {
        std::string element;
        std::string f1;
        bool quoted;
        std::string written;  // the element the save writes
    } cases[] = {
        {kept, "\"x, y,z,say \"hi\", now\"", true, kept},
        {open + choice + "</mc:AlternateContent></dataValidation>", "\"x, y,z,say \"hi\", now\"", true, kept},
        {open + "<formula1>\"a,b\"</formula1></dataValidation>", "\"a,b\"", false,
         open + "<formula1>\"a,b\"</formula1></dataValidation>"},
        {open + "<formula1>$A$1:$A$3</formula1></dataValidation>", "=$A$1:$A$3", false,
         open + "<formula1>$A$1:$A$3</formula1></dataValidation>"},
    };
    const auto sheet_part = [](const std::string& validations) {
        return "<worksheet><sheetData/><dataValidations count=\"1\">" + validations + "</dataValidations></worksheet>";
    };
    const auto book = [](const std::string& part) {
        return package({{"_rels/.rels", kRootRels},
                        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
                        {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
                                                       "Target=\"worksheets/s.xml\"/></Relationships>"},
                        {"xl/worksheets/s.xml", part}});
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        auto read = read_xlsx_workbook(book(sheet_part(c.element)));
        ASSERT_TRUE(read) << x::fmt_open_error(read.error());
        EXPECT_EQ(read->warnings.texts, std::vector<std::string>{});
        const auto& validations = read->workbook.sheet(0).validations;
        ASSERT_EQ(validations.size(), 1u);
        EXPECT_EQ(validations[0].f1, c.f1);
        EXPECT_EQ(validations[0].quoted_list.has_value(), c.quoted);
        auto bytes = write_xlsx_workbook(read->workbook);
        ASSERT_TRUE(bytes) << bytes.error().cause;
        EXPECT_NE(zip_entry(*bytes, "xl/worksheets/sheet1.xml").find(c.written), std::string::npos);
        auto json = write_workbook_json(read->workbook);
        ASSERT_TRUE(json);
        auto again = read_workbook_json(*json);
        ASSERT_TRUE(again) << again.error().message;
        auto via_json = write_xlsx_workbook(*again);
        ASSERT_TRUE(via_json) << via_json.error().cause;
        EXPECT_NE(zip_entry(*via_json, "xl/worksheets/sheet1.xml").find(c.written), std::string::npos);
    }

    // An edited list is written as the model has it, and reads back so.
    auto read = read_xlsx_workbook(book(sheet_part(kept)));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    read->workbook.sheet_mut(0)->validations[0].f1 = "\"x,y\"";
    auto bytes = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    const std::string part = zip_entry(*bytes, "xl/worksheets/sheet1.xml");
    EXPECT_NE(part.find(open + "<formula1>\"x,y\"</formula1></dataValidation>"), std::string::npos) << part;
    EXPECT_EQ(part.find("AlternateContent"), std::string::npos);
    auto back = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(back) << x::fmt_open_error(back.error());
    EXPECT_FALSE(back->workbook.sheet(0).validations[0].quoted_list);
}

// A text longer than a cell holds is cut to 32,767 characters; a shared
// string is cut once, and every cell that uses it shares that one cut text
// (a copy per cell of a megabyte string took gigabytes), as an inline
// string is cut in its own cell.
TEST(XlsxWorkbook, CutsALongSharedStringOnceForAllItsCells) {
    const std::string long_text(40'000, 'x');
    std::string rows;
    for (int r = 1; r <= 3; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\" t=\"s\"><v>0</v></c></row>";
    rows += "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>" + long_text + "</t></is></c>"
            "<c r=\"B4\" t=\"s\"><v>1</v></c></row>";
    auto read = read_xlsx_workbook(package(
        {{"_rels/.rels", kRootRels},
         {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/s.xml\"/>"
          "<Relationship Id=\"rId2\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
         {"xl/sharedStrings.xml", "<sst><si><t>" + long_text + "</t></si><si><t>short</t></si></sst>"},
         {"xl/worksheets/s.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"}}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->warnings.texts,
              std::vector<std::string>{"some cells held more than 32,767 characters; each was cut to 32,767"});
    const Sheet& s = read->workbook.sheet(0);
    const Value& first = s.cells.get(0, 0)->value;
    ASSERT_TRUE(first.is_text());
    EXPECT_EQ(first.as_text(), long_text.substr(0, 32'767));
    for (std::uint32_t r = 1; r < 3; ++r) EXPECT_EQ(s.cells.get(r, 0)->value.shared_text(), first.shared_text()) << r;
    EXPECT_EQ(s.cells.get(3, 0)->value.as_text(), long_text.substr(0, 32'767));
    EXPECT_EQ(s.cells.get(3, 1)->value.as_text(), "short");
}

TEST(XlsxWorkbook, ReadsDamagedPackagesWithWarningsOrErrors) {
    // A damaged workbook part ends the read; a missing one falls back or names the cause.
    auto bad_xml = read_xlsx_workbook(package({{"_rels/.rels", kRootRels}, {"xl/workbook.xml", "<workbook"}}));
    ASSERT_FALSE(bad_xml);
    EXPECT_EQ(bad_xml.error().kind, x::FileErrorKind::Xml);
    auto ods = read_xlsx_workbook(package({{"content.xml", "<x/>"}}));
    ASSERT_FALSE(ods);
    EXPECT_EQ(x::fmt_open_error(ods.error()), "the file is not a valid spreadsheet: this is an OpenDocument file, not XLSX");
    auto root = read_xlsx_workbook(package({{"xl/workbook.xml", "<book/>"}}));
    ASSERT_FALSE(root);
    EXPECT_EQ(root.error().cause, "unexpected root element <book> in workbook part");
    EXPECT_EQ(read_xlsx_workbook("PK\3\4garbage").error().kind, x::FileErrorKind::Zip);

    // Broken relationships and parts become warnings; the read goes on.
    auto warned = read_xlsx_workbook(package(
        {{"_rels/.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"x/officeDocument\" Target=\"xl/book.xml\"/></Relationships>"},
         {"xl/workbook.xml",
          "<workbook><sheets><sheet name=\"Gone\" r:id=\"rId9\"/><sheet name=\"Bad\" r:id=\"rId1\"/>"
          "<sheet name=\"Data\" r:id=\"rId2\"/><sheet name=\"DATA\" r:id=\"rId2\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/bad.xml\"/>"
          "<Relationship Id=\"rId2\" Type=\"x/worksheet\" Target=\"worksheets/s.xml\"/>"
          "<Relationship Id=\"rId3\" Type=\"x/styles\" Target=\"missing.xml\"/></Relationships>"},
         {"xl/worksheets/bad.xml", "<worksheet><sheetData><row>"},
         {"xl/worksheets/s.xml",
          "<worksheet><sheetData><row r=\"2000000\"><c r=\"A1\"><v>1</v></c></row>"
          "<row r=\"3\"><c r=\"ZZZZ3\"><v>1</v></c><c r=\"B3\" t=\"s\"><v>7</v></c><c r=\"C3\"><f>SUM(</f><v>2</v></c>"
          "</row></sheetData></worksheet>"}}));
    ASSERT_TRUE(warned) << x::fmt_open_error(warned.error());
    const auto& w = warned->warnings.texts;
    EXPECT_NE(std::find(w.begin(), w.end(), "sheet \"Gone\" has no part; skipped"), w.end());
    EXPECT_NE(std::find(w.begin(), w.end(), "missing part xl/missing.xml"), w.end());
    const Workbook& wb = warned->workbook;
    ASSERT_EQ(wb.sheet_count(), 3u);
    EXPECT_EQ(wb.sheet(0).name, "Bad");
    EXPECT_TRUE(wb.sheet(0).cells.empty());
    EXPECT_EQ(wb.sheet(2).name, "DATA (2)");
    // Rows past the sheet and cells past the columns are dropped and counted;
    // a cell naming a missing shared string is empty.
    EXPECT_EQ(wb.sheet(1).cells.size(), 1u);
    EXPECT_EQ(wb.sheet(1).cells.get(2, 1), nullptr);
    EXPECT_EQ(wb.sheet(1).cells.get(2, 2)->formula->text(), "SUM(");
    EXPECT_NE(std::find(w.begin(), w.end(), "some cells refer to missing shared strings"), w.end());
    EXPECT_NE(std::find(w.begin(), w.end(),
                        "sheet \"Data\": 2 cells or rows outside the 1,048,576 × 16,384 grid were dropped"),
              w.end());

    auto none = read_xlsx_workbook(package({{"xl/workbook.xml", "<workbook/>"}}));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->workbook.sheet(0).name, "Sheet1");
    EXPECT_EQ(none->warnings.texts, std::vector<std::string>{"the workbook has no worksheets; added an empty sheet"});
}

// Sheets of one name in any case: each later one takes the next free
// " (k)" of its name, the numbering of a name going on where it stopped.
TEST(XlsxWorkbook, SheetsOfOneNameTakeTheNextFreeNumber) {
    std::string sheets;
    for (const char* name : {"Data", "data", "Data (2)", "DATA", "Other", "data"})
        sheets += "<sheet name=\"" + std::string(name) + "\" r:id=\"rId1\"/>";
    auto read = read_xlsx_workbook(package(
        {{"_rels/.rels", kRootRels},
         {"xl/workbook.xml", "<workbook><sheets>" + sheets + "</sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/q.xml\"/></Relationships>"},
         {"xl/worksheets/q.xml", "<worksheet><sheetData/></worksheet>"}}));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    std::vector<std::string> names;
    for (const SharedSheet& sheet : read->workbook.sheets) names.push_back(sheet->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Data", "data (2)", "Data (2) (2)", "DATA (3)", "Other", "data (4)"}));
}

// A sheet name the model cannot hold (a character no sheet name may have, or
// more than 31 characters, or the name a renamed sheet took) is renamed as it
// is read, with a warning, and the file's formulas, defined names and rules
// follow every renamed sheet at once.
TEST(XlsxWorkbook, RenamedSheetsKeepWhatReferredToThem) {
    const std::string long_name(40, 'L');
    auto read = read_xlsx_workbook(package(
        {{"_rels/.rels", kRootRels},
         {"xl/workbook.xml",
          "<workbook><sheets><sheet name=\"Q1/Q2\" r:id=\"rId1\"/><sheet name=\"" + long_name +
              "\" r:id=\"rId1\"/><sheet name=\"Data\" r:id=\"rId2\"/><sheet name=\"Q1Q2\" r:id=\"rId1\"/></sheets>"
              "<definedNames><definedName name=\"Totals\">'Q1/Q2'!$A$1:$A$2</definedName>"
              "<definedName name=\"Local\" localSheetId=\"2\">'Q1/Q2'!$A$2</definedName></definedNames></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/q.xml\"/>"
          "<Relationship Id=\"rId2\" Type=\"x/worksheet\" Target=\"worksheets/d.xml\"/></Relationships>"},
         {"xl/worksheets/q.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>3</v></c></row>"
                                 "<row r=\"2\"><c r=\"A2\"><v>4</v></c></row></sheetData></worksheet>"},
         {"xl/worksheets/d.xml",
          "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><f>'Q1/Q2'!A1*2</f><v>6</v></c>"
          "<c r=\"B1\"><f>SUM(" + long_name + "!A1:A2)</f><v>7</v></c><c r=\"C1\"><f>Q1Q2!A2</f><v>4</v></c></row>"
          "</sheetData><conditionalFormatting sqref=\"A1\"><cfRule type=\"expression\" priority=\"1\">"
          "<formula>'Q1/Q2'!$A$1&gt;2</formula></cfRule></conditionalFormatting>"
          "<dataValidations count=\"1\"><dataValidation type=\"list\" sqref=\"D1\"><formula1>'Q1/Q2'!$A$1:$A$2</formula1>"
          "</dataValidation></dataValidations></worksheet>"}}));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    const Workbook& wb = read->workbook;
    ASSERT_EQ(wb.sheet_count(), 4u);
    const std::string cut(31, 'L');
    EXPECT_EQ(wb.sheet(0).name, "Q1Q2");
    EXPECT_EQ(wb.sheet(1).name, cut);
    EXPECT_EQ(wb.sheet(3).name, "Q1Q2 (2)");
    const auto& w = read->warnings.texts;
    for (const std::string& text :
         {std::string("sheet \"Q1/Q2\" was renamed \"Q1Q2\": a sheet name cannot hold * / : ? [ \\ ]"),
          "sheet \"" + long_name + "\" was renamed \"" + cut + "\": a sheet name holds at most 31 characters",
          std::string("sheet \"Q1Q2\" was renamed \"Q1Q2 (2)\": another sheet has that name")})
        EXPECT_NE(std::find(w.begin(), w.end(), text), w.end()) << text;
    const Sheet& data = wb.sheet(2);
    EXPECT_EQ(data.cells.get(0, 0)->formula->text(), "Q1Q2!A1*2");
    EXPECT_EQ(data.cells.get(0, 1)->formula->text(), "SUM(" + cut + "!A1:A2)");
    EXPECT_EQ(data.cells.get(0, 2)->formula->text(), "'Q1Q2 (2)'!A2");  // the sheet the file named so
    ASSERT_EQ(wb.names.size(), 2u);
    EXPECT_EQ(wb.names[0].formula, "Q1Q2!$A$1:$A$2");
    EXPECT_EQ(wb.names[1].formula, "Q1Q2!$A$2");
    ASSERT_EQ(data.cond_formats.size(), 1u);
    EXPECT_EQ(data.cond_formats[0].rule.formula, "Q1Q2!$A$1>2");
    ASSERT_EQ(data.validations.size(), 1u);
    EXPECT_EQ(data.validations[0].f1, "=Q1Q2!$A$1:$A$2");
}

// A sheet prints one area: of a print area of several ranges the first is
// kept and the sheet named in a warning, once; print titles, rows and
// columns, are two ranges by design; a comma inside a quoted sheet name
// parts no ranges.
TEST(XlsxWorkbook, PrintAreaOfSeveralRangesKeepsTheFirst) {
    const auto area = [](std::string_view text) {
        return "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">" + std::string(text) + "</definedName>";
    };
    struct Case {
        const char* what;
        std::string sheet, names;
        std::optional<RangeRef> print_area;
        bool warned;
    };
    const RangeRef a1_b5{{0, 0}, {4, 1}};
    const Case cases[] = {
        {"one range", "S", area("S!$A$1:$B$5"), a1_b5, false},
        {"two ranges", "S", area("S!$A$1:$B$5,S!$D$1:$E$5"), a1_b5, true},
        {"two names of two ranges", "S", area("S!$A$1:$B$5,S!$D$1:$E$5") + area("S!$A$1:$B$5,S!$G$1:$H$5"), a1_b5, true},
        {"print titles", "S",
         "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">S!$A:$B,S!$1:$2</definedName>", std::nullopt,
         false},
        {"a comma in the sheet's name", "Q1, 2024", area("'Q1, 2024'!$A$1:$B$5"), a1_b5, false},
        {"two ranges of such a sheet", "Q1, 2024", area("'Q1, 2024'!$A$1:$B$5,'Q1, 2024'!$D$1:$E$5"), a1_b5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto read = read_xlsx_workbook(package(
            {{"_rels/.rels", kRootRels},
             {"xl/workbook.xml", "<workbook><sheets><sheet name=\"" + c.sheet + "\" r:id=\"rId1\"/></sheets><definedNames>" +
                                     c.names + "</definedNames></workbook>"},
             {"xl/_rels/workbook.xml.rels",
              "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/s.xml\"/></Relationships>"},
             {"xl/worksheets/s.xml", "<worksheet><sheetData/></worksheet>"}}));
        ASSERT_TRUE(read) << x::fmt_open_error(read.error());
        std::vector<std::string> warnings;
        if (c.warned) warnings.push_back("sheet \"" + c.sheet + "\": print ranges after the first were skipped");
        EXPECT_EQ(read->warnings.texts, warnings);
        const PrintSettings& print = read->workbook.sheet(0).print;
        EXPECT_EQ(print.print_area, c.print_area);
        if (!c.print_area) {
            EXPECT_EQ(print.title_cols, (std::pair<std::uint32_t, std::uint32_t>{0, 1}));
            EXPECT_EQ(print.title_rows, (std::pair<std::uint32_t, std::uint32_t>{0, 1}));
        }
    }
}

// A name scoped to a sheet is written with that sheet in its references, as
// it means in the model and as every reader then takes it; a workbook name
// keeps meaning the sheet it is used on.
TEST(XlsxWorkbook, SheetScopedNamesAreWrittenWithTheirSheet) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Rates 2"));
    wb.names.push_back(DefinedName{"Rate", 1u, "=A1", "", false});
    wb.names.push_back(DefinedName{"Span", 1u, "=SUM($A$1:B2)+Sheet1!C3", "", false});
    wb.names.push_back(DefinedName{"Here", std::nullopt, "=A1", "", false});
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    const std::string part = zip_entry(*bytes, "xl/workbook.xml");
    for (const char* written : {"<definedName name=\"Rate\" localSheetId=\"1\">'Rates 2'!A1</definedName>",
                                "<definedName name=\"Span\" localSheetId=\"1\">SUM('Rates 2'!$A$1:B2)+Sheet1!C3</definedName>",
                                "<definedName name=\"Here\">A1</definedName>"})
        EXPECT_NE(part.find(written), std::string::npos) << written << " in " << part;
}

// A name is written once per scope, the first of those that differ only in
// case; the same name in another scope is another name.
TEST(XlsxWorkbook, RepeatedNamesAreWrittenOncePerScope) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Two"));
    wb.names.push_back(DefinedName{"Rate", std::nullopt, "=1", "", false});
    wb.names.push_back(DefinedName{"RATE", std::nullopt, "=2", "", false});
    wb.names.push_back(DefinedName{"rate", 1u, "=3", "", false});
    wb.names.push_back(DefinedName{"Rate", 1u, "=4", "", false});
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    const std::string part = zip_entry(*bytes, "xl/workbook.xml");
    EXPECT_NE(part.find("<definedName name=\"Rate\">1</definedName>"), std::string::npos) << part;
    EXPECT_NE(part.find("<definedName name=\"rate\" localSheetId=\"1\">3</definedName>"), std::string::npos) << part;
    EXPECT_EQ(part.find(">2<"), std::string::npos) << part;
    EXPECT_EQ(part.find(">4<"), std::string::npos) << part;
}

// Cells given right to left, twice at one place or with a place in another
// row read as in order, the last at a place winning; shared formulas whose
// followers come right to left, read whole or in pieces (the followers then
// waiting for a master read on another piece), find their masters.
TEST(XlsxWorkbook, CellsOutOfColumnOrderReadAsInOrder) {
    const std::string bytes = package(
        {{"_rels/.rels", kRootRels},
         {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/s.xml\"/></Relationships>"},
         {"xl/worksheets/s.xml",
          "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c>"
          "<c r=\"B1\"><f t=\"shared\" ref=\"B1:D3\" si=\"0\">A1*2</f><v>2</v></c></row>"
          "<row r=\"2\"><c r=\"E2\"><v>5</v></c><c r=\"C2\"><v>3</v></c><c r=\"A4\"><v>9</v></c>"
          "<c r=\"C2\"><v>4</v></c><c r=\"A2\"><v>1</v></c></row>"
          "<row r=\"3\"><c r=\"D3\"><f t=\"shared\" si=\"0\"/><v>0</v></c><c r=\"C3\"><f t=\"shared\" si=\"0\"/><v>0</v></c>"
          "<c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>0</v></c></row>"
          // Rows given again: a follower between a row's cells, cells before,
          // between and past those stored, a place given twice (the last wins).
          "<row r=\"2\"><c r=\"D2\"><f t=\"shared\" si=\"0\"/><v>0</v></c></row>"
          "<row r=\"5\"><c r=\"C5\"><v>30</v></c></row>"
          "<row r=\"5\"><c r=\"A5\"><v>10</v></c><c r=\"E5\"><v>50</v></c></row>"
          "<row r=\"5\"><c r=\"F5\"><v>60</v></c></row>"
          "<row r=\"5\"><c r=\"C5\"><v>31</v></c><c r=\"B5\"><v>20</v></c></row>"
          "</sheetData></worksheet>"}});
    XlsxReadLimits in_pieces;
    in_pieces.rows_in_pieces_from_bytes = 0;
    in_pieces.row_pieces = 3;
    XlsxReadLimits on_a_thread;
    on_a_thread.rows_on_a_thread_from_bytes = 0;
    for (const XlsxReadLimits& limits : {XlsxReadLimits{}, in_pieces, on_a_thread}) {
        auto read = read_xlsx_workbook(bytes, limits);
        ASSERT_TRUE(read) << x::fmt_open_error(read.error());
        const Sheet& sheet = read->workbook.sheet(0);
        EXPECT_EQ(sheet.cells.size(), 15u);
        std::vector<std::uint32_t> row5;
        sheet.cells.for_each_in_row(4, 0, kLastCol, [&](std::uint32_t col, const Cell&) { row5.push_back(col); });
        EXPECT_EQ(row5, (std::vector<std::uint32_t>{0, 1, 2, 4, 5}));
        for (const auto& [row, col, number] : {std::tuple{1u, 0u, 1.0}, {1u, 2u, 4.0}, {1u, 4u, 5.0}, {3u, 0u, 9.0},
                                               {4u, 0u, 10.0}, {4u, 1u, 20.0}, {4u, 2u, 31.0}, {4u, 4u, 50.0},
                                               {4u, 5u, 60.0}}) {
            const Cell* cell = sheet.cells.get(row, col);
            ASSERT_NE(cell, nullptr) << row << "," << col;
            EXPECT_EQ(cell->value.as_number(), number) << row << "," << col;
        }
        for (const auto& [col, text] : {std::pair{1u, "A3*2"}, {2u, "B3*2"}, {3u, "C3*2"}}) {
            const Cell* cell = sheet.cells.get(2, col);
            ASSERT_TRUE(cell != nullptr && cell->formula) << col;
            EXPECT_EQ(cell->formula->text(), text);
        }
        const Cell* follower = sheet.cells.get(1, 3);
        ASSERT_TRUE(follower != nullptr && follower->formula);
        EXPECT_EQ(follower->formula->text(), "C2*2");
    }
}

// Formulas written before dynamic arrays (no cm mark) intersect a range or
// array where they take one value: read, they hold that "@"; written, they
// go back as they came, without the dynamic-array mark, so other programs
// compute what the file's program did. A formula with the mark stays one.
TEST(XlsxWorkbook, FormulasWithoutTheDynamicArrayMarkKeepTheirLegacyMeaning) {
    auto read = read_xlsx_workbook(one_sheet_package(
          "<row r=\"7\"><c r=\"C7\"><v>1</v></c><c r=\"G7\"><v>10</v></c><c r=\"H7\"><v>20</v></c>"
          "<c r=\"I7\"><v>30</v></c><c r=\"J7\"><v>40</v></c></row>"
          "<row r=\"9\"><c r=\"C9\" t=\"e\"><f>SUM(A1:A5*B1:B5)</f><v>#VALUE!</v></c>"
          "<c r=\"D9\" t=\"b\"><f>ISERR({1,2,3})</f><v>0</v></c><c r=\"E9\"><f>C7+1</f><v>2</v></c>"
          "<c r=\"F9\"><f>SUM(G7:J7)</f><v>100</v></c></row>"
          "<row r=\"10\"><c r=\"H10\"><f>C7+G7:J7</f><v>21</v></c>"
          "<c r=\"K10\" cm=\"1\"><f t=\"array\" ref=\"K10:N10\">G7:J7*2</f><v>20</v></c></row>"
          "<row r=\"11\"><c r=\"H11\"><f t=\"shared\" ref=\"H11:I11\" si=\"0\">G7:J7*2</f><v>40</v></c>"
          "<c r=\"I11\"><f t=\"shared\" si=\"0\"/><v>60</v></c></row>"));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    const Sheet& sheet = read->workbook.sheet(0);
    const struct {
        std::uint32_t row, col;
        const char* model;  // as the model holds it
        const char* file;   // as it is written back
    } cases[] = {
        {9, 7, "C7+@G7:J7", "<f>C7+G7:J7</f>"},
        {8, 2, "SUM(@A1:A5*@B1:B5)", "<f>SUM(A1:A5*B1:B5)</f>"},
        {8, 3, "ISERR(@{1,2,3})", "<f>ISERR({1,2,3})</f>"},
        {8, 4, "C7+1", "<f>C7+1</f>"},
        {8, 5, "SUM(G7:J7)", "<f>SUM(G7:J7)</f>"},
        {10, 7, "@G7:J7*2", "<f>G7:J7*2</f>"},
        {10, 8, "@H7:K7*2", "<f>H7:K7*2</f>"},
        {9, 10, "G7:J7*2", "<c r=\"K10\" cm=\"1\"><f t=\"array\" ref=\"K10"},
    };
    auto bytes = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    auto entries = formats::opc::read_zip(*bytes);
    ASSERT_TRUE(entries);
    std::string part;
    for (const auto& e : *entries)
        if (e.name == "xl/worksheets/sheet1.xml") part = e.data;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        const Cell* cell = sheet.cells.get(c.row, c.col);
        ASSERT_TRUE(cell && cell->formula);
        EXPECT_EQ(cell->formula->text(), c.model);
        EXPECT_NE(part.find(c.file), std::string::npos) << part;
    }
    // Only the cell that had the mark has it.
    EXPECT_EQ(part.find("cm=\"1\"", part.find("cm=\"1\"") + 1), std::string::npos);

    // Kept as text on the way (a JSON workbook holds no mark): the "@"s are
    // those the formulas imply, so they go back as the same formulas, not as
    // dynamic arrays of "@" calls that a reader without them cannot compute.
    auto json = write_workbook_json(read->workbook);
    ASSERT_TRUE(json);
    auto again = read_workbook_json(*json);
    ASSERT_TRUE(again) << again.error().message;
    auto rewritten = write_xlsx_workbook(*again);
    ASSERT_TRUE(rewritten) << rewritten.error().cause;
    const std::string second = zip_entry(*rewritten, "xl/worksheets/sheet1.xml");
    for (const auto& c : cases) EXPECT_NE(second.find(c.file), std::string::npos) << c.model << " in " << second;
    EXPECT_EQ(second.find("SINGLE"), std::string::npos);
    EXPECT_EQ(second.find("cm=\"1\"", second.find("cm=\"1\"") + 1), std::string::npos);
}

// The package written from `wb`, its first sheet's part checked to hold
// each of `written`.
std::string written_holding(const Workbook& wb, std::initializer_list<const char*> written) {
    auto bytes = write_xlsx_workbook(wb);
    EXPECT_TRUE(bytes) << bytes.error().cause;
    if (!bytes) return {};
    const std::string part = zip_entry(*bytes, "xl/worksheets/sheet1.xml");
    for (const char* text : written) EXPECT_NE(part.find(text), std::string::npos) << text << " in " << part;
    return std::move(*bytes);
}

// A dynamic array as Excel saves it: the anchor's formula over the range it
// spilled, the spilled cells as plain values. Read and written again
// without a calculation (a conversion, a linked chart's read) the book
// shows and keeps those values, the anchor's range and its mark; a spilled
// cell's own format stays with its place.
TEST(XlsxWorkbook, DynamicArraysKeepTheirSpilledValuesUntilCalculated) {
    auto read = read_xlsx_workbook(package(
        {{"_rels/.rels", kRootRels},
         {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/s.xml\"/>"
          "<Relationship Id=\"rId2\" Type=\"x/styles\" Target=\"styles.xml\"/></Relationships>"},
         {"xl/styles.xml",
          "<styleSheet><fonts count=\"1\"><font><sz val=\"11\"/></font></fonts><cellXfs count=\"2\"><xf/>"
          "<xf numFmtId=\"10\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>"},
         {"xl/worksheets/s.xml",
          "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" cm=\"1\"><f t=\"array\" ref=\"A1:B3\">_xlfn.SEQUENCE(3,2)</f>"
          "<v>1</v></c><c r=\"B1\"><v>2</v></c><c r=\"D1\"><f>SUM(A3:A1)</f><v>9</v></c></row>"
          "<row r=\"2\"><c r=\"A2\"><v>3</v></c><c r=\"B2\" s=\"1\"><v>4</v></c></row>"
          "<row r=\"3\"><c r=\"A3\"><v>5</v></c><c r=\"B3\"><v>6</v></c></row></sheetData></worksheet>"}}));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    const Sheet& sheet = read->workbook.sheet(0);
    const auto shown = [&](std::uint32_t row, std::uint32_t col) {
        const Value v = cell_value_at(sheet, row, col);
        return v.is_number() ? v.as_number() : -1.0;
    };
    EXPECT_EQ(shown(2, 1), 6.0);
    EXPECT_EQ(shown(1, 1), 4.0);
    EXPECT_EQ(sheet.cells.get(2, 1), nullptr);  // a spilled value, not a constant of its own
    EXPECT_EQ(sheet.cells.get(0, 3)->formula->text(), "SUM(A1:A3)");

    const std::string bytes = written_holding(read->workbook, {
        "<c r=\"A1\" cm=\"1\"><f t=\"array\" ref=\"A1:B3\">_xlfn.SEQUENCE(3,2)</f><v>1</v></c><c r=\"B1\"><v>2</v></c>",
        "<c r=\"A2\"><v>3</v></c><c r=\"B2\" s=\"1\"><v>4</v></c>",
        "<c r=\"A3\"><v>5</v></c><c r=\"B3\"><v>6</v></c>",
        "<f>SUM(A1:A3)</f>",
    });
    EXPECT_NE(zip_entry(bytes, "xl/metadata.xml").find("XLDAPR"), std::string::npos);
}

// The kept spilled values count against the read's cell budget: past it
// they are left to the calculation, with a warning, and none stays behind
// as a constant that would block the array's spill.
TEST(XlsxWorkbook, SpilledValuesPastTheCellBudgetAreLeftToTheCalculation) {
    std::string rows = "<row r=\"1\"><c r=\"A1\" cm=\"1\"><f t=\"array\" ref=\"A1:A4000\">_xlfn.SEQUENCE(4000)</f><v>1</v></c></row>";
    for (int r = 2; r <= 4000; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" + std::to_string(r) + "</v></c></row>";
    const std::string bytes = package(
        {{"_rels/.rels", kRootRels},
         {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/s.xml\"/></Relationships>"},
         {"xl/worksheets/s.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"}});
    auto whole = read_xlsx_workbook(bytes);
    ASSERT_TRUE(whole) << x::fmt_open_error(whole.error());
    EXPECT_EQ(whole->workbook.sheet(0).spilled.size(), 3999u);
    EXPECT_TRUE(whole->warnings.texts.empty());

    XlsxReadLimits limits;
    limits.max_cell_bytes = 300'000;
    auto bounded = read_xlsx_workbook(bytes, limits);
    ASSERT_TRUE(bounded) << x::fmt_open_error(bounded.error());
    const Sheet& sheet = bounded->workbook.sheet(0);
    EXPECT_LT(sheet.spilled.size(), 3999u);
    EXPECT_EQ(sheet.cells.size(), 1u);
    EXPECT_EQ(bounded->warnings.texts,
              (std::vector<std::string>{"sheet \"S\": some spilled values of dynamic arrays were too many to keep; they "
                                        "show again once the workbook is calculated"}));
}

// Functions this program does not know, as a newer spreadsheet writes them
// (prefixed, or a workbook's own macro function): their names are kept and
// written back as the file spelled them, the prefix hidden only where a
// formula is edited. Opened (a full calculation, as a conversion makes),
// each keeps the value its cell stored and a dynamic array the values it
// spilled, which its readers read; once what it reads changes it is
// #NAME?, as a program without the function shows it.
TEST(XlsxWorkbook, UnknownFunctionsKeepTheirNamesValuesAndSpills) {
    auto read = read_xlsx_workbook(one_sheet_package(
          "<row r=\"1\"><c r=\"A1\"><f>_xlfn.FUTUREFN(3)</f><v>7</v></c>"
          "<c r=\"B1\"><f>SUM(_xlfn._xlws.NEWFN(C1),_xlfn.XLOOKUP(1,C1,C1))</f><v>8</v></c><c r=\"C1\"><v>1</v></c>"
          "<c r=\"D1\"><f>OLDMACRO(1)</f><v>9</v></c></row>"
          "<row r=\"3\"><c r=\"A3\" cm=\"1\"><f t=\"array\" ref=\"A3:B4\">_xlfn.FUTUREARRAY(C1)</f><v>1</v></c>"
          "<c r=\"B3\"><v>2</v></c><c r=\"D3\"><f>SUM(_xlfn.ANCHORARRAY(A3))</f><v>10</v></c></row>"
          "<row r=\"4\"><c r=\"A4\"><v>3</v></c><c r=\"B4\"><v>4</v></c></row>"));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    Engine engine = cmdtest::engine_with(std::move(read->workbook));
    const Sheet& sheet = engine.active_document()->workbook->sheet(0);
    const auto text_at = [&](const char* a1) {
        const CellRef at = *parse_cell_ref(a1);
        const Cell* cell = engine.active_document()->workbook->sheet(0).cells.get(at.row, at.col);
        return cell != nullptr && cell->formula ? cell->formula->text() : "(none)";
    };
    const auto shown = [&](const char* a1) {
        const CellRef at = *parse_cell_ref(a1);
        return value_display_text(cmdtest::value_at(engine, 0, at.row, at.col));
    };
    EXPECT_EQ(text_at("A1"), "_xlfn.FUTUREFN(3)");
    EXPECT_EQ(text_at("B1"), "SUM(_xlfn._xlws.NEWFN(C1),XLOOKUP(1,C1,C1))");
    EXPECT_EQ(text_at("D1"), "OLDMACRO(1)");
    for (const auto& [a1, value] : std::vector<std::pair<const char*, const char*>>{
             {"A1", "7"}, {"B1", "8"}, {"D1", "9"}, {"A3", "1"}, {"B3", "2"}, {"A4", "3"}, {"B4", "4"}, {"D3", "10"}})
        EXPECT_EQ(shown(a1), value) << a1;
    EXPECT_EQ(sheet.spill_anchors.count(CellRef{2, 0}), 1u);

    written_holding(*engine.active_document()->workbook, {
        "<f>_xlfn.FUTUREFN(3)</f><v>7</v>",
        "<f>SUM(_xlfn._xlws.NEWFN(C1),_xlfn.XLOOKUP(1,C1,C1))</f><v>8</v>",
        "<f>OLDMACRO(1)</f><v>9</v>",
        "<c r=\"A3\" cm=\"1\"><f t=\"array\" ref=\"A3:B4\">_xlfn.FUTUREARRAY(C1)</f><v>1</v></c><c r=\"B3\"><v>2</v></c>",
        "<c r=\"A4\"><v>3</v></c><c r=\"B4\"><v>4</v></c>",
    });

    // What they read changed: nothing here can compute them.
    ASSERT_TRUE(cmdtest::run(engine, "range.setValues", R"({"range":"C1","values":[[5]]})").ok());
    for (const char* a1 : {"B1", "A3"}) EXPECT_EQ(shown(a1), "#NAME?") << a1;
    EXPECT_EQ(shown("B4"), "");
    EXPECT_EQ(shown("A1"), "7");
}

// An array formula of the time before dynamic arrays over a function this
// program does not know keeps every cell's value as the file caches it
// through the open's calculation, a save and the next open.
TEST(XlsxWorkbook, LegacyArrayOfAnUnknownFunctionKeepsEveryCellsValue) {
    auto read = read_xlsx_workbook(one_sheet_package(
        "<row r=\"1\"><c r=\"A1\"><f t=\"array\" ref=\"A1:A3\">OLDARRAY(B1)</f><v>4</v></c><c r=\"B1\"><v>1</v></c>"
        "</row><row r=\"2\"><c r=\"A2\"><v>5</v></c></row><row r=\"3\"><c r=\"A3\" t=\"str\"><v>six</v></c></row>"));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    Workbook wb = std::move(read->workbook);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        Engine engine = cmdtest::engine_with(std::move(wb));
        for (const auto& [row, value] : std::vector<std::pair<std::uint32_t, const char*>>{{0, "4"}, {1, "5"}, {2, "six"}})
            EXPECT_EQ(value_display_text(cmdtest::value_at(engine, 0, row, 0)), value) << row;
        const Workbook& shown = *engine.active_document()->workbook;
        written_holding(shown, {"<c r=\"A1\"><f t=\"array\" ref=\"A1:A3\">OLDARRAY(B1)</f><v>4</v></c>",
                                "<c r=\"A2\"><v>5</v></c>", "<c r=\"A3\" t=\"s\"><v>0</v></c>"});
        auto saved = write_xlsx_workbook(shown);
        ASSERT_TRUE(saved) << x::fmt_open_error(saved.error());
        auto again = read_xlsx_workbook(*saved);
        ASSERT_TRUE(again) << x::fmt_open_error(again.error());
        wb = std::move(again->workbook);
    }
}

// Saved as the program's own book and opened again, a dynamic array and an
// array formula of the time before them over functions unknown here keep
// every cell's value as the package cached it, shown and in the next save.
TEST(XlsxWorkbook, SpilledValuesOfUnknownFunctionsKeepThroughTheOwnBookFile) {
    auto read = read_xlsx_workbook(one_sheet_package(
        "<row r=\"1\"><c r=\"A1\"><f t=\"array\" ref=\"A1:A3\">OLDARRAY(B1)</f><v>4</v></c><c r=\"B1\"><v>1</v></c>"
        "<c r=\"C1\" cm=\"1\"><f t=\"array\" ref=\"C1:D2\">_xlfn.FUTUREARRAY(B1)</f><v>10</v></c>"
        "<c r=\"D1\" t=\"str\"><v>eleven</v></c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>5</v></c><c r=\"C2\"><v>12</v></c><c r=\"D2\" t=\"b\"><v>1</v></c></row>"
        "<row r=\"3\"><c r=\"A3\" t=\"str\"><v>six</v></c></row>"));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    auto json = write_workbook_json(read->workbook);
    ASSERT_TRUE(json.ok()) << json.error().message;
    auto reopened = read_workbook_json(*json);
    ASSERT_TRUE(reopened.ok()) << reopened.error().text();
    Engine engine = cmdtest::engine_with(std::move(*reopened));
    for (const auto& [a1, value] : std::vector<std::pair<const char*, const char*>>{
             {"A1", "4"}, {"A2", "5"}, {"A3", "six"}, {"C1", "10"}, {"D1", "eleven"}, {"C2", "12"}, {"D2", "TRUE"}}) {
        const CellRef at = *parse_cell_ref(a1);
        EXPECT_EQ(value_display_text(cmdtest::value_at(engine, 0, at.row, at.col)), value) << a1;
    }
    written_holding(*engine.active_document()->workbook,
                    {"<c r=\"A1\"><f t=\"array\" ref=\"A1:A3\">OLDARRAY(B1)</f><v>4</v></c>", "<c r=\"A2\"><v>5</v></c>",
                     "<c r=\"C1\" cm=\"1\"><f t=\"array\" ref=\"C1:D2\">_xlfn.FUTUREARRAY(B1)</f><v>10</v></c>",
                     "<c r=\"C2\"><v>12</v></c>", "<c r=\"D2\" t=\"b\"><v>1</v></c>"});
}

// Many sheets naming one small worksheet part: the sheets are bounded, and
// the part counts once per sheet that names it, so neither costs more work
// than the package could hold; both are refused before any sheet is read. A
// workbook with more sheets than the reader takes is not saved as .xlsx.
TEST(XlsxWorkbook, BoundsTheSheetsAndTheWorkTheirPartsCost) {
    auto sheets_naming_one_part = [](std::size_t count, std::size_t part_bytes) {
        std::string list;
        for (std::size_t i = 0; i < count; ++i) list += "<sheet name=\"S" + std::to_string(i) + "\" r:id=\"rId1\"/>";
        return package({{"_rels/.rels", kRootRels},
                        {"xl/workbook.xml", "<workbook><sheets>" + list + "</sheets></workbook>"},
                        {"xl/_rels/workbook.xml.rels",
                         "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/s.xml\"/>"
                         "</Relationships>"},
                        {"xl/worksheets/s.xml", "<worksheet><sheetData/></worksheet>" + std::string(part_bytes, ' ')}});
    };
    auto many = read_xlsx_workbook(sheets_naming_one_part(20000, 0));
    ASSERT_FALSE(many);
    EXPECT_EQ(many.error().kind, x::FileErrorKind::TooLarge);
    EXPECT_EQ(many.error().cause, "the workbook lists 20000 sheets, more than 10000");
    // 9,000 sheets x 120,000 bytes: 1.08 GB of parts from a 120 KB part.
    auto heavy = read_xlsx_workbook(sheets_naming_one_part(9000, 120000));
    ASSERT_FALSE(heavy);
    EXPECT_EQ(heavy.error().kind, x::FileErrorKind::TooLarge);
    EXPECT_NE(heavy.error().cause.find("the sheets' parts take more than 1 GiB in all"), std::string::npos);

    Workbook wide = new_workbook();
    for (std::size_t i = wide.sheet_count(); i <= kMaxWorkbookSheets; ++i) wide.push_sheet(new_sheet("S" + std::to_string(i)));
    auto saved = save_workbook_as(wide, "/tmp/wide.xlsx");
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().message, "We can't save 'wide.xlsx': it has 10001 sheets; an .xlsx workbook holds at most 10000.");
}

// The cells' memory is the read's budget: past it the read is refused
// (TooLarge) instead of running the machine out of memory. A cell of a
// shared formula (or of a text repeating an earlier one moved) refers to the
// first one, so as many formulas of their own, one per cell, cost more than
// the budget that holds them shared.
TEST(XlsxWorkbook, RefusesCellsPastTheMemoryBudget) {
    const auto book = [](bool shared) {
        std::string rows;
        for (int r = 1; r <= 12; ++r) {
            const std::string n = std::to_string(r);
            const std::string f = !shared ? "<f>B" + n + "+" + n + "</f>"
                                  : r == 1 ? "<f t=\"shared\" si=\"0\" ref=\"A1:A12\">B1+1</f>"
                                           : "<f t=\"shared\" si=\"0\"/>";
            rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\">" + f + "<v>1</v></c></row>";
        }
        return package({{"_rels/.rels", kRootRels},
                        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
                        {"xl/_rels/workbook.xml.rels",
                         "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/s.xml\"/>"
                         "</Relationships>"},
                        {"xl/worksheets/s.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"}});
    };
    constexpr std::uint64_t kBudget = 4000;
    auto fits = read_xlsx_workbook(book(true), XlsxReadLimits{kBudget});
    ASSERT_TRUE(fits) << x::fmt_open_error(fits.error());
    EXPECT_EQ(fits->workbook.sheet(0).cells.get(11, 0)->formula->text(), "B12+1");
    EXPECT_TRUE(read_xlsx_workbook(book(false)));
    auto over = read_xlsx_workbook(book(false), XlsxReadLimits{kBudget});
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().kind, x::FileErrorKind::TooLarge);
    EXPECT_EQ(over.error().cause, "its cells need more than 4000 bytes of memory, more than this program keeps for a workbook");
}

std::string zip_entry(const std::string& zip, const std::string& name) {
    auto entries = formats::opc::read_zip(zip);
    if (!entries) return "";
    for (const auto& e : *entries)
        if (e.name == name) return e.data;
    return "";
}

TEST(XlsxWorkbook, KeepsFileVersionAndCalcFeatures) {
    const std::string book =
        "<workbook xmlns=\"M\"><fileVersion appName=\"xl\" other=\"x\" codeName=\"a&amp;b\"/>"
        "<sheets><sheet name=\"S\" r:id=\"rId1\"/><sheet name=\"Chart\" r:id=\"rId2\"/></sheets>"
        "<externalReferences><externalReference r:id=\"rId3\"/></externalReferences><extLst>"
        "<ext uri=\"{11111111-4F1F-4190-BB64-5DF3571DCE5F}\"><x:other/></ext>"
        "<ext uri=\"{b58b0392-4f1f-4190-bb64-5df3571dce5f}\"><xcalcf:calcFeatures>"
        "<xcalcf:feature name=\"microsoft.com:RD\"/><xcalcf:feature/><xcalcf:feature name=\"a&lt;\"/>"
        "</xcalcf:calcFeatures></ext>"
        "<ext uri=\"{B58B0392-4F1F-4190-BB64-5DF3571DCE5F}\"><xcalcf:calcFeatures><xcalcf:feature name=\"later\"/>"
        "</xcalcf:calcFeatures></ext></extLst></workbook>";
    const char* types = "<Types><Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
    const char* rels = "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"s.xml\"/>"
                       "<Relationship Id=\"rId2\" Type=\"x/chartsheet\" Target=\"c.xml\"/></Relationships>";
    auto read = read_xlsx_workbook(package({{"[Content_Types].xml", types},
                                            {"_rels/.rels", kRootRels},
                                            {"xl/workbook.xml", book},
                                            {"xl/_rels/workbook.xml.rels", rels},
                                            {"xl/s.xml", "<worksheet/>"}}));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    ASSERT_TRUE(read->workbook.package_parts);
    EXPECT_EQ(read->warnings.texts, (std::vector<std::string>{"chart sheet \"Chart\" was dropped: xl/c.xml is missing",
                                                              "links to external workbooks were removed: one of "
                                                              "them has no part"}));
    // A copy shares the kept parts; the writer puts them where they belong.
    const Workbook copy = read->workbook;
    EXPECT_EQ(copy.package_parts, read->workbook.package_parts);
    auto bytes = write_xlsx_workbook(copy);
    ASSERT_TRUE(bytes);
    const std::string written = zip_entry(*bytes, "xl/workbook.xml");
    EXPECT_NE(written.find("<fileVersion appName=\"xl\" codeName=\"a&amp;b\"/><workbookPr"), std::string::npos) << written;
    EXPECT_NE(written.find("/><extLst><ext uri=\"{B58B0392-4F1F-4190-BB64-5DF3571DCE5F}\" "
                           "xmlns:xcalcf=\"http://schemas.microsoft.com/office/spreadsheetml/2018/calcfeatures\">"
                           "<xcalcf:calcFeatures><xcalcf:feature name=\"microsoft.com:RD\"/>"
                           "<xcalcf:feature name=\"a&lt;\"/></xcalcf:calcFeatures></ext></extLst></workbook>"),
              std::string::npos)
        << written;
    // Read again, the same fragments come back.
    auto again = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->workbook.package_parts);
    EXPECT_EQ(kept_fragment_texts(again->workbook, "ext"), kept_fragment_texts(copy, "ext"));
    EXPECT_EQ(kept_fragment_texts(again->workbook, "fileVersion"), kept_fragment_texts(copy, "fileVersion"));

    // Without content types, or from a Strict package, nothing is kept.
    auto bare = read_xlsx_workbook(package({{"_rels/.rels", kRootRels}, {"xl/workbook.xml", book}}));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->workbook.package_parts);
    std::string strict = book;
    strict.replace(strict.find("\"M\""), 3, "\"http://purl.oclc.org/ooxml/spreadsheetml/main\"");
    auto strict_read = read_xlsx_workbook(package({{"[Content_Types].xml", types}, {"_rels/.rels", kRootRels},
                                                   {"xl/workbook.xml", strict}}));
    ASSERT_TRUE(strict_read);
    EXPECT_FALSE(strict_read->workbook.package_parts);
}

TEST(XlsxWorkbook, KeepsCustomPropertiesAndCustomXmlButNothingThatHoldsCodeOrLinksOut) {
    const std::string types =
        "<Types><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Override PartName=\"/docProps/custom.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.custom-properties+xml\"/>"
        "<Override PartName=\"/customXml/itemProps1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.customXmlProperties+xml\"/>"
        "<Override PartName=\"/xl/stuff/data.bin\" ContentType=\"application/x-data\"/>"
        "<Override PartName=\"/xl/code.bin\" ContentType=\"application/vnd.ms-office.VBAPROJECT\"/></Types>";
    const std::string root_rels =
        "<Relationships><Relationship Id=\"rId1\" Type=\"x/officeDocument\" Target=\"xl/workbook.xml\"/>"
        "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "custom-properties\" Target=\"docProps/custom.xml\"/></Relationships>";
    const std::string book_rels =
        "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"s.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml\" Target=\"../customXml/item1.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml\" Target=\"../customXml/item1.xml\"/>"
        "<Relationship Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml\" Target=\"../customXml/item2.xml\"/>"
        "<Relationship Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml\" Target=\"../customXml/item3.xml\"/>"
        "<Relationship Id=\"rId6\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml\" Target=\"../customXml/item4.xml\"/></Relationships>";
    auto read = read_xlsx_workbook(package(
        {{"[Content_Types].xml", types},
         {"_rels/.rels", root_rels},
         {"docProps/custom.xml", "<Properties/>"},
         {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels", book_rels},
         {"xl/s.xml", "<worksheet/>"},
         {"customXml/item1.xml", "<item>one</item>"},
         {"customXml/_rels/item1.xml.rels",
          "<Relationships><Relationship Id=\"rId9\" Type=\"z/customXmlProps\" Target=\"itemProps1.xml\"/>"
          "<Relationship Id=\"rId3\" Type=\"z/other\" Target=\"/xl/stuff/data.bin\"/></Relationships>"},
         {"customXml/itemProps1.xml", "<props/>"},
         {"xl/stuff/data.bin", "DATA"},
         {"customXml/item2.xml", "<item/>"},
         {"customXml/_rels/item2.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"z/x\" Target=\"../xl/code.bin\"/></Relationships>"},
         {"xl/code.bin", "CODE"},
         {"customXml/item3.xml", "<item/>"},
         {"customXml/_rels/item3.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"z/x\" Target=\"http://example.com/\" "
          "TargetMode=\"External\"/></Relationships>"},
         {"customXml/item4.xml", "<item/>"},
         {"customXml/_rels/item4.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"z/table\" Target=\"../xl/t.xml\"/></Relationships>"}}));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    EXPECT_EQ(read->warnings.texts,
              (std::vector<std::string>{"customXml part customXml/item2.xml was dropped: xl/code.bin can hold code",
                                        "customXml part customXml/item3.xml was dropped: it points outside the file",
                                        "customXml part customXml/item4.xml was dropped: it refers to table"}));
    ASSERT_TRUE(read->workbook.package_parts);
    EXPECT_EQ(read->workbook.package_parts->parts.size(), 4u);  // custom.xml, item1, itemProps1, data.bin

    std::string first_save;
    for (int save = 0; save < 2; ++save) {
        auto bytes = write_xlsx_workbook(read->workbook);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(zip_entry(*bytes, "customXml/item1.xml"), "<item>one</item>");
        EXPECT_EQ(zip_entry(*bytes, "xl/stuff/kept1.bin"), "DATA");
        EXPECT_EQ(zip_entry(*bytes, "docProps/custom.xml"), "<Properties/>");
        EXPECT_EQ(zip_entry(*bytes, "customXml/item2.xml"), "");
        const std::string item_rels = zip_entry(*bytes, "customXml/_rels/item1.xml.rels");
        EXPECT_NE(item_rels.find("Id=\"rId9\" Type=\"z/customXmlProps\" Target=\"/customXml/itemProps1.xml\""),
                  std::string::npos)
            << item_rels;
        EXPECT_NE(item_rels.find("Id=\"rId3\" Type=\"z/other\" Target=\"/xl/stuff/kept1.bin\""), std::string::npos);
        const std::string types_out = zip_entry(*bytes, "[Content_Types].xml");
        EXPECT_NE(types_out.find("<Override PartName=\"/xl/stuff/kept1.bin\" ContentType=\"application/x-data\"/>"),
                  std::string::npos);
        EXPECT_EQ(types_out.find("item1.xml.rels"), std::string::npos);
        EXPECT_NE(zip_entry(*bytes, "xl/_rels/workbook.xml.rels").find("Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml\" Target=\"/customXml/item1.xml\""),
                  std::string::npos);
        EXPECT_NE(zip_entry(*bytes, "_rels/.rels").find("Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/"
                                                        "officeDocument/2006/relationships/custom-properties\" "
                                                        "Target=\"/docProps/custom.xml\""),
                  std::string::npos);
        if (save == 0) first_save = *bytes;
        else EXPECT_EQ(*bytes, first_save);  // names restart with each save
    }
    // What was written is kept again when read back.
    auto again = read_xlsx_workbook(first_save);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->warnings.texts.empty());
    ASSERT_TRUE(again->workbook.package_parts);
    EXPECT_EQ(again->workbook.package_parts->parts.size(), 4u);
}

// Saving into another folder re-bases kept relative file links; anything
// that is not a plain relative path stays as written.
TEST(XlsxWorkbook, RebasesKeptRelativeFileLinksForAnotherFolder) {
    constexpr std::string_view kLinkType =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/externalLinkPath";
    const struct {
        const char* target;
        const char* destination;
        const char* rebased;  // null: unchanged
    } cases[] = {
        {"data/x.xlsx", "/w/c/out.xlsx", "../b/data/x.xlsx"},
        {"../x.xlsx", "/w/out.xlsx", "x.xlsx"},
        {"./x.xlsx", "/w/b/sub/out.xlsx", "../x.xlsx"},
        {"x.xlsx", "/out.xlsx", "w/b/x.xlsx"},
        {"../../x.xlsx", "/w/b/out.xlsx", nullptr},  // the same folder: nothing to do
        {"../../x.xlsx", "/q/out.xlsx", "../x.xlsx"},
        {"../../../x.xlsx", "/q/out.xlsx", nullptr},  // above the root
        {"/w/x.xlsx", "/q/out.xlsx", nullptr},
        {"file:///w/x.xlsx", "/q/out.xlsx", nullptr},
        {"C:\\x.xlsx", "/q/out.xlsx", nullptr},
        {"\\\\server\\share\\x.xlsx", "/q/out.xlsx", nullptr},
        {"\\\\?\\C:\\x.xlsx", "/q/out.xlsx", nullptr},
        {"..\\x.xlsx", "/q/out.xlsx", nullptr},
        {"", "/q/out.xlsx", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " -> " + c.destination);
        Workbook wb = new_workbook();
        wb.source_dir = "/w/b";
        auto kept = std::make_shared<KeptPackageParts>();
        kept->parts.push_back({"customXml/item1.xml", "application/xml",
                               {{"rId1", std::string(kLinkType), c.target, true}}, std::make_shared<std::string>()});
        wb.package_parts = kept;
        const auto rebased = rebase_external_link_paths(wb, c.destination);
        if (c.rebased == nullptr) {
            EXPECT_FALSE(rebased);
            continue;
        }
        ASSERT_TRUE(rebased);
        EXPECT_EQ(rebased->package_parts->parts[0].relationships[0].target, c.rebased);
        EXPECT_EQ(wb.package_parts->parts[0].relationships[0].target, c.target) << "the document is not changed";
    }

    // Only external links of that type, and the sheets' kept parts too.
    Workbook wb = new_workbook();
    auto sheet_kept = std::make_shared<KeptPackageParts>();
    sheet_kept->owner_relationships = {{"rId1", std::string(kLinkType), "x.xlsx", true},
                                       {"rId2", std::string(kLinkType), "y.xlsx", false},
                                       {"rId3", "http://x/hyperlink", "z.xlsx", true}};
    wb.sheet_mut(0)->package_parts = sheet_kept;
    EXPECT_FALSE(rebase_external_link_paths(wb, "/q/out.xlsx")) << "no source folder";
    wb.source_dir = "/w";
    auto rebased = rebase_external_link_paths(wb, "/q/out.xlsx");
    ASSERT_TRUE(rebased);
    const auto& rels = rebased->sheet(0).package_parts->owner_relationships;
    EXPECT_EQ(rels[0].target, "../w/x.xlsx");
    EXPECT_EQ(rels[1].target, "y.xlsx");
    EXPECT_EQ(rels[2].target, "z.xlsx");
    EXPECT_EQ(wb.sheet(0).package_parts->owner_relationships[0].target, "x.xlsx");
}

// A book with a chart sheet between two worksheets, and on the first
// worksheet printer settings and a background picture.
std::string book_with_chart_sheet(std::string_view chart_formula) {
    const std::string types =
        "<Types><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Default Extension=\"bin\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.printerSettings\"/>"
        "<Override PartName=\"/xl/chartsheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml\"/>"
        "<Override PartName=\"/xl/drawings/drawing1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>"
        "<Override PartName=\"/xl/charts/chart1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.drawingml.chart+xml\"/>"
        "</Types>";
    const char* rels =
        "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"x/chartsheet\" Target=\"chartsheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"x/worksheet\" Target=\"worksheets/sheet2.xml\"/></Relationships>";
    const char* book =
        "<workbook xmlns=\"M\" xmlns:r=\"R\"><bookViews><workbookView activeTab=\"2\"/></bookViews><sheets>"
        "<sheet name=\"Data\" r:id=\"rId1\"/><sheet name=\"Plot\" state=\"hidden\" r:id=\"rId2\"/>"
        "<sheet name=\"More\" r:id=\"rId3\"/></sheets></workbook>";
    const char* sheet1 =
        "<worksheet xmlns=\"M\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheetData><row r=\"1\"><c r=\"A1\"><v>4</v></c></row></sheetData>"
        "<pageMargins left=\"1\" right=\"1\" top=\"1\" bottom=\"1\" header=\"0\" footer=\"0\"/>"
        "<pageSetup paperSize=\"9\" r:id=\"rId7\"/><picture r:id=\"rId8\"/></worksheet>";
    const char* sheet1_rels =
        "<Relationships><Relationship Id=\"rId7\" Type=\"x/printerSettings\" Target=\"../printerSettings/printerSettings1.bin\"/>"
        "<Relationship Id=\"rId8\" Type=\"x/image\" Target=\"../media/image1.png\"/></Relationships>";
    const char* chartsheet_rels =
        "<Relationships><Relationship Id=\"rId1\" Type=\"x/drawing\" Target=\"../drawings/drawing1.xml\"/></Relationships>";
    const char* drawing_rels =
        "<Relationships><Relationship Id=\"rId1\" Type=\"x/chart\" Target=\"../charts/chart1.xml\"/></Relationships>";
    const std::string chart = "<c:chartSpace xmlns:c=\"C\"><c:val><c:f>" + std::string(chart_formula) +
                              "</c:f></c:val></c:chartSpace>";
    return package({{"[Content_Types].xml", types},
                    {"_rels/.rels", kRootRels},
                    {"xl/workbook.xml", book},
                    {"xl/_rels/workbook.xml.rels", rels},
                    {"xl/worksheets/sheet1.xml", sheet1},
                    {"xl/worksheets/_rels/sheet1.xml.rels", sheet1_rels},
                    {"xl/worksheets/sheet2.xml", "<worksheet xmlns=\"M\"/>"},
                    {"xl/printerSettings/printerSettings1.bin", std::string("\x01\x00\xffprinter", 10)},
                    {"xl/media/image1.png", "PNGBYTES"},
                    {"xl/chartsheets/sheet1.xml", "<chartsheet xmlns=\"M\"><drawing r:id=\"rId1\"/></chartsheet>"},
                    {"xl/chartsheets/_rels/sheet1.xml.rels", chartsheet_rels},
                    {"xl/drawings/drawing1.xml", "<xdr:wsDr xmlns:xdr=\"D\"/>"},
                    {"xl/drawings/_rels/drawing1.xml.rels", drawing_rels},
                    {"xl/charts/chart1.xml", chart}});
}

TEST(XlsxWorkbook, KeepsChartSheetsPrinterSettingsAndBackgroundPictures) {
    auto read = read_xlsx_workbook(book_with_chart_sheet("'Data'!$A$1:$A$3"));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    EXPECT_TRUE(read->warnings.texts.empty()) << read->warnings.texts.front();
    ASSERT_EQ(read->workbook.sheet_count(), 2u);
    EXPECT_EQ(read->workbook.active_sheet, 1u);
    ASSERT_TRUE(read->workbook.package_parts);
    ASSERT_EQ(read->workbook.package_parts->chart_sheets.size(), 1u);
    const KeptChartSheet& chart = read->workbook.package_parts->chart_sheets[0];
    EXPECT_EQ(chart.name, "Plot");
    EXPECT_EQ(chart.position, 1u);
    EXPECT_EQ(chart.state, 1);
    ASSERT_TRUE(read->workbook.sheet(0).package_parts);
    EXPECT_FALSE(read->workbook.sheet(1).package_parts) << "a sheet without such relationships keeps nothing";

    // Saved: the chart sheet returns at its place with its parts renamed,
    // the sheet's printer settings keep their name and bytes, the picture
    // points at its image again.
    auto bytes = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(bytes);
    const std::string book = zip_entry(*bytes, "xl/workbook.xml");
    EXPECT_NE(book.find("activeTab=\"2\""), std::string::npos) << book;
    const auto data = book.find("name=\"Data\""), plot = book.find("name=\"Plot\" sheetId=\"3\" state=\"hidden\"");
    const auto more = book.find("name=\"More\"");
    ASSERT_NE(plot, std::string::npos) << book;
    EXPECT_LT(data, plot);
    EXPECT_LT(plot, more);
    // The sheets' parts are named first; the count goes on through the package.
    EXPECT_EQ(zip_entry(*bytes, "xl/media/kept1.png"), "PNGBYTES");
    EXPECT_EQ(zip_entry(*bytes, "xl/chartsheets/kept2.xml"), "<chartsheet xmlns=\"M\"><drawing r:id=\"rId1\"/></chartsheet>");
    EXPECT_NE(zip_entry(*bytes, "xl/chartsheets/_rels/kept2.xml.rels").find("Target=\"/xl/drawings/kept3.xml\""),
              std::string::npos);
    EXPECT_NE(zip_entry(*bytes, "xl/charts/kept4.xml").find("'Data'!$A$1:$A$3"), std::string::npos);
    EXPECT_EQ(zip_entry(*bytes, "xl/printerSettings/printerSettings1.bin"), std::string("\x01\x00\xffprinter", 10));
    const std::string sheet = zip_entry(*bytes, "xl/worksheets/sheet1.xml");
    const std::string sheet_rels = zip_entry(*bytes, "xl/worksheets/_rels/sheet1.xml.rels");
    const auto id_of = [&](std::string_view target) {
        const auto at = sheet_rels.find(target);
        if (at == std::string::npos) return std::string("?");
        const auto id = sheet_rels.rfind("Id=\"", at);
        return sheet_rels.substr(id + 4, sheet_rels.find('"', id + 4) - id - 4);
    };
    EXPECT_NE(sheet.find("r:id=\"" + id_of("/xl/printerSettings/printerSettings1.bin") + "\"/>"), std::string::npos)
        << sheet << sheet_rels;
    EXPECT_NE(sheet.find("<picture xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" r:id=\"" +
                         id_of("/xl/media/") + "\"/>"),
              std::string::npos)
        << sheet << sheet_rels;

    // Read back, everything is kept again; saving twice names parts alike.
    auto again = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->warnings.texts.empty()) << again->warnings.texts.front();
    ASSERT_TRUE(again->workbook.package_parts);
    EXPECT_EQ(again->workbook.package_parts->chart_sheets.size(), 1u);
    ASSERT_TRUE(again->workbook.sheet(0).package_parts);
    EXPECT_EQ(again->workbook.sheet(0).package_parts->fragments.size(), 2u);
    EXPECT_EQ(write_xlsx_workbook(read->workbook).value(), *bytes);
}

// A sheet has one background. A file with the package's own (behind the
// cells, as Excel shows a sheet's background) and a picture over the cells
// marked as the background, as a save of a book whose background was set
// here over a file's own once wrote it, keeps the package's, the other
// named in a warning; the save writes the one.
TEST(XlsxWorkbook, ASheetKeepsOneBackground) {
    auto read = read_xlsx_workbook(book_with_chart_sheet("'Data'!$A$1:$A$3"));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    Workbook wb = read->workbook;
    ASSERT_TRUE(has_kept_sheet_background(wb.sheet(0)));
    Image background;
    background.id = 5;
    const char png[] =  // a 1 x 1 PNG
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01"
        "\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\xf8\xcf\x50"
        "\x0f\x00\x03\x86\x01\x80\x5a\x34\x7d\x6b\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    background.data.assign(png, png + sizeof png - 1);
    background.mime = "image/png";
    background.alt = std::string(kSheetBackgroundAlt);
    background.anchor.width = background.anchor.height = 11;
    Image other = background;
    other.id = 6;
    other.alt = "Logo";
    other.anchor.cell = CellRef{4, 4};
    wb.sheet_mut(0)->images = {background, other};
    wb.sheet_mut(0)->stacking = {{DrawingKind::Image, 6}, {DrawingKind::Image, 5}};
    auto both = write_xlsx_workbook(wb);
    ASSERT_TRUE(both);

    auto again = read_xlsx_workbook(*both);
    ASSERT_TRUE(again) << x::fmt_open_error(again.error());
    const std::string warning = "sheet \"Data\" has two backgrounds: its own background picture was dropped, and "
                                "the picture over its cells marked as its background is kept";
    const auto& texts = again->warnings.texts;
    EXPECT_NE(std::find(texts.begin(), texts.end(), warning), texts.end()) << (texts.empty() ? "" : texts.front());
    const Sheet& sheet = again->workbook.sheet(0);
    EXPECT_FALSE(has_kept_sheet_background(sheet));
    std::vector<std::string> alts;
    for (const Image& image : sheet.images) alts.push_back(image.alt);
    std::sort(alts.begin(), alts.end());
    EXPECT_EQ(alts, (std::vector<std::string>{"Logo", std::string(kSheetBackgroundAlt)}));
    EXPECT_EQ(sheet.stacking.size(), 2u);

    auto one = write_xlsx_workbook(again->workbook);
    ASSERT_TRUE(one);
    EXPECT_EQ(zip_entry(*one, "xl/worksheets/sheet1.xml").find("<picture "), std::string::npos);
    auto last = read_xlsx_workbook(*one);
    ASSERT_TRUE(last);
    EXPECT_EQ(std::count(last->warnings.texts.begin(), last->warnings.texts.end(), warning), 0);
    EXPECT_EQ(last->workbook.sheet(0).images.size(), 2u);
    EXPECT_FALSE(has_kept_sheet_background(last->workbook.sheet(0)));
}

// A package's tables and its drawing objects are numbered apart, so after
// a read a table and a picture share an id. Nothing finds a table by its id
// (commands by name, drawing objects by kind and id, the package numbers
// its tables itself), so nothing mistakes one for the other: the picture
// deleted and undone leaves the table, the saves write both, and the JSON
// open, which gives an object of one kind an id an earlier one has a new
// one, keeps both ids.
TEST(XlsxWorkbook, ATableAndAPictureSharingAnIdStayApart) {
    Engine engine = cmdtest::engine_with_new_book();
    for (const char* step : {R"({"cell":"A1","input":"Name"})", R"({"cell":"B1","input":"Sales"})",
                             R"({"cell":"A2","input":"East"})", R"({"cell":"B2","input":"10"})"})
        ASSERT_TRUE(cmdtest::run(engine, "cell.set", step).ok());
    ASSERT_TRUE(cmdtest::run(engine, "insert.table", R"({"range":"A1:B2","name":"Sales"})").ok());
    ASSERT_TRUE(cmdtest::run(engine, "insert.picture",
                             R"({"base64":"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==","at":"D4","width":11,"height":11})")
                    .ok());
    auto read = read_xlsx_workbook(*write_xlsx_workbook(*engine.active_document()->workbook));
    ASSERT_TRUE(read);
    const Sheet& sheet = read->workbook.sheet(0);
    ASSERT_EQ(sheet.tables.size(), 1u);
    ASSERT_EQ(sheet.images.size(), 1u);
    ASSERT_EQ(sheet.tables[0].id, sheet.images[0].id) << "the two are numbered apart";
    const std::uint32_t id = sheet.images[0].id;

    Engine opened = cmdtest::engine_with(read->workbook);
    const auto book = [&]() -> const Sheet& { return opened.active_document()->workbook->sheet(0); };
    ASSERT_TRUE(cmdtest::run(opened, "object.delete", "{\"kind\":\"image\",\"id\":" + std::to_string(id) + "}").ok());
    EXPECT_TRUE(book().images.empty());
    ASSERT_EQ(book().tables.size(), 1u);
    EXPECT_EQ(book().tables[0].name, "Sales");
    ASSERT_TRUE(cmdtest::run(opened, "edit.undo").ok());
    EXPECT_EQ(book().images.size(), 1u);
    EXPECT_EQ(book().tables.size(), 1u);

    auto saved = write_xlsx_workbook(*opened.active_document()->workbook);
    ASSERT_TRUE(saved);
    EXPECT_NE(zip_entry(*saved, "xl/tables/table1.xml").find(" id=\"1\" name=\"Sales\""), std::string::npos);
    EXPECT_NE(zip_entry(*saved, "xl/drawings/drawing1.xml").find("<xdr:pic>"), std::string::npos);
    auto text = write_workbook_json(*opened.active_document()->workbook);
    ASSERT_TRUE(text);
    auto json = read_workbook_bytes("book.json", *text, false);
    ASSERT_TRUE(json);
    EXPECT_TRUE(json->warnings.empty()) << json->warnings.front();
    EXPECT_EQ(json->workbook.sheet(0).tables.at(0).id, id);
    EXPECT_EQ(json->workbook.sheet(0).images.at(0).id, id);
}

TEST(XlsxWorkbook, DropsChartSheetsThatNoLongerFit) {
    // A worksheet took the chart sheet's name, or its chart names a sheet
    // that is gone: the chart sheet and the parts only it used are left out.
    struct Case {
        const char* formula;
        const char* rename;
    };
    for (const Case c : {Case{"Data!$A$1", "PLOT"}, Case{"'Gone sheet'!$A$1", nullptr}, Case{"Gone!A1", nullptr}}) {
        SCOPED_TRACE(c.formula);
        auto read = read_xlsx_workbook(book_with_chart_sheet(c.formula));
        ASSERT_TRUE(read);
        Workbook wb = read->workbook;
        if (c.rename != nullptr) wb.sheet_mut(1)->name = c.rename;
        auto bytes = write_xlsx_workbook(wb);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(zip_entry(*bytes, "xl/workbook.xml").find("name=\"Plot\""), std::string::npos);
        auto entries = formats::opc::read_zip(*bytes);
        ASSERT_TRUE(entries);
        for (const auto& e : *entries)
            EXPECT_TRUE(e.name.find("chart") == std::string::npos && e.name.find("drawing") == std::string::npos)
                << e.name;
        EXPECT_NE(zip_entry(*bytes, "xl/printerSettings/printerSettings1.bin"), "") << "the sheet's parts stay";
    }
    // A chart naming another workbook's sheet, or only its own, stays.
    auto read = read_xlsx_workbook(book_with_chart_sheet("[1]Gone!A1+'Data'!B2"));
    ASSERT_TRUE(read);
    EXPECT_NE(zip_entry(write_xlsx_workbook(read->workbook).value(), "xl/workbook.xml").find("name=\"Plot\""),
              std::string::npos);
}

TEST(XlsxWorkbook, ReportsSheetContentItCannotKeep) {
    // A picture naming a relationship the sheet does not have, and printer
    // settings that are missing, are dropped with warnings.
    const char* sheet =
        "<worksheet xmlns=\"M\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheetData/><pageSetup r:id=\"rId1\"/><picture r:id=\"rId9\"/></worksheet>";
    const char* sheet_rels =
        "<Relationships><Relationship Id=\"rId1\" Type=\"x/printerSettings\" Target=\"../p.bin\"/>"
        "<Relationship Id=\"rId2\" Type=\"x/image\" Target=\"../i.png\"/></Relationships>";
    auto read = read_xlsx_workbook(package(
        {{"[Content_Types].xml", "<Types><Default Extension=\"bin\" ContentType=\"a/b\"/></Types>"},
         {"_rels/.rels", kRootRels},
         {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"s.xml\"/></Relationships>"},
         {"xl/s.xml", sheet},
         {"xl/_rels/s.xml.rels", sheet_rels}}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->warnings.texts,
              (std::vector<std::string>{"sheet \"S\": printer settings were dropped: p.bin is missing",
                                        "sheet \"S\": picture were dropped: it refers to a missing relationship"}));
    EXPECT_FALSE(read->workbook.sheet(0).package_parts);
}

TEST(XlsxWorkbook, WritesNotesWithTheirLegacyDrawingAndReadsThemBack) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Plain"));
    wb.push_sheet(new_sheet("Second"));
    Sheet& first = *wb.sheet_mut(0);
    first.comments[CellRef{1, 1}] = Comment{"Ann", "shown & <kept>", {}, false, false, true, {}, std::nullopt, {}, {}};
    // A note with replies (not a threaded comment) keeps them as lines of its text.
    first.comments[CellRef{0, 0}] = Comment{"Bob", "hidden", {{"Ann", "a reply"}}, false, false, false, {}, std::nullopt, {}, {}};
    wb.sheet_mut(2)->comments[CellRef{4, 2}] = Comment{"Ann", " two\nlines ", {}, false, false, false, {}, std::nullopt, {}, {}};
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);

    const std::string vml = zip_entry(*bytes, "xl/drawings/vmlDrawing1.vml");
    EXPECT_TRUE(vml.starts_with("<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" "
                                "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                                "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><o:shapelayout v:ext=\"edit\">"
                                "<o:idmap v:ext=\"edit\" data=\"1\"/></o:shapelayout><v:shapetype id=\"_x0000_t202\""));
    // A1 first (hidden), then B2 (shown), each with its own anchor and z order.
    const auto a1 = vml.find("<v:shape id=\"_x0000_s1025\" type=\"#_x0000_t202\" style=\"position:absolute;"
                             "margin-left:59.25pt;margin-top:1.5pt;width:108pt;height:59.25pt;z-index:1;"
                             "visibility:hidden\"");
    const auto b2 = vml.find("<v:shape id=\"_x0000_s1026\"");
    ASSERT_NE(a1, std::string::npos) << vml;
    ASSERT_NE(b2, std::string::npos);
    EXPECT_LT(a1, b2);
    EXPECT_NE(vml.find("<x:Anchor>1, 15, 0, 2, 3, 15, 4, 16</x:Anchor><x:AutoFill>False</x:AutoFill>"
                       "<x:Row>0</x:Row><x:Column>0</x:Column></x:ClientData>"),
              std::string::npos);
    EXPECT_NE(vml.find("z-index:2;visibility:visible"), std::string::npos);
    EXPECT_NE(vml.find("<x:Anchor>2, 15, 1, 2, 4, 15, 5, 16</x:Anchor><x:AutoFill>False</x:AutoFill>"
                       "<x:Row>1</x:Row><x:Column>1</x:Column><x:Visible/></x:ClientData></v:shape></xml>"),
              std::string::npos);
    // The next sheet with notes takes the next number; the sheet between has none.
    const std::string vml2 = zip_entry(*bytes, "xl/drawings/vmlDrawing2.vml");
    EXPECT_NE(vml2.find("data=\"2\""), std::string::npos);
    EXPECT_NE(vml2.find("_x0000_s2049"), std::string::npos);
    EXPECT_EQ(zip_entry(*bytes, "xl/worksheets/_rels/sheet2.xml.rels"), "");
    EXPECT_NE(zip_entry(*bytes, "xl/worksheets/sheet3.xml").find("<legacyDrawing r:id=\"rId2\"/></worksheet>"),
              std::string::npos);
    const std::string rels = zip_entry(*bytes, "xl/worksheets/_rels/sheet1.xml.rels");
    EXPECT_NE(rels.find("Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                        "comments\" Target=\"../comments1.xml\""),
              std::string::npos)
        << rels;
    EXPECT_NE(rels.find("Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                        "vmlDrawing\" Target=\"../drawings/vmlDrawing1.vml\""),
              std::string::npos);
    const std::string types = zip_entry(*bytes, "[Content_Types].xml");
    const std::string vml_default =
        "<Default Extension=\"vml\" ContentType=\"application/vnd.openxmlformats-officedocument.vmlDrawing\"/>";
    ASSERT_NE(types.find(vml_default), std::string::npos);
    EXPECT_EQ(types.find(vml_default, types.find(vml_default) + 1), std::string::npos);
    EXPECT_EQ(types.find("vmlDrawing1.vml"), std::string::npos);
    EXPECT_NE(zip_entry(*bytes, "xl/comments1.xml").find(
                  "<authors><author>Bob</author><author>Ann</author></authors><commentList>"
                  "<comment ref=\"A1\" authorId=\"0\"><text><r><t xml:space=\"preserve\">hidden\nAnn: a reply</t></r>"
                  "</text></comment><comment ref=\"B2\" authorId=\"1\"><text><r><t>shown &amp; &lt;kept&gt;</t></r>"),
              std::string::npos)
        << zip_entry(*bytes, "xl/comments1.xml");

    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->warnings.texts.empty());
    const auto& notes = read->workbook.sheet(0).comments;
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes.at(CellRef{1, 1}).author, "Ann");
    EXPECT_EQ(notes.at(CellRef{1, 1}).text, "shown & <kept>");
    EXPECT_TRUE(notes.at(CellRef{1, 1}).visible);
    EXPECT_EQ(notes.at(CellRef{0, 0}).text, "hidden\nAnn: a reply");
    EXPECT_FALSE(notes.at(CellRef{0, 0}).visible);
    EXPECT_EQ(read->workbook.sheet(2).comments.at(CellRef{4, 2}).text, " two\nlines ");
}

TEST(XlsxWorkbook, NotesSurviveDamagedDrawingsAndStrayEntries) {
    const char* rels =
        "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"s.xml\"/></Relationships>";
    const char* sheet_rels =
        "<Relationships><Relationship Id=\"rId1\" Type=\"x/comments\" Target=\"c.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"x/vmlDrawing\" Target=\"d.vml\"/></Relationships>";
    const char* comments =
        "<comments><authors><author>A</author></authors><commentList><comment ref=\"C3\" authorId=\"7\">"
        "<text><r><t>run </t></r><r><t>two</t></r></text></comment><comment ref=\"XFE1\" authorId=\"0\"/>"
        "<comment authorId=\"0\"/><comment ref=\"A1\" authorId=\"0\"><text><t>plain</t></text></comment>"
        "</commentList></comments>";
    for (const char* drawing : {"<xml><v:shape><x:ClientData ObjectType=\"Note\"><br></xml>",
                                "<xml><v:shape><x:ClientData ObjectType=\"Note\"><x:Row> 2 </x:Row>"
                                "<x:Column>2</x:Column><x:Visible/></x:ClientData></v:shape>"
                                "<v:shape><x:ClientData ObjectType=\"Note\"><x:Row>-1</x:Row><x:Column>0</x:Column>"
                                "<x:Visible/></x:ClientData></v:shape></xml>"}) {
        auto read = read_xlsx_workbook(package({{"_rels/.rels", kRootRels},
                                                {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/>"
                                                                    "</sheets></workbook>"},
                                                {"xl/_rels/workbook.xml.rels", rels},
                                                {"xl/s.xml", "<worksheet/>"},
                                                {"xl/_rels/s.xml.rels", sheet_rels},
                                                {"xl/c.xml", comments},
                                                {"xl/d.vml", drawing}}));
        ASSERT_TRUE(read);
        const auto& notes = read->workbook.sheet(0).comments;
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes.at(CellRef{2, 2}).text, "run two");
        EXPECT_EQ(notes.at(CellRef{2, 2}).author, "");
        EXPECT_EQ(notes.at(CellRef{0, 0}).author, "A");
        EXPECT_FALSE(notes.at(CellRef{0, 0}).visible);
        EXPECT_EQ(notes.at(CellRef{2, 2}).visible, std::string_view(drawing).find("Visible") != std::string::npos);
    }
}

std::vector<std::uint8_t> png_header(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 0x49, 0x48, 0x44, 0x52};
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
    b.resize(33, 0);
    return b;
}

TEST(XlsxCellPictures, AcceptsPngAndJpegWithinTheLimits) {
    const struct {
        std::uint32_t w, h;
        bool accepted;
    } pngs[] = {{8192, 1, true}, {8193, 1, false}, {4000, 4000, true}, {4001, 4000, false}, {0, 10, false}};
    for (const auto& c : pngs)
        EXPECT_EQ(sniff_cell_picture_image(png_header(c.w, c.h)).has_value(), c.accepted) << c.w << "x" << c.h;
    auto short_png = png_header(1, 1);
    short_png.pop_back();
    EXPECT_FALSE(sniff_cell_picture_image(short_png));
    // APP0 and DQT before a progressive frame header (height 3, width 500).
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F', 0xFF, 0xDB, 0, 3, 0,
                                            0xFF, 0xFF, 0xC2, 0, 11, 8, 0, 3, 0x01, 0xF4, 1, 1, 0x11, 0, 0xFF, 0xD9};
    EXPECT_EQ(sniff_cell_picture_image(jpeg), (std::pair<std::string, std::string>{"image/jpeg", "jpeg"}));
    const std::vector<std::uint8_t> scan_first = {0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 0xFF, 0xC0, 0, 11, 8, 0, 3, 0, 3, 1};
    EXPECT_FALSE(sniff_cell_picture_image(scan_first));
    const std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    EXPECT_FALSE(sniff_cell_picture_image(gif));
}

TEST(XlsxCellPictures, WritesSharedPicturesOnceAndReadsThemBack) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    auto red = std::make_shared<const CellPicture>(CellPicture{png_header(2, 3), "image/png", "red & <dot>"});
    auto blue = std::make_shared<const CellPicture>(CellPicture{png_header(4, 5), "image/png", ""});
    for (std::uint32_t r : {0u, 1u, 2u}) {
        s.cells.set(r, 0, Cell{Value::error(CellError::Value), nullptr, 0});
        s.cell_pictures[CellRef{r, 0}] = red;
    }
    s.cells.set(3, 1, Cell{Value::number(7), nullptr, 0});
    s.cell_pictures[CellRef{3, 0}] = blue;  // a cell that holds nothing else
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    const std::string sheet = zip_entry(*bytes, "xl/worksheets/sheet1.xml");
    for (const char* c : {"<c r=\"A1\" t=\"e\" vm=\"1\">", "<c r=\"A3\" t=\"e\" vm=\"1\">",
                          "<row r=\"4\"><c r=\"A4\" t=\"e\" vm=\"2\"><v>#VALUE!</v></c><c r=\"B4\"><v>7</v></c></row>"})
        EXPECT_NE(sheet.find(c), std::string::npos) << c << "\n" << sheet;
    EXPECT_NE(zip_entry(*bytes, "xl/media/cellImage2.png"), "");
    EXPECT_EQ(zip_entry(*bytes, "xl/media/cellImage3.png"), "");
    EXPECT_NE(zip_entry(*bytes, "xl/richData/rdrichvalue.xml")
                  .find("count=\"2\"><rv s=\"0\"><v>0</v><v>5</v><v>red &amp; &lt;dot&gt;</v></rv>"),
              std::string::npos);
    EXPECT_NE(zip_entry(*bytes, "xl/metadata.xml").find("<valueMetadata count=\"2\"><bk><rc t=\"1\" v=\"0\"/></bk>"),
              std::string::npos);

    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    EXPECT_TRUE(read->warnings.texts.empty()) << read->warnings.texts.front();
    const auto& back = read->workbook.sheet(0).cell_pictures;
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back.at(CellRef{0, 0}), back.at(CellRef{2, 0}));  // one shared picture
    EXPECT_EQ(back.at(CellRef{0, 0})->alt, "red & <dot>");
    EXPECT_EQ(back.at(CellRef{0, 0})->data, red->data);
    EXPECT_EQ(back.at(CellRef{3, 0})->data, blue->data);
    EXPECT_EQ(back.at(CellRef{3, 0})->mime, "image/png");
    EXPECT_TRUE(read->workbook.sheet(0).cells.get(3, 0)->value.is_error());

    // What the format cannot hold is refused before anything is written.
    s.cell_pictures[CellRef{5, 5}] =
        std::make_shared<const CellPicture>(CellPicture{{'G', 'I', 'F', '8'}, "image/gif", ""});
    EXPECT_EQ(write_xlsx_workbook(wb).error().cause,
              "cell pictures must be PNG/JPEG with at most 8192 pixels per side and 16 million pixels");
}

TEST(XlsxWorkbook, RefusesDeepXml) {
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "<a>";
    auto read = read_xlsx_workbook(package({{"xl/workbook.xml", "<workbook>" + deep}}));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, x::FileErrorKind::Xml);
}

}  // namespace
}  // namespace kg::sheet::io

namespace kg::sheet::io {
namespace {

std::string xlsx_data_file(const std::string& name) {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A format code as Calc spells it, and as its file stores it ("[$-409]"
// locale prefixes, backslash escapes), brought to one form.
std::string xlsx_plain_format(std::string code) {
    if (code.starts_with("[$-409]")) code.erase(0, 7);
    std::erase(code, '\\');
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

TEST(XlsxCalcFiles, OpenWithEveryValueFormulaAndFormat) {
    auto read = read_xlsx_workbook(xlsx_data_file("xlsx/calc_book.xlsx"));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    const Workbook& wb = read->workbook;
    ASSERT_EQ(wb.sheet_count(), 3u);
    EXPECT_EQ(wb.sheet(2).name, "Third sheet");
    ASSERT_EQ(wb.names.size(), 1u);
    EXPECT_EQ(wb.names[0].name, "Rate");
    EXPECT_EQ(wb.names[0].formula, "Values!$A$4");
    std::istringstream table(xlsx_data_file("xlsx/calc_book.expected.tsv"));
    std::string line;
    int rows = 0;
    while (std::getline(table, line)) {
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> f;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            f.push_back(line.substr(start, tab - start));
        f.push_back(line.substr(start));
        ASSERT_EQ(f.size(), 6u) << line;
        SCOPED_TRACE(line);
        ++rows;
        const auto sheet = sheet_index_by_name(wb, f[0]);
        ASSERT_TRUE(sheet);
        const CellRef at = *parse_cell_ref(f[1]);
        const Cell* cell = wb.sheet(*sheet).cells.get(at.row, at.col);
        ASSERT_NE(cell, nullptr);
        if (f[5] == "BOOLEAN") {  // Calc's TRUE() is a logical value in the file
            ASSERT_TRUE(cell->value.is_bool());
            EXPECT_EQ(cell->value.as_bool(), std::stod(f[3]) != 0);
        } else if (f[2] == "n") {
            ASSERT_TRUE(cell->value.is_number());
            EXPECT_EQ(cell->value.as_number(), std::stod(f[3]));
        } else if (f[2] == "s") {
            ASSERT_TRUE(cell->value.is_text());
            EXPECT_EQ(cell->value.as_text(), f[3]);
        } else {
            ASSERT_TRUE(cell->value.is_error());
            EXPECT_EQ(cell_error_text(cell->value.as_error()), f[3]);
        }
        EXPECT_EQ(cell->formula ? cell->formula->text() : "", f[4]);
        if (f[5] != "BOOLEAN") {
            EXPECT_EQ(xlsx_plain_format(wb.styles.get(cell->style).number_format()), xlsx_plain_format(f[5]));
        }
    }
    EXPECT_EQ(rows, 23);
    // Calc's bold, italic, fill, alignment and wrap come through.
    EXPECT_TRUE(wb.styles.get(wb.sheet(0).cells.get(2, 0)->style).font.bold);
    EXPECT_TRUE(wb.styles.get(wb.sheet(0).cells.get(0, 1)->style).font.italic);
    EXPECT_EQ(wb.styles.get(wb.sheet(0).cells.get(3, 0)->style).fill.fg, Color::from_rgb(0xFFCC00));
    EXPECT_EQ(wb.styles.get(wb.sheet(0).cells.get(1, 1)->style).align.h, HAlign::Center);
    EXPECT_TRUE(wb.styles.get(wb.sheet(0).cells.get(2, 1)->style).align.wrap);
}

TEST(XlsxCalcFiles, PasswordProtectedBookOpensOnlyWithItsPassword) {
    // Calc encrypted this book (Standard encryption) with the password
    // "Kg-open 1"; the table holds what Calc reads back from it.
    const std::string locked = xlsx_data_file("xlsx/calc_locked.xlsx");
    auto without = open_workbook_file("calc_locked.xlsx", locked, std::nullopt, false);
    ASSERT_FALSE(without.ok());
    EXPECT_EQ(without.error().code, "password_protected");
    for (const char* wrong : {"", "kg-open 1", "Kg-open 1 "}) {
        auto refused = open_workbook_file("calc_locked.xlsx", locked, std::string(wrong), false);
        ASSERT_FALSE(refused.ok()) << wrong;
        EXPECT_EQ(refused.error().code, "wrong_password") << wrong;
    }
    auto opened = open_workbook_file("calc_locked.xlsx", locked, std::string("Kg-open 1"), false);
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    EXPECT_TRUE(opened->encrypted);
    const Workbook& wb = opened->workbook;
    std::istringstream table(xlsx_data_file("xlsx/calc_locked.expected.tsv"));
    std::string line;
    int rows = 0;
    while (std::getline(table, line)) {
        std::vector<std::string> f;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            f.push_back(line.substr(start, tab - start));
        f.push_back(line.substr(start));
        ASSERT_EQ(f.size(), 4u) << line;
        SCOPED_TRACE(line);
        ++rows;
        const auto sheet = sheet_index_by_name(wb, f[0]);
        ASSERT_TRUE(sheet);
        const CellRef at = *parse_cell_ref(f[1]);
        const Cell* cell = wb.sheet(*sheet).cells.get(at.row, at.col);
        ASSERT_NE(cell, nullptr);
        if (cell->value.is_number()) EXPECT_EQ(cell->value.as_number(), std::stod(f[2]));
        else EXPECT_EQ(cell->value.is_text() ? std::string(cell->value.as_text()) : "?", f[2]);
        EXPECT_EQ(cell->formula ? "=" + cell->formula->text() : "", f[3]);
    }
    EXPECT_EQ(rows, 9);
}

TEST(XlsxCalcFiles, KeptPartsComeBackUnchanged) {
    // A Calc book with a chart sheet, a sheet's printer settings and its
    // background picture added: saved by us, each kept part is byte for
    // byte what the file held, and the chart sheet keeps its place.
    const std::string original = xlsx_data_file("xlsx/calc_kept.xlsx");
    auto read = read_xlsx_workbook(original);
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    EXPECT_TRUE(read->warnings.texts.empty()) << read->warnings.texts.front();
    auto bytes = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(bytes);
    const struct {
        const char* before;
        const char* after;
    } parts[] = {
        {"xl/printerSettings/printerSettings1.bin", "xl/printerSettings/printerSettings1.bin"},
        {"xl/media/background1.png", "xl/media/kept1.png"},
        {"xl/chartsheets/sheet1.xml", "xl/chartsheets/kept2.xml"},
        {"xl/drawings/drawing9.xml", "xl/drawings/kept3.xml"},
        {"xl/charts/chart9.xml", "xl/charts/kept4.xml"},
    };
    for (const auto& p : parts) {
        SCOPED_TRACE(p.before);
        const std::string kept = zip_entry(*bytes, p.after);
        EXPECT_FALSE(kept.empty());
        EXPECT_EQ(kept, zip_entry(original, p.before));
    }
    // Calc lists the sheets of the book in this order; so does the saved book.
    std::istringstream names(xlsx_data_file("xlsx/calc_kept.expected.tsv"));
    const std::string book = zip_entry(*bytes, "xl/workbook.xml");
    std::size_t at = 0;
    for (std::string line; std::getline(names, line);) {
        const std::string name = line.substr(0, line.find('\t'));
        const auto found = book.find("name=\"" + name + "\"", at);
        ASSERT_NE(found, std::string::npos) << name << " in " << book;
        at = found;
    }
    EXPECT_NE(zip_entry(*bytes, "xl/worksheets/sheet1.xml").find("<picture "), std::string::npos);
}

TEST(XlsxCalcFiles, OpenWithTheirNotesShownOrHidden) {
    auto read = read_xlsx_workbook(xlsx_data_file("xlsx/calc_notes.xlsx"));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    EXPECT_TRUE(read->warnings.texts.empty());
    const auto& notes = read->workbook.sheet(0).comments;
    const struct {
        CellRef at;
        const char* text;
        bool shown;
    } expected[] = {{{0, 0}, "first note", true}, {{2, 2}, "two\nlines", false}, {{9, 1}, "last & <marked>", false}};
    ASSERT_EQ(notes.size(), std::size(expected));
    for (const auto& e : expected) {
        ASSERT_TRUE(notes.contains(e.at)) << cell_ref_to_a1(e.at);
        EXPECT_EQ(notes.at(e.at).text, e.text);
        EXPECT_EQ(notes.at(e.at).visible, e.shown) << e.text;
    }
    // Written again and read back, nothing changes.
    auto bytes = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(bytes);
    auto again = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(again);
    for (const auto& [at, note] : notes) {
        const Comment& back = again->workbook.sheet(0).comments.at(at);
        EXPECT_EQ(back.text, note.text);
        EXPECT_EQ(back.author, note.author);
        EXPECT_EQ(back.visible, note.visible);
    }
}

}  // namespace
}  // namespace kg::sheet::io

namespace kg::sheet::io {
namespace {

// A workbook read with its rows read into cells on the parser's thread and
// on a second one: the same sheets, warnings and errors.
// With `pieces` above one, every sheet's rows are parsed in that many pieces.
// With `stream_chunk`, every part is left packed and a sheet's text inflated
// that many bytes at a time, its rows cut into pieces of about 300 bytes
// (`pieces` of them parsed at once).
std::string read_as_text(const std::string& bytes, std::size_t thread_from_bytes, std::uint64_t max_cell_bytes,
                         std::size_t pieces = 1, std::size_t stream_chunk = 0) {
    XlsxReadLimits limits;
    limits.rows_on_a_thread_from_bytes = thread_from_bytes;
    limits.rows_in_pieces_from_bytes = pieces > 1 ? 0 : SIZE_MAX;
    limits.row_pieces = pieces;
    if (stream_chunk > 0) {
        limits.stream_parts_from_bytes = 0;
        limits.stream_chunk_bytes = stream_chunk;
        limits.stream_piece_bytes = 300;
    }
    limits.max_cell_bytes = max_cell_bytes;
    auto read = read_xlsx_workbook(bytes, limits);
    if (!read) return "error: " + x::fmt_open_error(read.error());
    std::string out = write_workbook_json(read->workbook).value_or("unwritable");
    for (const std::string& w : read->warnings.texts) out += "\nwarning: " + w;
    return out;
}

TEST(XlsxWorkbook, ReadsRowsOnASecondThreadAsOnOne) {
    // Rows of every kind of cell, more than a batch of them, then the cases
    // that end a read early: a part cut short and the cell budget.
    std::string rows;
    for (int r = 1; r <= 1200; ++r) {
        const std::string n = std::to_string(r);
        rows += "<row r=\"" + n + "\"" + (r % 7 == 0 ? " ht=\"30\" customHeight=\"1\"" : "") + ">";
        rows += "<c r=\"A" + n + "\"><v>" + n + ".5</v></c>";
        rows += "<c r=\"B" + n + "\" t=\"s\"><v>" + std::to_string(r % 3) + "</v></c>";
        rows += "<c r=\"C" + n + "\" t=\"inlineStr\"><is><r><t>in</t></r><t>line_x0041_</t></is></c>";
        // The shared formula's master given again half-way (its followers
        // on take the new one), and every 50th row a follower of a master
        // no row has, which warns, between rows of plain cells.
        rows += r == 1     ? "<c r=\"D1\"><f t=\"shared\" si=\"0\" ref=\"D1:D1200\">A1*2</f><v>3</v></c>"
                : r == 600 ? "<c r=\"D600\"><f t=\"shared\" si=\"0\" ref=\"D600:D1200\">A600*3</f><v>3</v></c>"
                           : "<c r=\"D" + n + "\"><f t=\"shared\" si=\"" + (r % 50 == 0 ? "9" : "0") + "\"/><v>1</v></c>";
        rows += "<c r=\"E" + n + "\" t=\"b\"><v>1</v></c><c t=\"e\"><v>#N/A</v></c><c r=\"G" + n +
                "\" s=\"1\"><v>x</v></c></row>";
    }
    const std::string workbook =
        "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/><sheet name=\"T\" r:id=\"rId2\"/></sheets></workbook>";
    const std::string rels =
        "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/s.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"x/worksheet\" Target=\"worksheets/t.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
    auto book = [&](const std::string& second) {
        return package({{"_rels/.rels", kRootRels},
                        {"xl/workbook.xml", workbook},
                        {"xl/_rels/workbook.xml.rels", rels},
                        {"xl/sharedStrings.xml", "<sst><si><t>one</t></si><si><t>two</t></si></sst>"},
                        {"xl/worksheets/s.xml", "<worksheet><sheetData>" + rows + "</sheetData><mergeCells>"
                                                "<mergeCell ref=\"A1:B2\"/></mergeCells></worksheet>"},
                        {"xl/worksheets/t.xml", second}});
    };
    const std::string whole = book("<worksheet><sheetData>" + rows + "</sheetData></worksheet>");
    const std::string cut = book("<worksheet><sheetData>" + rows.substr(0, rows.size() / 2) + "<row><c><v>1</c>");
    for (const std::string* bytes : {&whole, &cut}) {
        const std::string one = read_as_text(*bytes, SIZE_MAX, kMaxWorkbookCellBytes);
        EXPECT_EQ(read_as_text(*bytes, 0, kMaxWorkbookCellBytes), one);
        for (const std::size_t pieces : {2, 3, 7}) EXPECT_EQ(read_as_text(*bytes, 0, kMaxWorkbookCellBytes, pieces), one);
        EXPECT_EQ(read_as_text(*bytes, 0, kMaxWorkbookCellBytes, 3, 4096), one);
        EXPECT_EQ(one.find("error"), std::string::npos) << one.substr(0, 200);
    }
    EXPECT_NE(read_as_text(cut, 0, kMaxWorkbookCellBytes).find("sheet \"T\" is damaged"), std::string::npos);
    for (const std::uint64_t budget : {std::uint64_t{1000}, std::uint64_t{600'000}}) {
        const std::string one = read_as_text(whole, SIZE_MAX, budget);
        EXPECT_EQ(one, "error: the file is too large: its cells need more than " + std::to_string(budget) +
                           " bytes of memory, more than this program keeps for a workbook")
            << budget;
        EXPECT_EQ(read_as_text(whole, 0, budget), one);
        EXPECT_EQ(read_as_text(whole, 0, budget, 3), one);
    }
    // Our fixtures, both ways.
    for (const char* name : {"xlsx/calc_book.xlsx", "xlsx/calc_charts.xlsx", "xlsx/calc_kept.xlsx",
                             "xlsx/calc_notes.xlsx", "xlsx/calc_pivots.xlsx", "xlsx/calc_sheet_features.xlsx"}) {
        const std::string bytes = xlsx_data_file(name);
        ASSERT_FALSE(bytes.empty()) << name;
        const std::string one = read_as_text(bytes, SIZE_MAX, kMaxWorkbookCellBytes);
        EXPECT_EQ(read_as_text(bytes, 0, kMaxWorkbookCellBytes), one) << name;
        EXPECT_EQ(read_as_text(bytes, 0, kMaxWorkbookCellBytes, 3), one) << name;
        EXPECT_EQ(read_as_text(bytes, 0, kMaxWorkbookCellBytes, 2, 4096), one) << name;
    }
}

// A package with the stored CRC of entry `name` changed (in both of its
// headers), as a damaged copy would have it.
std::string with_wrong_crc(std::string zip, const std::string& name) {
    for (const std::string& sig : {std::string("PK\x03\x04", 4), std::string("PK\x01\x02", 4)}) {
        const std::size_t name_at = sig[2] == 3 ? 30 : 46, crc_at = sig[2] == 3 ? 14 : 16;
        for (std::size_t at = zip.find(sig); at != std::string::npos; at = zip.find(sig, at + 4))
            if (zip.compare(at + name_at, name.size(), name) == 0) zip[at + crc_at] = static_cast<char>(zip[at + crc_at] ^ 0x5A);
    }
    return zip;
}

// A part left packed is checked as its rows stream, or after the read when
// no read took it to its end: a damaged one fails the read with the error
// the open gives it when it is held inflated, whether the read of its rows
// ended early, was cut, or never began.
TEST(XlsxWorkbook, PackedPartsFailAsTheOpenFailsThem) {
    std::string rows;
    for (int r = 1; r <= 400; ++r) rows += "<row r=\"" + std::to_string(r) + "\"><c><v>" + std::to_string(r) + "</v></c></row>";
    const std::string good = one_sheet_package(rows);
    ASSERT_EQ(read_as_text(good, SIZE_MAX, kMaxWorkbookCellBytes, 3, 4096).find("error"), std::string::npos);
    auto unread = package({{"_rels/.rels", kRootRels},
                           {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
                           {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
                                                          "Target=\"worksheets/s.xml\"/></Relationships>"},
                           {"xl/worksheets/s.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"},
                           {"xl/unread.xml", rows}});
    struct Case {
        std::string bytes;
        const char* entry;
    };
    for (const Case& c : {Case{with_wrong_crc(good, "xl/worksheets/s.xml"), "xl/worksheets/s.xml"},
                          Case{with_wrong_crc(unread, "xl/unread.xml"), "xl/unread.xml"}}) {
        const std::string held = read_as_text(c.bytes, SIZE_MAX, kMaxWorkbookCellBytes);
        EXPECT_NE(held.find(std::string("entry ") + c.entry + " fails its CRC check"), std::string::npos) << held;
        EXPECT_EQ(read_as_text(c.bytes, SIZE_MAX, kMaxWorkbookCellBytes, 1, 4096), held);
        EXPECT_EQ(read_as_text(c.bytes, SIZE_MAX, kMaxWorkbookCellBytes, 3, 4096), held);
        // Over the cell budget: the read ends before the rows do.
        EXPECT_EQ(read_as_text(c.bytes, SIZE_MAX, 1000, 3, 4096), held);
    }
}

// Sheets of no row, one, and a batch's worth of rows and one either side of
// it, read on one thread, on a second and in more pieces than rows: the
// same workbook, with the last row in it. Each row's B cell is a child of
// the shared formula of B1, wherever the cut between pieces falls.
TEST(XlsxWorkbook, RowsAtTheBatchAndPieceBoundariesAreAllRead) {
    for (const int n : {0, 1, 2, 255, 256, 257, 513}) {
        SCOPED_TRACE(n);
        std::string rows;
        for (int r = 1; r <= n; ++r) {
            const std::string i = std::to_string(r);
            rows += "<row r=\"" + i + "\"><c r=\"A" + i + "\"><v>" + i + ".25</v></c><c r=\"B" + i + "\">" +
                    (r == 1 ? "<f t=\"shared\" si=\"0\" ref=\"B1:B" + std::to_string(n) + "\">A1*2</f>"
                            : "<f t=\"shared\" si=\"0\"/>") +
                    "<v>0</v></c></row>";
        }
        const std::string bytes = one_sheet_package(rows);
        const std::string one = read_as_text(bytes, SIZE_MAX, kMaxWorkbookCellBytes);
        EXPECT_EQ(one.find("error"), std::string::npos) << one.substr(0, 200);
        if (n > 0) {
            EXPECT_NE(one.find(std::to_string(n) + ".25"), std::string::npos) << "the last row is missing";
            EXPECT_NE(one.find("A" + std::to_string(n) + "*2"), std::string::npos) << "the last formula is missing";
        }
        EXPECT_EQ(read_as_text(bytes, 0, kMaxWorkbookCellBytes), one);
        for (const std::size_t pieces : {2, 3, 8, 600}) EXPECT_EQ(read_as_text(bytes, 0, kMaxWorkbookCellBytes, pieces), one) << pieces;
        // Inflated as read: chunks ending inside tags and rows, rows split
        // across chunks, pieces of a row or several.
        for (const std::size_t chunk : {1, 7, 1000})
            for (const std::size_t pieces : {1, 3}) EXPECT_EQ(read_as_text(bytes, 0, kMaxWorkbookCellBytes, pieces, chunk), one) << chunk;
    }
}

// The formulas of cells that repeat a text, or an earlier text with its
// references moved as far as the cell, are the formulas their own texts
// parse to: the same texts, trees and marks as when each is parsed alone.
TEST(XlsxWorkbook, ReadsRepeatedFormulasAsEachAlone) {
    // {r} is the row's number, {s} the next row's.
    const char* formulas[] = {
        "TRUE()", "E{r}*F{r}", "F{r}*G{r}", "$A$1+A$1+$A{r}+A{r}", "SUM(A{r}:B{s})", "'My Sheet'!B{r}+Sheet2!C{r}",
        "Sheet2:Sheet3!A{r}", "SUM(A:A)+A{r}", "SUM(3:3)+A{r}", "\"A1\"&A{r}", "LOG10(A{r})", "a{r}+1", "A0{r}+1",
        "Table1[Col]+A{r}", "_xlfn.CONCAT(A{r},B{r})", "1E5+A{r}", "A1B+A{r}", "R1C1+A{r}", "A{r}+", "1+", "E{r} * F{r}",
        "$E{r}*F$1", "XFD{r}+A1048576", "IF(A{r}>0,\"x'y\",'q''s'!A{r})", "A{r}:B2 C{r}", "-A{r}%", "é{r}+A{r}",
    };
    auto expand = [](std::string f, int r) {
        for (const auto& [mark, n] : {std::pair{"{r}", r}, std::pair{"{s}", r + 1}})
            for (std::size_t at = f.find(mark); at != std::string::npos; at = f.find(mark))
                f.replace(at, 3, std::to_string(n));
        std::string xml;
        for (const char c : f) xml += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
        return xml;
    };
    std::string rows;
    for (int r = 1; r <= 30; ++r) {
        rows += "<row r=\"" + std::to_string(r) + "\">";
        for (std::size_t k = 0; k < std::size(formulas); ++k)
            rows += "<c r=\"" + column_letters(static_cast<std::uint32_t>(k + 7)) + std::to_string(r) + "\"><f>" +
                    expand(formulas[k], r) + "</f><v>0</v></c>";
        rows += "</row>";
    }
    const std::string bytes = one_sheet_package(rows);
    XlsxReadLimits alone;
    alone.reuse_repeated_formulas = false;
    auto reused = read_xlsx_workbook(bytes);
    auto parsed = read_xlsx_workbook(bytes, alone);
    ASSERT_TRUE(reused && parsed);
    EXPECT_EQ(reused->warnings.texts, parsed->warnings.texts);
    const CellStore& a = reused->workbook.sheet(0).cells;
    const CellStore& b = parsed->workbook.sheet(0).cells;
    ASSERT_EQ(a.size(), 30 * std::size(formulas));
    ASSERT_EQ(b.size(), a.size());
    a.for_each([&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
        const Cell* other = b.get(row, col);
        ASSERT_TRUE(other != nullptr && cell.formula && other->formula);
        EXPECT_TRUE(formulas_equal(*cell.formula, *other->formula))
            << cell_ref_to_a1({row, col}) << ": " << cell.formula->text() << " against " << other->formula->text();
        EXPECT_EQ(cell.formula->legacy(), other->formula->legacy());
        EXPECT_EQ(cell.formula->ast || cell.formula->follows_shared(), static_cast<bool>(other->formula->ast));
    });
    EXPECT_EQ(write_workbook_json(reused->workbook).value_or("a"), write_workbook_json(parsed->workbook).value_or("b"));
    const auto reused_file = write_xlsx_workbook(reused->workbook), parsed_file = write_xlsx_workbook(parsed->workbook);
    ASSERT_TRUE(reused_file && parsed_file);
    EXPECT_EQ(zip_entry(*reused_file, "xl/worksheets/sheet1.xml"), zip_entry(*parsed_file, "xl/worksheets/sheet1.xml"));
    // A text repeated is one formula; a moved one follows the first cell's
    // tree, keeping its text, and writes that text back.
    EXPECT_EQ(a.get(0, 7)->formula.get(), a.get(29, 7)->formula.get());
    EXPECT_TRUE(a.get(29, 8)->formula->follows_shared() && !a.get(29, 8)->formula->ast);
    EXPECT_EQ(a.get(29, 8)->formula->shared_first_tree(), a.get(0, 8)->formula->ast);
    EXPECT_EQ(a.get(29, 8)->formula->text(), "E30*F30");
    EXPECT_EQ(a.get(29, 9)->formula->text(), "F30*G30");
}

// A cell's place as its `r` gives it: where the general reference reader
// puts it, or nowhere (the cell skipped) where that reader refuses it.
TEST(XlsxWorkbook, PlacesCellsWhereTheirReferencesSay) {
    const char* refs[] = {"B7", "XFD1048576", "XFE1", "A1048577", "A0", "A01", "b3", "$C$4", "AAAA1", "A12345678",
                          " D5 ", "E", "6", "F6x", "ZZ99", "G1234567"};
    std::string cells;
    for (std::size_t k = 0; k < std::size(refs); ++k)
        cells += std::string("<c r=\"") + refs[k] + "\"><v>" + std::to_string(k + 1) + "</v></c>";
    const std::string bytes = one_sheet_package("<row r=\"1\">" + cells + "</row>");
    auto read = read_xlsx_workbook(bytes);
    ASSERT_TRUE(read);
    const CellStore& store = read->workbook.sheet(0).cells;
    std::size_t placed = 0;
    for (std::size_t k = 0; k < std::size(refs); ++k) {
        const auto parsed = parse_cell_ref_a1(trim_unicode_space(refs[k]));
        if (!parsed || !parsed->rest.empty() || parsed->row > kLastRow || parsed->col > kLastCol) continue;
        ++placed;
        const Cell* cell = store.get(parsed->row, parsed->col);
        ASSERT_TRUE(cell != nullptr) << refs[k];
        EXPECT_EQ(cell->value.as_number(), static_cast<double>(k + 1)) << refs[k];
    }
    EXPECT_EQ(store.size(), placed);
}

TEST(XlsxWorkbook, ReadsRowsInPiecesAsWhole) {
    // Rows cut into pieces where markup among them may hide a cut: each
    // sheet reads as the one parser reads it, whether the pieces could be
    // parsed apart or the part was read again whole.
    auto row = [](int r) {
        const std::string n = std::to_string(r);
        return "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n +
               "\" t=\"inlineStr\"><is><t>&lt;row r=&quot;" + n + "&quot;&gt;</t></is></c></row>";
    };
    auto rows = [&](int from, int to, const std::string& between = "") {
        std::string out;
        for (int r = from; r <= to; ++r) out += row(r) + between;
        return out;
    };
    const std::string all = rows(1, 300);
    // Rows long enough that a batch is handed over before it is full.
    std::string long_rows;
    for (int r = 1; r <= 30; ++r) {
        long_rows += "<row r=\"" + std::to_string(r) + "\">";
        for (int c = 0; c < 2000; ++c) long_rows += "<c><v>" + std::to_string(r * c) + "</v></c>";
        long_rows += "</row>";
    }
    const struct {
        const char* what;
        std::string part;
    } cases[] = {
        {"plain", "<worksheet><sheetData>" + all + "</sheetData></worksheet>"},
        {"long rows", "<worksheet><sheetData>" + long_rows + "</sheetData></worksheet>"},
        {"white space between rows", "<worksheet>\n<sheetData>\n" + rows(1, 300, "\r\n  ") + "</sheetData>\n</worksheet>"},
        {"a comment over the middle rows",
         "<worksheet><sheetData>" + rows(1, 60) + "<!-- " + rows(61, 240) + " -->" + rows(241, 300) + "</sheetData></worksheet>"},
        {"CDATA over the middle rows",
         "<worksheet><sheetData>" + rows(1, 60) + "<![CDATA[" + rows(61, 240) + "]]>" + rows(241, 300) + "</sheetData></worksheet>"},
        {"processing instructions among the rows",
         "<worksheet><sheetData>" + rows(1, 100, "<?pi <row r=\"1\"> ?>") + "</sheetData></worksheet>"},
        {"another element among the rows",
         "<worksheet><sheetData>" + rows(1, 150) + "<extLst/>" + rows(151, 300) + "</sheetData></worksheet>"},
        {"text among the rows", "<worksheet><sheetData>" + rows(1, 150) + "stray" + rows(151, 300) + "</sheetData></worksheet>"},
        {"a comment before the rows", "<worksheet><!-- <sheetData> --><sheetData>" + all + "</sheetData></worksheet>"},
        {"rows outside sheetData", "<worksheet><sheetData>" + all + "</sheetData><rowBreaks/><other>" + row(400) +
                                       "</other></worksheet>"},
        {"a second sheetData", "<worksheet><sheetData>" + all + "</sheetData><sheetData>" + row(500) + "</sheetData></worksheet>"},
        {"nested sheetData", "<worksheet><x><sheetData>" + all + "</sheetData></x></worksheet>"},
        {"prefixed rows", "<x:worksheet xmlns:x=\"u\"><x:sheetData>" + all + "</x:sheetData></x:worksheet>"},
        {"a row cut short in the middle", "<worksheet><sheetData>" + rows(1, 150) + "<row r=\"151\"><c>" + rows(152, 300) +
                                              "</sheetData></worksheet>"},
        {"unbalanced rows", "<worksheet><sheetData>" + rows(1, 150) + "</row>" + rows(151, 300) + "</sheetData></worksheet>"},
        {"an undeclared entity", "<worksheet><sheetData>" + rows(1, 150) + "<row r=\"151\"><c><v>&bad;</v></c></row>" +
                                     rows(152, 300) + "</sheetData></worksheet>"},
        {"a document type", "<!DOCTYPE worksheet [<!ENTITY e \"7\">]><worksheet><sheetData>" + rows(1, 150) +
                                "<row r=\"151\"><c><v>&e;</v></c></row>" + rows(152, 300) + "</sheetData></worksheet>"},
    };
    const std::string workbook = "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>";
    const std::string rels =
        "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/s.xml\"/></Relationships>";
    for (const auto& c : cases) {
        const std::string bytes = package({{"_rels/.rels", kRootRels},
                                           {"xl/workbook.xml", workbook},
                                           {"xl/_rels/workbook.xml.rels", rels},
                                           {"xl/worksheets/s.xml", c.part}});
        const std::string one = read_as_text(bytes, SIZE_MAX, kMaxWorkbookCellBytes);
        EXPECT_NE(one.rfind("error", 0), 0u) << c.what << ": " << one.substr(0, 300);
        for (const std::size_t pieces : {2, 3, 5}) EXPECT_EQ(read_as_text(bytes, 0, kMaxWorkbookCellBytes, pieces), one) << c.what;
        EXPECT_EQ(read_as_text(bytes, 0, kMaxWorkbookCellBytes, 3, 13), one) << c.what << ", inflated as read";
    }
}

// Rows whose reading depends on rows of earlier pieces (shared formulas'
// masters, array ranges, rows placed after the row before, cells placed in
// other rows): read into cells on the pieces' threads, they give the same
// sheet, warnings and budget error as the one parser.
TEST(XlsxWorkbook, ReadsRowsInPiecesThatDependOnEarlierOnes) {
    auto rows = [](int from, int to, const std::function<std::string(int)>& cells, bool numbered = true) {
        std::string out;
        for (int r = from; r <= to; ++r)
            out += (numbered ? "<row r=\"" + std::to_string(r) + "\">" : std::string("<row>")) + cells(r) + "</row>";
        return out;
    };
    auto value = [](int r) { return "<c r=\"A" + std::to_string(r) + "\"><v>" + std::to_string(r) + "</v></c>"; };
    auto follower = [](int r, int si, const char* v = "<v>1</v>") {
        return "<c r=\"B" + std::to_string(r) + "\"><f t=\"shared\" si=\"" + std::to_string(si) + "\"/>" + v + "</c>";
    };
    const std::string master1 = "<c r=\"B1\"><f t=\"shared\" si=\"0\" ref=\"B1:B300\">A1*2</f><v>2</v></c>";
    const struct {
        const char* what;
        std::string rows;
    } cases[] = {
        {"a shared formula over every piece", "<row r=\"1\">" + value(1) + master1 + "</row>" +
                                                  rows(2, 300, [&](int r) { return value(r) + follower(r, 0); })},
        {"masters given again, missing, unreadable and after their followers",
         "<row r=\"1\">" + master1 + "<c r=\"C1\"><f t=\"shared\" si=\"1\">SUM(</f><v>0</v></c></row>" +
             rows(2, 300, [&](int r) {
                 std::string c = value(r) + follower(r, r < 150 ? 0 : 2) +
                                 "<c r=\"C" + std::to_string(r) + "\"><f t=\"shared\" si=\"1\"/></c>" +
                                 "<c r=\"D" + std::to_string(r) + "\"><f t=\"shared\" si=\"7\"/><v>3</v></c>";
                 if (r == 150) c += "<c r=\"E150\"><f t=\"shared\" si=\"2\">A150+1</f></c>";
                 if (r == 200) c += "<c r=\"E200\"><f t=\"shared\" si=\"7\">A200-1</f></c>";
                 if (r == 250) c += "<c r=\"E250\"><f t=\"shared\" si=\"0\">A250*3</f></c>";
                 return c;
             })},
        {"array ranges over later pieces", "<row r=\"1\"><c r=\"A1\"><f t=\"array\" ref=\"A1:C240\">ROW(A1:A240)</f>"
                                           "<v>1</v></c>" + master1 + "</row>" +
                                               rows(2, 300, [&](int r) {
                                                   std::string c = value(r) + follower(r, 0, "") + "<c r=\"C" +
                                                                   std::to_string(r) + "\"><v>5</v></c>";
                                                   if (r == 200)
                                                       c += "<c r=\"D200\"><f t=\"array\" ref=\"D200:D300\">1</f></c>";
                                                   if (r > 200) c += "<c r=\"D" + std::to_string(r) + "\"><v>7</v></c>";
                                                   return c;
                                               })},
        {"rows without their numbers", rows(1, 100, value) +
                                           rows(101, 220, [](int) { return std::string("<c><v>4</v></c><c><v>5</v></c>"); }, false) +
                                           rows(221, 300, value)},
        {"rows outside the grid, then rows without numbers",
         rows(1, 120, value) + "<row r=\"0\"><c><v>1</v></c></row><row r=\"x\"/>" +
             rows(1, 150, [](int) { return std::string("<c><v>6</v></c>"); }, false)},
        {"cells in other rows, rows given twice", rows(1, 300, [&](int r) {
             std::string c = value(r);
             if (r % 50 == 0) c += "<c r=\"B" + std::to_string(r - 40) + "\"><v>9</v></c><c r=\"A3\"><v>8</v></c>";
             return c;
         }) + rows(10, 12, [](int) { return std::string("<c r=\"Z1\"><v>1</v></c><c><v>2</v></c>"); })},
        {"warnings in every piece", rows(1, 300, [&](int r) {
             const std::string n = std::to_string(r);
             if (r % 97 == 0) return "<c r=\"A" + n + "\"><v>bad</v></c>";
             if (r % 89 == 0) return "<c r=\"A" + n + "\" t=\"s\"><v>40</v></c>";
             if (r % 83 == 0) return "<c r=\"A" + n + "\" t=\"d\"><v>never</v></c>";
             if (r % 79 == 0) return follower(r, 5);
             return value(r);
         })},
    };
    for (const auto& c : cases) {
        const std::string bytes = one_sheet_package(c.rows);
        const std::string one = read_as_text(bytes, SIZE_MAX, kMaxWorkbookCellBytes);
        EXPECT_NE(one.rfind("error", 0), 0u) << c.what << ": " << one.substr(0, 300);
        for (const std::size_t pieces : {2, 3, 5}) EXPECT_EQ(read_as_text(bytes, 0, kMaxWorkbookCellBytes, pieces), one) << c.what;
        // Stopped by the budget in a later piece, after followers waited there.
        const std::uint64_t budget = 20'000;
        EXPECT_EQ(read_as_text(bytes, 0, budget, 3), read_as_text(bytes, SIZE_MAX, budget)) << c.what;
        EXPECT_EQ(read_as_text(bytes, 0, kMaxWorkbookCellBytes, 2, 64), one) << c.what << ", inflated as read";
        EXPECT_EQ(read_as_text(bytes, 0, budget, 2, 64), read_as_text(bytes, SIZE_MAX, budget)) << c.what;
    }
    // The follower's formula is its master's, moved.
    const std::string bytes = one_sheet_package(cases[0].rows);
    XlsxReadLimits limits;
    limits.rows_in_pieces_from_bytes = 0;
    limits.row_pieces = 4;
    auto read = read_xlsx_workbook(bytes, limits);
    ASSERT_TRUE(read);
    const Cell* last = read->workbook.sheet(0).cells.get(299, 1);
    ASSERT_TRUE(last != nullptr && last->formula);
    EXPECT_EQ(last->formula->text(), "A300*2");
}

}  // namespace
}  // namespace kg::sheet::io
