#include <gtest/gtest.h>

#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/pivots.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {
namespace {

Cell num_model(double x) {
    Cell c;
    c.value = Value::number(x);
    return c;
}

std::string name_problem(const Workbook& wb, std::string_view name, std::optional<std::size_t> exclude = {}) {
    const auto r = validate_sheet_name(wb, name, exclude);
    return r.ok() ? "" : r.error().message;
}

TEST(NewWorkbook, HasOneSheetAndTheDefaults) {
    const Workbook wb = new_workbook();
    ASSERT_EQ(wb.sheet_count(), 1u);
    const Sheet& s = wb.sheet(0);
    EXPECT_EQ(s.name, "Sheet1");
    EXPECT_EQ(s.default_col_width, 64.0f);
    EXPECT_EQ(s.default_row_height, 20.0f);
    EXPECT_EQ(s.zoom, 100);
    EXPECT_TRUE(s.show_gridlines);
    EXPECT_FALSE(s.autofilter);
    EXPECT_TRUE(s.tables.empty());
    EXPECT_EQ(s.print, default_print_settings());
    EXPECT_EQ(s.print.paper, "Letter");
    EXPECT_EQ(s.print.margins.top, 0.75f);
    EXPECT_TRUE(s.print.hf_scale_with_doc);
    EXPECT_EQ(wb.styles.size(), 1u);
    EXPECT_EQ(wb.theme, default_theme());
    EXPECT_EQ(wb.calc.max_iterations, 100u);
    EXPECT_EQ(wb.calc.max_change, 0.001);
    EXPECT_EQ(wb.date_system, DateSystem::D1900);
}

TEST(SheetNames, ValidationMessagesInOrder) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Data"));
    wb.push_sheet(new_sheet("Other"));
    const std::string ae31(31, 'a');
    std::string umlaut31;
    for (int i = 0; i < 31; ++i) umlaut31 += "\xC3\xA4";  // 62 bytes, 31 characters
    const struct {
        std::string name;
        std::optional<std::size_t> exclude;
        std::string message;
    } cases[] = {
        {"", {}, "A sheet name can't be blank."},
        {"  ", {}, ""},
        {ae31, {}, ""},
        {ae31 + "a", {}, "A sheet name can't be longer than 31 characters."},
        {umlaut31, {}, ""},
        {"a:b'", {}, "A sheet name can't contain any of these characters: : \\ / ? * [ ]"},
        {"x[1]", {}, "A sheet name can't contain any of these characters: : \\ / ? * [ ]"},
        {"'quoted", {}, "A sheet name can't begin or end with an apostrophe."},
        {"quoted'", {}, "A sheet name can't begin or end with an apostrophe."},
        {"it's", {}, ""},
        {"history", {}, "\"History\" is a reserved name."},
        {"HISTORY", {}, "\"History\" is a reserved name."},
        {"History ", {}, ""},
        {"DATA", 1, ""},
        {"data", 2, "That name is already taken. Try a different one."},
        {"data", {}, "That name is already taken. Try a different one."},
    };
    for (const auto& c : cases) EXPECT_EQ(name_problem(wb, c.name, c.exclude), c.message) << c.name;
    EXPECT_EQ(validate_sheet_name(wb, "").error().code, "invalid_sheet_name");
}

TEST(SheetNames, UnusedName) {
    Workbook wb = new_workbook();
    EXPECT_EQ(unused_sheet_name(wb), "Sheet2");
    Workbook other = new_workbook();
    other.sheet_mut(0)->name = "sheet1";
    other.push_sheet(new_sheet("SHEET2"));
    EXPECT_EQ(unused_sheet_name(other), "Sheet3");
}

TEST(SheetNames, CleaningDropsTheSevenCharactersAndCuts) {
    struct Case {
        const char* text;
        std::size_t maximum;
        const char* want;
    };
    for (const Case c : {Case{"Q1/Q2 [final]", 31, "Q1Q2 final"},
                         Case{"abcdefghijklmnopqrstuvwxyzabcdefghijklmn", 31, "abcdefghijklmnopqrstuvwxyzabcde"},
                         Case{"*/:?[\\]", 31, ""}, Case{"\xC3\xA9t\xC3\xA9 2026", 3, "\xC3\xA9t\xC3\xA9"},
                         Case{"a\xFF""b", 31, "a\xEF\xBF\xBD""b"}, Case{"", 31, ""}}) {
        EXPECT_EQ(clean_sheet_name_chars(c.text, c.maximum), c.want) << c.text;
    }
}

TEST(Lookups, DefinedNamesPreferTheSheetLocalOne) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Two"));
    wb.names.push_back(DefinedName{"RATE", std::nullopt, "=0.1", "", false});
    wb.names.push_back(DefinedName{"Rate", 1u, "=0.2", "", false});
    EXPECT_EQ(find_defined_name(wb, "rate", 1)->formula, "=0.2");
    EXPECT_EQ(find_defined_name(wb, "rate", 0)->formula, "=0.1");
    EXPECT_EQ(find_defined_name(wb, "other", 0), nullptr);
    EXPECT_EQ(sheet_index_by_name(wb, "two"), 1u);
    EXPECT_EQ(sheet_index_by_name(wb, "tw"), std::nullopt);
}

TEST(Lookups, TablesAndDrawingIds) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Two"));
    wb.sheet_mut(0)->sparklines.push_back(Sparkline{});
    EXPECT_EQ(next_drawing_object_id(wb), 1u);
    Chart chart;
    chart.id = 7;
    wb.sheet_mut(0)->charts.push_back(chart);
    Table table;
    table.id = 12;
    table.name = "Sales";
    wb.sheet_mut(1)->tables.push_back(table);
    PivotTable pivot = new_pivot_table();
    pivot.id = 99;  // pivot ids are their own
    wb.sheet_mut(1)->pivots.push_back(pivot);
    EXPECT_EQ(next_drawing_object_id(wb), 13u);
    EXPECT_EQ(find_table_by_name(wb, "SALES"), (std::pair<std::size_t, std::size_t>{1, 0}));
    EXPECT_FALSE(find_table_by_name(wb, "Sale"));
}

// One order over every kind: the stored order first (entries naming no
// object passed over, two objects sharing kind and id taken in list order),
// then the objects it leaves out, by id.
TEST(Lookups, DrawingStack) {
    using K = DrawingKind;
    using Slots = std::vector<DrawingSlot>;
    Sheet sheet;
    Chart chart;
    chart.id = 2;
    sheet.charts = {chart};
    sheet.images = {Image{4, {}, {}, "", ""}, Image{1, {}, {}, "", ""}};
    Shape box, other;
    box.id = 3;
    other.id = 3;
    sheet.shapes = {box, other};
    struct Case {
        std::vector<DrawingRef> stacking;
        Slots want;
    };
    const Case cases[] = {
        {{}, {{K::Image, 1}, {K::Chart, 0}, {K::Shape, 0}, {K::Shape, 1}, {K::Image, 0}}},
        {{{K::Image, 4}, {K::Shape, 3}, {K::Chart, 2}, {K::Shape, 3}, {K::Image, 1}},
         {{K::Image, 0}, {K::Shape, 0}, {K::Chart, 0}, {K::Shape, 1}, {K::Image, 1}}},
        // Gone objects, a kind the id does not belong to and a repeat are passed over.
        {{{K::Chart, 9}, {K::Image, 2}, {K::Chart, 2}, {K::Chart, 2}},
         {{K::Chart, 0}, {K::Image, 1}, {K::Shape, 0}, {K::Shape, 1}, {K::Image, 0}}},
    };
    for (const Case& c : cases) {
        sheet.stacking = c.stacking;
        EXPECT_EQ(drawing_stack(sheet), c.want) << c.stacking.size();
    }
    EXPECT_EQ(drawing_ref(sheet, {K::Image, 1}), (DrawingRef{K::Image, 1}));
    EXPECT_EQ(drawing_ref(sheet, {K::Chart, 0}), (DrawingRef{K::Chart, 2}));
    EXPECT_TRUE(drawing_stack(Sheet{}).empty());
}

TEST(CopyOnWrite, AWorkbookCopySharesEverySheet) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Two"));
    Sheet& first = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 1000; ++r) first.cells.set(r, 0, num_model(r));

    const Workbook snapshot = wb;
    EXPECT_EQ(snapshot.sheets[0], wb.sheets[0]);
    EXPECT_EQ(snapshot.sheets[1], wb.sheets[1]);
    EXPECT_TRUE(snapshot.styles.shares_storage_with(wb.styles));

    Sheet& edited = *wb.sheet_mut(0);
    edited.cells.set(500, 0, num_model(-1));
    EXPECT_NE(snapshot.sheets[0], wb.sheets[0]);  // the edited sheet was copied
    EXPECT_EQ(snapshot.sheets[1], wb.sheets[1]);  // the other stays shared
    // Of 16 bands, only the one holding row 500 was copied.
    EXPECT_EQ(wb.sheet(0).cells.shared_band_count(snapshot.sheet(0).cells), 15u);
    EXPECT_EQ(snapshot.sheet(0).cells.get(500, 0)->value.as_number(), 500);
    EXPECT_EQ(CellStore::changed_cells(snapshot.sheet(0).cells, wb.sheet(0).cells),
              (std::vector<CellRef>{{500, 0}}));

    // A second write to the now unique sheet copies nothing more.
    const Sheet* before = wb.sheets[0].get();
    wb.sheet_mut(0)->cells.set(501, 0, num_model(-2));
    EXPECT_EQ(wb.sheets[0].get(), before);
    EXPECT_EQ(wb.sheet_mut(2), nullptr);
}

TEST(CopyOnWrite, SheetRecordsAreCopiedDeeply) {
    Workbook wb = new_workbook();
    CondFormat cf;
    cf.rule.kind = CfRuleKind::Expression;
    cf.rule.style.num_fmt = make_format_code("0.0%");
    cf.rule.style.fill.pattern = FillPattern::Solid;
    wb.sheet_mut(0)->cond_formats.push_back(cf);
    wb.sheet_mut(0)->cell_pictures[CellRef{0, 0}] = std::make_shared<const CellPicture>();

    const Workbook snapshot = wb;
    Sheet& s = *wb.sheet_mut(0);
    s.cond_formats[0].rule.style.fill.fg = Color::from_rgb(0xFF0000);
    EXPECT_EQ(snapshot.sheet(0).cond_formats[0].rule.style.fill.fg, Color::automatic());
    EXPECT_EQ(s.cond_formats[0].rule.style.num_fmt, snapshot.sheet(0).cond_formats[0].rule.style.num_fmt);
    EXPECT_EQ(s.cell_pictures.at(CellRef{0, 0}), snapshot.sheet(0).cell_pictures.at(CellRef{0, 0}));
}

TEST(CopyOnWrite, StylesAddedToACopyStayInTheCopy) {
    Workbook wb = new_workbook();
    const Workbook snapshot = wb;
    Style bold;
    bold.font.bold = true;
    EXPECT_EQ(wb.styles.intern(bold), 1u);
    EXPECT_EQ(snapshot.styles.size(), 1u);
}

TEST(ObjectRecords, SmallHelpers) {
    EXPECT_EQ(icon_set_size("3Arrows"), 3);
    EXPECT_EQ(icon_set_size("4Rating"), 4);
    EXPECT_EQ(icon_set_size("5Quarters"), 5);
    EXPECT_EQ(icon_set_size("9X"), 5);
    EXPECT_EQ(icon_set_size("0X"), 3);
    EXPECT_EQ(icon_set_size(""), 3);
    EXPECT_EQ(icon_set_size("Arrows"), 3);
    EXPECT_EQ(header_footer_kind("all"), 0);
    EXPECT_EQ(header_footer_kind("odd"), 0);
    EXPECT_EQ(header_footer_kind("even"), 1);
    EXPECT_EQ(header_footer_kind("first"), 2);
    EXPECT_EQ(header_footer_kind("First"), std::nullopt);
    const PivotTable p = new_pivot_table();
    EXPECT_EQ(p.name, "PivotTable1");
    EXPECT_EQ(p.style, "PivotStyleLight16");
    EXPECT_EQ(p.layout, PivotLayout::Compact);
    EXPECT_TRUE(p.grand_totals_rows && p.grand_totals_cols && p.subtotals && p.subtotals_top && p.show_headers);
    EXPECT_FALSE(p.values_on_rows);
    Table t;
    for (const char* name : {"Qty", "Price", "qty"}) {
        TableColumn col;
        col.name = name;
        t.columns.push_back(col);
    }
    EXPECT_EQ(t.column_index_by_name("QTY"), 0u);
    EXPECT_EQ(t.column_index_by_name("Cost"), std::nullopt);
    EditRange er;
    er.ranges = {RangeRef{{0, 0}, {1, 1}}, RangeRef{{5, 5}, {5, 5}}};
    EXPECT_TRUE(ranges_contain_cell(er, 5, 5));
    EXPECT_TRUE(ranges_contain_cell(er, 1, 1));
    EXPECT_FALSE(ranges_contain_cell(er, 2, 2));
}

}  // namespace
}  // namespace kg::sheet

#include "components/model/workbook/name_starts.h"

namespace kg::sheet {
namespace {

TEST(NameStarts, FirstCharacterTests) {
    struct Case {
        const char* text;
        bool like_name;
        bool alphanumeric;
    };
    const Case cases[] = {
        {"_x", true, false},        {"\\a", true, false},           {"\xC3\x84rger", true, true},
        {"1st", false, true},       {"", false, false},             {"Sales", true, true},
        {"\xE2\x85\xAB", true, true} /* Roman numeral twelve: alphabetic */, {"\xD9\xA3", false, true} /* Arabic-Indic three */,
        {" a", false, false},       {"\xFF", false, false} /* broken byte */,
    };
    for (const Case& c : cases) {
        EXPECT_EQ(starts_like_name(c.text), c.like_name) << c.text;
        EXPECT_EQ(starts_alphanumeric(c.text), c.alphanumeric) << c.text;
    }
}

}  // namespace
}  // namespace kg::sheet
