// Formulas that read other workbooks ("[1]Data!A1"): the links and their
// cached values survive reading, calculating, editing and saving.
#include <gtest/gtest.h>

#include <fstream>

#include "components/engine/io/workbook_file.h"
#include "components/engine/io/xlsx/kept_parts.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/tests/command_test_support.h"
#include "formats/opc/zip.h"

namespace kg::sheet::io {
namespace {

namespace x = kg::formats::xlsx;
using cmdtest::run;
using cmdtest::value_at;

std::string linked_book_fixture() {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/xlsx/linked_book.xlsx", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string linked_part(const std::string& zip, const std::string& name) {
    auto entries = formats::opc::read_zip(zip);
    if (!entries) return "";
    for (const auto& e : *entries)
        if (e.name == name) return e.data;
    return "";
}

// What the first row of the fixture calculates to, cell by cell.
void expect_cached_values(const Engine& engine) {
    EXPECT_TRUE(values_equal(value_at(engine, 0, 0, 0), Value::number(30)));
    EXPECT_TRUE(values_equal(value_at(engine, 0, 0, 1), Value::text("Hello!")));
    EXPECT_TRUE(values_equal(value_at(engine, 0, 0, 2), Value::number(142)));
    EXPECT_TRUE(values_equal(value_at(engine, 0, 0, 3), Value::boolean(true)));
    EXPECT_TRUE(values_equal(value_at(engine, 0, 0, 4), Value::number(60))) << "a range of a linked sheet";
    EXPECT_TRUE(values_equal(value_at(engine, 0, 0, 5), Value::number(14))) << "the second link, a quoted sheet name";
    EXPECT_TRUE(values_equal(value_at(engine, 0, 0, 6), Value::number(31))) << "through a defined name";
}

// A saved package names the second link's file and, read again, gives the
// same values.
void expect_links_read_back(const std::string& bytes) {
    EXPECT_NE(linked_part(bytes, "xl/externalLinks/_rels/externalLink2.xml.rels")
                  .find("Target=\"more/second.xlsx\" TargetMode=\"External\""),
              std::string::npos);
    auto again = read_xlsx_workbook(bytes);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->warnings.texts.empty());
    expect_cached_values(cmdtest::engine_with(std::move(again->workbook)));
}

TEST(XlsxLinkedBooks, OpeningCalculatesFromTheCachedValues) {
    auto read = read_xlsx_workbook(linked_book_fixture());
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    EXPECT_TRUE(read->warnings.texts.empty()) << read->warnings.texts.front();
    Engine engine = cmdtest::engine_with(std::move(read->workbook));  // opening recalculates everything
    expect_cached_values(engine);
    // A cell the cache lacks is empty; a book or sheet it lacks is #REF!, and
    // so is a sheet the link names but kept no values of.
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A2","input":"=[1]Data!Z9+1"})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"B2","input":"=[3]Data!A1"})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"C2","input":"=[1]Nope!A1"})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"D2","input":"=[2]Other!A1"})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"j({"cell":"E2","input":"=SUM([2]Other!A1:B3)"})j").ok());
    EXPECT_TRUE(values_equal(value_at(engine, 0, 1, 0), Value::number(1)));
    EXPECT_TRUE(values_equal(value_at(engine, 0, 1, 1), Value::error(CellError::Ref)));
    EXPECT_TRUE(values_equal(value_at(engine, 0, 1, 2), Value::error(CellError::Ref)));
    EXPECT_TRUE(values_equal(value_at(engine, 0, 1, 3), Value::error(CellError::Ref)));
    EXPECT_TRUE(values_equal(value_at(engine, 0, 1, 4), Value::error(CellError::Ref)));
    expect_cached_values(engine);
}

TEST(XlsxLinkedBooks, SavingKeepsTheLinksTheirValuesAndTheirOrder) {
    auto read = read_xlsx_workbook(linked_book_fixture());
    ASSERT_TRUE(read);
    Engine engine = cmdtest::engine_with(std::move(read->workbook));
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A3","input":"5"})").ok());
    auto bytes = write_xlsx_workbook(*engine.active_document()->workbook);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    const std::string sheet = linked_part(*bytes, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<c r=\"A1\"><f>[1]Data!A1</f><v>30</v></c>"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<f>'[2]My Data'!B2*2</f><v>14</v>"), std::string::npos) << sheet;
    const std::string book = linked_part(*bytes, "xl/workbook.xml");
    const std::string rels = linked_part(*bytes, "xl/_rels/workbook.xml.rels");
    // The first reference still names the part that holds link [1].
    const std::string lead = "<externalReferences><externalReference r:id=\"";
    const auto ref = book.find(lead);
    ASSERT_NE(ref, std::string::npos) << book;
    const auto id_at = ref + lead.size();
    const std::string first_id = book.substr(id_at, book.find('"', id_at) - id_at);
    EXPECT_NE(rels.find("Id=\"" + first_id + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships/externalLink\" Target=\"/xl/externalLinks/externalLink1.xml\""),
              std::string::npos)
        << rels;
    EXPECT_NE(linked_part(*bytes, "xl/externalLinks/externalLink1.xml").find("<v>Hello!</v>"), std::string::npos);
    expect_links_read_back(*bytes);
}

// The native JSON workbook keeps the links' last values and files: read
// back, the formulas calculate the same, and a package written from it
// holds the links again (with no kept parts to copy them from).
TEST(XlsxLinkedBooks, TheNativeFileKeepsTheLinksAndAPackageWrittenFromItToo) {
    auto read = read_xlsx_workbook(linked_book_fixture());
    ASSERT_TRUE(read);
    auto text = write_workbook_json(read->workbook);
    ASSERT_TRUE(text.ok());
    auto native = read_workbook_json(*text);
    ASSERT_TRUE(native.ok()) << native.error().text();
    ASSERT_TRUE(native->external_books);
    EXPECT_EQ((*native->external_books)[0].target, "source.xlsx");
    EXPECT_FALSE((*native->external_books)[1].sheets[0].cached) << "a sheet the link only names";
    EXPECT_TRUE((*native->external_books)[1].sheets[1].cached);
    Engine engine = cmdtest::engine_with(std::move(*native));
    expect_cached_values(engine);
    auto bytes = write_xlsx_workbook(*engine.active_document()->workbook);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    EXPECT_NE(linked_part(*bytes, "xl/workbook.xml").find("<externalReferences><externalReference r:id=\""),
              std::string::npos);
    const std::string second = linked_part(*bytes, "xl/externalLinks/externalLink2.xml");
    EXPECT_NE(second.find("<sheetNames><sheetName val=\"Other\"/><sheetName val=\"My Data\"/></sheetNames>"
                          "<sheetDataSet><sheetData sheetId=\"1\"><row r=\"2\"><cell r=\"B2\"><v>7</v></cell></row>"
                          "</sheetData></sheetDataSet>"),
              std::string::npos)
        << second;
    expect_links_read_back(*bytes);
}

// Saved into another folder, the links still reach the same files.
TEST(XlsxLinkedBooks, SavingElsewhereRebasesTheLinkedPaths) {
    auto read = read_xlsx_workbook(linked_book_fixture());
    ASSERT_TRUE(read);
    read->workbook.source_dir = "/home/a/books";
    auto rebased = rebase_external_link_paths(read->workbook, "/home/a/out/copy.xlsx");
    ASSERT_TRUE(rebased);
    auto bytes = write_xlsx_workbook(*rebased);
    ASSERT_TRUE(bytes);
    EXPECT_NE(linked_part(*bytes, "xl/externalLinks/_rels/externalLink1.xml.rels").find("Target=\"../books/source.xlsx\""),
              std::string::npos);
    EXPECT_NE(linked_part(*bytes, "xl/externalLinks/_rels/externalLink2.xml.rels")
                  .find("Target=\"../books/more/second.xlsx\""),
              std::string::npos);
}

// A link without its part cannot keep its place: all links are removed,
// with the reason, and the formulas keep their texts.
TEST(XlsxLinkedBooks, ALinkWithoutItsPartRemovesAllWithAWarning) {
    auto entries = formats::opc::read_zip(linked_book_fixture());
    ASSERT_TRUE(entries);
    std::erase_if(*entries, [](const formats::opc::ZipEntry& e) { return e.name.find("externalLink2") != std::string::npos; });
    auto read = read_xlsx_workbook(*formats::opc::write_zip(*entries));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->warnings.texts,
              (std::vector<std::string>{"links to external workbooks were removed: xl/externalLinks/externalLink2.xml "
                                        "is missing",
                                        "the last values of linked workbook 2 could not be read"}));
    Engine engine = cmdtest::engine_with(std::move(read->workbook));
    EXPECT_TRUE(values_equal(value_at(engine, 0, 0, 0), Value::number(30))) << "the cache still read";
}

// Calc saves a link's sheets without their values (an empty sheetData):
// opening calculates from empty cells, which the read names.
TEST(XlsxLinkedBooks, ALinkThatKeptNoValuesIsNamed) {
    auto entries = formats::opc::read_zip(linked_book_fixture());
    ASSERT_TRUE(entries);
    for (auto& e : *entries) {
        if (e.name != "xl/externalLinks/externalLink1.xml") continue;
        for (std::size_t at; (at = e.data.find("<row")) != std::string::npos;)
            e.data.erase(at, e.data.find("</row>", at) + 6 - at);
    }
    auto read = read_xlsx_workbook(*formats::opc::write_zip(*entries));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->warnings.texts, std::vector<std::string>{"linked workbook 1 keeps no last values; formulas that "
                                                             "read it are calculated as if its cells were empty"});
    Engine engine = cmdtest::engine_with(std::move(read->workbook));
    EXPECT_TRUE(values_equal(value_at(engine, 0, 0, 0), Value::number(0)));
    EXPECT_TRUE(values_equal(value_at(engine, 0, 0, 5), Value::number(14))) << "the second link kept its values";
}

}  // namespace
}  // namespace kg::sheet::io
