// The road every action of the window takes: a command id with JSON
// arguments, from a ribbon button, a key tip, a menu entry or the control
// channel. The UI handles its own ids (theme, ribbon, language, File view,
// dialogs, notices) and hands every other id to the command engine; in
// data-sheet mode an allow-list keeps the window to editing commands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "components/engine/lib/cmd_error.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/widgets/ui_services.h"

namespace kg::sheet::ui {

// A command's outcome: a JSON value, or an error text.
using UiCommandResult = kg::Result<Json, std::string>;

// Fire and forget: failures are shown to the user; in data-sheet mode an id
// the allow-list refuses is dropped.
void run_ui_command(SpreadsheetUi& ui, std::string_view id, Json args);
// Runs the command and notes the clipboard's text after a copy or cut (no
// allow-list test on this road).
UiCommandResult run_ui_command_result(SpreadsheetUi& ui, std::string_view id, Json args);
UiCommandResult execute_ui_command(SpreadsheetUi& ui, std::string_view id, Json args);
// The same two roads with the error whole, for the callers that act on its
// kind or code; the error texts above are these errors' text().
CmdResult run_ui_command_typed(SpreadsheetUi& ui, std::string_view id, Json args);
CmdResult execute_ui_command_typed(SpreadsheetUi& ui, std::string_view id, Json args);
// A save, export or print of the active book while its calculation has
// not ended (values_unsettled, the window's calculation on its worker) is
// not carried out on the spot, which would hold the window until the
// worker ends: it waits in ui.output_wait, and `advance_output_wait`
// carries it out in the first frame that finds the book settled. Its road
// answers {"waiting": true} meanwhile.
bool begin_output_wait(SpreadsheetUi& ui, std::string_view id, Json& args);
// Once a frame: the waiting command carried out when its book's values are
// settled (its answer in ui.output_wait_ended, an error shown), or ended
// unrun when its book has closed or the program is asked to stop.
void advance_output_wait(SpreadsheetUi& ui);
// Escape or the Cancel of the "Calculating…" box: nothing is written, and
// the toast says so.
void cancel_output_wait(SpreadsheetUi& ui);
// The waiting command as its answers name it ("The save", "The export",
// "The print").
std::string output_wait_subject(std::string_view id);
// The English keys of the wait's own sentences for the waiting command,
// whole sentences so that each language words them as it must: the box's
// body and the toast of a cancelled wait.
struct OutputWaitTexts {
    std::string_view subject;
    std::string_view box_body;
    std::string_view cancelled;
};
const OutputWaitTexts& output_wait_texts(std::string_view id);
// A command refused while a save waits: the code its error carries, so the
// window shows the refusal in its language (the answer stays in English).
inline constexpr std::string_view kOutputWaitRefusalCode = "output_waiting";
inline constexpr std::string_view kOutputWaitRefusalText =
    "The book is being calculated before it is written out: it cannot change now (Esc cancels the wait).";

// The id of the new chart an insert.chart or insert.recommendedCharts
// answer names: its "chart" member when that is a whole number from 0 to
// 2^32 - 1 (the selected object is then that chart).
std::optional<std::uint32_t> inserted_chart_id(const Json& answer);
// A command that may not run now is a toast; any other failure a message box.
void show_command_error(SpreadsheetUi& ui, const CmdError& error);
// A failure told as text (a print job's outcome) is a message box.
void show_command_error(SpreadsheetUi& ui, const std::string& text);
bool is_data_sheet_command(std::string_view id);
// Opens the dialog, pane, File view page, file picker or host request that
// `kind` names. False only when it names none of them (nothing happens);
// a kind that cannot open now, or not in this mode, is true.
bool open_dialog(SpreadsheetUi& ui, const std::string& kind, Json args);
// The window's own file dialog, for a host without the desktop's (or when
// the desktop's could not show): `purpose` is open, saveAs, saveAndClose,
// picture or export:pdf|html|csv; `name` the name it proposes. It starts in
// `file_dialog_folder`.
void open_file_chooser(SpreadsheetUi& ui, const std::string& purpose, const std::string& name);
// The folder a file dialog starts in: the one the last dialog chose a file
// in, else the most recent file's, while it exists; empty (the home
// folder) otherwise.
std::string file_dialog_folder(const SpreadsheetUi& ui);
// Notes the folder of a file a dialog chose, for the next dialog.
void note_dialog_folder(SpreadsheetUi& ui, const std::string& chosen);
// Whether the window may draw that dialog: not in data-sheet mode, whose
// files are its host's (the dialog is not on its allow-list).
bool own_file_chooser_allowed(const SpreadsheetUi& ui);
// The text where neither a file dialog nor a download can take a file.
inline constexpr const char* kNoFilePickerText = "Exporting needs a file picker, which this window doesn't have.";
// Hands the file a command answered with ({"base64", "name"?}: the bytes,
// a "data:" address or plain base64, and the file's name, else `name`) to the
// host's download. A failed command or download is shown in the message
// box; an answer without bytes that decode delivers nothing. True when
// delivered.
bool deliver_download(SpreadsheetUi& ui, const UiCommandResult& answer, const std::string& name);
// The workbook's xlsx bytes (`file.saveBytes`) to the host's download, as
// "Book.xlsx" unless the engine names it.
bool download_workbook(SpreadsheetUi& ui);
// The selection's last range made the rectangle of its anchor and `target`
// (grown over merged cells), the other ranges, the active cell and the
// anchor kept, as Shift with an arrow extends it (Shift with a key or a
// click, a drag's pointer). Not an edit: no undo entry. `reveal` scrolls the
// active cell into view on the next frame (a drag scrolls by itself).
void extend_selection_to(SpreadsheetUi& ui, CellRef target, bool reveal = true);
// The Insert tab's Header & Footer: the active sheet shown in the page
// layout view (switched to it when needed), the header of its first printed
// page opened for editing by the view's next frame.
void open_first_page_header(SpreadsheetUi& ui);
void open_file_view_page(SpreadsheetUi& ui, int page);
std::optional<std::string> file_view_page_name(const SpreadsheetUi& ui);
// A File view page by its exact name ("home" … "options"); none otherwise.
std::optional<int> parse_file_view_page(std::string_view name);
std::string suggested_file_name(const std::optional<std::string>& title);

// Printing: `ui.printSubmit` (the PDF of `file.print` with `args` handed to
// the host's print submitter), what the Print button and the print shortcut
// run (failures shown), and the frame's look at the job and the discovery.
UiCommandResult submit_print_job(SpreadsheetUi& ui, Json args);
void print_now(SpreadsheetUi& ui, Json args);
void poll_print_job(SpreadsheetUi& ui, toolkit::Context& ctx);

}  // namespace kg::sheet::ui
