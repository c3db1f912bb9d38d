// Pivot caches and pivot table parts: reading into the model, writing fresh
// caches and tables, and the round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "components/engine/io/workbook_json.h"
#include "components/engine/io/xlsx/pivot_parts.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "formats/opc/zip.h"

namespace kg::sheet::io {
namespace {

namespace x = kg::formats::xlsx;
using formats::opc::ZipEntry;

// What the read tests look at after opening a package: the workbook by value and the warning texts
// in the order the reader gave them. read_with_pivots returns an empty one when the package does
// not open, after it has recorded the test failure.
struct PivotRead {
    Workbook workbook;
    std::vector<std::string> warnings;
    // Compares whole texts and wants exactly one match, so a warning that is given twice fails
    // just as a missing one does. The tests of shared caches rest on this.
    bool warned(std::string_view text) const { return std::count(warnings.begin(), warnings.end(), text) == 1; }
};

// A package with sheet "My Data" (sheet1) holding the given pivot table
// parts, each related to the sheet, and the given further parts.
PivotRead read_with_pivots(const std::vector<std::string>& tables, std::vector<ZipEntry> more,
                      const std::string& workbook_extra = "", const std::string& workbook_rels_extra = "") {
    // The smallest package the reader opens: root relationship, workbook, workbook relationships
    // and one empty sheet. workbook_extra lands after the sheets element and workbook_rels_extra
    // after rId1, so a caller that adds relationships needs ids other than rId1. The types are cut
    // down to "x/..." and so show that the reader does not need the full type address.
    std::vector<ZipEntry> entries = {
        {"_rels/.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"x/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<workbook><sheets><sheet name=\"My Data\" r:id=\"rId1\"/></sheets>" + workbook_extra + "</workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>" +
             workbook_rels_extra + "</Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData/></worksheet>"},
    };
    std::string rels;
    // The position in `tables` fixes the part's number: tables[0] becomes pivotTable1.xml with
    // rId1, tables[1] pivotTable2.xml with rId2. table_rels and the part names in the expected
    // warnings count from 1 in the same way, so reordering a test's tables means changing those
    // too.
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"x/pivotTable\" Target=\"../pivotTables/pivotTable" + n + ".xml\"/>";
        entries.push_back({"xl/pivotTables/pivotTable" + n + ".xml", tables[i]});
    }
    // The sheet's relationships are what tie the table parts to "My Data"; the sheet's own XML
    // does not mention them. With no tables the part is still written, holding an empty list.
    entries.push_back({"xl/worksheets/_rels/sheet1.xml.rels", "<Relationships>" + rels + "</Relationships>"});
    for (auto& e : more) entries.push_back(std::move(e));
    auto read = read_xlsx_workbook(*formats::opc::write_zip(entries));
    EXPECT_TRUE(read) << (read ? "" : x::fmt_open_error(read.error()));
    if (!read) return {};
    return {std::move(read->workbook), read->warnings.texts};
}

// Gives pivot table number `table` (from 1) its own link to a cache. The target is relative to the
// table's folder, xl/pivotTables, so "../pivotCache/def.xml" means the entry
// xl/pivotCache/def.xml, which the caller has to add under that full name.
ZipEntry table_rels(int table, const std::string& cache_target) {
    return {"xl/pivotTables/_rels/pivotTable" + std::to_string(table) + ".xml.rels",
            "<Relationships><Relationship Id=\"rId1\" Type=\"x/pivotCacheDefinition\" Target=\"" + cache_target +
                "\"/></Relationships>"};
}

// The cache shared by most read tests. Tables refer to its fields by position: 0 Region, 1 Flag, 2
// Sales, 3 When, and to a field's shared items likewise, so Region's item 2 is North. Flag mixes a
// boolean, a blank, a number and a date to show how each kind is labelled. The source names no
// sheet, so the reader has to supply one. Changing the order of fields or items changes what
// nearly all the expectations below mean.
const char* kCache =
    "<pivotCacheDefinition><cacheSource type=\"worksheet\"><worksheetSource ref=\"$A$1:$C$9\"/></cacheSource>"
    "<cacheFields count=\"4\">"
    "<cacheField name=\"Region\"><sharedItems><s v=\"East\"/><s v=\"West\"/><s v=\"North\"/></sharedItems></cacheField>"
    "<cacheField name=\"Flag\"><sharedItems><b v=\"true\"/><m/><n v=\"1.50\"/><d v=\"2024-01-15T00:00:00\"/></sharedItems>"
    "</cacheField>"
    "<cacheField name=\"Sales\"><sharedItems/></cacheField>"
    "<cacheField name=\"When\"><fieldGroup base=\"3\"><rangePr groupBy=\"hours\"/></fieldGroup></cacheField>"
    "</cacheFields></pivotCacheDefinition>";

TEST(XlsxPivotRead, ReadsFieldsValuesFiltersAndPlacement) {
    // Covers many settings in one table. Left out on purpose are the table's name and style, the
    // name of the first data field, and outline on the first pivot field, so that the defaults
    // show. The two page fields both use field 1: item 2 exists, item 9 is past its four items.
    const std::string table =
        "<pivotTableDefinition cacheId=\"1\"><location ref=\"A5:C20\"/>"
        "<pivotFields count=\"4\"><pivotField compact=\"0\" sortType=\"descending\" defaultSubtotal=\"0\">"
        "<items><item x=\"0\" sd=\"0\"/><item x=\"1\" h=\"true\"/><item x=\"2\"/><item t=\"default\"/></items></pivotField>"
        "<pivotField><items><item x=\"0\"/><item x=\"1\"/><item x=\"2\"/><item x=\"3\"/></items></pivotField>"
        "<pivotField/><pivotField/></pivotFields>"
        "<rowFields><field x=\"-2\"/><field x=\"0\"/><field x=\"3\"/></rowFields>"
        "<pageFields><pageField fld=\"1\" item=\"2\"/><pageField fld=\"1\" item=\"9\"/></pageFields>"
        "<dataFields><dataField fld=\"2\" subtotal=\"median\"/><dataField name=\"\" fld=\"2\" subtotal=\"countNums\" "
        "numFmtId=\"10\" showDataAs=\"percentOfCol\"/>"
        "<dataField name=\"R\" fld=\"2\"><extLst><ext><x14:dataField pivotShowAs=\"rankDescending\"/></ext></extLst></dataField>"
        "</dataFields></pivotTableDefinition>";
    // Here the cache is found through the workbook: the table's cacheId 1 matches the pivotCache
    // entry, whose rId7 leads to the definition. The table has no relationships part of its own,
    // unlike in the tests that use table_rels.
    const PivotRead r = read_with_pivots({table}, {{"xl/pivotCache/pivotCacheDefinition1.xml", kCache}},
                                    "<pivotCaches><pivotCache cacheId=\"1\" r:id=\"rId7\"/></pivotCaches>",
                                    "<Relationship Id=\"rId7\" Type=\"x/pivotCacheDefinition\" "
                                    "Target=\"pivotCache/pivotCacheDefinition1.xml\"/>");
    ASSERT_EQ(r.workbook.sheet(0).pivots.size(), 1u);
    const PivotTable& p = r.workbook.sheet(0).pivots[0];
    EXPECT_EQ(p.id, 1u);
    EXPECT_EQ(p.name, "PivotTable1");
    // The source gets the sheet's name because the cache gives a bare reference, and the name is
    // quoted because it holds a space.
    EXPECT_EQ(p.source, "'My Data'!$A$1:$C$9");
    // The anchor is the corner of the location itself, A5, zero-based row 4. The last range also
    // takes in the page fields above it: two fields and the blank row between make three rows, so
    // it starts at row 4 - 3 = 1.
    EXPECT_EQ(p.anchor, (CellRef{4, 0}));
    EXPECT_EQ(p.last_range, (RangeRef{{1, 0}, {19, 2}}));  // up by two page fields + 1
    EXPECT_EQ(p.style, "");
    // The layout is taken from field 0, the first real field on the rows; the entry -2 before it
    // stands for the values and has no pivotField. That field turns compact off and says nothing
    // of outline, which counts as on.
    EXPECT_EQ(p.layout, PivotLayout::Outline);
    EXPECT_FALSE(p.subtotals);
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(p.rows[0].source_col, "Region");
    EXPECT_EQ(p.rows[0].sort, PivotSort::Desc);
    // sd="0" on an item means its details are folded away, so the item's label, East, goes into
    // the collapsed list.
    EXPECT_EQ(p.rows[0].collapsed_items, std::vector<std::string>{"East"});
    EXPECT_EQ(p.rows[1].source_col, "When");  // the unsupported grouping reads ungrouped
    EXPECT_EQ(p.rows[1].date_group, PivotDateGroup::None);
    // Field -2 among the row fields marks where the values stand. It sets the flag and position 0,
    // as it comes first, and is not counted as a row, so rows holds two fields though the XML
    // lists three.
    EXPECT_TRUE(p.values_on_rows);
    EXPECT_EQ(p.values_position, std::optional<std::uint64_t>(0));
    // The page field selects the third label of its field; the hidden West
    // item gives a filter on the row field.
    ASSERT_EQ(p.filters.size(), 3u);
    EXPECT_EQ(p.filters[0].source_col, "Flag");
    EXPECT_EQ(p.filters[0].selected, std::vector<std::string>{"1.5"});
    EXPECT_EQ(p.filters[1].selected, std::nullopt);  // item out of range: every item
    EXPECT_EQ(p.filters[2].source_col, "Region");
    EXPECT_EQ(p.filters[2].selected, (std::vector<std::string>{"East", "North"}));
    ASSERT_EQ(p.values.size(), 3u);
    EXPECT_EQ(p.values[0].func, PivotFunc::Sum);
    // A missing name and an empty one differ: without the attribute the reader makes "Sum of
    // Sales", with name="" the empty string is kept. The function in the made name is the one
    // actually used, Sum, not the unsupported median.
    EXPECT_EQ(p.values[0].name, "Sum of Sales");
    EXPECT_EQ(p.values[1].func, PivotFunc::CountNumbers);
    EXPECT_EQ(p.values[1].name, "");
    EXPECT_EQ(p.values[1].show_as, PivotShowAs::PercentOfColumnTotal);
    // Number format 10 is one of the format's built-in numbers, with no code in the file, so the
    // reader has to know it as "0.00%".
    EXPECT_EQ(p.values[1].number_format, std::optional<std::string>("0.00%"));
    // The ranking comes from the extension element inside the data field, not from showDataAs,
    // which has no value for it in the base format.
    EXPECT_EQ(p.values[2].show_as, PivotShowAs::Rank);
    EXPECT_TRUE(r.warned("PivotTable function median is not supported; using Sum"));
    EXPECT_TRUE(r.warned("PivotTable grouping of \"When\" is not supported; the field is ungrouped"));
}

TEST(XlsxPivotRead, ItemLabelsFollowTheirElementKinds) {
    // The one axis field is on the columns, and it is field 1, Flag. Item 3 is hidden with h="1",
    // where the test above writes h="true"; both spellings count as hidden.
    const std::string table =
        "<pivotTableDefinition name=\"P\"><location ref=\"A1\"/><pivotFields><pivotField/><pivotField>"
        "<items><item x=\"0\"/><item x=\"1\"/><item x=\"2\"/><item x=\"3\" h=\"1\"/></items></pivotField></pivotFields>"
        "<colFields><field x=\"1\"/></colFields></pivotTableDefinition>";
    const PivotRead r = read_with_pivots({table}, {table_rels(1, "../pivotCache/def.xml"), {"xl/pivotCache/def.xml", kCache}});
    ASSERT_EQ(r.workbook.sheet(0).pivots.size(), 1u);
    const PivotTable& p = r.workbook.sheet(0).pivots[0];
    EXPECT_EQ(p.layout, PivotLayout::Compact);
    ASSERT_EQ(p.filters.size(), 1u);
    // The hidden date leaves three labels, which are normalised and not copied: v="true" reads as
    // TRUE, the element m as (blank), and "1.50" as the number's own text 1.5. A filter that kept
    // the file's spelling would not match the labels of the cells.
    EXPECT_EQ(p.filters[0].selected, (std::vector<std::string>{"TRUE", "(blank)", "1.5"}));
    // Without page fields the last range is the location as it stands, here the single cell A1,
    // with no blank row added above it.
    EXPECT_EQ(p.last_range, (RangeRef{{0, 0}, {0, 0}}));
}

TEST(XlsxPivotRead, LayoutComesFromTheFirstAxisField) {
    // Both attributes count as on when absent. Compact wins if it is on; with compact off, outline
    // decides between Outline and Tabular. The three cases therefore cover each layout once.
    const struct {
        const char* attrs;
        PivotLayout layout;
    } cases[] = {{"", PivotLayout::Compact}, {" compact=\"0\"", PivotLayout::Outline},
                 {" compact=\"0\" outline=\"0\"", PivotLayout::Tabular}};
    for (const auto& c : cases) {
        const std::string table = std::string("<pivotTableDefinition><location ref=\"A1:B2\"/><pivotFields><pivotField") +
                                  c.attrs + "/></pivotFields><rowFields><field x=\"0\"/></rowFields></pivotTableDefinition>";
        const PivotRead r = read_with_pivots({table}, {table_rels(1, "../pivotCache/def.xml"), {"xl/pivotCache/def.xml", kCache}});
        ASSERT_EQ(r.workbook.sheet(0).pivots.size(), 1u) << c.attrs;
        EXPECT_EQ(r.workbook.sheet(0).pivots[0].layout, c.layout) << c.attrs;
    }
}

// Excel lists a new field's items alphabetically without writing a sort;
// Calc and Excel show them in that order, not the cache's (East, West,
// North). Only that order reads as ascending; a hand-made order or the
// cache's own stays unsorted.
TEST(XlsxPivotRead, ItemsListedAlphabeticallyWithoutASortReadAsAscending) {
    // With the cache's East 0, West 1, North 2, the item list 0, 2, 1 spells East, North, West,
    // which is alphabetical and reads as ascending. 0, 1, 2 is the cache's own order and 1, 0, 2
    // is West, East, North, so neither counts as a sort. The last case has the alphabetical list
    // again, but its written sort type takes precedence. The closing default item is a subtotal
    // and plays no part in the comparison.
    const struct {
        const char* items;
        const char* attrs;
        PivotSort sort;
    } cases[] = {{"<item x=\"0\"/><item x=\"2\"/><item x=\"1\"/>", "", PivotSort::Asc},
                 {"<item x=\"0\"/><item x=\"1\"/><item x=\"2\"/>", "", PivotSort::None},
                 {"<item x=\"1\"/><item x=\"0\"/><item x=\"2\"/>", "", PivotSort::None},
                 {"<item x=\"0\"/><item x=\"2\"/><item x=\"1\"/>", " sortType=\"descending\"", PivotSort::Desc}};
    for (const auto& c : cases) {
        const std::string table = std::string("<pivotTableDefinition><location ref=\"A1:B5\"/><pivotFields><pivotField") +
                                  c.attrs + "><items>" + c.items +
                                  "<item t=\"default\"/></items></pivotField></pivotFields><rowFields><field x=\"0\"/>"
                                  "</rowFields></pivotTableDefinition>";
        const PivotRead r = read_with_pivots({table}, {table_rels(1, "../pivotCache/def.xml"), {"xl/pivotCache/def.xml", kCache}});
        ASSERT_EQ(r.workbook.sheet(0).pivots.size(), 1u) << c.items;
        ASSERT_EQ(r.workbook.sheet(0).pivots[0].rows.size(), 1u) << c.items;
        EXPECT_EQ(r.workbook.sheet(0).pivots[0].rows[0].sort, c.sort) << c.items << c.attrs;
    }
}

TEST(XlsxPivotRead, BrokenCachesAndTablesKeepThePlainCells) {
    // Sound in itself: each table made from this is rejected because of its cache, so the warnings
    // tested are those of the cache.
    const std::string ok_table = "<pivotTableDefinition><location ref=\"A1\"/></pivotTableDefinition>";
    const PivotRead external = read_with_pivots(
        {ok_table, ok_table},
        {table_rels(1, "../pivotCache/ext.xml"), table_rels(2, "../pivotCache/ext.xml"),
         {"xl/pivotCache/ext.xml", "<pivotCacheDefinition><cacheSource type=\"external\"/></pivotCacheDefinition>"}});
    EXPECT_TRUE(external.workbook.sheet(0).pivots.empty());
    // Both tables share the one broken cache: its warning appears once.
    EXPECT_TRUE(external.warned("PivotTables with a external data source are not supported; kept as plain cells"));

    // Three tables fail in three ways. The first one's cache link points outside the package, so
    // it has no cache; the second's root element is not a pivot table; the third has a cache whose
    // source carries r:id, a link to another workbook, and which has no fields. That last cache
    // gives two warnings, as the foreign source alone does not end the reading.
    const PivotRead none = read_with_pivots(
        {ok_table, "<notAPivot/>", "<pivotTableDefinition cacheId=\"1\"/>"},
        {{"xl/pivotTables/_rels/pivotTable1.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/pivotCacheDefinition\" Target=\"http://x/c.xml\" "
          "TargetMode=\"External\"/></Relationships>"},
         table_rels(3, "../pivotCache/nofields.xml"),
         {"xl/pivotCache/nofields.xml",
          "<pivotCacheDefinition><cacheSource><worksheetSource ref=\"A1:B2\" r:id=\"rId3\"/></cacheSource>"
          "</pivotCacheDefinition>"}});
    EXPECT_TRUE(none.workbook.sheet(0).pivots.empty());
    EXPECT_TRUE(none.warned("PivotTable in xl/pivotTables/pivotTable1.xml has no cache; kept as plain cells"));
    EXPECT_TRUE(none.warned("xl/pivotTables/pivotTable2.xml is not a PivotTable definition; skipped"));
    EXPECT_TRUE(none.warned("a PivotTable's source is in another workbook; its source reference may not resolve"));
    EXPECT_TRUE(none.warned("a PivotTable's cache has no fields; kept as plain cells"));

    // The cache is good here and the location is not a reference, so the fault lies in the table,
    // and the warning names the table and not a part.
    const PivotRead bad_location = read_with_pivots(
        {"<pivotTableDefinition name=\"Q\"><location ref=\"nowhere\"/></pivotTableDefinition>"},
        {table_rels(1, "../pivotCache/def.xml"), {"xl/pivotCache/def.xml", kCache}});
    EXPECT_TRUE(bad_location.warned("PivotTable \"Q\" has no valid location; kept as plain cells"));

    // A cache whose source names a sheet the workbook lacks: the table could
    // be neither refreshed nor saved, so it is kept as plain cells, and said.
    std::string gone_cache = kCache;
    // Works on a string copy, so kCache stays as it is for other tests. The first "ref=" in the
    // text is the worksheetSource attribute, which becomes sheet="Gone" ref="$A$1:$C$9".
    gone_cache.replace(gone_cache.find("ref="), 4, "sheet=\"Gone\" ref=");
    const PivotRead gone = read_with_pivots(
        {"<pivotTableDefinition name=\"Q\"><location ref=\"E1\"/></pivotTableDefinition>"},
        {table_rels(1, "../pivotCache/gone.xml"), {"xl/pivotCache/gone.xml", gone_cache}});
    EXPECT_TRUE(gone.workbook.sheet(0).pivots.empty());
    EXPECT_TRUE(gone.warned("PivotTable \"Q\" on sheet \"My Data\" was kept as plain cells: its source "
                            "\"Gone!$A$1:$C$9\" names no cells of this workbook"))
        << ::testing::PrintToString(gone.warnings);
}

// ---- writing

std::string pivot_zip_part(const std::string& zip, const std::string& name) {
    // Returns "" both for a package that cannot be read and for a part that is not in it. Tests
    // use the second case to show that a part was not written, so a package has to be known to be
    // readable, from another part, for that to mean anything.
    auto entries = formats::opc::read_zip(zip);
    if (!entries) return "";
    for (const auto& e : *entries)
        if (e.name == name) return e.data;
    return "";
}

// Rows and columns count from zero: (5, 3) is D6. The cell gets style 0, so dates put in with this
// are plain numbers with no date format.
void put_value(Sheet& s, std::uint32_t row, std::uint32_t col, Value v) { s.cells.set(row, col, Cell{std::move(v), nullptr, 0}); }

// Sheet "Data": Region, region, (empty header), Sales over three rows, an
// empty row, and a fourth row.
Workbook sales_workbook() {
    // Built to strain the cache writer over A1:D6. The headers in A and B differ in case alone, C
    // has none, "East" and "east" are one item, and row 5 is blank in the middle of the source.
    // Column B has a header but no values. The Sales figures are 10, 20, 30 and 5.
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.name = "Data";
    put_value(s, 0, 0, Value::text("Region"));
    put_value(s, 0, 1, Value::text("region"));
    put_value(s, 0, 3, Value::text("Sales"));
    const char* regions[] = {"East", "east", "West"};
    for (std::uint32_t i = 0; i < 3; ++i) {
        put_value(s, i + 1, 0, Value::text(regions[i]));
        put_value(s, i + 1, 3, Value::number(10.0 * (i + 1)));
    }
    put_value(s, 5, 0, Value::text("North"));
    put_value(s, 5, 3, Value::number(5));
    return wb;
}

// A table with nearly every setting moved from its default, for the round trip. The source and the
// formula carry a leading "=", which the package form does not have. West is both collapsed and
// left out by the filter, so one item has to carry both marks. The second value has an empty name,
// which the writer fills in.
PivotTable sales_pivot() {
    PivotTable p = new_pivot_table();
    p.name = "Sales by region";
    p.source = "=Data!$A$1:$D$6";
    p.anchor = CellRef{0, 6};
    p.last_range = RangeRef{{0, 6}, {5, 7}};
    PivotField region;
    region.source_col = "Region";
    region.sort = PivotSort::Desc;
    region.collapsed_items = {"West"};
    p.rows.push_back(region);
    p.values.push_back(PivotValue{"Sales", PivotFunc::Sum, "Total", PivotShowAs::Normal, std::string("#,##0.000")});
    p.values.push_back(PivotValue{"Sales", PivotFunc::Average, "", PivotShowAs::RunningTotal, std::nullopt});
    p.filters.push_back(PivotFilter{"Region", std::vector<std::string>{"East", "North"}});
    p.calculated_fields.push_back(PivotCalcField{"Double", "= Sales*2"});
    p.values_on_rows = true;
    p.values_position = 0;
    p.layout = PivotLayout::Tabular;
    p.grand_totals_rows = false;
    p.style = "PivotStyleMedium9";
    return p;
}

TEST(XlsxPivotWrite, WritesACacheWithItemsRecordsAndTheTableThatRefersToThem) {
    Workbook wb = sales_workbook();
    wb.sheet_mut(0)->pivots.push_back(sales_pivot());
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    const std::string def = pivot_zip_part(*bytes, "xl/pivotCache/pivotCacheDefinition1.xml");
    // The model's "=Data!$A$1:$D$6" is split into a sheet and a reference without the "=" and the
    // dollar signs.
    EXPECT_NE(def.find("<worksheetSource ref=\"A1:D6\" sheet=\"Data\"/>"), std::string::npos) << def;
    // Header names unique ignoring case; the empty header named by position.
    EXPECT_NE(def.find("<cacheField name=\"Region\" numFmtId=\"0\"><sharedItems count=\"3\">"
                       "<s v=\"East\"/><s v=\"West\"/><s v=\"North\"/></sharedItems>"),
              std::string::npos)
        << def;
    // "region" clashes with "Region" once case is ignored and gets the suffix 2. The third column
    // has no header and is named after its position, counted from 1.
    EXPECT_NE(def.find("<cacheField name=\"region2\""), std::string::npos);
    EXPECT_NE(def.find("<cacheField name=\"Column3\""), std::string::npos);
    // Sales is on no axis, so the cache describes its numbers by kind and range and lists no
    // items; the values themselves stand in the records. The range 5 to 30 takes in the row after
    // the blank one.
    EXPECT_NE(def.find("<cacheField name=\"Sales\" numFmtId=\"0\"><sharedItems containsSemiMixedTypes=\"0\" "
                       "containsString=\"0\" containsNumber=\"1\" containsInteger=\"1\" minValue=\"5\" maxValue=\"30\"/>"),
              std::string::npos)
        << def;
    EXPECT_NE(def.find("<cacheField name=\"Double\" numFmtId=\"0\" formula=\"Sales*2\" databaseField=\"0\"></cacheField>"),
              std::string::npos);
    // A1:D6 has five rows below the header, and the blank one is no record, which leaves four.
    EXPECT_NE(def.find("r:id=\"rId1\" recordCount=\"4\""), std::string::npos);
    const std::string records = pivot_zip_part(*bytes, "xl/pivotCache/pivotCacheRecords1.xml");
    // A field with listed items is stored by index and others by value. The first row is item 0
    // (East), two blanks and 10; the second starts with index 0 again because "east" is the same
    // item. The calculated field Double has no place in a record, so a row ends after Sales.
    EXPECT_NE(records.find("<r><x v=\"0\"/><m/><m/><n v=\"10\"/></r><r><x v=\"0\"/><m/>"), std::string::npos)
        << records;
    const std::string table = pivot_zip_part(*bytes, "xl/pivotTables/pivotTable1.xml");
    // values_position 0 puts the values entry, -2, ahead of Region, which is field 0.
    EXPECT_NE(table.find("<rowFields count=\"2\"><field x=\"-2\"/><field x=\"0\"/></rowFields>"), std::string::npos) << table;
    EXPECT_NE(table.find("<location ref=\"G1:H6\" firstHeaderRow=\"1\" firstDataRow=\"1\" firstDataCol=\"2\"/>"),
              std::string::npos);
    // Items keep the cache's order even though the field sorts descending. West, item 1, is hidden
    // because the filter names just East and North, and has sd="0" because it is collapsed.
    EXPECT_NE(table.find("<item x=\"0\"/><item x=\"1\" h=\"1\" sd=\"0\"/><item x=\"2\"/><item t=\"default\"/></items>"),
              std::string::npos);
    EXPECT_NE(table.find("<dataField name=\"Average of Sales\" fld=\"3\" subtotal=\"average\" showDataAs=\"runTotal\" "
                         "baseField=\"0\" baseItem=\"0\"/>"),
              std::string::npos);
    // The names cross here: the model's grand_totals_rows is written as colGrandTotals. Matching
    // the two by name would switch off the other total. The read below checks the way back, with
    // grand_totals_rows false and grand_totals_cols still true.
    EXPECT_NE(table.find(" colGrandTotals=\"0\""), std::string::npos);
    const std::string workbook = pivot_zip_part(*bytes, "xl/workbook.xml");
    EXPECT_NE(workbook.find("<pivotCaches><pivotCache cacheId=\"1\" r:id=\"rId"), std::string::npos);

    // Back into the model: what the table holds survives.
    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->workbook.sheet(0).pivots.size(), 1u);
    const PivotTable& p = read->workbook.sheet(0).pivots[0];
    EXPECT_EQ(p.name, "Sales by region");
    // The source comes back with its dollar signs but without the leading "=" that sales_pivot
    // gave it, and unquoted, since "Data" needs no quotes.
    EXPECT_EQ(p.source, "Data!$A$1:$D$6");
    EXPECT_EQ(p.anchor, (CellRef{0, 6}));
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0].sort, PivotSort::Desc);
    EXPECT_EQ(p.rows[0].collapsed_items, std::vector<std::string>{"West"});
    EXPECT_TRUE(p.values_on_rows);
    EXPECT_EQ(p.values_position, std::optional<std::uint64_t>(0));
    ASSERT_EQ(p.filters.size(), 1u);
    // The package holds no list of chosen labels for a row field; the filter is rebuilt from the
    // items that are not hidden. West stays in the collapsed list all the same, as the two marks
    // are read apart.
    EXPECT_EQ(p.filters[0].selected, (std::vector<std::string>{"East", "North"}));
    ASSERT_EQ(p.values.size(), 2u);
    EXPECT_EQ(p.values[0].name, "Total");
    EXPECT_EQ(p.values[0].number_format, std::optional<std::string>("#,##0.000"));
    EXPECT_EQ(p.values[1].func, PivotFunc::Average);
    EXPECT_EQ(p.values[1].show_as, PivotShowAs::RunningTotal);
    EXPECT_EQ(p.layout, PivotLayout::Tabular);
    EXPECT_FALSE(p.grand_totals_rows);
    EXPECT_TRUE(p.grand_totals_cols);
    EXPECT_EQ(p.style, "PivotStyleMedium9");
    EXPECT_EQ(p.calculated_fields.size(), 1u);
    // The formula was given as "= Sales*2" and written as "Sales*2"; reading puts the "=" back and
    // the space is gone.
    EXPECT_EQ(p.calculated_fields[0].formula, "=Sales*2");
}

// A package holding two PivotTables of one name on one sheet (our writer
// writes them as it finds them): a command by name would only ever find
// the first, so the later one takes the first free "PivotTable" n of the
// workbook, with a warning. The same name on another sheet, as Excel's
// files have it, is kept.
TEST(XlsxPivotRead, APivotTableNamedAsAnEarlierOneOfItsSheetIsRenamed) {
    Workbook wb = sales_workbook();
    wb.push_sheet(new_sheet("Other"));
    // Only the name and the anchor vary. The last range is cleared because sales_pivot's G1:H6
    // would not fit a table anchored at row 20 or 40.
    const auto pivot = [](const char* name, std::uint32_t row) {
        PivotTable p = sales_pivot();
        p.name = name;
        p.anchor = CellRef{row, 6};
        p.last_range.reset();
        return p;
    };
    // "SALES" clashes with "Sales" because names are compared without case. The third table
    // already holds "PivotTable1", so the number for the renamed one has to be looked for among
    // later tables too, not just those read so far; the first free one is 2.
    wb.sheet_mut(0)->pivots = {pivot("Sales", 0), pivot("SALES", 20), pivot("PivotTable1", 40)};
    wb.sheet_mut(1)->pivots = {pivot("Sales", 0)};
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    std::vector<std::string> names;
    for (std::size_t i = 0; i < read->workbook.sheet_count(); ++i)
        for (const PivotTable& p : read->workbook.sheet(i).pivots) names.push_back(p.name);
    // Sheet order, then order within the sheet. The last "Sales" is the one on "Other", which
    // keeps its name.
    EXPECT_EQ(names, (std::vector<std::string>{"Sales", "PivotTable2", "PivotTable1", "Sales"}));
    const std::string warning = "PivotTable \"SALES\" on sheet \"Data\" was renamed \"PivotTable2\": an earlier "
                                "PivotTable of the sheet has its name";
    EXPECT_EQ(std::count(read->warnings.texts.begin(), read->warnings.texts.end(), warning), 1);
    // Saved again, it reads back with the names it now has and no warning.
    auto again = read_xlsx_workbook(*write_xlsx_workbook(read->workbook));
    ASSERT_TRUE(again);
    EXPECT_EQ(std::count_if(again->warnings.texts.begin(), again->warnings.texts.end(),
                            [](const std::string& t) { return t.find("was renamed") != std::string::npos; }),
              0);
}

TEST(XlsxPivotWrite, PageFieldsNamesAndSkippedSources) {
    Workbook wb = sales_workbook();
    PivotTable p = new_pivot_table();
    p.name = "";
    p.source = "Data!A1:D6";
    p.anchor = CellRef{4, 0};
    // The last range starts at A2, three rows above the anchor: two page fields and a blank row.
    // The writer has to take those rows off again to arrive at the location A5:C20, the reverse of
    // what the reader does.
    p.last_range = RangeRef{{1, 0}, {19, 2}};
    p.values.push_back(PivotValue{"Sales", PivotFunc::Sum, "", PivotShowAs::Normal, std::nullopt});
    // This value's own name equals the name made up for the value before it. Names go out in
    // order, so the made-up one stays "Sum of Sales" and the given one becomes "Sum of Sales2".
    // The column is spelt "sales" to show that case does not matter.
    p.values.push_back(PivotValue{"sales", PivotFunc::Sum, "Sum of Sales", PivotShowAs::Rank, std::nullopt});
    // Three filters for three outcomes: one label in another case, a column the source does not
    // have, and several labels on the column whose header "region" the cache renames to "region2".
    // The second is dropped, so two page fields are written.
    p.filters.push_back(PivotFilter{"Region", std::vector<std::string>{"west"}});
    p.filters.push_back(PivotFilter{"Nothing", std::nullopt});
    p.filters.push_back(PivotFilter{"Region2", std::vector<std::string>{"a", "B"}});
    Sheet& s = *wb.sheet_mut(0);
    // With a, b and c in rows 2 to 4 and nothing beside North in row 6, the second column has four
    // items, the blank being the last. The wholly blank row 5 is no record and does not count.
    put_value(s, 1, 1, Value::text("a"));
    put_value(s, 2, 1, Value::text("b"));
    put_value(s, 3, 1, Value::text("c"));
    PivotTable gone = new_pivot_table();
    gone.source = "Missing!A1:B2";
    // The table without a usable source comes first, so that part numbers have to be given to the
    // tables really written and not by position in this list.
    wb.sheet_mut(0)->pivots = {gone, p};
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    // The unresolvable pivot is left out; the other is the first cache.
    EXPECT_EQ(pivot_zip_part(*bytes, "xl/pivotTables/pivotTable2.xml"), "");
    const std::string table = pivot_zip_part(*bytes, "xl/pivotTables/pivotTable1.xml");
    // The empty name is filled in as "PivotTable2" although the part is pivotTable1.xml; the two
    // numbers are independent.
    EXPECT_NE(table.find("name=\"PivotTable2\""), std::string::npos) << table;
    EXPECT_NE(table.find("<location ref=\"A5:C20\" firstHeaderRow=\"1\" firstDataRow=\"1\" firstDataCol=\"0\" "
                         "rowPageCount=\"2\" colPageCount=\"1\"/>"),
              std::string::npos)
        << table;
    // A single selected label is named by its index, West being 1. For several labels the page
    // field has no item, and the hidden marks on the pivot field's items carry the choice: a and b
    // stay, c and the blank are hidden.
    EXPECT_NE(table.find("<pageFields count=\"2\"><pageField fld=\"0\" item=\"1\" hier=\"-1\"/>"
                         "<pageField fld=\"1\" hier=\"-1\"/></pageFields>"),
              std::string::npos);
    // One selected item is the page field's item; two of four hide the others.
    EXPECT_NE(table.find("<pivotField axis=\"axisPage\" showAll=\"0\"><items count=\"4\"><item x=\"0\"/>"
                         "<item x=\"1\"/><item x=\"2\"/><item t=\"default\"/></items></pivotField>"
                         "<pivotField axis=\"axisPage\" multipleItemSelectionAllowed=\"1\" showAll=\"0\">"
                         "<items count=\"5\"><item x=\"0\"/><item x=\"1\"/><item x=\"2\" h=\"1\"/><item x=\"3\" h=\"1\"/>"),
              std::string::npos)
        << table;
    // Both values read field 3. The second opens an extension list because ranking cannot be said
    // with showDataAs.
    EXPECT_NE(table.find("<dataField name=\"Sum of Sales\" fld=\"3\" baseField=\"0\" baseItem=\"0\"/>"
                         "<dataField name=\"Sum of Sales2\" fld=\"3\" baseField=\"0\" baseItem=\"0\"><extLst>"),
              std::string::npos)
        << table;
    // Two values on columns: the values entry after the (no) column fields.
    EXPECT_NE(table.find("<colFields count=\"1\"><field x=\"-2\"/></colFields>"), std::string::npos);
}

TEST(XlsxPivotWrite, DateColumnsGroupByMonthsAndYears) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    put_value(s, 0, 0, Value::text("Day"));
    put_value(s, 0, 1, Value::text("Amount"));
    // Two dates in different years, one with a time of day, so that both groupings have more than
    // one year to deal with and the half day has to survive as 12:00.
    put_value(s, 1, 0, Value::number(45306));  // 2024-01-15
    put_value(s, 2, 0, Value::number(45700.5));  // 2025-02-12 noon
    put_value(s, 1, 1, Value::number(1));
    put_value(s, 2, 1, Value::number(2));
    PivotTable p = new_pivot_table();
    p.source = "Sheet1!A1:B3";
    // Two row fields share one source column with different groupings. Months is written on the
    // Day field itself, and Years needs a further cache field after the source's two columns.
    // "day" is in lower case and is still matched to the header.
    for (PivotDateGroup g : {PivotDateGroup::Months, PivotDateGroup::Years}) {
        PivotField f;
        f.source_col = "day";
        f.date_group = g;
        p.rows.push_back(f);
    }
    p.values.push_back(PivotValue{"Amount", PivotFunc::Sum, "", PivotShowAs::Normal, std::nullopt});
    s.pivots.push_back(p);
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    const std::string def = pivot_zip_part(*bytes, "xl/pivotCache/pivotCacheDefinition1.xml");
    // par="2" points to the added Years field, index 2 after Day and Amount. The end date is the
    // day after the last one, 2025-02-13, so the noon value falls inside. The 14 group items are
    // the twelve months plus one for before the start and one for after the end.
    EXPECT_NE(def.find("<cacheField name=\"Day\" numFmtId=\"14\"><sharedItems containsSemiMixedTypes=\"0\" "
                       "containsNonDate=\"0\" containsDate=\"1\" containsString=\"0\" minDate=\"2024-01-15T00:00:00\" "
                       "maxDate=\"2025-02-12T12:00:00\"/><fieldGroup par=\"2\" base=\"0\"><rangePr groupBy=\"months\" "
                       "startDate=\"2024-01-15T00:00:00\" endDate=\"2025-02-13T00:00:00\"/><groupItems count=\"14\">"
                       "<s v=\"&lt;1/15/2024\"/><s v=\"Jan\"/>"),
              std::string::npos)
        << def;
    // The years present, 2024 and 2025, plus the two outer groups make four items. base="0" ties
    // the field to Day, and databaseField="0" says that the records hold nothing for it.
    EXPECT_NE(def.find("<cacheField name=\"Years\" numFmtId=\"14\" databaseField=\"0\"><fieldGroup base=\"0\">"
                       "<rangePr groupBy=\"years\" startDate=\"2024-01-15T00:00:00\" endDate=\"2025-02-13T00:00:00\"/>"
                       "<groupItems count=\"4\"><s v=\"&lt;1/15/2024\"/><s v=\"2024\"/><s v=\"2025\"/>"
                       "<s v=\"&gt;2/13/2025\"/></groupItems>"),
              std::string::npos)
        << def;
    const std::string records = pivot_zip_part(*bytes, "xl/pivotCache/pivotCacheRecords1.xml");
    // A record has values for Day and Amount alone. The date is stored in full and not as a group,
    // since the groups follow from the definition.
    EXPECT_NE(records.find("<r><d v=\"2025-02-12T12:00:00\"/><n v=\"2\"/></r>"), std::string::npos) << records;

    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->workbook.sheet(0).pivots.size(), 1u);
    const auto& rows = read->workbook.sheet(0).pivots[0].rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].source_col, "Day");
    EXPECT_EQ(rows[0].date_group, PivotDateGroup::Months);
    // Years is a field of its own in the cache, but the reader follows its base back to Day, so
    // the model again has two groupings of one column.
    EXPECT_EQ(rows[1].source_col, "Day");
    EXPECT_EQ(rows[1].date_group, PivotDateGroup::Years);
}

// A date column that cannot be grouped (a text among its dates) leaves
// both groupings on the ungrouped column: the field is written once.
TEST(XlsxPivotWrite, AFieldStandsOnceAmongTheRowsWhenItsGroupingCannotBeWritten) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    put_value(s, 0, 0, Value::text("Day"));
    put_value(s, 0, 1, Value::text("Amount"));
    put_value(s, 1, 0, Value::number(45306));
    // One text in the column is enough to rule out date grouping, for Years and Months alike.
    put_value(s, 2, 0, Value::text("later"));
    put_value(s, 1, 1, Value::number(1));
    put_value(s, 2, 1, Value::number(2));
    PivotTable p = new_pivot_table();
    p.source = "Sheet1!A1:B3";
    // No position is set for the values, so their entry goes after the row fields.
    p.values_on_rows = true;
    for (PivotDateGroup g : {PivotDateGroup::Years, PivotDateGroup::Months}) {
        PivotField f;
        f.source_col = "Day";
        f.date_group = g;
        p.rows.push_back(f);
    }
    p.values.push_back(PivotValue{"Amount", PivotFunc::Sum, "", PivotShowAs::Normal, std::nullopt});
    p.values.push_back(PivotValue{"Amount", PivotFunc::Count, "", PivotShowAs::Normal, std::nullopt});
    s.pivots.push_back(p);
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    const std::string table = pivot_zip_part(*bytes, "xl/pivotTables/pivotTable1.xml");
    // Both groupings fall back to field 0. Listing it once gives two entries, the field and the
    // values; a repeated field 0 would make it three.
    EXPECT_NE(table.find("<rowFields count=\"2\"><field x=\"0\"/><field x=\"-2\"/></rowFields>"), std::string::npos)
        << table;
}

TEST(XlsxPivotWrite, SourcesResolveThroughTablesAndNames) {
    Workbook wb = sales_workbook();
    Table t;
    t.name = "Sales_T";
    t.range = RangeRef{{0, 0}, {5, 3}};
    // The range A1:D6 includes the totals row, so row 6 with North is not a record here, although
    // it is one when the same cells are given as a plain reference.
    t.totals_row = true;
    wb.sheet_mut(0)->tables.push_back(t);
    // "Book" has no sheet and belongs to the whole workbook, while "Local" belongs to sheet 0. The
    // first is written by name; the second is resolved to its cells, A1:D3. Whole columns,
    // "=Data!A:D", are cut to the rows in use, A1:D6.
    wb.names.push_back(DefinedName{"Book", std::nullopt, "=Data!$A$1:$D$4", "", false});
    wb.names.push_back(DefinedName{"Local", 0, "=Data!$A$1:$D$3", "", false});
    for (const char* source : {"Sales_T", "Book", "Local", "=Data!A:D"}) {
        PivotTable p = new_pivot_table();
        p.source = source;
        wb.sheet_mut(0)->pivots.push_back(p);
    }
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    const std::vector<std::string> expected = {
        "<worksheetSource name=\"Sales_T\"/>", "<worksheetSource name=\"Book\"/>",
        "<worksheetSource ref=\"A1:D3\" sheet=\"Data\"/>", "<worksheetSource ref=\"A1:D6\" sheet=\"Data\"/>"};
    // The caches are numbered in the order of the tables, so expected[0] is looked for in
    // pivotCacheDefinition1.xml and so on. Each of the four sources has a cache of its own.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string def = pivot_zip_part(*bytes, "xl/pivotCache/pivotCacheDefinition" + std::to_string(i + 1) + ".xml");
        EXPECT_NE(def.find(expected[i]), std::string::npos) << i << def;
    }
    // The table's totals row is not data: four data rows but the last one
    // (row 6) is the totals row.
    EXPECT_NE(pivot_zip_part(*bytes, "xl/pivotCache/pivotCacheDefinition1.xml").find("recordCount=\"3\""), std::string::npos);
}

// The pivot tables Calc made (scripts/gen-calc-xlsx-pivot-fixtures.py) read
// into the model as Calc reports them (calc_pivots.expected.json).
TEST(XlsxPivotCalcFiles, OpenWithTheirFieldsAndValues) {
    // Opened in binary mode because a package is a zip and newline translation would damage it. If
    // the file cannot be opened the string is empty and the read below fails with its error.
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/xlsx/calc_pivots.xlsx", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto read = read_xlsx_workbook(bytes);
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    EXPECT_TRUE(read->warnings.texts.empty());
    ASSERT_EQ(read->workbook.sheet_count(), 2u);
    const auto& pivots = read->workbook.sheet(1).pivots;
    ASSERT_EQ(pivots.size(), 2u);
    const PivotTable& regions = pivots[0];
    EXPECT_EQ(regions.name, "Regions");
    EXPECT_EQ(regions.source, "Data!$A$1:$D$9");
    EXPECT_EQ(regions.anchor, (CellRef{4, 0}));
    ASSERT_EQ(regions.rows.size(), 1u);
    EXPECT_EQ(regions.rows[0].source_col, "Region");
    ASSERT_EQ(regions.columns.size(), 1u);
    EXPECT_EQ(regions.columns[0].source_col, "Product");
    ASSERT_EQ(regions.values.size(), 1u);
    EXPECT_EQ(regions.values[0].source_col, "Sales");
    EXPECT_EQ(regions.values[0].func, PivotFunc::Sum);
    // A name written in the file is kept, in the form its program gave it; "Sum of Sales" is made
    // just when there is none.
    EXPECT_EQ(regions.values[0].name, "Sum - Sales");

    const PivotTable& products = pivots[1];
    EXPECT_EQ(products.name, "Products");
    // The location starts at A23, row 22; one page field and the blank row put the start two rows
    // higher, at 20.
    EXPECT_EQ(products.last_range, (RangeRef{{20, 0}, {27, 2}}));  // A21:C28, the page field above A23
    ASSERT_EQ(products.filters.size(), 1u);
    EXPECT_EQ(products.filters[0].source_col, "Region");
    // A page field with no item chosen reads as no selection at all, which means every item and
    // differs from an empty list.
    EXPECT_EQ(products.filters[0].selected, std::nullopt);
    EXPECT_FALSE(products.values_on_rows);
    ASSERT_EQ(products.values.size(), 2u);
    EXPECT_EQ(products.values[0].source_col, "Units");
    EXPECT_EQ(products.values[0].func, PivotFunc::Sum);
    EXPECT_EQ(products.values[1].source_col, "Sales");
    EXPECT_EQ(products.values[1].func, PivotFunc::Average);
    EXPECT_EQ(products.values[1].name, "Average - Sales");
}

// Pivot fields with settings of their own, as Excel writes them
// (scripts/gen-xlsx-pivot-settings-fixture.py): read into the model, and
// written back into the package and through the native JSON workbook.
std::string pivot_settings_book() {
    // Hands out the raw package and not a workbook, so that a test can change a part before it is
    // read.
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/xlsx/pivot_field_settings.xlsx", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Run on the first read, on the read after a save, and on the workbook from JSON, so the three
// have to agree. An ASSERT here leaves this helper and not the test that called it; the failure is
// still recorded.
void expect_sales_settings(const PivotTable& sales) {
    ASSERT_EQ(sales.rows.size(), 2u);
    const PivotField& region = sales.rows[0];
    EXPECT_EQ(region.name, "Sales region");
    // A hand-made order has no sort. It is kept as the list of labels, which is neither
    // alphabetical nor the cache's order.
    EXPECT_EQ(region.sort, PivotSort::None);
    EXPECT_EQ(region.item_order, (std::vector<std::string>{"West", "North", "East", "South"}));
    EXPECT_EQ(region.subtotal_funcs, (std::vector<PivotFunc>{PivotFunc::Sum, PivotFunc::Count}));
    const PivotField& channel = sales.rows[1];
    // No functions of its own does not by itself mean no subtotals, as a field can have the
    // default one; the helper call settles that Channel shows none.
    EXPECT_TRUE(channel.subtotal_funcs.empty());
    EXPECT_FALSE(pivot_field_has_subtotals(sales, channel));
    ASSERT_EQ(sales.filters.size(), 1u);
    EXPECT_EQ(sales.filters[0].source_col, "Product");
    EXPECT_EQ(sales.filters[0].selected, (std::vector<std::string>{"A", "C"}));
}

TEST(XlsxPivotSettings, ReadAndWrittenBack) {
    auto read = read_xlsx_workbook(pivot_settings_book());
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    EXPECT_TRUE(read->warnings.texts.empty());
    const auto& pivots = read->workbook.sheet(1).pivots;
    ASSERT_EQ(pivots.size(), 2u);
    expect_sales_settings(pivots[0]);
    const auto& months = pivots[1].rows;
    ASSERT_EQ(months.size(), 2u);
    EXPECT_EQ(months[0].date_group, PivotDateGroup::Years);
    EXPECT_EQ(months[1].date_group, PivotDateGroup::Months);

    auto bytes = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(bytes);
    const std::string sales = pivot_zip_part(*bytes, "xl/pivotTables/pivotTable1.xml");
    // Region's items in the cache: North 0, South 1, East 2, West 3.
    EXPECT_NE(sales.find("<pivotField axis=\"axisRow\" name=\"Sales region\" showAll=\"0\" defaultSubtotal=\"0\" "
                         "sumSubtotal=\"1\" countASubtotal=\"1\"><items count=\"6\"><item x=\"3\"/><item x=\"0\"/>"
                         "<item x=\"2\"/><item x=\"1\"/><item t=\"sum\"/><item t=\"countA\"/></items></pivotField>"),
              std::string::npos)
        << sales;
    // Product selects A and C, so item 1 is hidden and the multiple selection flag is set. The
    // default item is still written for a page field.
    EXPECT_NE(sales.find("<pivotField axis=\"axisPage\" multipleItemSelectionAllowed=\"1\" showAll=\"0\"><items "
                         "count=\"4\"><item x=\"0\"/><item x=\"1\" h=\"1\"/><item x=\"2\"/><item t=\"default\"/>"),
              std::string::npos)
        << sales;
    // Channel has no subtotals, so its list holds its two items and no closing subtotal item.
    EXPECT_NE(sales.find("<pivotField axis=\"axisRow\" showAll=\"0\" defaultSubtotal=\"0\"><items count=\"2\"><item "
                         "x=\"0\"/><item x=\"1\"/></items></pivotField>"),
              std::string::npos)
        << sales;
    const std::string dates = pivot_zip_part(*bytes, "xl/pivotTables/pivotTable2.xml");
    // Years comes first as in the model. It is the separate field 5, while Months sits on the date
    // column itself, field 0.
    EXPECT_NE(dates.find("<rowFields count=\"2\"><field x=\"5\"/><field x=\"0\"/></rowFields>"), std::string::npos)
        << dates;

    // Read again, and through the native file, the same settings.
    auto again = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(again);
    expect_sales_settings(again->workbook.sheet(1).pivots[0]);
    // The JSON is made from the workbook that has already been through a save, so losses in either
    // format would show in the last check.
    auto text = write_workbook_json(again->workbook);
    ASSERT_TRUE(text.ok());
    auto native = read_workbook_json(*text);
    ASSERT_TRUE(native.ok()) << native.error().text();
    expect_sales_settings(native->sheet(1).pivots[0]);
}

// A page field that allows several items selects those it does not hide,
// even when it also names one item.
TEST(XlsxPivotSettings, SeveralSelectedPageItemsWinOverTheNamedOne) {
    auto entries = formats::opc::read_zip(pivot_settings_book());
    ASSERT_TRUE(entries);
    for (ZipEntry& e : *entries)
        if (e.name == "xl/pivotTables/pivotTable1.xml") {
            // In the fixture the page field names no item, because several are selected. The
            // assertion before the replacement makes a changed fixture fail clearly, as replace at
            // npos would throw.
            const std::string page = "<pageField fld=\"1\" hier=\"-1\"/>";
            ASSERT_NE(e.data.find(page), std::string::npos);
            e.data.replace(e.data.find(page), page.size(), "<pageField fld=\"1\" item=\"2\" hier=\"-1\"/>");
        }
    auto read = read_xlsx_workbook(*formats::opc::write_zip(*entries));
    ASSERT_TRUE(read);
    // Item 2 by itself would give a single label. The result stays A and C because the flag for
    // several items makes the hidden marks decide.
    EXPECT_EQ(read->workbook.sheet(1).pivots[0].filters[0].selected, (std::vector<std::string>{"A", "C"}));
}

}  // namespace
}  // namespace kg::sheet::io
