/*
 * Puts the copied selection on the system clipboard and decides whether a paste uses the engine's
 * own copy or the system clipboard's content. A copy or cut records its range in ui.copy_marker,
 * and a cut also its text in ui.cut_text, which a later paste compares with what the host returns.
 * Both kinds of paste run edit.paste: without arguments for the engine's copy, with text and
 * perhaps HTML for outside content.
 */
#include "components/ui-desktop/editing/clipboard.h"

#include "base/log.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/grid/sheet_objects.h"
#include "components/ui-desktop/widgets/ui_services.h"

namespace kg::sheet::ui {

namespace {

// Only the end is trimmed, so a final line break added or lost on the way does not make equal
// texts differ.
std::string_view trim_line_ends(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string normalize_line_endings(std::string_view text) {
    std::string out;
    // A CR is dropped only directly before an LF; a lone CR stays.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

std::optional<std::string> read_host_clipboard_text(const SpreadsheetUi& ui) {
    if (!ui.host.read_clipboard_text) return std::nullopt;
    auto text = ui.host.read_clipboard_text();
    if (!text || text->empty()) return std::nullopt;
    return normalize_line_endings(*text);
}

void copy_selection_to_clipboard(SpreadsheetUi& ui, toolkit::Context& ctx, std::string_view id) {
    // HTML is requested only when the host has a way to write it.
    const bool html_wanted = static_cast<bool>(ui.host.write_clipboard);
    auto result = execute_ui_command_typed(ui, id, Json{{"html", html_wanted}});
    if (!result) {
        show_command_error(ui, result.error());
        return;
    }
    if (!result->is_object()) return;
    const auto text = result->find("text");
    if (text == result->end() || !text->is_string()) return;
    const std::string plain = text->get<std::string>();
    // An older copy's text must not match the clipboard in paste_internal_or_clipboard after this
    // one.
    ui.last_copy_text.reset();
    // A plain copy clears the cut's text. The line ends are normalized because the text read back
    // from the host is too.
    ui.cut_text = id == "edit.cut" ? std::optional<std::string>(normalize_line_endings(plain)) : std::nullopt;
    if (const OpenWorkbook* doc = ui.engine.active_document(); doc && !doc->selection.ranges.empty())
        ui.copy_marker = doc->selection.ranges.back();
    if (const auto html = result->find("html"); html != result->end() && html->is_string() && ui.host.write_clipboard) {
        // The host returns a message on failure and nothing on success; after a failure the plain
        // text is still copied below.
        const auto failed = ui.host.write_clipboard(html->get<std::string>(), plain);
        if (!failed) return;
        log_warn(kUiLogTarget, "HTML clipboard unavailable; copying plain text: " + *failed);
    }
    (void)ctx.copy_text(plain);
}

// Whether the window's selected object is still on the active sheet.
bool sheet_object_selected(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!ui.selected_object || !doc || !doc->workbook || doc->workbook->active_sheet >= doc->workbook->sheets.size())
        return false;
    // The selection can outlast its object or belong to another sheet, so the object is looked up
    // again.
    return find_sheet_object(*doc->workbook->sheets[doc->workbook->active_sheet], *ui.selected_object).has_value();
}

void paste_internal_or_clipboard(SpreadsheetUi& ui) {
    if (sheet_object_selected(ui)) return;
    const auto text = read_host_clipboard_text(ui);
    // With no readable text, the engine's own clipboard is used as well.
    if (!text || (ui.engine.clipboard && ui.last_copy_text && *ui.last_copy_text == *text)) {
        run_ui_command(ui, "edit.paste", Json::object());
        return;
    }
    paste_external_clipboard(ui, *text);
}

void paste_external_clipboard(SpreadsheetUi& ui, const std::string& text) {
    if (ui.cut_text) {
        // Different text means something else was copied since the cut, so the cut is forgotten.
        if (!texts_equal_ignoring_cr(trim_line_ends(*ui.cut_text), trim_line_ends(text))) {
            ui.cut_text.reset();
        } else if (!ui.engine.clipboard) {
            // The clipboard still holds the cut's text but the engine's copy is gone, so that text
            // is not passed on as outside content.
            run_ui_command(ui, "edit.paste", Json::object());
            return;
        }
    }
    std::optional<std::string> html;
    if (ui.host.read_clipboard_html) html = ui.host.read_clipboard_html();
    if (html) run_ui_command(ui, "edit.paste", Json{{"html", *html}, {"text", text}});
    else run_ui_command(ui, "edit.paste", Json{{"text", text}});
    ui.copy_marker.reset();
}

}  // namespace kg::sheet::ui
