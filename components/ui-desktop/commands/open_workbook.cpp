#include "components/ui-desktop/commands/open_workbook.h"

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
    if (warnings.empty()) {
        ui.notice.reset();
        return;
    }
    for (const std::string& w : warnings) {
        if (ascii_lower(w).find("macro") != std::string::npos || w.find("VBA") != std::string::npos) {
            ui.notice = Notice{"This workbook contained VBA macros. Spreadsheet editor removed them: they never run and are not saved.",
                               std::make_pair(std::string("What this means"), std::string("macros")), true};
            return;
        }
    }
    ui.notice = Notice{warnings.size() == 1 ? warnings[0]
                                            : std::to_string(warnings.size()) +
                                                  " items in this file were handled differently. First: " + warnings[0],
                       std::nullopt, false};
}

void note_opened_workbook(SpreadsheetUi& ui, const std::optional<std::string>& path, const Json& result) {
    ui.file_view.reset();
    if (path) remember_recent_file(ui.ui_state, *path);
    show_open_warnings(ui, result);
}

void open_workbook_path(SpreadsheetUi& ui, const std::string& path) {
    const UiCommandResult opened = run_ui_command_result(ui, "file.open", Json{{"path", path}});
    if (opened) {
        note_opened_workbook(ui, path, *opened);
    } else if (opened.error().find("is password-protected. Enter its password to open it.") != std::string::npos) {
        open_dialog(ui, "openPassword", Json{{"path", path}});
    } else {
        ui.message_box = {message_box_title(ui), text_after_backtick_colon(opened.error())};
        log_warn(kUiLogTarget, "open " + path + ": " + opened.error());
    }
}

}  // namespace kg::sheet::ui
