#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "base/test_files.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/io/workbook_file.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/commands/text_box_commit.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/editing/text_box_editor.h"

namespace kg::sheet::ui {

namespace {

SpreadsheetUi make_command_ui() {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    SpreadsheetUi ui = new_spreadsheet_ui(std::move(engine), {});
    ui.now_ms = [] { return 1000.0; };
    return ui;
}

}  // namespace

TEST(UiCommands, TheDataSheetAllowList) {
    for (const char* id : {"home.bold", "selection.move", "range.fill", "cell.set", "view.scroll", "view.scrollBy",
                           "dialog:find", "ui:zoom", "edit.undo"})
        EXPECT_TRUE(is_data_sheet_command(id)) << id;
    for (const char* id : {"file.save", "home.mergeCells", "sheet.activate", "dialog:", "ui:", "dialog:goalSeek",
                           "dialog:open", "file.print", "dialog:Find", "view.freezePanes"})
        EXPECT_FALSE(is_data_sheet_command(id)) << id;
}

TEST(UiCommands, DataSheetModeDropsRefusedCommandsWithoutAWordAndTheDesktopRunsThem) {
    for (const bool data_sheet : {true, false}) {
        SpreadsheetUi ui = make_command_ui();
        ui.data_sheet = data_sheet;
        const std::size_t sheets = ui.engine.active_document()->workbook->sheets.size();
        run_ui_command(ui, "home.insertSheet", Json::object());
        EXPECT_EQ(ui.engine.active_document()->workbook->sheets.size(), data_sheet ? sheets : sheets + 1);
        EXPECT_FALSE(ui.message_box.has_value());
        open_dialog(ui, "goalSeek", Json::object());
        EXPECT_EQ(ui.dialog.has_value(), !data_sheet);
        ui.dialog.reset();
        open_dialog(ui, "find", Json::object());
        ASSERT_TRUE(ui.dialog.has_value());
        EXPECT_EQ(ui.dialog->kind, "find");
        open_dialog(ui, "host:openSource", Json::object());
        EXPECT_EQ(ui.host_request, "openSource");
        open_dialog(ui, "host:", Json::object());
        EXPECT_EQ(ui.host_request, "");
    }
}

TEST(UiCommands, TheUiOwnIds) {
    SpreadsheetUi ui = make_command_ui();
    struct Case {
        const char* id;
        const char* args;
        const char* result;  // the value's JSON, or "error:" and the text
    };
    const Case cases[] = {
        {"view.interfaceScale", R"({"percent": 74.6})", R"({"percent":75})"},
        {"view.interfaceScale", R"({"percent": 250})", R"({"percent":200})"},
        {"view.interfaceScale", R"({"percent": "AUTO"})", R"({"percent":100})"},
        {"view.interfaceScale", R"({"percent": "big"})", "error:missing `percent` (75\xE2\x80\x93" "200, or \"auto\")"},
        {"view.theme", R"({"mode": "dark"})", R"({"mode":"dark"})"},
        {"view.theme", R"({"mode": "Dark"})", "error:theme mode must be system, light, or dark"},
        {"view.theme", R"({"mode": "system"})", R"({"mode":"system"})"},
        {"app.language.set", R"({"code": " pt_BR "})", R"({"language":"pt"})"},
        {"app.language.set", R"({"language": "x\"y"})",
         "error:unknown language \"x\\\"y\" (use \"en\", \"es\", \"zh\", \"ja\", \"ko\", \"ru\", \"pt\", \"de\", "
         "\"cs\", \"fr\" or \"sr\")"},
        {"app.language.set", R"({"language": "fr"})", R"({"language":"fr"})"},
        {"app.language.set", R"({"code": "SR"})", R"({"language":"sr"})"},
        {"ui.backstage", R"({"page": " saveAs "})", R"({"page":"saveAs"})"},
        {"ui.backstage", R"({"page": "Print"})",
         "error:unknown File page \"Print\" (use home, new, open, info, saveAs, print, export, options or close)"},
        {"ui.backstage", R"({"page": "Prints"})",
         "error:unknown File page \"Prints\" (use home, new, open, info, saveAs, print, export, options or close)"},
        {"ui.backstage", R"({"page": "print"})", R"({"page":"print"})"},
        {"ui.backstage", R"({"page": " close "})", R"({"page":null})"},
        {"ui.ribbonTab", R"({"tab": 3})", "null"},
        {"ui.notice", "{}", "null"},
        {"options.autoComplete", "{}", R"({"on":false})"},
    };
    for (const Case& c : cases) {
        const UiCommandResult r = execute_ui_command(ui, c.id, Json::parse(c.args));
        const std::string got = r ? r->dump() : "error:" + r.error();
        EXPECT_EQ(got, c.result) << c.id << " " << c.args;
    }
    EXPECT_EQ(ui.ui_state.ribbonTab, "Home");
    // Dark mode while following a dark desktop: turned off, and the desktop no longer followed.
    ui.ui_state.systemTheme = true;
    ui.dark_effective = true;
    EXPECT_EQ(execute_ui_command(ui, "view.darkMode", Json::object())->dump(), R"({"on":false})");
    EXPECT_FALSE(ui.ui_state.systemTheme);
}

TEST(UiCommands, FailuresShowAsTheMessageBoxOrAToast) {
    SpreadsheetUi ui = make_command_ui();
    EXPECT_EQ(text_after_backtick_colon("invalid parameters for `cell.set`: no such cell"), "no such cell");
    EXPECT_EQ(text_after_backtick_colon("no workbook open"), "no workbook open");
    EXPECT_EQ(text_after_backtick_colon("a `b`: "), "");
    // The toast follows the error's kind: a message with the same words is a box.
    show_command_error(ui, CmdError::msg("command `file.save` is not available right now: busy"));
    EXPECT_FALSE(ui.toast.has_value());
    ASSERT_TRUE(ui.message_box.has_value());
    ui.message_box.reset();
    show_command_error(ui, CmdError::unavailable("file.save", "busy"));
    EXPECT_EQ(ui.toast, (HeldText{"command `file.save` is not available right now: busy", {}}));
    EXPECT_FALSE(ui.message_box.has_value());
    // Scripts read the toast and take it away.
    EXPECT_EQ(execute_ui_command(ui, "ui.toast", Json::object())->dump(),
              R"({"text":"command `file.save` is not available right now: busy"})");
    EXPECT_EQ(execute_ui_command(ui, "ui.toast.dismiss", Json::object())->dump(), "null");
    EXPECT_FALSE(ui.toast.has_value());
    EXPECT_EQ(execute_ui_command(ui, "ui.toast", Json::object())->dump(), "null");
    run_ui_command(ui, "cell.set", Json::object());  // no cell: the engine refuses
    ASSERT_TRUE(ui.message_box.has_value());
    EXPECT_EQ(ui.message_box->title, "CellForge");  // the program's name
    EXPECT_EQ(ui.message_box->body.find("invalid parameters for"), std::string::npos) << ui.message_box->body;
    ui.data_sheet = true;
    run_ui_command(ui, "cell.set", Json::object());
    EXPECT_EQ(ui.message_box->title, "Korvagraph data sheet");
}

TEST(UiCommands, ExportAndSaveAsAskThePickerAndFixTheExtension) {
    SpreadsheetUi ui = make_command_ui();
    std::vector<std::string> asked;
    std::optional<std::string> answer;
    ui.host.pick_save_path = [&](const std::string& name) {
        asked.push_back(name);
        return answer;
    };
    run_ui_command(ui, "file.exportPdf", Json{{"path", ""}});  // an empty path still asks
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Book1.pdf");
    EXPECT_FALSE(ui.message_box.has_value());  // cancelled: nothing ran
    const test_files::TempFolder folder("kg-ui-save");
    answer = folder.file("plain");
    open_dialog(ui, "saveAs", Json::object());
    EXPECT_TRUE(std::filesystem::exists(folder / "plain.xlsx"));
    answer = folder.file("report.csv");
    open_dialog(ui, "saveAs", Json::object());
    EXPECT_TRUE(std::filesystem::exists(folder / "report.csv"));
}

namespace {

// A text box on the first sheet, its edit begun and "typed" into.
std::uint32_t edit_a_text_box(SpreadsheetUi& ui, const char* typed) {
    EXPECT_TRUE(execute_command_text_error(ui.engine, "insert.textBox", Json{{"text", "old"}}).ok());
    const std::uint32_t id = ui.engine.active_document()->workbook->sheets[0]->shapes.back().id;
    EXPECT_TRUE(begin_text_box_edit(ui, id));
    ui.text_box_edit->text = typed;
    return id;
}

std::string text_box_text(const SpreadsheetUi& ui, std::uint32_t id) {
    for (const Shape& s : ui.engine.active_document()->workbook->sheets[0]->shapes)
        if (s.id == id) return s.text;
    return "(none)";
}

}  // namespace

// What the window keeps by sheet index stays with its sheet through the
// sheet commands and their undo and redo: a cell edit in progress, the sheet
// an Insert Picture dialog was opened for, the page layout view's scroll and
// the active cell the grid last showed (a sheet moved with its active cell
// is not scrolled to it again). The state is made on Three, the third of
// Sheet1, Two and Three, after the commands of `first`.
TEST(UiCommands, WhatTheWindowKeepsBySheetFollowsItsSheet) {
    using Steps = std::vector<std::pair<const char*, const char*>>;
    const char* const insert = R"({"name":"Ahead","before":0})";
    struct Case {
        const char* what;
        Steps first, then;
        std::optional<std::uint32_t> at;  // where Three is after them (none: gone)
    };
    const Case cases[] = {
        {"a sheet inserted before it", {}, {{"home.insertSheet", insert}}, 3},
        {"a sheet before it deleted", {}, {{"home.deleteSheet", R"({"sheet":"Sheet1"})"}}, 1},
        {"moved to the front", {}, {{"sheet.move", R"({"sheet":"Three","to":0})"}}, 0},
        {"a copy put before it", {}, {{"sheet.move", R"({"sheet":"Two","to":0,"copy":true})"}}, 3},
        {"renamed", {}, {{"sheet.rename", R"({"sheet":"Three","name":"Third"})"}}, 2},
        {"the undo of an insert before it", {{"home.insertSheet", insert}}, {{"edit.undo", "{}"}}, 2},
        {"the redo of that", {{"home.insertSheet", insert}, {"edit.undo", "{}"}}, {{"edit.redo", "{}"}}, 3},
        {"deleted", {}, {{"home.deleteSheet", R"({"sheet":"Three"})"}}, std::nullopt},
    };
    const CellRef c5{4, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpreadsheetUi ui = make_command_ui();
        for (const char* name : {"Two", "Three"}) run_ui_command(ui, "home.insertSheet", Json{{"name", name}});
        for (const auto& [id, args] : c.first) run_ui_command(ui, id, Json::parse(args));
        run_ui_command(ui, "sheet.activate", Json{{"sheet", "Three"}});
        const std::uint64_t doc = ui.engine.active_document()->doc_id;
        const std::uint32_t three = ui.engine.active_document()->workbook->active_sheet;
        ASSERT_TRUE(begin_cell_edit(ui, "typed", false));
        ASSERT_TRUE(open_dialog(ui, "insertPicture", Json::object()));
        ui.page_view.scroll[{doc, three}] = {10, 20};
        ui.grid.last_active = ActiveCellMark{doc, three, c5};
        for (const auto& [id, args] : c.then) run_ui_command(ui, id, Json::parse(args));
        ASSERT_TRUE(ui.dialog && ui.dialog->target);
        if (c.at) {
            ASSERT_TRUE(ui.cell_edit);
            EXPECT_EQ(ui.cell_edit->sheet, *c.at);
            EXPECT_EQ(ui.dialog->target->second, *c.at);
            EXPECT_EQ((ui.page_view.scroll[{doc, *c.at}]), std::make_pair(10.0, 20.0));
            EXPECT_EQ(ui.grid.last_active, (ActiveCellMark{doc, *c.at, c5}));
            continue;
        }
        // Gone: the edit ends unstored and no sheet is the dialog's; the
        // sheet brought back by an undo finds its scroll again.
        EXPECT_FALSE(ui.cell_edit);
        EXPECT_EQ(ui.engine.edit_mode, EditMode::Ready);
        EXPECT_EQ(ui.dialog->target->second, std::numeric_limits<std::uint64_t>::max());
        EXPECT_FALSE(ui.grid.last_active);
        for (std::uint32_t i = 0; i < 3; ++i) EXPECT_FALSE(ui.page_view.scroll.contains({doc, i})) << i;
        run_ui_command(ui, "edit.undo", Json::object());
        EXPECT_EQ((ui.page_view.scroll[{doc, three}]), std::make_pair(10.0, 20.0));
    }
}

TEST(UiCommands, APendingTextBoxEditIsWrittenBeforeFileUndoAndSheetCommandsAndACellEdit) {
    const test_files::TempFolder folder("kg-ui-textbox");
    struct Case {
        const char* what;
        std::function<void(SpreadsheetUi&)> act;
    };
    const Case cases[] = {
        {"save", [&](SpreadsheetUi& ui) { run_ui_command(ui, "file.save", Json{{"path", folder.file("t.xlsx")}}); }},
        {"undo", [](SpreadsheetUi& ui) { run_ui_command(ui, "edit.undo", Json::object()); }},
        {"new sheet", [](SpreadsheetUi& ui) { run_ui_command(ui, "home.insertSheet", Json::object()); }},
        {"a dialog", [](SpreadsheetUi& ui) { open_dialog(ui, "find", Json::object()); }},
        {"a cell edit", [](SpreadsheetUi& ui) { EXPECT_TRUE(begin_cell_edit(ui, "x", false)); }},
    };
    for (const Case& c : cases) {
        SpreadsheetUi ui = make_command_ui();
        const std::uint32_t id = edit_a_text_box(ui, "typed");
        EXPECT_EQ(ui.engine.edit_mode, EditMode::Edit) << c.what;
        const std::size_t log = ui.engine.command_log.size();
        c.act(ui);
        EXPECT_FALSE(ui.text_box_edit.has_value()) << c.what;
        ASSERT_GT(ui.engine.command_log.size(), log) << c.what;
        EXPECT_EQ(ui.engine.command_log[log].id, "shape.setText") << c.what;
        // Undo takes back the text it just wrote; everything else keeps it.
        EXPECT_EQ(text_box_text(ui, id), std::string(c.what) == "undo" ? "old" : "typed") << c.what;
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "t.xlsx"));
    // Escape's cancel writes nothing and leaves the Ready mode.
    SpreadsheetUi ui = make_command_ui();
    const std::uint32_t id = edit_a_text_box(ui, "typed");
    cancel_text_box_edit(ui);
    EXPECT_EQ(ui.engine.edit_mode, EditMode::Ready);
    EXPECT_EQ(text_box_text(ui, id), "old");
}

TEST(UiCommands, ATextBoxEditWhoseSheetIsNoLongerShownWaitsForIt) {
    SpreadsheetUi ui = make_command_ui();
    ASSERT_TRUE(execute_command_text_error(ui.engine, "home.insertSheet", Json::object()).ok());
    ASSERT_TRUE(execute_command_text_error(ui.engine, "sheet.activate", Json{{"sheet", "Sheet1"}}).ok());
    const std::uint32_t id = edit_a_text_box(ui, "typed");
    // The sheet changes under the edit (not through the window's road).
    ASSERT_TRUE(execute_command_text_error(ui.engine, "sheet.activate", Json{{"sheet", "Sheet2"}}).ok());
    const UiCommandResult saved = execute_ui_command(ui, "file.saveBytes", Json::object());
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), "The text box's worksheet is no longer active.");
    open_dialog(ui, "find", Json::object());
    EXPECT_FALSE(ui.dialog.has_value());
    ASSERT_TRUE(ui.message_box.has_value());
    EXPECT_EQ(*ui.message_box, (MessageBox{"Text Box", "The text box's worksheet is no longer active."}));
    ASSERT_TRUE(ui.text_box_edit.has_value());
    // Going back to its sheet is allowed, and then the edit is written.
    run_ui_command(ui, "sheet.activate", Json{{"sheet", "Sheet1"}});
    EXPECT_EQ(ui.engine.active_document()->workbook->active_sheet, 0u);
    EXPECT_TRUE(commit_text_box_edit(ui).ok());
    EXPECT_EQ(text_box_text(ui, id), "typed");
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {
namespace {

// A window whose A1 twenty heavy maxima read (B1:B20, 60,000 cells each, the
// used rows reaching past them, so an edit of A1 leaves their calculation
// to the worker), with A1 just set to 5: those cells are due, no worker
// started yet.
SpreadsheetUi heavy_edit_ui() {
    SpreadsheetUi ui = make_command_ui();
    EXPECT_TRUE(execute_ui_command(ui, "cell.set", Json{{"cell", "A60001"}, {"input", "1"}}));
    for (int r = 1; r <= 20; ++r)
        EXPECT_TRUE(execute_ui_command(ui, "cell.set", Json{{"cell", "B" + std::to_string(r)}, {"input", "=MAX(A2:A60000)+A1"}}));
    ui.engine.recalc_opens_on_worker = true;
    EXPECT_TRUE(execute_ui_command(ui, "cell.set", Json{{"cell", "A1"}, {"input", "5"}}));
    EXPECT_TRUE(ui.engine.active_document()->values_unsettled());
    return ui;
}

// The frames that start the worker and take its result.
void calculate(SpreadsheetUi& ui) {
    ui.engine.settle_open_recalcs(false);
    ui.engine.settle_open_recalcs(true);
}

}  // namespace

TEST(OutputWait, ASaveWaitsForTheCalculationHoldingTheBookThenWritesTheSettledValues) {
    test_files::TempFolder folder{"kg-output-wait"};
    const std::string file = folder.file("book.csv");
    SpreadsheetUi ui = heavy_edit_ui();
    const UiCommandResult waiting = execute_ui_command(ui, "file.exportCsv", Json{{"path", file}});
    ASSERT_TRUE(waiting) << waiting.error();
    EXPECT_EQ(*waiting, (Json{{"waiting", true}}));
    ASSERT_TRUE(ui.output_wait);
    EXPECT_FALSE(std::filesystem::exists(file));
    // The book stays as it was asked to be written; the window's own
    // settings still change.
    const UiCommandResult edit = execute_ui_command(ui, "cell.set", Json{{"cell", "C1"}, {"input", "1"}});
    EXPECT_FALSE(edit);
    EXPECT_FALSE(execute_ui_command(ui, "edit.undo", Json::object()));
    EXPECT_FALSE(execute_ui_command(ui, "file.save", Json{{"path", folder.file("other.xlsx")}}));
    EXPECT_TRUE(execute_ui_command(ui, "view.theme", Json{{"mode", "dark"}}));
    advance_output_wait(ui);  // not settled: it goes on waiting
    ASSERT_TRUE(ui.output_wait);
    calculate(ui);
    advance_output_wait(ui);
    EXPECT_FALSE(ui.output_wait);
    ASSERT_TRUE(ui.output_wait_ended && ui.output_wait_ended->answer) << (ui.output_wait_ended ? ui.output_wait_ended->error : "");
    auto bytes = io::read_file_bytes_limited(file);
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(bytes->substr(0, 9), "5,5\r\n,5\r\n");
}

// How a wait ends without writing: cancelled, its book closed, the
// program asked to stop is the close signal's session's. Each ends the
// window's close that waited on it; a save of the save-changes prompt
// that ends written closes its book.
TEST(OutputWait, EndsUnrunWhenCancelledOrItsBookClosesAndClosesTheBookAfterThePromptsSave) {
    test_files::TempFolder folder{"kg-output-wait-end"};
    const std::string file = folder.file("book.xlsx");
    {
        SpreadsheetUi ui = heavy_edit_ui();
        ASSERT_TRUE(execute_ui_command(ui, "file.save", Json{{"path", file}}));
        ui.closing_window = true;
        cancel_output_wait(ui);
        EXPECT_FALSE(ui.output_wait);
        EXPECT_FALSE(ui.closing_window);
        ASSERT_TRUE(ui.output_wait_ended && !ui.output_wait_ended->answer);
        EXPECT_NE(ui.output_wait_ended->error.find("nothing was written"), std::string::npos);
        EXPECT_TRUE(ui.toast);
        calculate(ui);
        advance_output_wait(ui);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    {
        SpreadsheetUi ui = heavy_edit_ui();
        ASSERT_TRUE(execute_ui_command(ui, "file.save", Json{{"path", file}}));
        ui.closing_window = true;
        ui.engine.close_workbook(ui.engine.active);
        advance_output_wait(ui);
        EXPECT_FALSE(ui.output_wait);
        EXPECT_FALSE(ui.closing_window);
        ASSERT_TRUE(ui.output_wait_ended);
        EXPECT_NE(ui.output_wait_ended->error.find("its book was closed"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    {
        SpreadsheetUi ui = heavy_edit_ui();
        ui.engine.new_untitled_workbook();  // another book, shown when the save runs
        ui.engine.active = 0;
        ASSERT_TRUE(execute_ui_command(ui, "file.save", Json{{"path", file}}));
        ui.output_wait->close_after = true;
        ui.engine.active = 1;
        calculate(ui);
        advance_output_wait(ui);
        ASSERT_TRUE(ui.output_wait_ended && ui.output_wait_ended->answer);
        EXPECT_TRUE(std::filesystem::exists(file));
        ASSERT_EQ(ui.engine.workbooks.size(), 1u);
        EXPECT_FALSE(ui.engine.workbooks[0].path);
    }
}

}  // namespace kg::sheet::ui
