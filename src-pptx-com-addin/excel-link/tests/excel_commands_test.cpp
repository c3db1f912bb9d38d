// The Excel link as users reach it, against the simulated presentation and
// spreadsheet applications: the application found in the Running Object
// Table, the Excel group's actions and their messages, the "ExcelLink"
// command, the search from a link id to its chart, and the spreadsheet
// side's list, transpose, unlink and range move.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "base/test_files.h"
#include "platform/process/shell.h"
#include "sim/excel/model.h"
#include "platform/window/message_box.h"
#include "platform/window/message_loop.h"
#include "platform/window/uia.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/excel-link/excel_commands.h"
#include "src-pptx-com-addin/host/thread_session.h"
#include "src-pptx-com-addin/host/worker_threads.h"
#include "src-pptx-com-addin/text/thread_text_state.h"
#include "src-pptx-com-addin/excel-link/excel_side.h"
#include "src-pptx-com-addin/excel-link/number_formats.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"

namespace kg::addin::excel {
namespace {

namespace fs = std::filesystem;
namespace win = platform::window;

std::vector<std::string> box_texts() {
    std::vector<std::string> out;
    for (const auto& box : win::take_message_boxes()) out.push_back(box.text);
    return out;
}

class ExcelCommands : public testing::NativeDeck {
protected:
    void SetUp() override {
        NativeDeck::SetUp();
        dir_ = fs::temp_directory_path() / kg::test_files::own_temp_name("kg-excel-commands");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "book.xlsx").string();
        fs::copy_file(fs::path(KG_TEST_DATA_DIR) / "calc_linked_book.xlsx", path_);
        xl = sim::excel::SimExcel::create(clock_);
        xl->com_addins = {{std::string(kXlAddinProgId), true}};
        xl->publish();
        auto wb = xl->open_workbook(path_);
        ASSERT_TRUE(wb) << wb.error().message;
        book = *wb;
        InsertOptions options;
        options.document = *chart::default_document_for_type("stackedBar");
        auto r = insert_native_chart(app_obj.get(), options);
        ASSERT_TRUE(r.ok()) << r.error().message;
        ref = r->chart_ref;
        selected_chart_link() = {};
        (void)win::take_message_boxes();
    }
    void TearDown() override {
        xl->quit();
        xl.reset();
        fs::remove_all(dir_);
        NativeDeck::TearDown();
    }
    Json document() { return (*read_native_chart_record(app_obj.get(), ref))["document"]; }
    Json command(Json args) {
        auto r = update_chart_from_excel(app_obj.get(), ref, args);
        return r ? *r : Json{{"error", r.error().text}};
    }
    ComPtr<IDispatch> workbook() { return list_running_workbooks().at(0).workbook; }
    // Update all, with `meanwhile` run as the run writes its first chart's
    // tags (what the user does in the spreadsheet application meanwhile).
    void update_all_with_first_write(const std::function<void()>& meanwhile) {
        bool ran = false;
        sim::ppt::FaultRule first_write;
        first_write.member = "Add";
        first_write.object = "Tags";
        first_write.when = [&](const platform::com::Args&) {
            if (!ran) {
                ran = true;
                meanwhile();
            }
            return false;
        };
        app->faults.push_back(first_write);
        run_excel_action(app_obj.get(), "updateAll", std::nullopt);
        app->faults.clear();
        EXPECT_TRUE(ran);
    }
    // The first value cell of the chart's stored data.
    Json stored_cell(const std::string& chart_ref) {
        for (const auto& slide : pres->slides)
            for (const auto& shape : slide->shapes)
                if ("pptcom:" + shape->tags.get("KGNATIVEID") == chart_ref)
                    return Json::parse(shape->tags.get("KGNATIVEDOC"))["seriesData"][1][1];
        return Json(nullptr);
    }
    // A workbook of column heads C1 to C3, series S1 to S3 and the values
    // base + 10 × row + column, saved at `path`.
    sim::excel::WorkbookPtr add_saved_workbook(double base, const fs::path& path) {
        auto added = xl->add_workbook();
        for (std::uint32_t c = 1; c < 4; ++c) xl->type_text(*added, 0, 0, c, "C" + std::to_string(c));
        for (std::uint32_t r = 1; r < 4; ++r) {
            xl->type_text(*added, 0, r, 0, "S" + std::to_string(r));
            for (std::uint32_t c = 1; c < 4; ++c) xl->type_number(*added, 0, r, c, base + double(r * 10 + c));
        }
        EXPECT_TRUE(xl->save_workbook(*added, path.string()));
        return added;
    }
    // The watch thread on the test's clock, posting to a window that hands
    // its message to sync_excel_links as the overlay's does.
    win::Hwnd start_watch_on_test_clock() {
        win::set_message_clock(&clock_);
        win::WindowDesc desc;
        desc.class_name = "WatchTarget";
        desc.proc = [this](win::Hwnd, std::uint32_t msg, win::WParam w, win::LParam) {
            if (msg == kExcelWatchMessage) sync_excel_links(app_obj.get(), w);
            return win::LResult(0);
        };
        const win::Hwnd target = win::CreateWindow(desc);
        start_excel_watch([target] { return std::uintptr_t(target); });
        return target;
    }

    fs::path dir_;
    std::string path_, ref;
    std::shared_ptr<sim::excel::SimExcel> xl;
    sim::excel::WorkbookPtr book;
};

TEST_F(ExcelCommands, FindsTheApplicationInFrontAndItsWorkbooks) {
    auto second = sim::excel::SimExcel::create(clock_);
    second->publish();
    auto other = second->add_workbook();
    ASSERT_TRUE(second->save_workbook(*other, (dir_ / "other.xlsx").string()));
    // Two applications: the one whose window is on top wins, and follows the user.
    win::BringWindowToTop(second->main_window());
    EXPECT_EQ(dispatch_get_f64(find_excel_application().get(), "Hwnd").value(), double(second->main_window()));
    win::BringWindowToTop(xl->main_window());
    EXPECT_EQ(dispatch_get_f64(find_excel_application().get(), "Hwnd").value(), double(xl->main_window()));
    std::vector<std::string> names;
    for (const auto& w : list_running_workbooks()) names.push_back(w.full_name);
    EXPECT_EQ(names, (std::vector<std::string>{path_, (dir_ / "other.xlsx").string()}));
    second->quit();
    EXPECT_EQ(list_running_workbooks().size(), 1u);

    // Busy: the busy text; not busy, or no application: nothing.
    EXPECT_FALSE(check_excel_not_busy());
    xl->busy = true;
    EXPECT_EQ(check_excel_not_busy()->text, kExcelBusyText);
    xl->busy = false;

    // The spreadsheet-side add-in switched on in an application started without it.
    xl->com_addins[0].second = false;
    switch_xl_addin_on(get_active_excel().get());
    EXPECT_TRUE(xl->com_addins[0].second);
    EXPECT_EQ(xl->events.back(), "addin on Korvagraph.XlAddin");
    // Its marks window is looked for among the application's windows.
    EXPECT_FALSE(excel_has_xl_addin_window(get_active_excel().get()));
    win::WindowDesc marks;
    marks.class_name = std::string(kXlMarksWindowClass);
    const win::Hwnd marks_window = win::CreateWindow(marks);
    EXPECT_TRUE(excel_has_xl_addin_window(get_active_excel().get()));
    win::DestroyWindow(marks_window);
}

TEST_F(ExcelCommands, FocusEventsGoOutOnlyWhileAClientListens) {
    win::WindowDesc desc;
    desc.class_name = "KorvagraphMenu";
    const win::Hwnd menu = win::CreateWindow(desc);
    (void)win::take_uia_events();
    raise_uia_focus_changed(menu, 3);
    EXPECT_TRUE(win::take_uia_events().empty());
    win::set_uia_clients_listening(true);
    raise_uia_focus_changed(menu, 3);
    raise_uia_focus_changed(0, 4);  // no window: the failure is ignored
    win::set_uia_clients_listening(false);
    EXPECT_EQ(win::take_uia_events(), (std::vector<win::UiaEvent>{{{menu, 3}, win::UIA_AutomationFocusChangedEventId}}));
    win::DestroyWindow(menu);
}

TEST_F(ExcelCommands, OpensOnlyLocalWorkbookFiles) {
    for (const std::string& path : std::vector<std::string>{"//server/share/book.xlsx", "\\\\?\\C:\\book.xlsx", "/dev/zero.xlsx", (dir_ / "notes.txt").string()})
        EXPECT_EQ(open_workbook_in_excel(path).error().text, "Windows could not open " + path + " in Excel.") << path;
    xl->close_workbook(book);
    auto opened = open_workbook_in_excel(path_);
    ASSERT_TRUE(opened) << opened.error().text;
    EXPECT_EQ(dispatch_get_string(opened->get(), "FullName").value(), path_);
    xl->quit();
    // No application and no shell that knows one.
    EXPECT_EQ(open_workbook_in_excel(path_).error().text, "Windows could not open " + path_ + " in Excel.");
}

TEST_F(ExcelCommands, StartsTheApplicationWhenNoneRunsAndWaitsForTheWorkbook) {
    xl->quit();
    std::vector<std::pair<std::string, std::string>> started;
    std::shared_ptr<sim::excel::SimExcel> fresh;
    bool opens = true;
    // The desktop's "excel.exe": a new application that opens the workbook
    // named on its command line (here under another case of its path).
    platform::set_shell_open_handler([&](std::string_view file, std::string_view parameters) -> std::intptr_t {
        started.emplace_back(file, parameters);
        fresh = sim::excel::SimExcel::create(clock_);
        fresh->publish();
        if (opens) (void)fresh->open_workbook(path_);
        return 42;
    });
    struct Restore {
        ~Restore() { platform::set_shell_open_handler({}); }
    } restore;
    const double t0 = clock_.now_ms();
    auto opened = open_workbook_in_excel(path_);
    ASSERT_TRUE(opened) << opened.error().text;
    EXPECT_EQ(started, (std::vector<std::pair<std::string, std::string>>{{"excel.exe", "\"" + path_ + "\""}}));
    EXPECT_EQ(dispatch_get_string(opened->get(), "FullName").value(), path_);
    EXPECT_EQ(clock_.now_ms() - t0, kExcelStartPollMs);  // found at the first look
    // The shell start leaves the spreadsheet-side add-in as the application has it.
    EXPECT_EQ(std::count(fresh->events.begin(), fresh->events.end(), "addin on Korvagraph.XlAddin"), 0);
    *opened = nullptr;
    fresh->quit();

    // Started, but the workbook never shows up: 20 s of looks every 250 ms.
    opens = false;
    const double t1 = clock_.now_ms();
    EXPECT_EQ(open_workbook_in_excel(path_).error().text, kExcelStillOpeningText);
    EXPECT_EQ(clock_.now_ms() - t1, kExcelStartWaitMs);
    fresh->quit();

    // The shell cannot start it: the text names the path; nothing else is asked to open the file.
    platform::set_shell_open_handler([&](std::string_view file, std::string_view) -> std::intptr_t {
        started.emplace_back(file, "");
        return platform::SE_ERR_FNF;
    });
    started.clear();
    EXPECT_EQ(open_workbook_in_excel(path_).error().text, "Windows could not open " + path_ + " in Excel.");
    EXPECT_EQ(started.size(), 1u);

    EXPECT_TRUE(same_path_ignoring_ascii_case("C:\\DATA\\Sales.XLSX", "C:\\Data\\Sales.xlsx"));
    EXPECT_FALSE(same_path_ignoring_ascii_case("C:\\Data\\Sales.xlsx", "C:\\Data\\Sales.xlsx "));
}

TEST_F(ExcelCommands, LinksAskingTheWaySeriesRunAndRefreshesUnlinksAndShows) {
    xl->select(0, 0, 0, 3, 3);
    // Cancel: nothing changes.
    win::queue_message_box_answer(win::IDCANCEL);
    const auto declined = link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Ask);
    EXPECT_EQ(declined.error().text, "cancelled");
    // Callers stay silent on a declined question by its kind, not its text.
    EXPECT_EQ(declined.error().kind, ExcelFailure::Kind::Cancelled);
    EXPECT_FALSE(origin_is_excel(document()));
    auto question = win::take_message_boxes();
    ASSERT_EQ(question.size(), 1u);
    EXPECT_TRUE(question[0].text.starts_with("How are the series laid out in this range?\n\nYes: series in rows\n"));
    EXPECT_EQ(question[0].flags, win::MB_ICONQUESTION | win::MB_YESNOCANCEL);

    win::queue_message_box_answer(win::IDNO);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Ask));
    const ExcelLink link = *read_excel_link(document());
    EXPECT_EQ(link.orientation, LinkOrientation::Columns);
    // The application has no marks window of the add-in: the link stands, with a word why no mark shows.
    const auto link_boxes = box_texts();  // the question, then the word
    ASSERT_EQ(link_boxes.size(), 2u);
    EXPECT_TRUE(link_boxes[1].starts_with("The chart is linked, but this Excel was started by another program"));
    win::WindowDesc marks;
    marks.class_name = std::string(kXlMarksWindowClass);
    const win::Hwnd marks_window = win::CreateWindow(marks);

    // Relinking shows the current way.
    win::queue_message_box_answer(win::IDNO);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Ask));
    const auto relink_boxes = box_texts();
    ASSERT_EQ(relink_boxes.size(), 1u);  // the question only: the marks window is there now
    EXPECT_TRUE(relink_boxes[0].ends_with("\n\nNow: series in columns."));
    win::DestroyWindow(marks_window);

    // Update: unchanged, then a typed value.
    run_excel_action(app_obj.get(), "update", ref);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"The chart already shows the data in " + excel_link_label(link) +
                                                    ".\n\nIf you just typed in a cell, press Enter in Excel first."});
    xl->type_number(*book, 0, 1, 1, 42);
    EXPECT_EQ(refresh_chart_from_excel(app_obj.get(), ref).value(), true);
    EXPECT_EQ(document()["seriesData"][1][1], 42);
    xl->busy = true;
    EXPECT_EQ(refresh_chart_from_excel(app_obj.get(), ref).error().text, kExcelBusyText);
    xl->busy = false;

    // Open: the range shown in the application.
    xl->select(0, 5, 5, 5, 5);
    ASSERT_TRUE(resolve_chart_excel_link(app_obj.get(), ref));
    EXPECT_EQ(xl->events.back(), "goto book.xlsx!Data!$A$1:$D$4");

    // Unlink: the chart is local and the workbook loses the range name (not the orientation).
    run_excel_action(app_obj.get(), "unlink", ref);
    EXPECT_FALSE(origin_is_excel(document()));
    EXPECT_TRUE(collect_workbook_link_ids(workbook().get()).empty());
    EXPECT_EQ(read_link_orientation_name(workbook().get(), link.linkId), LinkOrientation::Columns);
    EXPECT_EQ(refresh_chart_from_excel(app_obj.get(), ref).error().text, "This chart is not linked to Excel.");
}

TEST_F(ExcelCommands, TheLinkedRangeGoneOrTheWorkbookClosed) {
    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Rows));
    const ExcelLink link = *read_excel_link(document());
    for (auto& n : book->book.names.edit())
        if (n.name == link_name(link.linkId)) n.formula = "=#REF!";
    // The watcher tells a deleted range from a missing link by the kind.
    const auto gone = named_range_of_workbook(workbook().get(), link.linkId);
    EXPECT_EQ(gone.error().text, "The linked range was deleted in Excel.");
    EXPECT_EQ(gone.error().kind, ExcelFailure::Kind::RangeDeleted);
    const auto missing = named_range_of_workbook(workbook().get(), "nope");
    EXPECT_EQ(missing.error().text, "The workbook no longer holds this chart's link.");
    EXPECT_EQ(missing.error().kind, ExcelFailure::Kind::Failed);
    // Closed, and its file moved away: the chart keeps its data.
    xl->close_workbook(book);
    fs::rename(path_, dir_ / "moved.xlsx");
    EXPECT_EQ(refresh_chart_from_excel(app_obj.get(), ref).error().text,
              "Korvagraph can't find " + excel_link_label(link) +
                  ". The chart keeps its last data. Open the workbook in Excel, select the range and click Relink.");
    EXPECT_EQ(resolve_chart_excel_link(app_obj.get(), ref).error().text, "Korvagraph can't find " + excel_link_label(link) + ".");
}

// The linked range turned awkward in the workbook: each refresh either
// reads what the range now holds or says why not, and a refused range
// leaves the chart's data as it was. A range of whole columns or of the
// whole sheet is refused by its size before Excel is asked for its cells.
TEST_F(ExcelCommands, AnAwkwardLinkedRangeLeavesTheChartAsItWas) {
    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Rows));
    const std::string id = read_excel_link(document())->linkId;
    const Json data = document()["seriesData"];
    auto set_range = [&](const std::string& formula) {
        for (auto& n : book->book.names.edit())
            if (n.name == link_name(id)) n.formula = formula;
    };
    const struct {
        const char* formula;
        std::string error;
    } refused[] = {
        {"=Data!$A$1:$XFD$1048576", "The range is 1048576 \u00d7 16384 cells; a chart takes at most 200 \u00d7 200."},
        {"=Data!$A$1:$C$1048576", "The range is 1048576 \u00d7 3 cells; a chart takes at most 200 \u00d7 200."},
        {"=Data!$A$1:$GT$2", "The range is 2 \u00d7 202 cells; a chart takes at most 200 \u00d7 200."},
        {"=Data!$B$2", "Select at least two rows and two columns: names along one edge and numbers next to them."},
        {"=Data!$B$2:$B$9", "Select at least two rows and two columns: names along one edge and numbers next to them."},
        {"=#REF!", "The linked range was deleted in Excel."},
    };
    for (const auto& c : refused) {
        set_range(c.formula);
        xl->clear_calls();
        const auto r = refresh_chart_from_excel(app_obj.get(), ref);
        ASSERT_FALSE(r) << c.formula;
        EXPECT_EQ(r.error().text, c.error) << c.formula;
        EXPECT_EQ(document()["seriesData"], data) << c.formula;
        EXPECT_TRUE(origin_is_excel(document())) << c.formula;
    }
    for (const char* whole : {"=Data!$A$1:$XFD$1048576", "=Data!$A$1:$C$1048576"}) {
        set_range(whole);
        xl->clear_calls();
        EXPECT_FALSE(refresh_chart_from_excel(app_obj.get(), ref));
        EXPECT_EQ(xl->calls_to("Range.Value2"), 0) << whole;
    }

    // The watch skips such a range without reading its cells, every round.
    {
        set_range("=Data!$A$1:$C$1048576");
        WatchItem item{ref, *read_excel_link(document()), std::make_shared<const Json>(document())};
        WatchCaches caches;
        xl->clear_calls();
        EXPECT_EQ(check_watch_round({item}, std::nullopt, {}, caches).size(), 1u);
        EXPECT_EQ(xl->calls_to("Range.Value2"), 0);
    }

    // Linking a selection of whole columns is refused the same way.
    xl->select(0, 0, 0, 1048575, 2);
    xl->clear_calls();
    const auto columns = link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Rows);
    ASSERT_FALSE(columns);
    EXPECT_EQ(columns.error().text, refused[1].error);
    EXPECT_EQ(xl->calls_to("Range.Value2"), 0);
    EXPECT_EQ(document()["seriesData"], data);

    // A sheet renamed to a name that needs quoting keeps the link: the
    // record follows the new name and the label shows it.
    set_range("=Data!$A$1:$D$4");
    xl->rename_sheet(*book, 0, "Q1's \"best\"!");
    xl->type_number(*book, 0, 1, 1, 77);
    const auto renamed = refresh_chart_from_excel(app_obj.get(), ref);
    ASSERT_TRUE(renamed) << renamed.error().text;
    const ExcelLink after = *read_excel_link(document());
    EXPECT_EQ(after.sheet, "Q1's \"best\"!");
    EXPECT_EQ(after.a1, "$A$1:$D$4");
    EXPECT_EQ(document()["seriesData"][1][1], 77);
}

// The workbook edited under a linked range as users edit it: rows and
// columns inserted or deleted move, grow or shrink the range as the host
// moves its name, a deleted sheet or deleted cells leave it "#REF!", merged
// cells and cells of every kind read as the chart can show them, and a
// protected sheet is read as any other. A refresh reads where the range
// went, or says why not and leaves the chart as it was; the watch gives the
// same answer.
TEST_F(ExcelCommands, TheWorkbookEditedUnderALinkedRange) {
    using Book = sim::excel::SimWorkbook;
    const std::string long_text(32767, 'x');  // the longest text a cell holds
    const std::string deleted = "The linked range was deleted in Excel.";
    const std::string too_small = "Select at least two rows and two columns: names along one edge and numbers next to them.";
    const struct {
        const char* what;
        std::function<void(Book&)> edit;
        std::string a1;  // where the link reads after the refresh; empty: refused with `error`
        std::string error;
        LinkStatus::Kind watch;  // what the watch says before the refresh
        // The chart's data before and after (each series a list of its column's cells).
        std::function<void(const Json& before, const Json& after)> check;
    } cases[] = {
        {"two rows inserted above",
         [&](Book& b) {
             EXPECT_FALSE(xl->insert_lines(b, 0, true, 0, 1048573));  // the range would leave the sheet
             EXPECT_TRUE(xl->insert_lines(b, 0, true, 0, 2));
         },
         "$A$3:$D$6", "", LinkStatus::Kind::UpToDate,
         [](const Json& before, const Json& after) { EXPECT_EQ(after, before); }},
        {"a row inserted inside", [&](Book& b) { EXPECT_TRUE(xl->insert_lines(b, 0, true, 2, 1)); }, "$A$1:$D$5", "", LinkStatus::Kind::UpToDate,
         [](const Json& before, const Json& after) {
             // The empty line in the range is no category of the chart.
             EXPECT_EQ(after, before);
         }},
        {"a row deleted inside", [&](Book& b) { EXPECT_TRUE(xl->delete_lines(b, 0, true, 1, 1)); }, "$A$1:$D$3", "", LinkStatus::Kind::Changed,
         [](const Json& before, const Json& after) {
             ASSERT_EQ(after[0].size(), 3u);
             for (std::size_t c = 0; c < 4; ++c) EXPECT_EQ(after[c][1], before[c][2]);
         }},
        {"every row deleted", [&](Book& b) { EXPECT_TRUE(xl->delete_lines(b, 0, true, 0, 6)); }, "", deleted, LinkStatus::Kind::Problem, {}},
        {"a column inserted before", [&](Book& b) { EXPECT_TRUE(xl->insert_lines(b, 0, false, 0, 1)); }, "$B$1:$E$4", "", LinkStatus::Kind::UpToDate,
         [](const Json& before, const Json& after) { EXPECT_EQ(after, before); }},
        {"two columns deleted inside", [&](Book& b) { EXPECT_TRUE(xl->delete_lines(b, 0, false, 1, 2)); }, "$A$1:$B$4", "", LinkStatus::Kind::Changed,
         [](const Json& before, const Json& after) {
             ASSERT_EQ(after.size(), 2u);
             EXPECT_EQ(after[1], before[3]);
         }},
        {"all but one column deleted", [&](Book& b) { EXPECT_TRUE(xl->delete_lines(b, 0, false, 1, 3)); }, "", too_small, LinkStatus::Kind::Problem, {}},
        {"the sheet deleted",
         [&](Book& b) {
             sheet::Sheet other;
             other.name = "Other";
             b.book.push_sheet(std::move(other));
             EXPECT_TRUE(xl->delete_sheet(b, 0));
         },
         "", deleted, LinkStatus::Kind::Problem, {}},
        {"cells merged", [&](Book& b) { xl->merge_cells(b, {0, 1, 1, 1, 2}); }, "$A$1:$D$4", "", LinkStatus::Kind::Changed,
         [](const Json& before, const Json& after) {
             EXPECT_EQ(after[1][1], before[1][1]);
             EXPECT_EQ(after[2][1], nullptr);
         }},
        {"an error, a truth value, a date and a long text",
         [&](Book& b) {
             xl->put_value(b, 0, 1, 1, sheet::Value::error(sheet::CellError::Div0));
             xl->put_value(b, 0, 2, 0, sheet::Value::boolean(true));
             xl->format_cell(b, 0, 1, 2, "yyyy-mm-dd");
             xl->type_number(b, 0, 1, 2, 45292);
             xl->type_text(b, 0, 0, 1, long_text);
         },
         "$A$1:$D$4", "", LinkStatus::Kind::Changed,
         [&](const Json&, const Json& after) {
             EXPECT_EQ(after[1][1], nullptr);
             EXPECT_EQ(after[0][2], "TRUE");
             EXPECT_EQ(after[2][1], 45292);
             EXPECT_TRUE(after[1][0] == long_text) << "the long series name";
         }},
        {"a protected sheet in a protected workbook",
         [&](Book& b) {
             xl->protect_sheet(b, 0);
             xl->protect_workbook(b);
             EXPECT_FALSE(xl->insert_lines(b, 0, true, 0, 1));
             EXPECT_FALSE(xl->delete_lines(b, 0, false, 0, 1));
             sheet::Sheet other;
             other.name = "Other";
             b.book.push_sheet(std::move(other));
             EXPECT_FALSE(xl->delete_sheet(b, 0));
             xl->type_number(b, 0, 1, 1, 99);
         },
         "$A$1:$D$4", "", LinkStatus::Kind::Changed, [](const Json&, const Json& after) { EXPECT_EQ(after[1][1], 99); }},
    };
    const fs::path original = dir_ / "original.xlsx";
    fs::copy_file(path_, original);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The workbook as it first was, linked afresh.
        xl->close_workbook(book);
        fs::copy_file(original, path_, fs::copy_options::overwrite_existing);
        auto reopened = xl->open_workbook(path_);
        ASSERT_TRUE(reopened) << reopened.error().message;
        book = *reopened;
        xl->select(0, 0, 0, 3, 3);
        ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Columns));
        const Json before = document();
        c.edit(*book);
        WatchItem item{ref, *read_excel_link(before), std::make_shared<const Json>(before)};
        WatchCaches caches;
        const auto marks = check_watch_round({item}, std::nullopt, {}, caches);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0].second.kind, c.watch);
        // A range the refresh refuses is marked with the refusal.
        if (c.error == too_small) {
            EXPECT_EQ(link_status_label(marks[0].second),
                      "Select at least two rows and two columns: names along one edge and numbers next to them \u00b7 Relink\u2026");
        }
        const auto r = refresh_chart_from_excel(app_obj.get(), ref);
        // Then saved and closed: the file says the same.
        const Json after_open = document();
        ASSERT_TRUE(xl->save_workbook(*book));
        xl->close_workbook(book);
        const auto from_file = refresh_chart_from_excel(app_obj.get(), ref);
        if (c.a1.empty()) {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error().text, c.error);
            EXPECT_EQ(after_open, before);
            ASSERT_FALSE(from_file);
            EXPECT_EQ(from_file.error().text, c.error == deleted ? "The linked range in book.xlsx was deleted." : c.error);
            EXPECT_EQ(document(), before);
            continue;
        }
        ASSERT_TRUE(r) << r.error().text;
        EXPECT_TRUE(*r);
        EXPECT_EQ(read_excel_link(after_open)->a1, c.a1);
        EXPECT_EQ(read_excel_link(after_open)->sheet, "Data");
        c.check(before["seriesData"], after_open["seriesData"]);
        ASSERT_TRUE(from_file) << from_file.error().text;
        EXPECT_FALSE(*from_file);
        EXPECT_EQ(document()["seriesData"], after_open["seriesData"]);
    }
    book = *xl->open_workbook(path_);
}

// The lines the chart's data leaves out (an empty row inside the range,
// empty columns at its end) take their fills out of the fingerprint too:
// an empty column inserted at the range's edge or a fill there asks for no
// update, a fill in the data does, and a link stored by an earlier version,
// whose fingerprint held every line's fills, is up to date with the range
// it was taken from.
TEST_F(ExcelCommands, LinesTheDataLeavesOutAskForNoUpdate) {
    const auto watch = [&](const Json& doc) {
        WatchItem item{ref, *read_excel_link(doc), std::make_shared<const Json>(doc)};
        WatchCaches caches;  // a round that has not seen the range yet
        return check_watch_round({item}, std::nullopt, {}, caches).at(0).second.kind;
    };
    xl->select(0, 0, 0, 3, 4);  // A1:E4, column E empty
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Columns));
    const Json linked = document();
    EXPECT_EQ(linked["seriesDataColors"].size(), 4u);  // the name column and three series, not E
    EXPECT_TRUE(xl->insert_lines(*book, 0, false, 4, 1));  // the range grows to A1:F4
    EXPECT_EQ(watch(linked), LinkStatus::Kind::UpToDate);

    const struct {
        const char* what;
        std::uint32_t row, column;
        LinkStatus::Kind status;
    } fills[] = {
        {"a fill in an empty column at the end", 1, 5, LinkStatus::Kind::UpToDate},
        {"a fill of a value", 2, 2, LinkStatus::Kind::Changed},
    };
    for (const auto& f : fills) {
        SCOPED_TRACE(f.what);
        xl->fill_cell(*book, 0, f.row, f.column, 0x70AD47);
        EXPECT_EQ(watch(linked), f.status);
    }
    // Saved and closed, the file says the same.
    ASSERT_TRUE(xl->save_workbook(*book));
    xl->close_workbook(book);
    EXPECT_EQ(watch(linked), LinkStatus::Kind::Changed);
    ASSERT_EQ(refresh_chart_from_excel(app_obj.get(), ref).value(), true);
    EXPECT_EQ(document()["seriesDataColors"][2][2], "#70ad47");  // South's Q2, beside its value
    EXPECT_EQ(watch(document()), LinkStatus::Kind::UpToDate);

    // An empty row inside as well, the chart updated to A1:F5.
    book = *xl->open_workbook(path_);
    EXPECT_TRUE(xl->insert_lines(*book, 0, true, 2, 1));
    ASSERT_EQ(refresh_chart_from_excel(app_obj.get(), ref).value(), true);
    const Json now = document();
    EXPECT_EQ(read_excel_link(now)->a1, "$A$1:$F$5");
    const Json& colours = now["seriesDataColors"];
    ASSERT_EQ(colours.size(), 4u);
    const Json data = now["seriesData"];
    auto fingerprint_of = [&](const Json& c) {  // with the format code of the workbook's values
        return fnv64_fingerprint(dump_compact(Json{{"colours", c}, {"data", data}, {"format", "[$-409]#,##0.0"}}));
    };
    ASSERT_EQ(fingerprint_of(colours), read_excel_link(now)->fingerprint);
    // The colour matrices earlier versions stored: every line of the range
    // (a null for the empty row in each series, a row of nulls for E and
    // for F but F2's fill), and every column with the empty row left out.
    Json every_line = colours;
    for (auto& row : every_line) row.insert(row.begin() + 2, nullptr);
    every_line.push_back(Json::array({nullptr, nullptr, nullptr, nullptr, nullptr}));
    every_line.push_back(Json::array({nullptr, "#70ad47", nullptr, nullptr, nullptr}));
    Json every_column = colours;
    every_column.push_back(Json::array({nullptr, nullptr, nullptr, nullptr}));
    every_column.push_back(Json::array({nullptr, "#70ad47", nullptr, nullptr}));
    for (const auto& [what, matrix] : {std::pair{"every line", every_line}, std::pair{"every column", every_column}}) {
        SCOPED_TRACE(what);
        Json stored = now;
        stored["seriesDataColors"] = matrix;
        ExcelLink old = *read_excel_link(now);
        old.fingerprint = fingerprint_of(matrix);
        stored["origin"] = write_excel_link_origin(old);
        EXPECT_EQ(watch(stored), LinkStatus::Kind::UpToDate);
        // A value changed since is still an update.
        xl->type_number(*book, 0, 1, 1, 5);
        EXPECT_EQ(watch(stored), LinkStatus::Kind::Changed);
        xl->type_number(*book, 0, 1, 1, now["seriesData"][1][1].get<double>());
    }
}

// A linked chart copied (its link shared) and its data then laid out the
// other way and updated: one watch, whose caches are by link, checks each
// chart with its own layout, the workbook open and then from its file.
TEST_F(ExcelCommands, ChartsSharingALinkAreCheckedWithTheirOwnLayout) {
    InsertOptions turned;
    turned.document = *chart::default_document_for_type("stackedBar");
    (*turned.document)["isDataTransposed"] = false;
    auto copy = insert_native_chart(app_obj.get(), turned);
    ASSERT_TRUE(copy.ok()) << copy.error().message;
    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Columns));
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), copy->chart_ref, OrientationRequest::Columns));
    const Json first = document();
    const Json second = (*read_native_chart_record(app_obj.get(), copy->chart_ref))["document"];
    ExcelLink shared = *read_excel_link(first);
    shared.fingerprint = read_excel_link(second)->fingerprint;
    ASSERT_NE(shared.fingerprint, read_excel_link(first)->fingerprint);
    const std::vector<WatchItem> items{{ref, *read_excel_link(first), std::make_shared<const Json>(first)},
                                       {copy->chart_ref, shared, std::make_shared<const Json>(second)}};
    WatchCaches caches;
    const auto two_rounds = [&](const char* where) {
        for (int round = 0; round < 2; ++round)
            for (const auto& [chart, status] : check_watch_round(items, std::nullopt, {}, caches))
                EXPECT_EQ(status.kind, LinkStatus::Kind::UpToDate) << where << ", " << chart;
    };
    two_rounds("open");
    ASSERT_TRUE(xl->save_workbook(*book));
    xl->close_workbook(book);
    two_rounds("from its file");
    book = *xl->open_workbook(path_);
}

TEST_F(ExcelCommands, OverlappingLinksAndAnUndoneUpdate) {
    InsertOptions on_slide2;
    on_slide2.document = *chart::default_document_for_type("stackedBar");
    on_slide2.slide_index = 2;
    auto second = insert_native_chart(app_obj.get(), on_slide2);
    ASSERT_TRUE(second.ok()) << second.error().message;
    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Columns));
    xl->select(0, 0, 0, 2, 2);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), second->chart_ref, OrientationRequest::Columns));
    (void)box_texts();
    const Json first_before = document();
    const Json second_before = (*read_native_chart_record(app_obj.get(), second->chart_ref))["document"];

    xl->type_number(*book, 0, 1, 1, 42);
    ASSERT_EQ(refresh_chart_from_excel(app_obj.get(), ref).value(), true);
    EXPECT_EQ(stored_cell(ref), 42);
    EXPECT_EQ((*read_native_chart_record(app_obj.get(), second->chart_ref))["document"], second_before);
    WatchItem item{second->chart_ref, *read_excel_link(second_before), std::make_shared<const Json>(second_before)};
    WatchCaches caches;
    EXPECT_EQ(check_watch_round({item}, std::nullopt, {}, caches).at(0).second.kind, LinkStatus::Kind::Changed);

    // Undo: the first chart as it was, link record and all; its next update writes again.
    ASSERT_TRUE(app->undo());
    EXPECT_EQ(document(), first_before);
    run_excel_action(app_obj.get(), "updateAll", std::nullopt);
    EXPECT_TRUE(box_texts().empty());
    // Read through the application: the undo made the slides anew.
    for (const std::string& chart_ref : {ref, second->chart_ref})
        EXPECT_EQ((*read_native_chart_record(app_obj.get(), chart_ref))["document"]["seriesData"][1][1], 42) << chart_ref;
}

// Excel quits while update all runs, its typing unsaved: after a chart
// was written, or in the middle of a chart's read, every chart not yet
// read takes the saved file's data (the one cut short looked at once more),
// and nothing is reported as a problem.
TEST_F(ExcelCommands, UpdateAllWhileExcelQuits) {
    InsertOptions on_slide2;
    on_slide2.document = *chart::default_document_for_type("stackedBar");
    on_slide2.slide_index = 2;
    auto second = insert_native_chart(app_obj.get(), on_slide2);
    ASSERT_TRUE(second.ok()) << second.error().message;
    for (const std::string& chart_ref : {ref, second->chart_ref}) {
        xl->select(0, 0, 0, 3, 3);
        ASSERT_TRUE(link_chart_to_excel(app_obj.get(), chart_ref, OrientationRequest::Columns));
    }
    xl->type_number(*book, 0, 1, 1, 7);
    ASSERT_TRUE(xl->save_workbook(*book));
    (void)box_texts();

    xl->type_number(*book, 0, 1, 1, 42);  // typed, not saved
    update_all_with_first_write([&] { xl->quit(); });
    EXPECT_TRUE(box_texts().empty());
    EXPECT_EQ(stored_cell(ref), 42);
    EXPECT_EQ(stored_cell(second->chart_ref), 7);

    // Started again on the saved file; it quits as the first chart's cells are read.
    xl = sim::excel::SimExcel::create(clock_);
    xl->publish();
    book = *xl->open_workbook(path_);
    xl->type_number(*book, 0, 1, 1, 43);
    bool quit = false;
    xl->before_call = [&](const std::string& call) {
        if (call == "Range.Value2" && !quit) {
            quit = true;
            xl->quit();
        }
    };
    run_excel_action(app_obj.get(), "updateAll", std::nullopt);
    EXPECT_TRUE(quit);
    EXPECT_TRUE(box_texts().empty());
    EXPECT_EQ(stored_cell(ref), 7);
    EXPECT_EQ(stored_cell(second->chart_ref), 7);

    // A single update cut short the same way reads the file too, whether
    // Excel quits as the values are read or after them, as the formats are:
    // the chart never takes the values without Excel's formats.
    for (const char* cut_at : {"Range.Value2", "Range.NumberFormat"}) {
        SCOPED_TRACE(cut_at);
        xl = sim::excel::SimExcel::create(clock_);
        xl->publish();
        book = *xl->open_workbook(path_);
        xl->type_number(*book, 0, 1, 1, 44);
        ASSERT_EQ(refresh_chart_from_excel(app_obj.get(), ref).value(), true);
        EXPECT_EQ(stored_cell(ref), 44);
        xl->type_number(*book, 0, 1, 1, 45);  // typed, not saved
        quit = false;
        xl->before_call = [&](const std::string& call) {
            if (call == cut_at && !quit) {
                quit = true;
                xl->quit();
            }
        };
        ASSERT_EQ(refresh_chart_from_excel(app_obj.get(), ref).value(), true);
        EXPECT_TRUE(quit);
        EXPECT_EQ(stored_cell(ref), 7);
    }
}

// One workbook name from two folders: one application refuses the second,
// as the host does; two applications each holding one (a copy of the
// linked workbook) are both offered, and the chart reads the one chosen.
TEST_F(ExcelCommands, OneWorkbookNameOpenFromTwoFolders) {
    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Columns));
    ASSERT_TRUE(xl->save_workbook(*book));
    (void)box_texts();
    fs::create_directories(dir_ / "copy");
    const std::string copy_path = (dir_ / "copy" / "book.xlsx").string();
    fs::copy_file(path_, copy_path);
    EXPECT_EQ(xl->open_workbook(copy_path).error().code, "same_name");

    auto other = sim::excel::SimExcel::create(clock_);
    other->publish();
    auto copy = other->open_workbook(copy_path);
    ASSERT_TRUE(copy) << copy.error().message;
    other->type_number(**copy, 0, 1, 1, 55);
    win::queue_message_box_answer(win::IDNO);
    ASSERT_EQ(refresh_chart_from_excel(app_obj.get(), ref).value(), true);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"Two open workbooks hold this chart's range.\n\nYes: " + path_ + "\nNo: " + copy_path});
    EXPECT_EQ(stored_cell(ref), 55);
    EXPECT_EQ(read_excel_link(document())->path, copy_path);
    other->quit();
}

// An application busy with a cell being edited answers no call. That is
// no sign of a gone link or range: the watch leaves the mark as it was,
// and a refresh that meets it (even after its first look found the
// application free) says Excel is busy, neither "can't find" nor the older
// data of the saved file.
TEST_F(ExcelCommands, ABusyApplicationHidesNoLinkedRange) {
    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Columns));
    (void)box_texts();
    const Json linked = document();
    const std::string id = read_excel_link(linked)->linkId;
    WatchItem item{ref, *read_excel_link(linked), std::make_shared<const Json>(linked)};
    // Busy from the first call that lists the workbook's names.
    auto busy_from_listing = [&] {
        xl->before_call = [&](const std::string& call) {
            if (call == "Names.Count") xl->busy = true;
        };
    };
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved before the edit" : "never saved with its link");
        xl->before_call = {};
        xl->busy = false;
        if (saved) {
            ASSERT_TRUE(xl->save_workbook(*book));
        }
        xl->type_number(*book, 0, 1, 1, 42);
        xl->busy = true;
        EXPECT_EQ(named_range_of_workbook(workbook().get(), id).error().kind, ExcelFailure::Kind::Busy);
        WatchCaches caches;
        EXPECT_EQ(check_watch_round({item}, std::nullopt, {}, caches).at(0).second.kind, LinkStatus::Kind::NoStatus);
        xl->busy = false;
        busy_from_listing();
        const auto refreshed = refresh_chart_from_excel(app_obj.get(), ref);
        ASSERT_FALSE(refreshed);
        EXPECT_EQ(refreshed.error().text, kExcelBusyText);
        EXPECT_EQ(document(), linked);
    }
    // Free again: the refresh reads what Excel shows.
    xl->before_call = {};
    xl->busy = false;
    ASSERT_EQ(refresh_chart_from_excel(app_obj.get(), ref).value(), true);
    EXPECT_EQ(stored_cell(ref), 42);

    // Busy as the formats are read, after the values: no chart of values
    // without their formats, the busy text instead.
    const Json refreshed = document();
    xl->type_number(*book, 0, 1, 1, 43);
    xl->before_call = [&](const std::string& call) {
        if (call == "Range.NumberFormat") xl->busy = true;
    };
    const auto cut = refresh_chart_from_excel(app_obj.get(), ref);
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error().text, kExcelBusyText);
    EXPECT_EQ(document(), refreshed);

    // Unlinking meets the same: refused the names' listing or the name's
    // deletion, the chart stays linked and the user is told, never a name
    // left in the workbook unseen; free again, both lose the link.
    (void)box_texts();
    for (const char* refusing : {"Names.Count", "Name.Delete"}) {
        SCOPED_TRACE(refusing);
        xl->busy = false;
        xl->before_call = [&, refusing](const std::string& call) {
            if (call == refusing) xl->busy = true;
        };
        run_excel_action(app_obj.get(), "unlink", ref);
        xl->before_call = {};
        xl->busy = false;
        EXPECT_EQ(box_texts(), std::vector<std::string>{std::string(kExcelBusyText)});
        EXPECT_TRUE(origin_is_excel(document()));
        EXPECT_EQ(collect_workbook_link_ids(workbook().get()), std::vector<std::string>{id});
    }
    run_excel_action(app_obj.get(), "unlink", ref);
    EXPECT_TRUE(box_texts().empty());
    EXPECT_FALSE(origin_is_excel(document()));
    EXPECT_TRUE(collect_workbook_link_ids(workbook().get()).empty());
}

TEST_F(ExcelCommands, TheExcelLinkCommandAndItsErrors) {
    const struct {
        Json args;
        const char* error;
    } errors[] = {
        {Json::object(), "unknown command \"\""},
        {{{"command", "relink"}}, "unknown command \"relink\""},
        {{{"command", "link"}, {"orientation", "Rows"}}, "orientation must be rows or columns"},
        {{{"command", "update"}}, "This chart is not linked to Excel."},
    };
    for (const auto& c : errors) EXPECT_EQ(command(c.args), (Json{{"error", c.error}})) << c.args.dump();

    xl->select(0, 0, 0, 3, 3);
    Json linked = command({{"command", "link"}, {"orientation", "rows"}});
    EXPECT_EQ(linked["linked"], true);
    EXPECT_EQ(linked["updated"], nullptr);
    EXPECT_EQ(linked["origin"]["connection"]["orientation"], "rows");
    EXPECT_EQ(command({{"command", "update"}})["updated"], false);
    Json unlinked = command({{"command", "unlink"}});
    EXPECT_EQ(unlinked["linked"], false);
    EXPECT_EQ(unlinked["updated"], nullptr);
}

TEST_F(ExcelCommands, UpdateAllAndTheChartOfARange) {
    run_excel_action(app_obj.get(), "updateAll", std::nullopt);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"No chart in this presentation is linked to Excel."});
    run_excel_action(app_obj.get(), "update", std::nullopt);  // needs a chart: only logged
    EXPECT_TRUE(box_texts().empty());

    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Columns));
    run_excel_action(app_obj.get(), "updateAll", std::nullopt);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"The linked chart already shows the data in Excel.\n\nIf you just "
                                                    "typed in a cell, press Enter in Excel first."});
    const std::string id = read_excel_link(document())->linkId;
    auto found = go_to_linked_chart(app_obj.get(), id);
    ASSERT_TRUE(found) << found.error().text;
    EXPECT_EQ(*found, (Json{{"chart_ref", ref}, {"charts", 1}}));
    EXPECT_EQ(go_to_linked_chart(app_obj.get(), "other").error().text, "No open presentation has a chart linked to this range.");
    // A stored document may spell the link's words with JSON's escapes: the
    // chart is still found as linked.
    for (const auto& slide : {slide1, slide2})
        for (const auto& shape : slide->shapes) {
            std::string text = shape->tags.get("KGNATIVEDOC");
            for (auto at = text.find("excel"); at != std::string::npos; at = text.find("excel", at))
                text.replace(at, 1, "\\u0065");
            if (!text.empty()) shape->tags.add("KGNATIVEDOC", text);
        }
    auto escaped = go_to_linked_chart(app_obj.get(), id);
    ASSERT_TRUE(escaped) << escaped.error().text;
    EXPECT_EQ(*escaped, (Json{{"chart_ref", ref}, {"charts", 1}}));

    // The selected chart's record follows the sync step and the writes.
    std::vector<std::string> invalidated;
    excel_link_hooks().invalidate_controls = [&](const std::vector<std::string>& ids) { invalidated = ids; };
    sync_selected_chart_link_state(app_obj.get(), ref);
    EXPECT_TRUE(selected_chart_link().linked);
    EXPECT_EQ(invalidated, (std::vector<std::string>{"kgXlLink", "kgXlUpdate", "kgXlUnlink", "kgXlOpen"}));
    invalidated.clear();
    unlink_chart_from_excel(app_obj.get(), ref);
    EXPECT_FALSE(selected_chart_link().linked);
    EXPECT_FALSE(invalidated.empty());
    excel_link_hooks() = {};
}

// Update all walks the deck once: each chart is read and written where the
// walk found it, so the deck's other slides are read once per update, not
// three times per chart. What it refreshes and says stays: copies of one
// chart (one id on two groups) are looked for as before, and the copy the
// lookup picks is the one refreshed.
TEST_F(ExcelCommands, UpdateAllReadsTheDeckOnceWhateverItsCharts) {
    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Columns));
    InsertOptions on_slide2;
    on_slide2.document = *chart::default_document_for_type("stackedBar");
    on_slide2.slide_index = 2;
    auto second = insert_native_chart(app_obj.get(), on_slide2);
    ASSERT_TRUE(second.ok()) << second.error().message;
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), second->chart_ref, OrientationRequest::Columns));
    (void)box_texts();
    const auto group_of = [&](const std::string& chart_ref) {
        for (const auto& slide : pres->slides)
            for (const auto& shape : slide->shapes)
                if ("pptcom:" + shape->tags.get("KGNATIVEID") == chart_ref) return shape;
        return sim::ppt::ShapePtr();
    };
    const auto stored_cell = [&](const sim::ppt::ShapePtr& group) {
        return Json::parse(group->tags.get("KGNATIVEDOC"))["seriesData"][1][1];
    };
    const auto update_all_reads = [&] {
        app->clear_calls();
        run_excel_action(app_obj.get(), "updateAll", std::nullopt);
        return app->call_counts["Shapes.Item"];
    };
    const std::string unchanged = "All 2 linked charts already show the data in Excel.\n\nIf you just typed in a cell, "
                                  "press Enter in Excel first.";

    // Up to date, then rewritten, on the deck of two slides and with 30
    // slides more: the added shapes are read once, by the walk.
    const auto up_to_date_and_rewritten = [&](int typed) {
        const std::uint64_t up_to_date = update_all_reads();
        EXPECT_EQ(box_texts(), std::vector<std::string>{unchanged});
        xl->type_number(*book, 0, 1, 1, typed);
        const std::uint64_t rewritten = update_all_reads();
        EXPECT_TRUE(box_texts().empty());
        EXPECT_EQ(stored_cell(group_of(ref)), typed);
        EXPECT_EQ(stored_cell(group_of(second->chart_ref)), typed);
        return std::pair{up_to_date, rewritten};
    };
    const auto small_deck = up_to_date_and_rewritten(41);
    constexpr std::uint64_t kAddedShapes = 30 * 5;
    for (std::size_t i = 3; i < 3 + 30; ++i) {
        auto slide = app->add_slide(*pres, i);
        for (int j = 0; j < 5; ++j) app->add_shape(*slide, sim::ppt::msoAutoShape, 10.0f * float(j), 10, 5, 5);
    }
    const auto large_deck = up_to_date_and_rewritten(42);
    EXPECT_LE(large_deck.first, small_deck.first + kAddedShapes);
    EXPECT_LE(large_deck.second, small_deck.second + kAddedShapes);

    // A copy of the first chart on the last slide: the lookup picks the
    // first in slide order for both entries; the copy keeps its data.
    auto copy = app->duplicate_shape(group_of(ref));
    ASSERT_TRUE(copy);
    xl->type_number(*book, 0, 1, 1, 43);
    run_excel_action(app_obj.get(), "updateAll", std::nullopt);
    EXPECT_TRUE(box_texts().empty());  // 2 of 3 updated: nothing to say
    EXPECT_EQ(stored_cell(group_of(ref)), 43);
    EXPECT_EQ(stored_cell(copy), 42);
    EXPECT_EQ(stored_cell(group_of(second->chart_ref)), 43);
    // A problem names the slide of the walk's entry.
    xl->close_workbook(book);
    fs::rename(path_, dir_ / "moved.xlsx");
    run_excel_action(app_obj.get(), "updateAll", std::nullopt);
    const auto problems = box_texts();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].starts_with("Updated 0 of 3 linked charts.\n\nSlide 1: Korvagraph can't find ")) << problems[0];
    EXPECT_NE(problems[0].find("\nSlide 2: Korvagraph can't find "), std::string::npos) << problems[0];
}

// Update all lists the open workbooks and their names once for all its
// charts, not once per chart; each chart still reads its own range. A
// workbook closed during the run (here as the first chart is written) is
// found gone and its charts read from its file, as a fresh listing finds.
TEST_F(ExcelCommands, UpdateAllListsEachWorkbooksNamesOnce) {
    std::vector<sim::excel::WorkbookPtr> books{book};
    for (int b = 2; b <= 3; ++b) books.push_back(add_saved_workbook(b * 100, dir_ / ("book" + std::to_string(b) + ".xlsx")));
    // Two charts on each workbook, the first one the fixture's.
    std::vector<std::string> refs{ref};
    for (int i = 1; i < 6; ++i) {
        InsertOptions options;
        options.document = *chart::default_document_for_type("stackedBar");
        options.slide_index = 1 + i % 2;
        auto inserted = insert_native_chart(app_obj.get(), options);
        ASSERT_TRUE(inserted.ok()) << inserted.error().message;
        refs.push_back(inserted->chart_ref);
    }
    for (std::size_t i = 0; i < refs.size(); ++i) {
        xl->active = i / 2;
        xl->select(0, 0, 0, 3, 3);
        ASSERT_TRUE(link_chart_to_excel(app_obj.get(), refs[i], OrientationRequest::Columns));
    }
    (void)box_texts();

    for (std::size_t b = 0; b < books.size(); ++b) xl->type_number(*books[b], 0, 1, 1, double(1000 + b));
    xl->clear_calls();
    run_excel_action(app_obj.get(), "updateAll", std::nullopt);
    EXPECT_TRUE(box_texts().empty());
    for (std::size_t i = 0; i < refs.size(); ++i) EXPECT_EQ(stored_cell(refs[i]), double(1000 + i / 2)) << i;
    EXPECT_EQ(xl->calls_to("Names.Count"), books.size());

    // The third workbook saved, then typed in; it closes (unsaved) as the
    // first chart's new data is written: its charts take the file's data.
    ASSERT_TRUE(xl->save_workbook(*books[2]));
    for (std::size_t b = 0; b < books.size(); ++b) xl->type_number(*books[b], 0, 1, 1, double(2000 + b));
    update_all_with_first_write([&] { xl->close_workbook(books[2]); });
    EXPECT_TRUE(box_texts().empty());
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(stored_cell(refs[i]), double(2000 + i / 2)) << i;
    for (std::size_t i = 4; i < 6; ++i) EXPECT_EQ(stored_cell(refs[i]), 1002.0) << i;
}

// A workbook opened during update all, after the run listed the open
// workbooks: a later chart whose source that listing left to its file
// updates from the open workbook (what Excel shows now), not from the
// file. While no workbook opens or closes, such charts list nothing again.
TEST_F(ExcelCommands, UpdateAllSeesAWorkbookOpenedDuringTheRun) {
    const std::string other_path = (dir_ / "other.xlsx").string();
    auto other = add_saved_workbook(500, other_path);
    InsertOptions on_slide2;
    on_slide2.document = *chart::default_document_for_type("stackedBar");
    on_slide2.slide_index = 2;
    auto second = insert_native_chart(app_obj.get(), on_slide2);
    ASSERT_TRUE(second.ok()) << second.error().message;
    xl->active = 0;
    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Columns));
    xl->active = 1;
    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), second->chart_ref, OrientationRequest::Columns));
    ASSERT_TRUE(xl->save_workbook(*other));
    xl->close_workbook(other);
    (void)box_texts();

    // Nothing opens: the second chart reads its file, and the open
    // workbook's names are read once.
    xl->type_number(*book, 0, 1, 1, 1001);
    xl->clear_calls();
    run_excel_action(app_obj.get(), "updateAll", std::nullopt);
    EXPECT_TRUE(box_texts().empty());
    EXPECT_EQ(stored_cell(ref), 1001.0);
    EXPECT_EQ(stored_cell(second->chart_ref), 511.0);
    EXPECT_EQ(xl->calls_to("Names.Count"), 1u);

    // The other workbook opened as the first chart's new data is written,
    // and typed in there: the second chart shows what was typed.
    xl->type_number(*book, 0, 1, 1, 2001);
    update_all_with_first_write([&] {
        auto reopened = xl->open_workbook(other_path);
        ASSERT_TRUE(reopened) << reopened.error().message;
        xl->type_number(**reopened, 0, 1, 1, 3003);
    });
    EXPECT_TRUE(box_texts().empty());
    EXPECT_EQ(stored_cell(ref), 2001.0);
    EXPECT_EQ(stored_cell(second->chart_ref), 3003.0);
}

// Charts whose workbook is neither open nor found on disk: update all lists
// the open workbooks once for all of them, not once per chart, while no
// workbook opens or closes. Opened (from where it was moved) during the
// run, the workbook is found open by the next chart, listed once more.
TEST_F(ExcelCommands, UpdateAllListsOnceForChartsItCannotFind) {
    const std::string gone_path = (dir_ / "gone.xlsx").string();
    auto gone = add_saved_workbook(500, gone_path);
    xl->active = 0;
    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Columns));
    constexpr int kMissing = 4;
    std::vector<std::string> missing;
    for (int i = 0; i < kMissing; ++i) {
        InsertOptions options;
        options.document = *chart::default_document_for_type("stackedBar");
        options.slide_index = 2;
        auto inserted = insert_native_chart(app_obj.get(), options);
        ASSERT_TRUE(inserted.ok()) << inserted.error().message;
        xl->active = 1;
        xl->select(0, 0, 0, 3, 3);
        ASSERT_TRUE(link_chart_to_excel(app_obj.get(), inserted->chart_ref, OrientationRequest::Columns));
        missing.push_back(inserted->chart_ref);
    }
    ASSERT_TRUE(xl->save_workbook(*gone));
    xl->close_workbook(gone);
    fs::create_directories(dir_ / "away");
    const fs::path moved = dir_ / "away" / "moved.xlsx";
    fs::rename(gone_path, moved);
    (void)box_texts();

    // One listing, of the one open workbook; every missing chart named.
    xl->clear_calls();
    run_excel_action(app_obj.get(), "updateAll", std::nullopt);
    EXPECT_EQ(xl->calls_to("Names.Count"), 1u);
    const auto problems = box_texts();
    ASSERT_EQ(problems.size(), 1u);
    std::string expected = "Updated 0 of " + std::to_string(kMissing + 1) + " linked charts.\n";
    for (int i = 0; i < kMissing; ++i)
        expected += "\nSlide 2: Korvagraph can't find gone.xlsx, Sheet1!A1:D4. The chart keeps its last data. Open "
                    "the workbook in Excel, select the range and click Relink.";
    EXPECT_EQ(problems[0], expected);

    // Opened from its new place as the first chart is written: the next
    // chart lists the two workbooks, and every missing chart reads the
    // open workbook.
    xl->type_number(*book, 0, 1, 1, 1001);
    xl->clear_calls();
    update_all_with_first_write([&] {
        auto reopened = xl->open_workbook(moved.string());
        ASSERT_TRUE(reopened) << reopened.error().message;
        xl->type_number(**reopened, 0, 1, 1, 3003);
    });
    EXPECT_TRUE(box_texts().empty());
    EXPECT_EQ(xl->calls_to("Names.Count"), 1u + 2u);
    EXPECT_EQ(stored_cell(ref), 1001.0);
    for (const std::string& chart_ref : missing) EXPECT_EQ(stored_cell(chart_ref), 3003.0) << chart_ref;
}

// The watch's walk of the active deck: a shape that is no chart costs one
// tag read, a chart's three tags are read once each, and what it finds
// stays (a pasted copy of a linked chart included; a deleted chart's mark
// goes).
TEST_F(ExcelCommands, TheWatchRequestReadsEachTagOnce) {
    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Columns));
    for (int j = 0; j < 4; ++j) app->add_shape(*slide2, sim::ppt::msoAutoShape, 10.0f * float(j), 10, 5, 5);
    std::size_t shapes = 0;
    for (const auto& slide : pres->slides) shapes += slide->shapes.size();
    auto chart = slide1->shapes.back();
    ASSERT_EQ(chart->tags.get("KGNATIVEID"), ref.substr(7));
    const LinkStatus changed{LinkStatus::Kind::Changed, ""};
    ASSERT_TRUE(excel_marks().merge_excel_marks({{ref, changed}}));
    app->clear_calls();
    sync_excel_links(app_obj.get(), 0);
    EXPECT_EQ(app->call_counts["Tags.Item"], (shapes - 1) + 3);
    EXPECT_EQ(excel_marks().get_excel_mark(ref), changed);

    // Pasted on the second slide, then the first deleted: the copy holds the mark.
    app->copy_shapes({chart});
    const auto pasted = app->paste_shapes(*slide2);
    ASSERT_EQ(pasted.size(), 1u);
    app->delete_shape(chart);
    sync_excel_links(app_obj.get(), 0);
    EXPECT_EQ(excel_marks().get_excel_mark(ref), changed);
    app->delete_shape(pasted[0]);
    sync_excel_links(app_obj.get(), 0);
    EXPECT_FALSE(excel_marks().get_excel_mark(ref));
}

// Whatever the user did since the last round without an event the add-in
// hears (a copy, a cut and paste to another slide, an undo of a refresh, a
// deletion), the next round marks the chart as its stored document and its
// range stand.
TEST_F(ExcelCommands, EachWatchRoundSeesWhatTheUserDidSince) {
    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Columns));
    (void)box_texts();
    const win::Hwnd target = start_watch_on_test_clock();
    win::PumpMessages();
    const auto round = [&] {
        clock_.advance_ms(3000);
        win::PumpMessages();
        return excel_marks().get_excel_mark(ref);
    };
    const auto chart_on = [&](const sim::ppt::SlidePtr& slide) {
        for (const auto& shape : slide->shapes)
            if ("pptcom:" + shape->tags.get("KGNATIVEID") == ref) return shape;
        return sim::ppt::ShapePtr();
    };
    const std::optional<LinkStatus> changed = LinkStatus{LinkStatus::Kind::Changed, ""};
    EXPECT_EQ(round(), std::nullopt);
    xl->type_number(*book, 0, 1, 1, 77);
    EXPECT_EQ(round(), changed);

    // Copied on its slide and the first deleted: the copy holds the mark.
    auto copy = app->duplicate_shape(chart_on(slide1));
    app->delete_shape(chart_on(slide1));
    ASSERT_EQ(chart_on(slide1), copy);
    EXPECT_EQ(round(), changed);
    // Cut and pasted onto the second slide.
    app->user_select(*pres, {copy});
    ASSERT_TRUE(app->user_clipboard_key(*pres, 'X'));
    pres->view_slide = 2;
    ASSERT_TRUE(app->user_clipboard_key(*pres, 'V'));
    ASSERT_FALSE(chart_on(slide1));
    ASSERT_TRUE(chart_on(slide2));
    EXPECT_EQ(round(), changed);
    // Refreshed there, then the refresh undone: the old data is marked again.
    run_excel_action(app_obj.get(), "update", ref);
    EXPECT_TRUE(box_texts().empty());
    EXPECT_EQ(round(), std::nullopt);
    ASSERT_TRUE(app->undo());
    pres = app->active_presentation();
    slide1 = pres->slides.at(0);
    slide2 = pres->slides.at(1);
    EXPECT_EQ(round(), changed);
    // Deleted: the mark goes.
    app->user_delete({chart_on(slide2)});
    EXPECT_EQ(round(), std::nullopt);

    stop_excel_watch();
    EXPECT_TRUE(end_worker_threads("kg-excel-watch", std::chrono::minutes(1)).empty());
    win::DestroyWindow(target);
    win::set_message_clock(nullptr);
}

// While the workbook stays open, the watch (its thread, its caches kept
// from round to round) shows "Update" for a change the chart would show (a
// value, a fill, the number format its labels take over) and for none it
// would not (the format of a later value, a font, nothing); the update the
// marker runs leaves no mark behind, and an unchanged range is never read
// cell by cell.
TEST_F(ExcelCommands, AFormatChangedInTheOpenWorkbookShowsUpdate) {
    using Book = sim::excel::SimWorkbook;
    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Columns));
    (void)box_texts();
    const win::Hwnd target = start_watch_on_test_clock();
    win::PumpMessages();
    const auto marker = [&] {
        clock_.advance_ms(3000);
        win::PumpMessages();
        const auto shown = excel_marks().excel_watch_lookup(ref);
        return shown ? shown->first : std::string("(none)");
    };
    EXPECT_EQ(marker(), "(none)");
    const struct {
        const char* what;
        std::function<void(Book&)> edit;
        bool update;
    } changes[] = {
        {"a value", [&](Book& b) { xl->type_number(b, 0, 2, 3, 7); }, true},
        {"a value's fill", [&](Book& b) { xl->fill_cell(b, 0, 3, 2, 0x70AD47); }, true},
        {"the first value's number format", [&](Book& b) { xl->format_cell(b, 0, 1, 1, "0.00%"); }, true},
        {"a later value's number format", [&](Book& b) { xl->format_cell(b, 0, 3, 3, "0.00%"); }, false},
        {"a value's font", [&](Book& b) { xl->restyle_cell(b, 0, 2, 2, [](sheet::Style& s) { s.font.bold = true; }); }, false},
        {"nothing", [](Book&) {}, false},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        {
            std::lock_guard lock(xl->model_mutex);
            c.edit(*book);
        }
        const std::string shown = c.update ? "Update" : "(none)";
        EXPECT_EQ(marker(), shown);
        EXPECT_EQ(marker(), shown) << "the next round";
        if (!c.update) continue;
        act_on_excel_mark(app_obj.get(), ref);
        EXPECT_TRUE(box_texts().empty());
        EXPECT_EQ(marker(), "(none)") << "after the update";
    }
    EXPECT_EQ(document()["annotations"]["dataLabels"]["numberFormat"], *chart_number_format_from_excel("0.00%"));
    // The user only moved about the sheet: no cell of the range is read.
    xl->select(0, 7, 7, 7, 7);
    xl->clear_calls();
    EXPECT_EQ(marker(), "(none)");
    EXPECT_EQ(xl->calls_to("Range.Cells"), 0u);

    stop_excel_watch();
    EXPECT_TRUE(end_worker_threads("kg-excel-watch", std::chrono::minutes(1)).empty());
    win::DestroyWindow(target);
    win::set_message_clock(nullptr);
}

// A range whose series run in rows, with an empty row between two series,
// an empty row at its end and an empty column between two categories: the
// chart's data keeps the empty series inside as one without a name or
// values, drops the empty row at the end and the empty category, from the
// open workbook and from its file alike; the watch finds it up to date.
TEST_F(ExcelCommands, EmptyLinesOfARangeWithSeriesInRows) {
    const fs::path gaps = dir_ / "gaps.xlsx";
    auto added = xl->add_workbook();
    xl->type_text(*added, 0, 0, 1, "Q1");
    xl->type_text(*added, 0, 0, 3, "Q2");
    xl->type_text(*added, 0, 0, 4, "Q3");
    for (const auto& [row, name, base] : {std::tuple{1u, "North", 0.0}, std::tuple{3u, "South", 3.0}}) {
        xl->type_text(*added, 0, row, 0, name);
        for (std::uint32_t c : {1u, 3u, 4u}) xl->type_number(*added, 0, row, c, base + double(c == 1 ? 1 : c - 1));
    }
    ASSERT_TRUE(xl->save_workbook(*added, gaps.string()));
    xl->select(0, 0, 0, 4, 4);  // A1:E5
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Rows));
    const Json expected = Json::parse(R"([["", "Q1", "Q2", "Q3"], ["North", 1, 2, 3], ["", null, null, null], ["South", 4, 5, 6]])");
    EXPECT_EQ(document()["seriesData"], expected);
    const auto watch = [&] {
        WatchItem item{ref, *read_excel_link(document()), std::make_shared<const Json>(document())};
        WatchCaches caches;
        return check_watch_round({item}, std::nullopt, {}, caches).at(0).second.kind;
    };
    EXPECT_EQ(watch(), LinkStatus::Kind::UpToDate);
    ASSERT_TRUE(xl->save_workbook(*added));
    xl->close_workbook(added);
    EXPECT_EQ(watch(), LinkStatus::Kind::UpToDate);
    const auto from_file = refresh_chart_from_excel(app_obj.get(), ref);
    ASSERT_TRUE(from_file) << from_file.error().text;
    EXPECT_FALSE(*from_file);
    EXPECT_EQ(document()["seriesData"], expected);
}

// The watch keeps each linked chart's document with the text it was parsed
// from: on a deck of more linked charts than the parses a thread keeps by
// themselves hold (130 documents of about 10 KB), each unchanged text is
// parsed once across rounds, its document shared by the rounds, not copied;
// a changed one parsed once more.
TEST_F(ExcelCommands, TheWatchParsesEachUnchangedDocumentOnce) {
    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Columns));
    Json linked = Json::parse(slide1->shapes.back()->tags.get("KGNATIVEDOC"));
    Json rows = Json::array();
    rows.push_back(Json::array({"", "A", "B", "C", "D", "E", "F", "G", "H"}));
    constexpr int kCharts = 130;
    std::vector<sim::ppt::ShapePtr> charts;
    for (int c = 0; c < kCharts; ++c) {
        Json document = linked;
        document["id"] = "big" + std::to_string(c);
        Json data = rows;
        for (int r = 0; r < 120; ++r) {
            Json row = Json::array({"Series " + std::to_string(r)});
            for (int k = 0; k < 8; ++k) row.push_back(c * 10000 + r * 10 + k);
            data.push_back(row);
        }
        document["seriesData"] = data;
        const std::string text = document.dump();
        ASSERT_GT(text.size(), 8000u);
        charts.push_back(add_chart(c % 2 ? slide2 : slide1, "big" + std::to_string(c), "1", text));
    }
    const auto parses_of_round = [&] {
        const std::uint64_t before = stored_document_parses();
        sync_excel_links(app_obj.get(), 0);
        return stored_document_parses() - before;
    };
    const std::uint64_t first = parses_of_round();
    EXPECT_GE(first, std::uint64_t(kCharts));
    EXPECT_LE(first, std::uint64_t(kCharts + 1));
    EXPECT_EQ(parses_of_round(), 0u);
    EXPECT_EQ(parses_of_round(), 0u);
    Json changed = Json::parse(charts[7]->tags.get("KGNATIVEDOC"));
    changed["seriesData"][1][1] = -1;
    charts[7]->tags.add("KGNATIVEDOC", changed.dump());
    EXPECT_EQ(parses_of_round(), 1u);
    EXPECT_EQ(parses_of_round(), 0u);
    // Nor copied: a round's items hold the very documents the last round's
    // held, but for a changed chart's, made anew and showing the change.
    std::vector<WatchItem> last = watched_linked_charts(app_obj.get());
    ASSERT_EQ(last.size(), std::size_t(kCharts + 1));
    const auto documents_made = [&] {
        std::vector<WatchItem> items = watched_linked_charts(app_obj.get());
        std::size_t made = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].chart_ref, last.at(i).chart_ref);
            if (items[i].document != last[i].document) ++made;
        }
        last = std::move(items);
        return made;
    };
    EXPECT_EQ(documents_made(), 0u);
    changed["seriesData"][1][1] = -2;
    charts[7]->tags.add("KGNATIVEDOC", changed.dump());
    EXPECT_EQ(documents_made(), 1u);
    const auto big7 = std::find_if(last.begin(), last.end(), [](const WatchItem& w) { return w.chart_ref == "pptcom:big7"; });
    ASSERT_NE(big7, last.end());
    EXPECT_EQ((*big7->document)["seriesData"][1][1], -2);
    EXPECT_EQ(documents_made(), 0u);
    // Every chart listed: the marks of all of them stay.
    std::vector<std::pair<std::string, LinkStatus>> marks;
    for (int c = 0; c < kCharts; ++c) marks.push_back({"pptcom:big" + std::to_string(c), {LinkStatus::Kind::Changed, ""}});
    excel_marks().merge_excel_marks(marks);
    sync_excel_links(app_obj.get(), 0);
    EXPECT_EQ(excel_marks().excel_marks_state_json()["marks"].size(), std::size_t(kCharts));
}

TEST_F(ExcelCommands, TheSpreadsheetSideListsTurnsMovesAndUnlinksRanges) {
    auto app = xl->application();
    show_linked_ranges_in_workbook(app.get());
    EXPECT_TRUE(box_texts().at(0).starts_with("No range in this workbook feeds a Korvagraph chart."));
    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Columns));
    const std::string id = read_excel_link(document())->linkId;
    show_linked_ranges_in_workbook(app.get());
    EXPECT_EQ(box_texts(), std::vector<std::string>{"1 range(s) in this workbook feed Korvagraph charts in PowerPoint:\n\n"
                                                    "Data!A1:D4\n\nClick the badge on a range to go to its chart, change "
                                                    "the range or unlink it."});

    EXPECT_EQ(transpose_linked_range(workbook().get(), id).value(), LinkOrientation::Rows);
    EXPECT_EQ(transpose_linked_range(workbook().get(), id).value(), LinkOrientation::Columns);

    // A single cell is refused; a block is taken, and the chart follows on its next update.
    auto sheet = dispatch_call_object(workbook().get(), "Worksheets", {platform::com::make_i4(1)});
    auto cell_arg = platform::com::Variant(platform::com::make_bstr("B2"));
    auto one = dispatch_call_object(sheet->get(), "Range", {*cell_arg.get()});
    EXPECT_EQ(commit_excel_range_move(app.get(), id, one->get(), false).error().text,
              "A chart needs more than one cell; the range stays as it was.");
    auto block_arg = platform::com::Variant(platform::com::make_bstr("A1:C3"));
    auto block = dispatch_call_object(sheet->get(), "Range", {*block_arg.get()});
    ASSERT_TRUE(commit_excel_range_move(app.get(), id, block->get(), false));
    EXPECT_EQ(refresh_chart_from_excel(app_obj.get(), ref).value(), true);
    EXPECT_EQ(read_excel_link(document())->a1, "$A$1:$C$3");

    unlink_linked_range(workbook().get(), id);
    EXPECT_TRUE(linked_ranges_of_workbook(workbook().get()).empty());
    EXPECT_EQ(refresh_chart_from_excel(app_obj.get(), ref).error().text.find("can't find") != std::string::npos, true);
}

TEST_F(ExcelCommands, TheWatchMessageMarksAndTheMarkerTakesTheOpenCopy) {
    xl->select(0, 0, 0, 3, 3);
    ASSERT_TRUE(link_chart_to_excel(app_obj.get(), ref, OrientationRequest::Columns));
    ASSERT_TRUE(xl->save_workbook(*book));
    const std::string copy = (dir_ / "copy.xlsx").string();
    ASSERT_TRUE(xl->save_workbook(*book, copy));  // saved as: the open workbook is the copy now
    int resyncs = 0;
    excel_link_hooks().resync_overlay_marker = [&] { ++resyncs; };
    const win::Hwnd target = start_watch_on_test_clock();
    EXPECT_TRUE(excel_watch_started());
    const std::uint64_t rounds = excel_watch_rounds();
    // A round: the thread asks at once; the pump settles it after each message.
    win::PumpMessages();
    EXPECT_EQ(excel_watch_rounds(), rounds + 1);
    EXPECT_EQ(excel_marks().get_excel_mark(ref), (LinkStatus{LinkStatus::Kind::CopyOpen, copy}));
    EXPECT_EQ(resyncs, 1);
    // Nothing more before 3 s have passed on the clock.
    clock_.advance_ms(2999);
    win::PumpMessages();
    EXPECT_EQ(excel_watch_rounds(), rounds + 1);
    auto next_round = [&] {
        clock_.advance_ms(3000);
        win::PumpMessages();
    };

    // No: never offered again for that workbook.
    win::queue_message_box_answer(win::IDNO);
    act_on_excel_mark(app_obj.get(), ref);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"copy.xlsx is a copy of the source of 1 chart in " +
                                                    dispatch_get_string(dispatch_get_object(app_obj.get(), "ActivePresentation")->get(), "Name").value() +
                                                    ".\n\nUpdate from this copy? The charts will read from it from now on."});
    EXPECT_FALSE(excel_marks().get_excel_mark(ref));
    next_round();
    EXPECT_EQ(excel_watch_rounds(), rounds + 2);
    EXPECT_FALSE(excel_marks().get_excel_mark(ref));

    // Yes (a fresh session): the chart reads from the copy from now on.
    excel_marks() = ExcelWatch(clock_);
    this_thread_part<text::DeclinedWorkbooks>().keys.clear();
    next_round();
    ASSERT_TRUE(excel_marks().get_excel_mark(ref));
    win::queue_message_box_answer(win::IDYES);
    act_on_excel_mark(app_obj.get(), ref);
    (void)box_texts();
    EXPECT_EQ(read_excel_link(document())->path, copy);
    EXPECT_FALSE(excel_marks().get_excel_mark(ref));
    // The chart is no longer linked: no request, no round.
    unlink_chart_from_excel(app_obj.get(), ref);
    next_round();
    EXPECT_EQ(excel_watch_rounds(), rounds + 3);
    // Stopped (the add-in disconnects), the thread ends at its next wait.
    stop_excel_watch();
    EXPECT_FALSE(excel_watch_started());
    EXPECT_TRUE(end_worker_threads("kg-excel-watch", std::chrono::minutes(1)).empty());
    EXPECT_EQ(live_worker_threads_for_tests("kg-excel-watch"), 0u);
    excel_link_hooks() = {};
    win::DestroyWindow(target);
    win::set_message_clock(nullptr);
}

}  // namespace
}  // namespace kg::addin::excel
