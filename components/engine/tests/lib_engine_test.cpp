// The engine's documents: titles, new workbooks, sheet switching, closing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <future>
#include <optional>
#include <thread>

#include "base/base64.h"
#include "base/stop_request.h"
#include "base/test_files.h"
#include "components/engine/io/workbook_file.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/tests/command_test_support.h"
#include "components/engine/tests/large_list_book.h"
#include "components/engine/tests/xlsb_writer.h"
#include "formats/opc/zip.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::run;
using cmdtest::value_at;

TEST(EngineDocuments, UntitledTitlesSkipThoseInUseWithoutAPath) {
    Engine engine({});
    engine.new_untitled_workbook();
    engine.new_untitled_workbook();
    engine.push_workbook(OpenWorkbook(new_workbook(), std::string("/tmp/Book3"), "Book3"));
    const std::size_t i = engine.new_untitled_workbook();
    EXPECT_EQ(engine.workbooks[0].title, "Book1");
    EXPECT_EQ(engine.workbooks[1].title, "Book2");
    EXPECT_EQ(engine.workbooks[i].title, "Book3");
    EXPECT_EQ(engine.active, i);
    EXPECT_GT(engine.workbooks[1].doc_id, engine.workbooks[0].doc_id);
    EXPECT_EQ(engine.workbooks[0].edit_count, 1u);
}

OpenWorkbook three_sheet_document() {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Two"));
    wb.push_sheet(new_sheet("Three"));
    return OpenWorkbook(std::move(wb), std::nullopt, "Book1");
}

TEST(ViewState, RecordedWithoutAnEditAndOnlyWhenItDiffers) {
    OpenWorkbook doc = three_sheet_document();
    const SharedWorkbook before = doc.workbook;
    // Nothing differs: no record is copied.
    record_view_state(doc, std::vector<ViewPosition>{{0, 0, 0}, {7, 5, 5}});
    EXPECT_EQ(doc.workbook, before);

    // A document without unsaved changes keeps having none.
    doc.selection = Selection::one_cell({4, 2});
    const std::vector<ViewPosition> scrolled{{1, 10, 3}, {7, 9, 9}, {1, 20, 4}};  // sheet 7 ignored; the last wins
    record_view_state(doc, scrolled);
    EXPECT_NE(doc.workbook, before);
    EXPECT_FALSE(doc.modified());
    EXPECT_TRUE(doc.undo.empty());
    EXPECT_EQ(doc.workbook->sheet(1).view_top_left, (CellRef{20, 4}));
    EXPECT_EQ(doc.workbook->sheet(0).view_active, (CellRef{4, 2}));
    EXPECT_EQ(before->sheet(1).view_top_left, (CellRef{0, 0}));  // the old record is untouched
    EXPECT_EQ(doc.workbook->sheets[2], before->sheets[2]);        // sheets that did not change stay shared
    const SharedWorkbook recorded = doc.workbook;
    record_view_state(doc, std::vector<ViewPosition>{{1, 20, 4}});  // a second save without scrolling
    EXPECT_EQ(doc.workbook, recorded);

    // A document with unsaved changes keeps them.
    doc.saved = before;
    record_view_state(doc, std::vector<ViewPosition>{{2, 1, 1}});
    EXPECT_TRUE(doc.modified());
    EXPECT_EQ(doc.saved, before);

    // An active sheet out of range: its active cell is not recorded.
    Workbook odd = *doc.workbook;
    odd.active_sheet = 9;
    doc.workbook = std::make_shared<const Workbook>(std::move(odd));
    const SharedWorkbook kept = doc.workbook;
    doc.selection = Selection::one_cell({8, 8});
    record_view_state(doc, std::vector<ViewPosition>{});
    EXPECT_EQ(doc.workbook, kept);
}

TEST(RangeArgs, SheetsWholeColumnsAndErrors) {
    Engine engine({});
    engine.new_untitled_workbook();
    {
        Workbook wb = *engine.active_document()->workbook;
        wb.push_sheet(new_sheet("Data Two"));
        wb.sheet_mut(1)->cells.set(4, 2, Cell{Value::number(1), nullptr, 0});
        engine.active_document()->workbook = std::make_shared<const Workbook>(std::move(wb));
    }
    const Workbook& wb = *engine.active_document()->workbook;
    struct Case {
        const char* text;
        std::uint32_t sheet;
        const char* range;  // empty: an error with `error` as its text
        const char* error;
    };
    for (const Case c : {Case{"B2:C3", 0, "B2:C3", ""}, Case{"'data two'!A1", 1, "A1", ""},
                         Case{"'Data Two'!A:D", 1, "A1:C5", ""}, Case{"'Data Two'!3:3", 1, "A3:C3", ""},
                         Case{"'Data Two'!D:E", 1, "D1", ""}, Case{"B:B", 0, "B1", ""},
                         Case{"Nowhere!A1", 0, "", "invalid parameters for `data.x`: no sheet named `Nowhere`"},
                         Case{"A1:", 0, "", "invalid parameters for `data.x`: not a range: `A1:`"}}) {
        const auto got = parse_range_arg(wb, 0, c.text, "data.x");
        if (*c.range == 0) {
            ASSERT_FALSE(got.ok()) << c.text;
            EXPECT_EQ(got.error().text(), c.error);
            continue;
        }
        ASSERT_TRUE(got.ok()) << c.text << ": " << got.error().text();
        EXPECT_EQ(got->sheet, c.sheet) << c.text;
        EXPECT_EQ(got->range, parse_range_ref(c.range)) << c.text;
    }
    EXPECT_EQ(require_range_arg(engine, Json{{"range", 5}}, "range", "data.x").error().text(),
              "invalid parameters for `data.x`: missing `range`");
    EXPECT_EQ(require_range_arg(Engine({}), Json::object(), "range", "data.x").error().text(), "no workbook open");
}

TEST(EngineDocuments, SheetsInNewWorkbook) {
    struct Case {
        std::uint64_t pref;
        std::size_t sheets;
    };
    for (const Case c : {Case{0, 1}, Case{3, 3}, Case{1000, 255}}) {
        Engine engine({});
        engine.prefs.sheetsInNewWorkbook = c.pref;
        engine.new_untitled_workbook();
        const Workbook& wb = *engine.active_document()->workbook;
        ASSERT_EQ(wb.sheet_count(), c.sheets) << c.pref;
        EXPECT_EQ(wb.sheet(c.sheets - 1).name, "Sheet" + std::to_string(c.sheets));
    }
}

TEST(EngineDocuments, SwitchingSheetsKeepsEachSelectionAndModifiesNothing) {
    Engine engine(all_commands());
    engine.prefs.sheetsInNewWorkbook = 2;
    engine.new_untitled_workbook();
    OpenWorkbook& doc = *engine.active_document();
    doc.selection = Selection::one_cell({4, 2});
    doc.set_active_sheet(1);
    EXPECT_EQ(doc.workbook->active_sheet, 1u);
    EXPECT_EQ(doc.selection, Selection::one_cell({0, 0}));
    doc.selection = Selection::one_cell({7, 7});
    doc.set_active_sheet(0);
    EXPECT_EQ(doc.selection, Selection::one_cell({4, 2}));
    doc.set_active_sheet(1);
    EXPECT_EQ(doc.selection, Selection::one_cell({7, 7}));
    EXPECT_FALSE(doc.modified());
    doc.set_active_sheet(9);
    EXPECT_EQ(doc.workbook->active_sheet, 1u);
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"1"})").ok());
    EXPECT_TRUE(doc.modified());
}

TEST(EngineDocuments, ClosingMovesTheActiveIndex) {
    Engine engine({});
    engine.new_untitled_workbook();
    engine.new_untitled_workbook();
    engine.close_workbook(5);
    EXPECT_EQ(engine.workbooks.size(), 2u);
    engine.close_workbook(1);
    EXPECT_EQ(engine.active, 0u);
    engine.close_workbook(0);
    EXPECT_TRUE(engine.workbooks.empty());
    EXPECT_EQ(engine.active, 0u);
    EXPECT_EQ(engine.active_document(), nullptr);
}

TEST(EngineDocuments, DocumentTitleFromPath) {
    OpenWorkbook titled(new_workbook(), std::string("C:\\data\\q3.xlsx"), "q3");
    EXPECT_EQ(document_title(titled), "q3.xlsx");
    OpenWorkbook unix_path(new_workbook(), std::string("/home/a/b.json"), "b");
    EXPECT_EQ(document_title(unix_path), "b.json");
    OpenWorkbook untitled(new_workbook(), std::nullopt, "Book7");
    EXPECT_EQ(document_title(untitled), "Book7");
}

TEST(EngineDocuments, OpeningCalculatesAndSelectsTheStoredActiveCell) {
    Workbook wb = new_workbook();
    wb.sheet_mut(0)->cells.set(0, 0, cell_from_formula(parse_formula_input("=2+3")));
    wb.sheet_mut(0)->view_active = CellRef{3, 1};
    OpenWorkbook doc(std::move(wb), std::nullopt, "Book1");
    EXPECT_EQ(doc.workbook->sheet(0).cells.get(0, 0)->value.as_number(), 5.0);
    EXPECT_EQ(doc.selection, Selection::one_cell({3, 1}));
    EXPECT_EQ(doc.workbook, doc.saved);
}

}  // namespace
}  // namespace kg::sheet

namespace kg::sheet {
namespace {

TEST(ArgumentReaders, SheetNamesInBackticks) {
    Workbook wb;
    wb.push_sheet(new_sheet("Data"));
    wb.push_sheet(new_sheet("Q 1"));
    EXPECT_EQ(sheet_names(wb), (std::vector<std::string>{"Data", "Q 1"}));
    EXPECT_EQ(sheet_names_in_backticks(sheet_names(wb)), (std::vector<std::string>{"`Data`", "`Q 1`"}));
    EXPECT_TRUE(sheet_names_in_backticks({}).empty());
}

// A book whose file holds a stale value: B1 = A1*3 saved as 5 beside A1 = 2.
std::string stale_book_open_args() {
    Workbook wb = new_workbook();
    Sheet& sheet = *wb.sheet_mut(0);
    sheet.cells.set(0, 0, Cell{Value::number(2), nullptr, 0});
    Cell formula = cell_from_formula(parse_formula_input("=A1*3"));
    formula.value = Value::number(5);
    sheet.cells.set(0, 1, std::move(formula));
    auto bytes = io::save_workbook(wb, "stale.xlsx", io::WorkbookFileKind::Xlsx);
    EXPECT_TRUE(bytes.ok());
    return kg::Json{{"base64", kg::base64_encode(bytes.ok() ? *bytes : std::string())}, {"name", "stale.xlsx"}}.dump();
}

// The window's opens: the recalculation on a worker, held at its start until
// the test lets it go.
struct HeldOpen {
    Engine engine{all_commands()};
    std::promise<void> go;
    std::promise<void> ended;

    HeldOpen() {
        engine.recalc_opens_on_worker = true;
        engine.open_recalc_worker = {[gate = go.get_future().share()] { gate.wait(); },
                                     [this] { ended.set_value(); }};
        EXPECT_TRUE(run(engine, "file.open", stale_book_open_args()).ok());
    }
    double b1() const { return value_at(engine, 0, 0, 1).as_number(); }
};

TEST(OpenRecalcOnWorker, ShowsTheFileUntilItEndsThenTheRecalculatedBookAsSaved) {
    HeldOpen open;
    Engine& engine = open.engine;
    EXPECT_TRUE(engine.open_recalc_pending());
    EXPECT_EQ(open.b1(), 5);
    EXPECT_FALSE(engine.settle_open_recalcs(false));  // still running: nothing taken, nothing waited for
    EXPECT_FALSE(engine.active_document()->modified());

    std::future<void> ended = open.ended.get_future();
    open.go.set_value();
    ended.wait();
    EXPECT_TRUE(engine.settle_open_recalcs(false));
    EXPECT_FALSE(engine.open_recalc_pending());
    EXPECT_EQ(open.b1(), 6);
    EXPECT_FALSE(engine.active_document()->modified());
    // The calculation state is the recalculated book's: an edit recalculates its readers.
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"10"})").ok());
    EXPECT_EQ(open.b1(), 30);
}

// The worker stays held throughout: nothing below may wait for it.
TEST(OpenRecalcOnWorker, AReadingCommandRunsOnTheFilesValuesAndLeavesItRunning) {
    HeldOpen open;
    Engine& engine = open.engine;
    const CmdResult copied = run(engine, "edit.copy", R"({"range":"B1"})");
    ASSERT_TRUE(copied.ok()) << error_text(copied);
    ASSERT_TRUE(engine.clipboard);
    EXPECT_EQ(engine.clipboard->workbook->sheet(0).cells.get(0, 1)->value.as_number(), 5);  // the file's value
    EXPECT_TRUE(engine.active_document()->open_recalc);
    EXPECT_FALSE(engine.active_document()->recalc_due);
    open.go.set_value();
}

TEST(OpenRecalcOnWorker, AnEditMadeWhileItRunsDoesNotWaitAndIsKept) {
    HeldOpen open;
    Engine& engine = open.engine;
    // The held calculation gives way: the edit calculates its readers at
    // once, from the graph built for it.
    const CmdResult set = run(engine, "cell.set", R"({"cell":"A1","input":"4"})");
    ASSERT_TRUE(set.ok()) << error_text(set);
    EXPECT_EQ(open.b1(), 12);
    EXPECT_TRUE(engine.open_recalc_pending());
    EXPECT_TRUE(engine.active_document()->recalc_due);
    // Started anew on the edited book once the command is done.
    EXPECT_FALSE(engine.settle_open_recalcs(false));
    EXPECT_TRUE(engine.active_document()->open_recalc);
    EXPECT_FALSE(engine.active_document()->recalc_due);
    open.go.set_value();
    EXPECT_TRUE(engine.settle_open_recalcs(true));
    EXPECT_FALSE(engine.open_recalc_pending());
    EXPECT_EQ(open.b1(), 12);
    EXPECT_TRUE(engine.active_document()->modified());
    // Its undo puts back the book from before the calculation ended (the
    // file's stale 5), which is calculated again, and is the saved one.
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_TRUE(engine.active_document()->recalc_due);
    EXPECT_TRUE(engine.settle_open_recalcs(true));
    EXPECT_EQ(open.b1(), 6);
    EXPECT_FALSE(engine.active_document()->modified());
    // Redone, the edit's book (calculated in full since) needs nothing more.
    ASSERT_TRUE(run(engine, "edit.redo").ok());
    EXPECT_FALSE(engine.open_recalc_pending());
    EXPECT_EQ(open.b1(), 12);
}

// A change whose own calculation is the whole book's (a rename) does not
// run it on the command's thread: the worker, started anew, does.
TEST(OpenRecalcOnWorker, AChangeCalculatingTheWholeBookLeavesThatToTheWorker) {
    HeldOpen open;
    Engine& engine = open.engine;
    ASSERT_TRUE(run(engine, "sheet.rename", R"({"name":"Data"})").ok());
    EXPECT_EQ(engine.active_document()->workbook->sheet(0).name, "Data");
    EXPECT_EQ(open.b1(), 5);  // the file's value still
    EXPECT_TRUE(engine.active_document()->recalc_due);
    EXPECT_FALSE(engine.settle_open_recalcs(false));
    open.go.set_value();
    EXPECT_TRUE(engine.settle_open_recalcs(true));
    EXPECT_EQ(open.b1(), 6);
    EXPECT_EQ(engine.active_document()->workbook->sheet(0).name, "Data");
}

// A save or an export while the open's calculation has given way to an edit
// outside B1's reach (C1): the output holds the calculated B1 (6), not the
// file's stale 5 beside the edit's value. The output is read back as it
// stands, without a recalculation; the worker stays held, so it is the
// command's own calculation that settled the book.
TEST(OpenRecalcOnWorker, ASaveOrExportAfterAnEditGaveWayWritesTheCalculatedValues) {
    test_files::TempFolder folder{"kg-save-unsettled"};
    struct Case {
        const char* command;
        std::string file;  // written there, or "" for the bytes in the answer
        const char* format;
    };
    const Case cases[] = {{"file.save", folder.file("book.xlsx"), "xlsx"},
                          {"file.exportCsv", folder.file("book.csv"), "csv"},
                          {"file.saveBytes", "", "csv"},
                          {"file.saveBytes", "", "json"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.format);
        HeldOpen open;
        Engine& engine = open.engine;
        ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"C1","input":"7"})").ok());
        ASSERT_TRUE(engine.active_document()->recalc_due);
        EXPECT_EQ(open.b1(), 5);
        kg::Json args = c.file.empty() ? kg::Json{{"format", c.format}} : kg::Json{{"path", c.file}};
        const CmdResult done = run(engine, c.command, args.dump());
        ASSERT_TRUE(done.ok()) << error_text(done);
        EXPECT_FALSE(engine.open_recalc_pending());
        EXPECT_EQ(open.b1(), 6);
        std::string bytes;
        if (c.file.empty()) {
            auto decoded = kg::base64_decode(done->at("base64").get<std::string>());
            ASSERT_TRUE(decoded.ok());
            bytes = *decoded;
        } else {
            auto read = io::read_file_bytes_limited(c.file);
            ASSERT_TRUE(read.ok());
            bytes = *read;
        }
        if (std::string_view(c.format) == "csv") {
            EXPECT_EQ(bytes, "2,6,7\r\n");
        } else {
            auto reopened = io::read_workbook_bytes(std::string("book.") + c.format, bytes, false);
            ASSERT_TRUE(reopened.ok()) << reopened.error().message;
            const Sheet& sheet = reopened->workbook.sheet(0);
            EXPECT_EQ(cell_value_at(sheet, 0, 1).as_number(), 6);
            EXPECT_EQ(cell_value_at(sheet, 0, 2).as_number(), 7);
        }
        // A save makes the calculated book the saved one.
        if (std::string_view(c.command) == "file.save") {
            EXPECT_FALSE(engine.active_document()->modified());
        }
        open.go.set_value();
    }
}

// A close signal while a save waits for the first calculation cuts the
// calculation short (its formulas left end in #CALC!): the save writes
// nothing rather than those values over the user's file. The program's
// stop cannot be taken back, so the save runs in a child process.
TEST(OpenRecalcOnWorker, ASaveTheProgramsStopCutShortWritesNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool ok = false;
            {
                const test_files::TempFolder folder{"kg-save-stopped"};
                const std::string file = folder.file("book.xlsx");
                HeldOpen open;
                const bool edited = run(open.engine, "cell.set", R"({"cell":"C1","input":"7"})").ok();
                request_program_stop();
                const CmdResult saved = run(open.engine, "file.save", kg::Json{{"path", file}}.dump());
                const bool refused = !saved.ok() && error_text(saved).find(kOutputStoppedText) != std::string::npos;
                ok = edited && refused && !std::filesystem::exists(file);
                open.go.set_value();  // the worker ends, so the document can go
            }
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Calculate Now in the window calculates the whole book on a worker, as an
// open does: the command returns at once (the worker held), the book keeps
// its values until the calculation ends, and RAND gives new numbers on each
// Calculate Now. In Manual mode, so that an edit leaves the book to it.
TEST(OpenRecalcOnWorker, CalculateNowInTheWindowRunsOnTheWorker) {
    Engine engine{all_commands()};
    ASSERT_TRUE(run(engine, "file.open", stale_book_open_args()).ok());  // calculated as it opens
    ASSERT_TRUE(run(engine, "formulas.calculationOptions", R"({"mode":"manual"})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"10"})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"j({"cell":"C1","input":"=RAND()"})j").ok());
    EXPECT_EQ(value_at(engine, 0, 0, 1).as_number(), 6);
    std::promise<void> go;
    engine.recalc_opens_on_worker = true;
    engine.open_recalc_worker = {[gate = go.get_future().share()] { gate.wait(); }, {}};

    const CmdResult calculated = run(engine, "formulas.calculateNow");
    ASSERT_TRUE(calculated.ok()) << error_text(calculated);
    EXPECT_EQ(*calculated, (kg::Json{{"calculating", true}, {"cells", 2}}));
    EXPECT_TRUE(engine.open_recalc_pending());
    engine.settle_open_recalcs(false);  // the window's next frame starts it
    EXPECT_TRUE(engine.active_document()->open_recalc);
    EXPECT_EQ(value_at(engine, 0, 0, 1).as_number(), 6);
    go.set_value();
    EXPECT_TRUE(engine.settle_open_recalcs(true));
    EXPECT_FALSE(engine.open_recalc_pending());
    EXPECT_EQ(value_at(engine, 0, 0, 1).as_number(), 30);

    const double first = value_at(engine, 0, 0, 2).as_number();
    ASSERT_TRUE(run(engine, "formulas.calculateNow").ok());
    engine.settle_open_recalcs(false);
    EXPECT_TRUE(engine.settle_open_recalcs(true));
    EXPECT_NE(value_at(engine, 0, 0, 2).as_number(), first);
}

TEST(OpenRecalcOnWorker, ADocumentClosedWhileItRunsWaitsForTheWorker) {
    HeldOpen open;
    std::thread release([&open] { open.go.set_value(); });
    open.engine.close_workbook(open.engine.active);
    release.join();
    EXPECT_FALSE(open.engine.open_recalc_pending());
}

// The window's edits of a cell whose readers cost more than the window's
// bound: B1:B20 each add A1 to the largest of 60,000 cells of column A,
// each read whole since the sheet's used rows reach past them (A60001):
// 1.2 million cells. Calculated as they were typed; the worker is held at
// its start until the test lets it go.
struct HeavyReaders {
    Engine engine{all_commands()};
    std::promise<void> go;
    bool released = false;

    HeavyReaders() {
        engine.new_untitled_workbook();
        EXPECT_TRUE(run(engine, "cell.set", R"({"cell":"A60001","input":"1"})").ok());
        for (int r = 1; r <= 20; ++r) {
            const std::string cell = "B" + std::to_string(r);
            EXPECT_TRUE(run(engine, "cell.set", kg::Json{{"cell", cell}, {"input", "=MAX(A2:A60000)+A1"}}.dump()).ok());
        }
        engine.recalc_opens_on_worker = true;
        engine.open_recalc_worker = {[gate = go.get_future().share()] { gate.wait(); }, {}};
    }
    ~HeavyReaders() {
        release();
        engine.workbooks.clear();  // waits for the workers
    }
    void release() {
        if (!std::exchange(released, true)) go.set_value();
    }
    // A number, 0 for an empty cell, NaN for anything else.
    double at(std::uint32_t row, std::uint32_t col) const {
        const Value v = value_at(engine, 0, row, col);
        return v.is_number() ? v.as_number() : v.is_empty() ? 0 : std::nan("");
    }
    OpenWorkbook& doc() { return *engine.active_document(); }
};

TEST(EditRecalcOnWorker, AHeavyClosureIsLeftToTheWorkerAndASecondEditStartsItAnewKeepingBoth) {
    HeavyReaders book;
    Engine& engine = book.engine;
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"5"})").ok());
    // The edit itself is in; its readers show their values as they stood.
    EXPECT_EQ(book.at(0, 0), 5);
    EXPECT_EQ(book.at(0, 1), 0);
    EXPECT_TRUE(engine.open_recalc_pending());
    EXPECT_EQ(book.doc().undo.size(), 22u);
    engine.settle_open_recalcs(false);  // the window's next frame starts it
    ASSERT_TRUE(book.doc().open_recalc);
    // A second edit while the held worker runs: the first edit's cells are
    // due again beside the second's (a light one, calculated at once).
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A2","input":"7"})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"C1","input":"=A2*2"})").ok());
    EXPECT_EQ(book.at(0, 2), 14);
    EXPECT_FALSE(book.doc().open_recalc);
    EXPECT_TRUE(engine.open_recalc_pending());
    engine.settle_open_recalcs(false);
    EXPECT_TRUE(book.doc().open_recalc);
    book.release();
    EXPECT_TRUE(engine.settle_open_recalcs(true));
    EXPECT_FALSE(engine.open_recalc_pending());
    for (std::uint32_t r = 0; r < 20; ++r) EXPECT_EQ(book.at(r, 1), 12) << "B" << r + 1;
    // Each edit is one undo entry. The books from before the calculation
    // ended are calculated again when they are back; the one from before
    // the first heavy edit was settled, and nothing is due with it.
    ASSERT_TRUE(run(engine, "edit.undo").ok());  // C1
    ASSERT_TRUE(run(engine, "edit.undo").ok());  // A2
    EXPECT_TRUE(engine.open_recalc_pending());
    EXPECT_TRUE(engine.settle_open_recalcs(true));
    EXPECT_EQ(book.at(0, 1), 5);
    ASSERT_TRUE(run(engine, "edit.undo").ok());  // A1
    EXPECT_FALSE(engine.open_recalc_pending());
    EXPECT_EQ(book.at(0, 0), 0);
    EXPECT_EQ(book.at(0, 1), 0);
}

// A save while an edit's cells are due calculates them first: the file
// holds their values, and the document is saved with them.
TEST(EditRecalcOnWorker, ASaveWithCellsDueWritesTheirCalculatedValues) {
    test_files::TempFolder folder{"kg-save-cells-due"};
    HeavyReaders book;
    Engine& engine = book.engine;
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"3"})").ok());
    ASSERT_EQ(book.at(19, 1), 0);
    const CmdResult saved = run(engine, "file.exportCsv", kg::Json{{"path", folder.file("book.csv")}}.dump());
    ASSERT_TRUE(saved.ok()) << error_text(saved);
    EXPECT_FALSE(engine.open_recalc_pending());
    EXPECT_EQ(book.at(19, 1), 3);
    auto read = io::read_file_bytes_limited(folder.file("book.csv"));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->substr(0, 9), "3,3\r\n,3\r\n");
}

// The window's edit of a cell that 300 exact lookups read, each into one
// 5,000-row table: the calculation shares the table's index among them, so
// the edit costs what that pass does and is calculated at once, not left
// to the worker as 300 reads of the whole table.
TEST(EditRecalcOnWorker, ReadersSharingOneLookupTableAreCalculatedAtOnce) {
    Engine engine{all_commands()};
    engine.new_untitled_workbook();
    kg::Json table = kg::Json::array();
    for (int r = 1; r <= 5000; ++r) table.push_back(kg::Json::array({r, 10 * r}));
    kg::Json readers = kg::Json::array();
    for (int r = 1; r <= 300; ++r) readers.push_back(kg::Json::array({"=VLOOKUP($A$1,$C$1:$D$5000,2,FALSE)+" + std::to_string(r)}));
    ASSERT_TRUE(run(engine, "range.setValues", kg::Json{{"range", "C1"}, {"values", table}}.dump()).ok());
    ASSERT_TRUE(run(engine, "range.setValues", kg::Json{{"range", "B1"}, {"values", readers}}.dump()).ok());
    engine.recalc_opens_on_worker = true;
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"7"})").ok());
    EXPECT_FALSE(engine.open_recalc_pending());
    EXPECT_EQ(value_at(engine, 0, 0, 1).as_number(), 71);
    EXPECT_EQ(value_at(engine, 0, 299, 1).as_number(), 370);
}

// The window's open of a large file: its first screen at once, the whole
// read (then the recalculation) on the worker, held at its start until the
// test lets it go.
struct HeldFirstScreenOpen {
    Engine engine{all_commands()};
    std::promise<void> go;
    bool released = false;
    // In a folder of its own: runs side by side never share the file, and
    // the book keeps its name (the open's title).
    test_files::TempFolder folder{"kg-first-screen"};
    std::string path;
    std::optional<CmdResult> reply;

    HeldFirstScreenOpen(const std::string& bytes, const std::string& name) : path(folder.file(name)) {
        std::ofstream(path, std::ios::binary) << bytes;
        engine.recalc_opens_on_worker = true;
        engine.open_recalc_worker = {[gate = go.get_future().share()] { gate.wait(); }, {}};
        engine.new_untitled_workbook();
        engine.first_screen_next_open = true;
        reply = run(engine, "file.open", kg::Json{{"path", path}}.dump());
    }
    ~HeldFirstScreenOpen() {
        release();
        engine.workbooks.clear();  // waits for the worker
    }
    void release() {
        if (!std::exchange(released, true)) go.set_value();
    }
    const Sheet& list() const { return engine.active_document()->workbook->sheet(0); }
};

TEST(FirstScreenOpen, ShowsTheFirstScreenThenTheWholeBookAsSavedAndFinishesTheOpen) {
    HeldFirstScreenOpen open(cmdtest::large_list_bytes(), "first-screen-list.xlsx");
    Engine& engine = open.engine;
    ASSERT_TRUE(open.reply->ok()) << error_text(*open.reply);
    EXPECT_EQ((**open.reply)["reading"], true);
    EXPECT_EQ((**open.reply)["sheets"], kg::Json::array({"List", "Notes"}));
    ASSERT_EQ(engine.workbooks.size(), 1u);  // the untouched Book1 made way
    EXPECT_TRUE(engine.active_document()->reading_whole());
    EXPECT_LT(open.list().cells.size(), 1000u);
    EXPECT_FALSE(engine.settle_open_recalcs(false));  // held: nothing taken, nothing waited for
    EXPECT_TRUE(engine.finished_opens.empty());

    open.release();
    EXPECT_TRUE(engine.settle_open_recalcs(true));
    EXPECT_FALSE(engine.active_document()->reading_whole());
    EXPECT_FALSE(engine.open_recalc_pending());
    EXPECT_EQ(open.list().cells.size(), 3u * cmdtest::kLargeListRows);
    EXPECT_EQ(open.list().merges.size(), 1u);
    EXPECT_EQ(value_at(engine, 0, cmdtest::kLargeListRows - 1, 2).as_number(), 2.0 * cmdtest::kLargeListRows);
    EXPECT_FALSE(engine.active_document()->modified());
    EXPECT_FALSE(engine.active_document()->read_damaged);
    ASSERT_EQ(engine.finished_opens.size(), 1u);
    const FinishedOpen& finished = engine.finished_opens[0];
    EXPECT_EQ(finished.doc_id, engine.active_document()->doc_id);
    ASSERT_TRUE(finished.reply.ok()) << error_text(finished.reply);
    EXPECT_EQ((*finished.reply)["warnings"], kg::Json::array());
    EXPECT_EQ((*finished.reply)["title"], "first-screen-list.xlsx");
    EXPECT_FALSE(finished.reply->contains("reading"));
}

TEST(FirstScreenOpen, AnEditMadeDuringTheReadWaitsForItAndChangesTheWholeBook) {
    HeldFirstScreenOpen open(cmdtest::large_list_bytes(), "first-screen-edit.xlsx");
    Engine& engine = open.engine;
    std::thread release([&open] { open.release(); });
    const CmdResult set = run(engine, "cell.set", R"({"cell":"B2","input":"typed meanwhile"})");
    release.join();
    ASSERT_TRUE(set.ok()) << error_text(set);
    EXPECT_EQ(value_at(engine, 0, 1, 1).as_text(), "typed meanwhile");
    EXPECT_EQ(open.list().cells.size(), 3u * cmdtest::kLargeListRows);
    EXPECT_TRUE(engine.active_document()->modified());
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(value_at(engine, 0, 1, 1).as_text(), "item 2");
    EXPECT_FALSE(engine.active_document()->modified());
}

TEST(FirstScreenOpen, AFileTheWholeReadRefusesIsClosedWithAWholeOpensRefusal) {
    const std::string damaged = cmdtest::with_bad_crc(cmdtest::large_list_bytes());
    HeldFirstScreenOpen open(damaged, "first-screen-damaged.xlsx");
    Engine& engine = open.engine;
    ASSERT_TRUE(open.reply->ok()) << error_text(*open.reply);  // its first screen shows
    EXPECT_GT(open.list().cells.size(), 0u);

    open.release();
    EXPECT_TRUE(engine.settle_open_recalcs(true));
    ASSERT_EQ(engine.finished_opens.size(), 1u);
    ASSERT_FALSE(engine.finished_opens[0].reply.ok());
    // The refusal a whole open of the file gives.
    Engine whole(all_commands());
    const CmdResult refused = run(whole, "file.open", kg::Json{{"path", open.path}}.dump());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(error_text(engine.finished_opens[0].reply), error_text(refused));
    EXPECT_NE(error_text(refused).find("CRC"), std::string::npos) << error_text(refused);
    // No part of it stays: a fresh book in its place.
    ASSERT_EQ(engine.workbooks.size(), 1u);
    EXPECT_FALSE(engine.workbooks[0].path);
    EXPECT_EQ(engine.workbooks[0].title, "Book1");
}

// A file large enough to be mapped: the whole read on the worker reads the
// pages the first screen came from, not a copy; shortened by another program
// before the whole read gets to them, it is refused, and nothing of it stays.
TEST(FirstScreenOpen, AMappedFileShortenedBeforeTheWholeReadIsRefused) {
    const std::string bytes = cmdtest::large_list_bytes(cmdtest::large_list_workbook_to_map());
    ASSERT_GE(bytes.size(), std::size_t{1} << 20);
    {
        HeldFirstScreenOpen whole(bytes, "first-screen-mapped.xlsx");
        ASSERT_TRUE(whole.reply->ok()) << error_text(*whole.reply);
        ASSERT_TRUE(whole.engine.active_document()->reading_whole());
        whole.release();
        EXPECT_TRUE(whole.engine.settle_open_recalcs(true));
        ASSERT_EQ(whole.engine.finished_opens.size(), 1u);
        ASSERT_TRUE(whole.engine.finished_opens[0].reply.ok()) << error_text(whole.engine.finished_opens[0].reply);
        EXPECT_EQ(whole.list().cells.size(), 3u * cmdtest::kLargeListRows);
        EXPECT_EQ(whole.engine.active_document()->workbook->sheet(2).cells.size(), 30'000u);
    }
    HeldFirstScreenOpen open(bytes, "first-screen-cut.xlsx");
    Engine& engine = open.engine;
    ASSERT_TRUE(open.reply->ok()) << error_text(*open.reply);
    ASSERT_TRUE(engine.active_document()->reading_whole());
    ASSERT_EQ(::truncate(open.path.c_str(), static_cast<off_t>(bytes.size() / 2)), 0);

    open.release();
    EXPECT_TRUE(engine.settle_open_recalcs(true));
    ASSERT_EQ(engine.finished_opens.size(), 1u);
    EXPECT_EQ(error_text(engine.finished_opens[0].reply),
              "We can't open 'first-screen-cut.xlsx': the file changed while it was being read.");
    ASSERT_EQ(engine.workbooks.size(), 1u);
    EXPECT_FALSE(engine.workbooks[0].path);
    EXPECT_EQ(engine.workbooks[0].title, "Book1");
}

TEST(FirstScreenOpen, AnEditTypedIntoARefusedFilesFirstScreenGoesWithIt) {
    HeldFirstScreenOpen open(cmdtest::with_bad_crc(cmdtest::large_list_bytes()), "first-screen-refused-edit.xlsx");
    Engine& engine = open.engine;
    std::thread release([&open] { open.release(); });
    const CmdResult set = run(engine, "cell.set", R"({"cell":"B2","input":"typed meanwhile"})");
    release.join();
    EXPECT_FALSE(set.ok());
    ASSERT_EQ(engine.workbooks.size(), 1u);
    EXPECT_EQ(engine.workbooks[0].title, "Book1");
    EXPECT_TRUE(engine.workbooks[0].workbook->sheet(0).cells.empty());  // not typed into the fresh book
    ASSERT_EQ(engine.finished_opens.size(), 1u);
    EXPECT_FALSE(engine.finished_opens[0].reply.ok());
}

// The program's stop request (a close signal) asked at the n-th budget point
// of one kind, as the window's session tests send the signal at one; the
// points of that kind passed are counted, so a loop that reads, pastes or
// sorts on past the stop shows.
std::atomic<BudgetPoint> g_stop_kind{BudgetPoint::FileRead};
std::atomic<int> g_stop_at{1};
std::atomic<int> g_points_passed{0};
void stop_at_nth_point(BudgetPoint where) noexcept {
    if (where == g_stop_kind.load() && g_points_passed.fetch_add(1) + 1 == g_stop_at.load()) request_program_stop();
}
void stop_at(BudgetPoint kind, int nth) {
    g_stop_kind.store(kind);
    g_stop_at.store(nth);
    set_budget_point_hook(stop_at_nth_point);
}
// The stop cannot be taken back: each case runs in a process of its own,
// which exits 0 when `body` finds nothing wrong, else prints what it found.
void in_a_process_of_its_own(const std::function<std::string()>& body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string wrong = body();
            std::fputs(wrong.c_str(), stderr);
            _exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
std::string points_passed_unless(int expected) {
    const int passed = g_points_passed.load();
    return passed == expected ? "" : "went on past the stop: " + std::to_string(passed) + " budget points; ";
}

// A command waiting for a large file's whole read: the read ends at the
// budget point where the stop is seen, part way, the open is
// refused as stopped, the command fails, and nothing of the half-read book
// stays (a fresh book in its place).
TEST(ProgramStop, AWholeReadACommandWaitsForEndsAtItsBudgetPointAndNothingOfItStays) {
    in_a_process_of_its_own([] {
        std::string wrong;
        HeldFirstScreenOpen open(cmdtest::large_list_bytes(), "stopped-read.xlsx");
        Engine& engine = open.engine;
        stop_at(BudgetPoint::FileRead, 2);  // under way: past its first point
        std::thread release([&open] { open.release(); });
        const CmdResult set = run(engine, "cell.set", R"({"cell":"B2","input":"typed meanwhile"})");
        release.join();
        if (set.ok()) wrong += "the edit was made; ";
        if (engine.finished_opens.size() != 1 ||
            error_text(engine.finished_opens[0].reply).find(io::kReadStoppedText) == std::string::npos)
            wrong += "the open was not refused as stopped; ";
        if (engine.workbooks.size() != 1 || engine.workbooks[0].path || !engine.workbooks[0].workbook->sheet(0).cells.empty())
            wrong += "a part of the book stayed; ";
        return wrong + points_passed_unless(2);
    });
}

// Lists of `rows` rows of two numbers (r, 2r) as the spreadsheet packages
// of the two other readers hold them.
std::string ods_list_bytes(int rows) {
    std::string table;
    for (int r = 1; r <= rows; ++r) {
        const auto number = [](int v) {
            return "<table:table-cell office:value-type=\"float\" office:value=\"" + std::to_string(v) + "\"/>";
        };
        table += "<table:table-row>" + number(r) + number(2 * r) + "</table:table-row>";
    }
    const std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:automatic-styles/>"
        "<office:body><office:spreadsheet><table:table table:name=\"List\">" +
        table + "</table:table></office:spreadsheet></office:body></office:document-content>";
    return *formats::opc::write_zip(
        {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content}});
}
std::string xlsb_list_bytes(int rows) {
    namespace w = xlsb_writer;
    std::string data;
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rows); ++r) {
        const auto rk = [](std::uint32_t v) { return w::u32(v << 2 | 2); };  // an integer
        data += w::row(r) + w::cell(w::BrtCellRk, 0, rk(r + 1)) + w::cell(w::BrtCellRk, 1, rk(2 * (r + 1)));
    }
    w::BookLayout book;
    book.sheets = {w::SheetLayout{"List", 0, w::sheet_part(data)}};
    return w::book_bytes(book);
}

// A read on the engine's own thread (a workbook too small for a first
// screen, delimited text, an OpenDocument or binary workbook) stops alike,
// whatever its reader: no book.
TEST(ProgramStop, AReadEndsAtTheBudgetPointWhereTheStopIsSeen) {
    std::string csv;
    for (int r = 1; r <= 5000; ++r) csv += std::to_string(r) + ",item " + std::to_string(r) + "\n";
    const struct {
        const char* name;
        std::string bytes;
        int stop_at;
    } cases[] = {
        {"list.xlsx", cmdtest::large_list_bytes(), 2},
        {"list.csv", csv, 100},
        {"list.ods", ods_list_bytes(3000), 100},  // a point a row
        {"list.xlsb", xlsb_list_bytes(5000), 2},  // a point every 4,096 cells
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        in_a_process_of_its_own([&c] {
            stop_at(BudgetPoint::FileRead, c.stop_at);
            const auto read = io::read_workbook_bytes(c.name, c.bytes, false);
            std::string wrong = read.ok() ? "a book was read; "
                                : read.error().code != io::kReadStoppedCode ? "refused as " + read.error().code + "; "
                                                                            : "";
            return wrong + points_passed_unless(c.stop_at);
        });
    }
}

// Once the program is asked to stop, a save writes nothing, even of a book
// whose values are settled: a calculation the stop cut short (an undo's, an
// edit's of another document) may have left #CALC! in any of them.
TEST(ProgramStop, ASaveWritesNothing) {
    in_a_process_of_its_own([] {
        const test_files::TempFolder folder{"kg-save-after-stop"};
        const std::string file = folder.file("book.xlsx");
        Engine engine{all_commands()};
        engine.new_untitled_workbook();
        if (!run(engine, "cell.set", R"({"cell":"A1","input":"=1+1"})").ok()) return std::string("the edit failed");
        request_program_stop();
        const CmdResult saved = run(engine, "file.save", kg::Json{{"path", file}}.dump());
        std::string wrong;
        if (saved.ok() || error_text(saved).find(kOutputStoppedText) == std::string::npos)
            wrong += "not refused: " + (saved.ok() ? saved->dump() : error_text(saved)) + "; ";
        if (std::filesystem::exists(file)) wrong += "the file was written; ";
        return wrong;
    });
}

// Pastes, a sort, one long formula, fills and a replace stopped part way:
// the command fails as stopped and the document is the one it was (no
// half-pasted range, no half-sorted rows, no values a cut-short calculation
// left, no half-filled or half-replaced cells), its history as it was.
TEST(ProgramStop, ACommandStoppedPartWayChangesNothing) {
    std::string descending;
    for (int r = 2000; r >= 1; --r) descending += std::to_string(r) + "\t" + std::to_string(r * 2) + "\n";
    std::string marked;  // 1,500 cells holding "k": a walk of two budget points, a rewrite of two
    for (int r = 0; r < 1500; ++r) marked += "k\n";
    const std::pair<const char*, std::string> one_two[] = {{"cell.set", R"({"cell":"A1","input":"1"})"},
                                                           {"cell.set", R"({"cell":"A2","input":"2"})"}};
    std::string doubling = "LAMBDA(f,n,IF(n=0,0,f(f,n-1)+f(f,n-1)))";
    const std::pair<const char*, std::string> bold_first_row{"home.bold", R"({"range":"1:1"})"};
    const struct {
        const char* what;
        BudgetPoint kind;
        int stop_at;
        std::vector<std::pair<const char*, std::string>> setup;
        const char* command;
        std::string args;
    } cases[] = {
        {"a paste of text, three rows in", BudgetPoint::Paste, 3, {},
         "edit.paste", kg::Json{{"text", descending}, {"at", "A1"}}.dump()},
        {"a paste of copied cells, 1,024 cells in", BudgetPoint::Paste, 2,
         {{"edit.paste", kg::Json{{"text", descending}, {"at", "A1"}}.dump()}, {"edit.copy", R"({"range":"A1:B2000"})"}},
         "edit.paste", R"({"at":"D1"})"},
        {"a sort, its rows moved", BudgetPoint::Sort, 2,
         {{"edit.paste", kg::Json{{"text", descending}, {"at", "A1"}}.dump()}},
         "data.sort", R"({"range":"A1:B2000","header":false,"keys":[{"column":"A"}]})"},
        {"a formula of billions of steps", BudgetPoint::Formula, 1, {},
         "cell.set", kg::Json{{"cell", "D1"}, {"input", "=LET(f," + doubling + ",f(f,40))"}}.dump()},
        {"a fill down, 1,024 cells in", BudgetPoint::Fill, 2,
         {{"edit.paste", kg::Json{{"text", descending}, {"at", "A1"}}.dump()}},
         "edit.fillDown", R"({"range":"A1:B2000"})"},
        // Rows past the used cells take row 1's format: a point every
        // 1,024 rows looked at (once, before the edit: five points) or
        // given it.
        {"a fill of whole rows, in the look before its edit", BudgetPoint::Fill, 2, {bold_first_row},
         "edit.fillDown", R"({"range":"1:5000"})"},
        {"a fill of whole rows, 1,024 formats given", BudgetPoint::Fill, 7, {bold_first_row},
         "edit.fillDown", R"({"range":"1:5000"})"},
        {"a fill left, at its first cell", BudgetPoint::Fill, 1,
         {{"edit.paste", kg::Json{{"text", descending}, {"at", "A1"}}.dump()}},
         "edit.fillLeft", R"({"range":"A1:B2000"})"},
        {"an autofill of a series, 2,048 cells in", BudgetPoint::Fill, 3, {one_two[0], one_two[1]},
         "edit.autoFill", R"({"source":"A1:A2","target":"A1:A4000"})"},
        {"a fill series, 1,024 members in", BudgetPoint::Fill, 2, {one_two[0]},
         "edit.fillSeries", R"({"range":"A1:A3000","step":2})"},
        {"a replace over the book, in its walk", BudgetPoint::Replace, 2,
         {{"edit.paste", kg::Json{{"text", marked}, {"at", "A1"}}.dump()}},
         "edit.replace", R"({"what":"k","with":"m","within":"workbook"})"},
        {"a replace over the book, 1,024 cells rewritten", BudgetPoint::Replace, 4,
         {{"edit.paste", kg::Json{{"text", marked}, {"at", "A1"}}.dump()}},
         "edit.replace", R"({"what":"k","with":"m","within":"workbook"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        in_a_process_of_its_own([&c] {
            Engine engine{all_commands()};
            engine.new_untitled_workbook();
            for (const auto& [command, args] : c.setup)
                if (!run(engine, command, args).ok()) return std::string("the setup failed at ") + command;
            const SharedWorkbook before = engine.active_document()->workbook;
            const std::size_t undo = engine.active_document()->undo.size();
            stop_at(c.kind, c.stop_at);
            const CmdResult done = run(engine, c.command, c.args);
            std::string wrong;
            if (done.ok() || error_text(done).find(kEditStoppedText) == std::string::npos)
                wrong += "not stopped: " + (done.ok() ? done->dump() : error_text(done)) + "; ";
            if (engine.active_document()->workbook != before) wrong += "the document changed; ";
            if (engine.active_document()->undo.size() != undo) wrong += "an undo entry was made; ";
            return wrong + points_passed_unless(c.stop_at);
        });
    }
}

}  // namespace
}  // namespace kg::sheet
