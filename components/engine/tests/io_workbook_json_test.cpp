// The whole workbook document: exact fragments of the written text, write ->
// read -> write identity, and the faults a read refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "base/test_files.h"
#include "components/engine/io/reader_parts.h"
#include "components/engine/io/workbook_json.h"
#include "components/engine/tests/io_sheet_fixture.h"
#include "components/model/workbook/cell.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet::io {
namespace {

// Hands back the written text, or an empty string after a failed expectation. gtest's ASSERT
// macros return without a value, so they can't stand in a function that returns one; the EXPECT
// lets the caller go on, and its own comparisons then run against the empty text.
std::string write_ok(const Workbook& wb) {
    auto out = write_workbook_json(wb);
    EXPECT_TRUE(out.ok());
    return out.ok() ? *out : std::string();
}

// Reads and writes again; the text must not change.
void expect_round_trip(const std::string& text) {
    // The text given has to be in the writer's own layout already, since the comparison is byte
    // for byte: a compact document would read well and still differ. The ASSERT below leaves only
    // this helper, so a calling test carries on with its next statement.
    auto wb = read_workbook_json(text);
    ASSERT_TRUE(wb.ok()) << wb.error().text();
    EXPECT_EQ(write_ok(*wb), text);
}

std::string read_file(const std::string& name) { return kg::test_files::data_file(name); }

// Collapses the layout to one line, for comparing fragments.
std::string one_line(const std::string& text) {
    // Drops the line breaks and indentation the writer adds and leaves the inside of strings
    // alone. For example, an opening brace, a new line with "a": 1, another with "b": 2 and a
    // closing brace on its own line become {"a": 1, "b": 2}.
    std::string out;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            out.push_back(c);
            // The character after a backslash is copied in the same step, so an escaped quote, as
            // in \"quoted\", does not end the string early. Without this the text after it would
            // be taken as layout and its spaces could be lost.
            if (c == '\\') out.push_back(text[++i]);
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        // A line break and the spaces that follow it count as one separator. It becomes a single
        // space between two members, and nothing just inside a bracket or brace. Looking at text[i
        // + 1] is defined even on the last character, because a const std::string yields a null
        // character at its size.
        if (c == '\n') {
            while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
            if (!out.empty() && out.back() != '{' && out.back() != '[' && text[i + 1] != '}' && text[i + 1] != ']')
                out.push_back(' ');
            continue;
        }
        out.push_back(c);
    }
    return out;
}

// Sets nearly every kind of field to a value that differs from a new workbook's, so that a key
// dropped or swapped by the writer or reader shows. The fragments in WrittenFragments are taken
// from these very values; a change here needs the matching fragment changed too.
Workbook rich_workbook() {
    Workbook wb = new_workbook();
    Sheet* s = wb.sheet_mut(0);
    // Rows are stored in bands of 64, so row 129 belongs to band 2 (129 / 64). It is set before
    // row 0 on purpose of order: the written bands go by row, not by the order of the calls. Rows
    // 63 and 64 below fall on the two sides of a band's edge.
    s->cells.set(129, 1, Cell{Value::number(5), nullptr, 0});
    s->cells.set(0, 0, Cell{Value::text("line\n\"quoted\" \xc3\xa9"), nullptr, 0});
    s->cells.set(63, 2, Cell{Value::boolean(true), nullptr, 0});
    s->cells.set(64, 2, Cell{Value::error(CellError::Div0), make_formula(Formula{"1/0", {}, nullptr}), 0});
    // A cell with no value still counts when it has a format. Style 1 is the bold style interned
    // further down, which follows the default style at index 0; it has to be interned before the
    // workbook is written.
    s->cells.set(640, 9, Cell{Value(), nullptr, 1});
    // Two rows by three columns, holding 0.5 to 5.5 in steps of one, so data[4] is 4.5. The
    // formula's range, rows 5 to 6 and columns 5 to 7, has the same shape. The array is one stored
    // cell, which is why the sheet's written "len" is 7 and not 12.
    Array a{2, 3, {}};
    for (int i = 0; i < 6; ++i) a.data.push_back(Value::number(i + 0.5));
    s->cells.set(5, 5, Cell{Value::array(std::move(a)),
                            make_formula(Formula{"{1,2,3;4,5,6}", RangeRef{{5, 5}, {6, 7}}, nullptr}), 0});
    // JSON has no form for NaN, and the writer puts null in its place. Tests that read the
    // document back first set this cell to an ordinary number.
    s->cells.set(7, 0, Cell{Value::number(NAN), nullptr, 0});
    s->cols[2] = LineInfo{120.5f, false, 1, true, 1u, true};
    s->rows[10] = LineInfo{std::nullopt, true, 0, false, std::nullopt, false};
    s->merges.push_back(RangeRef{{1, 1}, {2, 3}});
    s->freeze = std::pair<std::uint32_t, std::uint32_t>{2, 0};
    s->split = SplitPanes{3000.5, 0, CellRef{0, 3}, "topRight"};
    s->tab_color = Color::from_theme(4, -250);
    s->print.print_area = RangeRef{{0, 0}, {9, 4}};
    s->print.title_rows = std::pair<std::uint32_t, std::uint32_t>{0, 1};
    s->print.fit_to = std::pair<std::uint16_t, std::uint16_t>{1, 0};
    s->print.first_page_number = 5;
    s->print.row_breaks = {20, 40};
    // A float that has no exact binary form: it must be written as 0.1, not with the digits that
    // appear when it is widened to a double. The font size of 10.1 below checks the same for
    // styles.
    s->print.margins.left = 0.1f;
    SheetProtection p;
    p.password = IteratedPasswordHash{"SHA-512", "aGFzaA==", "c2FsdA==", 100000};
    p.sort = true;
    s->protection = p;
    // The hash is written as a decimal number: 0xCE4B is 52811.
    s->edit_ranges.push_back(EditRange{"Budget", {RangeRef{{0, 0}, {3, 3}}}, LegacyPasswordHash{0xCE4B}, "O:WD"});
    auto pic = std::make_shared<CellPicture>();
    // Four bytes leave one over after a group of three, so the base64 text needs padding, and 250
    // brings in the character '+': the result is AQID+g==.
    pic->data = {1, 2, 3, 250};
    pic->mime = "image/png";
    s->cell_pictures[CellRef{3, 3}] = pic;
    s->view = SheetView::PageLayout;
    Style bold = default_style();
    bold.font.bold = true;
    bold.font.size = 10.1f;
    bold.fill.pattern = FillPattern::Solid;
    bold.fill.fg = Color::from_rgb(0xFF0000);
    bold.num_fmt = make_format_code("0.00");
    bold.align.rotation = -45;
    wb.styles.intern(bold);
    Sheet second = new_sheet("Data \"2\"");
    second.visibility = SheetVisibility::VeryHidden;
    wb.push_sheet(std::move(second));
    wb.names.push_back(DefinedName{"Rate", 1u, "Sheet1!$A$1", "", true});
    wb.date_system = DateSystem::D1904;
    wb.calc.max_change = 1e20;
    wb.props.title = "T";
    wb.structure_password = LegacyPasswordHash{1234};
    wb.custom_lists = {{"a", "b"}};
    wb.cell_styles.push_back({"Bold", bold});
    wb.vba_project = std::vector<std::uint8_t>{0, 255};
    wb.csv_delimiter = 9;
    return wb;
}

TEST(IoWorkbookJson, WrittenFragments) {
    std::string text = write_ok(rich_workbook());
    // rfind with a start of 0 can match only at the beginning, so this is a "starts with" check.
    // It is made on the text as written, line breaks and indentation included; the fragments below
    // are looked for after the layout has been collapsed.
    EXPECT_EQ(text.rfind("{\n  \"sheets\": [\n    {\n      \"name\": \"Sheet1\",\n", 0), 0u);
    EXPECT_EQ(text.back(), '}');
    std::string line = one_line(text);
    const char* fragments[] = {
        R"("2": {"rows": {"129": {"1": {"value": {"t": "Number", "v": 5.0}, "formula": null, "style": 0}}}})",
        R"("1": {"rows": {"64": {"2": {"value": {"t": "Error", "v": "Div0"}, "formula": {"text": "1/0", "array": null}, "style": 0}}}})",
        R"("10": {"rows": {"640": {"9": {"value": {"t": "Empty"}, "formula": null, "style": 1}}}})",
        R"("value": {"t": "Array", "v": {"rows": 2, "cols": 3, "data": [{"t": "Number", "v": 0.5}, {"t": "Number", "v": 1.5})",
        R"({"t": "Number", "v": null})",
        (R"("v": "line\n\"quoted\" )" "\xc3\xa9\""),  // one fragment: the raw part and an escaped é
        R"("len": 7)",
        R"("cell_pictures": [[{"row": 3, "col": 3}, {"data": "AQID+g==", "mime": "image/png", "alt": ""}]])",
        R"("cols": {"2": {"size": 120.5, "hidden": false, "outline": 1, "collapsed": true, "style": 1, "custom": true}})",
        R"("default_col_width": 64.0, "default_row_height": 20.0)",
        R"("freeze": [2, 0], "tab_color": {"Theme": [4, -250]}, "visibility": "Visible")",
        R"("margins": [0.1, 0.7, 0.75, 0.75, 0.3, 0.3])",
        R"("protection": {"password": {"Iterated": {"algorithm": "SHA-512", "hash": "aGFzaA==", "salt": "c2FsdA==", "spin_count": 100000}}, "select_locked": true)",
        R"("edit_ranges": [{"title": "Budget", "ranges": [{"start": {"row": 0, "col": 0}, "end": {"row": 3, "col": 3}}], "password": {"Legacy": 52811}, "security_descriptor": "O:WD"}])",
        R"("view": "pageLayout")",
        R"("size": 10.1, "bold": true)",
        R"("num_fmt": "0.00")",
        R"("rotation": -45)",
        R"("fill": {"pattern": "Solid", "fg": {"Rgb": 16711680}, "bg": "Auto"})",
        R"("date_system": "D1904")",
        R"("max_change": 1e+20)",
        R"("structure_password": {"Legacy": 1234})",
        R"("vba_project": "AP8=", "csv_delimiter": 9})",
        R"("visibility": "VeryHidden")",
        R"({"name": "Rate", "scope": 1, "formula": "Sheet1!$A$1", "comment": "", "hidden": true})",
    };
    // Each fragment is checked with EXPECT, so one run lists every fragment that is missing.
    for (const char* f : fragments) EXPECT_NE(line.find(f), std::string::npos) << f;
}

TEST(IoWorkbookJson, NewWorkbookLeavesOutAbsentKeys) {
    // Two ways of saying "none" are kept apart here. Some keys are written with null or an empty
    // list, such as "protection" and "names", while "edit_ranges" and "cell_pictures" are left out
    // altogether. The fragment that ends with "vba_project": null} also shows that no
    // "csv_delimiter" follows it.
    std::string line = one_line(write_ok(new_workbook()));
    EXPECT_NE(line.find(R"("cells": {"bands": {}, "len": 0}, "cols": {})"), std::string::npos);
    EXPECT_NE(line.find(R"("names": [])"), std::string::npos);
    EXPECT_NE(line.find(R"("protected_structure": false, "custom_lists": [], "cell_styles": [], "vba_project": null})"),
              std::string::npos);
    EXPECT_EQ(line.find("edit_ranges"), std::string::npos);
    EXPECT_EQ(line.find("cell_pictures"), std::string::npos);
    EXPECT_NE(line.find(R"("protection": null, "print")"), std::string::npos);
}

TEST(IoWorkbookJson, RoundTripIsByteIdentical) {
    Workbook rich = rich_workbook();
    rich.sheet_mut(0)->cells.set(7, 0, Cell{Value::number(1.25), nullptr, 0});  // NaN is written as null
    expect_round_trip(write_ok(rich));
    expect_round_trip(write_ok(new_workbook()));
    // A generated sheet with many bands, values of every kind and styles.
    Workbook gen = new_workbook();
    Sheet* s = gen.sheet_mut(0);
    // Rows 0 to 498 in steps of three reach bands 0 to 7, with gaps between the rows and between
    // the columns.
    for (std::uint32_t r = 0; r < 500; r += 3)
        for (std::uint32_t c = 0; c < 40; c += 7) {
            // As 40 is a multiple of 4, the kind of value depends on the column alone: 0 and 28
            // hold numbers, 21 texts, 14 booleans, 7 and 35 errors. The remainder by 11 runs
            // through the eleven error kinds as the rows go on.
            std::uint32_t k = r * 40 + c;
            Value v = k % 4 == 0 ? Value::number(k * 0.37 - 100) : k % 4 == 1 ? Value::text("t" + std::to_string(k))
                    : k % 4 == 2 ? Value::boolean(k % 8 == 2) : Value::error(static_cast<CellError>(k % 11));
            // Odd k, which means columns 7, 21 and 35, refers to style 1. That style is interned
            // only after the loop, but before the workbook is written, when the index has to be
            // valid.
            s->cells.set(r, c, Cell{v, nullptr, k % 2});
        }
    gen.styles.intern([] { Style st = default_style(); st.font.italic = true; return st; }());
    expect_round_trip(write_ok(gen));
}

TEST(IoWorkbookJson, ReadsEveryFieldBack) {
    Workbook rich = rich_workbook();
    // Takes the place of the NaN cell, and adds a number small enough to need an exponent.
    rich.sheet_mut(0)->cells.set(7, 0, Cell{Value::number(-2.5e-7), nullptr, 0});
    auto back = read_workbook_json(write_ok(rich));
    ASSERT_TRUE(back.ok()) << back.error().text();
    const Sheet& a = rich.sheet(0);
    const Sheet& b = back->sheet(0);
    EXPECT_EQ(b.cells.size(), a.cells.size());
    // get gives a null pointer for a cell that isn't there, so this stops the test before the next
    // line follows it.
    ASSERT_NE(b.cells.get(64, 2), nullptr);
    EXPECT_EQ(b.cells.get(64, 2)->formula->text(), "1/0");
    EXPECT_EQ(b.cells.get(5, 5)->formula->array, (RangeRef{{5, 5}, {6, 7}}));
    EXPECT_EQ(b.cells.get(5, 5)->value.as_array().data[4].as_number(), 4.5);
    EXPECT_EQ(b.cols, a.cols);
    EXPECT_EQ(b.rows, a.rows);
    EXPECT_EQ(b.print, a.print);
    EXPECT_EQ(b.protection, a.protection);
    EXPECT_EQ(b.edit_ranges, a.edit_ranges);
    EXPECT_EQ(b.split, a.split);
    // The map holds shared pointers, and the picture read back is a new object. Comparing the maps
    // would compare addresses, so the bytes are compared instead.
    EXPECT_EQ(b.cell_pictures.at(CellRef{3, 3})->data, (std::vector<std::uint8_t>{1, 2, 3, 250}));
    // The default style and the bold one. The entry in cell_styles carries a copy of the bold
    // style and must not add a third to this table.
    EXPECT_EQ(back->styles.size(), 2u);
    EXPECT_TRUE(back->styles.get(1) == rich.styles.get(1));
    EXPECT_EQ(back->theme, rich.theme);
    EXPECT_EQ(back->names, rich.names);
    EXPECT_EQ(back->calc, rich.calc);
    EXPECT_EQ(back->sheet(1).name, "Data \"2\"");
    EXPECT_EQ(back->vba_project, rich.vba_project);
    EXPECT_EQ(back->csv_delimiter, rich.csv_delimiter);
}

// A cell's named style is a key of its style, written only where there is
// one: a style without it (an older file's) is based on Normal.
TEST(IoWorkbookJson, KeepsEachCellsNamedStyle) {
    Workbook wb = new_workbook();
    Style bold = default_style();
    bold.font.bold = true;
    Style good = bold;
    // The two styles look the same and differ only in this name. Each cell is compared with its
    // own style after the read, so the name must neither be lost from the first nor spread to the
    // second.
    good.named_style = "Good";
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(0, 0, Cell{Value::number(1), nullptr, wb.styles.intern(good)});
    s.cells.set(1, 0, Cell{Value::number(2), nullptr, wb.styles.intern(bold)});
    const std::string text = write_ok(wb);
    EXPECT_NE(one_line(text).find(R"("protection": {"locked": true, "hidden": false}, "named_style": "Good"})"),
              std::string::npos);
    auto back = read_workbook_json(text);
    ASSERT_TRUE(back.ok()) << back.error().text();
    EXPECT_EQ(back->styles.get(back->sheet(0).cells.get(0, 0)->style), good);
    EXPECT_EQ(back->styles.get(back->sheet(0).cells.get(1, 0)->style), bold);
    expect_round_trip(text);
    // The record in array form, of six fields as older files hold it or of seven.
    const std::string look = R"({"name": "Calibri", "size": 11, "bold": true, "italic": false, "underline": "None",
        "strike": false, "color": "Auto", "vert": "Baseline"}, ["None", "Auto", "Auto"],
        {"left": ["None", "Auto"], "right": ["None", "Auto"], "top": ["None", "Auto"], "bottom": ["None", "Auto"],
         "diag_down": ["None", "Auto"], "diag_up": ["None", "Auto"]}, ["General", "Bottom", false, false, 0, 0],
        "General", [true, false])";
    // Both forms go through the same checks: six fields have to leave the name empty, and a
    // seventh has to fill it.
    for (const auto& [fields, named] : {std::pair{look, ""}, std::pair{look + R"(, "Good")", "Good"}}) {
        const std::string record = "[" + fields + "]";
        JsonReader r(record);
        Style read;
        ASSERT_TRUE(read_style(r, read) && r.finish()) << r.error().text();
        EXPECT_EQ(read.named_style, named);
        EXPECT_TRUE(read.font.bold);
    }
}

// A blank plain cell in a formatted column is listed with the default
// format and read back plain, the text written again the same.
TEST(IoWorkbookJson, KeepsABlankPlainCellInAFormattedColumn) {
    Workbook wb = new_workbook();
    Style bold = default_style();
    bold.font.bold = true;
    Sheet& s = *wb.sheet_mut(0);
    s.cols[1].style = wb.styles.intern(bold);
    // The cell holds nothing and has the default format, so it looks like one that need not be
    // written. It matters because its column is bold: left out of the file, nothing would say that
    // this one cell is plain.
    s.cells.set(2, 1, Cell{Value(), nullptr, kPlainStyle});
    const std::string text = write_ok(wb);
    const std::string listed = R"("2": {"1": {"value": {"t": "Empty"}, "formula": null, "style": 0}})";
    EXPECT_NE(one_line(text).find(listed), std::string::npos) << one_line(text);
    auto back = read_workbook_json(text);
    ASSERT_TRUE(back.ok()) << back.error().text();
    const Cell* cell = back->sheet(0).cells.get(2, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(back->styles.get(cell->style).font.bold);
    expect_round_trip(text);
}

// One value alone, read by the routine that reads every value of the
// document.
kg::Result<Value, JsonReadError> read_value_text(std::string_view text) {
    JsonReader r(text);
    Value v;
    // finish runs only after a value was read, so text left over behind a good value is an error
    // as well. Either way the reader holds the error, with its position.
    if (!read_value(r, v) || !r.finish()) return r.error();
    return v;
}

TEST(IoWorkbookJson, ValueForms) {
    struct Case { const char* text; const char* want; };
    // The columns are part of what is checked. A missing field is reported at the closing brace,
    // so {"v": 1} gives column 8; a repeated key at the colon after its second use. When "v" comes
    // before "t", a wrong type is still reported where the value stands: column 9, the end of "1",
    // though the tag is read later.
    const Case cases[] = {
        {R"({"t": "Number", "v": 1})", "Number 1.0"},
        {R"({"v": "x", "t": "Text"})", "Text x"},
        {R"({"extra": [1, {"a": 2}], "t": "Bool", "v": true})", "Bool true"},
        {R"({"t": "Empty"})", "Empty"},
        {R"({"t": "Empty", "v": null})", "Empty"},
        {R"(["Error", "NA"])", "Error NA"},
        {R"({"t": "Array", "v": {"rows": 1, "cols": 2, "data": [{"t": "Empty"}, ["Number", 2]]}})", "Array 1x2"},
        {R"({"v": 1})", "missing field `t` at line 1 column 8"},
        {R"({"t": "Number"})", "missing field `v` at line 1 column 15"},
        {R"({"t": "Text", "t": "Text", "v": ""})", "duplicate field `t` at line 1 column 18"},
        {R"({"t": "Number", "v": 1, "v": 2})", "duplicate field `v` at line 1 column 28"},
        {R"({"t": "Date", "v": 1})", "unknown variant `Date`, expected one of `Empty`, `Number`, `Text`, `Bool`, `Error`, `Array` at line 1 column 12"},
        {R"({"t": "Error", "v": "DIV0"})", "unknown variant `DIV0`, expected one of `Null`, `Div0`, `Value`, `Ref`, `Name`, `Num`, `NA`, `GettingData`, `Spill`, `Calc`, `Circ` at line 1 column 26"},
        {R"({"v": "1", "t": "Number"})", "invalid type: string \"1\", expected f64 at line 1 column 9"},
        {"7", "invalid type: integer `7`, expected adjacently tagged enum Value at line 1 column 1"},
        {R"({"t": "Array", "v": {"cols": 1, "data": []}})", "missing field `rows` at line 1 column 43"},
        {R"({"t": "Array", "v": [1, 1]})", "invalid length 2, expected struct Array with 3 elements at line 1 column 26"},
        {R"({"t": "Array", "v": {"rows": -1, "cols": 1, "data": []}})", "invalid value: integer `-1`, expected usize at line 1 column 31"},
        {R"({"t": "Array", "v": {"rows": 2, "cols": 2, "data": [{"t": "Empty"}]}})", "an array of 2 x 2 values holds 1 elements at line 1 column 68"},
    };
    for (const Case& c : cases) {
        auto v = read_value_text(c.text);
        // A value or an error is turned into one line of text, so a single table can hold the
        // forms that read and those that are refused.
        std::string got;
        if (!v.ok()) {
            got = v.error().text();
        } else {
            switch (v->kind()) {
            case ValueKind::Empty: got = "Empty"; break;
            // to_string gives six decimals, "1.000000"; the first three characters make the "1.0"
            // of the table. Numbers of more than one digit before the point would need another
            // cut.
            case ValueKind::Number: got = "Number " + std::to_string(v->as_number()).substr(0, 3); break;
            case ValueKind::Text: got = "Text " + v->as_text(); break;
            case ValueKind::Bool: got = std::string("Bool ") + (v->as_bool() ? "true" : "false"); break;
            case ValueKind::Error: got = "Error " + std::string(v->as_error() == CellError::NA ? "NA" : "?"); break;
            case ValueKind::Array:
                got = "Array " + std::to_string(v->as_array().rows) + "x" + std::to_string(v->as_array().cols);
                break;
            }
        }
        EXPECT_EQ(got, c.want) << c.text;
    }
}

// The small hand-written document in tests/data: compact, keys in another
// order, a record in array form; it reads and writes in the file's layout.
TEST(IoWorkbookJson, CompactFixtureReadsAndWritesPretty) {
    auto wb = read_workbook_json(read_file("io_compact_book.json"));
    ASSERT_TRUE(wb.ok()) << wb.error().text();
    const Sheet& s = wb->sheet(0);
    ASSERT_NE(s.cells.get(1, 0), nullptr);
    EXPECT_EQ(s.cells.get(1, 0)->formula->text(), "A1*2");
    EXPECT_EQ(s.print.orientation, PageOrientation::Landscape);
    EXPECT_TRUE(s.print.hf_scale_with_doc);  // defaulted
    EXPECT_EQ(s.view, SheetView::Normal);     // defaulted
    // The fixture is compact, so it can't be compared with what is written. Its first writing
    // gives the text in the file's layout, and that text is what must stay the same.
    std::string text = write_ok(*wb);
    expect_round_trip(text);
}

// A range written bottom-right first reads in order, as typing it would;
// every other text stays as the file has it (spacing, case, a text that
// does not parse).
TEST(IoWorkbookJson, ReversedRangesReadInOrder) {
    const struct {
        const char* stored;
        const char* read;
    } cases[] = {
        {"SUM(C6:C5)", "SUM(C5:C6)"},
        {"$C$6:C5 + B1:A1", "C5:$C$6+A1:B1"},
        {"SUM(Data!D4:$B2,5:3)", "SUM(Data!$B2:D4,3:5)"},
        {"sum(A1:B2) + 1", "sum(A1:B2) + 1"},
        {"\"10:09\"&A1", "\"10:09\"&A1"},
        {"SUM(C6:C5", "SUM(C6:C5"},
    };
    // The formula is made from the stored text directly, so the reversed range reaches the file
    // and the reader is what puts it in order. The $ marks move with their corner: $C$6:C5 becomes
    // C5:$C$6. A formula that is rewritten loses the spaces around its operators, while one with
    // nothing to turn round keeps them.
    for (const auto& c : cases) {
        Workbook wb = new_workbook();
        wb.sheet_mut(0)->cells.set(0, 0, Cell{Value(), make_formula(Formula(c.stored)), 0});
        auto read = read_workbook_json(write_ok(wb));
        ASSERT_TRUE(read.ok()) << read.error().text();
        EXPECT_EQ(read->sheet(0).cells.get(0, 0)->formula->text(), c.read) << c.stored;
    }
}

// The arrays a sheet shows spilled (a formula unknown here keeps its file's
// values): written only where one spills, each value with its array, read
// back as they were; a file without them reads with none, and a damaged
// entry is refused.
TEST(IoWorkbookJson, KeepsSpilledArraysAndRefusesDamagedOnes) {
    // The first array covers rows 1 to 2 and columns 1 to 2. The value at its top left belongs to
    // the formula's cell and is stored there; spilled holds just the other three. The expected
    // text lists them row by row under their own range.
    Workbook wb = new_workbook();
    Sheet* s = wb.sheet_mut(0);
    s->cells.set(1, 1, Cell{Value::number(1), make_formula(Formula{"NEWFN(A1)", {}, nullptr}), 0});
    s->spill_anchors[CellRef{1, 1}] = RangeRef{{1, 1}, {2, 2}};
    s->spilled[CellRef{1, 2}] = Value::text("two");
    s->spilled[CellRef{2, 1}] = Value::number(3);
    s->spilled[CellRef{2, 2}] = Value::error(CellError::NA);
    // A second array beside the first on its rows: each value goes with its own.
    s->cells.set(1, 4, Cell{Value::number(7), make_formula(Formula{"NEWFN(A2)", {}, nullptr}), 0});
    s->spill_anchors[CellRef{1, 4}] = RangeRef{{1, 4}, {2, 4}};
    s->spilled[CellRef{2, 4}] = Value::number(8);
    const std::string text = write_ok(wb);
    EXPECT_NE(one_line(text).find(
                  R"("spills": [{"range": {"start": {"row": 1, "col": 1}, "end": {"row": 2, "col": 2}}, "values": )"
                  R"([[{"row": 1, "col": 2}, {"t": "Text", "v": "two"}], [{"row": 2, "col": 1}, {"t": "Number", "v": 3.0}], )"
                  R"([{"row": 2, "col": 2}, {"t": "Error", "v": "NA"}]]}, )"
                  R"({"range": {"start": {"row": 1, "col": 4}, "end": {"row": 2, "col": 4}}, "values": )"
                  R"([[{"row": 2, "col": 4}, {"t": "Number", "v": 8.0}]]}])"),
              std::string::npos)
        << one_line(text);
    auto back = read_workbook_json(text);
    ASSERT_TRUE(back.ok()) << back.error().text();
    EXPECT_EQ(back->sheet(0).spill_anchors, s->spill_anchors);
    ASSERT_EQ(back->sheet(0).spilled.size(), s->spilled.size());
    // The maps are compared entry by entry with values_equal; together with the equal sizes above,
    // that leaves no room for an extra entry.
    for (const auto& [at, value] : s->spilled) EXPECT_TRUE(values_equal(back->sheet(0).spilled.at(at), value));
    expect_round_trip(text);
    // Arrays over one another (as a hostile package may give them): each
    // value is written once, with the first, and the file reads.
    s->spill_anchors[CellRef{1, 2}] = RangeRef{{1, 2}, {2, 3}};
    s->spilled[CellRef{2, 3}] = Value::number(9);
    // The new range covers (1, 2) and (2, 2), which the first array has already listed, and adds
    // only (2, 3). Were the shared cells written under both, the read would be refused with "two
    // spilled values lie on one cell". The size to get back is five.
    auto overlapping = read_workbook_json(write_ok(wb));
    ASSERT_TRUE(overlapping.ok()) << overlapping.error().text();
    EXPECT_EQ(overlapping->sheet(0).spilled.size(), s->spilled.size());

    EXPECT_EQ(one_line(write_ok(new_workbook())).find("spills"), std::string::npos);
    EXPECT_TRUE(testing::read_sheet_with("view", R"("normal")").spilled.empty());

    // The text stands in for the value of "view", so it starts with that value, "normal", and then
    // brings in the "spills" key behind it. The result is a string of its own, so the pointers
    // passed in need to last only for the call.
    const auto spill = [](const char* range, const char* values) {
        return std::string(R"("normal", "spills": [{"range": )") + range + R"(, "values": )" + values + "}]";
    };
    const char* b2c3 = R"({"start": {"row": 1, "col": 1}, "end": {"row": 2, "col": 2}})";
    const char* number = R"({"t": "Number", "v": 1})";
    const std::string at_c2 = std::string(R"([[{"row": 1, "col": 2}, )") + number + "]]";
    // An empty want means that the sheet reads. Rows count from 0, so 1048576 is the first one
    // past the end. For the range of rows 1 to 2 and columns 1 to 2, a value at (3, 1) lies below
    // it, and one at (1, 1) lies on the formula's own cell.
    const struct {
        std::string fragment;
        const char* want;
    } cases[] = {
        {spill(b2c3, at_c2.c_str()), ""},
        {spill(R"({"start": {"row": 2, "col": 1}, "end": {"row": 1, "col": 1}})", "[]"),
         "a spilled array's range is reversed or outside the sheet"},
        {spill(R"({"start": {"row": 0, "col": 0}, "end": {"row": 1048576, "col": 0}})", "[]"),
         "a spilled array's range is reversed or outside the sheet"},
        {spill(b2c3, (std::string(R"([[{"row": 3, "col": 1}, )") + number + "]]").c_str()),
         "a spilled value lies outside its array or on its formula"},
        {spill(b2c3, (std::string(R"([[{"row": 1, "col": 1}, )") + number + "]]").c_str()),
         "a spilled value lies outside its array or on its formula"},
        {spill(b2c3, (std::string(R"([[{"row": 1, "col": 2}, )") + number + R"(], [{"row": 1, "col": 2}, )" + number +
                      "]]")
                         .c_str()),
         "two spilled values lie on one cell"},
        {std::string(R"("normal", "spills": [{"range": )") + b2c3 + R"(, "values": []}, {"range": )" + b2c3 +
             R"(, "values": []}])",
         "two spilled arrays start at one cell"},
        {spill(b2c3, R"([[{"row": 1, "col": 2}]])"), "invalid length 1, expected a tuple of size 2"},
        {R"("normal", "spills": [{"values": []}])", "missing field `range`"},
    };
    for (const auto& c : cases) testing::expect_read("view", c.fragment, c.want);
}

TEST(IoWorkbookJson, RefusesWhatTheModelCannotHold) {
    std::string base = write_ok(new_workbook());
    auto with_cells = [&](const std::string& cells) {
        std::string t = base;
        // This has to match the writer's layout to the space. If it is not found, replace gets
        // npos as its position and throws std::out_of_range, so a changed layout shows up as a
        // failing test and not as a case that checks nothing.
        std::string from = "\"cells\": {\n        \"bands\": {},";
        t.replace(t.find(from), from.size(), "\"cells\": {\"bands\": " + cells + ",");
        return t;
    };
    auto with_left_margin = [&](const std::string& left) {
        std::string t = base;
        // The left margin is written first in the list, so the first digit after the key begins it
        // and the next comma ends it. Only the number is replaced; the line breaks around it stay.
        const std::size_t margins = t.find("\"margins\": [");
        const std::size_t first = t.find_first_of("0123456789", margins);
        t.replace(first, t.find_first_of(",", first) - first, left);
        return t;
    };
    struct Case { std::string text; const char* want; };
    // The cell cases sit one past a limit: band 0 holds rows 0 to 63, band 16384 would begin at
    // row 1048576 (16384 x 64), and columns end at 16383. Of the margins, 3.4028236e38 is only
    // just too large: it lies beyond the halfway point above the largest float, about
    // 3.40282357e38, and would round to infinity.
    const Case cases[] = {
        {with_cells(R"({"0": {"rows": {"64": {}}}})"), "row 64 does not belong in band 0"},
        {with_cells(R"({"16384": {"rows": {"1048576": {}}}})"), "row 1048576 is outside the sheet"},
        {with_cells(R"({"0": {"rows": {"0": {"16384": {"value": {"t": "Empty"}, "style": 1}}}}})"),
         "column 16384 is outside the sheet"},
        {with_cells(R"({"0": {"rows": {"0": {"0": [{"t": "Number", "v": 1}, null]}}}})"),
         "invalid length 2, expected struct Cell with 3 elements"},
        {"[]", "invalid length 0, expected struct Workbook with 17 elements"},
        // A page margin that rounds past a float's largest value (it would be
        // written as null).
        {with_left_margin("1e39"), "number out of range"},
        {with_left_margin("-3.4028236e38"), "number out of range"},
    };
    for (const Case& c : cases) {
        auto wb = read_workbook_json(c.text);
        ASSERT_FALSE(wb.ok()) << c.want;
        // The message alone is compared, without the line and column that text() adds, because the
        // position depends on the document around the changed part.
        EXPECT_EQ(wb.error().message, c.want);
    }
    // The largest a float holds reads, and writes the same bytes again.
    auto largest = read_workbook_json(with_left_margin("3.40282356e38"));
    // 3.40282356e38 is above the largest float, about 3.40282347e38, but below the halfway point,
    // so it rounds down to it and is accepted. The number given need not be spelled as the writer
    // spells it, hence the comparison of two writings and not with the text that was read.
    ASSERT_TRUE(largest.ok()) << largest.error().message;
    const std::string written = write_ok(*largest);
    auto again = read_workbook_json(written);
    ASSERT_TRUE(again.ok()) << again.error().message;
    EXPECT_EQ(write_ok(*again), written);
}

}  // namespace
}  // namespace kg::sheet::io
