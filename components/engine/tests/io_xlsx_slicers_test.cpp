// Table slicers through spreadsheet packages: written as slicer, slicer
// cache and drawing parts and read back as the same slicers with their
// selections; slicer parts that do not fit the file are skipped with a
// warning, never read wrongly.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/tables_filters.h"
#include "formats/opc/zip.h"

namespace kg::sheet::io {
namespace {

Table sales_table(std::string name, const char* range) {
    Table t;
    t.name = std::move(name);
    t.range = *parse_range_ref(range);
    for (const char* column : {"Region", "Product", "Amount"})
        t.columns.push_back(TableColumn{column, TotalsFunction::None, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    return t;
}

void fill(Sheet& s, std::uint32_t top) {
    const char* rows[][3] = {{"Region", "Product", "Amount"}, {"East", "Pens", "4"}, {"West", "Ink", "7"},
                             {"North", "Pens", "2"}, {"East", "Paper", "9"}};
    for (std::uint32_t r = 0; r < 5; ++r)
        for (std::uint32_t c = 0; c < 3; ++c) s.cells.set(top + r, c, Cell{Value::text(rows[r][c]), nullptr, 0});
}

Slicer slicer(std::uint32_t id, std::string table, std::string column, std::string caption, Anchor anchor,
              std::optional<std::vector<std::string>> selected = std::nullopt, std::uint32_t columns = 1) {
    Slicer s;
    s.id = id;
    s.table = std::move(table);
    s.column = std::move(column);
    s.caption = std::move(caption);
    s.anchor = anchor;
    s.selected = std::move(selected);
    s.columns = columns;
    return s;
}

// Two sheets: "Shop" with a table and two slicers (one with a selection, as
// the slicer's commands leave it: in the sheet's filter over the table), and
// "Depot" with another table whose slicer has the same caption.
Workbook sliced_book() {
    Workbook wb = new_workbook();
    Sheet& shop = *wb.sheet_mut(0);
    shop.name = "Shop";
    fill(shop, 0);
    shop.tables = {sales_table("Sales", "A1:C5")};
    shop.slicers = {slicer(10, "Sales", "Region", "Pick a region", Anchor{CellRef{1, 4}, 8, 4, 192, 160, AnchorMode::MoveAndSize},
                           std::vector<std::string>{"East", "North"}, 2),
                    slicer(11, "Sales", "Product", "Product", Anchor{CellRef{1, 8}, 0, 0, 144, 200, AnchorMode::MoveOnly})};
    shop.autofilter = AutoFilter{shop.tables[0].range, {{0, FilterValues{{"East", "North"}, false}}}};
    wb.push_sheet(new_sheet("Depot"));
    Sheet& depot = *wb.sheet_mut(1);
    fill(depot, 2);
    depot.tables = {sales_table("Stock", "A3:C7")};
    depot.slicers = {slicer(12, "Stock", "Region", "Pick a region", Anchor{CellRef{0, 5}, 0, 0, 144, 198, AnchorMode::MoveAndSize})};
    return wb;
}

std::vector<formats::opc::ZipEntry> entries_of(const std::string& zip) { return *formats::opc::read_zip(zip); }

std::string part_of(const std::vector<formats::opc::ZipEntry>& entries, std::string_view name) {
    for (const auto& e : entries)
        if (e.name == name) return e.data;
    return "";
}

void expect_same_slicers(const Sheet& read, const Sheet& written) {
    ASSERT_EQ(read.slicers.size(), written.slicers.size()) << written.name;
    for (std::size_t i = 0; i < written.slicers.size(); ++i) {
        const Slicer& a = read.slicers[i];
        const Slicer& b = written.slicers[i];
        EXPECT_EQ(a.table, b.table);
        EXPECT_EQ(a.column, b.column);
        EXPECT_EQ(a.caption, b.caption);
        EXPECT_EQ(a.columns, b.columns);
        EXPECT_EQ(a.selected, b.selected);
        EXPECT_EQ(a.anchor, b.anchor) << b.caption;
    }
}

TEST(XlsxSlicers, TwoSheetsOfSlicersComeBack) {
    const Workbook wb = sliced_book();
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    const auto entries = entries_of(*bytes);
    // Excel's parts: one slicers part per sheet, one cache per slicer, the
    // caches' names beside them, a placeholder for programs without slicers.
    const std::string types = part_of(entries, "[Content_Types].xml");
    EXPECT_NE(types.find("/xl/slicers/slicer2.xml\" ContentType=\"application/vnd.ms-excel.slicer+xml\""), std::string::npos);
    EXPECT_NE(types.find("/xl/slicerCaches/slicerCache3.xml\" ContentType=\"application/vnd.ms-excel.slicerCache+xml\""),
              std::string::npos);
    const std::string workbook = part_of(entries, "xl/workbook.xml");
    for (const char* name : {"Slicer_Region", "Slicer_Product", "Slicer_Region1"})
        EXPECT_NE(workbook.find("<definedName name=\"" + std::string(name) + "\">#N/A</definedName>"), std::string::npos) << name;
    EXPECT_NE(part_of(entries, "xl/slicers/slicer2.xml").find("<slicer name=\"Pick a region 1\" cache=\"Slicer_Region1\""),
              std::string::npos);
    EXPECT_NE(part_of(entries, "xl/slicerCaches/slicerCache3.xml").find("<x15:tableSlicerCache tableId=\"2\" column=\"1\"/>"),
              std::string::npos);
    const std::string drawing = part_of(entries, "xl/drawings/drawing1.xml");
    EXPECT_NE(drawing.find("<sle:slicer xmlns:sle=\"http://schemas.microsoft.com/office/drawing/2010/slicer\" name=\"Product\"/>"),
              std::string::npos);
    EXPECT_NE(drawing.find("<mc:Fallback><xdr:sp"), std::string::npos);
    // The selection is the table's filter in the file.
    EXPECT_NE(part_of(entries, "xl/tables/table1.xml")
                  .find("<filterColumn colId=\"0\"><filters><filter val=\"East\"/><filter val=\"North\"/></filters>"),
              std::string::npos)
        << part_of(entries, "xl/tables/table1.xml");

    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read) << read.error().cause;
    EXPECT_TRUE(read->warnings.texts.empty()) << read->warnings.texts.front();
    const Workbook& back = read->workbook;
    ASSERT_EQ(back.sheet_count(), 2u);
    for (std::size_t i = 0; i < 2; ++i) expect_same_slicers(back.sheet(i), wb.sheet(i));
    // Where the slicer's commands keep the selection, and nowhere else.
    ASSERT_TRUE(back.sheet(0).autofilter);
    EXPECT_EQ(back.sheet(0).autofilter->range, wb.sheet(0).tables[0].range);
    ASSERT_EQ(back.sheet(0).autofilter->criteria.size(), 1u);
    EXPECT_EQ(std::get<FilterValues>(back.sheet(0).autofilter->criteria[0].second).values,
              (std::vector<std::string>{"East", "North"}));
    EXPECT_TRUE(back.sheet(0).tables[0].filter.empty());
    EXPECT_FALSE(back.sheet(1).autofilter);
    // The caches' names are no names of the workbook; ids are fresh and distinct.
    EXPECT_TRUE(back.names.empty());
    EXPECT_NE(back.sheet(0).slicers[0].id, back.sheet(0).slicers[1].id);
    EXPECT_NE(back.sheet(0).slicers[0].id, 0u);

    // Saved again, the book holds the same slicers.
    auto again = write_xlsx_workbook(back);
    ASSERT_TRUE(again);
    auto reread = read_xlsx_workbook(*again);
    ASSERT_TRUE(reread);
    for (std::size_t i = 0; i < 2; ++i) expect_same_slicers(reread->workbook.sheet(i), wb.sheet(i));
}

// A slicer filters a table whose filter buttons are off: the file keeps the
// buttons off (each column's button hidden) and the selection, and reads
// back as the user had it.
TEST(XlsxSlicers, SelectionOnATableWithoutButtonsKeepsTheButtonsOff) {
    Workbook wb = sliced_book();
    Sheet& shop = *wb.sheet_mut(0);
    shop.tables[0].filter_button = false;
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    const std::string table = part_of(entries_of(*bytes), "xl/tables/table1.xml");
    EXPECT_NE(table.find("<autoFilter ref=\"A1:C5\"><filterColumn colId=\"0\" hiddenButton=\"1\"><filters>"
                         "<filter val=\"East\"/><filter val=\"North\"/></filters></filterColumn>"
                         "<filterColumn colId=\"1\" hiddenButton=\"1\"/><filterColumn colId=\"2\" hiddenButton=\"1\"/>"
                         "</autoFilter>"),
              std::string::npos)
        << table;
    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read) << read.error().cause;
    const Sheet& back = read->workbook.sheet(0);
    EXPECT_FALSE(back.tables[0].filter_button);
    expect_same_slicers(back, shop);
    ASSERT_TRUE(back.autofilter);
    EXPECT_EQ(back.autofilter->criteria, shop.autofilter->criteria);
    // Without a selection there is no filter to keep: no autoFilter at all,
    // as before; one visible button among hidden ones leaves the buttons on.
    Workbook plain = sliced_book();
    plain.sheet_mut(0)->tables[0].filter_button = false;
    plain.sheet_mut(0)->slicers[0].selected.reset();
    plain.sheet_mut(0)->autofilter.reset();
    auto plain_bytes = write_xlsx_workbook(plain);
    ASSERT_TRUE(plain_bytes);
    EXPECT_EQ(part_of(entries_of(*plain_bytes), "xl/tables/table1.xml").find("<autoFilter"), std::string::npos);
    auto entries = entries_of(*bytes);
    for (auto& e : entries)
        if (e.name == "xl/tables/table1.xml") {
            const std::string hidden = "colId=\"2\" hiddenButton=\"1\"";
            e.data.replace(e.data.find(hidden), hidden.size(), "colId=\"2\"");
        }
    auto mixed = read_xlsx_workbook(*formats::opc::write_zip(entries));
    ASSERT_TRUE(mixed);
    EXPECT_TRUE(mixed->workbook.sheet(0).tables[0].filter_button);
}

TEST(XlsxSlicers, SlicerWithoutItsTableIsNotWritten) {
    Workbook wb = sliced_book();
    wb.sheet_mut(1)->slicers[0].table = "Gone";
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    const auto entries = entries_of(*bytes);
    EXPECT_EQ(part_of(entries, "xl/slicers/slicer2.xml"), "");
    EXPECT_EQ(part_of(entries, "xl/slicerCaches/slicerCache3.xml"), "");
    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->workbook.sheet(0).slicers.size(), 2u);
    EXPECT_TRUE(read->workbook.sheet(1).slicers.empty());
}

// A cache names its table by id alone: where two tables of the slicer's
// sheet have that id (a hand-edited file), the slicer is skipped with a
// warning rather than bound to whichever table comes first.
TEST(XlsxSlicers, SlicerOfATableIdTwoTablesShareIsSkipped) {
    Workbook wb = sliced_book();
    Sheet& shop = *wb.sheet_mut(0);
    fill(shop, 7);
    shop.tables.push_back(sales_table("More", "A8:C12"));
    shop.slicers = {slicer(13, "More", "Amount", "Amount", Anchor{CellRef{8, 5}, 0, 0, 144, 200, AnchorMode::MoveAndSize})};
    shop.autofilter.reset();
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    auto entries = entries_of(*bytes);
    ASSERT_NE(part_of(entries, "xl/slicerCaches/slicerCache1.xml").find("tableId=\"2\""), std::string::npos);
    // As written, the slicer is bound to its own table.
    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read);
    expect_same_slicers(read->workbook.sheet(0), shop);
    for (auto& e : entries)
        if (e.name == "xl/tables/table1.xml") {
            const std::string first = " id=\"1\" name=\"Sales\"";
            const auto at = e.data.find(first);
            ASSERT_NE(at, std::string::npos) << e.data;
            e.data.replace(at, first.size(), " id=\"2\" name=\"Sales\"");
        }
    auto shared = read_xlsx_workbook(*formats::opc::write_zip(entries));
    ASSERT_TRUE(shared) << shared.error().cause;
    EXPECT_TRUE(shared->workbook.sheet(0).slicers.empty());
    EXPECT_EQ(shared->workbook.sheet(0).tables.size(), 2u);
    EXPECT_EQ(shared->workbook.sheet(1).slicers.size(), 1u);
    const auto& texts = shared->warnings.texts;
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.find("a slicer of a table whose id another table of its sheet has was skipped") != std::string::npos;
    })) << (texts.empty() ? std::string("no warning") : texts.front());
}

// Slicer parts that do not fit the rest of the file: each is skipped with
// a warning, the other slicers and the sheets still read.
TEST(XlsxSlicers, HostileSlicerPartsAreSkipped) {
    auto bytes = write_xlsx_workbook(sliced_book());
    ASSERT_TRUE(bytes);
    auto replace = [](std::string text, std::string_view from, std::string_view to) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        const char* part;
        std::function<std::string(std::string)> edit;
        std::size_t shop_slicers;  // slicers still read on the first sheet
        const char* warning;
        std::size_t depot_slicers = 1;  // and on the second
    };
    std::string many;
    for (int i = 0; i < 5000; ++i) many += "<slicer name=\"n" + std::to_string(i) + "\" cache=\"Slicer_Region\" rowHeight=\"1\"/>";
    const Case cases[] = {
        {"a table of another sheet", "xl/slicerCaches/slicerCache1.xml",
         [&](std::string t) { return replace(t, "tableId=\"1\"", "tableId=\"2\""); }, 1, "not on its sheet"},
        {"a table that is not there", "xl/slicerCaches/slicerCache1.xml",
         [&](std::string t) { return replace(t, "tableId=\"1\"", "tableId=\"4294967295\""); }, 1, "not on its sheet"},
        {"a column that is not there", "xl/slicerCaches/slicerCache2.xml",
         [&](std::string t) { return replace(t, "column=\"2\"", "column=\"0\""); }, 1, "missing table column"},
        {"a cache without a table source", "xl/slicerCaches/slicerCache2.xml",
         [&](std::string t) { return replace(t, "tableSlicerCache", "somethingElse"); }, 1, "PivotTables"},
        {"a slicer naming no cache", "xl/slicers/slicer1.xml",
         [&](std::string t) { return replace(t, "cache=\"Slicer_Product\"", "cache=\"Nowhere\""); }, 1,
         "without its table slicer cache"},
        {"a slicers part that is not XML", "xl/slicers/slicer1.xml",
         [](std::string t) { return t.substr(0, t.size() / 2); }, 0, "skipped xl/slicers/slicer1.xml"},
        {"a cache part that is not XML", "xl/slicerCaches/slicerCache1.xml", [](std::string) { return std::string("<<"); },
         1, "skipped xl/slicerCaches/slicerCache1.xml"},
        {"a slicer without its frame", "xl/drawings/drawing1.xml",
         [&](std::string t) { return replace(t, "name=\"Product\"/></a:graphicData>", "name=\"Other\"/></a:graphicData>"); }, 2,
         nullptr},
        {"more slicers than a workbook may hold", "xl/slicers/slicer1.xml",
         [&](std::string t) { return replace(t, "</slicers>", many + "</slicers>"); }, 4096, "past the first 4096", 0},
        {"a slicers part larger than slicer parts come", "xl/slicers/slicer1.xml",
         [&](std::string t) { return replace(t, "</slicers>", std::string(17 << 20, ' ') + "</slicers>"); }, 0,
         "skipped xl/slicers/slicer1.xml"},
    };
    for (const Case& c : cases) {
        auto entries = entries_of(*bytes);
        for (auto& e : entries)
            if (e.name == c.part) e.data = c.edit(e.data);
        auto read = read_xlsx_workbook(*formats::opc::write_zip(entries));
        ASSERT_TRUE(read) << c.what << ": " << read.error().cause;
        if (std::string_view(c.what) == "a slicer without its frame") {  // beside its table (A1:C5)
            EXPECT_EQ(read->workbook.sheet(0).slicers[1].anchor.cell, (CellRef{0, 4})) << c.what;
        }
        EXPECT_EQ(read->workbook.sheet(0).slicers.size(), c.shop_slicers) << c.what;
        EXPECT_EQ(read->workbook.sheet(1).slicers.size(), c.depot_slicers) << c.what;
        const auto& texts = read->warnings.texts;
        if (c.warning != nullptr)
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                    [&](const std::string& t) { return t.find(c.warning) != std::string::npos; }))
                << c.what << ": " << (texts.empty() ? std::string("no warning") : texts.front());
        else
            EXPECT_TRUE(texts.empty()) << c.what << ": " << texts.front();
    }
}

}  // namespace
}  // namespace kg::sheet::io
