#include <gtest/gtest.h>

#include <filesystem>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/ui-desktop/commands/ui_commands.h"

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
         "error:unknown language \"x\\\"y\" (use \"en\", \"es\", \"zh\", \"ja\", \"ko\", \"ru\", \"pt\" or \"cs\")"},
        {"ui.backstage", R"({"page": " SaveAS "})", R"({"page":"saveAs"})"},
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
    show_command_error(ui, "command `file.save` is not available right now: busy");
    EXPECT_EQ(ui.toast, "command `file.save` is not available right now: busy");
    EXPECT_FALSE(ui.message_box.has_value());
    // Scripts read the toast and take it away.
    EXPECT_EQ(execute_ui_command(ui, "ui.toast", Json::object())->dump(),
              R"({"text":"command `file.save` is not available right now: busy"})");
    EXPECT_EQ(execute_ui_command(ui, "ui.toast.dismiss", Json::object())->dump(), "null");
    EXPECT_FALSE(ui.toast.has_value());
    EXPECT_EQ(execute_ui_command(ui, "ui.toast", Json::object())->dump(), "null");
    run_ui_command(ui, "cell.set", Json::object());  // no cell: the engine refuses
    ASSERT_TRUE(ui.message_box.has_value());
    EXPECT_EQ(ui.message_box->first, "Spreadsheet editor");
    EXPECT_EQ(ui.message_box->second.find("invalid parameters for"), std::string::npos) << ui.message_box->second;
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
    char dir[] = "/tmp/kg-ui-save-XXXXXX";
    const std::string folder = mkdtemp(dir);
    answer = folder + "/plain";
    open_dialog(ui, "saveAs", Json::object());
    EXPECT_TRUE(std::filesystem::exists(folder + "/plain.xlsx"));
    answer = folder + "/report.csv";
    open_dialog(ui, "saveAs", Json::object());
    EXPECT_TRUE(std::filesystem::exists(folder + "/report.csv"));
    std::filesystem::remove_all(folder);
}

}  // namespace kg::sheet::ui
