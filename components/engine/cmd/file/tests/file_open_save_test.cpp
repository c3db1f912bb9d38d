// Opening, saving, encoding, closing and exporting documents: which document
// is affected, which format and path are used, and what the document
// remembers afterwards.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/base64.h"
#include "base/mapped_file.h"
#include "base/test_files.h"
#include "formats/opc/zip.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;

// A fresh folder per test, so parallel runs never share files.
class FileCommands : public ::testing::Test {
protected:
    // Replies are compared with this exact string, so a test passes the same spelling in the
    // request and in the expectation.
    std::string path(const std::string& name) const { return dir_.file(name); }
    // Binary mode keeps "\r\n" and package bytes as they are on disk. A file that can't be opened
    // gives an empty string, not a failure, so a missing output shows up only when its content is
    // compared.
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Replaces what the file held. The temporary stream closes at the end of the statement, so the
    // bytes are on disk before the next command opens the file.
    static void write(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    const kg::test_files::TempFolder dir_{"kg-file-cmds"};
};

// A1 holds 21 and B1 computes 42, the figures the later tests look for. The two edits also leave
// the book modified, which the open, save and close tests need as their starting state. The checks
// are EXPECT because ASSERT can't be used in a function that returns a value.
Engine engine_with_cells() {
    Engine engine = engine_with_new_book();
    EXPECT_TRUE(run(engine, "cell.set", R"({"cell": "A1", "input": "21"})").ok());
    EXPECT_TRUE(run(engine, "cell.set", R"({"cell": "B1", "input": "=A1*2"})").ok());
    return engine;
}

// Builds a one-member object such as {"path": "/tmp/a.json"}. The path is quoted and escaped by
// the JSON dump, but the key is pasted in as it stands, so it must need no escaping.
std::string arg_path(const std::string& key, const std::string& path) {
    return "{\"" + key + "\": " + kg::Json(path).dump() + "}";
}

TEST_F(FileCommands, SaveAsJsonAndXlsxMarksSavedAndOpenReadsItBack) {
    for (const char* name : {"book.json", "book.xlsx"}) {
        SCOPED_TRACE(name);
        Engine engine = engine_with_cells();
        // Without this the check after the save would also pass for a book that was never
        // modified.
        ASSERT_TRUE(engine.active_document()->modified());
        const std::string target = path(name);
        CmdResult r = run(engine, "file.save", arg_path("path", target));
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ((*r)["path"], target);
        // The reported size is held against the file itself, so a count taken before the final
        // bytes were written would fail.
        EXPECT_EQ((*r)["bytes"].get<std::size_t>(), read(target).size());
        EXPECT_FALSE(engine.active_document()->modified());
        EXPECT_EQ(engine.active_document()->path, target);

        Engine other = engine_with_new_book();
        r = run(other, "file.open", arg_path("path", target));
        ASSERT_TRUE(r.ok()) << error_text(r);
        // The untouched empty Book1 was replaced.
        ASSERT_EQ(other.workbooks.size(), 1u);
        EXPECT_EQ((*r)["index"], 0);
        EXPECT_EQ((*r)["title"], name);
        EXPECT_EQ((*r)["sheets"], kg::Json::array({"Sheet1"}));
        // Sheet 0, row 0, column 1 is B1: 21 * 2 = 42, so both the input and the formula's result
        // came through the file.
        EXPECT_TRUE(values_equal(cmdtest::value_at(other, 0, 0, 1), Value::number(42)));
        EXPECT_EQ(other.active_document()->path, target);
        // The folder it came from, for re-basing kept file links on a save elsewhere.
        EXPECT_EQ(other.active_document()->workbook->source_dir, dir_.string());
        EXPECT_FALSE(engine.active_document()->workbook->source_dir) << "a new book comes from no folder";
    }
}

TEST_F(FileCommands, OpenKeepsAnEditedBookAndSwitchesToAPathAlreadyOpen) {
    Engine engine = engine_with_cells();
    const std::string target = path("a.json");
    ASSERT_TRUE(run(engine, "file.saveAs", arg_path("path", target)).ok());
    // This book has edits, so the open must add a second document at index 1. An untouched one
    // would be replaced and the index would be 0.
    Engine other = engine_with_cells();
    CmdResult r = run(other, "file.open", arg_path("path", target));
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(other.workbooks.size(), 2u);
    EXPECT_EQ((*r)["index"], 1);
    // Steps back to the first book, so that the switch to index 1 can be seen.
    other.active = 0;
    // The file no longer holds a readable JSON document, so a second read could not give the
    // successful reply expected below.
    write(target, "not read again");
    r = run(other, "file.open", arg_path("path", target));
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(*r, (kg::Json{{"alreadyOpen", true}, {"index", 1}}));
    EXPECT_EQ(other.active, 1u);
    // The same file under another spelling, or through a link, is that
    // document too: it is not read again.
    other.active = 0;
    std::filesystem::create_symlink(target, path("link.json"));
    // One spelling differs only in the text of the path and the other goes through the symbolic
    // link, so comparing path strings alone would miss both.
    for (const std::string& spelled : {dir_.string() + "/./a.json", path("link.json")}) {
        r = run(other, "file.open", arg_path("path", spelled));
        ASSERT_TRUE(r.ok()) << spelled << ": " << error_text(r);
        EXPECT_EQ(*r, (kg::Json{{"alreadyOpen", true}, {"index", 1}})) << spelled;
    }
    EXPECT_EQ(other.workbooks.size(), 2u);
}

// With neither a path nor bytes, the command succeeds with a null reply and leaves a request for
// the open dialog. The three bad inputs after it fail at different stages: decoding the base64,
// finding the file, and checking that it is a regular file.
TEST_F(FileCommands, OpenErrorsAndDialog) {
    Engine engine = engine_with_new_book();
    CmdResult r = run(engine, "file.open", "{}");
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->is_null());
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].text, "open");

    EXPECT_EQ(error_text(run(engine, "file.open", R"({"base64": "@@"})")),
              "invalid parameters for `file.open`: invalid base64");
    EXPECT_NE(error_text(run(engine, "file.open", arg_path("path", path("missing.xlsx")))).find("No such file"),
              std::string::npos);
    // A folder is not a regular file: it is never read.
    EXPECT_NE(error_text(run(engine, "file.open", arg_path("path", dir_.string() + "/"))).find("not a regular file"),
              std::string::npos);
    // None of the refused opens added a document or dropped the one that was there.
    EXPECT_EQ(engine.workbooks.size(), 1u);
}

// Counts the files mapped for an open; with a path to cut, shortens that
// file to half its size once it is mapped, before a byte of it is read, as
// another program shortening it while it is read would.
int g_mappings = 0;
// Empty means count only. The hook function has no parameter for the path, so it is passed through
// this global.
std::string g_cut_path;
// `size` is the mapped length, so the file is cut to half of what the reader expects. The cut is
// made through the path and leaves the mapping itself alone. A failed cut is reported here, as the
// open would otherwise succeed for the wrong reason.
void note_mapped_file(int, std::size_t size) {
    ++g_mappings;
    if (!g_cut_path.empty() && ::truncate(g_cut_path.c_str(), static_cast<off_t>(size / 2)) != 0)
        ADD_FAILURE() << "truncate failed";
}
// Installs the hook for one scope and resets the count and the cut path, so nothing carries over
// from an earlier scope. The destructor clears the hook instead of restoring a previous one, so
// two of these must not overlap.
struct WatchMappedFiles {
    explicit WatchMappedFiles(std::string cut = {}) {
        g_mappings = 0;
        g_cut_path = std::move(cut);
        kg::set_file_mapped_hook_for_tests(note_mapped_file);
    }
    ~WatchMappedFiles() { kg::set_file_mapped_hook_for_tests(nullptr); }
};

// A file of 1 MiB or more is mapped, not copied, and opens whole; one that
// another program shortens while it is read is refused, not opened short
// (its rows past the cut would be lost, or zeros), and nothing is opened.
TEST_F(FileCommands, ALargeFileIsMappedAndOneShortenedWhileReadIsRefused) {
    std::string text;
    std::uint32_t rows = 0;
    // 5 << 18 is 1,310,720 bytes, a quarter above the 1 MiB from which files are mapped. Each line
    // is 2,002 characters plus the digits of its number, so the loop stops at 654 rows, numbered 0
    // to 653.
    for (; text.size() < (std::size_t{5} << 18); ++rows) text += std::to_string(rows) + "," + std::string(2000, 'x') + "\n";
    const std::string rows_csv = path("rows.csv");
    write(rows_csv, text);
    {
        Engine engine = engine_with_new_book();
        const WatchMappedFiles watch;
        const CmdResult r = run(engine, "file.open", arg_path("path", rows_csv));
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ(g_mappings, 1);
        // The first column holds the row's own number, so the last row reading 653 shows that the
        // tail arrived and no row was lost or shifted.
        EXPECT_EQ(cmdtest::value_at(engine, 0, rows - 1, 0).as_number(), rows - 1.0);
        EXPECT_EQ(cmdtest::value_at(engine, 0, rows - 1, 1).as_text(), std::string(2000, 'x'));
    }
    {
        Engine engine = engine_with_new_book();
        // This block has to come last: the cut leaves rows.csv at half its size, about 0.6 MiB,
        // which is below the size that is mapped.
        const WatchMappedFiles cut(rows_csv);
        const CmdResult r = run(engine, "file.open", arg_path("path", rows_csv));
        EXPECT_EQ(error_text(r), "We can't open 'rows.csv': the file changed while it was being read.");
        ASSERT_EQ(engine.workbooks.size(), 1u);
        // The book that was open before still has no path, so the refused file did not take its
        // place even in part.
        EXPECT_FALSE(engine.workbooks[0].path);
    }
}

TEST_F(FileCommands, OpenFromBase64HasNoPathAndCsvAsTextKeepsTexts) {
    const std::string csv = kg::base64_encode("1,2\r\n3,x\r\n");
    Engine engine = engine_with_new_book();
    // The bytes come as a data URL here and as bare base64 in the next two calls; both forms are
    // accepted.
    CmdResult r = run(engine, "file.open", R"({"name": "data.csv", "base64": "data:text/csv;base64,)" + csv + "\"}");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["title"], "data.csv");
    // The name only gives the title. With no path, a later plain save has no file to go to, and
    // there is no source folder either.
    EXPECT_FALSE(engine.active_document()->path);
    EXPECT_FALSE(engine.active_document()->workbook->source_dir);
    EXPECT_TRUE(values_equal(cmdtest::value_at(engine, 0, 1, 0), Value::number(3)));

    r = run(engine, "file.open", R"({"name": "data.csv", "csvAsText": true, "base64": ")" + csv + "\"}");
    ASSERT_TRUE(r.ok()) << error_text(r);
    // Row 1, column 0 is the 3 that starts the second line. With csvAsText it stays the text "3";
    // by default it becomes a number.
    EXPECT_TRUE(values_equal(cmdtest::value_at(engine, 0, 1, 0), Value::text("3")));
    // "true" as a text is not the boolean.
    r = run(engine, "file.open", R"({"name": "data.csv", "csvAsText": "true", "base64": ")" + csv + "\"}");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_TRUE(values_equal(cmdtest::value_at(engine, 0, 1, 0), Value::number(3)));
}

TEST_F(FileCommands, ImportedContentUnderAPackageNameIsStillAnImport) {
    // A minimal OpenDocument package holding one empty table named "T". It is sent as "book.xlsx"
    // below, so the name and the content disagree and the content has to decide.
    const std::string ods = *formats::opc::write_zip(
        {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
         {"content.xml", "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\"><office:body>"
                         "<office:spreadsheet><table:table table:name=\"T\"/></office:spreadsheet></office:body>"
                         "</office:document-content>"}});
    Engine engine = engine_with_new_book();
    CmdResult r = run(engine, "file.open", R"({"name": "book.xlsx", "base64": ")" + kg::base64_encode(ods) + "\"}");
    ASSERT_TRUE(r.ok()) << error_text(r);
    // The changed title keeps the imported book apart from a real book.xlsx.
    EXPECT_EQ((*r)["title"], "book (imported).xlsx");
    EXPECT_EQ((*r)["sheets"], kg::Json::array({"T"}));
}

// The reply marks a workbook whose macros were left out, so the window can
// say so whatever the warning's words; other workbooks carry no mark.
TEST_F(FileCommands, OpenMarksRemovedMacros) {
    Engine engine = engine_with_cells();
    const std::string saved = path("book.xlsx");
    // Starting from a workbook the engine saved itself means the macro part and its link are the
    // only differences between the two inputs compared below.
    ASSERT_TRUE(run(engine, "file.save", arg_path("path", saved)).ok());
    auto entries = formats::opc::read_zip(read(saved));
    ASSERT_TRUE(entries) << entries.error().message;
    bool linked = false;
    for (auto& e : *entries)
        if (e.name == "xl/_rels/workbook.xml.rels") {
            // The new relationship goes just before the last closing tag, which keeps it inside
            // the root element and the XML well formed.
            const auto end = e.data.rfind("</Relationships>");
            ASSERT_NE(end, std::string::npos);
            e.data.insert(end, "<Relationship Id=\"rIdVba\" Type=\"http://schemas.microsoft.com/office/2006/"
                               "relationships/vbaProject\" Target=\"vbaProject.bin\"/>");
            linked = true;
        }
    // Guards the setup: if the relationships entry were not found, the package would carry an
    // unlinked part and the test would not check what it means to.
    ASSERT_TRUE(linked);
    entries->push_back({"xl/vbaProject.bin", std::string(16, '\1')});
    const std::string with_macros = *formats::opc::write_zip(*entries);
    // Both inputs are opened as "book.xlsm", so the mark has to follow from the content and not
    // from the extension.
    for (const auto& [bytes, marked] : {std::pair{with_macros, true}, std::pair{read(saved), false}}) {
        CmdResult r = run(engine, "file.open", R"({"name": "book.xlsm", "base64": ")" + kg::base64_encode(bytes) + "\"}");
        ASSERT_TRUE(r.ok()) << error_text(r);
        // Tests for the key itself, because a workbook without macros has no such member at all,
        // not one set to false.
        EXPECT_EQ(r->contains("macrosRemoved"), marked) << r->dump();
        if (marked) {
            EXPECT_EQ((*r)["macrosRemoved"], true);
        }
    }
}

TEST_F(FileCommands, SaveAsCsvIsAnExportAndAPathlessSaveAsksForTheDialog) {
    Engine engine = engine_with_cells();
    CmdResult r = run(engine, "file.save", "{}");
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->is_null());
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].text, "saveAs");

    r = run(engine, "file.save", arg_path("path", path("copy.csv")));
    ASSERT_TRUE(r.ok()) << error_text(r);
    // The export writes results, so B1 appears as 42 and not as its formula.
    EXPECT_EQ(read(path("copy.csv")), "21,42\r\n");
    // An export keeps no formulas, so it must not count as saving: the edits stay unsaved and the
    // document gets no path.
    EXPECT_TRUE(engine.active_document()->modified());
    EXPECT_FALSE(engine.active_document()->path);

    // Gives the document a path of its own. The TSV export that follows must not replace it, or
    // the plain save further down would write to copy.tsv.
    ASSERT_TRUE(run(engine, "file.save", arg_path("path", path("own.json"))).ok());
    ASSERT_TRUE(run(engine, "file.save", arg_path("path", path("copy.tsv"))).ok());
    EXPECT_EQ(read(path("copy.tsv")), "21\t42\r\n");
    // Makes the book modified again, so the final check shows that the plain save cleared the
    // flag.
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell": "A1", "input": "5"})").ok());
    r = run(engine, "file.save", "{}");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["path"], path("own.json"));
    EXPECT_FALSE(engine.active_document()->modified());
}

TEST_F(FileCommands, SaveFormatsByExtension) {
    Engine engine = engine_with_cells();
    // The whole extension has to match: "pdfx" is not taken for "pdf".
    EXPECT_EQ(error_text(run(engine, "file.save", arg_path("path", path("out.pdfx")))),
              "out.pdfx: unknown file format. Save as .xlsx, .csv, .tsv, .json or .html.");
    EXPECT_EQ(error_text(run(engine, "file.save", arg_path("path", path("old.xls")))),
              "Excel 97-2003 (.xls) workbooks are neither opened nor saved. Save as .xlsx or another supported export format.");
    // The format is refused before anything is written, so no empty file is left behind.
    EXPECT_FALSE(std::filesystem::exists(path("old.xls")));

    // A PDF name goes through the PDF export and leaves the document alone.
    CmdResult r = run(engine, "file.save", arg_path("path", path("out.PDF")));
    // The upper-case extension is recognized too, and the reply has a page count, which comes from
    // the PDF export.
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["pages"], 1);
    EXPECT_TRUE(read(path("out.PDF")).starts_with("%PDF-"));
    EXPECT_TRUE(engine.active_document()->modified());

    // The short form .htm gives the same HTML table as .html, with the computed 42 in a cell.
    r = run(engine, "file.save", arg_path("path", path("page.htm")));
    ASSERT_TRUE(r.ok()) << error_text(r);
    const std::string html = read(path("page.htm"));
    EXPECT_NE(html.find("<table"), std::string::npos);
    EXPECT_NE(html.find(">42</td>"), std::string::npos);
}

TEST_F(FileCommands, APackageUnderANameWithoutExtensionKeepsItsKind) {
    Engine engine = engine_with_cells();
    ASSERT_TRUE(run(engine, "file.save", arg_path("path", path("book.xlsx"))).ok());
    // Takes the extension away while the content stays an xlsx package, so the kind can be learned
    // only from the bytes at open.
    std::filesystem::rename(path("book.xlsx"), path("data"));
    Engine other = engine_with_new_book();
    ASSERT_TRUE(run(other, "file.open", arg_path("path", path("data"))).ok());
    ASSERT_TRUE(run(other, "cell.set", R"({"cell": "A1", "input": "7"})").ok());
    CmdResult r = run(other, "file.save", "{}");
    ASSERT_TRUE(r.ok()) << error_text(r);
    // "PK" starts a ZIP package: the plain save used the kind remembered from the open, as the
    // name "data" says nothing.
    EXPECT_TRUE(read(path("data")).starts_with("PK"));
    // The remembered kind serves only the document's own path. A new name without an extension is
    // refused like an unknown one.
    EXPECT_EQ(error_text(run(other, "file.save", arg_path("path", path("other")))),
              "other: unknown file format. Save as .xlsx, .csv, .tsv, .json or .html.");
}

TEST_F(FileCommands, SaveBytes) {
    Engine engine = engine_with_cells();
    ASSERT_TRUE(run(engine, "file.save", arg_path("path", path("Budget.xlsx"))).ok());
    CmdResult r = run(engine, "file.saveBytes", R"({"format": "json"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    // The name is the document's own with the extension of the requested format: Budget.xlsx
    // becomes Budget.json.
    EXPECT_EQ((*r)["name"], "Budget.json");
    auto bytes = kg::base64_decode((*r)["base64"].get<std::string>());
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ((*r)["bytes"].get<std::size_t>(), bytes->size());
    r = run(engine, "file.saveBytes", R"({"format": "txt"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    // "txt" gives tab-separated text, the same bytes as a .tsv export.
    EXPECT_EQ(*kg::base64_decode((*r)["base64"].get<std::string>()), "21\t42\r\n");
    // PDF is refused here although file.save accepts a .pdf name, and the message speaks of
    // "x.pdf", not of the document's name.
    EXPECT_EQ(error_text(run(engine, "file.saveBytes", R"({"format": "pdf"})")),
              "x.pdf: unknown file format. Save as .xlsx, .csv, .tsv, .json or .html.");
    r = run(engine, "file.saveBytes", "{}");
    ASSERT_TRUE(r.ok()) << error_text(r);
    // With no format given, the document's own is used, here the xlsx it was saved as.
    EXPECT_EQ((*r)["name"], "Budget.xlsx");
}

TEST_F(FileCommands, CloseAsksBeforeDroppingChanges) {
    Engine engine = engine_with_cells();
    // The text "yes" is not the boolean true, so it must ask just as a call without `force` does.
    for (const char* args : {"{}", R"({"force": "yes"})"}) {
        CmdResult r = run(engine, "file.close", args);
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ(*r, (kg::Json{{"closed", false}, {"dirty", true}}));
    }
    // Each of the two refused closes left its own request, and the book stayed open.
    ASSERT_EQ(engine.ui_requests.size(), 2u);
    EXPECT_EQ(engine.ui_requests[0].text, "saveChanges");
    EXPECT_EQ(engine.ui_requests[0].payload, (kg::Json{{"title", "Book1"}}));
    EXPECT_EQ(engine.workbooks.size(), 1u);
    CmdResult r = run(engine, "file.close", R"({"force": true})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(*r, (kg::Json{{"closed", true}}));
    EXPECT_TRUE(engine.workbooks.empty());
    // `force` skips the question about changes, not the need for an open workbook.
    EXPECT_NE(error_text(run(engine, "file.close", R"({"force": true})")).find("no workbook open"), std::string::npos);
}

TEST_F(FileCommands, ExportCsvAndHtml) {
    Engine engine = engine_with_cells();
    // The new sheet becomes the active one, so the exports below have to reach the sheet with the
    // data through their `sheet` argument, once by index and once by name.
    ASSERT_TRUE(run(engine, "home.insertSheet", "{}").ok());
    // The message names `file.export`, although the command that was run is file.exportCsv.
    EXPECT_EQ(error_text(run(engine, "file.exportCsv", "{}")), "invalid parameters for `file.export`: missing `path`");
    // The extension is added unless the path ends with it exactly.
    CmdResult r = run(engine, "file.exportCsv", R"({"sheet": 0, "path": ")" + path("a.CSV") + "\"}");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["path"], path("a.CSV.csv"));
    EXPECT_EQ(read(path("a.CSV.csv")), "21,42\r\n");
    r = run(engine, "file.exportHtml", R"({"sheet": "Sheet1", "path": ")" + path("report") + "\"}");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["path"], path("report.html"));
    EXPECT_NE(read(path("report.html")).find(">21</td>"), std::string::npos);
    EXPECT_FALSE(run(engine, "file.exportCsv", R"({"sheet": "Nope", "path": ")" + path("b") + "\"}").ok());
    // Exporting Sheet1 did not switch to it: the inserted sheet is still active.
    EXPECT_EQ(engine.active_document()->workbook->active_sheet, 1u);
}

}  // namespace
}  // namespace kg::sheet
