#include <gtest/gtest.h>

#include <filesystem>

#include "base/test_files.h"
#include "sim/excel/model.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/excel-link/excel_link_ops.h"
#include "src-pptx-com-addin/excel-link/excel_watch.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"
#include "src-pptx-com-addin/text/thread_text_state.h"

namespace kg::addin::excel {
namespace {

namespace fs = std::filesystem;

// The Calc-made workbook (regions along the top of sheet "Data", values in
// #,##0.0, North filled #1f4e79) open in the simulated spreadsheet
// application, and a chart in the simulated presentation application.
class ExcelLinkOps : public testing::NativeDeck {
protected:
    void SetUp() override {
        NativeDeck::SetUp();
        dir_ = fs::temp_directory_path() / kg::test_files::own_temp_name("kg-excel-ops");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "book.xlsx").string();
        fs::copy_file(fs::path(KG_TEST_DATA_DIR) / "calc_linked_book.xlsx", path_);
        xl = sim::excel::SimExcel::create(clock_);
        xl->publish();
        auto wb = xl->open_workbook(path_);
        ASSERT_TRUE(wb) << wb.error().message;
        book = *wb;
        xl_app = xl->application();
        InsertOptions options;
        options.document = *chart::default_document_for_type("stackedBar");
        auto r = insert_native_chart(app_obj.get(), options);
        ASSERT_TRUE(r.ok()) << r.error().message;
        ref = r->chart_ref;
    }
    void TearDown() override {
        xl_app = nullptr;
        xl->quit();
        xl.reset();
        fs::remove_all(dir_);
        NativeDeck::TearDown();
    }
    Json document() { return (*read_native_chart_record(app_obj.get(), ref))["document"]; }
    ComPtr<IDispatch> workbook_object() { return *dispatch_get_object(xl_app.get(), "ActiveWorkbook"); }

    fs::path dir_;
    std::string path_, ref;
    std::shared_ptr<sim::excel::SimExcel> xl;
    sim::excel::WorkbookPtr book;
    ComPtr<IDispatch> xl_app;
};

TEST_F(ExcelLinkOps, ReadsTheSelectionWithFormatsAndFills) {
    xl->select(0, 0, 0, 3, 3);
    auto selection = read_excel_selection(xl_app.get());
    ASSERT_TRUE(selection) << selection.error().text;
    EXPECT_EQ(selection->full_name, path_);
    EXPECT_EQ(range_display_text(selection->range), "Data!A1:D4");
    auto grid = read_range_cells(selection->selection.get());
    ASSERT_TRUE(grid) << grid.error().text;
    EXPECT_EQ(grid->values[1][1].number, 1250.5);
    EXPECT_EQ(grid->values[0][1].text, "North");
    EXPECT_EQ(grid->number_formats[1][1], "[$-409]#,##0.0");
    EXPECT_EQ(grid->number_formats[0][0], "General");  // mixed formats: read cell by cell
    EXPECT_EQ(grid->colours[0][1], "#1f4e79");
    EXPECT_FALSE(grid->colours[0][2]);

    xl->select(0, 1, 1, 1, 1);  // one cell: not an array
    auto one = read_range_values(read_excel_selection(xl_app.get())->selection.get());
    ASSERT_TRUE(one);
    EXPECT_EQ(one->size(), 1u);
}

TEST_F(ExcelLinkOps, SelectionsThatCannotFeedAChart) {
    xl->selection = {sim::excel::CellBlock{0, 1, 1, 2, 2}, sim::excel::CellBlock{0, 4, 4, 4, 4}};
    EXPECT_EQ(read_excel_selection(xl_app.get()).error().text, "Select one block of cells; several areas can't feed one chart.");
    xl->add_workbook();
    EXPECT_EQ(read_excel_selection(xl_app.get()).error().text, "Save the workbook first, so the chart can find it again.");
    xl->busy = true;
    EXPECT_EQ(read_excel_selection(xl_app.get()).error().text, kExcelBusyText);
    xl->busy = false;
    xl->workbooks.clear();
    EXPECT_EQ(read_excel_selection(xl_app.get()).error().text, "No workbook is open in Excel.");
    EXPECT_EQ(link_chart_to_excel_selection(app_obj.get(), nullptr, ref, LinkOrientation::Rows, "t", std::nullopt).error().text,
              "Open the workbook in Excel and select the cells the chart should show, then click Link to Excel again.");
}

TEST_F(ExcelLinkOps, LinksTheSelectionAndFollowsEditsAndRenames) {
    xl->select(0, 0, 0, 3, 3);
    auto linked = link_chart_to_excel_selection(app_obj.get(), xl_app.get(), ref, LinkOrientation::Columns,
                                                "2025-01-01T00:00:00Z", dir_.string());
    ASSERT_TRUE(linked) << linked.error().text;
    const auto link = *read_excel_link(document());
    EXPECT_EQ(link.path, path_);
    EXPECT_EQ(link.relativePath, "book.xlsx");
    EXPECT_EQ(document()["seriesData"][1][1], 1250.5);
    auto names = list_workbook_names(workbook_object().get());
    ASSERT_TRUE(names);
    EXPECT_EQ(find_link_range_in_file(*names, link.linkId)->last_row, 3u);
    EXPECT_EQ(find_workbook_id(workbook_object().get()), link.workbookId);

    // Nothing changed: nothing written.
    auto same = refresh_chart_from_open_workbook(app_obj.get(), workbook_object().get(), ref, "t2");
    ASSERT_TRUE(same) << same.error().text;
    EXPECT_FALSE(same->written);

    xl->type_number(*book, 0, 1, 1, 99);
    xl->rename_sheet(*book, 0, "Q1 Data");
    auto fresh = refresh_chart_from_open_workbook(app_obj.get(), workbook_object().get(), ref, "t3");
    ASSERT_TRUE(fresh) << fresh.error().text;
    EXPECT_TRUE(fresh->written);
    EXPECT_EQ(document()["seriesData"][1][1], 99);
    EXPECT_EQ(read_excel_link(document())->sheet, "Q1 Data");
    EXPECT_EQ((std::vector<std::string>(xl->events.end() - 2, xl->events.end())),
              (std::vector<std::string>{"edit book.xlsx!Data!B2", "rename book.xlsx!Data Q1 Data"}));

    // Saved by the application, the names stay in the file: the file side reads them.
    ASSERT_TRUE(xl->save_workbook(*book));
    xl->type_number(*book, 0, 1, 1, 5);
    ASSERT_TRUE(xl->save_workbook(*book));
    auto from_file = refresh_chart_from_workbook_file(app_obj.get(), ref, "t4", std::nullopt);
    ASSERT_TRUE(from_file) << from_file.error().message;
    EXPECT_EQ(document()["seriesData"][1][1], 5);

    // Relinking keeps the id; a closed workbook fails its calls.
    xl->select(0, 0, 0, 2, 2);
    auto relinked = link_chart_to_excel_selection(app_obj.get(), xl_app.get(), ref, LinkOrientation::Rows, "t5", std::nullopt);
    ASSERT_TRUE(relinked) << relinked.error().text;
    EXPECT_EQ(read_excel_link(document())->linkId, link.linkId);
    EXPECT_EQ(read_excel_link(document())->a1, "$A$1:$C$3");
    auto wb = workbook_object();
    xl->close_workbook(book);
    EXPECT_FALSE(refresh_chart_from_open_workbook(app_obj.get(), wb.get(), ref, "t6"));
}

// The spreadsheet's events reach the watch on the host's clock: a typed
// value marks the chart for an update after the next round, a renamed sheet
// keeps the link, a workbook closed and gone marks it missing, a refresh
// clears the mark.
TEST_F(ExcelLinkOps, TheWatchMarksChartsFromTheApplicationsEvents) {
    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel_selection(app_obj.get(), xl_app.get(), ref, LinkOrientation::Columns, "t", std::nullopt));
    ASSERT_TRUE(xl->save_workbook(*book));
    auto items = [&] { return std::vector<WatchItem>{{ref, *read_excel_link(document()), std::make_shared<const Json>(document())}}; };
    ExcelWatch watch(clock_);
    EXPECT_FALSE(watch.tick(items(), std::nullopt));  // first round: up to date
    EXPECT_FALSE(watch.get_excel_mark(ref));

    xl->type_number(*book, 0, 2, 2, 7);
    clock_.advance_ms(kWatchIntervalMs - 1);
    EXPECT_FALSE(watch.tick(items(), std::nullopt));  // not due yet
    clock_.advance_ms(1);
    EXPECT_TRUE(watch.tick(items(), std::nullopt));
    EXPECT_EQ(watch.excel_watch_lookup(ref), (std::pair<std::string, bool>{"Update", false}));

    xl->rename_sheet(*book, 0, "Renamed");
    clock_.advance_ms(kWatchIntervalMs);
    EXPECT_FALSE(watch.tick(items(), std::nullopt));  // still the same mark
    EXPECT_EQ(watch.excel_marks_state_json()["rounds"], 3);

    // Refreshed: up to date again after the next round.
    ASSERT_TRUE(refresh_chart_from_open_workbook(app_obj.get(), workbook_object().get(), ref, "t2"));
    clock_.advance_ms(kWatchIntervalMs);
    EXPECT_TRUE(watch.tick(items(), std::nullopt));
    EXPECT_FALSE(watch.get_excel_mark(ref));

    // Closed and its file gone: missing.
    xl->close_workbook(book);
    fs::remove(path_);
    clock_.advance_ms(kWatchIntervalMs);
    EXPECT_TRUE(watch.tick(items(), std::nullopt));
    EXPECT_EQ(watch.excel_watch_lookup(ref), (std::pair<std::string, bool>{"Can't find book.xlsx \u00b7 Relink\u2026", true}));
    EXPECT_EQ(xl->events.back(), "close book.xlsx");

    // No longer linked: the mark goes.
    clock_.advance_ms(kWatchIntervalMs);
    EXPECT_TRUE(watch.tick({}, std::nullopt));
    EXPECT_EQ(watch.excel_marks_state_json()["marks"], Json::object());
}

// While the range's values stay, a round reads them in one call and reuses
// the fingerprint instead of reading formats and fills cell by cell.
TEST_F(ExcelLinkOps, TheWatchReadsUnchangedRangesOnce) {
    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel_selection(app_obj.get(), xl_app.get(), ref, LinkOrientation::Columns, "t", std::nullopt));
    ASSERT_TRUE(xl->save_workbook(*book));
    std::vector<WatchItem> items{{ref, *read_excel_link(document()), std::make_shared<const Json>(document())}};
    ExcelWatch watch(clock_);
    auto calls_of_round = [&] {
        const std::uint64_t before = dispatch_call_stats().count;
        watch.run_round(items, std::nullopt);
        return dispatch_call_stats().count - before;
    };
    const std::uint64_t first = calls_of_round();
    const std::uint64_t cached = calls_of_round();
    EXPECT_LT(cached + 16 * 3, first);  // not the 16 cells' formats and fills again
    EXPECT_FALSE(watch.get_excel_mark(ref));
    xl->type_number(*book, 0, 1, 1, 3);
    EXPECT_GT(calls_of_round(), cached + 16 * 3);
    EXPECT_EQ(watch.excel_watch_lookup(ref), (std::pair<std::string, bool>{"Update", false}));

    // A fill changed as well and the chart updated: the values the round
    // keeps are the same, but the fingerprint it keeps is older than the
    // chart's. The range is read once more, up to date, and then reused.
    xl->fill_cell(*book, 0, 2, 2, 0x70AD47);
    auto updated = refresh_chart_from_open_workbook(app_obj.get(), workbook_object().get(), ref, "t2", std::nullopt);
    ASSERT_TRUE(updated && updated->written);
    items = {{ref, *read_excel_link(document()), std::make_shared<const Json>(document())}};
    EXPECT_GT(calls_of_round(), cached + 16 * 3);
    EXPECT_FALSE(watch.get_excel_mark(ref));
    EXPECT_LT(calls_of_round(), first);
    EXPECT_FALSE(watch.get_excel_mark(ref));
}

TEST_F(ExcelLinkOps, AnOpenCopyOfTheSourceIsOffered) {
    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel_selection(app_obj.get(), xl_app.get(), ref, LinkOrientation::Columns, "t", std::nullopt));
    ASSERT_TRUE(xl->save_workbook(*book));
    const std::string copy = (dir_ / "copy.xlsx").string();
    ASSERT_TRUE(xl->save_workbook(*book, copy));  // saved as: the open workbook is now the copy
    ExcelWatch watch(clock_);
    const std::vector<WatchItem> items{{ref, *read_excel_link(document()), std::make_shared<const Json>(document())}};
    EXPECT_TRUE(watch.run_round(items, std::nullopt));
    EXPECT_EQ(watch.get_excel_mark(ref), (LinkStatus{LinkStatus::Kind::CopyOpen, copy}));
    EXPECT_EQ(watch.copy_marked_charts(copy), std::vector<std::string>{ref});
    EXPECT_TRUE(text::note_declined_workbook(copy));
    EXPECT_TRUE(watch.run_round(items, std::nullopt));  // declined: the stored file decides
    EXPECT_FALSE(watch.get_excel_mark(ref));
}

}  // namespace
}  // namespace kg::addin::excel
