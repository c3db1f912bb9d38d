/*
 * Runs file.open for a path and then lets the window react along one of two routes. A complete
 * answer goes straight to conclude_open. An answer saying the document is still being read puts
 * its number and path in ui.pending_opens; finish_pending_opens later pairs that number with an
 * entry of ui.engine.finished_opens and hands the stored reply to the same conclude_open. The
 * typed functions keep the CmdError, whose kind and subject conclude_open tests, while the public
 * wrappers reduce it to text.
 */
#include "components/ui-desktop/commands/open_workbook.h"

#include <algorithm>
#include <vector>

#include "base/log.h"
#include "base/unicode_text.h"
#include "components/ui-desktop/commands/ui_commands.h"

namespace kg::sheet::ui {

void show_open_warnings(SpreadsheetUi& ui, const Json& result) {
    std::vector<std::string> warnings;
    if (result.is_object())
        if (const auto it = result.find("warnings"); it != result.end() && it->is_array())
            for (const Json& w : *it)
                if (w.is_string()) warnings.push_back(w.get<std::string>());
    // Without a warning text the bar is emptied, so a notice left from an earlier workbook does
    // not stay over this one.
    if (warnings.empty()) {
        ui.notice.reset();
        return;
    }
    // The reader marks removed macros; the warning's words may be any.
    if (result.is_object() && result.contains("macrosRemoved") && result["macrosRemoved"] == Json(true)) {
        // Takes the place of the warnings' own words, and is reached only when at least one
        // warning text was found above.
        ui.notice = Notice{"This workbook contained VBA macros. Spreadsheet editor removed them: they never run and are not saved.",
                           std::make_pair(std::string("What this means"), std::string("macros")), true};
        return;
    }
    // A single warning shows as it is; with three, the text starts "3 items in this file were
    // handled differently. First: " and ends with the first one.
    ui.notice = Notice{warnings.size() == 1 ? warnings[0]
                                            : std::to_string(warnings.size()) +
                                                  " items in this file were handled differently. First: " + warnings[0],
                       std::nullopt, false};
}

// Without a path the recent list stays as it is; the File view closes and the notice is renewed
// either way.
void note_opened_workbook(SpreadsheetUi& ui, const std::optional<std::string>& path, const Json& result) {
    ui.file_view.reset();
    if (path) remember_recent_file(ui.ui_state, *path);
    show_open_warnings(ui, result);
}

namespace {

// What the window does once an open has its answer.
void conclude_open(SpreadsheetUi& ui, const std::string& path, const CmdResult& opened) {
    if (opened) {
        note_opened_workbook(ui, path, *opened);
    } else if (opened.error().kind == CmdErrorKind::Message && opened.error().subject == kPasswordProtectedCode) {
        open_dialog(ui, "openPassword", Json{{"path", path}});
    } else {
        // The log gets the whole error text, the message box only what text_after_backtick_colon
        // leaves of it.
        const std::string error = opened.error().text();
        ui.message_box = program_message_box(ui, text_after_backtick_colon(error));
        log_warn(kUiLogTarget, "open " + path + ": " + error);
    }
}

CmdResult run_open_command_typed(SpreadsheetUi& ui, Json args) {
    // The engine reads this as a flag, not an argument, so it is set for this one call and cleared
    // after it, success or failure; otherwise a later file.open from elsewhere would inherit it.
    ui.engine.first_screen_next_open = ui.first_screen_opens;
    CmdResult opened = run_ui_command_typed(ui, "file.open", std::move(args));
    ui.engine.first_screen_next_open = false;
    return opened;
}

std::optional<std::uint64_t> first_screen_document_of(const SpreadsheetUi& ui, const Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    const auto reading = reply.find("reading");
    const auto index = reply.find("index");
    if (reading == reply.end() || !reading->is_boolean() || !reading->get<bool>() || index == reply.end() ||
        !index->is_number_unsigned())
        return std::nullopt;
    // The reply gives a position in the workbooks list, which shifts when an earlier document
    // closes, so callers get the doc_id to wait on instead.
    const auto at = index->get<std::size_t>();
    if (at >= ui.engine.workbooks.size()) return std::nullopt;
    return ui.engine.workbooks[at].doc_id;
}

// Hands an answer out once: it leaves the list, and a second call for the same number finds none.
std::optional<CmdResult> take_finished_open_typed(SpreadsheetUi& ui, std::uint64_t doc_id) {
    auto& finished = ui.engine.finished_opens;
    const auto it = std::find_if(finished.begin(), finished.end(), [doc_id](const FinishedOpen& f) { return f.doc_id == doc_id; });
    if (it == finished.end()) return std::nullopt;
    CmdResult answer = std::move(it->reply);
    finished.erase(it);
    return answer;
}

UiCommandResult as_text_result(CmdResult result) {
    if (!result) return result.error().text();
    return std::move(*result);
}

}  // namespace

UiCommandResult run_open_command(SpreadsheetUi& ui, Json args) { return as_text_result(run_open_command_typed(ui, std::move(args))); }

std::optional<std::uint64_t> first_screen_document(const SpreadsheetUi& ui, const UiCommandResult& result) {
    if (!result) return std::nullopt;
    return first_screen_document_of(ui, *result);
}

std::optional<UiCommandResult> take_finished_open(SpreadsheetUi& ui, std::uint64_t doc_id) {
    auto answer = take_finished_open_typed(ui, doc_id);
    if (!answer) return std::nullopt;
    return as_text_result(std::move(*answer));
}

void finish_pending_opens(SpreadsheetUi& ui) {
    // A document closed before its read ended has no answer to wait for.
    std::erase_if(ui.pending_opens, [&ui](const auto& pending) {
        // An entry stays while its document is open or its answer is still in the list; only when
        // both are gone is it dropped.
        return std::none_of(ui.engine.workbooks.begin(), ui.engine.workbooks.end(),
                            [&pending](const OpenWorkbook& doc) { return doc.doc_id == pending.first; }) &&
               std::none_of(ui.engine.finished_opens.begin(), ui.engine.finished_opens.end(),
                            [&pending](const FinishedOpen& f) { return f.doc_id == pending.first; });
    });
    if (ui.engine.finished_opens.empty()) return;
    // The index moves on only past an entry that stays, because erasing pulls the next one into
    // its place. With A, B, C waiting and only B answered, B is erased at index 1 and C is looked
    // at there next.
    for (std::size_t i = 0; i < ui.pending_opens.size();) {
        auto answer = take_finished_open_typed(ui, ui.pending_opens[i].first);
        if (!answer) {
            ++i;
            continue;
        }
        // The path is taken out before the erase destroys the entry, and the entry is gone before
        // conclude_open changes the window.
        const std::string path = std::move(ui.pending_opens[i].second);
        ui.pending_opens.erase(ui.pending_opens.begin() + static_cast<std::ptrdiff_t>(i));
        conclude_open(ui, path, *answer);
    }
    std::erase_if(ui.engine.finished_opens, [&ui](const FinishedOpen& f) { return f.doc_id != ui.control_pending_open; });
}

void open_workbook_path(SpreadsheetUi& ui, const std::string& path) {
    const CmdResult opened = run_open_command_typed(ui, Json{{"path", path}});
    // A failed open has no document number either, so it falls through to conclude_open with its
    // error.
    if (const auto doc = opened ? first_screen_document_of(ui, *opened) : std::nullopt) {
        ui.file_view.reset();  // the first screen shows
        ui.pending_opens.emplace_back(*doc, path);
        return;
    }
    conclude_open(ui, path, opened);
}

}  // namespace kg::sheet::ui
