/*
 * Runs workbook linking against real files on disk. A workbook made by Calc is opened, its ranges
 * are read, and native charts are linked to it and refreshed from it. Linking leaves a record in
 * the chart's document and names in the workbook, and a refresh goes by that record, so tests
 * check both ends. Tests that need a deck share a fixture that makes a chart and a private copy of
 * the workbook, which they may edit, move or cut short. Watching how files are mapped goes through
 * global counters and one hook, so just one watcher may live at a time.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/mapped_file.h"
#include "base/test_files.h"
#include "components/engine/io/workbook_file.h"
#include "components/model/workbook/workbook.h"
#include "formats/opc/zip.h"
#include "formats/xlsx/tests/encryption_fixture.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/excel-link/file_link.h"
#include "src-pptx-com-addin/excel-link/link_names.h"
#include "src-pptx-com-addin/excel-link/linked_file.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"

namespace kg::addin::excel {
namespace {

namespace fs = std::filesystem;

// A workbook made by LibreOffice Calc (scripts/calc_linked_book.py make):
// sheet "Data", North, South, East along the top (North filled #1f4e79),
// Q1 to Q3 down the side, values in #,##0.0.
fs::path calc_book() { return fs::path(KG_TEST_DATA_DIR) / "calc_linked_book.xlsx"; }

TEST(LinkedFile, ReadsValuesFormatsAndFillsOfACalcBook) {
    auto file = open_link_workbook_file(calc_book());
    ASSERT_TRUE(file) << file.error().text;
    auto grid = read_file_range(*file, *parse_refers_to("data!A1:E4"));  // sheet case ignored, two columns past the data
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->values.size(), 4u);
    ASSERT_EQ(grid_width(*grid), 5u);
    // Grid positions are [row][column] from 0, so [0][1] is B1 and [1][1] is B2, the value of
    // North in Q1.
    EXPECT_EQ(grid->values[0][1].text, "North");
    EXPECT_EQ(grid->values[1][1].number, 1250.5);
    EXPECT_EQ(grid->values[1][4].kind, GridCell::Kind::Empty);
    EXPECT_EQ(grid->number_formats[1][1], "[$-409]#,##0.0");  // Calc writes the locale tag
    EXPECT_EQ(grid->number_formats[1][4], "General");
    EXPECT_EQ(grid->colours[0][1], "#1f4e79");
    // C1, the heading South, has no fill, and that is told by an absent value, not by some default
    // colour.
    EXPECT_FALSE(grid->colours[0][2]);

    // The text itself parses as a range; that the sheet is missing comes out only when it is read
    // against this file. The error then holds no file name: the caller gives one when it asks for
    // the text.
    auto missing = read_file_range(*file, *parse_refers_to("Nope!A1:B2"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(link_source_error_text(missing.error(), "Book1.xlsx"), "The link in Book1.xlsx no longer points at a range.");
    // A whole-sheet range is read only as far as the size check needs.
    auto huge = read_file_range(*file, *parse_refers_to("Data!A1:XFD1048576"));
    ASSERT_TRUE(huge);
    // One row over the limit is enough to prove the range too large: with a limit of 200, 201 rows
    // are kept. The message still tells the full 1048576 × 16384, so the grid carries the size
    // asked for apart from the rows it holds.
    EXPECT_EQ(huge->values.size(), kMaxLinkedRangeSide + 1);
    EXPECT_EQ(check_range_shape(*huge), "The range is 1048576 \u00d7 16384 cells; a chart takes at most 200 \u00d7 200.");
}

TEST(LinkedFile, OpeningFailuresAreLinkErrors) {
    const kg::test_files::TempFolder dir("kg-excel-file");
    EXPECT_EQ(open_link_workbook_file((dir / "none.xlsx").string()).error().kind, LinkSourceError::Kind::NotFound);
    std::ofstream(dir / "text.xlsx") << "just text\n";
    auto text = open_link_workbook_file((dir / "text.xlsx").string());
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().kind, LinkSourceError::Kind::ReadFailed);
    // This answers with a plain no both for a file that can't be read and, on the next line, for a
    // good workbook without that link, so a caller can't tell the two apart.
    EXPECT_FALSE(file_holds_link((dir / "text.xlsx").string(), "x"));
    EXPECT_FALSE(file_holds_link(calc_book().string(), "x"));
    // Encrypted with Excel's default password, a package the spreadsheet
    // program opens without asking: a link reads no encrypted workbook.
    const std::string locked = (dir / "locked.xlsx").string();
    kg::test_files::write_text(locked, formats::xlsx::testing::agile_file(kg::test_files::slurp(calc_book()),
                                                                          sheet::io::kExcelDefaultPassword));
    // Shows that the encrypted file is well formed and that the spreadsheet loader opens it, so
    // the refusal below comes from the link's own rule and not from a broken file.
    ASSERT_TRUE(sheet::io::load_opened_workbook_file(locked));
    auto refused = open_link_workbook_file(locked);
    ASSERT_FALSE(refused);
    EXPECT_EQ(link_source_error_text(refused.error(), "locked.xlsx"),
              "Can't read locked.xlsx: not a workbook this version can read");
}

TEST(LinkedFile, ProbesSkipSharesAndDevices) {
    for (const char* path : {"\\\\server\\share\\a.xlsx", "//server/share/a.xlsx", "\\\\.\\PhysicalDrive0", "\\\\?\\C:\\a.xlsx",
                             "/dev/zero", ""})
        EXPECT_FALSE(is_probe_safe_path(path)) << path;
    // Neither file is made by this test: the answer is about the form of the path and doesn't tell
    // whether a file is there.
    EXPECT_TRUE(is_probe_safe_path("C:\\Data\\a.xlsx"));
    EXPECT_TRUE(is_probe_safe_path("/srv/a.xlsx"));
}

// Gives each test a deck with one stacked bar chart, known by ref_, and its own copy of the Calc
// workbook at book_. Tests change that copy and never the test data itself.
class FileLink : public testing::NativeDeck {
protected:
    void SetUp() override {
        NativeDeck::SetUp();
        dir_ = fs::temp_directory_path() / kg::test_files::own_temp_name("kg-excel-link");
        // Leftovers of a run that broke off would stop the set-up, because fs::copy_file refuses a
        // target that already exists.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        // The workbook lies in a subfolder so that a deck folder beside it has to reach it through
        // "..", which the relative path check relies on.
        book_ = (dir_ / "data" / "book.xlsx").string();
        fs::copy_file(calc_book(), book_);
        InsertOptions options;
        options.document = *chart::default_document_for_type("stackedBar");
        auto r = insert_native_chart(app_obj.get(), options);
        // A fatal failure in SetUp makes GoogleTest skip the test's body, so the tests may take
        // ref_ as valid.
        ASSERT_TRUE(r.ok()) << r.error().message;
        ref_ = r->chart_ref;
    }
    void TearDown() override {
        fs::remove_all(dir_);
        NativeDeck::TearDown();
    }
    // Reads the record from the chart again on each call. A Json kept from an earlier call doesn't
    // follow a later refresh.
    Json document() { return (*read_native_chart_record(app_obj.get(), ref_))["document"]; }
    // Types a number into the workbook, as a user in a spreadsheet does.
    void edit_book(std::uint32_t row, std::uint32_t column, double value) {
        auto book = sheet::io::load_opened_workbook_file(book_);
        ASSERT_TRUE(book);
        sheet::Workbook edited = book->workbook;
        auto& sheet = *edited.sheet_mut(0);
        // Starts from the cell already there and changes only its value, so its formatting stays.
        // The cell must exist: the result is used without a check. Rows and columns count from 0,
        // so (1, 1) is B2.
        auto cell = *sheet.cells.get(row, column);
        cell.value = sheet::Value::number(value);
        sheet.cells.set(row, column, cell);
        // An ASSERT in a helper leaves only the helper; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(sheet::io::save_workbook_file(edited, book_));
    }
    fs::path dir_;
    std::string book_, ref_;
};

// Follows one link through its life: made, refreshed with no change, refreshed after an edit, lost
// and found again. Each step starts from the state the one before left, so their order matters.
TEST_F(FileLink, LinksRefreshesAndFollowsTheNamedRange) {
    // The deck folder given here isn't on disk yet; it is made further down. At this point it
    // serves to work out the relative path.
    auto linked = link_chart_to_workbook_file(app_obj.get(), ref_, book_, "Data!A1:D4", LinkOrientation::Columns,
                                              "2025-01-01T00:00:00Z", (dir_ / "deck").string());
    ASSERT_TRUE(linked) << linked.error().message;
    Json doc = document();
    // With Columns each sheet column becomes a series, so the table comes out turned: B2, B3 and
    // B4 below North become the row North, 1250.5, 1410, 1575.75. The first row holds the
    // categories after an empty corner.
    EXPECT_EQ(dump_compact(doc["seriesData"]),
              R"([["","Q1","Q2","Q3"],["North",1250.5,1410,1575.75],["South",980,1022.5,1130],["East",410.25,530,615.5]])");
    // The look comes along with the numbers: the format #,##0.0 of the cells gives the thousands
    // separator, and the fill of the heading North gives the first legend colour.
    EXPECT_EQ(doc["annotations"]["dataLabels"]["numberFormat"]["customFormat"]["thousandSeparator"], ",");
    EXPECT_EQ(doc["legend"]["colors"][0], "#1f4e79");
    auto link = read_excel_link(doc);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->a1, "$A$1:$D$4");
    // From deck one step up and then into data. The relative path is stored with backslashes even
    // where the file system uses forward ones.
    EXPECT_EQ(link->relativePath, "..\\data\\book.xlsx");
    // The workbook now holds the link's names and an id.
    auto file = open_link_workbook_file(book_);
    ASSERT_TRUE(file);
    // Columns count from 0, so the last column of A1:D4 is 3.
    EXPECT_EQ(find_link_range_in_file(file->names, link->linkId)->last_column, 3u);
    EXPECT_EQ(file_link_orientation(file->names, link->linkId), LinkOrientation::Columns);
    EXPECT_EQ(link->workbookId.size(), 36u);

    // Nothing changed: nothing written.
    auto same = refresh_chart_from_workbook_file(app_obj.get(), ref_, "2025-01-02T00:00:00Z", std::nullopt);
    ASSERT_TRUE(same) << same.error().message;
    EXPECT_FALSE(same->written);

    edit_book(1, 1, 4321);
    auto fresh = refresh_chart_from_workbook_file(app_obj.get(), ref_, "2025-01-03T00:00:00Z", std::nullopt);
    ASSERT_TRUE(fresh) << fresh.error().message;
    EXPECT_TRUE(fresh->written);
    EXPECT_EQ(document()["seriesData"][1][1], 4321);
    EXPECT_EQ(document()["origin"]["lastUpdated"], "2025-01-03T00:00:00Z");

    // The workbook moved next to the deck: found by its relative path.
    fs::create_directories(dir_ / "deck");
    fs::rename(dir_ / "data", dir_ / "moved");
    // Both ways to the file are now cut: the stored path and ..\data\book.xlsx each lead through
    // the folder data, which has been renamed, and the deck folder is still empty.
    auto lost = refresh_chart_from_workbook_file(app_obj.get(), ref_, "t", (dir_ / "deck").string());
    ASSERT_FALSE(lost);
    EXPECT_EQ(lost.error().message, "Korvagraph can't find book.xlsx, Data!A1:D4. The chart keeps its last data. Open the "
                                    "workbook in Excel, select the range and click Relink.");
    // The folder data stays gone, so neither the stored path nor ..\data\book.xlsx leads here.
    // What leads to the workbook is its file name in the deck folder.
    fs::rename(dir_ / "moved" / "book.xlsx", dir_ / "deck" / "book.xlsx");
    auto found = refresh_chart_from_workbook_file(app_obj.get(), ref_, "t", (dir_ / "deck").string());
    ASSERT_TRUE(found) << found.error().message;
    EXPECT_TRUE(found->written);  // the path changed
    EXPECT_EQ(read_excel_link(document())->path, (dir_ / "deck" / "book.xlsx").string());
}

// Counts the files mapped for a read; with a path to cut, shortens that
// file to half its size once its mapping numbered `cut_at` (from 1) is made,
// as another program shortening it while it is read would.
int g_mappings = 0;
// 0 means no cut: the count is raised before it is compared, so the first mapping is already 1.
int g_cut_at = 0;
std::string g_cut_path;
void note_mapped_file(int, std::size_t size) {
    // The count goes up on every call, and the cut runs only when it matches. With g_cut_at at 2
    // the first mapping passes untouched and the second halves the file.
    if (++g_mappings == g_cut_at && ::truncate(g_cut_path.c_str(), static_cast<off_t>(size / 2)) != 0)
        ADD_FAILURE() << "truncate failed";
}
// Sets the counters for one scope and takes the hook out at its end. The counts live in globals,
// so a second watcher would reset those of the first.
struct WatchMappedFiles {
    explicit WatchMappedFiles(std::string cut = {}, int cut_at = 1) {
        g_mappings = 0;
        // This must look at cut before the next line moves it away; after the move it could read
        // as empty and no cut would happen.
        g_cut_at = cut.empty() ? 0 : cut_at;
        g_cut_path = std::move(cut);
        kg::set_file_mapped_hook_for_tests(note_mapped_file);
    }
    ~WatchMappedFiles() { kg::set_file_mapped_hook_for_tests(nullptr); }
};

// A workbook of 1 MiB or more is read through a mapping, as the spreadsheet
// program reads it, and links and refreshes as a small one does; one that
// another program shortens while it is read is refused (the link is not
// made, the refresh keeps the chart's data), never read short.
TEST_F(FileLink, ALargeWorkbookIsMappedAndOneShortenedWhileReadIsRefused) {
    // Keeps the whole file's bytes beyond the block, since the first watcher below cuts the file
    // on disk and it has to be put back.
    std::string large;
    {
        auto book = sheet::io::load_opened_workbook_file(book_);
        ASSERT_TRUE(book) << book.error().message;
        sheet::Sheet filler = sheet::new_sheet("Filler");
        // A workbook is a zip package, in which repeated text would shrink to very little. Digits
        // that look random keep about half their size, and the fixed start gives the same text on
        // each run.
        std::uint64_t x = 1;
        for (std::uint32_t r = 0; r < 30'000; ++r) {
            std::string text;
            for (int i = 0; i < 64; ++i) {
                x = x * 6364136223846793005u + 1442695040888963407u;
                // The product wraps at 64 bits, as unsigned arithmetic does. The top four bits
                // then pick one of the 16 digits, so the index can't leave the string.
                text += "0123456789abcdef"[x >> 60];
            }
            filler.cells.set(r, 0, sheet::Cell{sheet::Value::text(std::move(text)), nullptr, 0});
        }
        book->workbook.push_sheet(std::move(filler));
        ASSERT_TRUE(sheet::io::save_workbook_file(book->workbook, book_));
        large = kg::test_files::slurp(book_);
        // Guards what the test rests on: a file below 1 MiB (1048576 bytes) would not be mapped,
        // and the hook would have nothing to count or cut.
        ASSERT_GE(large.size(), std::size_t{1} << 20);
    }
    const auto link = [&] {
        return link_chart_to_workbook_file(app_obj.get(), ref_, book_, "Data!A1:D4", LinkOrientation::Columns,
                                           "2025-01-01T00:00:00Z", std::nullopt);
    };
    const std::string cut_text = "Can't read book.xlsx: We can't open 'book.xlsx': the file changed while it was being read.";
    {
        const WatchMappedFiles cut(book_);
        auto refused = link();
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message, cut_text);
        // A refused link leaves no record on the chart.
        EXPECT_FALSE(read_excel_link(document()));
    }
    kg::test_files::write_text(book_, large);
    {
        const WatchMappedFiles watch;
        auto linked = link();
        ASSERT_TRUE(linked) << linked.error().message;
        // Linking maps the workbook just once, so the names and the range come from one view of
        // the file.
        EXPECT_EQ(g_mappings, 1);
    }
    const std::string linked_data =
        R"([["","Q1","Q2","Q3"],["North",1250.5,1410,1575.75],["South",980,1022.5,1130],["East",410.25,530,615.5]])";
    EXPECT_EQ(dump_compact(document()["seriesData"]), linked_data);
    // Done outside any watcher, because the load in edit_book would add to the count and shift the
    // mapping to be cut.
    edit_book(1, 1, 4321);
    {
        // The refresh looks for the link in the file, then reads it: cut
        // under the read.
        const WatchMappedFiles cut(book_, 2);
        auto refused = refresh_chart_from_workbook_file(app_obj.get(), ref_, "2025-01-02T00:00:00Z", std::nullopt);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message, cut_text);
        EXPECT_EQ(g_mappings, 2);
    }
    // The chart still shows 1250.5 and not the 4321 typed in: a refresh that fails leaves the old
    // data whole.
    EXPECT_EQ(dump_compact(document()["seriesData"]), linked_data);
}

TEST_F(FileLink, RefusesWhatItCannotLink) {
    // An OpenDocument spreadsheet under a package's name reads as data
    // only: saved back with the link's names it would lose the rest.
    const std::string imported = (dir_ / "imported.xlsx").string();
    // The mimetype entry comes first, as an OpenDocument package has it, so the content and not
    // the .xlsx name tells what the file is.
    const std::string ods = *formats::opc::write_zip(
        {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
         {"content.xml",
          "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
          "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
          "<table:table table:name=\"Data\"><table:table-row><table:table-cell/>"
          "<table:table-cell office:value-type=\"string\"><text:p>Q1</text:p></table:table-cell></table:table-row>"
          "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>North</text:p></table:table-cell>"
          "<table:table-cell office:value-type=\"float\" office:value=\"5\"/></table:table-row></table:table>"
          "</office:spreadsheet></office:body></office:document-content>"}});
    kg::test_files::write_text(imported, ods);
    // Reading this file works, so its refusal in the table below is about writing the link back
    // and not about opening it.
    ASSERT_TRUE(read_file_range(*open_link_workbook_file(imported), *parse_refers_to("Data!A1:B2")));
    struct Case { std::string path; std::string range; std::string error; };
    // Each case fails for one reason: a single column, two areas, an unknown sheet, an absent
    // file, a wrong extension, a share. The file notes.txt is absent too, yet the answer names its
    // type, so the extension is judged before the file is looked for.
    const std::vector<Case> cases = {
        {imported, "Data!A1:B2",
         "Korvagraph can't add the link to imported.xlsx without losing what it couldn't read of it. Open the workbook "
         "in Excel and link the chart to a selection there."},
        {book_, "Data!A1:A4", "Select at least two rows and two columns: names along one edge and numbers next to them."},
        {book_, "Data!A1,B2", "Select one rectangular range on one sheet, such as Sheet1!B2:E9."},
        {book_, "Other!A1:B2", "The link in book.xlsx no longer points at a range."},
        {(dir_ / "nothing.xlsx").string(), "Data!A1:B2", "Can't find nothing.xlsx."},
        {(dir_ / "notes.txt").string(), "Data!A1:B2", "notes.txt is not an Excel workbook (.xlsx, .xlsm, .xltx, .xltm)."},
        {"\\\\server\\share\\b.xlsx", "Data!A1:B2", "Korvagraph doesn't open workbooks on network or device paths."},
    };
    for (const Case& c : cases) {
        // The cases share one chart. As each link is refused, the chart is as unlinked for the
        // last case as for the first.
        auto r = link_chart_to_workbook_file(app_obj.get(), ref_, c.path, c.range, LinkOrientation::Rows, "t", std::nullopt);
        ASSERT_FALSE(r) << c.range;
        EXPECT_EQ(r.error().message, c.error);
    }
    EXPECT_FALSE(read_excel_link(document()));
    // Comparing inside EXPECT_TRUE keeps the bytes of the package out of the failure message.
    EXPECT_TRUE(kg::test_files::slurp(imported) == ods);
    auto unlinked = refresh_chart_from_workbook_file(app_obj.get(), ref_, "t", std::nullopt);
    ASSERT_FALSE(unlinked);
    EXPECT_EQ(unlinked.error().message, "This chart is not linked to Excel.");
}

}  // namespace
}  // namespace kg::addin::excel
