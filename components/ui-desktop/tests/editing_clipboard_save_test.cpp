#include <gtest/gtest.h>

#include <filesystem>

#include "base/test_files.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/editing/clipboard.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"

namespace kg::sheet::ui {

namespace {

// The system clipboard as the host's operations see it.
struct FakeClipboard {
    std::optional<std::string> text, html;
    bool html_fails = false;
};

SpreadsheetUi clipboard_ui(const std::shared_ptr<FakeClipboard>& clip, bool with_html) {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    UiHostCallbacks host;
    if (with_html)
        host.write_clipboard = [clip](const std::string& html, const std::string& text) -> std::optional<std::string> {
            if (clip->html_fails) return std::string("no HTML here");
            clip->html = html;
            clip->text = text;
            return std::nullopt;
        };
    host.read_clipboard_text = [clip] { return clip->text; };
    host.read_clipboard_html = [clip] { return clip->html; };
    return new_spreadsheet_ui(std::move(engine), std::move(host));
}

void set_cells(SpreadsheetUi& ui, const char* cell, const char* input) {
    ASSERT_TRUE(execute_command_text_error(ui.engine, "cell.set", Json{{"cell", cell}, {"input", input}}));
}

std::string input_of(const SpreadsheetUi& ui, const char* a1) {
    const auto c = parse_cell_ref(a1);
    const Workbook& wb = *ui.engine.active_document()->workbook;
    return cell_input_text_at(*wb.sheets[wb.active_sheet], c->row, c->col);
}

void select(SpreadsheetUi& ui, const char* range) {
    ASSERT_TRUE(execute_command_text_error(ui.engine, "selection.set", Json{{"range", range}}));
}

struct Frame {
    platform::TestClock clock;
    toolkit::HeadlessWindow window;
    std::optional<std::string> copied;  // what the toolkit put on the clipboard
    Frame() : window(*toolkit::FontSet::create(toolkit::installed_font_families()), clock, {}) {
        window.ctx().set_clipboard(toolkit::ClipboardHost{[this](const std::string& t, const std::string&) { copied = t; }, {}, {}});
    }
};

}  // namespace

TEST(Clipboard, CopyPutsHtmlForThisProgramAndTextForOthers) {
    auto clip = std::make_shared<FakeClipboard>();
    SpreadsheetUi ui = clipboard_ui(clip, true);
    Frame f;
    set_cells(ui, "A1", "1");
    set_cells(ui, "B1", "=A1*10");
    select(ui, "A1:B1");
    copy_selection_to_clipboard(ui, f.window.ctx(), "edit.copy");
    ASSERT_TRUE(clip->html);
    EXPECT_NE(clip->html->find("<table"), std::string::npos);
    EXPECT_EQ(clip->text, "1\t10\n");
    EXPECT_FALSE(f.copied);  // the host took both forms
    // Pasted while the clipboard holds this copy: the formula moves with it.
    select(ui, "A3");
    paste_internal_or_clipboard(ui);
    EXPECT_EQ(input_of(ui, "B3"), "=A3*10");

    // A host without an HTML clipboard: the engine is asked for none and the
    // toolkit places the text.
    auto plain = std::make_shared<FakeClipboard>();
    SpreadsheetUi text_only = clipboard_ui(plain, false);
    set_cells(text_only, "A1", "x");
    select(text_only, "A1");
    copy_selection_to_clipboard(text_only, f.window.ctx(), "edit.copy");
    EXPECT_EQ(f.copied, "x\n");
    // A failing HTML write falls back to the text.
    f.copied.reset();
    clip->html_fails = true;
    select(ui, "A1");
    copy_selection_to_clipboard(ui, f.window.ctx(), "edit.copy");
    EXPECT_EQ(f.copied, "1\n");
}

TEST(Clipboard, TextFromOtherProgramsIsReadAsTypedInput) {
    auto clip = std::make_shared<FakeClipboard>();
    SpreadsheetUi ui = clipboard_ui(clip, true);
    clip->text = "7\t=1+1\r\n8\t9\r\n";  // CR LF from another program
    select(ui, "C2");
    paste_internal_or_clipboard(ui);
    EXPECT_EQ(input_of(ui, "C2"), "7");
    EXPECT_EQ(input_of(ui, "D2"), "=1+1");
    EXPECT_EQ(input_of(ui, "D3"), "9");
    EXPECT_EQ(normalize_line_endings("a\r\nb\rc\n"), "a\nb\rc\n");
    clip->text = "";
    EXPECT_FALSE(read_host_clipboard_text(ui));
}

TEST(Clipboard, ACutPastesOnce) {
    auto clip = std::make_shared<FakeClipboard>();
    SpreadsheetUi ui = clipboard_ui(clip, true);
    Frame f;
    set_cells(ui, "A1", "moved");
    select(ui, "A1");
    copy_selection_to_clipboard(ui, f.window.ctx(), "edit.cut");
    EXPECT_EQ(ui.cut_text, "moved\n");
    select(ui, "B5");
    paste_internal_or_clipboard(ui);
    EXPECT_EQ(input_of(ui, "B5"), "moved");
    EXPECT_EQ(input_of(ui, "A1"), "");
    // The same text again, the engine's clipboard spent: the engine's own
    // answer, nothing pasted a second time.
    ui.message_box.reset();
    select(ui, "C7");
    paste_external_clipboard(ui, "moved\r\n");
    EXPECT_EQ(input_of(ui, "C7"), "");
    ASSERT_TRUE(ui.message_box);
    EXPECT_EQ(ui.message_box->body, "Nothing to paste.");
}

TEST(WindowSave, AFailedSaveShowsItsMessageAndKeepsTheBookChanged) {
    auto clip = std::make_shared<FakeClipboard>();
    SpreadsheetUi ui = clipboard_ui(clip, false);
    set_cells(ui, "A1", "keep me");
    const kg::test_files::TempFolder dir("kg-save");
    const std::filesystem::path blocked = dir / "a-file";
    { std::FILE* f = std::fopen(blocked.c_str(), "w"); ASSERT_TRUE(f); std::fclose(f); }
    run_ui_command(ui, "file.save", Json{{"path", (blocked / "book.xlsx").string()}});
    ASSERT_TRUE(ui.message_box);
    EXPECT_FALSE(ui.message_box->body.empty());
    EXPECT_TRUE(ui.engine.active_document()->modified());
    EXPECT_EQ(input_of(ui, "A1"), "keep me");

    // Saved with the sheet scrolled: its top-left view cell is written, no undo entry.
    ui.message_box.reset();
    const std::size_t undo = ui.engine.active_document()->undo.size();
    sheet_scroll_entry(ui) = {0.0f, 20.0f * 40};  // forty default rows down
    run_ui_command(ui, "file.save", Json{{"path", (dir / "book.xlsx").string()}});
    EXPECT_FALSE(ui.message_box) << ui.message_box->body;
    const OpenWorkbook& doc = *ui.engine.active_document();
    EXPECT_FALSE(doc.modified());
    EXPECT_EQ(doc.undo.size(), undo);
    EXPECT_EQ(doc.workbook->sheets[0]->view_top_left.row, 40u);
}

// Where the grid showed the frozen strips start is kept by a save, with the
// scrolling pane's first cell, and a file opened again gives both back;
// another freeze's strips start again where they fit.
TEST(WindowSave, TheFrozenStripsStartIsSaved) {
    auto clip = std::make_shared<FakeClipboard>();
    SpreadsheetUi ui = clipboard_ui(clip, false);
    run_ui_command(ui, "view.freezePanes", Json{{"cell", "C50"}});
    const OpenWorkbook* doc = ui.engine.active_document();
    ASSERT_EQ(doc->workbook->sheets[0]->freeze, (std::pair<std::uint32_t, std::uint32_t>{49, 2}));
    // The grid showed rows 40 to 49 (of a freeze made while scrolled) and
    // both frozen columns, the scrolling rows from 70.
    ui.grid.last_freeze = FreezeMark{doc->doc_id, 0, 49, 2, 39, 0};
    sheet_scroll_entry(ui) = {0.0f, 20.0f * 20};
    const kg::test_files::TempFolder dir("kg-save-strips");
    const std::string path = (dir / "book.xlsx").string();
    run_ui_command(ui, "file.save", Json{{"path", path}});
    ASSERT_FALSE(ui.message_box) << ui.message_box->body;
    EXPECT_EQ(doc->workbook->sheets[0]->freeze_top_left, (CellRef{39, 0}));
    run_ui_command(ui, "file.open", Json{{"path", path}});
    doc = ui.engine.active_document();
    ASSERT_EQ(doc->workbook->sheets.size(), 1u);
    const Sheet& opened = *doc->workbook->sheets[0];
    EXPECT_EQ(opened.freeze, (std::pair<std::uint32_t, std::uint32_t>{49, 2}));
    EXPECT_EQ(opened.freeze_top_left, (CellRef{39, 0}));
    EXPECT_EQ(opened.view_top_left, (CellRef{69, 2}));
    run_ui_command(ui, "view.freezePanes", Json{{"cell", "B2"}});
    EXPECT_EQ(ui.engine.active_document()->workbook->sheets[0]->freeze_top_left, (CellRef{}));
}

}  // namespace kg::sheet::ui
